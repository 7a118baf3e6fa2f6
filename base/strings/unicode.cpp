#include "base/strings/unicode.h"

#include <cstring>

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page is Latin-1.
const char16_t k1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                            0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

int Normaliza(int cp) {
    cp = Resuelve_Codepage(cp);
    if (cp == 0 || cp == 1) cp = 1252;
    return cp;
}

char UTF16_a_1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (k1252[i] == c && c != 0xFFFD) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

char16_t Codepage_a_UTF16(unsigned char c, int cp) {
    cp = Normaliza(cp);
    if (c < 0x80) return c;
    if (cp == 1252 && c < 0xA0) return k1252[c - 0x80];
    if (cp == 1252 || cp == 28591) return c;
    return 0xFFFD;
}

int UTF8_Codifica(uint32_t c, char* o) {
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
    if (c > 0x10FFFF) c = 0xFFFD;
    o[0] = static_cast<char>(0xF0 | (c >> 18));
    o[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    o[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

int UTF8_Decodifica(const unsigned char* s, int len, uint32_t& c) {
    c = 0xFFFD;
    if (len <= 0) return 0;
    unsigned char b = s[0];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    int n;
    uint32_t v, minimo;
    if ((b & 0xE0) == 0xC0) {
        n = 2, v = b & 0x1F, minimo = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, v = b & 0x0F, minimo = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, v = b & 0x07, minimo = 0x10000;
    } else {
        return 1;
    }
    if (len < n) return 1;
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 1;
        v = (v << 6) | (s[i] & 0x3F);
    }
    if (v < minimo || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 1;
    c = v;
    return n;
}

void Convierte_UTF16_a_Codepage(const char16_t* u, int cp, DString& out) {
    cp = Normaliza(cp);
    out = "";
    out.SetCodepage(cp);
    if (!u) return;
    for (; *u; ++u) {
        char32_t c = *u;
        if (c >= 0xD800 && c <= 0xDBFF && u[1] >= 0xDC00 && u[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[1] - 0xDC00);
            ++u;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (cp == 65001) {
            char b[4];
            int n = UTF8_Codifica(c, b);
            for (int i = 0; i < n; ++i) out += b[i];
        } else if (cp == 28591) {
            out += c <= 0xFF ? static_cast<char>(c) : '?';
        } else {
            out += UTF16_a_1252(c);
        }
    }
}

void Convierte_Codepage(DString& s, int de, int a) {
    de = Normaliza(de);
    a = Normaliza(a);
    if (de == a) {
        s.SetCodepage(a);
        return;
    }
    // Through UTF-16, code point by code point.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.c_str());
    int len = s.strlen();
    char16_t* u = new char16_t[static_cast<size_t>(len) * 2 + 1];
    int k = 0;
    for (int i = 0; i < len;) {
        uint32_t c;
        if (de == 65001) {
            i += UTF8_Decodifica(p + i, len - i, c);
        } else {
            c = Codepage_a_UTF16(p[i++], de);
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            u[k++] = static_cast<char16_t>(0xD800 + (c >> 10));
            u[k++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            u[k++] = static_cast<char16_t>(c);
        }
    }
    u[k] = 0;
    Convierte_UTF16_a_Codepage(u, a, s);
    delete[] u;
}
