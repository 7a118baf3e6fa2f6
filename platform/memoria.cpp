#include "platform/memoria.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

std::mutex g_m;
std::string g_ruta = "/proc/meminfo";

// The value of one "Name: value kB" line, in bytes; false when the line is missing.
bool Campo_Kb(const std::string& texto, const char* nombre, uint64_t& bytes) {
    const size_t n = std::strlen(nombre);
    size_t p = 0;
    while (p < texto.size()) {
        size_t fin = texto.find('\n', p);
        if (fin == std::string::npos) fin = texto.size();
        if (fin - p > n && texto.compare(p, n, nombre) == 0 && texto[p + n] == ':') {
            const char* c = texto.c_str() + p + n + 1;
            while (*c == ' ' || *c == '\t') ++c;
            if (*c < '0' || *c > '9') return false;
            uint64_t v = 0;
            for (; *c >= '0' && *c <= '9'; ++c) {
                if (v > (UINT64_MAX - 9) / 10) return false;
                v = v * 10 + static_cast<uint64_t>(*c - '0');
            }
            if (v > UINT64_MAX / 1024) return false;
            bytes = v * 1024;
            return true;
        }
        p = fin + 1;
    }
    return false;
}

bool Lee_Texto(const std::string& ruta, std::string& texto) {
    FILE* f = std::fopen(ruta.c_str(), "re");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && texto.size() < (1u << 20)) texto.append(buf, n);
    std::fclose(f);
    return true;
}

}  // namespace

bool Estado_Memoria_De(const std::string& meminfo, TEstadoMemoria& e) {
    e = TEstadoMemoria{};
    uint64_t disponible = 0, swap = 0;
    if (!Campo_Kb(meminfo, "MemAvailable", disponible)) return false;
    if (!Campo_Kb(meminfo, "SwapFree", swap)) swap = 0;
    e.fisica_disponible = disponible;
    e.virtual_disponible = disponible + swap;
    uint64_t total = 0, swap_total = 0;
    if (Campo_Kb(meminfo, "MemTotal", total)) {
        if (!Campo_Kb(meminfo, "SwapTotal", swap_total)) swap_total = 0;
        e.virtual_total = total + swap_total;
    }
    return true;
}

void Pon_Ruta_Meminfo(const char* ruta) {
    std::lock_guard<std::mutex> g(g_m);
    g_ruta = ruta && *ruta ? ruta : "/proc/meminfo";
}

bool Estado_Memoria(TEstadoMemoria& e) {
    std::string ruta;
    {
        std::lock_guard<std::mutex> g(g_m);
        ruta = g_ruta;
    }
    std::string texto;
    return Lee_Texto(ruta, texto) && Estado_Memoria_De(texto, e);
}

uint64_t Memoria_Libre() {
    TEstadoMemoria e;
    if (Estado_Memoria(e)) return e.virtual_disponible;
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return 0;
    return (static_cast<uint64_t>(si.freeram) + si.freeswap) * si.mem_unit;
}

}  // namespace plat
