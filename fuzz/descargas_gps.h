// One download of a receiver protocol over a port, into the hub's elements as the transfers take
// them: 0 waypoints, 1 routes, 2 tracks. The protocol's own failures end it quietly.
#pragma once
#include "comms/threads/elementos_gps.h"
#include "elements/colecciones/colecciones.h"
#include "elements/waypoints/balizas.h"
#include "tracks/vol_gps.h"

namespace fuzz {

inline void Descarga_GPS(TProtocolo& p, int tipo, TPuertoCom& port, bool cabeceras) {
    TContextoComm ctx;
    TBalizas balizas(nullptr);
    TVecRutas rutas(nullptr);
    VectorP<TVolGPS> tracks(2, 2, true);
    try {
        if (tipo == 0) {
            TBalizasElementoGPS l(balizas);
            p.Recibe_Balizas(ctx, l, port);
        } else if (tipo == 1) {
            TRutasElementoGPS l(rutas);
            p.Recibe_Rutas(ctx, l, port);
        } else {
            TTracksElementoGPS l(tracks);
            p.Recibe_Tracks(ctx, l, port, cabeceras, -1);
        }
    } catch (const TErrorPr&) {
    }
}

}  // namespace fuzz
