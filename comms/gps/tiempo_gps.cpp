#include "comms/gps/tiempo_gps.h"

#include <cmath>

#include "platform/clock.h"

namespace {

// UTC instants (seconds since 1970) from which GPS time ran one more second ahead of UTC.
constexpr int64_t kIntercalares[] = {
    362793600,   // 1981-07-01
    394329600,   // 1982-07-01
    425865600,   // 1983-07-01
    489024000,   // 1985-07-01
    567993600,   // 1988-01-01
    631152000,   // 1990-01-01
    662688000,   // 1991-01-01
    709948800,   // 1992-07-01
    741484800,   // 1993-07-01
    773020800,   // 1994-07-01
    820454400,   // 1996-01-01
    867715200,   // 1997-07-01
    915148800,   // 1999-01-01
    1136073600,  // 2006-01-01
    1230768000,  // 2009-01-01
    1341100800,  // 2012-07-01
    1435708800,  // 2015-07-01
    1483228800,  // 2017-01-01
};

}  // namespace

int Semana_GPS_Completa(int semana10, double ahora1970) {
    if (ahora1970 < 0) ahora1970 = static_cast<double>(plat::Hora_UTC_Ms()) / 1000.0;
    semana10 &= 1023;
    const double semana_actual = (ahora1970 - kEpocaGPS1970) / kSegundosSemana;
    // Rollovers that put the week nearest now; never before the epoch.
    int vueltas = static_cast<int>(std::floor((semana_actual - semana10) / 1024.0 + 0.5));
    if (vueltas < 0) vueltas = 0;
    return semana10 + 1024 * vueltas;
}

int Segundos_Intercalares(double gps1970) {
    int n = 0;
    // The n-th leap second is in force once GPS time reaches its UTC instant plus n.
    for (int64_t t : kIntercalares) {
        if (gps1970 >= static_cast<double>(t) + n + 1)
            ++n;
        else
            break;
    }
    return n;
}

double GPS_a_UTC1970(int semana, double segundos_semana) {
    const double gps = kEpocaGPS1970 + static_cast<double>(semana) * kSegundosSemana + segundos_semana;
    return gps - Segundos_Intercalares(gps);
}
