// What the viewer's navigation shares with its callers and tests: one on-road leg search with its
// two places, and the routing-option command ids.
#pragma once
#include "elements/geocode/geocode.h"
#include "maps/conjunto/rutas_charts.h"
#include "settings/commands/comandas.h"

// One on-road leg search of the viewer: the two places (each resolved into a position first when
// it asks for it), the map set's request, and whether the search had to move the destination onto
// the roads (the route ends farther from it than the nearest distance).
struct TPeticionTramoVisor {
    TGeoCode inicio;
    TGeoCode destino;
    TParamsBuscaTramo q;
    float cercania = 20.0f;
    bool destino_movido = false;
};

// Leg kinds of a route search: towards an intermediate route point, towards a track point; 0 for
// the last point and a single waypoint.
constexpr int kTramoPuntoRuta = 1700;
constexpr int kTramoPuntoTrack = 802;

// The routing-option commands.
// The route algorithm of the current profile: 0 the shortest route, 1 the fastest (the route search
// weighs its arcs by time only under 1).
constexpr TComandasQuorvGPS kComandaAlgoritmoCorto = 2501;
constexpr TComandasQuorvGPS kComandaAlgoritmoRapido = 2502;
constexpr TComandasQuorvGPS kComandaParametro01 = 2503;
constexpr TComandasQuorvGPS kComandaParametro02 = 2504;
constexpr TComandasQuorvGPS kComandaParametro10 = 2505;
constexpr TComandasQuorvGPS kComandaAlternaAlgoritmo = 2536;
