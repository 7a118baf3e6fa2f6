// The route position carried forward between fixes: as far as the time since
// the last location and the speed (and acceleration) take the mobile along its
// route, plus a look-ahead, so that the symbol and the distances glide instead
// of jumping once a second.
#include <cmath>

#include "base/numeric/numeros.h"
#include "elements/geocode/geocode.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"

bool TDatosMovilMovingMap::Extrapola(uint32_t t, int& codigo) {
    TConfig& c = *Config();
    codigo = 1330;
    const int futuro = c.Future_Extrapolating;
    const int adelanto = futuro != 0 && sourceKind != 3 ? futuro : 0;
    // Without a known road the position is carried at most one second.
    if (static_cast<int64_t>(t) < static_cast<int>(c.MinRefresh_Extrapolating) ||
        (t > 1000 && (!geocode || geocode->carretera == 0)))
        return false;
    codigo = 1331;
    if (!route) {
        codigo = 1340;
        return false;
    }
    if (distToRoute > static_cast<float>(static_cast<int>(c.OnRoadMagnet_RouteDist))) return false;
    codigo = 1332;
    if (routeIndex < 0) return false;
    codigo = 1333;
    if (!c.Animate_Extrapolating || !(speed > static_cast<float>(c.MinSpeed_Extrapolating))) {
        codigo = 1334;
        return false;
    }
    float acc = 0;
    {
        TThreadBlockElem bloqueo(&recentFixes, false, "MMap:Extrapola");
        float radio = 0, lateral = 0;
        recentFixes.Aceleraciones_Giro(recentFixes.Puntos.Num_Elem() - 1, false, radio, lateral, acc);
    }
    const double ms = static_cast<double>(t) + adelanto;
    const double T = ms * 0.001;
    const double g = std::fabs(acc) <= 11.11 ? 0.5 * acc * T * T + speed * T : ms * speed * 0.001;

    codigo = 1335;
    const double l = routeDistance + g;
    float rumbo = bearing;
    // The route position keeps the next waypoint's altitude.
    const float altura = targetCopy.coord.altura;
    const bool hallado = route->Posicion_En_Distancia(l, targetCopy.coord, rumbo);
    targetCopy.coord.altura = altura;
    routeDistanceShown = static_cast<float>(l);
    codigo = 1337;
    if (hallado) {
        distToNext = static_cast<float>(route->Distancia_Hasta_Baliza(static_cast<int>(routeIndex) + 1) - l);
        const float avanzar = c.Avanzar_DistNext_ANULADO_PASIEMPRE;
        if (sourceKind != 3 && avanzar > 0) distToNext = std::max(0.0f, distToNext - avanzar * speed);
        codigo = 1338;
    }
    if (adelanto != 0) routeBearing = rumbo;
    return hallado;
}

bool TDatosMovilMovingMap::Timer_Play() {
    TThreadBlockElem bloqueo(this, true, "MMap:TimerPlay");
    TConfig& c = *Config();
    if (!c.Animate_Extrapolating || lastLocateTick == 0 || static_cast<int>(c.OffRoadOnRoadMode) == 0)
        return false;
    int codigo = 0;
    return Extrapola(GetTickCountAdv() - lastLocateTick, codigo);
}
