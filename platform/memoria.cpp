#include "platform/memoria.h"

#include <sys/sysinfo.h>

namespace plat {

uint64_t Memoria_Libre() {
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return 0;
    return (static_cast<uint64_t>(si.freeram) + si.freeswap) * si.mem_unit;
}

}  // namespace plat
