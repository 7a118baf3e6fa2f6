// genera_skin OUTDIR: draws the default skin's common bitmaps with the rasteriser and writes them
// into OUTDIR as PNG: the widget pieces (check marks and check-box frames, radio buttons, combo
// arrows, the scroll bar's parts, the separator line, the toolbar's more button), the long-press
// feedback strip "commonContextMenuAnimation" (ten 64 x 64 frames side by side) and the busy clock
// "commonSandClock", the message box's icons (information, warning, error and question, 48 x 48,
// their glyphs drawn as shapes so that no font is needed), the user controls' pictures and, into
// INTERNALDIR, the speed-alert page's picture. Opaque pictures key their transparent pixels in magenta, the skin's
// transparent colour; the scroll bar's transparent border carries an alpha channel. The output is
// the same on every run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/colors/color_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/pictures/png_escritura.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace fs = std::filesystem;

namespace {

const TColorIG kMagenta(255, 0, 255);
const TColorIG kVerde(46, 125, 50);
const TColorIG kVerdeOscuro(27, 94, 32);
const TColorIG kVerdeClaro(165, 214, 167);
const TColorIG kFondo(244, 248, 244);
const TColorIG kBlanco(255, 255, 255);
const TColorIG kTexto(27, 27, 27);

struct TLienzo {
    TDibIGrasterizable dib;
    IDC dc;
    TLienzo(int w, int h) {
        dib.Crea(w, h);
        dc.BeginPaint(dib);
        Relleno(kMagenta);
        dc.Rectangle(TRectIG(0, 0, w, h));
    }
    ~TLienzo() { dc.EndPaint(); }
    void Relleno(const TColorIG& c) {
        dc.SetPen(c, 1, 0);
        dc.SetBrush(c);
    }
    void Borde(const TColorIG& linea, const TColorIG& relleno) {
        dc.SetPen(linea, 1, 0);
        dc.SetBrush(relleno);
    }
    int W() const { return dib.Width(); }
    int H() const { return dib.AHeight(); }
};

// The picture as 8-bit RGB (magenta stays as the key) or, with alfa, RGBA whose alpha the function
// gives per pixel.
bool Escribe(const fs::path& fichero, TLienzo& l, const std::function<uint8_t(int, int)>& alfa = nullptr) {
    const int canales = alfa ? 4 : 3;
    std::vector<uint8_t> fila(static_cast<size_t>(l.W()) * canales);
    DString error;
    const bool ok = Escribe_PNG_Filas(
        fichero.string().c_str(), l.W(), l.H(), alfa != nullptr,
        [&](int y) {
            for (int x = 0; x < l.W(); ++x) {
                const TColorIG c = l.dc.GetPixel(TPointIG(x, y));
                uint8_t* p = &fila[static_cast<size_t>(x) * canales];
                p[0] = static_cast<uint8_t>(c.Red());
                p[1] = static_cast<uint8_t>(c.Green());
                p[2] = static_cast<uint8_t>(c.Blue());
                if (alfa) p[3] = alfa(x, y);
            }
            return fila.data();
        },
        &error);
    if (!ok) std::fprintf(stderr, "genera_skin: %s: %s\n", fichero.string().c_str(), error.c_str());
    return ok;
}

// The rasteriser fills a rounded rectangle without its outline, so the frame is the line colour's
// rectangle under a smaller one of the fill.
void Caja(TLienzo& l, int margen, const TColorIG& linea, const TColorIG& relleno) {
    l.Relleno(linea);
    l.dc.Rectangle_Arrodonit(TRectIG(margen, margen, l.W() - margen, l.H() - margen), 3);
    l.Relleno(relleno);
    l.dc.Rectangle_Arrodonit(TRectIG(margen + 2, margen + 2, l.W() - margen - 2, l.H() - margen - 2), 2);
}

void Marca(TLienzo& l, const TColorIG& c, int ancho) {
    const int w = l.W(), h = l.H();
    const TPointIG p[3] = {TPointIG(w * 5 / 24, h / 2), TPointIG(w * 10 / 24, h * 17 / 24), TPointIG(w * 19 / 24, h * 6 / 24)};
    l.dc.SetPen(c, ancho, 0);
    l.dc.Polyline(p, 3, nullptr, ancho, true);
}

// A triangle pointing up (dir 0), down (1) or right (2), filled.
void Flecha(TLienzo& l, int dir, const TColorIG& c, int margen) {
    const int w = l.W(), h = l.H();
    const int a = margen, b = w - margen, m = w / 2, t = h * 3 / 8, f = h * 5 / 8;
    TPointIG p[3];
    if (dir == 0) p[0] = TPointIG(a, f), p[1] = TPointIG(b, f), p[2] = TPointIG(m, t - 1);
    else if (dir == 1) p[0] = TPointIG(a, t), p[1] = TPointIG(b, t), p[2] = TPointIG(m, f + 1);
    else p[0] = TPointIG(w * 3 / 8, margen), p[1] = TPointIG(w * 3 / 8, h - margen), p[2] = TPointIG(w * 5 / 8 + 1, h / 2);
    l.Relleno(c);
    l.dc.Polygon(p, 3, true);
}

// A scroll button: a rounded square with an arrow.
void Boton_Scroll(TLienzo& l, int dir, bool pulsado) {
    Caja(l, 0, kVerdeOscuro, pulsado ? kVerdeOscuro : kVerde);
    Flecha(l, dir, pulsado ? kVerdeClaro : kBlanco, l.W() / 4);
}

void Radio(TLienzo& l, bool marcado, bool foco) {
    const int c = l.W() / 2;
    const float r = static_cast<float>(c);
    l.Relleno(foco ? kVerde : kVerdeOscuro);
    l.dc.CircleSolid(TPointIG(c, c), r - 1.0f);
    l.Relleno(kBlanco);
    l.dc.CircleSolid(TPointIG(c, c), r - (foco ? 4.0f : 2.5f));
    if (marcado) {
        l.Relleno(kVerde);
        l.dc.CircleSolid(TPointIG(c, c), r / 2.2f);
    }
}

// Frame k of the long-press feedback: a ring whose filled part grows with k.
void Marco_Feedback(TLienzo& l, int k) {
    const int x0 = 64 * k;
    const double pi = std::acos(-1.0);
    l.Relleno(kVerdeClaro);
    l.dc.CircleSolid(TPointIG(x0 + 32, 32), 28.0f);
    l.Relleno(kMagenta);
    l.dc.CircleSolid(TPointIG(x0 + 32, 32), 20.0f);
    // The swept part: a fan of thin triangles from the top, clockwise.
    const int pasos = (k + 1) * 4;
    l.Relleno(kVerde);
    for (int i = 0; i < pasos; ++i) {
        const double a0 = -pi / 2 + 2 * pi * i / 40.0, a1 = -pi / 2 + 2 * pi * (i + 1) / 40.0;
        const TPointIG p[4] = {
            TPointIG(x0 + 32 + static_cast<int>(std::lround(20 * std::cos(a0))), 32 + static_cast<int>(std::lround(20 * std::sin(a0)))),
            TPointIG(x0 + 32 + static_cast<int>(std::lround(28 * std::cos(a0))), 32 + static_cast<int>(std::lround(28 * std::sin(a0)))),
            TPointIG(x0 + 32 + static_cast<int>(std::lround(28 * std::cos(a1))), 32 + static_cast<int>(std::lround(28 * std::sin(a1)))),
            TPointIG(x0 + 32 + static_cast<int>(std::lround(20 * std::cos(a1))), 32 + static_cast<int>(std::lround(20 * std::sin(a1)))),
        };
        l.dc.Polygon(p, 4, true);
    }
}

const TColorIG kAmbar(249, 168, 37);
const TColorIG kRojo(198, 40, 40);

// A round icon of that colour: a disc with a white ring inside its edge.
void Disco(TLienzo& l, const TColorIG& c) {
    const int m = l.W() / 2;
    l.Relleno(c);
    l.dc.CircleSolid(TPointIG(m, m), static_cast<float>(m) - 1.0f);
}

// The glyph "i": a dot over a bar.
void Letra_I(TLienzo& l, const TColorIG& c) {
    const int m = l.W() / 2;
    l.Relleno(c);
    l.dc.CircleSolid(TPointIG(m, l.H() * 13 / 48), 3.5f);
    l.dc.Rectangle_Arrodonit(TRectIG(m - 3, l.H() * 19 / 48, m + 3, l.H() * 37 / 48), 2);
}

// The glyph "!": a bar over a dot.
void Admiracion(TLienzo& l, const TColorIG& c, int arriba, int abajo, int punto) {
    const int m = l.W() / 2;
    l.Relleno(c);
    l.dc.Rectangle_Arrodonit(TRectIG(m - 3, arriba, m + 3, abajo), 2);
    l.dc.CircleSolid(TPointIG(m, punto), 3.5f);
}

// The glyph "?": a hook of line segments over a dot.
void Interrogacion(TLienzo& l, const TColorIG& c) {
    const double pi = std::acos(-1.0);
    std::vector<TPointIG> p;
    for (int i = 0; i <= 10; ++i) {
        const double a = pi + pi * 1.25 * i / 10.0;
        p.emplace_back(24 + static_cast<int>(std::lround(8 * std::cos(a))), 18 + static_cast<int>(std::lround(8 * std::sin(a))));
    }
    p.emplace_back(24, 30);
    l.dc.SetPen(c, 5, 0);
    l.dc.Polyline(p.data(), static_cast<int>(p.size()), nullptr, 5, true);
    l.Relleno(c);
    l.dc.CircleSolid(TPointIG(24, 37), 3.5f);
}

// A speed-limit sign: a red ring round a white disc, filling the picture.
void Senyal_Limite(TLienzo& l) {
    const int c = l.W() / 2;
    const float r = static_cast<float>(c);
    l.Relleno(TColorIG(211, 47, 47));
    l.dc.CircleSolid(TPointIG(c, c), r - 1.0f);
    l.Relleno(kBlanco);
    l.dc.CircleSolid(TPointIG(c, c), r * 0.74f);
}

// A progress bar's track or fill: one flat colour, so that it stretches to any length and the fill
// cut at any value without edges out of place.
void Barra(TLienzo& l, const TColorIG& relleno) {
    l.Relleno(relleno);
    l.dc.Rectangle(TRectIG(0, 0, l.W(), l.H()));
}

// The external-power plug: a body with two pins and a cable.
void Enchufe(TLienzo& l) {
    const int w = l.W(), h = l.H();
    l.Relleno(kVerdeOscuro);
    l.dc.Rectangle(TRectIG(w * 7 / 24, h * 3 / 24, w * 9 / 24, h * 8 / 24));
    l.dc.Rectangle(TRectIG(w * 15 / 24, h * 3 / 24, w * 17 / 24, h * 8 / 24));
    l.dc.Rectangle_Arrodonit(TRectIG(w * 4 / 24, h * 8 / 24, w * 20 / 24, h * 15 / 24), 3);
    l.dc.Rectangle(TRectIG(w * 11 / 24, h * 15 / 24, w * 13 / 24, h * 22 / 24));
}

// The receiver's state k (0 none to 6, 7 unknown) as a dish whose colour says how far it got.
void Estado_GPS(TLienzo& l, int k, int x0) {
    static const TColorIG kColores[8] = {TColorIG(158, 158, 158), TColorIG(158, 158, 158), TColorIG(198, 40, 40),
                                         TColorIG(239, 108, 0),   TColorIG(249, 168, 37),  kVerde,
                                         TColorIG(21, 101, 192),  TColorIG(97, 97, 97)};
    const int h = l.H();
    l.Relleno(kColores[k]);
    l.dc.CircleSolid(TPointIG(x0 + h / 2, h / 2), h * 0.42f);
    l.Relleno(kBlanco);
    l.dc.CircleSolid(TPointIG(x0 + h / 2, h / 2), h * 0.16f);
}

// The sky plot's background: the horizon and the 30 and 60 degree rings with the cardinal ticks.
void Cielo(TLienzo& l) {
    const int w = l.W(), c = w / 2;
    l.Borde(kVerdeOscuro, kBlanco);
    l.dc.CircleSolid(TPointIG(c, c), c - 1.0f);
    l.dc.SetBrush(kBlanco);
    l.dc.SetPen(kVerdeClaro, 1, 0);
    l.dc.Circle(c, c, (c - 7) * 2.0f / 3);
    l.dc.Circle(c, c, (c - 7) / 3.0f);
    l.Relleno(kVerdeClaro);
    l.dc.Rectangle(TRectIG(c, 4, c + 1, w - 4));
    l.dc.Rectangle(TRectIG(4, c, w - 4, c + 1));
}

// A cardinal letter (N, E, S or W) as strokes in a box of w by h with its top left at (x, y).
void Letra_Cardinal(TLienzo& l, char c, int x, int y, int w, int h, const TColorIG& color) {
    l.dc.SetPen(color, 2, 0);
    auto trazo = [&](std::initializer_list<TPointIG> p) {
        std::vector<TPointIG> v(p);
        l.dc.Polyline(v.data(), static_cast<int>(v.size()), nullptr, 2, true);
    };
    const int r = x + w, b = y + h, m = y + h / 2;
    switch (c) {
        case 'N': trazo({TPointIG(x, b), TPointIG(x, y), TPointIG(r, b), TPointIG(r, y)}); break;
        case 'E':
            trazo({TPointIG(r, y), TPointIG(x, y), TPointIG(x, b), TPointIG(r, b)});
            trazo({TPointIG(x, m), TPointIG(r - 1, m)});
            break;
        case 'S':
            trazo({TPointIG(r, y), TPointIG(x, y), TPointIG(x, m), TPointIG(r, m), TPointIG(r, b), TPointIG(x, b)});
            break;
        case 'W':
            trazo({TPointIG(x, y), TPointIG(x + w / 4, b), TPointIG(x + w / 2, m), TPointIG(x + 3 * w / 4, b),
                   TPointIG(r, y)});
            break;
        default: break;
    }
}

// The heading tape: one pixel per degree, north in the middle, a tick every 10 degrees (longer
// every 30) and the four cardinal letters.
void Cinta_Rumbo(TLienzo& l) {
    l.Relleno(kFondo);
    l.dc.Rectangle(TRectIG(0, 0, 360, 32));
    l.Relleno(kVerdeOscuro);
    for (int g = 0; g < 360; g += 10) {
        const int x = (g + 180) % 360;
        const int alto = g % 30 == 0 ? 8 : 4;
        l.dc.Rectangle(TRectIG(x, 32 - alto, x + 1, 32));
    }
    const struct {
        char c;
        int grados;
    } letras[] = {{'N', 0}, {'E', 90}, {'S', 180}, {'W', 270}};
    for (const auto& k : letras) {
        const int x = (k.grados + 180) % 360;
        const TColorIG color = k.c == 'N' ? TColorIG(198, 40, 40) : kTexto;
        // S sits on both ends of the tape: half of it at each.
        Letra_Cardinal(l, k.c, x - 5, 4, 10, 14, color);
        if (x == 0) Letra_Cardinal(l, k.c, 360 - 5, 4, 10, 14, color);
    }
    l.Relleno(kVerdeClaro);
    l.dc.Rectangle(TRectIG(0, 31, 360, 32));
}

// The compass rose: a disc with its ring, the eight points and the north point in red.
void Rosa(TLienzo& l) {
    const int w = l.W(), c = w / 2;
    l.Borde(kVerdeOscuro, kBlanco);
    l.dc.CircleSolid(TPointIG(c, c), c - 1.0f);
    l.dc.SetBrush(kBlanco);
    l.dc.SetPen(kVerdeClaro, 1, 0);
    l.dc.Circle(c, c, c * 0.62f);
    const float largo = c * 0.58f, corto = c * 0.36f, ancho = c * 0.12f;
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979 / 4;
        const float r = k % 2 == 0 ? largo : corto;
        const double ca = std::cos(a), sa = std::sin(a);
        const TPointIG p[4] = {TPointIG(c + static_cast<int>(sa * r), c - static_cast<int>(ca * r)),
                               TPointIG(c + static_cast<int>(ca * ancho), c + static_cast<int>(sa * ancho)),
                               TPointIG(c, c),
                               TPointIG(c - static_cast<int>(ca * ancho), c - static_cast<int>(sa * ancho))};
        l.Relleno(k == 0 ? TColorIG(198, 40, 40) : k % 2 == 0 ? kVerdeOscuro : kVerde);
        l.dc.Polygon(p, 4, true);
    }
    l.Relleno(kBlanco);
    l.dc.CircleSolid(TPointIG(c, c), 2.0f);
}

// A pointer at the top rim of a square picture, pointing outwards: the target's direction.
void Puntero_Borde(TLienzo& l, const TColorIG& color, int largo) {
    const int w = l.W(), c = w / 2;
    const TPointIG p[3] = {TPointIG(c, 1), TPointIG(c + largo / 2, 1 + largo), TPointIG(c - largo / 2, 1 + largo)};
    l.Borde(kTexto, color);
    l.dc.Polygon(p, 3, true);
}

// The dial under the needle: a disc with a tick every 30 degrees.
void Esfera(TLienzo& l) {
    const int w = l.W(), c = w / 2;
    l.Borde(kVerdeOscuro, kBlanco);
    l.dc.CircleSolid(TPointIG(c, c), c - 1.0f);
    l.Relleno(kVerdeOscuro);
    for (int k = 0; k < 12; ++k) {
        const double a = k * 3.14159265358979 / 6;
        const float r0 = c - 3.0f, r1 = k % 3 == 0 ? c - 8.0f : c - 5.0f;
        const TPointIG p[2] = {TPointIG(c + static_cast<int>(std::sin(a) * r0), c - static_cast<int>(std::cos(a) * r0)),
                               TPointIG(c + static_cast<int>(std::sin(a) * r1), c - static_cast<int>(std::cos(a) * r1))};
        l.dc.Polyline(p, 2, nullptr, 2, true);
    }
}

// The needle: red towards north, dark towards south.
void Aguja(TLienzo& l) {
    const int w = l.W(), c = w / 2, r = c - 9, a = c / 6;
    const TPointIG norte[3] = {TPointIG(c, c - r), TPointIG(c + a, c), TPointIG(c - a, c)};
    const TPointIG sur[3] = {TPointIG(c, c + r), TPointIG(c - a, c), TPointIG(c + a, c)};
    l.Relleno(TColorIG(198, 40, 40));
    l.dc.Polygon(norte, 3, true);
    l.Relleno(kTexto);
    l.dc.Polygon(sur, 3, true);
    l.Relleno(kBlanco);
    l.dc.CircleSolid(TPointIG(c, c), 2.0f);
}

struct TBitmap {
    const char* nombre;
    int w, h;
    std::function<void(TLienzo&)> pinta;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: genera_skin OUTDIR [INTERNALDIR]\n");
        return 2;
    }
    const fs::path dir(argv[1]);
    std::error_code ec;
    fs::create_directories(dir, ec);

    const std::vector<TBitmap> bitmaps = {
        {"commonCheck", 24, 24, [](TLienzo& l) { Marca(l, kVerde, 3); }},
        {"commonCheckBox", 24, 24, [](TLienzo& l) { Caja(l, 2, kVerdeOscuro, kBlanco); }},
        {"commonCheckBoxFocus", 24, 24,
         [](TLienzo& l) {
             Caja(l, 1, kVerde, kVerde);
             Caja(l, 3, kVerdeOscuro, kBlanco);
         }},
        {"commonCheckBoxHover", 24, 24, [](TLienzo& l) { Caja(l, 2, kVerde, kVerdeClaro); }},
        {"commonSeparatorBackground", 8, 2, [](TLienzo& l) { l.Relleno(kVerdeClaro); l.dc.Rectangle(TRectIG(0, 0, 8, 2)); }},
        // Three dots on the toolbar's accent: the items that did not fit.
        {"commonToolBarButtonMore", 24, 24,
         [](TLienzo& l) {
             l.Relleno(kBlanco);
             for (int i = 0; i < 3; ++i) l.dc.CircleSolid(TPointIG(6 + 6 * i, 12), 2.5f);
         }},
        {"commonMoreItems", 16, 16, [](TLienzo& l) { Flecha(l, 2, kTexto, 3); }},
        {"commonMoreItemsExpanded", 16, 16, [](TLienzo& l) { Flecha(l, 1, kTexto, 3); }},
        {"commonRadioButton", 24, 24, [](TLienzo& l) { Radio(l, false, false); }},
        {"commonRadioButtonChecked", 24, 24, [](TLienzo& l) { Radio(l, true, false); }},
        {"commonRadioButtonFocus", 24, 24, [](TLienzo& l) { Radio(l, false, true); }},
        {"commonComboBoxDown", 24, 24, [](TLienzo& l) { Boton_Scroll(l, 1, false); }},
        {"commonComboBoxDownPressed", 24, 24, [](TLienzo& l) { Boton_Scroll(l, 1, true); }},
        {"commonScrollBackground", 16, 64, [](TLienzo& l) { Caja(l, 0, kVerdeClaro, kFondo); }},
        {"commonScrollInner", 16, 32, [](TLienzo& l) { Caja(l, 1, kVerdeOscuro, kVerde); }},
        {"commonScrollUp", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 0, false); }},
        {"commonScrollUpPressed", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 0, true); }},
        {"commonScrollUpLarge", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 0, false); }},
        {"commonScrollUpLargePressed", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 0, true); }},
        {"commonScrollDown", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 1, false); }},
        {"commonScrollDownPressed", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 1, true); }},
        {"commonScrollDownLarge", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 1, false); }},
        {"commonScrollDownLargePressed", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 1, true); }},
        {"commonScrollTrackHeader", 16, 8, [](TLienzo& l) { l.Relleno(kVerdeOscuro); l.dc.Rectangle_Arrodonit(TRectIG(2, 0, 14, 12), 4); }},
        {"commonScrollTrack", 16, 16, [](TLienzo& l) { l.Relleno(kVerdeOscuro); l.dc.Rectangle(TRectIG(2, 0, 14, 16)); }},
        {"commonScrollTrackFooter", 16, 8, [](TLienzo& l) { l.Relleno(kVerdeOscuro); l.dc.Rectangle_Arrodonit(TRectIG(2, -4, 14, 8), 4); }},
        {"commonScrollTrackBack", 16, 16, [](TLienzo& l) { l.Relleno(kVerdeClaro); l.dc.Rectangle(TRectIG(5, 0, 11, 16)); }},
        {"commonScrollTrackSimple", 16, 32, [](TLienzo& l) { l.Relleno(kVerde); l.dc.Rectangle_Arrodonit(TRectIG(4, 0, 12, 32), 4); }},
        {"commonScrollTransparentVerticalBorder", 8, 64, [](TLienzo& l) { l.Relleno(kTexto); l.dc.Rectangle(TRectIG(0, 0, 8, 64)); }},
        {"commonContextMenuAnimation", 640, 64, [](TLienzo& l) { for (int k = 0; k < 10; ++k) Marco_Feedback(l, k); }},
        // The keyboard's capital and backspace keys, the track bar's thumb and the tabs' look.
        {"commonCapital", 24, 24,
         [](TLienzo& l) {
             Flecha(l, 0, kBlanco, 4);
             l.Relleno(kBlanco);
             l.dc.Rectangle(TRectIG(9, 15, 15, 20));
         }},
        {"commonBackspace", 32, 24,
         [](TLienzo& l) {
             const TPointIG p[5] = {TPointIG(3, 12), TPointIG(11, 4), TPointIG(29, 4), TPointIG(29, 20), TPointIG(11, 20)};
             l.Relleno(kBlanco);
             l.dc.Polygon(p, 5, true);
             l.dc.SetPen(kVerdeOscuro, 2, 0);
             const TPointIG a[2] = {TPointIG(15, 8), TPointIG(23, 16)};
             const TPointIG b[2] = {TPointIG(23, 8), TPointIG(15, 16)};
             l.dc.Polyline(a, 2, nullptr, 2, true);
             l.dc.Polyline(b, 2, nullptr, 2, true);
         }},
        {"commonTrackBarThumb", 20, 28, [](TLienzo& l) { Caja(l, 1, kVerdeOscuro, kVerde); }},
        {"commonTrackBarTrack", 32, 32,
         [](TLienzo& l) {
             // A bar across the middle rows on the colour key: the nine slices stretch it along.
             l.Relleno(kVerdeOscuro);
             l.dc.Rectangle_Arrodonit(TRectIG(2, 13, 30, 19), 3);
         }},
        {"commonTab", 32, 32, [](TLienzo& l) { Caja(l, 0, kVerdeOscuro, kVerdeClaro); }},
        {"commonTabSelected", 32, 32, [](TLienzo& l) { Caja(l, 0, kVerdeOscuro, kVerde); }},
        {"commonInformation", 48, 48, [](TLienzo& l) { Disco(l, kVerde); Letra_I(l, kBlanco); }},
        {"commonQuestion", 48, 48, [](TLienzo& l) { Disco(l, kVerde); Interrogacion(l, kBlanco); }},
        {"commonError", 48, 48,
         [](TLienzo& l) {
             Disco(l, kRojo);
             const TPointIG a[2] = {TPointIG(15, 15), TPointIG(33, 33)};
             const TPointIG b[2] = {TPointIG(33, 15), TPointIG(15, 33)};
             l.dc.SetPen(kBlanco, 6, 0);
             l.dc.Polyline(a, 2, nullptr, 6, true);
             l.dc.Polyline(b, 2, nullptr, 6, true);
         }},
        {"commonWarning", 48, 48,
         [](TLienzo& l) {
             const TPointIG t[3] = {TPointIG(24, 3), TPointIG(46, 44), TPointIG(2, 44)};
             l.Relleno(kAmbar);
             l.dc.Polygon(t, 3, true);
             Admiracion(l, kTexto, 16, 33, 39);
         }},
        {"commonSandClock", 32, 32,
         [](TLienzo& l) {
             Caja(l, 0, kVerdeOscuro, kBlanco);
             const TPointIG arriba[3] = {TPointIG(8, 6), TPointIG(24, 6), TPointIG(16, 16)};
             const TPointIG abajo[3] = {TPointIG(16, 16), TPointIG(24, 26), TPointIG(8, 26)};
             l.Relleno(kVerde);
             l.dc.Polygon(arriba, 3, true);
             l.Relleno(kVerdeClaro);
             l.dc.Polygon(abajo, 3, true);
         }},
        // The user controls: the progress bar's track and fill, the plug, the speed-limit sign.
        {"commonProgressBar", 64, 16, [](TLienzo& l) { Barra(l, kVerdeClaro); }},
        {"commonProgressBarFull", 64, 16, [](TLienzo& l) { Barra(l, kVerde); }},
        {"userControlBatteryAC", 24, 24, [](TLienzo& l) { Enchufe(l); }},
        {"userControlMaxVelocitySign", 48, 48, [](TLienzo& l) { Senyal_Limite(l); }},
        // The status page's muted loudspeaker.
        {"userControlVolumeMuted", 24, 24,
         [](TLienzo& l) {
             const TPointIG p[6] = {TPointIG(3, 9), TPointIG(8, 9), TPointIG(14, 4), TPointIG(14, 20), TPointIG(8, 15), TPointIG(3, 15)};
             l.Relleno(kTexto);
             l.dc.Polygon(p, 6, true);
             l.dc.SetPen(TColorIG(198, 40, 40), 2, 0);
             const TPointIG a[2] = {TPointIG(16, 8), TPointIG(22, 16)};
             const TPointIG b[2] = {TPointIG(22, 8), TPointIG(16, 16)};
             l.dc.Polyline(a, 2, nullptr, 2, true);
             l.dc.Polyline(b, 2, nullptr, 2, true);
         }},
        // The satellites page: the sky, a satellite's mark and the receiver-state strips of 8 cells.
        {"pageSatellitesSky", 200, 200, [](TLienzo& l) { Cielo(l); }},
        {"pageSatellitesSkySatellite", 20, 16, [](TLienzo& l) { l.Relleno(kVerdeClaro); l.dc.Rectangle_Arrodonit(TRectIG(0, 0, 20, 16), 5); }},
        {"pageMainSatelliteImageList", 192, 24, [](TLienzo& l) { for (int k = 0; k < 8; ++k) Estado_GPS(l, k, 24 * k); }},
        {"pageSatellitesStatus1ImageList", 256, 32, [](TLienzo& l) { for (int k = 0; k < 8; ++k) Estado_GPS(l, k, 32 * k); }},
        {"pageSatellitesStatus2ImageList", 256, 32, [](TLienzo& l) { for (int k = 0; k < 8; ++k) Estado_GPS(l, k, 32 * k); }},
        // The compass: the rose, the heading tape with its centre mark, the dial and its needle, the
        // target pointers.
        {"commonCompas", 96, 96, [](TLienzo& l) { Rosa(l); }},
        {"commonCompas2Background", 360, 32, [](TLienzo& l) { Cinta_Rumbo(l); }},
        {"commonCompas2Foreground", 360, 32,
         [](TLienzo& l) {
             const TPointIG p[3] = {TPointIG(174, 0), TPointIG(186, 0), TPointIG(180, 7)};
             l.Relleno(TColorIG(198, 40, 40));
             l.dc.Polygon(p, 3, true);
             l.dc.Rectangle(TRectIG(179, 0, 181, 32));
         }},
        {"commonCompas2Foreground2", 360, 32, [](TLienzo& l) { l.Relleno(kVerdeClaro); l.dc.Rectangle(TRectIG(0, 0, 360, 1)); }},
        {"commonCompasArrow1", 96, 96, [](TLienzo& l) { Puntero_Borde(l, kAmbar, 14); }},
        {"commonCompasArrow2", 96, 96, [](TLienzo& l) { Puntero_Borde(l, kVerde, 14); }},
        {"commonCompas3Background", 48, 48, [](TLienzo& l) { Esfera(l); }},
        {"commonCompas3Foreground", 48, 48, [](TLienzo& l) { Aguja(l); }},
        // The destination arrow, pointing up: a filled head on a short shaft.
        {"commonArrowGoto", 48, 48,
         [](TLienzo& l) {
             const TPointIG p[7] = {TPointIG(24, 3),  TPointIG(42, 24), TPointIG(31, 24), TPointIG(31, 44),
                                    TPointIG(17, 44), TPointIG(17, 24), TPointIG(6, 24)};
             l.Borde(kVerdeOscuro, kVerde);
             l.dc.Polygon(p, 7, true);
         }},
        // The information bars' attachments button: a paper clip.
        {"userControlInfoAttachments", 24, 24,
         [](TLienzo& l) {
             l.dc.SetPen(kVerdeOscuro, 2, 0);
             const TPointIG p[7] = {TPointIG(15, 8),  TPointIG(15, 18), TPointIG(12, 21), TPointIG(9, 18),
                                    TPointIG(9, 5),   TPointIG(12, 2),  TPointIG(18, 5)};
             l.dc.Polyline(p, 7, nullptr, 2, true);
             const TPointIG q[2] = {TPointIG(18, 5), TPointIG(18, 16)};
             l.dc.Polyline(q, 2, nullptr, 2, true);
         }},
        // The speed-camera bar: the scale (green round the limit, amber, red above), the distance
        // mark, the two pointers and the camera.
        {"userControlRadaBarBase", 16, 128,
         [](TLienzo& l) {
             const TColorIG franjas[4] = {kRojo, kAmbar, kVerde, kVerdeClaro};
             for (int k = 0; k < 4; ++k) {
                 l.Relleno(franjas[k]);
                 l.dc.Rectangle(TRectIG(2, k * 32, 14, k * 32 + 32));
             }
             l.Relleno(kTexto);
             l.dc.Rectangle(TRectIG(0, 63, 16, 65));
         }},
        {"userControlRadaBarDist", 16, 16, [](TLienzo& l) { l.Relleno(kTexto); l.dc.Rectangle(TRectIG(0, 7, 16, 9)); }},
        {"userControlRadaBarPointer1", 24, 12,
         [](TLienzo& l) {
             const TPointIG p[3] = {TPointIG(0, 0), TPointIG(23, 6), TPointIG(0, 11)};
             l.Borde(kTexto, kVerde);
             l.dc.Polygon(p, 3, true);
         }},
        {"userControlRadaBarPointer2", 24, 12,
         [](TLienzo& l) {
             const TPointIG p[3] = {TPointIG(0, 0), TPointIG(23, 6), TPointIG(0, 11)};
             l.Borde(kTexto, kRojo);
             l.dc.Polygon(p, 3, true);
         }},
        {"userControlRadaBarRadar", 24, 24,
         [](TLienzo& l) {
             l.Borde(kTexto, kBlanco);
             l.dc.Rectangle_Arrodonit(TRectIG(1, 5, 23, 19), 3);
             l.Relleno(kTexto);
             l.dc.CircleSolid(TPointIG(12, 12), 5.0f);
             l.Relleno(kBlanco);
             l.dc.CircleSolid(TPointIG(12, 12), 2.0f);
             l.Relleno(kRojo);
             l.dc.Rectangle(TRectIG(17, 2, 22, 5));
         }},
    };
    for (const TBitmap& b : bitmaps) {
        TLienzo l(b.w, b.h);
        b.pinta(l);
        std::function<uint8_t(int, int)> alfa;
        // The border fades out towards the content: alpha falls from the edge inwards.
        if (std::string(b.nombre) == "commonScrollTransparentVerticalBorder")
            alfa = [](int x, int) { return static_cast<uint8_t>(160 - 20 * x); };
        // The round pictures drawn over other content: the key colour becomes clear.
        const std::string nombre = b.nombre;
        if (nombre.rfind("pageSatellites", 0) == 0 || nombre == "pageMainSatelliteImageList" ||
            nombre.rfind("commonCompas", 0) == 0 || nombre == "userControlInfoAttachments" ||
            nombre == "commonArrowGoto")
            alfa = [&l](int x, int y) {
                const TColorIG c = l.dc.GetPixel(TPointIG(x, y));
                return static_cast<uint8_t>(c.Red() == 255 && c.Green() == 0 && c.Blue() == 255 ? 0 : 255);
            };
        if (!Escribe(dir / (std::string(b.nombre) + ".png"), l, alfa)) return 1;
    }
    // The program's own pictures outside the skin: the speed-alert page's sign with its mark.
    if (argc == 3) {
        const fs::path interna(argv[2]);
        fs::create_directories(interna, ec);
        TLienzo l(128, 128);
        Senyal_Limite(l);
        l.Relleno(kTexto);
        l.dc.Rectangle_Arrodonit(TRectIG(57, 30, 71, 80), 5);
        l.dc.CircleSolid(TPointIG(64, 95), 8.0f);
        if (!Escribe(interna / "pageSpeedAlertImage.png", l)) return 1;
    }
    return 0;
}
