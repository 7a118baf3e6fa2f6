#include "base/strings/letras.h"

namespace {

enum TRegla { WESTERN, TURKISH, HEBREW, ARABIC };

TRegla Regla_De(int cp) {
    switch (cp) {
        case 1254:
            return TURKISH;
        case 1255:
            return HEBREW;
        case 1256:
            return ARABIC;
        default:
            return WESTERN;
    }
}

inline bool Es_Separador_Palabra(unsigned char b) {
    return b == '\'' || b == '-' || b == '_';
}

struct TTablasByte {
    unsigned char base_western[256] = {};  // base letter, 0 when the byte is not a letter with diacritics
    unsigned char may_western[256] = {};
    unsigned char min_western[256] = {};
    unsigned char may_turkish[256] = {};
    unsigned char min_turkish[256] = {};

    constexpr void Rango(unsigned char* t, int de, int a, int destino) {
        for (int b = de; b <= a; ++b) t[b] = static_cast<unsigned char>(destino + (b - de));
    }
    constexpr void Uno(unsigned char* t, int b, int destino) { t[b] = static_cast<unsigned char>(destino); }

    constexpr TTablasByte() {
        unsigned char* s = base_western;
        for (int b = 0xC0; b <= 0xC6; ++b) s[b] = 'A';
        s[0xC7] = 'C';
        s[0xD0] = 'D';
        for (int b = 0xC8; b <= 0xCB; ++b) s[b] = 'E';
        for (int b = 0xCC; b <= 0xCF; ++b) s[b] = 'I';
        s[0xD1] = 'N';
        s[0x8C] = 'O';
        for (int b = 0xD2; b <= 0xD6; ++b) s[b] = 'O';
        s[0xD8] = 'O';
        s[0x8A] = 'S';
        for (int b = 0xD9; b <= 0xDC; ++b) s[b] = 'U';
        s[0x9F] = s[0xDD] = s[0xDE] = 'Y';
        s[0x8E] = 'Z';
        for (int b = 0xE0; b <= 0xE6; ++b) s[b] = 'a';
        s[0xE7] = 'c';
        s[0xF0] = 'd';
        for (int b = 0xE8; b <= 0xEB; ++b) s[b] = 'e';
        for (int b = 0xEC; b <= 0xEF; ++b) s[b] = 'i';
        s[0xF1] = 'n';
        s[0x9C] = 'o';
        for (int b = 0xF2; b <= 0xF6; ++b) s[b] = 'o';
        s[0xF8] = 'o';
        s[0x9A] = s[0xDF] = 's';
        for (int b = 0xF9; b <= 0xFC; ++b) s[b] = 'u';
        s[0xFD] = s[0xFE] = s[0xFF] = 'y';
        s[0x9E] = 'z';

        for (int b = 0; b < 256; ++b) {
            may_western[b] = min_western[b] = may_turkish[b] = min_turkish[b] = static_cast<unsigned char>(b);
        }
        unsigned char* m = may_western;
        Uno(m, 0x9A, 0x8A), Uno(m, 0x9C, 0x8C), Uno(m, 0x9E, 0x8E);
        Rango(m, 0xE0, 0xF6, 0xC0), Rango(m, 0xF8, 0xFE, 0xD8), Uno(m, 0xFF, 0x9F);
        m = min_western;
        Uno(m, 0x8A, 0x9A), Uno(m, 0x8C, 0x9C), Uno(m, 0x8E, 0x9E), Uno(m, 0x9F, 0xFF);
        Rango(m, 0xC0, 0xD6, 0xE0), Rango(m, 0xD8, 0xDE, 0xF8);
        m = may_turkish;
        Uno(m, 0x9A, 0x8A), Uno(m, 0x9C, 0x8C), Uno(m, 0x9E, 0x8E);
        Rango(m, 0xE0, 0xEF, 0xC0), Uno(m, 0xF0, 0xD0), Rango(m, 0xF1, 0xF6, 0xD1);
        Rango(m, 0xF8, 0xFC, 0xD8), Uno(m, 0xFD, 0xDD), Uno(m, 0xFE, 0xDE), Uno(m, 0xFF, 0x9F);
        m = min_turkish;
        Uno(m, 0x8A, 0x9A), Uno(m, 0x8C, 0x9C), Uno(m, 0x8E, 0x9E), Uno(m, 0x9F, 0xFF);
        Rango(m, 0xC0, 0xCF, 0xE0), Uno(m, 0xD0, 0xF0), Rango(m, 0xD1, 0xD6, 0xF1);
        Rango(m, 0xD8, 0xDC, 0xF8), Uno(m, 0xDD, 0xFD), Uno(m, 0xDE, 0xFE);
    }
};
constexpr TTablasByte kTablas;

unsigned char Base_Turkish(unsigned char b, bool estricta) {
    switch (b) {
        case 0xD0:
            return 'G';
        case 0xF0:
            return 'g';
        case 0xDD:
            return 'I';
        case 0xFD:
            return 'i';
        case 0xDE:
            return 'S';
        case 0xFE:
            return 's';
        case 0xDF:
            return estricta ? 's' : 0;
        default:
            return kTablas.base_western[b];
    }
}

inline unsigned char Ascii_Mayuscula(unsigned char b) {
    return b >= 'a' && b <= 'z' ? b - 32 : b;
}
inline unsigned char Ascii_Minuscula(unsigned char b) {
    return b >= 'A' && b <= 'Z' ? b + 32 : b;
}

}  // namespace

unsigned char Regla_Simplifica(unsigned char b, int cp, bool estricta) {
    TRegla r = Regla_De(cp);
    if (r == HEBREW) {
        bool blanco = (b >= 0xC0 && b <= 0xC9) || (b >= 0xCB && b <= 0xD8);
        if (estricta) return blanco ? ' ' : b >= 0x80 ? '-' : b;
        if (blanco || Es_Separador_Palabra(b) || b == 0xEA || b == 0xED || b == 0xEF || b == 0xF3 ||
            b == 0xF5)
            return ' ';
        return b;
    }
    if (Es_Separador_Palabra(b)) return estricta ? b : ' ';
    if (r == ARABIC) return estricta && b >= 0x80 ? '-' : b;
    unsigned char base = r == TURKISH ? Base_Turkish(b, estricta) : kTablas.base_western[b];
    if (base) return base;
    return estricta && b >= 0x80 ? '-' : b;
}

unsigned char Regla_Mayuscula(unsigned char b, int cp, bool extendida) {
    if (b < 0x80 || !extendida) return Ascii_Mayuscula(b);
    switch (Regla_De(cp)) {
        case WESTERN:
            return kTablas.may_western[b];
        case TURKISH:
            return kTablas.may_turkish[b];
        default:
            return b;
    }
}

unsigned char Regla_Minuscula(unsigned char b, int cp, bool extendida) {
    if (b < 0x80 || !extendida) return Ascii_Minuscula(b);
    switch (Regla_De(cp)) {
        case WESTERN:
            return kTablas.min_western[b];
        case TURKISH:
            return kTablas.min_turkish[b];
        default:
            return b;
    }
}

// ---- Unicode ----------------------------------------------------------------------------------

namespace {

struct TPar {
    uint16_t de, a;
};

// Simple case mappings beyond the regular runs.
constexpr TPar kMayusculasSueltas[] = {
    {0x00FF, 0x0178}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x0180, 0x0243}, {0x0183, 0x0182},
    {0x0185, 0x0184}, {0x0188, 0x0187}, {0x018C, 0x018B}, {0x0192, 0x0191}, {0x0195, 0x01F6},
    {0x0199, 0x0198}, {0x019A, 0x023D}, {0x019E, 0x0220}, {0x01A1, 0x01A0}, {0x01A3, 0x01A2},
    {0x01A5, 0x01A4}, {0x01A8, 0x01A7}, {0x01AD, 0x01AC}, {0x01B0, 0x01AF}, {0x01B4, 0x01B3},
    {0x01B6, 0x01B5}, {0x01B9, 0x01B8}, {0x01BD, 0x01BC}, {0x0260, 0x0193}, {0x0268, 0x0197},
    {0x0275, 0x019F}, {0x0288, 0x01AE}, {0x028B, 0x01B2},
};
constexpr TPar kMinusculasSueltas[] = {
    {0x0130, 0x0069}, {0x0178, 0x00FF}, {0x0181, 0x0253}, {0x0182, 0x0183}, {0x0184, 0x0185},
    {0x0186, 0x0254}, {0x0187, 0x0188}, {0x0189, 0x0256}, {0x018A, 0x0257}, {0x018E, 0x01DD},
    {0x018F, 0x0259}, {0x0190, 0x025B}, {0x0191, 0x0192}, {0x0193, 0x0260}, {0x0194, 0x0263},
    {0x0196, 0x0269}, {0x0197, 0x0268}, {0x0198, 0x0199}, {0x019C, 0x026F}, {0x019D, 0x0272},
    {0x019F, 0x0275}, {0x01A0, 0x01A1}, {0x01A2, 0x01A3}, {0x01A4, 0x01A5}, {0x01A7, 0x01A8},
    {0x01A9, 0x0283}, {0x01AC, 0x01AD}, {0x01AE, 0x0288}, {0x01AF, 0x01B0}, {0x01B1, 0x028A},
    {0x01B2, 0x028B}, {0x01B3, 0x01B4}, {0x01B5, 0x01B6}, {0x01B7, 0x0292}, {0x01B8, 0x01B9},
    {0x01BC, 0x01BD}, {0x01F6, 0x0195}, {0x023D, 0x019A}, {0x1E9E, 0x00DF},
};

// Latin Extended-A pairs the capital with the next code point: from U+0100 to U+0137 and from
// U+014A to U+0177 the capital is even, from U+0139 to U+0148 and U+0179 to U+017E it is odd.
int Par_Extendido_A(uint32_t c) {
    // 1: c is a capital of a pair, -1: a small letter, 0: neither.
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177))
        return (c & 1) ? -1 : 1;
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c & 1) ? 1 : -1;
    return 0;
}

struct TBase {
    char base;
    uint16_t de, a;  // inclusive range
};
constexpr TBase kBases[] = {
    {'A', 0x00C0, 0x00C6}, {'A', 0x0100, 0x0100}, {'A', 0x0102, 0x0102}, {'A', 0x0104, 0x0104},
    {'B', 0x0181, 0x0182}, {'C', 0x00C7, 0x00C7}, {'C', 0x0106, 0x0106}, {'C', 0x0108, 0x0108},
    {'C', 0x010A, 0x010A}, {'C', 0x010C, 0x010C}, {'C', 0x0187, 0x0187}, {'D', 0x00D0, 0x00D0},
    {'D', 0x010E, 0x010E}, {'D', 0x0110, 0x0110}, {'D', 0x018A, 0x018A}, {'E', 0x00C8, 0x00CB},
    {'E', 0x0112, 0x0112}, {'E', 0x0114, 0x0114}, {'E', 0x0116, 0x0116}, {'E', 0x0118, 0x0118},
    {'E', 0x011A, 0x011A}, {'F', 0x0191, 0x0191}, {'G', 0x011C, 0x011C}, {'G', 0x011E, 0x011E},
    {'G', 0x0120, 0x0120}, {'G', 0x0122, 0x0122}, {'G', 0x0193, 0x0193}, {'H', 0x0124, 0x0124},
    {'H', 0x0126, 0x0126}, {'H', 0x01F6, 0x01F6}, {'I', 0x00CC, 0x00CF}, {'I', 0x0128, 0x0128},
    {'I', 0x012A, 0x012A}, {'I', 0x012C, 0x012C}, {'I', 0x012E, 0x012E}, {'I', 0x0130, 0x0130},
    {'I', 0x0132, 0x0132}, {'I', 0x0197, 0x0197}, {'J', 0x0134, 0x0134}, {'K', 0x0136, 0x0136},
    {'K', 0x0198, 0x0198}, {'L', 0x0139, 0x0139}, {'L', 0x013B, 0x013B}, {'L', 0x013D, 0x013D},
    {'L', 0x013F, 0x013F}, {'L', 0x0141, 0x0141}, {'L', 0x023D, 0x023D}, {'N', 0x00D1, 0x00D1},
    {'N', 0x0143, 0x0143}, {'N', 0x0145, 0x0145}, {'N', 0x0147, 0x0147}, {'N', 0x019D, 0x019D},
    {'O', 0x00D2, 0x00D6}, {'O', 0x00D8, 0x00D8}, {'O', 0x014C, 0x014C}, {'O', 0x014E, 0x014E},
    {'O', 0x0150, 0x0150}, {'O', 0x019F, 0x019F}, {'O', 0x01A0, 0x01A0}, {'O', 0x01A2, 0x01A2},
    {'P', 0x01A4, 0x01A4}, {'R', 0x0154, 0x0154}, {'R', 0x0156, 0x0156}, {'R', 0x0158, 0x0158},
    {'S', 0x015A, 0x015A}, {'S', 0x015C, 0x015C}, {'S', 0x015E, 0x015E}, {'S', 0x0160, 0x0160},
    {'S', 0x1E9E, 0x1E9E}, {'T', 0x0162, 0x0162}, {'T', 0x0164, 0x0164}, {'T', 0x0166, 0x0166},
    {'T', 0x01AC, 0x01AC}, {'T', 0x01AE, 0x01AE}, {'U', 0x00D9, 0x00DC}, {'U', 0x0168, 0x0168},
    {'U', 0x016A, 0x016A}, {'U', 0x016C, 0x016C}, {'U', 0x016E, 0x016E}, {'U', 0x0170, 0x0170},
    {'U', 0x0172, 0x0172}, {'U', 0x01AF, 0x01AF}, {'V', 0x01B2, 0x01B2}, {'W', 0x0174, 0x0174},
    {'Y', 0x00DD, 0x00DE}, {'Y', 0x0176, 0x0176}, {'Y', 0x0178, 0x0178}, {'Y', 0x01B3, 0x01B3},
    {'Z', 0x0179, 0x0179}, {'Z', 0x017B, 0x017B}, {'Z', 0x017D, 0x017D}, {'Z', 0x01B5, 0x01B5},
    {'a', 0x00E0, 0x00E6}, {'a', 0x0101, 0x0101}, {'a', 0x0103, 0x0103}, {'a', 0x0105, 0x0105},
    {'b', 0x0180, 0x0180}, {'b', 0x0183, 0x0183}, {'c', 0x00E7, 0x00E7}, {'c', 0x0107, 0x0107},
    {'c', 0x0109, 0x0109}, {'c', 0x010B, 0x010B}, {'c', 0x010D, 0x010D}, {'c', 0x0188, 0x0188},
    {'d', 0x00F0, 0x00F0}, {'d', 0x010F, 0x010F}, {'d', 0x0111, 0x0111}, {'d', 0x018C, 0x018C},
    {'e', 0x00E8, 0x00EB}, {'e', 0x0113, 0x0113}, {'e', 0x0115, 0x0115}, {'e', 0x0117, 0x0117},
    {'e', 0x0119, 0x0119}, {'e', 0x011B, 0x011B}, {'f', 0x0192, 0x0192}, {'g', 0x011D, 0x011D},
    {'g', 0x011F, 0x011F}, {'g', 0x0121, 0x0121}, {'g', 0x0123, 0x0123}, {'g', 0x0260, 0x0260},
    {'h', 0x0125, 0x0125}, {'h', 0x0127, 0x0127}, {'h', 0x0195, 0x0195}, {'i', 0x00EC, 0x00EF},
    {'i', 0x0129, 0x0129}, {'i', 0x012B, 0x012B}, {'i', 0x012D, 0x012D}, {'i', 0x012F, 0x012F},
    {'i', 0x0131, 0x0131}, {'i', 0x0133, 0x0133}, {'i', 0x0268, 0x0268}, {'j', 0x0135, 0x0135},
    {'k', 0x0137, 0x0137}, {'k', 0x0199, 0x0199}, {'l', 0x013A, 0x013A}, {'l', 0x013C, 0x013C},
    {'l', 0x013E, 0x013E}, {'l', 0x0140, 0x0140}, {'l', 0x0142, 0x0142}, {'l', 0x019A, 0x019A},
    {'n', 0x00F1, 0x00F1}, {'n', 0x0144, 0x0144}, {'n', 0x0146, 0x0146}, {'n', 0x0148, 0x0148},
    {'n', 0x019E, 0x019E}, {'o', 0x00F2, 0x00F6}, {'o', 0x00F8, 0x00F8}, {'o', 0x014D, 0x014D},
    {'o', 0x014F, 0x014F}, {'o', 0x0151, 0x0151}, {'o', 0x01A1, 0x01A1}, {'o', 0x01A3, 0x01A3},
    {'o', 0x0275, 0x0275}, {'p', 0x01A5, 0x01A5}, {'r', 0x0155, 0x0155}, {'r', 0x0157, 0x0157},
    {'r', 0x0159, 0x0159}, {'s', 0x00DF, 0x00DF}, {'s', 0x015B, 0x015B}, {'s', 0x015D, 0x015D},
    {'s', 0x015F, 0x015F}, {'s', 0x0161, 0x0161}, {'t', 0x0163, 0x0163}, {'t', 0x0165, 0x0165},
    {'t', 0x0167, 0x0167}, {'t', 0x01AD, 0x01AD}, {'t', 0x0288, 0x0288}, {'u', 0x00F9, 0x00FC},
    {'u', 0x0169, 0x0169}, {'u', 0x016B, 0x016B}, {'u', 0x016D, 0x016D}, {'u', 0x016F, 0x016F},
    {'u', 0x0171, 0x0171}, {'u', 0x0173, 0x0173}, {'u', 0x01B0, 0x01B0}, {'v', 0x028B, 0x028B},
    {'w', 0x0175, 0x0175}, {'y', 0x00FD, 0x00FF}, {'y', 0x0177, 0x0177}, {'y', 0x01B4, 0x01B4},
    {'z', 0x017A, 0x017A}, {'z', 0x017C, 0x017C}, {'z', 0x017E, 0x017E}, {'z', 0x01B6, 0x01B6},
};

}  // namespace

uint32_t Unicode_Mayuscula(uint32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    if ((c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE)) return c - 32;
    if (Par_Extendido_A(c) == -1) return c - 1;
    for (const TPar& p : kMayusculasSueltas)
        if (p.de == c) return p.a;
    return c;
}

uint32_t Unicode_Minuscula(uint32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE)) return c + 32;
    if (Par_Extendido_A(c) == 1) return c + 1;
    for (const TPar& p : kMinusculasSueltas)
        if (p.de == c) return p.a;
    return c;
}

uint32_t Unicode_Simplifica(uint32_t c, bool estricta) {
    if (c == '\'' || c == '-' || c == '_') return estricta ? c : ' ';
    if (c < 0x80) return c;
    for (const TBase& b : kBases)
        if (c >= b.de && c <= b.a) return static_cast<unsigned char>(b.base);
    return estricta ? '?' : c;
}

int Expansion_Western(unsigned char letra, unsigned char out[2]) {
    switch (letra) {
        case 'A':
            out[0] = 0xC6;
            return 1;
        case 'C':
            out[0] = 0xC7;
            return 1;
        case 'D':
            out[0] = 0xD0;
            return 1;
        case 'N':
            out[0] = 0xD1;
            return 1;
        case 'O':
            out[0] = 0x8C, out[1] = 0xD8;
            return 2;
        case 'S':
            out[0] = 0xDF;
            return 1;
        case 'Y':
            out[0] = 0xDE;
            return 1;
        case 'a':
            out[0] = 0xE6;
            return 1;
        case 'c':
            out[0] = 0xE7;
            return 1;
        case 'd':
            out[0] = 0xF0;
            return 1;
        case 'n':
            out[0] = 0xF1;
            return 1;
        case 'o':
            out[0] = 0x9C, out[1] = 0xF8;
            return 2;
        case 's':
            out[0] = 0xDF;
            return 1;
        case 'y':
            out[0] = 0xFE;
            return 1;
        default:
            return 0;
    }
}

int Expansion_Unicode(uint32_t letra, uint32_t out[2]) {
    switch (letra) {
        case 'A':
            out[0] = 0x00C6;
            return 1;
        case 'C':
            out[0] = 0x00C7;
            return 1;
        case 'D':
            out[0] = 0x00D0;
            return 1;
        case 'N':
            out[0] = 0x00D1;
            return 1;
        case 'O':
            out[0] = 0x0152, out[1] = 0x00D8;
            return 2;
        case 'S':
            out[0] = 0x1E9E;
            return 1;
        case 'Y':
            out[0] = 0x00DE;
            return 1;
        case 'a':
            out[0] = 0x00E6;
            return 1;
        case 'c':
            out[0] = 0x00E7;
            return 1;
        case 'd':
            out[0] = 0x00F0;
            return 1;
        case 'n':
            out[0] = 0x00F1;
            return 1;
        case 'o':
            out[0] = 0x0153, out[1] = 0x00F8;
            return 2;
        case 's':
            out[0] = 0x00DF;
            return 1;
        case 'y':
            out[0] = 0x00FE;
            return 1;
        default:
            return 0;
    }
}
