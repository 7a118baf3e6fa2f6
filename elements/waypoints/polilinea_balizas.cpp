// The polyline through the waypoints of a list. It lives with the lists, in the waypoint library,
// so that the polyline's own library never calls the one above it.
#include <vector>

#include "elements/waypoints/balizas.h"
#include "geodesy/polyline/polilinea.h"

bool TPolilineaCoords::Desde_Balizas(const TElementoGPS& elemento) {
    const TBalizasBase* lista = dynamic_cast<const TBalizasBase*>(&elemento);
    if (!lista) return false;
    std::vector<TPuntoCoord> puntos;
    puntos.reserve(static_cast<size_t>(lista->Num_Balizas()));
    for (int i = 0; i < lista->Num_Balizas(); ++i) puntos.push_back(lista->GetBaliza(i)->coord);
    Set_Puntos(puntos.data(), static_cast<int>(puntos.size()));
    return true;
}
