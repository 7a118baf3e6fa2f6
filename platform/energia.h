// The power status of the machine from the kernel's power-supply class (/sys/class/power_supply),
// in the device's terms: external power, battery charge and the battery flag bits. Self-contained
// over platform/sysfs, so that the hardware library's stand-in builds it in as well.
#pragma once
#include <cstdint>

namespace plat {

// Battery flag bits.
constexpr uint8_t kBateriaAlta = 0x01;      // above 66 %
constexpr uint8_t kBateriaBaja = 0x02;      // below 33 %
constexpr uint8_t kBateriaCritica = 0x04;   // below 5 %
constexpr uint8_t kBateriaCargando = 0x08;  // a battery is charging
constexpr uint8_t kSinBateria = 0x80;       // no system battery
constexpr uint8_t kDesconocido = 0xFF;      // the unknown external-power state, percentage or flags

struct TEstadoEnergia {
    uint8_t linea_externa = kDesconocido;  // 0 on battery, 1 on external power
    uint8_t flag_bateria = kDesconocido;
    uint8_t porcentaje = kDesconocido;  // 0 to 100
    // The first battery's temperature in tenths of a degree Celsius, when it reports one.
    bool hay_temperatura = false;
    int32_t temperatura_decimas = 0;
    // The first battery's state: 0 discharging, 1 charging, 2 full, 3 not charging; -1 unknown.
    int estado = -1;
};

// False when the power-supply class cannot be read. System batteries only (scope "Device", such as a
// mouse's, does not count; nor one that is not present). External power: a mains, USB or other
// supply that is online; without such supplies, a battery that is not discharging; with no supply
// at all the machine runs on mains. The charge is the batteries' energy (or charge) now over full,
// else the mean of their capacities.
bool Estado_Energia(TEstadoEnergia& e);

}  // namespace plat
