// Case, accent and letter operations of DString, per code page.
#include <cstring>

#include "base/strings/codepages.h"
#include "base/strings/dstring.h"
#include "base/strings/letras.h"
#include "base/strings/unicode.h"

namespace {

// Character-wise rewrite of UTF-8 text from a byte position: each code point is mapped and, when
// it changes, its UTF-8 form replaces the old one (the rest of the text moving as needed).
// The length is measured again only when a character changes its size: names are walked often.
template <class F>
bool Convierte_UTF8(DString& s, int inicio, F mapa) {
    bool cambio = false;
    int pos = inicio;
    int n = s.strlen();
    while (pos < n) {
        uint32_t c;
        int k = UTF8_Lee_Caracter(s.c_str() + pos, n - pos, c);
        uint32_t m = mapa(c);
        if (m == c) {
            pos += k;
            continue;
        }
        char b[5];
        int k2 = UTF8_Escribe_Caracter(m, b);
        b[k2] = 0;
        if (k2 == k) {
            std::memcpy(s.buffer() + pos, b, static_cast<size_t>(k));
        } else {
            s.Elimina(pos, k);
            if (pos >= s.strlen())
                s += b;
            else
                s.Inserta(b, pos);
            n = s.strlen();
        }
        pos += k2;
        cambio = true;
    }
    return cambio;
}

// Byte-wise rewrite from a position; true when a byte changed.
template <class F>
bool Convierte_Bytes(DString& s, int inicio, F mapa) {
    bool cambio = false;
    char* p = s.buffer();
    int n = s.strlen();
    for (int i = inicio; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(p[i]);
        unsigned char m = mapa(b, i);
        if (m != b) {
            p[i] = static_cast<char>(m);
            cambio = true;
        }
    }
    return cambio;
}

}  // namespace

void DString::A_Mayusculas(bool extendida) {
    int cp = GetCodepage();
    if (cp == 65001) {
        Convierte_UTF8(*this, 0, Unicode_Mayuscula);
        return;
    }
    const TRegistroCodePages& reg = RegistroCodePages();
    Convierte_Bytes(*this, 0, [&](unsigned char b, int) { return reg.Mayuscula(b, cp, extendida); });
}

void DString::A_Minusculas(bool todo) {
    int cp = GetCodepage();
    int inicio = todo ? 0 : 1;
    if (cp == 65001) {
        Convierte_UTF8(*this, inicio, Unicode_Minuscula);
        return;
    }
    const TRegistroCodePages& reg = RegistroCodePages();
    Convierte_Bytes(*this, inicio, [&](unsigned char b, int) { return reg.Minuscula(b, cp, true); });
}

void DString::ProperCase() {
    int cp = GetCodepage();
    if (cp == 65001) {
        // Character by character, so that multi-byte characters stay whole.
        uint32_t anterior = ' ';
        Convierte_UTF8(*this, 0, [&](uint32_t c) {
            uint32_t m = (anterior == ' ' || anterior == '-') ? Unicode_Mayuscula(c) : Unicode_Minuscula(c);
            anterior = c;
            return m;
        });
        return;
    }
    const TRegistroCodePages& reg = RegistroCodePages();
    const char* p = c_str();
    Convierte_Bytes(*this, 0, [&](unsigned char b, int i) {
        bool inicio = i == 0 || p[i - 1] == ' ' || p[i - 1] == '-';
        return inicio ? reg.Mayuscula(b, cp, true) : reg.Minuscula(b, cp, true);
    });
}

void DString::Primera_Letra_Mayusculas() {
    if (IsEmpty()) return;
    int i = s_[0] == '&' ? 1 : 0;
    if (s_[i] >= 'a' && s_[i] <= 'z') s_[i] = static_cast<char>(s_[i] - 32);
}

bool DString::SimplificaAcentosEnyesEtc() {
    int cp = GetCodepage();
    if (cp == 65001) return Convierte_UTF8(*this, 0, [](uint32_t c) { return Unicode_Simplifica(c, false); });
    const TRegistroCodePages& reg = RegistroCodePages();
    return Convierte_Bytes(*this, 0, [&](unsigned char b, int) { return reg.Simplifica(b, cp, false); });
}

void DString::Elimina_Caracteres_128() {
    int cp = GetCodepage();
    if (cp == 65001) {
        // Character by character: base letters, and "-" for what has none, as the byte rules give.
        Convierte_UTF8(*this, 0, [](uint32_t c) {
            uint32_t m = Unicode_Simplifica(c, true);
            return (m == '?' && c != '?') ? uint32_t('-') : m;
        });
        return;
    }
    const TRegistroCodePages& reg = RegistroCodePages();
    Convierte_Bytes(*this, 0, [&](unsigned char b, int) { return reg.Simplifica(b, cp, true); });
}

bool DString::ExpandeEnyesStrassenEtc() {
    int cp = GetCodepage();
    int n = strlen();
    if (cp == 1254 || cp == 1255 || cp == 1256) return n > 0;
    DString extra;
    const TCodePageQuorv* tabla = (cp == 65001 || cp == 1252) ? nullptr : RegistroCodePages().Tabla(cp);
    for (int i = 0; i < n; ++i) {
        unsigned char letra = static_cast<unsigned char>(s_[i]);
        if (cp == 65001) {
            uint32_t u[2];
            int k = Expansion_Unicode(letra, u);
            for (int j = 0; j < k; ++j) {
                char b[5];
                b[UTF8_Escribe_Caracter(u[j], b)] = 0;
                extra += b;
            }
            continue;
        }
        unsigned char w[2];
        int k = Expansion_Western(letra, w);
        for (int j = 0; j < k; ++j) {
            if (!tabla) {
                extra += static_cast<char>(w[j]);
                continue;
            }
            // Another page with its own table: the same letters, where the page has them.
            uint32_t u = w[j] == 0x8C ? 0x152 : w[j] == 0x9C ? 0x153 : w[j];
            int b = tabla->Byte_De(u);
            if (b >= 0) extra += static_cast<char>(b);
        }
    }
    *this += extra.c_str();
    return !IsEmpty();
}
