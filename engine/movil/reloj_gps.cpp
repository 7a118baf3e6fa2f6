#include "engine/movil/reloj_gps.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "base/services/servicios.h"
#include "comms/gps/datos_gps.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"

namespace {
std::atomic<unsigned> cuenta_fijos{0};
std::atomic<bool> primer_fijo{false};

void Anota(const char* texto) {
    RegistraComun(texto);
}
}  // namespace

bool Ajusta_Reloj_GPS(const TDatosGPSActual& f, int tipo_fuente) {
    TConfig* c = Config();
    if (!f.valido || f.simulado || tipo_fuente != 0 || f.hora.anyo < 2008) return false;
    if (c && !c->AdjustClockWithGPS_p.GetValor()) return false;
    const unsigned n = ++cuenta_fijos;
    // Each of the first 31 fixes is compared, then every 32nd.
    if (n < 32 || n % 32 == 0) {
        TTempsUTC ahora;
        ahora.Set_Ahora();
        const double dif = (ahora - f.hora).segundos;
        if (std::fabs(dif) > 20.0) {
            char b[96];
            std::snprintf(b, sizeof b, "Adjusting PC Time to GPS time dif=%.3fs", dif);
            Anota(b);
            // Moves the device clock's offset only; the host's clock is never set.
            TTempsUTC(f.hora).Set_Hora_PC();
            Anota("Adjusting PC Time to GPS time DONE");
        }
    }
    return !primer_fijo.exchange(true);
}

void Reinicia_Reloj_GPS() {
    cuenta_fijos = 0;
    primer_fijo = false;
}

unsigned Fijos_Reloj_GPS() {
    return cuenta_fijos.load();
}

void TDatosMovilMovingMap::Ajusta_Hora_GPS(const TDatosGPSActual& fix) {
    // The stop-time accounting starts from the first good fix, not from the mobile's construction.
    if (Ajusta_Reloj_GPS(fix, sourceKind)) stopStart.Set_Ahora();
}
