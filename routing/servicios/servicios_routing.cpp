#include "routing/servicios/servicios_routing.h"

#include "elements/colecciones/colecciones.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "routing/address/indice_geocodes.h"
#include "routing/address/servicios_geocodes.h"
#include "routing/network/red_mapa.h"
#include "routing/network/red_tramos.h"
#include "routing/router/motor_routing.h"

namespace {

// The networks of a vector map, read with their blocks on demand under the map file's lock. Until
// the vector map gives its roads' geometry, roads run straight between their nodes, so that a
// position snaps onto the arc beside it.
IRedesMapa* Lee_Redes(TMapaVectorialFast& mapa, TFicheroThreaded& f, DString& error) {
    auto* redes = static_cast<TRedesMapaTramos*>(Lee_Redes_Tramos(mapa, f, error));
    if (!redes) return nullptr;
    redes->Set_Numero(0, mapa.id_mapa);
    for (int i = 0; i < 2; ++i)
        if (TRedMapa* r = static_cast<TRedMapa*>(redes->Subred(i))) r->codepage = mapa.codepage ? mapa.codepage : 1252;
    if (mapa.version < 23) redes->Red()->capacidad = 0;
    return redes;
}

}  // namespace

void Instala_Servicios_Routing() {
    Set_Lector_Redes(Lee_Redes);
    Set_Creador_Router(Crea_Motor_Routing);
    Instala_Servicios_Geocodes();
}

void Retira_Servicios_Routing() {
    Set_Lector_Redes(nullptr);
    Set_Creador_Router(nullptr);
    Retira_Servicios_Geocodes();
}
