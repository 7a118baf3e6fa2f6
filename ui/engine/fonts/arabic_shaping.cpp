#include "ui/engine/fonts/arabic_shaping.h"

#include <cstddef>
#include <vector>

#include "base/strings/unicode.h"

namespace {

enum { kFinal, kInicial, kMedial, kAislada };

// The joining classes are the base library's: letters that join on both sides, and those that join
// only to the letter before them.
bool Une_Ambos(char16_t c) { return Arabe_Une_Siguiente(c); }

bool Une_Anterior(char16_t c) { return Arabe_Une_Solo_Anterior(c); }

bool Une(char16_t c) {
    return Une_Ambos(c) || Une_Anterior(c);
}

// First presentation form (the isolated one) of each letter U+0621..U+063A and U+0641..U+064A, and
// whether it has initial and medial forms; the forms follow as isolated, final, initial, medial.
struct TFila {
    char16_t aislada;
    bool cuatro;
};
constexpr TFila kFilas1[] = {
    {0xFE80, false}, {0xFE81, false}, {0xFE83, false}, {0xFE85, false}, {0xFE87, false}, {0xFE89, true},
    {0xFE8D, false}, {0xFE8F, true},  {0xFE93, false}, {0xFE95, true},  {0xFE99, true},  {0xFE9D, true},
    {0xFEA1, true},  {0xFEA5, true},  {0xFEA9, false}, {0xFEAB, false}, {0xFEAD, false}, {0xFEAF, false},
    {0xFEB1, true},  {0xFEB5, true},  {0xFEB9, true},  {0xFEBD, true},  {0xFEC1, true},  {0xFEC5, true},
    {0xFEC9, true},  {0xFECD, true}};
constexpr TFila kFilas2[] = {{0xFED1, true},  {0xFED5, true}, {0xFED9, true}, {0xFEDD, true},
                             {0xFEE1, true},  {0xFEE5, true}, {0xFEE9, true}, {0xFEED, false},
                             {0xFEEF, false}, {0xFEF1, true}};

const TFila* Fila(char16_t c) {
    if (c >= 0x0621 && c <= 0x063A) return &kFilas1[c - 0x0621];
    if (c >= 0x0641 && c <= 0x064A) return &kFilas2[c - 0x0641];
    return nullptr;
}

char16_t Forma(char16_t c, int posicion) {
    const TFila* f = Fila(c);
    if (c == 0x0621) return f->aislada;  // hamza has one form only
    if (!f->cuatro) {
        if (posicion == kInicial) posicion = kAislada;
        if (posicion == kMedial) posicion = kFinal;
    }
    switch (posicion) {
        case kAislada:
            return f->aislada;
        case kFinal:
            return static_cast<char16_t>(f->aislada + 1);
        case kInicial:
            return static_cast<char16_t>(f->aislada + 2);
        default:
            return static_cast<char16_t>(f->aislada + 3);
    }
}

}  // namespace

void ShapeArabic(char16_t* t, int n) {
    if (!t || n <= 0) return;
    const std::vector<char16_t> o(t, t + n);  // the neighbours are read as they were before shaping
    int k = 0;
    for (int j = 0; j < n; ++j) {
        const char16_t c = o[size_t(j)];
        if (!Fila(c)) {
            t[k++] = c;
            continue;
        }
        const char16_t p = j > 0 ? o[size_t(j - 1)] : 0;
        const char16_t s = j + 1 < n ? o[size_t(j + 1)] : 0;
        int pos;
        if (Une_Ambos(p))
            pos = Une(s) ? kMedial : kFinal;
        else
            pos = Une(s) ? kInicial : kAislada;
        if (c == 0x0644 && pos == kInicial && s == 0x0627) {
            t[k++] = 0xFEFB;
            ++j;  // the alef is part of the ligature
            continue;
        }
        t[k++] = Forma(c, pos);
    }
    while (k < n) t[k++] = u' ';
}
