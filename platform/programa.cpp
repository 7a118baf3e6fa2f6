#include "platform/programa.h"

#include <unistd.h>
#include <climits>
#include <cstring>
#include <mutex>

namespace plat {

const char* Carpeta_Programa() {
    static char carpeta[PATH_MAX] = ".";
    static std::once_flag una;
    std::call_once(una, [] {
        char exe[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return;
        exe[n] = 0;
        char* barra = std::strrchr(exe, '/');
        if (!barra) return;
        *barra = 0;
        std::strcpy(carpeta, barra == exe ? "/" : exe);
    });
    return carpeta;
}

}  // namespace plat
