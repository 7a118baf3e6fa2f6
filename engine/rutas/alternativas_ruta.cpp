/*
 * Holds a destination's alternative routes together with one position and answers the viewer from
 * both: centring needs the position and at least one alternative, while the extent grows by
 * whichever of them there are.
 */
#include "engine/rutas/alternativas_ruta.h"

#include "geodesy/rect_coord.h"

TAlternativasRuta::TAlternativasRuta() : TElementoGPS(-1, nullptr) {}

TAlternativasRuta::~TAlternativasRuta() = default;

// The position stays, so after this the extent can still grow by it alone, while centring fails
// for want of alternatives.
void TAlternativasRuta::Vacia() {
    alternativas.Vacia();
    seleccion = 0;
    indice1 = -1;
    indice2 = -1;
}

bool TAlternativasRuta::GetCoordsView(int, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int, float&) {
    if (!posicion.Es_Valido() || alternativas.Num_Elem() == 0) return false;
    p = posicion;
    a = -10.0f;
    b = true;
    c = -1.0f;
    d = 2;
    return true;
}

bool TAlternativasRuta::Incre_Extremos(TRectCoord& r) {
    bool alguno = false;
    for (int i = 0; i < alternativas.Num_Elem(); ++i)
        if (alternativas.Hay_Elem(i) && alternativas[i].linea.Incre_Extremos(r)) alguno = true;
    if (posicion.Es_Valido()) {
        r.Crece_Incluyendo(posicion, 0, true);
        alguno = true;
    }
    return alguno;
}
