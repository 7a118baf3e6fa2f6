#include "platform/procesador.h"

namespace plat {

bool Tiene_AVX2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = [] {
        __builtin_cpu_init();  // may run before main, when the processor table is not read yet
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
#else
    return false;
#endif
}

}  // namespace plat
