#include "platform/tarjetas.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace plat {

namespace {

// The mount table escapes blanks, tabs, new lines and backslashes as three octal digits.
std::string Desescapa_Montaje(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            const char a = s[i + 1], b = s[i + 2], c = s[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                r += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        r += s[i];
    }
    return r;
}

std::string Usuario() {
    struct passwd pw;
    struct passwd* res = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name) return res->pw_name;
    return {};
}

}  // namespace

void Tarjetas_De_Montajes(const std::string& tabla, const std::string& usuario,
                          std::vector<std::string>& tarjetas) {
    tarjetas.clear();
    if (usuario.empty() || usuario.find('/') != std::string::npos) return;
    const std::string raices[] = {"/media/" + usuario + "/", "/run/media/" + usuario + "/"};
    std::istringstream in(tabla);
    std::string linea;
    while (std::getline(in, linea)) {
        std::istringstream campos(linea);
        std::string dispositivo, punto;
        if (!(campos >> dispositivo >> punto)) continue;
        punto = Desescapa_Montaje(punto);
        for (const std::string& raiz : raices) {
            if (punto.size() <= raiz.size() || punto.compare(0, raiz.size(), raiz) != 0) continue;
            // Only the media themselves, not folders mounted deeper inside them.
            if (punto.find('/', raiz.size()) != std::string::npos) continue;
            bool repetido = false;
            for (const std::string& t : tarjetas) repetido = repetido || t == punto;
            if (!repetido) tarjetas.push_back(punto);
        }
    }
}

void Lista_Tarjetas(std::vector<std::string>& tarjetas) {
    std::ifstream f("/proc/self/mounts");
    std::stringstream ss;
    if (f) ss << f.rdbuf();
    Tarjetas_De_Montajes(ss.str(), Usuario(), tarjetas);
}

}  // namespace plat
