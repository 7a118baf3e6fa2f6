// What the map set does for the on-road router: the leg request of one search between two
// positions and the stops of an itinerary measured leg by leg. The operations are the map set's
// (rutas_charts.cpp).
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"
#include "maps/mapa/red_mapa.h"

class TMonitorProc;
class TRuta;

// The radius and tolerance of the snapping and of the main search, in degrees.
constexpr float kRadioSnapRed = 0.000895f;
// Above this straight distance (metres) a recalculated route is guided by a coarse pass.
constexpr double kDistanciaPasoGrueso = 1000.0;
// The end kind of every itinerary leg.
constexpr int32_t kTipoFinTramo = 1700;

// One leg search between two positions; the router reads the values it owns.
struct TParamsBuscaTramo {
    TPuntoCoord inicio;
    float rumbo_inicio = -1.0f;
    float limite_inicio = -1.0f;
    TPuntoRed punto_inicio;
    TPuntoCoord fin;
    float limite_fin = -1.0f;
    TPuntoRed punto_fin;
    int32_t valor_router1 = 0;
    // Metres from an end to its snapped road position beyond which the end is off the road; the
    // two limits above are the map set's search distances, not this.
    float umbral_fuera_red = 40.0f;
    int32_t valor_router3 = 20;
    TPuntoCoord copia_inicio, copia_fin;
    TMonitorProc* monitor = nullptr;
    int32_t valor_router4 = 0;
    TPuntoCoord posicion_router1, posicion_router2;
    TRuta* ruta = nullptr;  // the route to fill; none asks for a new route
    int32_t tipo_fin = 0;
    int32_t valor_router5 = 0;
    DString error;
    int32_t estadisticas[10] = {};
    int32_t valor_router6 = 0;
    int32_t valor_router7 = -1;
    // The points the first itinerary stretch details (0: up to the end).
    int32_t limite_detalle = 0;
};

// One stop of an itinerary: its position and what the legs up to it add up to.
struct TParadaRuta {
    TPuntoCoord posicion;
    double distancia = 0;  // cumulative, metres
    int32_t tiempo = -1;   // cumulative, seconds; -1 unknown, -2 the leg failed
};
