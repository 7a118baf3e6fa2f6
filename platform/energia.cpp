/*
 * Sorts the machine's power supplies into batteries and others, then derives one status record
 * from the two lists. The batteries' charging and discharging marks feed both the external-power
 * answer and the flag bits. A percentage that no figure backs stays unknown. Nothing is kept
 * between calls, so each call reads sysfs afresh.
 */
#include "platform/energia.h"

#include <string>
#include <vector>

#include "platform/sysfs.h"

namespace plat {

namespace {

const std::string kClase = "/sys/class/power_supply/";

struct TSuministro {
    std::string ruta;
    std::string tipo;
};

bool Lee(const std::string& ruta, const char* atributo, int64_t& v) {
    return Sysfs_Lee_Entero(ruta + atributo, v);
}

// Exact comparison: any other text, the empty one included, gives -1, which counts as neither
// charging nor discharging.
int Estado_De(const std::string& t) {
    if (t == "Discharging") return 0;
    if (t == "Charging") return 1;
    if (t == "Full") return 2;
    if (t == "Not charging") return 3;
    return -1;
}

}  // namespace

bool Estado_Energia(TEstadoEnergia& e) {
    e = TEstadoEnergia{};
    std::vector<std::string> nombres;
    if (!Sysfs_Lista(kClase, nombres)) return false;
    std::vector<TSuministro> baterias, externos;
    for (const std::string& n : nombres) {
        TSuministro s{kClase + n + "/", ""};
        if (!Sysfs_Lee_Texto(s.ruta + "type", s.tipo)) continue;
        std::string alcance;
        if (Sysfs_Lee_Texto(s.ruta + "scope", alcance) && alcance == "Device") continue;
        if (s.tipo == "Battery") {
            int64_t presente = 1;
            // Only a value read as 0 drops the battery; one without this attribute counts as
            // present.
            if (Lee(s.ruta, "present", presente) && presente == 0) continue;
            baterias.push_back(s);
        } else {
            externos.push_back(s);
        }
    }

    bool cargando = false, descargando = false;
    for (const TSuministro& b : baterias) {
        std::string t;
        Sysfs_Lee_Texto(b.ruta + "status", t);
        const int estado = Estado_De(t);
        if (&b == &baterias.front()) {
            e.estado = estado;
            int64_t temp = 0;
            if (Lee(b.ruta, "temp", temp)) {
                e.hay_temperatura = true;
                e.temperatura_decimas = static_cast<int32_t>(temp);
            }
        }
        // These gather over all batteries, so with two of them both marks can be set at once.
        cargando |= estado == 1;
        descargando |= estado == 0;
    }

    if (!externos.empty()) {
        e.linea_externa = 0;
        for (const TSuministro& s : externos) {
            int64_t online = 0;
            if (Lee(s.ruta, "online", online) && online != 0) e.linea_externa = 1;
        }
    } else if (!baterias.empty()) {
        // "Full", "Not charging" and unknown states count as external power here; one discharging
        // battery is enough for 0.
        e.linea_externa = descargando ? 0 : 1;
    } else {
        e.linea_externa = 1;
    }

    if (baterias.empty()) {
        e.flag_bateria = kSinBateria;
        return true;
    }

    // Energy (µWh) where every battery gives it, else charge (µAh), else the capacities' mean.
    int64_t ahora = 0, lleno = 0;
    // One battery without a figure rules that figure out for all, since µWh and µAh cannot be
    // added together.
    bool por_energia = true, por_carga = true;
    int64_t suma_capacidad = 0;
    int con_capacidad = 0;
    for (const TSuministro& b : baterias) {
        int64_t n = 0, f = 0, c = 0;
        if (!(Lee(b.ruta, "energy_now", n) && Lee(b.ruta, "energy_full", f) && f > 0)) por_energia = false;
        if (!(Lee(b.ruta, "charge_now", n) && Lee(b.ruta, "charge_full", f) && f > 0)) por_carga = false;
        if (Lee(b.ruta, "capacity", c)) {
            suma_capacidad += c;
            ++con_capacidad;
        }
    }
    const char* ahora_n = por_energia ? "energy_now" : "charge_now";
    const char* lleno_n = por_energia ? "energy_full" : "charge_full";
    int pct = -1;
    if (por_energia || por_carga) {
        for (const TSuministro& b : baterias) {
            int64_t n = 0, f = 0;
            Lee(b.ruta, ahora_n, n);
            Lee(b.ruta, lleno_n, f);
            ahora += n;
            lleno += f;
        }
        // Half of the full value is added to round to nearest: 40 of 60 gives (4000 + 30) / 60 =
        // 67, which sets the high bit, where plain division would give 66 and not set it. Both
        // sums are over batteries with a full value above 0, so the divisor is never 0.
        pct = static_cast<int>((ahora * 100 + lleno / 2) / lleno);
    } else if (con_capacidad > 0) {
        pct = static_cast<int>(suma_capacidad / con_capacidad);
    }

    uint8_t flag = 0;
    if (pct >= 0) {
        if (pct > 100) pct = 100;
        e.porcentaje = static_cast<uint8_t>(pct);
        if (pct > 66) flag |= kBateriaAlta;
        // The bits add up: 4 % sets low and critical, while 33 to 66 % sets none of the three.
        if (pct < 33) flag |= kBateriaBaja;
        if (pct < 5) flag |= kBateriaCritica;
    }
    if (cargando) flag |= kBateriaCargando;
    // A battery without figures still is a battery: no bit but the charging one.
    e.flag_bateria = flag;
    return true;
}

}  // namespace plat
