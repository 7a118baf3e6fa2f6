#include "app/shell/listas_campos.h"

#include <string>

namespace {

bool Numero(const std::string& t, int32_t& v) {
    if (t.empty() || t.size() > 11) return false;
    size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size()) return false;
    int64_t n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        n = n * 10 + (t[i] - '0');
    }
    if (t[0] == '-') n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<int32_t>(n);
    return true;
}

}  // namespace

std::vector<std::vector<int32_t>> Lee_Lista_Campos(const char* texto) {
    std::vector<std::vector<int32_t>> grupos(1);
    std::string palabra;
    auto cierra = [&]() {
        int32_t v = 0;
        if (Numero(palabra, v)) grupos.back().push_back(v);
        palabra.clear();
    };
    for (const char* p = texto ? texto : "";; ++p) {
        if (*p == ',' || *p == ';' || *p == '\0') {
            cierra();
            if (*p == ';') grupos.emplace_back();
            if (!*p) break;
        } else if (*p != ' ') {
            palabra += *p;
        }
    }
    return grupos;
}

DString Escribe_Lista_Campos(const std::vector<std::vector<int32_t>>& grupos) {
    DString t;
    for (size_t g = 0; g < grupos.size(); ++g) {
        if (g) t << ";";
        for (size_t i = 0; i < grupos[g].size(); ++i) {
            if (i) t << ",";
            t << grupos[g][i];
        }
    }
    return t;
}

DString Quita_Campo_Lista(const char* texto, int32_t b) {
    std::vector<std::vector<int32_t>> grupos = Lee_Lista_Campos(texto);
    for (size_t g = 0; g < grupos.size(); ++g) {
        std::vector<int32_t>& v = grupos[g];
        const size_t antes = v.size();
        std::erase(v, b);
        const bool medio = g > 0 && g + 1 < grupos.size();
        if (v.empty() && antes > 0 && medio) v.push_back(kCampoVacio);
    }
    return Escribe_Lista_Campos(grupos);
}
