#include "base/strings/unicode.h"

#include <cstring>

#include "base/strings/codepages.h"
#include "base/strings/letras.h"

// ---- UTF-8 ------------------------------------------------------------------------------------

int UTF8_Lee_Caracter(const char* s, int n, uint32_t& cp) {
    cp = 0xFFFD;
    if (n <= 0) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    int extra;
    uint32_t v;
    if (b >= 0xC0 && b <= 0xDF) {
        extra = 1, v = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2, v = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF7) {
        extra = 3, v = b & 0x07;
    } else {
        return 1;  // a stray continuation byte or 0xF8..0xFF
    }
    int k = 1;
    while (k <= extra && k < n && UTF8_Es_Continuacion(p[k])) {
        v = (v << 6) | (p[k] & 0x3F);
        ++k;
    }
    if (k <= extra) return k;  // cut off or broken: U+FFFD for what matched
    // Overlong forms and encoded surrogates pass; code points beyond Unicode cannot be held.
    cp = v > 0x10FFFF ? 0xFFFD : v;
    return k;
}

int UTF8_Lee_Caracter_Estricto(const char* s, int n, uint32_t& cp) {
    const int k = UTF8_Lee_Caracter(s, n, cp);
    // The least code point each length may carry; a shorter form would have held it.
    static constexpr uint32_t kMinimo[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (k >= 2 && k <= 4 && (cp < kMinimo[k] || (cp >= 0xD800 && cp <= 0xDFFF))) cp = 0xFFFD;
    return k;
}

int UTF8_Escribe_Caracter(uint32_t c, char* o) {
    if (c < 0x80) {
        o[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        o[0] = static_cast<char>(0xC0 | (c >> 6));
        o[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        o[0] = static_cast<char>(0xE0 | (c >> 12));
        o[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        o[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    if (c > 0x10FFFF) return UTF8_Escribe_Caracter(0xFFFD, o);
    o[0] = static_cast<char>(0xF0 | (c >> 18));
    o[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    o[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

int UTF8_a_UTF16(const char* bytes, int n, char16_t* out, int out_units) {
    bool medir = !out || out_units <= 0;
    int producidas = 0;
    for (int i = 0; i < n;) {
        uint32_t c;
        i += UTF8_Lee_Caracter(bytes + i, n - i, c);
        int unidades = c >= 0x10000 ? 2 : 1;
        if (medir) {
            producidas += unidades;
            continue;
        }
        if (producidas + unidades + 1 > out_units) break;  // keep room for the terminator
        if (unidades == 2) {
            out[producidas++] = static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10));
            out[producidas++] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out[producidas++] = static_cast<char16_t>(c);
        }
    }
    if (medir) return producidas + 1;
    out[producidas] = 0;
    return producidas;
}

int UTF16_a_UTF8(const char16_t* u, int n, char* out, int out_bytes) {
    bool medir = !out || out_bytes <= 0;
    int escritos = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
                ++i;
            } else {
                c = '?';  // a high surrogate alone; the next unit is converted on its own
            }
        }
        char b[4];
        int k = UTF8_Escribe_Caracter(c, b);
        if (medir) {
            escritos += k;
            continue;
        }
        if (escritos + k + 1 > out_bytes) break;
        std::memcpy(out + escritos, b, static_cast<size_t>(k));
        escritos += k;
    }
    if (medir) return escritos + 1;
    out[escritos] = 0;
    return escritos;
}

int UTF16_strlen(const char16_t* u) {
    if (!u) return 0;
    int n = 0;
    while (u[n]) ++n;
    return n;
}

// ---- Arabic -----------------------------------------------------------------------------------

namespace {

// The letters with their number of forms in Arabic Presentation Forms-B, which lists them in this
// order from U+FE80: isolated, final, and for joining letters initial and medial.
struct TLetraArabe {
    char16_t letra;
    int formas;
};
constexpr TLetraArabe kLetras[] = {
    {0x0621, 1}, {0x0622, 2}, {0x0623, 2}, {0x0624, 2}, {0x0625, 2}, {0x0626, 4}, {0x0627, 2}, {0x0628, 4},
    {0x0629, 2}, {0x062A, 4}, {0x062B, 4}, {0x062C, 4}, {0x062D, 4}, {0x062E, 4}, {0x062F, 2}, {0x0630, 2},
    {0x0631, 2}, {0x0632, 2}, {0x0633, 4}, {0x0634, 4}, {0x0635, 4}, {0x0636, 4}, {0x0637, 4}, {0x0638, 4},
    {0x0639, 4}, {0x063A, 4}, {0x0641, 4}, {0x0642, 4}, {0x0643, 4}, {0x0644, 4}, {0x0645, 4}, {0x0646, 4},
    {0x0647, 4}, {0x0648, 2}, {0x0649, 2}, {0x064A, 4},
};

// Forms per letter: the letter, isolated, final, initial, medial.
struct TTablaFormas {
    char16_t formas[0x64B - 0x621][5] = {};
    char16_t base[0xFEF5 - 0xFE80] = {};  // presentation form to its letter
    constexpr TTablaFormas() {
        int pf = 0xFE80;
        for (const TLetraArabe& l : kLetras) {
            char16_t* f = formas[l.letra - 0x621];
            f[0] = l.letra;
            if (l.formas == 1) {
                f[1] = f[2] = f[3] = f[4] = static_cast<char16_t>(pf);
            } else if (l.formas == 2) {
                f[1] = static_cast<char16_t>(pf);
                f[2] = static_cast<char16_t>(pf + 1);
                f[3] = f[1];  // joins only backwards: initial looks isolated, medial final
                f[4] = f[2];
            } else {
                for (int k = 0; k < 4; ++k) f[1 + k] = static_cast<char16_t>(pf + k);
            }
            for (int k = 0; k < l.formas; ++k) base[pf + k - 0xFE80] = l.letra;
            pf += l.formas;
        }
        formas[0x629 - 0x621][3] = formas[0x629 - 0x621][4] = 0xFE93;
        formas[0x649 - 0x621][3] = 0xFBE8;
        formas[0x649 - 0x621][4] = 0xFBE9;
    }
};
constexpr TTablaFormas kFormas;

inline bool Es_Letra_Arabe(uint32_t c) {
    return (c >= 0x621 && c <= 0x63A) || (c >= 0x641 && c <= 0x64A);
}

}  // namespace

bool Arabe_Une_Siguiente(uint32_t c) {
    switch (c) {
        case 0x062C:
        case 0x062D:
        case 0x062E:
        case 0x0647:
        case 0x0639:
        case 0x063A:
        case 0x0641:
        case 0x0642:
        case 0x062B:
        case 0x0635:
        case 0x0636:
        case 0x0637:
        case 0x0643:
        case 0x0645:
        case 0x0646:
        case 0x062A:
        case 0x0644:
        case 0x0628:
        case 0x064A:
        case 0x0633:
        case 0x0634:
        case 0x0638:
            return true;
        default:
            return false;
    }
}

bool Arabe_Une_Solo_Anterior(uint32_t c) {
    switch (c) {
        case 0x0627:
        case 0x0623:
        case 0x0625:
        case 0x0622:
        case 0x062F:
        case 0x0630:
        case 0x0631:
        case 0x0632:
        case 0x0648:
        case 0x0624:
        case 0x0629:
        case 0x0649:
            return true;
        default:
            return false;
    }
}

char16_t Arabe_Forma(uint32_t letra, int f) {
    if (!Es_Letra_Arabe(letra) || f < 0 || f > 4) return static_cast<char16_t>(letra);
    return kFormas.formas[letra - 0x621][f];
}

void Arabe_Normaliza(char16_t* u, int n) {
    for (int i = 0; i < n; ++i) {
        char16_t c = u[i];
        if (c >= 0xFE80 && c <= 0xFEF4) {
            if (char16_t b = kFormas.base[c - 0xFE80]) u[i] = b;
        } else if (c == 0xFBE8 || c == 0xFBE9) {
            u[i] = 0x0649;
        }
    }
}

void Arabe_Da_Forma(char16_t* u, int n) {
    char16_t anterior = 0;  // the previous unit as it was before its own shaping
    for (int i = 0; i < n; ++i) {
        char16_t c = u[i];
        if (Es_Letra_Arabe(c)) {
            bool adelante = i + 1 < n && (Arabe_Une_Siguiente(u[i + 1]) || Arabe_Une_Solo_Anterior(u[i + 1]));
            bool atras = i > 0 && Arabe_Une_Siguiente(anterior);
            int f = adelante && atras ? 4 : atras ? 2 : adelante ? 3 : 1;
            u[i] = Arabe_Forma(c, f);
        }
        anterior = c;
    }
}

// ---- chains -----------------------------------------------------------------------------------

int CodePage_a_UTF16(int cp, const char* bytes, int n, char16_t* out, int out_units) {
    return RegistroCodePages().CodePage_a_UTF16(cp, bytes, n, out, out_units);
}

int UTF16_a_CodePage(int cp, const char16_t* u, int n, char* out, int out_bytes) {
    return RegistroCodePages().UTF16_a_CodePage(cp, u, n, out, out_bytes);
}

bool Es_Codepage_RTL(int cp) {
    return cp == 1255 || cp == 1256;
}

DString Nombre_Codepage_Encoding(int cp) {
    return DString(cp == 65001 ? "UTF-8" : "");
}

int Codepage_Encoding(const char* nombre) {
    DString n(nombre);
    n.A_Mayusculas(false);
    if (n == "UTF-8") return 65001;
    if (n == "ISO-8859-1") return 28591;
    return -1;
}

// ---- whole texts ------------------------------------------------------------------------------

namespace {
int Pagina_Dispositivo(int cp) {
    cp = Resuelve_Codepage(cp);
    return (cp == 0 || cp == 1) ? 1252 : cp;
}
}  // namespace

void Convierte_Codepage(DString& s, int de, int a) {
    s.SetCodepage(Pagina_Dispositivo(de), Pagina_Dispositivo(a));
}

void Convierte_UTF16_a_Codepage(const char16_t* u, int cp, DString& out) {
    out = "";
    out.SetCodepage(Pagina_Dispositivo(cp));
    out.Lee_Unicode(u);
}
