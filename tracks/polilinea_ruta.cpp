// A polyline made into a route and a route's line made into a polyline. They live with the routes,
// in the tracks library, so that the polyline's own library never calls the one above it.
#include "elements/waypoints/baliza.h"
#include "geodesy/polyline/polilinea.h"
#include "tracks/ruta.h"

bool TPolilineaCoords::A_Ruta(TRuta& ruta) const {
    const int n = Num_Puntos();
    if (n < 2) return false;
    ruta.Vacia();
    // The two ends become the route's points; the whole line is the road geometry of its one leg.
    for (const char* nombre : {"Start", "End"}) {
        TBaliza* b = ruta.Anyade_Punto(Punto(nombre[0] == 'S' ? 0 : n - 1), nombre);
        b->escala_limite = Float_a_Decimal16(0.0f);
    }
    ruta.grosor = 5;
    auto* geometria = new TPolilineaCoords(&ruta);
    geometria->Copia_De(*this);
    ruta.Set_Tramo_OnRoad(geometria, 0, false);
    return true;
}

bool TPolilineaCoords::Desde_Ruta(const TRuta& ruta) {
    const int n = ruta.Num_Balizas();
    if (n < 2) return false;
    TEstiloPolilinea* e = Get_Estilo();
    e->Color_Linea = ruta.color;
    e->Ancho_Pluma = ruta.grosor;
    Tipo_Polilinea = POLI_RUTA;
    for (int i = 0; i < n; ++i) {
        const TBaliza* b = ruta.GetBaliza(i);
        Anyade_Punto(b->coord);
        // A leg that follows roads brings its own points, from its first point on.
        if (b->polilinea) Anyade_Puntos(*b->polilinea);
    }
    Recalcula_Extremos();
    return true;
}
