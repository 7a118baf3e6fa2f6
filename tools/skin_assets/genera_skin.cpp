// genera_skin OUTDIR: draws the default skin's common bitmaps with the rasteriser and writes them
// into OUTDIR as PNG: the widget pieces (check marks and check-box frames, radio buttons, combo
// arrows, the scroll bar's parts, the separator line, the toolbar's more button), the long-press
// feedback strip "commonContextMenuAnimation" (ten 64 x 64 frames side by side) and the busy clock
// "commonSandClock", the message box's icons (information, warning, error and question, 48 x 48,
// their glyphs drawn as shapes so that no font is needed), the file dialog's folder and file pictures,
// the data tree's filter buttons, the user controls' pictures, the icon of
// every command the shipped menus hold ("commonCommand<n>" with its "Pressed" and "Disabled" forms,
// and the toolbar strip "toolbar_quorv_zl" of 16 x 16 cells), the main menu's icon tiles
// ("pageMenuIcon<n>" and its "Checked" form, the next-page "pageMenuIcon-2"), the battery-low and
// lock pages' pictures, the data panels' page templates "pagePolivalentDataTemplate0" to "4", the
// list pages' element icons
// "toolbar_quorv_zl2" and the language flags "languageFlags" (strips of 32 x 32 cells) and, into
// INTERNALDIR, the speed-alert page's picture. Opaque pictures key their transparent pixels in
// magenta, the skin's transparent colour; the scroll bar's transparent border and the command icons
// carry an alpha channel. The output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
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
// White bars on the colour key, drawn over the green of the button; the on-road form narrows the
// bars to the top and lays a road with its dashed centre line below them.
void Boton_Menu(TLienzo& l, bool carretera) {
    l.Relleno(kBlanco);
    const int filas = carretera ? 2 : 3;
    for (int i = 0; i < filas; ++i) l.dc.Rectangle_Arrodonit(TRectIG(6, 7 + 7 * i, 26, 11 + 7 * i), 2);
    if (!carretera) return;
    const TPointIG via[4] = {TPointIG(11, 21), TPointIG(21, 21), TPointIG(26, 29), TPointIG(6, 29)};
    l.dc.Polygon(via, 4, true);
    l.Relleno(kVerde);
    l.dc.Rectangle(TRectIG(15, 22, 17, 25));
    l.dc.Rectangle(TRectIG(15, 26, 17, 29));
}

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

// ---- the command icons -------------------------------------------------------------------------------

const TColorIG kGris(158, 158, 158);

// A pen over a square of 24 units: points, stroke widths and radii in units, drawn at any size.
struct TPluma {
    IDC& dc;
    int x0, y0;
    double k;
    TPointIG P(double x, double y) const {
        return TPointIG(x0 + static_cast<int>(std::lround(x * k)), y0 + static_cast<int>(std::lround(y * k)));
    }
    int G(double ancho) const { return std::max(1, static_cast<int>(std::lround(ancho * k))); }
    void Linea(std::initializer_list<std::pair<double, double>> puntos, double ancho, const TColorIG& c) {
        std::vector<TPointIG> p;
        for (const auto& q : puntos) p.push_back(P(q.first, q.second));
        Trazo(p, ancho, c);
    }
    void Trazo(const std::vector<TPointIG>& p, double ancho, const TColorIG& c) {
        dc.SetPen(c, G(ancho), 0);
        dc.Polyline(p.data(), static_cast<int>(p.size()), nullptr, G(ancho), true);
    }
    void Poligono(std::initializer_list<std::pair<double, double>> puntos, const TColorIG& c) {
        std::vector<TPointIG> p;
        for (const auto& q : puntos) p.push_back(P(q.first, q.second));
        dc.SetPen(c, 1, 0);
        dc.SetBrush(c);
        dc.Polygon(p.data(), static_cast<int>(p.size()), true);
    }
    void Disco(double x, double y, double r, const TColorIG& c) {
        dc.SetPen(c, 1, 0);
        dc.SetBrush(c);
        dc.CircleSolid(P(x, y), static_cast<float>(r * k));
    }
    // An arc from a0 to a1 (degrees, clockwise from east, as the screen's y grows downwards).
    void Arco(double x, double y, double r, double a0, double a1, double ancho, const TColorIG& c) {
        std::vector<TPointIG> p;
        const double pi = std::acos(-1.0);
        const int n = std::max(8, static_cast<int>(std::fabs(a1 - a0) / 8));
        for (int i = 0; i <= n; ++i) {
            const double a = (a0 + (a1 - a0) * i / n) * pi / 180.0;
            p.push_back(P(x + r * std::cos(a), y + r * std::sin(a)));
        }
        Trazo(p, ancho, c);
    }
    void Anillo(double x, double y, double r, double ancho, const TColorIG& c) {
        Arco(x, y, r, 0, 360, ancho, c);
    }
    void Caja(double x0_, double y0_, double x1, double y1, const TColorIG& c) {
        dc.SetPen(c, 1, 0);
        dc.SetBrush(c);
        dc.Rectangle(TRectIG(P(x0_, y0_).x, P(x0_, y0_).y, P(x1, y1).x, P(x1, y1).y));
    }
};

// The magnifier of the zoom commands, its lens at (x, y).
void Lupa(TPluma& p, double x, double y, double r, const TColorIG& tinta) {
    p.Anillo(x, y, r, 2.2, tinta);
    p.Linea({{x + r * 0.72, y + r * 0.72}, {x + r * 1.75, y + r * 1.75}}, 3.2, tinta);
}

// The corners of the extent the "zoom to" commands fit.
void Esquinas(TPluma& p, const TColorIG& c) {
    p.Linea({{2, 7}, {2, 2}, {7, 2}}, 2, c);
    p.Linea({{17, 2}, {22, 2}, {22, 7}}, 2, c);
    p.Linea({{22, 17}, {22, 22}, {17, 22}}, 2, c);
    p.Linea({{7, 22}, {2, 22}, {2, 17}}, 2, c);
}

// An arrow along the line, its head at the end.
void Flecha_Recta(TPluma& p, double x0, double y0, double x1, double y1, const TColorIG& c) {
    const double dx = x1 - x0, dy = y1 - y0, l = std::hypot(dx, dy), ux = dx / l, uy = dy / l;
    const double bx = x1 - ux * 6, by = y1 - uy * 6;
    p.Linea({{x0, y0}, {bx, by}}, 2.6, c);
    p.Poligono({{x1, y1}, {bx - uy * 4.5, by + ux * 4.5}, {bx + uy * 4.5, by - ux * 4.5}}, c);
}

// The head of a curved arrow at (x, y), pointing along the angle (degrees).
void Punta(TPluma& p, double x, double y, double grados, const TColorIG& c) {
    const double a = grados * std::acos(-1.0) / 180.0, ux = std::cos(a), uy = std::sin(a);
    p.Poligono({{x + ux * 4.5, y + uy * 4.5},
                {x - ux * 2 - uy * 4.5, y - uy * 2 + ux * 4.5},
                {x - ux * 2 + uy * 4.5, y - uy * 2 - ux * 4.5}},
               c);
}

// A map pin, its point at (x, y).
void Chincheta(TPluma& p, double x, double y, double r, const TColorIG& tinta, const TColorIG& hueco) {
    p.Disco(x, y - r * 1.9, r, tinta);
    p.Poligono({{x - r * 0.86, y - r * 1.4}, {x + r * 0.86, y - r * 1.4}, {x, y}}, tinta);
    p.Disco(x, y - r * 1.9, r * 0.42, hueco);
}

// A recorded track: a winding line ending in a dot.
void Track(TPluma& p, const TColorIG& tinta, const TColorIG& acento) {
    p.Linea({{3, 20}, {7, 13}, {12, 16}, {16, 8}, {20, 6}}, 2.4, tinta);
    p.Disco(20, 6, 2.8, acento);
}


// A house: the roof and the walls, the door in the background colour.
void Casa(TPluma& p, double x, double y, double w, const TColorIG& tinta, const TColorIG& puerta) {
    p.Poligono({{x, y + w * 0.45}, {x + w / 2, y}, {x + w, y + w * 0.45}}, tinta);
    p.Caja(x + w * 0.14, y + w * 0.42, x + w * 0.86, y + w * 0.95, tinta);
    p.Caja(x + w * 0.42, y + w * 0.62, x + w * 0.58, y + w * 0.95, puerta);
}

// A folder, its tab on the left.
void Carpeta_Glifo(TPluma& p, const TColorIG& tinta, const TColorIG& frente) {
    p.Poligono({{2, 5}, {9, 5}, {11, 7.5}, {22, 7.5}, {22, 20}, {2, 20}}, tinta);
    p.Caja(2, 10, 22, 20, frente);
}

// A gear of eight teeth.
void Engranaje(TPluma& p, double x, double y, double r, const TColorIG& tinta, const TColorIG& hueco) {
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 8; ++k) {
        const double a = k * pi / 4, ca = std::cos(a), sa = std::sin(a);
        const double w = r * 0.28;
        p.Poligono({{x + ca * r * 0.7 - sa * w, y + sa * r * 0.7 + ca * w},
                    {x + ca * r * 1.25 - sa * w, y + sa * r * 1.25 + ca * w},
                    {x + ca * r * 1.25 + sa * w, y + sa * r * 1.25 - ca * w},
                    {x + ca * r * 0.7 + sa * w, y + sa * r * 0.7 - ca * w}},
                   tinta);
    }
    p.Disco(x, y, r, tinta);
    p.Disco(x, y, r * 0.42, hueco);
}

// A five-pointed star.
void Estrella(TPluma& p, double x, double y, double r, const TColorIG& c) {
    const double pi = std::acos(-1.0);
    std::vector<std::pair<double, double>> v;
    for (int k = 0; k < 10; ++k) {
        const double a = -pi / 2 + k * pi / 5, rr = k % 2 ? r * 0.42 : r;
        v.push_back({x + rr * std::cos(a), y + rr * std::sin(a)});
    }
    std::vector<TPointIG> q;
    for (const auto& e : v) q.push_back(p.P(e.first, e.second));
    p.dc.SetPen(c, 1, 0);
    p.dc.SetBrush(c);
    p.dc.Polygon(q.data(), static_cast<int>(q.size()), true);
}

// A clock face with its hands.
void Reloj(TPluma& p, double x, double y, double r, const TColorIG& tinta, const TColorIG& manos) {
    p.Anillo(x, y, r, 2.2, tinta);
    p.Linea({{x, y - r * 0.65}, {x, y}, {x + r * 0.5, y + r * 0.3}}, 2, manos);
}

// A loudspeaker.
void Altavoz(TPluma& p, const TColorIG& tinta) {
    p.Poligono({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}, tinta);
}

// A handheld: the case, the screen and its button.
void Aparato(TPluma& p, const TColorIG& tinta, const TColorIG& pantalla) {
    p.Caja(6, 2, 18, 22, tinta);
    p.Caja(8, 4, 16, 16, pantalla);
    p.Disco(12, 19, 1.3, pantalla);
}

// A closed padlock.
void Candado(TPluma& p, const TColorIG& tinta, const TColorIG& hueco) {
    p.Arco(12, 10, 4.5, 180, 360, 2.4, tinta);
    p.Linea({{7.5, 10}, {7.5, 12}}, 2.4, tinta);
    p.Linea({{16.5, 10}, {16.5, 12}}, 2.4, tinta);
    p.Caja(5, 12, 19, 22, tinta);
    p.Disco(12, 16.5, 1.7, hueco);
}

// A satellite: its body and the two panels.
void Satelite(TPluma& p, const TColorIG& tinta, const TColorIG& acento) {
    p.Poligono({{9, 12}, {12, 9}, {15, 12}, {12, 15}}, tinta);
    p.Poligono({{3, 9}, {6, 6}, {10.5, 10.5}, {7.5, 13.5}}, acento);
    p.Poligono({{13.5, 10.5}, {16.5, 7.5}, {21, 12}, {18, 15}}, acento);
    p.Arco(12, 12, 7, 60, 120, 1.6, tinta);
    p.Arco(12, 12, 10, 60, 120, 1.6, tinta);
}

// Text bars: n rows from y, the first longer.
void Renglones(TPluma& p, double x, double y, int n, double w, const TColorIG& c) {
    for (int i = 0; i < n; ++i) p.Linea({{x, y + i * 4.0}, {x + (i == 0 ? w : w * 0.7), y + i * 4.0}}, 1.8, c);
}

// The glyph of a command in the 24-unit square; false for a command without one.
bool Glifo(TPluma& p, int comanda, const TColorIG& t, const TColorIG& a, const TColorIG& fondo) {
    switch (comanda) {
        case 101:  // zoom in
            Lupa(p, 10, 10, 6.5, t);
            p.Linea({{7, 10}, {13, 10}}, 2.2, a);
            p.Linea({{10, 7}, {10, 13}}, 2.2, a);
            return true;
        case 102:  // zoom out
            Lupa(p, 10, 10, 6.5, t);
            p.Linea({{7, 10}, {13, 10}}, 2.2, a);
            return true;
        case 103:  // zoom to the map: a folded sheet inside the extent
            Esquinas(p, t);
            p.Poligono({{6, 7}, {10, 6}, {14, 7}, {18, 6}, {18, 17}, {14, 18}, {10, 17}, {6, 18}}, a);
            p.Linea({{10, 6}, {10, 17}}, 1.2, fondo);
            p.Linea({{14, 7}, {14, 18}}, 1.2, fondo);
            return true;
        case 104:  // the zoom box tool: a box drawn over the map, the lens inside
            for (double x = 2; x < 22; x += 6.5) {
                p.Linea({{x, 2}, {x + 3, 2}}, 2, t);
                p.Linea({{x, 22}, {x + 3, 22}}, 2, t);
            }
            for (double y = 2; y < 22; y += 6.5) {
                p.Linea({{2, y}, {2, y + 3}}, 2, t);
                p.Linea({{22, y}, {22, y + 3}}, 2, t);
            }
            Lupa(p, 10.5, 10.5, 4.2, t);
            p.Disco(10.5, 10.5, 1.6, a);
            return true;
        case 105:  // the pan tool: the pointer that drags the map, every way
            p.Poligono({{4, 2}, {4, 18}, {8, 14.5}, {11, 21}, {13.6, 19.8}, {10.6, 13.4}, {15.5, 13.4}}, t);
            p.Linea({{14, 18}, {23, 18}}, 2, a);
            p.Linea({{18.5, 13.5}, {18.5, 22.5}}, 2, a);
            return true;
        case 106:  // zoom to everything shown: the extent round a map and a track
            Esquinas(p, t);
            p.Caja(6, 6, 12, 12, a);
            p.Linea({{8, 18}, {12, 14}, {15, 16}, {18, 9}}, 2.2, t);
            return true;
        case 107:  // grid
            for (double x : {3.0, 9.0, 15.0, 21.0}) p.Linea({{x, 3}, {x, 21}}, 1.6, t);
            for (double y : {3.0, 9.0, 15.0, 21.0}) p.Linea({{3, y}, {21, y}}, 1.6, t);
            p.Caja(9.8, 9.8, 14.2, 14.2, a);
            return true;
        case 108:  // zoom window: a dashed frame and the lens
            for (double x = 2; x < 20; x += 5) {
                p.Linea({{x, 3}, {x + 3, 3}}, 1.8, t);
                p.Linea({{x, 19}, {x + 3, 19}}, 1.8, t);
            }
            for (double y = 3; y < 19; y += 5) {
                p.Linea({{2, y}, {2, y + 3}}, 1.8, t);
                p.Linea({{19, y}, {19, y + 3}}, 1.8, t);
            }
            Lupa(p, 13, 13, 4.2, a);
            return true;
        case 109:  // pan: the four ways
            Flecha_Recta(p, 12, 12, 12, 2, t);
            Flecha_Recta(p, 12, 12, 12, 22, t);
            Flecha_Recta(p, 12, 12, 2, 12, t);
            Flecha_Recta(p, 12, 12, 22, 12, t);
            p.Disco(12, 12, 2.6, a);
            return true;
        case 110:  // measure distance: a ruler
            p.Poligono({{2, 16}, {16, 2}, {22, 8}, {8, 22}}, t);
            for (int i = 0; i < 5; ++i) {
                const double x = 5.5 + i * 2.6, y = 15.5 - i * 2.6, l = i % 2 ? 2.2 : 3.6;
                p.Linea({{x, y}, {x + l * 0.7, y + l * 0.7}}, 1.2, fondo);
            }
            return true;
        case 111:  // refresh: a circling arrow
            p.Arco(12, 12, 8, -60, 230, 2.6, t);
            Punta(p, 12 + 8 * std::cos(-60 * std::acos(-1.0) / 180),
                  12 + 8 * std::sin(-60 * std::acos(-1.0) / 180), 30, t);
            return true;
        case 2512:  // back to the position: the crosshair on it
            p.Anillo(12, 12, 7, 2.2, t);
            p.Linea({{12, 1}, {12, 6}}, 2.2, t);
            p.Linea({{12, 18}, {12, 23}}, 2.2, t);
            p.Linea({{1, 12}, {6, 12}}, 2.2, t);
            p.Linea({{18, 12}, {23, 12}}, 2.2, t);
            p.Disco(12, 12, 3, a);
            return true;
        case 112:  // the 3D view: the map's plane tilted away, its grid running to the horizon
            p.Poligono({{7, 5}, {17, 5}, {23, 20}, {1, 20}}, t);
            p.Linea({{12, 6}, {12, 19}}, 1.6, fondo);
            p.Linea({{4.5, 13}, {19.5, 13}}, 1.6, fondo);
            p.Disco(12, 9, 2.2, a);
            return true;
        case 113:  // north up: the needle upright
        case 221:  // track up, its switch
            p.Poligono({{12, 2}, {17, 12}, {7, 12}}, a);
            p.Poligono({{7, 12}, {17, 12}, {12, 22}}, t);
            return true;
        case 114:  // rotate map: the needle turned, a turning arrow round it
        case 142:
            p.Poligono({{17, 5}, {14.5, 14.5}, {9.5, 9.5}}, a);
            p.Poligono({{9.5, 9.5}, {14.5, 14.5}, {7, 19}}, t);
            p.Arco(12, 12, 10, 160, 250, 2, t);
            Punta(p, 12 + 10 * std::cos(250 * std::acos(-1.0) / 180),
                  12 + 10 * std::sin(250 * std::acos(-1.0) / 180), 340, t);
            return true;
        case 116:  // toolbar: a window with a row of buttons
            p.Linea({{3, 4}, {21, 4}, {21, 20}, {3, 20}, {3, 4}}, 2, t);
            for (double x : {5.5, 10.5, 15.5}) p.Caja(x, 6.5, x + 3.5, 10, a);
            return true;
        case 201:  // moving map: the position's arrow
            p.Poligono({{12, 2}, {20, 21}, {12, 16}, {4, 21}}, t);
            p.Poligono({{12, 6}, {16.5, 17}, {12, 14}}, a);
            return true;
        case 202:  // record the track, its switch
            // The recording red, but for the white of the pressed form and the grey of the disabled one.
            p.Disco(12, 12, 8, t == kVerdeOscuro ? kRojo : t);
            return true;
        case 203:  // new track segment
            Track(p, t, a);
            p.Linea({{15, 18}, {22, 18}}, 2.2, a);
            p.Linea({{18.5, 14.5}, {18.5, 21.5}}, 2.2, a);
            return true;
        case 204:  // remove the last segment
            Track(p, t, a);
            p.Linea({{15, 18}, {22, 18}}, 2.2, a);
            return true;
        case 206:  // automatic map change: two sheets, the next one coming over the first
            p.Linea({{2, 9}, {14, 9}, {14, 22}, {2, 22}, {2, 9}}, 2, t);
            p.Caja(9, 3, 22, 16, a);
            return true;
        case 209:  // the next colour of the segment
            Track(p, t, a);
            p.Disco(18, 18, 4, a);
            return true;
        case 210:  // the next line style of the segment: solid, dashed, dotted
            p.Linea({{3, 5}, {21, 5}}, 2.4, t);
            for (double x : {3.0, 10.0, 17.0}) p.Linea({{x, 12}, {x + 4, 12}}, 2.4, a);
            for (double x : {3.0, 8.0, 13.0, 18.0}) p.Disco(x + 1, 19, 1.4, t);
            return true;
        case 211:  // reverse the route
            Flecha_Recta(p, 8, 21, 8, 3, t);
            Flecha_Recta(p, 16, 3, 16, 21, a);
            return true;
        case 212:  // stop recording
            p.Caja(5, 5, 19, 19, t);
            return true;
        case 216:  // keep the position in the middle: the view's corners, the position at its centre
            Esquinas(p, t);
            p.Linea({{12, 5}, {12, 9}}, 1.6, t);
            p.Linea({{12, 15}, {12, 19}}, 1.6, t);
            p.Linea({{5, 12}, {9, 12}}, 1.6, t);
            p.Linea({{15, 12}, {19, 12}}, 1.6, t);
            p.Disco(12, 12, 2.8, a);
            return true;
        case 217:  // follow with the road ahead: the position low in the view, the way on above it
            Esquinas(p, t);
            p.Linea({{12, 14}, {12, 5}}, 1.6, t);
            p.Poligono({{12, 13}, {16, 20}, {12, 18}, {8, 20}}, a);
            return true;
        case 218:  // recentre at the edges: the position at a corner, brought back to the middle
            Esquinas(p, t);
            Flecha_Recta(p, 17, 17, 11, 11, t);
            p.Disco(18, 18, 2.6, a);
            return true;
        case 219:  // leave the map where it is: the position moving off the view's corner
            Esquinas(p, t);
            p.Disco(16, 16, 2.6, a);
            Flecha_Recta(p, 16, 16, 23, 23, t);
            return true;
        case 229:  // mark and name: the pin with its label
            Chincheta(p, 8, 22, 4, t, fondo);
            p.Caja(13, 5, 22, 7, a);
            p.Caja(13, 10, 20, 12, a);
            return true;
        case 205:  // mark position
            Chincheta(p, 12, 22, 5.5, t, fondo);
            return true;
        case 220:  // restart the route: back to the start
            p.Caja(4, 5, 7, 19, t);
            p.Poligono({{8, 12}, {19, 4}, {19, 20}}, a);
            return true;
        case 3001:  // the destinations: a flag on a pin
            Chincheta(p, 10, 23, 5, t, fondo);
            p.Linea({{15, 2}, {15, 13}}, 1.8, t);
            p.Poligono({{15.8, 2}, {22, 4.5}, {15.8, 7}}, t);
            return true;
        case 3002:  // home
        case 185:
            Casa(p, 2, 2, 20, t, fondo);
            if (comanda == 185) p.Disco(18.5, 6, 2.8, a);
            return true;
        case 271:  // go home: the house and an arrow to it
            Casa(p, 8, 6, 15, t, fondo);
            Flecha_Recta(p, 1, 18, 9, 18, a);
            return true;
        case 278:  // home from an address: the house and the text of the address
            Casa(p, 1, 2, 13, t, fondo);
            Renglones(p, 11, 16, 2, 11, a);
            return true;
        case 279:  // home on the map: the house on a pin
            Chincheta(p, 12, 23, 6.5, t, fondo);
            Casa(p, 8.2, 6.4, 7.6, fondo, t);
            return true;
        case 367:  // the destinations manager: the house and the star over a list
        case 2519:
            Casa(p, 1, 1, 11, t, fondo);
            Estrella(p, 18, 6.5, 5.5, a);
            Renglones(p, 3, 15.5, 2, 18, t);
            return true;
        case 272:  // address search: the lens over an address
            Renglones(p, 2, 4, 3, 13, a);
            Lupa(p, 14, 14, 4.8, t);
            return true;
        case 2463:  // the POIs nearby: the pin inside the circle round the position
            p.Anillo(12, 13, 9.5, 1.6, a);
            Chincheta(p, 12, 19, 5, t, fondo);
            return true;
        case 2528:  // POIs by name: the pin and the name's letters
            Chincheta(p, 7, 21, 4.5, t, fondo);
            p.Linea({{13, 20}, {16, 8}, {19, 20}}, 2.2, a);
            p.Linea({{14.3, 15.5}, {17.7, 15.5}}, 2, a);
            return true;
        case 2508:  // the map's POIs: pins over the folded map
            p.Poligono({{2, 7}, {8, 5}, {16, 7}, {22, 5}, {22, 21}, {16, 23}, {8, 21}, {2, 23}}, t);
            Chincheta(p, 8, 16, 3.5, fondo, t);
            Chincheta(p, 16, 20, 3.5, a, t);
            return true;
        case 274:  // favourites: the star
            Estrella(p, 12, 12.5, 10.5, t);
            Estrella(p, 12, 13, 4.5, a);
            return true;
        case 273:  // recent destinations: the clock and its turning arrow
            Reloj(p, 13, 12, 8.5, t, a);
            Punta(p, 4.5, 12, 90, t);
            return true;
        case 275:  // choose on the map: the pointer on the map
            p.Poligono({{2, 7}, {8, 5}, {16, 7}, {22, 5}, {22, 21}, {16, 23}, {8, 21}, {2, 23}}, t);
            p.Poligono({{8, 7}, {8, 20}, {11.5, 16.8}, {14, 22}, {16.2, 21}, {13.7, 15.8}, {18, 15.8}}, fondo);
            p.Disco(8, 7, 2, a);
            return true;
        case 2470:  // bearing and distance: the compass needle and the ruler of the distance
            p.Poligono({{7, 2}, {10.5, 12}, {3.5, 12}}, a);
            p.Poligono({{3.5, 12}, {10.5, 12}, {7, 22}}, t);
            p.Linea({{14, 20}, {22, 4}}, 2.2, t);
            for (double k : {0.25, 0.5, 0.75}) p.Linea({{14 + 8 * k, 20 - 16 * k}, {16 + 8 * k, 21 - 16 * k}}, 1.4, t);
            return true;
        case 2465:  // the itinerary: stops joined by the route
            p.Linea({{5, 20}, {12, 13}, {7, 6}, {19, 4}}, 2, t);
            p.Disco(5, 20, 2.8, t);
            p.Disco(12, 13, 2.8, t);
            p.Disco(7, 6, 2.8, t);
            p.Linea({{19, 2}, {19, 9}}, 1.6, t);
            p.Poligono({{19.6, 2}, {23, 3.5}, {19.6, 5}}, t);
            p.Disco(5, 20, 1.2, a);
            p.Disco(12, 13, 1.2, a);
            p.Disco(7, 6, 1.2, a);
            return true;
        case 807:  // the route simulator: a play button on the road
            p.Poligono({{9, 2}, {15, 2}, {22, 22}, {2, 22}}, t);
            p.Poligono({{9.5, 8}, {17, 13}, {9.5, 18}}, a);
            return true;
        case 223:  // cancel the route: the flag struck out
            p.Linea({{6, 3}, {6, 22}}, 2.4, t);
            p.Poligono({{7, 3}, {20, 7.5}, {7, 12}}, t);
            p.Linea({{3, 21}, {21, 3}}, 2.6, t == kVerdeOscuro ? kRojo : a);
            return true;
        case 3009:  // my data: the folder with a pin
            Carpeta_Glifo(p, t, a);
            Chincheta(p, 12, 19, 3.4, t, a);
            return true;
        case 405:  // the waypoint files: pins in a tree
        case 702:
        case 802:
        case 126:
            p.Linea({{4, 3}, {4, 20}}, 1.6, t);
            for (double y : {7.0, 13.5, 20.0}) p.Linea({{4, y}, {9, y}}, 1.6, t);
            if (comanda == 405) {
                Chincheta(p, 13, 10, 3, a, fondo);
                Chincheta(p, 19, 22, 3, a, fondo);
            } else if (comanda == 702) {
                p.Linea({{10, 10}, {13, 5}, {17, 9}, {22, 4}}, 2.2, a);
                p.Linea({{10, 22}, {13, 17}, {17, 21}, {22, 16}}, 2.2, a);
            } else if (comanda == 802) {
                p.Linea({{10, 9}, {22, 5}}, 2, a);
                p.Disco(10, 9, 2.2, a);
                p.Disco(22, 5, 2.2, a);
                p.Linea({{10, 21}, {22, 17}}, 2, a);
                p.Disco(10, 21, 2.2, a);
                p.Disco(22, 17, 2.2, a);
            } else {
                p.Caja(10, 4, 22, 10, a);
                p.Caja(10, 11, 22, 16, t);
                p.Caja(10, 17, 22, 23, a);
            }
            return true;
        case 402:  // open: the folder opening, and what it holds
        case 701:
        case 801:
        case 301:
        case 554:
            p.Poligono({{2, 5}, {9, 5}, {11, 7.5}, {20, 7.5}, {20, 11}, {2, 11}}, t);
            p.Poligono({{2, 20}, {5, 11}, {23, 11}, {20, 20}}, t);
            if (comanda == 402) Chincheta(p, 13, 19, 3, fondo, t);
            else if (comanda == 701) p.Linea({{7, 18}, {10.5, 13.5}, {14, 17}, {18.5, 13}}, 2, fondo);
            else if (comanda == 801) {
                p.Linea({{8, 17}, {18, 14}}, 1.8, fondo);
                p.Disco(8, 17, 2, fondo);
                p.Disco(18, 14, 2, fondo);
            } else if (comanda == 554) {
                // Any file: a sheet with its corner turned down.
                p.Poligono({{8.5, 12.5}, {13.5, 12.5}, {16, 15}, {15, 19}, {7.5, 19}}, fondo);
                p.Poligono({{13.5, 12.5}, {13, 15}, {16, 15}}, t);
            } else {
                p.Poligono({{7, 13}, {11, 12.5}, {14, 13.5}, {18, 12.5}, {17, 18.5}, {13, 19}, {10, 18}, {6, 18.5}}, fondo);
            }
            p.Caja(16, 2, 22, 5, a);
            return true;
        case 502:  // save the changed files: the disk
            p.Poligono({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}}, t);
            p.Caja(7, 3, 16, 9, fondo);
            p.Caja(12.5, 4, 14.5, 8, t);
            p.Caja(6, 13, 18, 21, a);
            p.Linea({{8, 16}, {16, 16}}, 1.2, t);
            p.Linea({{8, 18.5}, {14, 18.5}}, 1.2, t);
            return true;
        case 682:  // the downloader: the arrow into the tray
            Flecha_Recta(p, 12, 2, 12, 16, a);
            p.Linea({{3, 14}, {3, 21}, {21, 21}, {21, 14}}, 2.4, t);
            return true;
        case 196:  // the store: a bag
            p.Poligono({{4, 8}, {20, 8}, {21, 22}, {3, 22}}, t);
            p.Arco(12, 8, 4.5, 180, 360, 2, a);
            return true;
        case 3004:  // settings: the gear
        case 501:
            Engranaje(p, 12, 12, 7.5, t, fondo);
            if (comanda == 501) p.Disco(12, 12, 2, a);
            return true;
        case 561:  // units: the ruler and its gear
            p.Caja(2, 14, 22, 20, t);
            for (double x : {5.0, 9.0, 13.0, 17.0}) p.Linea({{x, 14}, {x, 17}}, 1.2, fondo);
            Engranaje(p, 12, 6.5, 3.6, a, fondo);
            return true;
        case 1013:  // the receiver's settings: the satellite and the gear
            Satelite(p, t, a);
            Engranaje(p, 18, 19, 3, a, fondo);
            return true;
        case 187:  // brightness: the sun
            p.Disco(12, 12, 5, a);
            for (int k = 0; k < 8; ++k) {
                const double g = k * std::acos(-1.0) / 4, c = std::cos(g), n = std::sin(g);
                p.Linea({{12 + c * 7.5, 12 + n * 7.5}, {12 + c * 10.5, 12 + n * 10.5}}, 2, t);
            }
            return true;
        case 562:  // the sound settings: the speaker and the gear
            Altavoz(p, t);
            Engranaje(p, 18, 16, 3.6, a, fondo);
            return true;
        case 596:  // the power settings: a battery standing
            p.Caja(7, 4, 17, 22, t);
            p.Caja(10, 2, 14, 4, t);
            p.Caja(9, 14, 15, 20, a);
            return true;
        case 199:  // language: the speech bubbles
            p.Poligono({{2, 3}, {14, 3}, {14, 11}, {7, 11}, {4, 14}, {4, 11}, {2, 11}}, t);
            p.Poligono({{10, 13}, {22, 13}, {22, 20}, {20, 20}, {20, 23}, {17, 20}, {10, 20}}, a);
            return true;
        case 546:  // keys: a key cap and its letter
            p.Caja(3, 4, 21, 20, t);
            p.Caja(5, 6, 19, 16, fondo);
            p.Linea({{8.5, 14.5}, {12, 7}, {15.5, 14.5}}, 2.4, t);
            p.Linea({{10, 12}, {14, 12}}, 2, t);
            p.Caja(3, 20, 21, 22, a);
            return true;
        case 508:  // the toolbar editor: the bar and the pencil
            p.Linea({{2, 4}, {22, 4}, {22, 11}, {2, 11}, {2, 4}}, 1.8, t);
            for (double x : {4.0, 9.0, 14.0}) p.Caja(x, 6, x + 3.5, 9, t);
            p.Linea({{8, 22}, {19, 12}}, 3, a);
            p.Poligono({{6, 23}, {7, 20}, {9, 22}}, t);
            return true;
        case 147:  // skins: the palette
            p.Disco(12, 12, 10, t);
            p.Disco(16, 16, 2.5, fondo);
            p.Disco(7, 9, 2, a);
            p.Disco(12, 6, 2, a);
            p.Disco(17, 9, 2, a);
            return true;
        case 595:  // reset the menus: the list and the arrow going back
            Renglones(p, 3, 5, 3, 10, t);
            p.Arco(15, 15, 5.5, 180, 450, 2.2, a);
            Punta(p, 9.5, 15, 270, a);
            return true;
        case 397:  // empty the web-map disk cache: a stack of map tiles and a cross
            p.Linea({{3, 8}, {14, 8}, {14, 19}, {3, 19}, {3, 8}}, 1.8, t);
            p.Linea({{6, 5}, {17, 5}, {17, 16}}, 1.8, t);
            p.Linea({{9, 2}, {20, 2}, {20, 13}}, 1.8, t);
            p.Linea({{13, 13}, {22, 22}}, 2.6, a);
            p.Linea({{22, 13}, {13, 22}}, 2.6, a);
            return true;
        case 3005:  // the device
            Aparato(p, t, fondo);
            p.Disco(12, 10, 2.5, a);
            return true;
        case 600:  // the status page: the device and its gauges
            Aparato(p, t, fondo);
            p.Caja(9, 10, 10.5, 15, a);
            p.Caja(11.5, 7, 13, 15, a);
            p.Caja(14, 12, 15.5, 15, a);
            return true;
        case 232:  // the satellites
            Satelite(p, t, a);
            return true;
        case 1001:  // the tracks down from the receiver: the satellite, the arrow down
            Satelite(p, t, a);
            Flecha_Recta(p, 18, 10, 18, 23, a);
            return true;
        case 1006:  // the route up to the receiver: the route, the arrow up
        case 1003:  // the routes down from it: the route, the arrow down
            p.Linea({{3, 21}, {8, 14}, {12, 17}}, 2, t);
            p.Disco(3, 21, 2, t);
            p.Disco(12, 17, 2, t);
            if (comanda == 1006)
                Flecha_Recta(p, 18, 22, 18, 4, a);
            else
                Flecha_Recta(p, 18, 4, 18, 22, a);
            return true;
        case 1005:  // the waypoints up to the receiver: the pin, the arrow up
        case 1002:  // the waypoints down from it: the pin, the arrow down
            Chincheta(p, 8, 21, 4.2, t, fondo);
            if (comanda == 1005)
                Flecha_Recta(p, 18, 22, 18, 4, a);
            else
                Flecha_Recta(p, 18, 4, 18, 22, a);
            return true;
        case 1010:  // the receiver's identity: the satellite and the i
            Satelite(p, t, a);
            p.Disco(19, 14.5, 1.5, a);
            p.Caja(17.8, 17, 20.2, 23, a);
            return true;
        case 2434:  // the volume: the speaker and its waves
            Altavoz(p, t);
            p.Arco(12, 12, 4.5, -45, 45, 1.8, a);
            p.Arco(12, 12, 8.5, -50, 50, 1.8, a);
            return true;
        case 2420:  // sound off: the speaker and the cross
            Altavoz(p, t);
            p.Linea({{15, 8}, {22, 16}}, 2.2, t == kVerdeOscuro ? kRojo : a);
            p.Linea({{22, 8}, {15, 16}}, 2.2, t == kVerdeOscuro ? kRojo : a);
            return true;
        case 188:  // where I am: the position's arrow inside its circle
            p.Anillo(12, 12, 10, 1.8, a);
            p.Poligono({{12, 4}, {18, 19}, {12, 15}, {6, 19}}, t);
            return true;
        case 193:  // the data panels: a screen of fields
            p.Caja(2, 3, 22, 21, t);
            p.Caja(4, 5, 11.5, 11.5, a);
            p.Caja(12.5, 5, 20, 11.5, fondo);
            p.Caja(4, 12.5, 11.5, 19, fondo);
            p.Caja(12.5, 12.5, 20, 19, a);
            return true;
        case 551:  // lock the screen
            Candado(p, t, fondo);
            p.Disco(12, 16.5, 1.7, a);
            return true;
        case 550:  // screenshot: the camera and the frame
            Esquinas(p, a);
            p.Poligono({{5, 9}, {9, 9}, {10.5, 7}, {13.5, 7}, {15, 9}, {19, 9}, {19, 18}, {5, 18}}, t);
            p.Disco(12, 13.5, 2.8, fondo);
            return true;
        case 128:  // full screen: the four corners pointing out
            Flecha_Recta(p, 8.5, 8.5, 2, 2, t);
            Flecha_Recta(p, 15.5, 8.5, 22, 2, t);
            Flecha_Recta(p, 8.5, 15.5, 2, 22, t);
            Flecha_Recta(p, 15.5, 15.5, 22, 22, t);
            p.Disco(12, 12, 2.2, a);
            return true;
        case 184:  // rotate the screen: the device turning
            p.Caja(8, 3, 16, 21, t);
            p.Caja(9.5, 5, 14.5, 17, fondo);
            p.Arco(12, 12, 10.5, 200, 300, 2, a);
            Punta(p, 12 + 10.5 * std::cos(300 * std::acos(-1.0) / 180),
                  12 + 10.5 * std::sin(300 * std::acos(-1.0) / 180), 30, a);
            return true;
        case 577:  // the interface's state: the window and its pulse
            p.Linea({{2, 4}, {22, 4}, {22, 20}, {2, 20}, {2, 4}}, 2, t);
            p.Linea({{4, 13}, {8, 13}, {10, 8}, {13, 17}, {15, 11}, {20, 11}}, 1.8, a);
            return true;
        case 3013:  // the map's own commands: the folded map
            p.Poligono({{2, 5}, {8, 3}, {16, 5}, {22, 3}, {22, 19}, {16, 21}, {8, 19}, {2, 21}}, t);
            p.Linea({{8, 3}, {8, 19}}, 1.2, fondo);
            p.Linea({{16, 5}, {16, 21}}, 1.2, fondo);
            p.Linea({{4, 15}, {10, 9}, {14, 13}, {20, 7}}, 2, a);
            return true;
        case 1505:  // the help: the question mark in its disc
            p.Disco(12, 12, 10, t);
            p.Arco(12, 9, 3.8, 180, 405, 2.4, fondo);
            p.Linea({{12, 12.5}, {12, 15}}, 2.4, fondo);
            p.Disco(12, 18.5, 1.5, a);
            return true;
        case 1504:  // about: the i in its disc
            p.Disco(12, 12, 10, t);
            p.Disco(12, 6.8, 1.7, a);
            p.Caja(10.7, 10, 13.3, 18.5, fondo);
            return true;
        case 506:  // quit: the door and the way out
            p.Linea({{13, 3}, {4, 3}, {4, 21}, {13, 21}}, 2.4, t);
            Flecha_Recta(p, 9, 12, 22, 12, a);
            return true;
        default:
            return false;
    }
}

// One of a command's three forms: at rest (dark strokes, green accent), pressed (white on the
// green of a pressed button) and disabled (grey).
enum TForma { kReposo, kPulsado, kInactivo };

bool Pinta_Comanda(TPluma& p, int comanda, TForma f) {
    switch (f) {
        case kReposo:
            return Glifo(p, comanda, kVerdeOscuro, kVerde, kBlanco);
        case kPulsado:
            p.dc.SetPen(kVerde, 1, 0);
            p.dc.SetBrush(kVerde);
            p.dc.Rectangle_Arrodonit(TRectIG(p.P(0, 0).x, p.P(0, 0).y, p.P(24, 24).x, p.P(24, 24).y), p.G(4));
            return Glifo(p, comanda, kBlanco, kVerdeClaro, kVerde);
        case kInactivo:
            return Glifo(p, comanda, kGris, kGris, kBlanco);
    }
    return false;
}

// A picture with a true alpha channel: drawn four times larger over black and over white, the
// difference gives each pixel's coverage, then averaged down. RGBA rows, top first.
std::vector<uint8_t> Con_Alfa(int w, int h, const std::function<void(IDC&, int)>& pinta) {
    constexpr int F = 4;
    std::vector<uint8_t> capas[2];
    // The bitmaps hold fewer bits than eight a channel: the backgrounds as they read give the scale.
    double fondos[2][3];
    for (int c = 0; c < 2; ++c) {
        TDibIGrasterizable dib;
        dib.Crea(w * F, h * F);
        IDC dc;
        dc.BeginPaint(dib);
        const TColorIG fondo = c ? kBlanco : TColorIG(0, 0, 0);
        dc.SetPen(fondo, 1, 0);
        dc.SetBrush(fondo);
        dc.Rectangle(TRectIG(0, 0, w * F, h * F));
        const TColorIG leido = dc.GetPixel(TPointIG(0, 0));
        fondos[c][0] = leido.Red(), fondos[c][1] = leido.Green(), fondos[c][2] = leido.Blue();
        pinta(dc, F);
        capas[c].resize(static_cast<size_t>(w) * F * h * F * 3);
        for (int y = 0; y < h * F; ++y)
            for (int x = 0; x < w * F; ++x) {
                const TColorIG px = dc.GetPixel(TPointIG(x, y));
                uint8_t* q = &capas[c][(static_cast<size_t>(y) * w * F + x) * 3];
                q[0] = static_cast<uint8_t>(px.Red());
                q[1] = static_cast<uint8_t>(px.Green());
                q[2] = static_cast<uint8_t>(px.Blue());
            }
        dc.EndPaint();
    }
    const double* negro = fondos[0];
    const double* blanco = fondos[1];
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double suma[3] = {0, 0, 0}, alfa = 0;
            for (int j = 0; j < F; ++j)
                for (int i = 0; i < F; ++i) {
                    const size_t k = (static_cast<size_t>(y * F + j) * w * F + x * F + i) * 3;
                    const uint8_t* n = &capas[0][k];
                    const uint8_t* b = &capas[1][k];
                    double claro = 0;
                    for (int c = 0; c < 3; ++c) claro += (b[c] - n[c]) / (blanco[c] - negro[c]);
                    const double a = std::clamp(255.0 * (1.0 - claro / 3.0), 0.0, 255.0);
                    alfa += a;
                    // Over black: the colour times its coverage.
                    for (int c = 0; c < 3; ++c) suma[c] += (n[c] - negro[c]) * 255.0 / (blanco[c] - negro[c]);
                }
            uint8_t* o = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c)
                o[c] = alfa > 0
                           ? static_cast<uint8_t>(std::clamp(std::lround(suma[c] * 255.0 / alfa), 0L, 255L))
                           : 0;
            o[3] = static_cast<uint8_t>(std::lround(alfa / (F * F)));
        }
    return rgba;
}

bool Escribe_RGBA(const fs::path& fichero, int w, int h, const std::vector<uint8_t>& rgba) {
    DString error;
    const bool ok = Escribe_PNG_Filas(
        fichero.string().c_str(), w, h, true, [&](int y) { return &rgba[static_cast<size_t>(y) * w * 4]; },
        &error);
    if (!ok) std::fprintf(stderr, "genera_skin: %s: %s\n", fichero.string().c_str(), error.c_str());
    return ok;
}

// The commands of the shipped menus, each with its cell in the toolbar strip (and the cell of its
// ticked state where it has one of its own).
struct TIconoComanda {
    int comanda;
    int celda, celda_marcada;
};
const TIconoComanda kIconos[] = {
    {101, 4, -1},   {102, 3, -1},    {103, 18, -1},  {104, 5, -1},   {105, 6, -1},   {106, 7, -1},   {107, 38, -1},
    {108, 50, -1},  {109, 51, -1},   {110, 49, -1},  {111, 61, -1},  {112, 8, -1},   {113, 75, -1},  {114, 74, -1},
    {116, 223, -1}, {201, 14, 29},   {202, 19, -1},  {203, 52, -1},  {204, 53, -1},  {205, 54, -1},  {206, 22, -1},
    {209, 55, -1},  {210, 56, -1},   {211, 20, -1},  {212, 57, -1},  {216, 26, -1},  {217, 25, -1},  {218, 27, -1},
    {219, 21, -1},  {220, 30, -1},
    // The destinations, the data, the settings, the device and the help, each in its cell of the strip
    // (the units' settings share the settings' cell).
    {3001, 285, -1}, {272, 284, -1},   {2463, 293, -1}, {2528, 294, -1}, {2508, 295, -1}, {274, 296, -1},  {273, 297, -1},
    {275, 298, -1},  {2470, 299, -1},  {2465, 286, -1}, {807, 261, -1}, {223, 123, -1}, {3002, 287, -1}, {271, 300, -1},
    {185, 301, -1},  {278, 302, -1},   {279, 303, -1},  {367, 304, -1},  {3009, 289, -1}, {405, 13, -1},  {702, 12, -1},
    {802, 66, -1},  {126, 180, -1},  {402, 62, -1},  {701, 1, -1},   {801, 16, -1},  {301, 132, -1}, {554, 163, -1}, {502, 40, -1},
    {682, 305, -1},  {196, 306, -1},   {3004, 290, -1}, {501, 36, -1},  {561, -1, -1},  {1013, 307, -1}, {187, 308, -1},
    {562, 309, -1},  {596, 310, -1},   {199, 311, -1},  {546, 312, -1},  {508, 313, -1},  {147, 314, -1},  {595, 315, -1},
    {397, 324, -1},
    {3005, 291, -1}, {600, 316, -1},   {232, 317, -1},  {2434, 318, -1}, {2420, 92, -1}, {188, 319, -1},  {193, 320, -1},
    {551, 321, -1},  {550, 101, -1},  {128, 238, -1}, {184, 322, -1},  {577, 323, -1},  {3013, 288, -1}, {1505, 141, -1},
    {1504, 292, -1}, {506, 39, -1},  {1001, 37, -1},  {1006, 73, -1},
    {1002, 71, -1},  {1003, 70, -1},  {1005, 72, -1},  {1010, 325, -1},
    // The map page's buttons and the off-road menus' marking, recording, north-up and rotating commands.
    {142, 35, -1},  {221, 65, 23},   {229, 54, -1},  {2512, 135, -1}};
constexpr int kCeldaStrip = 16;

// "commonCommand<n>", its "Pressed" and "Disabled" forms at 32 x 32, and the toolbar strip
// "toolbar_quorv_zl" of 16 x 16 cells (a ticked cell shows the pressed form).
bool Iconos_Comandas(const fs::path& dir) {
    static const struct {
        TForma forma;
        const char* sufijo;
    } kFormas[] = {{kReposo, ""}, {kPulsado, "Pressed"}, {kInactivo, "Disabled"}};
    for (const TIconoComanda& i : kIconos)
        for (const auto& f : kFormas) {
            bool hay = true;
            const auto rgba = Con_Alfa(32, 32, [&](IDC& dc, int F) {
                TPluma p{dc, 0, 0, 32.0 * F / 24.0};
                hay = Pinta_Comanda(p, i.comanda, f.forma);
            });
            if (!hay) {
                std::fprintf(stderr, "genera_skin: no glyph for command %d\n", i.comanda);
                return false;
            }
            if (!Escribe_RGBA(dir / ("commonCommand" + std::to_string(i.comanda) + f.sufijo + ".png"), 32, 32,
                              rgba))
                return false;
        }
    int celdas = 0;
    for (const TIconoComanda& i : kIconos) celdas = std::max({celdas, i.celda + 1, i.celda_marcada + 1});
    const int w = celdas * kCeldaStrip;
    const auto tira = Con_Alfa(w, kCeldaStrip, [&](IDC& dc, int F) {
        for (const TIconoComanda& i : kIconos) {
            if (i.celda < 0) continue;
            // A little margin: at 16 pixels the strokes would touch the cell's edge.
            TPluma p{dc, (i.celda * kCeldaStrip + 1) * F, F, 14.0 * F / 24.0};
            Pinta_Comanda(p, i.comanda, kReposo);
            if (i.celda_marcada >= 0) {
                TPluma q{dc, (i.celda_marcada * kCeldaStrip + 1) * F, F, 14.0 * F / 24.0};
                Pinta_Comanda(q, i.comanda, kPulsado);
            }
        }
    });
    return Escribe_RGBA(dir / "toolbar_quorv_zl.png", w, kCeldaStrip, tira);
}

}  // namespace

// ---- the main menu's icons and the pictures of the lock and battery pages --------------------------

// The menu grid's cell of 64 x 64: a rounded tile with the command's glyph inside it. At rest a
// white tile ringed in light green with the dark glyph; checked (and the next-page icon pressed)
// the accent tile with the white glyph. Both keep a light and a dark part, so that the night
// themes' dimming leaves the glyph readable over a dark page.
constexpr int kIconoMenu = 64;

void Baldosa(TPluma& p, bool marcada) {
    const TRectIG fuera(p.P(0.5, 0.5).x, p.P(0.5, 0.5).y, p.P(23.5, 23.5).x, p.P(23.5, 23.5).y);
    const TRectIG dentro(p.P(1.5, 1.5).x, p.P(1.5, 1.5).y, p.P(22.5, 22.5).x, p.P(22.5, 22.5).y);
    p.dc.SetPen(marcada ? kVerdeOscuro : kVerdeClaro, 1, 0);
    p.dc.SetBrush(marcada ? kVerdeOscuro : kVerdeClaro);
    p.dc.Rectangle_Arrodonit(fuera, p.G(5));
    p.dc.SetPen(marcada ? kVerde : kBlanco, 1, 0);
    p.dc.SetBrush(marcada ? kVerde : kBlanco);
    p.dc.Rectangle_Arrodonit(dentro, p.G(4));
}

// The next page: two chevrons pointing on.
void Siguiente(TPluma& p, const TColorIG& t, const TColorIG& a) {
    p.Linea({{5, 4}, {13, 12}, {5, 20}}, 3, t);
    p.Linea({{12, 4}, {20, 12}, {12, 20}}, 3, a);
}

std::vector<uint8_t> Icono_Menu(int comanda, bool marcada, bool& hay, int lado = kIconoMenu) {
    return Con_Alfa(lado, lado, [&](IDC& dc, int F) {
        TPluma tile{dc, 0, 0, lado * F / 24.0};
        Baldosa(tile, marcada);
        // The glyph in the middle five eighths of the tile.
        TPluma g{dc, lado * 3 / 16 * F, lado * 3 / 16 * F, lado * 5.0 / 8.0 * F / 24.0};
        const TColorIG t = marcada ? kBlanco : kVerdeOscuro, a = marcada ? kVerdeClaro : kVerde;
        if (comanda < 0) {
            Siguiente(g, t, a);
            hay = true;
        } else {
            hay = Glifo(g, comanda, t, a, marcada ? kVerde : kBlanco);
        }
    });
}

// "pageMenuIcon<n>" and "pageMenuIcon<n>Checked" for every command the shipped menus hold, their
// small forms "Small" and "SmallPressed" for a bottom bar, and the next-page icon "pageMenuIcon-2"
// with its "Pressed" form.
bool Iconos_Menu(const fs::path& dir) {
    for (const TIconoComanda& i : kIconos)
        for (bool marcada : {false, true}) {
            bool hay = false;
            const auto rgba = Icono_Menu(i.comanda, marcada, hay);
            if (!hay) return false;
            const std::string n = "pageMenuIcon" + std::to_string(i.comanda) + (marcada ? "Checked" : "");
            if (!Escribe_RGBA(dir / (n + ".png"), kIconoMenu, kIconoMenu, rgba)) return false;
            // The small form of a bottom bar's button, 40 x 40.
            const auto chico = Icono_Menu(i.comanda, marcada, hay, 40);
            const std::string s = "pageMenuIcon" + std::to_string(i.comanda) + "Small" + (marcada ? "Pressed" : "");
            if (!Escribe_RGBA(dir / (s + ".png"), 40, 40, chico)) return false;
        }
    for (bool pulsado : {false, true}) {
        bool hay = false;
        const auto rgba = Icono_Menu(-2, pulsado, hay);
        if (!Escribe_RGBA(dir / (std::string("pageMenuIcon-2") + (pulsado ? "Pressed" : "") + ".png"), kIconoMenu,
                          kIconoMenu, rgba))
            return false;
    }
    return true;
}

// A battery lying on its side, 96 x 96: the body, the terminal and the charge left, amber when low,
// and red, body and all, when critical.
void Bateria(TPluma& p, bool critica) {
    const TColorIG carga = critica ? kRojo : kAmbar, cuerpo = critica ? kRojo : kVerdeOscuro;
    // A light disc behind, so that the night themes' dimming leaves it standing out of a dark page.
    p.Disco(12, 12, 11.5, kVerdeClaro);
    p.Caja(3, 8, 19, 16, cuerpo);
    p.Caja(4.2, 9.2, 17.8, 14.8, kBlanco);
    p.Caja(19, 10, 21, 14, cuerpo);
    p.Caja(5.2, 10.2, critica ? 7 : 9.4, 13.8, carga);
}

// A padlock, 96 x 96: the shackle over the body with its keyhole.
void Candado(TPluma& p) {
    p.Disco(12, 12, 11.5, kVerdeClaro);
    p.Arco(12, 9, 5, 180, 360, 2.6, kVerdeOscuro);
    p.Linea({{7, 9}, {7, 12}}, 2.6, kVerdeOscuro);
    p.Linea({{17, 9}, {17, 12}}, 2.6, kVerdeOscuro);
    p.dc.SetPen(kVerde, 1, 0);
    p.dc.SetBrush(kVerde);
    p.dc.Rectangle_Arrodonit(TRectIG(p.P(4, 11).x, p.P(4, 11).y, p.P(20, 22).x, p.P(20, 22).y), p.G(2));
    p.Disco(12, 15.5, 1.8, kBlanco);
    p.Caja(11.3, 16, 12.7, 19, kBlanco);
}

// The skin chooser's preview of this skin: a handheld showing the map page, its green title, the
// road with the position and the two buttons of the bar.
void Vista_Previa(TPluma& p) {
    p.dc.SetPen(kVerdeOscuro, 1, 0);
    p.dc.SetBrush(kVerdeOscuro);
    p.dc.Rectangle_Arrodonit(TRectIG(p.P(4, 1).x, p.P(4, 1).y, p.P(20, 23).x, p.P(20, 23).y), p.G(2));
    p.Caja(5, 2, 19, 22, kBlanco);
    p.Caja(5, 2, 19, 5, kVerde);
    p.Caja(7, 3.2, 15, 3.8, kBlanco);
    p.Caja(5, 5, 19, 18.5, TColorIG(240, 244, 232));
    p.Linea({{8, 18.5}, {11, 13}, {11, 10}, {16, 5}}, 1.6, TColorIG(255, 193, 7));
    p.Disco(11, 12.5, 1.6, kVerdeOscuro);
    p.Caja(5.5, 19, 11.7, 21.5, kVerde);
    p.Caja(12.3, 19, 18.5, 21.5, kVerde);
}

bool Pinturas_Paginas(const fs::path& dir) {
    const struct {
        const char* nombre;
        std::function<void(TPluma&)> pinta;
    } kPinturas[] = {{"pageBatteryLowImageLow", [](TPluma& p) { Bateria(p, false); }},
                     {"pageBatteryLowImageCritical", [](TPluma& p) { Bateria(p, true); }},
                     {"pageBlockerLock", [](TPluma& p) { Candado(p); }},
                     {"skinPreview", [](TPluma& p) { Vista_Previa(p); }}};
    for (const auto& k : kPinturas) {
        const auto rgba = Con_Alfa(96, 96, [&](IDC& dc, int F) {
            TPluma p{dc, 0, 0, 96.0 * F / 24.0};
            k.pinta(p);
        });
        if (!Escribe_RGBA(dir / (std::string(k.nombre) + ".png"), 96, 96, rgba)) return false;
    }
    return true;
}

// ---- the data panels' page templates, 64 x 64 -----------------------------------------------------

// A page of the template: its rows of field boxes as the layout places them, the large ones amber.
bool Plantillas_Paneles(const fs::path& dir) {
    struct Fila {
        int cajas;
        bool grande;
    };
    const std::vector<Fila> kFilas[5] = {{{1, true}, {2, false}, {2, false}},
                                         {{2, false}, {2, false}, {2, false}, {2, false}},
                                         {{2, false}, {3, false}, {1, true}, {1, false}},
                                         {{2, false}, {1, true}, {2, false}},
                                         {{2, false}, {1, true}, {1, true}}};
    for (int t = 0; t < 5; ++t) {
        const auto rgba = Con_Alfa(64, 64, [&](IDC& dc, int F) {
            TPluma p{dc, 0, 0, 64.0 * F / 24.0};
            p.dc.SetPen(kVerdeOscuro, 1, 0);
            p.dc.SetBrush(kVerdeOscuro);
            p.dc.Rectangle_Arrodonit(TRectIG(p.P(2, 1).x, p.P(2, 1).y, p.P(22, 23).x, p.P(22, 23).y), p.G(2));
            p.Caja(3, 2, 21, 22, kFondo);
            double peso = 0;
            for (const Fila& f : kFilas[t]) peso += f.grande ? 2 : 1;
            const double alto = 18.5 / peso;
            double y = 3;
            for (const Fila& f : kFilas[t]) {
                const double h = alto * (f.grande ? 2 : 1);
                const double ancho = 16.5 / f.cajas;
                for (int i = 0; i < f.cajas; ++i) {
                    const double x = 4 + ancho * i;
                    p.Caja(x, y, x + ancho - 0.8, y + h - 0.8, kVerde);
                    p.Caja(x + 0.5, y + 0.5, x + ancho - 1.3, y + h - 1.3, f.grande ? kAmbar : kBlanco);
                }
                y += h;
            }
        });
        if (!Escribe_RGBA(dir / ("pagePolivalentDataTemplate" + std::to_string(t) + ".png"), 64, 64, rgba))
            return false;
    }
    return true;
}

// ---- the list pages' element icons (32 x 32 cells of "toolbar_quorv_zl2") and the flags ----------

// Points of a polyline or polygon, moved into cell k.
std::vector<TPointIG> En_Celda(int k, std::initializer_list<TPointIG> p) {
    std::vector<TPointIG> r;
    for (const TPointIG& q : p) r.emplace_back(q.x + 32 * k, q.y);
    return r;
}

void Linea(TLienzo& l, const std::vector<TPointIG>& p, const TColorIG& c, int ancho) {
    l.dc.SetPen(c, ancho, 0);
    l.dc.Polyline(p.data(), static_cast<int>(p.size()), nullptr, ancho, true);
}

void Poligono(TLienzo& l, const std::vector<TPointIG>& p, const TColorIG& relleno) {
    l.Relleno(relleno);
    l.dc.Polygon(p.data(), static_cast<int>(p.size()), true);
}

// A waypoint's pin: a round head over a point, at (x, y) of its tip.
void Pin(TLienzo& l, int x, int y, int r, const TColorIG& c) {
    Poligono(l, {TPointIG(x - r, y - 2 * r), TPointIG(x + r, y - 2 * r), TPointIG(x, y)}, c);
    l.Relleno(c);
    l.dc.CircleSolid(TPointIG(x, y - 2 * r), static_cast<float>(r));
    l.Relleno(kBlanco);
    l.dc.CircleSolid(TPointIG(x, y - 2 * r), static_cast<float>(r) / 2.5f);
}

// Cell k of the element icons. The cells the elements name: 1 elevation, 2 map tiles, 3 track,
// 5 route, 6 layer, 7 fleet, 9 folder, 12 the selected layer, 26 the track being recorded,
// 28 flights, 29 waypoint files, 30 route files; every other cell is a document.
void Icono_Elemento(TLienzo& l, int k) {
    const int x = 32 * k;
    switch (k) {
        case 1:
            Poligono(l, En_Celda(k, {TPointIG(2, 27), TPointIG(12, 9), TPointIG(17, 17), TPointIG(22, 11), TPointIG(30, 27)}), kVerde);
            Poligono(l, En_Celda(k, {TPointIG(9, 14), TPointIG(12, 9), TPointIG(15, 14)}), kBlanco);
            break;
        case 2:
            Poligono(l, En_Celda(k, {TPointIG(3, 7), TPointIG(11, 4), TPointIG(21, 7), TPointIG(29, 4), TPointIG(29, 25), TPointIG(21, 28), TPointIG(11, 25), TPointIG(3, 28)}), kVerdeClaro);
            Linea(l, En_Celda(k, {TPointIG(11, 4), TPointIG(11, 25)}), kVerdeOscuro, 2);
            Linea(l, En_Celda(k, {TPointIG(21, 7), TPointIG(21, 28)}), kVerdeOscuro, 2);
            Linea(l, En_Celda(k, {TPointIG(5, 20), TPointIG(13, 14), TPointIG(19, 18), TPointIG(27, 10)}), kRojo, 2);
            break;
        case 3:
        case 26:
            Linea(l, En_Celda(k, {TPointIG(4, 26), TPointIG(10, 14), TPointIG(17, 20), TPointIG(22, 8), TPointIG(28, 6)}), kVerde, 3);
            l.Relleno(kVerdeOscuro);
            l.dc.CircleSolid(TPointIG(x + 4, 26), 3.0f);
            l.Relleno(k == 26 ? kRojo : kVerdeOscuro);
            l.dc.CircleSolid(TPointIG(x + 27, 6), k == 26 ? 4.5f : 3.0f);
            break;
        case 5:
        case 30:
            Linea(l, En_Celda(k, {TPointIG(5, 25), TPointIG(13, 12), TPointIG(22, 20), TPointIG(27, 7)}), kVerdeOscuro, 2);
            for (const TPointIG& p : En_Celda(k, {TPointIG(5, 25), TPointIG(13, 12), TPointIG(22, 20)})) {
                l.Relleno(kVerdeOscuro);
                l.dc.CircleSolid(p, 3.5f);
                l.Relleno(kBlanco);
                l.dc.CircleSolid(p, 1.5f);
            }
            // The route's goal, a flag; the file of routes shows a second one.
            Linea(l, En_Celda(k, {TPointIG(27, 3), TPointIG(27, 14)}), kTexto, 2);
            Poligono(l, En_Celda(k, {TPointIG(28, 3), TPointIG(31, 5), TPointIG(28, 8)}), kRojo);
            if (k == 30) {
                Linea(l, En_Celda(k, {TPointIG(4, 4), TPointIG(4, 14)}), kTexto, 2);
                Poligono(l, En_Celda(k, {TPointIG(5, 4), TPointIG(9, 6), TPointIG(5, 8)}), kVerde);
            }
            break;
        case 6:
        case 12:
            for (int i = 2; i >= 0; --i) {
                const int y = 8 + 6 * i;
                Poligono(l, En_Celda(k, {TPointIG(16, y - 6), TPointIG(30, y + 1), TPointIG(16, y + 8), TPointIG(2, y + 1)}),
                         i == 0 ? (k == 12 ? kVerde : kVerdeClaro) : kVerdeOscuro);
            }
            break;
        case 7:
            l.Relleno(kVerde);
            l.dc.Rectangle_Arrodonit(TRectIG(x + 3, 13, x + 29, 23), 3);
            Poligono(l, En_Celda(k, {TPointIG(8, 13), TPointIG(11, 6), TPointIG(21, 6), TPointIG(24, 13)}), kVerdeOscuro);
            l.Relleno(kTexto);
            l.dc.CircleSolid(TPointIG(x + 9, 24), 3.5f);
            l.dc.CircleSolid(TPointIG(x + 23, 24), 3.5f);
            break;
        case 9:
            Poligono(l, En_Celda(k, {TPointIG(2, 7), TPointIG(12, 7), TPointIG(15, 10), TPointIG(30, 10), TPointIG(30, 27), TPointIG(2, 27)}), kAmbar);
            Linea(l, En_Celda(k, {TPointIG(2, 13), TPointIG(30, 13)}), TColorIG(200, 130, 20), 1);
            break;
        case 28:
            Poligono(l, En_Celda(k, {TPointIG(16, 2), TPointIG(19, 12), TPointIG(30, 18), TPointIG(19, 18), TPointIG(18, 26), TPointIG(22, 30), TPointIG(10, 30), TPointIG(14, 26), TPointIG(13, 18), TPointIG(2, 18), TPointIG(13, 12)}), kVerde);
            break;
        case 29:
            Pin(l, x + 10, 28, 5, kVerdeOscuro);
            Pin(l, x + 22, 22, 5, kVerde);
            break;
        case 4:
            Pin(l, x + 16, 29, 7, kVerde);
            break;
        default: {
            // A sheet with a folded corner and two lines of text.
            Poligono(l, En_Celda(k, {TPointIG(6, 2), TPointIG(20, 2), TPointIG(27, 9), TPointIG(27, 30), TPointIG(6, 30)}), kVerdeOscuro);
            Poligono(l, En_Celda(k, {TPointIG(8, 4), TPointIG(19, 4), TPointIG(25, 10), TPointIG(25, 28), TPointIG(8, 28)}), kBlanco);
            Poligono(l, En_Celda(k, {TPointIG(19, 4), TPointIG(25, 10), TPointIG(19, 10)}), kVerdeClaro);
            l.Relleno(kVerdeClaro);
            for (int y : {14, 19, 24}) l.dc.Rectangle(TRectIG(x + 11, y, x + 22, y + 2));
            break;
        }
    }
}

// The flags of the language file's languages, in its order: cell 0 English (a blue field with the
// white and red crosses, straight and diagonal, drawn in the project's own plain form).
void Bandera(TLienzo& l, int k) {
    const int x = 32 * k;
    const TColorIG azul(1, 33, 105), rojo(200, 16, 46);
    l.Relleno(azul);
    l.dc.Rectangle(TRectIG(x, 6, x + 32, 26));
    Linea(l, En_Celda(k, {TPointIG(0, 6), TPointIG(31, 25)}), kBlanco, 4);
    Linea(l, En_Celda(k, {TPointIG(0, 25), TPointIG(31, 6)}), kBlanco, 4);
    Linea(l, En_Celda(k, {TPointIG(0, 6), TPointIG(31, 25)}), rojo, 1);
    Linea(l, En_Celda(k, {TPointIG(0, 25), TPointIG(31, 6)}), rojo, 1);
    l.Relleno(kBlanco);
    l.dc.Rectangle(TRectIG(x + 13, 6, x + 19, 26));
    l.dc.Rectangle(TRectIG(x, 13, x + 32, 19));
    l.Relleno(rojo);
    l.dc.Rectangle(TRectIG(x + 14, 6, x + 18, 26));
    l.dc.Rectangle(TRectIG(x, 14, x + 32, 18));
}

// The file dialog's row pictures: a folder with its tab, a page with a folded corner, and the folder
// with an arrow up for the parent folder button.
void Carpeta(TLienzo& l) {
    const TColorIG ambar(249, 190, 70), borde(176, 120, 20);
    const TPointIG p[6] = {TPointIG(2, 7),   TPointIG(12, 7),  TPointIG(15, 10),
                           TPointIG(30, 10), TPointIG(30, 27), TPointIG(2, 27)};
    l.Borde(borde, ambar);
    l.dc.Polygon(p, 6, true);
    l.Borde(borde, TColorIG(252, 214, 120));
    l.dc.Rectangle(TRectIG(2, 13, 31, 28));
}
void Fichero(TLienzo& l) {
    const TPointIG p[5] = {TPointIG(6, 2), TPointIG(20, 2), TPointIG(27, 9), TPointIG(27, 30), TPointIG(6, 30)};
    l.Relleno(TColorIG(232, 245, 233));
    l.dc.Polygon(p, 5, true);
    // The outline: the edges as bars, the cut corner as a line.
    l.Relleno(kVerdeOscuro);
    l.dc.Rectangle(TRectIG(6, 2, 8, 31));
    l.dc.Rectangle(TRectIG(6, 29, 28, 31));
    l.dc.Rectangle(TRectIG(26, 9, 28, 31));
    l.dc.Rectangle(TRectIG(6, 2, 21, 4));
    const TPointIG corte[2] = {TPointIG(20, 2), TPointIG(27, 9)};
    l.dc.SetPen(kVerdeOscuro, 2, 0);
    l.dc.Polyline(corte, 2, nullptr, 2, true);
    const TPointIG d[3] = {TPointIG(20, 2), TPointIG(20, 9), TPointIG(27, 9)};
    l.Borde(kVerdeOscuro, kVerdeClaro);
    l.dc.Polygon(d, 3, true);
    l.Relleno(kVerde);
    for (int y = 14; y <= 24; y += 5) l.dc.Rectangle(TRectIG(10, y, 24, y + 2));
}
// A funnel: the data tree's filter button, plain, pressed, and with a track's line for categories.
void Embudo(TLienzo& l, const TColorIG& c) {
    const TPointIG p[6] = {TPointIG(3, 5),   TPointIG(29, 5),  TPointIG(19, 16),
                           TPointIG(19, 28), TPointIG(13, 24), TPointIG(13, 16)};
    l.Relleno(c);
    l.dc.Polygon(p, 6, true);
}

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
        // The menus' small check box, ticked: the last resort of a two-state command's picture.
        {"commonCheckBoxSmall", 16, 16,
         [](TLienzo& l) {
             Caja(l, 1, kVerdeOscuro, kBlanco);
             Marca(l, kVerde, 2);
         }},
        {"commonSeparatorBackground", 8, 2,
         [](TLienzo& l) {
             l.Relleno(kVerdeClaro);
             l.dc.Rectangle(TRectIG(0, 0, 8, 2));
         }},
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
        // Tiled across the whole bar (track and arrow column alike): one plain tone, with no edge
        // that would repeat as a grid.
        {"commonScrollBackground", 16, 64,
         [](TLienzo& l) {
             l.Relleno(kFondo);
             l.dc.Rectangle(TRectIG(0, 0, l.W(), l.H()));
         }},
        {"commonScrollInner", 16, 32, [](TLienzo& l) { Caja(l, 1, kVerdeOscuro, kVerde); }},
        {"commonScrollUp", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 0, false); }},
        {"commonScrollUpPressed", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 0, true); }},
        {"commonScrollUpLarge", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 0, false); }},
        {"commonScrollUpLargePressed", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 0, true); }},
        {"commonScrollDown", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 1, false); }},
        {"commonScrollDownPressed", 16, 16, [](TLienzo& l) { Boton_Scroll(l, 1, true); }},
        {"commonScrollDownLarge", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 1, false); }},
        {"commonScrollDownLargePressed", 32, 32, [](TLienzo& l) { Boton_Scroll(l, 1, true); }},
        {"commonScrollTrackHeader", 16, 8,
         [](TLienzo& l) {
             l.Relleno(kVerdeOscuro);
             l.dc.Rectangle_Arrodonit(TRectIG(2, 0, 14, 12), 4);
         }},
        {"commonScrollTrack", 16, 16,
         [](TLienzo& l) {
             l.Relleno(kVerdeOscuro);
             l.dc.Rectangle(TRectIG(2, 0, 14, 16));
         }},
        {"commonScrollTrackFooter", 16, 8,
         [](TLienzo& l) {
             l.Relleno(kVerdeOscuro);
             l.dc.Rectangle_Arrodonit(TRectIG(2, -4, 14, 8), 4);
         }},
        {"commonScrollTrackBack", 16, 16,
         [](TLienzo& l) {
             l.Relleno(kVerdeClaro);
             l.dc.Rectangle(TRectIG(5, 0, 11, 16));
         }},
        {"commonScrollTrackSimple", 16, 32,
         [](TLienzo& l) {
             l.Relleno(kVerde);
             l.dc.Rectangle_Arrodonit(TRectIG(4, 0, 12, 32), 4);
         }},
        {"commonScrollTransparentVerticalBorder", 8, 64,
         [](TLienzo& l) {
             l.Relleno(kTexto);
             l.dc.Rectangle(TRectIG(0, 0, 8, 64));
         }},
        {"commonContextMenuAnimation", 640, 64,
         [](TLienzo& l) {
             for (int k = 0; k < 10; ++k) Marco_Feedback(l, k);
         }},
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
        {"commonInformation", 48, 48,
         [](TLienzo& l) {
             Disco(l, kVerde);
             Letra_I(l, kBlanco);
         }},
        {"commonFolder", 32, 32, [](TLienzo& l) { Carpeta(l); }},
        {"commonFolderParent", 32, 32,
         [](TLienzo& l) {
             Carpeta(l);
             const TPointIG f[7] = {TPointIG(16, 12), TPointIG(23, 19), TPointIG(19, 19), TPointIG(19, 25),
                                    TPointIG(13, 25), TPointIG(13, 19), TPointIG(9, 19)};
             l.Relleno(kVerdeOscuro);
             l.dc.Polygon(f, 7, true);
         }},
        {"commonFile", 32, 32, [](TLienzo& l) { Fichero(l); }},
        {"commonFilter", 32, 32, [](TLienzo& l) { Embudo(l, kVerdeOscuro); }},
        {"commonFilterPressed", 32, 32,
         [](TLienzo& l) {
             Caja(l, 0, kVerdeOscuro, kVerde);
             Embudo(l, kBlanco);
         }},
        {"commonFilterTrackCategories", 32, 32,
         [](TLienzo& l) {
             Embudo(l, kVerdeOscuro);
             Linea(l, {TPointIG(2, 30), TPointIG(9, 25), TPointIG(16, 29), TPointIG(23, 23), TPointIG(30, 27)}, kRojo,
                   2);
         }},
        {"commonQuestion", 48, 48,
         [](TLienzo& l) {
             Disco(l, kVerde);
             Interrogacion(l, kBlanco);
         }},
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
        // The address search's rows: a city's skyline, a street in perspective, a house.
        {"commonCity", 32, 32,
         [](TLienzo& l) {
             Poligono(l, {TPointIG(3, 29), TPointIG(3, 14), TPointIG(10, 14), TPointIG(10, 29)}, kVerde);
             Poligono(l, {TPointIG(12, 29), TPointIG(12, 4), TPointIG(20, 4), TPointIG(20, 29)}, kVerdeOscuro);
             Poligono(l, {TPointIG(22, 29), TPointIG(22, 10), TPointIG(29, 10), TPointIG(29, 29)}, kVerde);
             for (int y = 8; y < 27; y += 5) Linea(l, {TPointIG(14, y), TPointIG(18, y)}, kBlanco, 2);
         }},
        {"commonStreet", 32, 32,
         [](TLienzo& l) {
             Poligono(l, {TPointIG(12, 3), TPointIG(20, 3), TPointIG(30, 29), TPointIG(2, 29)}, kVerdeOscuro);
             for (int y = 6; y < 28; y += 7) Linea(l, {TPointIG(16, y), TPointIG(16, y + 3)}, kBlanco, 2);
         }},
        {"commonAddress", 32, 32,
         [](TLienzo& l) {
             Poligono(l, {TPointIG(16, 3), TPointIG(30, 15), TPointIG(2, 15)}, kVerdeOscuro);
             Poligono(l, {TPointIG(6, 15), TPointIG(26, 15), TPointIG(26, 29), TPointIG(6, 29)}, kVerde);
             Poligono(l, {TPointIG(13, 20), TPointIG(19, 20), TPointIG(19, 29), TPointIG(13, 29)}, kBlanco);
         }},
        // The location chooser's and the POI lists' rows: the present position (a target), a
        // folded map and a POI pin.
        {"commonCurrentPosition", 32, 32,
         [](TLienzo& l) {
             l.Relleno(kVerdeOscuro);
             l.dc.CircleSolid(TPointIG(16, 16), 12.0f);
             l.Relleno(kBlanco);
             l.dc.CircleSolid(TPointIG(16, 16), 9.0f);
             l.Relleno(kVerde);
             l.dc.CircleSolid(TPointIG(16, 16), 5.0f);
             l.dc.SetPen(kVerdeOscuro, 2, 0);
             const TPointIG h[2] = {TPointIG(1, 16), TPointIG(31, 16)};
             const TPointIG v[2] = {TPointIG(16, 1), TPointIG(16, 31)};
             l.dc.Polyline(h, 2, nullptr, 2, true);
             l.dc.Polyline(v, 2, nullptr, 2, true);
         }},
        {"commonMap", 32, 32,
         [](TLienzo& l) {
             const TPointIG p[8] = {TPointIG(2, 6),  TPointIG(11, 3),  TPointIG(21, 6),  TPointIG(30, 3),
                                    TPointIG(30, 26), TPointIG(21, 29), TPointIG(11, 26), TPointIG(2, 29)};
             l.Relleno(kVerdeClaro);
             l.dc.Polygon(p, 8, true);
             l.dc.SetPen(kVerdeOscuro, 2, 0);
             const TPointIG a[2] = {TPointIG(11, 3), TPointIG(11, 26)};
             const TPointIG b[2] = {TPointIG(21, 6), TPointIG(21, 29)};
             l.dc.Polyline(a, 2, nullptr, 2, true);
             l.dc.Polyline(b, 2, nullptr, 2, true);
             Linea(l, {TPointIG(4, 20), TPointIG(12, 14), TPointIG(20, 18), TPointIG(28, 10)}, kVerde, 2);
         }},
        {"commonPOI", 32, 32,
         [](TLienzo& l) {
             const TPointIG punta[3] = {TPointIG(8, 16), TPointIG(24, 16), TPointIG(16, 31)};
             l.Relleno(kVerdeOscuro);
             l.dc.CircleSolid(TPointIG(16, 12), 10.0f);
             l.dc.Polygon(punta, 3, true);
             l.Relleno(kBlanco);
             l.dc.CircleSolid(TPointIG(16, 12), 4.0f);
         }},
        // The destination lists' rows: the recent destinations (a clock with the hand turned back),
        // the home (a house with a chimney on a plate), the own destination (a chequered flag) and a
        // waypoint (a flag on its pole).
        {"commonHistoric", 32, 32,
         [](TLienzo& l) {
             l.Relleno(kVerdeOscuro);
             l.dc.CircleSolid(TPointIG(16, 16), 13.0f);
             l.Relleno(kBlanco);
             l.dc.CircleSolid(TPointIG(16, 16), 10.0f);
             Linea(l, {TPointIG(16, 16), TPointIG(16, 9)}, kVerdeOscuro, 2);
             Linea(l, {TPointIG(16, 16), TPointIG(21, 19)}, kVerdeOscuro, 2);
             // The arrow of the way back, over the rim at the top left.
             Poligono(l, {TPointIG(2, 4), TPointIG(11, 4), TPointIG(2, 13)}, kVerde);
         }},
        {"commonHome", 32, 32,
         [](TLienzo& l) {
             Caja(l, 0, kVerdeOscuro, kVerdeClaro);
             Poligono(l, {TPointIG(21, 6), TPointIG(25, 6), TPointIG(25, 13), TPointIG(21, 10)}, kVerdeOscuro);
             Poligono(l, {TPointIG(16, 4), TPointIG(29, 16), TPointIG(3, 16)}, kVerdeOscuro);
             Poligono(l, {TPointIG(7, 16), TPointIG(25, 16), TPointIG(25, 28), TPointIG(7, 28)}, kBlanco);
             Poligono(l, {TPointIG(13, 20), TPointIG(19, 20), TPointIG(19, 28), TPointIG(13, 28)}, kVerde);
         }},
        {"commonMyDestination", 32, 32,
         [](TLienzo& l) {
             Linea(l, {TPointIG(6, 3), TPointIG(6, 30)}, kVerdeOscuro, 3);
             Poligono(l, {TPointIG(7, 4), TPointIG(29, 4), TPointIG(29, 18), TPointIG(7, 18)}, kBlanco);
             for (int fila = 0; fila < 2; ++fila)
                 for (int col = 0; col < 4; ++col) {
                     if ((fila + col) % 2) continue;
                     const int x = 7 + col * 5 + (col > 1 ? 1 : 0), y = 4 + fila * 7;
                     Poligono(l, {TPointIG(x, y), TPointIG(x + 6, y), TPointIG(x + 6, y + 7), TPointIG(x, y + 7)},
                              kVerdeOscuro);
                 }
         }},
        {"commonWaypoint", 32, 32,
         [](TLienzo& l) {
             l.Relleno(kVerdeClaro);
             l.dc.CircleSolid(TPointIG(10, 28), 4.0f);
             Linea(l, {TPointIG(10, 28), TPointIG(10, 3)}, kVerdeOscuro, 2);
             Poligono(l, {TPointIG(11, 3), TPointIG(28, 9), TPointIG(11, 15)}, kVerde);
         }},
        // The user controls: the progress bar's track and fill, the plug, the speed-limit sign.
        {"commonProgressBar", 64, 16, [](TLienzo& l) { Barra(l, kVerdeClaro); }},
        {"commonProgressBarFull", 64, 16, [](TLienzo& l) { Barra(l, kVerde); }},
        {"userControlBatteryAC", 24, 24, [](TLienzo& l) { Enchufe(l); }},
        {"userControlMaxVelocitySign", 48, 48, [](TLienzo& l) { Senyal_Limite(l); }},
        // The map's sound button: the loudspeaker sounding, and (the status page's too) muted, each on
        // a light plate that stays readable at night.
        {"userControlVolume", 24, 24,
         [](TLienzo& l) {
             Caja(l, 0, kVerdeOscuro, kBlanco);
             const TPointIG p[6] = {TPointIG(3, 9), TPointIG(8, 9), TPointIG(14, 4), TPointIG(14, 20), TPointIG(8, 15), TPointIG(3, 15)};
             l.Relleno(kTexto);
             l.dc.Polygon(p, 6, true);
             l.dc.SetPen(kTexto, 2, 0);
             const TPointIG a[3] = {TPointIG(17, 9), TPointIG(18, 12), TPointIG(17, 15)};
             const TPointIG b[3] = {TPointIG(20, 6), TPointIG(22, 12), TPointIG(20, 18)};
             l.dc.Polyline(a, 3, nullptr, 2, true);
             l.dc.Polyline(b, 3, nullptr, 2, true);
         }},
        {"userControlVolumeMuted", 24, 24,
         [](TLienzo& l) {
             Caja(l, 0, kVerdeOscuro, kBlanco);
             const TPointIG p[6] = {TPointIG(3, 9), TPointIG(8, 9), TPointIG(14, 4), TPointIG(14, 20), TPointIG(8, 15), TPointIG(3, 15)};
             l.Relleno(kTexto);
             l.dc.Polygon(p, 6, true);
             l.dc.SetPen(TColorIG(198, 40, 40), 2, 0);
             const TPointIG a[2] = {TPointIG(16, 8), TPointIG(22, 16)};
             const TPointIG b[2] = {TPointIG(22, 8), TPointIG(16, 16)};
             l.dc.Polyline(a, 2, nullptr, 2, true);
             l.dc.Polyline(b, 2, nullptr, 2, true);
         }},
        // The map page's menu button: three bars, and for the on-road mode a road beneath them.
        {"pageMainButtonMenuIcon", 32, 32, [](TLienzo& l) { Boton_Menu(l, false); }},
        {"pageMainButtonMenuIconOn", 32, 32, [](TLienzo& l) { Boton_Menu(l, true); }},
        // The satellites page: the sky, a satellite's mark and the receiver-state strips of 8 cells.
        {"pageSatellitesSky", 200, 200, [](TLienzo& l) { Cielo(l); }},
        {"pageSatellitesSkySatellite", 20, 16,
         [](TLienzo& l) {
             l.Relleno(kVerdeClaro);
             l.dc.Rectangle_Arrodonit(TRectIG(0, 0, 20, 16), 5);
         }},
        {"pageMainSatelliteImageList", 192, 24,
         [](TLienzo& l) {
             for (int k = 0; k < 8; ++k) Estado_GPS(l, k, 24 * k);
         }},
        {"pageSatellitesStatus1ImageList", 256, 32,
         [](TLienzo& l) {
             for (int k = 0; k < 8; ++k) Estado_GPS(l, k, 32 * k);
         }},
        {"pageSatellitesStatus2ImageList", 256, 32,
         [](TLienzo& l) {
             for (int k = 0; k < 8; ++k) Estado_GPS(l, k, 32 * k);
         }},
        // The list pages' element icons and the language chooser's flags.
        {"toolbar_quorv_zl2", 32 * 32, 32, [](TLienzo& l) { for (int k = 0; k < 32; ++k) Icono_Elemento(l, k); }},
        {"languageFlags", 32, 32, [](TLienzo& l) { Bandera(l, 0); }},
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
    if (!Iconos_Comandas(dir)) return 1;
    if (!Iconos_Menu(dir) || !Pinturas_Paginas(dir) || !Plantillas_Paneles(dir)) return 1;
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
