// The device's own time-zone information. On the device the shell keeps it; here it is kept in the
// process, filled at first use from the host's zone, and written only in the process (the host's zone
// settings are never changed).
#pragma once
#include <cstdint>

#include "platform/calendario.h"

namespace plat {

// The answers of Lee_Zona_Horaria.
constexpr int ZONA_HORARIA_DESCONOCIDA = 0;  // no summer-time rule
constexpr int ZONA_HORARIA_ESTANDAR = 1;
constexpr int ZONA_HORARIA_VERANO = 2;

struct TInfoZonaHoraria {
    static constexpr int kLongNombre = 32;
    int32_t bias = 0;  // minutes; UTC = local standard time + bias
    char16_t nombre_estandar[kLongNombre] = {};
    THoraCalendario fecha_estandar;  // when summer time ends; month 0: no rule
    int32_t bias_estandar = 0;
    char16_t nombre_verano[kLongNombre] = {};
    THoraCalendario fecha_verano;  // when summer time begins
    int32_t bias_verano = 0;       // minutes added to the bias in summer time; 0: no correction
};

// The information and whether the device is now in standard or summer time.
int Lee_Zona_Horaria(TInfoZonaHoraria& info);
void Escribe_Zona_Horaria(const TInfoZonaHoraria& info);
// Back to the host's zone (tests).
void Zona_Horaria_Del_Sistema();

}  // namespace plat
