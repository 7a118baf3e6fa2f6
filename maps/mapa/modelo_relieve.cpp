#include "maps/mapa/modelo_relieve.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "geodesy/proyeccion_handle.h"
#include "viewer/view/alt_server.h"

namespace {

std::atomic<int> g_interpolacion{kInterpolacionBilineal};

// The walk of one ray never takes more samples than this, however long it is.
constexpr int kMaxPasosRayo = 4096;
constexpr int kRefinamientosRayo = 20;

}  // namespace

int Interpolacion_Relieve() {
    return g_interpolacion.load();
}

void Set_Interpolacion_Relieve(int tipo) {
    g_interpolacion = tipo;
}

float TModeloRelieve::Altura(const TPuntoCoord& c, float defecto) {
    vector2D p;
    if (!Hay_Datos() || !Proyeccion_Modelo().Coord_a_Proy(c, p, Datum_Modelo())) return defecto;
    bool incompleta = false;
    const int16_t h = Lee_Altura(p, 0, Interpolacion_Relieve(), incompleta);
    return h == ALTURA_SIN_DATOS ? defecto : static_cast<float>(h);
}

bool TModeloRelieve::Corta_Rayo(const TProyeccion& vista, const vector3D& origen, const vector3D& direccion,
                                double distancia_maxima, TPuntoCoord& impacto) {
    const double l = direccion.Modulo();
    if (!Hay_Datos() || l < 1e-12 || !(distancia_maxima > 0)) return false;
    const vector3D u = direccion / l;
    // Height of the ray above the terrain at a distance along it; false where the terrain has no
    // sample (the ray passes over it).
    auto sobre_suelo = [&](double t, double& altura_sobre) {
        const vector3D q = origen + u * t;
        TPuntoCoord c;
        if (!vista.Proy_a_Coord(q.x, q.y, c)) return false;
        float suelo = Altura(c, -100000.0f);
        if (suelo <= -99999.0f) return false;
        altura_sobre = q.z - suelo;
        return true;
    };
    // One sample of the model, measured in the view's units near the origin.
    double paso = distancia_maxima / kMaxPasosRayo;
    TPuntoCoord c0;
    vector2D m0;
    const double r = Resolucion();
    if (r > 0 && vista.Proy_a_Coord(origen.x, origen.y, c0) &&
        Proyeccion_Modelo().Coord_a_Proy(c0, m0, Datum_Modelo())) {
        TPuntoCoord c1;
        vector2D v1;
        if (Proyeccion_Modelo().Proy_a_Coord(m0.x + 1.0 / r, m0.y, c1, Datum_Modelo()) &&
            vista.Coord_a_Proy(c1, v1)) {
            const double muestra = std::hypot(v1.x - origen.x, v1.y - origen.y);
            if (muestra > 0) paso = std::max(muestra, paso);
        }
    }
    double anterior = 0, sobre = 0;
    bool hay_anterior = sobre_suelo(0, sobre) && sobre >= 0;
    for (double t = paso; t <= distancia_maxima + paso * 0.5; t += paso) {
        if (!sobre_suelo(t, sobre)) {
            hay_anterior = false;
            continue;
        }
        if (sobre >= 0) {
            anterior = t;
            hay_anterior = true;
            continue;
        }
        // Below the terrain: the crossing lies after the last point above it; a ray that starts
        // under the terrain or comes out of a gap in the samples crosses nothing here.
        if (!hay_anterior) continue;
        double a = anterior, b = t;
        for (int i = 0; i < kRefinamientosRayo; ++i) {
            const double m = 0.5 * (a + b);
            double s = 0;
            if (sobre_suelo(m, s) && s >= 0)
                a = m;
            else
                b = m;
        }
        const vector3D q = origen + u * b;
        if (!vista.Proy_a_Coord(q.x, q.y, impacto)) return false;
        impacto.altura = Altura(impacto, static_cast<float>(q.z));
        return true;
    }
    return false;
}
