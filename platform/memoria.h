// Memory figures of the host, for diagnostics and for sizing caches.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// The memory status as the engine asks it: physical memory still available to programs (MemAvailable
// of /proc/meminfo) and virtual memory the process can still commit (that plus free swap). Both 0
// when unknown.
struct TEstadoMemoria {
    uint64_t fisica_disponible = 0;
    uint64_t virtual_disponible = 0;
    // All the virtual memory: physical memory and swap (MemTotal plus SwapTotal); 0 when unknown.
    uint64_t virtual_total = 0;
};
bool Estado_Memoria(TEstadoMemoria& e);
// The same from a text in the form of /proc/meminfo ("Name:   value kB" lines); false without
// MemAvailable.
bool Estado_Memoria_De(const std::string& meminfo, TEstadoMemoria& e);
// The file read in place of /proc/meminfo (tests give a fake one); null or "" restores it.
void Pon_Ruta_Meminfo(const char* ruta);

// Bytes of memory still free for the process (the virtual figure above; from sysinfo(2) when
// /proc/meminfo cannot be read); 0 when unknown.
uint64_t Memoria_Libre();

}  // namespace plat
