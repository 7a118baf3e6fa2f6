// Memory figures of the host, for diagnostics.
#pragma once
#include <cstdint>

namespace plat {

// Bytes of memory still free for the process (free RAM and swap); 0 when unknown.
uint64_t Memoria_Libre();

}  // namespace plat
