#include "app/pages/destinations/texto_direccion.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/strings/letras.h"
#include "base/strings/unicode.h"
#include "elements/geocode/geocode.h"

namespace {

// The code points of a text, in order.
template <class F>
void Recorre(const DString& texto, F f) {
    const char* s = texto.c_str();
    const int n = static_cast<int>(std::strlen(s));
    for (int i = 0; i < n;) {
        uint32_t cp = 0;
        const int k = UTF8_Lee_Caracter(s + i, n - i, cp);
        f(i, k > 0 ? k : 1, cp);
        i += k > 0 ? k : 1;
    }
}

std::string Sin_Barras(const DString& t) {
    std::string r;
    for (const char* s = t.c_str(); *s; ++s)
        if (*s != '\\') r += *s;
    return r;
}

int32_t Lee_Entero(const std::string& t) {
    if (t.empty()) return 0;
    errno = 0;
    char* fin = nullptr;
    const long long v = std::strtoll(t.c_str(), &fin, 10);
    if (errno || !fin || *fin || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}

}  // namespace

DString Mayusculas_UTF8(const DString& texto) {
    std::string r;
    Recorre(texto, [&](int, int, uint32_t cp) {
        char u[8] = {};
        const int k = UTF8_Escribe_Caracter(Unicode_Mayuscula(cp), u);
        r.append(u, k > 0 && k < 8 ? static_cast<size_t>(k) : 0);
    });
    return DString(r.c_str());
}

DString Forma_Larga(const DString& texto) {
    const std::string t = texto.c_str();
    return DString(t.substr(0, t.find('|')).c_str());
}

DString Quita_Ultimo_Caracter(DString& texto) {
    int ultimo = -1;
    Recorre(texto, [&](int i, int, uint32_t) { ultimo = i; });
    if (ultimo < 0) return DString();
    const std::string t = texto.c_str();
    DString cortado(t.substr(static_cast<size_t>(ultimo)).c_str());
    texto = t.substr(0, static_cast<size_t>(ultimo)).c_str();
    return cortado;
}

bool Caracter_De_Tecla(const DString& comando, DString& caracter) {
    const char* t = comando.c_str();
    if (std::strncmp(t, "key", 3) != 0 || t[3] < '0' || t[3] > '9') return false;
    caracter = DString();
    char* fin = nullptr;
    errno = 0;
    const long long codigo = std::strtoll(t + 3, &fin, 10);
    // A key gives one UTF-16 unit: a half of a surrogate pair is no character by itself.
    if (errno || *fin || codigo <= 0 || codigo > 0xFFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) return true;
    char u[8] = {};
    const int k = UTF8_Escribe_Caracter(static_cast<uint32_t>(codigo), u);
    u[k > 0 && k < 8 ? k : 0] = 0;
    caracter = u;
    return true;
}

DString Entrada_Ciudad_Reciente(const TGeoCode& g) {
    // The city alone only when there is nothing else to keep: an entry without a country may still
    // carry its area and place.
    if (g.pais.IsEmpty() && g.id_area == TGeoCode().id_area && g.codigo_postal.IsEmpty() && g.distrito.IsEmpty() &&
        g.region.IsEmpty())
        return DString(Sin_Barras(g.ciudad).c_str());
    const std::string r = Sin_Barras(g.pais) + "\\" + Sin_Barras(g.ciudad) + "\\" + std::to_string(g.id_area) + "\\" +
                          Sin_Barras(g.codigo_postal) + "\\" + Sin_Barras(g.distrito) + "\\" + Sin_Barras(g.region);
    return DString(r.c_str());
}

void Lee_Ciudad_Reciente(const char* entrada, TGeoCode& g) {
    const std::string e = entrada ? entrada : "";
    if (e.find('\\') == std::string::npos) {
        g.ciudad = e.c_str();
        return;
    }
    size_t desde = 0;
    for (int campo = 0; campo < 6 && desde <= e.size(); ++campo) {
        size_t hasta = e.find('\\', desde);
        if (hasta == std::string::npos) hasta = e.size();
        const std::string v = e.substr(desde, hasta - desde);
        switch (campo) {
            case 0: g.pais = v.c_str(); break;
            case 1: g.ciudad = v.c_str(); break;
            case 2: g.id_area = Lee_Entero(v); break;
            case 3: g.codigo_postal = v.c_str(); break;
            case 4: g.distrito = v.c_str(); break;
            default: g.region = v.c_str(); break;
        }
        desde = hasta + 1;
    }
}
