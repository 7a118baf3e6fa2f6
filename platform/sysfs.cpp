#include "platform/sysfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

std::mutex g_m;
std::string g_raiz;

}  // namespace

void Pon_Raiz_Sysfs(const char* raiz) {
    std::string r = raiz ? raiz : "";
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    std::lock_guard<std::mutex> g(g_m);
    g_raiz = r;
}

std::string Raiz_Sysfs() {
    std::lock_guard<std::mutex> g(g_m);
    return g_raiz;
}

std::string Ruta_Sysfs(const std::string& ruta) {
    return Raiz_Sysfs() + ruta;
}

bool Sysfs_Lee_Texto(const std::string& ruta, std::string& texto) {
    texto.clear();
    const int fd = open(Ruta_Sysfs(ruta).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    do n = read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n < 0) return false;
    texto.assign(buf, static_cast<size_t>(n));
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r' || texto.back() == ' '))
        texto.pop_back();
    return true;
}

bool Sysfs_Lee_Entero(const std::string& ruta, int64_t& valor) {
    std::string t;
    if (!Sysfs_Lee_Texto(ruta, t) || t.empty()) return false;
    errno = 0;
    char* fin = nullptr;
    const long long v = std::strtoll(t.c_str(), &fin, 10);
    if (errno != 0 || fin == t.c_str() || *fin != '\0') return false;
    valor = static_cast<int64_t>(v);
    return true;
}

bool Sysfs_Escribe(const std::string& ruta, const std::string& texto) {
    const int fd = open(Ruta_Sysfs(ruta).c_str(), O_WRONLY | O_CLOEXEC | O_TRUNC);
    if (fd < 0) return false;
    ssize_t n;
    do n = write(fd, texto.data(), texto.size());
    while (n < 0 && errno == EINTR);
    const bool ok = n == static_cast<ssize_t>(texto.size());
    return close(fd) == 0 && ok;
}

bool Sysfs_Escribible(const std::string& ruta) {
    return access(Ruta_Sysfs(ruta).c_str(), W_OK) == 0;
}

bool Sysfs_Lista(const std::string& carpeta, std::vector<std::string>& nombres) {
    nombres.clear();
    DIR* d = opendir(Ruta_Sysfs(carpeta).c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") nombres.push_back(n);
    }
    closedir(d);
    std::sort(nombres.begin(), nombres.end());
    return true;
}

}  // namespace plat
