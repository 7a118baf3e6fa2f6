/*
 * Turns the texts a skin uses for backgrounds, borders and shortcuts into records, paints the
 * first two, and stores the records, with paddings and margins, in a compiled stream. Parse
 * changes just the fields its text speaks of, and Paint later picks a drawing routine by the kind
 * or style found there. Border, padding and margin sizes are held already scaled: Parse or Read
 * multiplies by the skin's scale and Write divides by it, so the skin settings must be in place
 * before these calls. Each Write and its Read must keep the same fields, order and byte sizes,
 * since the stream carries no field names.
 */
#include "ui/engine/elements/element_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/engine/resources/resource_manager.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// Asked for at every use, so background painting follows a changed scale at once, while border
// widths, paddings and margins keep the scale they were parsed or read with.
float Escala_Skin() { return GetPDAUIEngineSkinSettings()->scale; }

// The words of the text between the separators, empty words left out.
std::vector<DString> Palabras(const char* t, char separador, size_t maximo = SIZE_MAX) {
    std::vector<DString> v;
    const char* p = t ? t : "";
    while (*p && v.size() < maximo) {
        while (*p == separador) ++p;
        // Separators at the end of the text lead here; without this exit they would add an empty
        // last word. "a  b " gives two words.
        if (!*p) break;
        const char* q = p;
        while (*q && *q != separador) ++q;
        DString w;
        w.strncpy(p, static_cast<int>(q - p));
        v.push_back(w);
        p = q;
    }
    return v;
}

// The words between the first "(" and the first ")"; none without both in that order.
std::vector<DString> Parentesis(const DString& t, size_t maximo = SIZE_MAX) {
    const int abre = t.strchr('(');
    const int cierra = t.strchr(')');
    // A missing ")" has a negative position, which is also below abre, so the second test covers
    // both a missing and a misplaced one.
    if (abre < 0 || cierra < abre) return {};
    return Palabras(t.SubString(abre + 1, cierra).c_str(), ' ', maximo);
}

// The text from the position up to the first "(" (or the end).
DString Nombre_Hasta_Parentesis(const DString& t, int desde) {
    const int abre = t.strchr('(');
    return abre < 0 ? t.SubString(desde) : t.SubString(desde, abre);
}

int Ancho(const TRectIG& r) { return r.right - r.left; }
int Alto(const TRectIG& r) { return r.bottom - r.top; }

// One slice of a sliced bitmap; slices without area on either side are left out.
// Source values come from skin texts, so their sums are taken in 64 bits; a source outside the
// bitmap draws nothing.
void Pieza(IDC& dc, TDibIG& bmp, int dl, int dt, int dr, int db, int64_t sl, int64_t st, int64_t sr, int64_t sb) {
    if (dr <= dl || db <= dt || sr <= sl || sb <= st) return;
    // A slice that leaves the bitmap is dropped whole, not cut: 40 columns from column 30 of a
    // 64-wide bitmap would end at 70, so nothing is drawn. Past this test the four values lie
    // within the bitmap's size, which is why the casts to int below lose nothing.
    if (sl < 0 || st < 0 || sr > bmp.Width() || sb > bmp.AHeight()) return;
    PintaBitmapSkin(dc, TRectIG(dl, dt, dr, db),
                    TRectIG(static_cast<int>(sl), static_cast<int>(st), static_cast<int>(sr), static_cast<int>(sb)), bmp);
}

struct TNombreTecla {
    const char* nombre;
    int tecla;
};

// Parse puts the word in capitals before the lookup, so names added here must be in capitals to be
// found.
const TNombreTecla kTeclas[] = {
    {"VK_ADD", 107},    {"VK_SUBTRACT", 109}, {"VK_RETURN", 13}, {"VK_ESCAPE", 27},  {"VK_CANCEL", 27},
    {"VK_CLEAR", 12},   {"VK_MULTIPLY", 106}, {"VK_DECIMAL", 110}, {"VK_LEFT", 37},  {"VK_UP", 38},
    {"VK_RIGHT", 39},   {"VK_DOWN", 40},      {"VK_END", 35},    {"VK_HOME", 36},    {"VK_PRIOR", 33},
    {"VK_NEXT", 34},    {"VK_ACCEPT", 30},
};

// Returns 0 for a word that is no known key name; Parse relies on that to go on and try the word
// as a number or a character.
int Tecla_De_Nombre(const DString& p) {
    for (const auto& t : kTeclas)
        if (p == t.nombre) return t.tecla;
    // The digit is added to the code of numpad 0: "VK_NUMPAD7" gives 96 + 7 = 103.
    if (p.strncmp("VK_NUMPAD", 9) == 0 && p.strlen() == 10 && p[9] >= '0' && p[9] <= '9') return 96 + (p[9] - '0');
    if (p.strncmp("VK_F", 4) == 0 && (p.strlen() == 5 || p.strlen() == 6)) {
        bool digitos = true;
        for (int i = 4; i < p.strlen(); ++i) digitos = digitos && p[i] >= '0' && p[i] <= '9';
        const int n = digitos ? PDAUIEngineDecimal(p.c_str() + 4) : 0;
        // Function keys follow on from 111, so "VK_F5" gives 116. The digit check above keeps
        // words such as "VK_FX" from being read as a number.
        if (n >= 1 && n <= 11) return 111 + n;
    }
    return 0;
}

}  // namespace

bool PintaBitmapSkin(IDC& dc, const TRectIG& destino, const TRectIG& origen, TDibIG& bitmap) {
    // An empty or inverted rectangle on either side answers false before the skin settings or the
    // device are used.
    if (Ancho(destino) <= 0 || Alto(destino) <= 0 || Ancho(origen) <= 0 || Alto(origen) <= 0) return false;
    const TColorIG transparente = GetPDAUIEngineSkinSettings()->transparentColor;
    if (dc.UsaRasterizer16() && !dc.UsandoOpenGL()) {
        // The rasteriser blends through a transparency plane: the skin's colour key becomes one
        // for this call.
        TAdvStetchDIBitsData d;
        d.flags = TAdvStetchDIBitsData::TRANSPARENTE16;
        d.transparente16 = transparente.Col16bits_565();
        return dc.StretchDIBits_Adv(destino, origen, bitmap, &d);
    }
    return dc.StretchDIBits_Transparent(destino, origen, bitmap, &transparente);
}

// ---- backgrounds ---------------------------------------------------------------------------------

void TPDAUIEngineBackground::Parse(const DString& t, TPDAUIEngineResourceManager* recursos) {
    // An empty text keeps the record as it was. The tests below depend on their order, because
    // later ones look for a character anywhere in the text: "a_b.bmp(0 0 8 8)" is a cut-out and
    // not a vertical three-slice, since "(" is looked for before "_".
    if (t.IsEmpty()) return;
    if (t == "None") {
        kind = kFondoNinguno;
        return;
    }
    if (t[0] == '#') {
        kind = kFondoColor;
        colour.DecodeFromString(t.c_str(), &alpha);
        return;
    }
    // The name is kept even when there is no manager or no bitmap is found, so Write can still
    // store it; the null bitmap then makes Paint draw nothing.
    auto busca = [&](const DString& nombre) {
        imageName = nombre;
        bitmap = recursos && !nombre.IsEmpty() ? recursos->GetBitmap(nombre) : nullptr;
    };
    // Reads through the bitmap pointer, so callers must check it for null first.
    auto toda = [&]() {
        sourceX = sourceY = 0;
        sourceWidth = bitmap->Width();
        sourceHeight = bitmap->AHeight();
    };
    // Takes x, y, width and height in that order and indexes without a check; callers must make
    // sure there are at least four words.
    auto cuatro = [&](const std::vector<DString>& w) {
        sourceX = PDAUIEngineDecimal(w[0].c_str());
        sourceY = PDAUIEngineDecimal(w[1].c_str());
        sourceWidth = PDAUIEngineDecimal(w[2].c_str());
        sourceHeight = PDAUIEngineDecimal(w[3].c_str());
    };
    struct TPrefijo {
        const char* prefijo;
        int kind;
    };
    // Doubled prefixes have to stand before their single forms. With "%" first, "%%a.bmp" would
    // match it and the name looked up would be "%a.bmp".
    static const TPrefijo kPrefijos[] = {{"!", kFondoMosaico}, {"%%", kFondoArribaEscalado}, {"%", kFondoArriba},
                                         {"$", kFondoCentrado}, {"??", kFondoAbajoEscalado}, {"?", kFondoAbajo},
                                         {"\\", kFondoExtendido}};
    for (const auto& p : kPrefijos) {
        const int largo = static_cast<int>(std::strlen(p.prefijo));
        if (t.strncmp(p.prefijo, largo) == 0) {
            kind = p.kind;
            busca(t.SubString(largo));
            return;
        }
    }
    const bool cierra = t.strchr(')') >= 0;
    if (t[0] == '-') {
        kind = kFondoTresHorizontal;
        busca(Nombre_Hasta_Parentesis(t, 1));
        // Without a closing parenthesis the whole bitmap is the source and the cap is 16 pixels,
        // provided the bitmap was found.
        if (!cierra) {
            if (bitmap) {
                toda();
                capSize = 16;
            }
            return;
        }
        // "-bar.bmp(0 0 60 20 12)" takes a 60 by 20 source with a cap of 12; with four words the
        // cap is 8. With fewer than four, the source and cap fields keep their earlier values.
        const std::vector<DString> w = Parentesis(t, 5);
        if (w.size() > 3) {
            cuatro(w);
            capSize = 8;
        }
        if (w.size() > 4) capSize = PDAUIEngineDecimal(w[4].c_str());
        return;
    }
    // The "=" counts wherever it stands, but the name is always taken from the second character
    // on.
    if (t.strchr('=') >= 0) {
        kind = kFondoNueve;
        busca(Nombre_Hasta_Parentesis(t, 1));
        if (bitmap) {
            if (!cierra) {
                // Only the width and height matter to PintaNueve, as the size of a corner; 16 is
                // the size when the text gives none.
                sourceX = sourceY = 0;
                sourceWidth = sourceHeight = 16;
            } else {
                const std::vector<DString> w = Parentesis(t);
                if (w.size() == 4) cuatro(w);
            }
        }
        return;
    }
    // The kind is set even if the four numbers are missing or incomplete; the source fields then
    // stay as they were.
    if (t.strchr('(') >= 0) {
        kind = kFondoRecorte;
        busca(Nombre_Hasta_Parentesis(t, 0));
        const std::vector<DString> w = Parentesis(t);
        if (cierra && w.size() == 4) cuatro(w);
        return;
    }
    if (t.strchr('_') < 0) {
        kind = kFondoBitmap;
        busca(t);
        // Paint takes the size of this kind straight from the bitmap; the source fields are filled
        // here so that Write stores them.
        if (bitmap) toda();
        return;
    }
    // Names holding "_" are vertical three-slices, read without their first character; skins are
    // written against this.
    kind = kFondoTresVertical;
    busca(Nombre_Hasta_Parentesis(t, 1));
    const std::vector<DString> w = Parentesis(t);
    if (cierra && w.size() == 4) cuatro(w);
}

void TPDAUIEngineBackground::Paint(IDC& dc, const TRectIG& r) const {
    if (Ancho(r) <= 0 || Alto(r) <= 0 || kind == kFondoNinguno) return;
    // Plain colour is handled before the bitmap test because it needs none.
    if (kind == kFondoColor) {
        dc.SetPen(colour, 1, 0);
        dc.SetBrush(colour);
        if (alpha == 255)
            dc.Rectangle(r);
        else
            dc.RectangleA(r, alpha);
        return;
    }
    // Reached with null after a failed lookup, and also after Read, which restores the name but
    // not the bitmap.
    if (!bitmap) return;
    TDibIG& b = *bitmap;
    const int bw = b.Width();
    const int bh = b.AHeight();
    const float s = Escala_Skin();
    switch (kind) {
        case kFondoBitmap:
            Pieza(dc, b, r.left, r.top, r.right, r.bottom, 0, 0, bw, bh);
            break;
        case kFondoRecorte:
            Pieza(dc, b, r.left, r.top, r.right, r.bottom, sourceX, sourceY, int64_t(sourceX) + sourceWidth,
                  int64_t(sourceY) + sourceHeight);
            break;
        case kFondoMosaico:
            PintaMosaico(dc, r);
            break;
        // The destination takes its size from the bitmap and not from r, so a bitmap larger than r
        // gives a destination reaching past it.
        case kFondoArriba:
            Pieza(dc, b, r.left, r.top, r.left + bw, r.top + bh, 0, 0, bw, bh);
            break;
        case kFondoArribaEscalado:
            Pieza(dc, b, r.left, r.top, r.left + PDAUIEngineEscala(bw, s), r.top + PDAUIEngineEscala(bh, s), 0, 0, bw, bh);
            break;
        case kFondoCentrado: {
            const int w = PDAUIEngineEscala(bw, s), h = PDAUIEngineEscala(bh, s);
            // In a rectangle 100 wide, a bitmap scaled to 60 starts 20 in from the left. One wider
            // than the rectangle gets a negative offset and sticks out on both sides.
            const int x = r.left + static_cast<int>((Ancho(r) - w) * 0.5);
            const int y = r.top + static_cast<int>((Alto(r) - h) * 0.5);
            Pieza(dc, b, x, y, x + w, y + h, 0, 0, bw, bh);
            break;
        }
        case kFondoAbajo:
        case kFondoAbajoEscalado: {
            const float k = kind == kFondoAbajo ? 1.0f : s;
            const int w = PDAUIEngineEscala(bw, k), h = PDAUIEngineEscala(bh, k);
            if (h <= Alto(r)) {
                Pieza(dc, b, r.left, r.bottom - h, r.left + w, r.bottom, 0, 0, bw, bh);
            } else {
                // Only the lower part that fits.
                const int filas = k > 0 ? static_cast<int>(static_cast<float>(Alto(r)) / k) : 0;
                // filas counts source rows, so the height is divided by the scale. A 40-row bitmap
                // at scale 2 needs 80 pixels; with 30 available, 15 rows fit and source rows 25 to
                // 40 fill the rectangle.
                Pieza(dc, b, r.left, r.top, r.left + w, r.bottom, 0, bh - filas, bw, bh);
            }
            break;
        }
        case kFondoExtendido:
            PintaExtendido(dc, r);
            break;
        case kFondoNueve:
            PintaNueve(dc, r);
            break;
        case kFondoTresHorizontal:
            PintaTresHorizontal(dc, r);
            break;
        case kFondoTresVertical:
            PintaTresVertical(dc, r);
            break;
        default:
            break;
    }
}

void TPDAUIEngineBackground::PintaMosaico(IDC& dc, const TRectIG& r) const {
    TDibIG& b = *bitmap;
    const int bw = b.Width(), bh = b.AHeight();
    // A bitmap without width or height would give the loops below a step of zero, and they would
    // never end.
    if (bw <= 0 || bh <= 0) return;
    const int rw = Ancho(r), rh = Alto(r);
    // The bitmap covers the whole rectangle, so one unscaled piece of the rectangle's size is
    // enough.
    if (bw >= rw && bh >= rh) {
        Pieza(dc, b, r.left, r.top, r.right, r.bottom, 0, 0, rw, rh);
    } else if (bw < rw) {
        for (int y = r.top; y < r.bottom; y += bh) {
            const int h = std::min(bh, r.bottom - y);
            for (int x = r.left; x < r.right; x += bw) {
                // The last tile of a row is cut instead of squeezed: a 40-wide bitmap over 100
                // pixels gives tiles of 40, 40 and 20, with the source cut to the same width.
                const int w = std::min(bw, r.right - x);
                Pieza(dc, b, x, y, x + w, y + h, 0, 0, w, h);
            }
        }
    } else {
        // Here the bitmap is wide enough but too low, so tiles repeat downwards only.
        for (int y = r.top; y < r.bottom; y += bh) {
            const int h = std::min(bh, r.bottom - y);
            Pieza(dc, b, r.left, y, r.right, y + h, 0, 0, rw, h);
        }
    }
}

void TPDAUIEngineBackground::PintaExtendido(IDC& dc, const TRectIG& r) const {
    TDibIG& b = *bitmap;
    const int bw = b.Width(), bh = b.AHeight();
    if (bw <= 0 || bh <= 0) return;
    // When the rectangle is smaller than the bitmap, the whole bitmap is shrunk into it, because
    // the source below stays bw by bh.
    const int dw = std::min(bw, Ancho(r)), dh = std::min(bh, Alto(r));
    Pieza(dc, b, r.left, r.top, r.left + dw, r.top + dh, 0, 0, bw, bh);
    // The rest of the rectangle is filled by stretching the bitmap's edge: its last column to the
    // right, its last row downwards, and its last pixel over the remaining corner.
    if (bw < Ancho(r)) Pieza(dc, b, r.left + bw, r.top, r.right, r.top + dh, bw - 1, 0, bw, bh);
    if (bh < Alto(r)) Pieza(dc, b, r.left, r.top + bh, r.left + dw, r.bottom, 0, bh - 1, bw, bh);
    if (bw < Ancho(r) && bh < Alto(r)) Pieza(dc, b, r.left + bw, r.top + bh, r.right, r.bottom, bw - 1, bh - 1, bw, bh);
}

// The rectangle is taken by value because the offsets move this copy; the caller's stays in place.
void TPDAUIEngineBackground::PintaNueve(IDC& dc, TRectIG r) const {
    TDibIG& b = *bitmap;
    const int bw = b.Width(), bh = b.AHeight();
    r.left += offsetX;
    r.right += offsetX;
    r.top += offsetY;
    r.bottom += offsetY;
    int cw = sourceWidth, ch = sourceHeight;
    // A bitmap of 32 pixels or less in either direction uses corners of 10, whatever size the skin
    // text gave.
    if (bw <= 32 || bh <= 32) cw = ch = 10;
    // Corners are held below half the rectangle so a middle strip remains: 30 pixels wide with
    // corners of 16 gives 15 - 1 = 14, leaving 2. A rectangle one pixel wide gives -1 and is
    // refused below.
    if (cw > Ancho(r) / 2) cw = Ancho(r) / 2 - 1;
    if (ch > Alto(r) / 2) ch = Alto(r) / 2 - 1;
    if (cw < 0 || ch < 0) return;
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    Pieza(dc, b, L, T, L + cw, T + ch, 0, 0, cw, ch);
    Pieza(dc, b, R - cw, T, R, T + ch, bw - cw, 0, bw, ch);
    Pieza(dc, b, L, B - ch, L + cw, B, 0, bh - ch, cw, bh);
    Pieza(dc, b, R - cw, B - ch, R, B, bw - cw, bh - ch, bw, bh);
    // Corners keep their pixel size, while edges and centre stretch. If the two corners use up the
    // bitmap, as with 20 columns and corners of 10, the source between them is empty and Pieza
    // skips it.
    Pieza(dc, b, L + cw, T, R - cw, T + ch, cw, 0, bw - cw, ch);
    Pieza(dc, b, L + cw, B - ch, R - cw, B, cw, bh - ch, bw - cw, bh);
    Pieza(dc, b, L, T + ch, L + cw, B - ch, 0, ch, cw, bh - ch);
    Pieza(dc, b, R - cw, T + ch, R, B - ch, bw - cw, ch, bw, bh - ch);
    Pieza(dc, b, L + cw, T + ch, R - cw, B - ch, cw, ch, bw - cw, bh - ch);
}

void TPDAUIEngineBackground::PintaTresHorizontal(IDC& dc, const TRectIG& r) const {
    TDibIG& b = *bitmap;
    // Held in 64 bits because the fields can be any int from a skin text or a compiled stream, and
    // the sums below could overflow.
    const int64_t c = capSize, sw = sourceWidth, sh = sourceHeight, sx = sourceX, sy = sourceY;
    // A cap wider than its source (or a source beyond the bitmap) has nothing to draw.
    if (c < 0 || c > sw || sw > b.Width() || sh > b.AHeight()) return;
    const float s = Escala_Skin();
    const int alto = PDAUIEngineEscala(static_cast<int>(sh), s);
    // All the source except its right cap is the left piece, drawn scaled; the right cap keeps its
    // width in pixels. With a source 60 wide, a cap of 12 and scale 1, a rectangle of 200 gets 48
    // pixels on the left and the cap from 188 to 200.
    const int x1 = r.left + PDAUIEngineEscala(static_cast<int>(sw - c), s);
    const int ci = static_cast<int>(c);
    Pieza(dc, b, r.left, r.top, x1, r.top + alto, sx, sy, sx + sw - c, sy + sh);
    // Drawn after the left piece, so in a narrow rectangle where they overlap the right cap stays
    // on top.
    Pieza(dc, b, r.right - ci, r.top, r.right, r.top + alto, sx + sw - c, sy, sx + sw, sy + sh);
    if (x1 < r.right - ci) {
        // The gap is filled by stretching the cap-wide strip just before the right cap: source
        // columns 36 to 48 for a source of 60 and a cap of 12. The limit of 0 serves caps wider
        // than half the source.
        const int64_t desde = std::max<int64_t>(sw - 2 * c, 0);
        Pieza(dc, b, x1, r.top, r.right - ci, r.top + alto, sx + desde, sy, sx + sw - c, sy + sh);
    }
}

void TPDAUIEngineBackground::PintaTresVertical(IDC& dc, const TRectIG& r) const {
    TDibIG& b = *bitmap;
    const int bw = b.Width(), bh = b.AHeight();
    if (bh < 3 || bw <= 0) return;
    // Leaves two middle rows for an even height and three for an odd one: 40 rows give caps of 19
    // and rows 19 to 21 to stretch. Below 3 rows there would be no usable split, hence the test
    // above. The slices come from the bitmap's size, not from the source fields.
    const int c = bh / 2 - 1;
    Pieza(dc, b, r.left, r.top, r.left + bw, r.top + c, 0, 0, bw, c);
    Pieza(dc, b, r.left, r.bottom - c, r.left + bw, r.bottom, 0, bh - c, bw, bh);
    Pieza(dc, b, r.left, r.top + c, r.left + bw, r.bottom - c, 0, c, bw, bh - c);
}

// ---- borders -------------------------------------------------------------------------------------

namespace {

// Parse stores a word's index as the style, so the order must match the kBorde constants. The same
// number goes into compiled records, so new names belong at the end.
const char* const kEstilos[] = {"None", "Solid", "Round", "Outset", "Dotted", "Groove", "Top", "Left",
                                "Right", "Bottom", "BottomOutset", "LeftRightBottom", "LeftRightTop",
                                "RightBottom", "LeftBottom", "LeftTop"};

// lado is one of 't', 'l', 'r' and 'b'. A style outside the list, which Read can bring in from its
// byte, counts no side and so takes no width.
bool Cuenta_Lado(int estilo, char lado) {
    switch (estilo) {
        case kBordeSolid:
        case kBordeRound:
        case kBordeOutset:
        case kBordeDotted:
        case kBordeGroove:
            return true;
        case kBordeTop:
            return lado == 't';
        case kBordeLeft:
            return lado == 'l';
        case kBordeRight:
            return lado == 'r';
        case kBordeBottom:
        case kBordeBottomOutset:
            return lado == 'b';
        case kBordeLeftRightBottom:
            return lado != 't';
        case kBordeLeftRightTop:
            return lado != 'b';
        case kBordeRightBottom:
            return lado == 'r' || lado == 'b';
        case kBordeLeftBottom:
            return lado == 'l' || lado == 'b';
        case kBordeLeftTop:
            return lado == 'l' || lado == 't';
        default:
            return false;
    }
}

}  // namespace

void TPDAUIEngineBorder::Parse(const DString& t) {
    if (t.IsEmpty()) return;
    if (t == "None") {
        style = kBordeNinguno;
        return;
    }
    const std::vector<DString> w = Palabras(t.c_str(), ' ');
    // Style, width and colour are the least a border needs; a shorter text leaves the record
    // untouched.
    if (w.size() < 3) return;
    // An unknown style word falls back to a solid border.
    style = kBordeSolid;
    for (int i = 0; i < static_cast<int>(sizeof(kEstilos) / sizeof(kEstilos[0])); ++i)
        if (w[0] == kEstilos[i]) style = i;
    const float s = Escala_Skin();
    // For a round border the fourth word is the corner radius; for the two-colour styles the same
    // place holds the second colour, read below.
    if (style == kBordeRound && w.size() >= 4) radius = PDAUIEngineMedida(PDAUIEngineEscala(PDAUIEngineDecimal(w[3].c_str()), s));
    width = PDAUIEngineMedida(PDAUIEngineEscala(PDAUIEngineDecimal(w[1].c_str()), s));
    colour.DecodeFromString(w[2].c_str(), &alpha);
    if (w.size() >= 4)
        colour2.DecodeFromString(w[3].c_str(), nullptr);
    else
        colour2 = colour.Negative();
}

int TPDAUIEngineBorder::GetTopWidth() const { return Cuenta_Lado(style, 't') ? width : 0; }
int TPDAUIEngineBorder::GetLeftWidth() const { return Cuenta_Lado(style, 'l') ? width : 0; }
int TPDAUIEngineBorder::GetRightWidth() const { return Cuenta_Lado(style, 'r') ? width : 0; }
int TPDAUIEngineBorder::GetBottomWidth() const {
    if (!Cuenta_Lado(style, 'b')) return 0;
    // Counts both tones of this style: at width 1, Paint draws one line at B - 1 and another at B
    // - 2.
    return style == kBordeBottomOutset ? 2 * width : width;
}

void TPDAUIEngineBorder::DeflateRect(TRectIG& r) const {
    if (style == kBordeNinguno && width == 0) return;
    // The inset is about half the border's width, not all of it: a width of 4 moves a side by 2.
    int t = 0;
    if (width == 1 || width == 2)
        t = 1;
    else if (width == 3 || width == 4)
        t = 2;
    else if (width == 5)
        t = 3;
    else if (width == 6)
        t = 4;
    switch (style) {
        case kBordeTop:
        case kBordeLeftTop:
            break;
        case kBordeLeftRightTop:
            r.top += t;
            break;
        case kBordeBottom:
            r.bottom -= t;
            break;
        case kBordeLeft:
            r.left += t;
            break;
        case kBordeRight:
            r.right -= t;
            break;
        case kBordeLeftBottom:
            r.left += t;
            r.bottom -= t;
            break;
        default:
            r.left += t;
            r.top += t;
            r.right -= t;
            r.bottom -= t;
            break;
    }
}

void TPDAUIEngineBorder::Paint(IDC& dc, const TRectIG& r) const {
    if (style == kBordeNinguno || width <= 0) return;
    const int L = r.left, T = r.top, Rt = r.right, B = r.bottom;
    // Past the rectangle's larger side every further line or frame falls wholly outside it, so a
    // width from a skin text as large as an int draws what it can in that many steps, not billions.
    const int64_t lado = std::max<int64_t>({int64_t(Rt) - L, int64_t(B) - T, 0});
    const int w = static_cast<int>(std::min<int64_t>(width, lado + 2));
    auto pluma = [&](const TColorIG& c) { dc.SetPen(c, 1, 0); };
    switch (style) {
        case kBordeSolid:
            pluma(colour);
            for (int i = 0; i < w; ++i) dc.Rectangle_Vacio(TRectIG(L + i, T + i, Rt - i - 1, B - i - 1));
            break;
        case kBordeRound:
            dc.SetPen(colour, 2, 0);
            // The radius shrinks along with each inner frame so that the arcs keep a common
            // centre.
            for (int i = 0; i < w; ++i) dc.Rectangle_Arrodonit_Vacio(TRectIG(L + i, T + i, Rt - i, B - i), radius - i);
            break;
        case kBordeOutset:
            // Left and top take the first colour, right and bottom the second, which gives the
            // raised look.
            for (int i = 0; i < w; ++i) {
                pluma(colour);
                dc.Line(L + i, B - i - 1, L + i, T + i);
                dc.Line(L + i, T + i, Rt - i - 1, T + i);
                pluma(colour2);
                dc.Line(Rt - i - 1, T + i, Rt - i - 1, B - i - 1);
                dc.Line(Rt - i - 1, B - i - 1, L + i, B - i - 1);
            }
            break;
        case kBordeDotted:
            dc.SetBrush(colour);
            pluma(colour);
            dc.SetHatchBrush(colour, 2);
            dc.Rectangle_Vacio(r);
            break;
        case kBordeGroove:
            for (int i = 0; i < w; ++i) {
                // The outer half of the frames takes the first colour and the inner half the
                // second: of 4 frames, 0 and 1 against 2 and 3. The split uses the full width, not
                // the limited w.
                pluma(i < width / 2 ? colour : colour2);
                dc.Rectangle_Vacio(TRectIG(L + i, T + i, Rt - i - 1, B - i - 1));
            }
            break;
        case kBordeBottomOutset:
            // Each step paints over the second-colour line of the step before. Step 0 draws B - 1
            // and B - 2, step 1 draws B - 2 in the first colour and B - 3 in the second, so one
            // line of the second colour is left on top.
            for (int i = 0; i < w; ++i) {
                pluma(colour);
                dc.Line(L, B - i - 1, Rt, B - i - 1);
                pluma(colour2);
                dc.Line(L, B - i - 2, Rt, B - i - 2);
            }
            break;
        default: {
            pluma(colour);
            const bool arriba = style == kBordeTop;
            const bool izquierda = style == kBordeLeft || style == kBordeLeftRightBottom || style == kBordeLeftRightTop;
            const bool derecha = style == kBordeRight || style == kBordeLeftRightBottom || style == kBordeLeftRightTop ||
                                 style == kBordeRightBottom;
            const bool abajo = style == kBordeBottom || style == kBordeLeftRightBottom;
            for (int i = 0; i < w; ++i) {
                if (arriba) dc.Line(L, T + i, Rt, T + i);
                if (izquierda) dc.Line(L + i, T, L + i, B);
                if (derecha) dc.Line(Rt - i, T, Rt - i, B);
                if (abajo) dc.Line(L, B - i, Rt, B - i);
                if (style == kBordeRightBottom || style == kBordeLeftBottom) dc.Line(L, B - i, Rt - 1, B - i);
                if (style == kBordeLeftTop) dc.Line(L, T + i, Rt - 1, T + i);
            }
            // These sides get a single line, outside the loop, whatever the border's width.
            if (style == kBordeLeftRightTop) dc.Line(L, T, Rt, T);
            if (style == kBordeLeftBottom || style == kBordeLeftTop) dc.Line(L, T, L, B);
            break;
        }
    }
}

// ---- shortcuts -----------------------------------------------------------------------------------

void TPDAUIEngineShortcut::Parse(const DString& t) {
    // The text is kept as written because it is all that Write stores; Read parses it again.
    text = t;
    if (t.IsEmpty()) return;
    for (DString p : Palabras(t.c_str(), '+')) {
        // Makes the words case-blind: "Ctrl+Shift+vk_f5" sets two flags and key 116. If several
        // words name a key, the last one wins.
        p.A_Mayusculas();
        if (p == "CTRL") {
            ctrl = true;
        } else if (p == "SHIFT") {
            shift = true;
        } else if (p == "ALT") {
            alt = true;
        } else if (const int k = Tecla_De_Nombre(p)) {
            key = k;
        } else {
            int v = 0;
            if (p.strncmp("0X", 2) == 0)
                v = static_cast<int>(std::strtol(p.c_str() + 2, nullptr, 16) & 0x7FFFFFFF);
            else
                v = PDAUIEngineDecimal(p.c_str());
            // A word that reads as zero stands for its first character, already a capital: "s"
            // gives 83, the code of "S".
            key = v != 0 ? v : static_cast<unsigned char>(p[0]);
        }
    }
}

// ---- compiled form -------------------------------------------------------------------------------

namespace {

// A skin value as stored: divided by the scale and truncated (then kept in one byte).
int Al_Dividir(int v, float s) { return PDAUIEngineTrunca(s != 0.0f ? static_cast<float>(v) / s : static_cast<float>(v)); }

// Keeps the low eight bits only, so 300 would be stored as 44.
void Pon_Byte(TFicheroKVX& f, int v) { f << static_cast<unsigned char>(v & 0xFF); }
void Pon_SByte(TFicheroKVX& f, int v) { f << static_cast<char>(static_cast<signed char>(v & 0xFF)); }
int Lee_Byte(TFicheroKVX& f) {
    unsigned char b = 0;
    f >> b;
    return b;
}
int Lee_SByte(TFicheroKVX& f) {
    char b = 0;
    f >> b;
    // Plain char is unsigned on some platforms; the cast brings a stored -3 back as -3 on all of
    // them.
    return static_cast<signed char>(b);
}
uint32_t Lee_U32(TFicheroKVX& f) {
    uint32_t v = 0;
    f >> v;
    return v;
}
int32_t Lee_I32(TFicheroKVX& f) {
    int32_t v = 0;
    f >> v;
    return v;
}

}  // namespace

void TPDAUIEngineBorder::Write(TFicheroKVX& f) const {
    // Sizes are stored as whole design pixels, so the division can lose a fraction: a width of 4
    // at scale 1.5 is 2.67 and is stored as 2. Read multiplies by the scale in force when it runs,
    // which may differ from this one.
    const float s = Escala_Skin();
    Pon_Byte(f, Al_Dividir(width, s));
    Pon_Byte(f, style);
    f << colour.Palabra() << colour2.Palabra();
    Pon_Byte(f, alpha);
    Pon_Byte(f, Al_Dividir(radius, s));
}

void TPDAUIEngineBorder::Read(TFicheroKVX& f) {
    const float s = Escala_Skin();
    width = PDAUIEngineMedida(PDAUIEngineEscala(Lee_Byte(f), s));
    style = Lee_Byte(f);
    colour = TColorIG(Lee_U32(f));
    colour2 = TColorIG(Lee_U32(f));
    alpha = Lee_Byte(f);
    radius = PDAUIEngineMedida(PDAUIEngineEscala(Lee_Byte(f), s));
}

void TPDAUIEnginePadding::Write(TFicheroKVX& f) const {
    const float s = Escala_Skin();
    // Signed bytes let negative paddings survive, within -128 to 127 design pixels. Read walks the
    // same five fields in the same order.
    for (int v : {left, top, right, bottom, inner}) Pon_SByte(f, Al_Dividir(v, s));
}

void TPDAUIEnginePadding::Read(TFicheroKVX& f) {
    const float s = Escala_Skin();
    for (int* v : {&left, &top, &right, &bottom, &inner}) *v = PDAUIEngineMedida(PDAUIEngineEscala(Lee_SByte(f), s));
}

void TPDAUIEngineMargin::Write(TFicheroKVX& f) const {
    const float s = Escala_Skin();
    for (int v : {left, top, right, bottom}) Pon_SByte(f, Al_Dividir(v, s));
}

void TPDAUIEngineMargin::Read(TFicheroKVX& f) {
    const float s = Escala_Skin();
    for (int* v : {&left, &top, &right, &bottom}) *v = PDAUIEngineMedida(PDAUIEngineEscala(Lee_SByte(f), s));
}

void TPDAUIEngineBackground::Write(TFicheroKVX& f) const {
    // Compiled skins carry their bitmaps in the compiled format; the record keeps ".bmp".
    DString nombre(imageName);
    // The replacement is made on a copy, so imageName itself does not change.
    nombre.Sustituye(".bmp", ".cbmp", false);
    Pon_Byte(f, kind);
    f << colour.Palabra() << nombre;
    Pon_Byte(f, alpha);
    // The casts fix the stored size at four bytes, which Lee_I32 expects. offsetX and offsetY are
    // not stored, and Read leaves them alone.
    f << static_cast<int32_t>(sourceX) << static_cast<int32_t>(sourceY) << static_cast<int32_t>(sourceWidth)
      << static_cast<int32_t>(sourceHeight) << static_cast<int32_t>(capSize);
}

void TPDAUIEngineBackground::Read(TFicheroKVX& f) {
    kind = Lee_Byte(f);
    colour = TColorIG(Lee_U32(f));
    f >> imageName;
    alpha = Lee_Byte(f);
    sourceX = Lee_I32(f);
    sourceY = Lee_I32(f);
    sourceWidth = Lee_I32(f);
    sourceHeight = Lee_I32(f);
    capSize = Lee_I32(f);
    // A pointer from before would belong to the former name. The image kinds draw nothing until a
    // bitmap for imageName is set again.
    bitmap = nullptr;
}

void TPDAUIEngineShortcut::Write(TFicheroKVX& f) const { f << text; }

void TPDAUIEngineShortcut::Read(TFicheroKVX& f) {
    // The text is read into a local because the record is reset before parsing: Parse only ever
    // turns modifiers on, so an earlier Ctrl or key would otherwise remain.
    DString t;
    f >> t;
    *this = TPDAUIEngineShortcut();
    Parse(t);
}
