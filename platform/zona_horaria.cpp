#include "platform/zona_horaria.h"

#include <ctime>
#include <mutex>

#include "platform/clock.h"

namespace plat {

namespace {

std::mutex g_mtx;
bool g_lista = false;
TInfoZonaHoraria g_info;

void Copia_Nombre(const char* s, char16_t* d) {
    int i = 0;
    // Zone abbreviations are ASCII.
    for (; s && s[i] && i < TInfoZonaHoraria::kLongNombre - 1; ++i) d[i] = static_cast<unsigned char>(s[i]);
    d[i] = 0;
}

// The host's zone now: its standard offset east of Greenwich in seconds (the smaller of mid-January
// and mid-July, standard time in both hemispheres), whether it has summer time this year, and whether
// it is in summer time now.
struct THost {
    int32_t estandar = 0;
    bool tiene_verano = false;
    bool en_verano = false;
};

THost Host_Ahora() {
    tzset();
    time_t ahora = static_cast<time_t>(Hora_UTC_Ms() / 1000);
    tm l{}, u{};
    localtime_r(&ahora, &l);
    gmtime_r(&ahora, &u);
    auto offset = [&](int mes) {
        tm t{};
        t.tm_year = u.tm_year;
        t.tm_mon = mes;
        t.tm_mday = 15;
        time_t s = timegm(&t);
        tm r{};
        localtime_r(&s, &r);
        return static_cast<int32_t>(r.tm_gmtoff);
    };
    int32_t ene = offset(0), jul = offset(6);
    THost h;
    h.estandar = ene < jul ? ene : jul;
    h.tiene_verano = ene != jul || l.tm_isdst > 0;
    h.en_verano = l.tm_isdst > 0;
    return h;
}

// The host's zone, with the device's summer-time correction switched on as a new device has it, so
// that the program's own zone rules apply; the device's transition dates stay empty.
TInfoZonaHoraria Del_Host() {
    TInfoZonaHoraria info;
    info.bias = -Host_Ahora().estandar / 60;
    info.bias_verano = -60;
    Copia_Nombre(tzname[0], info.nombre_estandar);
    Copia_Nombre(tzname[1], info.nombre_verano);
    return info;
}

}  // namespace

int Lee_Zona_Horaria(TInfoZonaHoraria& info) {
    {
        std::lock_guard<std::mutex> l(g_mtx);
        if (!g_lista) {
            g_info = Del_Host();
            g_lista = true;
        }
        info = g_info;
    }
    // The answer follows the host's own rule for now.
    THost h = Host_Ahora();
    if (!h.tiene_verano) return ZONA_HORARIA_DESCONOCIDA;
    return h.en_verano ? ZONA_HORARIA_VERANO : ZONA_HORARIA_ESTANDAR;
}

void Escribe_Zona_Horaria(const TInfoZonaHoraria& info) {
    std::lock_guard<std::mutex> l(g_mtx);
    g_info = info;
    g_lista = true;
}

void Zona_Horaria_Del_Sistema() {
    std::lock_guard<std::mutex> l(g_mtx);
    g_lista = false;
}

}  // namespace plat
