/*
 * Parses, adjusts, compares and names colour words, and hands out the default colours of new
 * elements. Channel arithmetic unpacks the word, works on each channel and packs it again with red
 * in the low byte. A word may instead be a marker for a system colour, which has to be decoded
 * through the platform before its channels mean anything. The default cycle is static state shared
 * by all callers: reading the setting fills the table and its count, and each request then
 * advances one cursor, or draws at random while the table is empty.
 */
#include "graphics/colors/color_ig.h"

#include <cstdlib>

#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "platform/draw/superficie.h"

namespace {

// A pair of hexadecimal characters at pos of the text (missing characters read as nothing).
int Par_Hex(const DString& t, int pos) {
    int n = t.strlen() - pos;
    if (n <= 0) return 0;
    return t.Mid(pos, n < 2 ? n : 2).ahextoi() & 0xFF;
}

// System colours are known by index up to this number.
constexpr int kMaxIndiceSistema = 50;

bool Indice_Sistema(uint32_t palabra, int& n) {
    // Words with an empty top nibble are plain colours. 0x8F000000 gives n = 15, while an opaque
    // 0xFF...... word gives 127, above the limit, so it isn't mistaken for a marker.
    if ((palabra & 0xF0000000u) == 0) return false;
    n = static_cast<int>((palabra >> 24) & 0x7F);
    return n <= kMaxIndiceSistema;
}

// The remainder runs from 0 to 254, so a random colour is never pure white.
int Canal_Aleatorio() { return std::rand() % 255; }

}  // namespace

void TColorIG::DecodeFromString(const char* texto, int* alpha) {
    if (!texto) {
        *this = TColoresIG::F_clBtnFace();
        return;
    }
    DString t(texto);
    // The '#' is blanked and trimmed away so that the length counts digits only, since 8 of them
    // mean a leading alpha. "#FF8000" gives red 255, green 128 and blue 0.
    t.Sustituye('#', ' ');
    t.Saca_Espacios_AntesDespues();
    int pos = 0;
    if (t.strlen() == 8) {
        if (alpha) *alpha = Par_Hex(t, 0);
        pos = 2;
    }
    c_ = Empaqueta(Par_Hex(t, pos), Par_Hex(t, pos + 2), Par_Hex(t, pos + 4), 0);
}

void TColorIG::SetRandom() {
    int r = Canal_Aleatorio();
    int g = Canal_Aleatorio();
    int b = Canal_Aleatorio();
    c_ = Empaqueta(r, g, b, 0);
}

void TColorIG::MultiplicaPor(float f) {
    auto canal = [f](int v) {
        // Written as a negated comparison so that a NaN also ends at 255 instead of reaching the
        // integer conversion.
        float p = static_cast<float>(v) * f;
        // Values above 255 (and any overflow of the conversion) cap at 255.
        if (!(p < 256.0f)) return 255;
        int r = static_cast<int>(p);
        return r < 0 ? 0 : r;
    };
    c_ = Empaqueta(canal(Red()), canal(Green()), canal(Blue()), Alpha());
}

void TColorIG::SumaPor(int n) {
    auto canal = [n](int v) {
        // The sum is made in 64 bits, so even an extreme n can't overflow before the clamp.
        int64_t s = int64_t(v) + n;
        return s >= 256 ? 255 : (s < 0 ? 0 : static_cast<int>(s));
    };
    c_ = Empaqueta(canal(Red()), canal(Green()), canal(Blue()), Alpha());
}

int TColorIG::MediaGris() const {
    // Each term is truncated on its own, so white gives 76 + 150 + 28 = 254, not 255.
    return static_cast<int>(0.30 * Red()) + static_cast<int>(0.59 * Green()) + static_cast<int>(0.11 * Blue());
}

TColorIG TColorIG::Negative2() const {
    // Black and white, with alpha 0, give mid grey instead of each other.
    if (c_ == 0 || c_ == 0xFFFFFFu) return TColorIG(0x777777u);
    return Negative();
}

TColorIG TColorIG::OppositeBW() const { return MediaGris() < 128 ? TColorIG(0xFFFFFFu) : TColorIG(0u); }

void TColorIG::DescodificaColorSistema() {
    int n;
    if (Indice_Sistema(c_, n)) *this = TColoresIG::Sistema(n);
}

void TColorIG::GetColorName(DString& nombre) const {
    int n;
    if (!Indice_Sistema(c_, n)) return;
    const char* s = nullptr;
    switch (n) {
        case 4: s = "COLOR_MENU"; break;
        case 5: s = "COLOR_WINDOW"; break;
        case 7: s = "COLOR_MENUTEXT"; break;
        case 8: s = "COLOR_WINDOWTEXT"; break;
        case 13: s = "COLOR_HIGHLIGHT"; break;
        case 14: s = "COLOR_HIGHLIGHTTEXT"; break;
        case 15: s = "COLOR_BTNFACE"; break;
        default: break;
    }
    if (s) nombre = s;
}

void TColorIG::Set_Premultiplied() {
    uint32_t a = static_cast<uint32_t>(Alpha());
    // Opaque colours return early because the shift divides by 256, not 255, and would darken
    // them: 255 * 255 >> 8 is 254.
    if (a == 255) return;
    c_ = Empaqueta(static_cast<int>((Red() * a) >> 8), static_cast<int>((Green() * a) >> 8),
                   static_cast<int>((Blue() * a) >> 8), static_cast<int>(a));
}

void TColorIG::Cancel_Premultiplied() {
    int a = Alpha();
    if (a == 0) return;
    // The truncation of the forward step isn't recovered: 200 at alpha 128 is stored as 100 and
    // returns as 199.
    MultiplicaPor(255.0f / static_cast<float>(a));
}

bool Compara_Colores(const TColorIG& a, const TColorIG& b, uint8_t tolerancia) {
    if (tolerancia == 0) return a == b;
    auto cerca = [tolerancia](int x, int y) { return (x > y ? x - y : y - x) <= tolerancia; };
    return cerca(a.Red(), b.Red()) && cerca(a.Green(), b.Green()) && cerca(a.Blue(), b.Blue());
}

// ---- TColoresIG ---------------------------------------------------------------------------------

TColorIG TColoresIG::predeterminados[TColoresIG::kMaxPredeterminados];
int32_t TColoresIG::num_colores_predeterminados = 0;
int32_t TColoresIG::num_predeterminado_select = 0;

TColorIG TColoresIG::Sistema(int n) {
    return TColorIG(plat::Color_Sistema(plat::INDICE_COLOR_SISTEMA | static_cast<uint32_t>(n)));
}

TColorIG TColoresIG::Siguiente_Color_Predeterminado() {
    if (num_colores_predeterminados > 0) {
        int i = num_predeterminado_select;
        // Reading a new list doesn't reset the cursor, so it is checked against the table's size
        // before use.
        if (i < 0 || i >= kMaxPredeterminados) i = 0;
        TColorIG c = predeterminados[i];
        if (++num_predeterminado_select >= num_colores_predeterminados || num_predeterminado_select < 0)
            num_predeterminado_select = 0;
        return c;
    }
    int b = Canal_Aleatorio();
    int g = Canal_Aleatorio();
    int r = Canal_Aleatorio();
    return TColorIG(r, g, b);
}

TColorIG TColoresIG::Siguiente_Color_Predeterminado_NoW() {
    TColorIG c = Siguiente_Color_Predeterminado();
    if (c.Palabra() == 0xFFFFFFu) c = Siguiente_Color_Predeterminado();
    return c;
}

void TColoresIG::Lee_Predeterminados(const char* lista) {
    DString texto(lista ? lista : "");
    TPalabrasStr palabras(texto, ",");
    int n = palabras.Numero();
    // An empty list is no colour at all, not one empty word.
    if (n == 1 && palabras[0].IsEmpty()) n = 0;
    if (n > kMaxPredeterminados) n = kMaxPredeterminados;
    for (int i = 0; i < n; ++i) {
        DString palabra(palabras[i]);
        palabra.Trim();
        // The number is taken as the word itself, unlike in DecodeFromString: "FF0000" is blue
        // here, because red is the low byte.
        predeterminados[i] = TColorIG(static_cast<uint32_t>(palabra.ahextoi()));
    }
    num_colores_predeterminados = n;
}

void Lee_Colores_Predeterminados_Config() {
    DString lista = Config_LeeString(SECCION_COLORES, CLAVE_COLORES_BASICOS, COLORES_BASICOS_DEFECTO);
    TColoresIG::Lee_Predeterminados(lista.c_str());
}
