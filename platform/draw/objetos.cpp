/*
 * Keeps the pens, brushes and fonts that contexts select, and draws pixels, outlines, filled
 * shapes and stretched copies with them. A context slot left null stands for a stock object, and
 * each object counts its selections so that one in use cannot be deleted. Shapes are reduced to a
 * list of points that is filled with the brush and then outlined with the pen, both ending in
 * clipped writes to the surface. A separate locked registry records which contexts are alive.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/draw/objetos_internos.h"

namespace plat {

namespace {

// Counts the objects made by the creation functions and not yet deleted; stock objects stay out of
// it.
std::atomic<int> g_vivos{0};

TObjetoDibujo* Stock(int tipo) {
    // Allocated once and never freed: contexts of static lifetime may still name them at exit.
    static TObjetoDibujo* const pluma = [] {
        auto* o = new TObjetoDibujo(TObjetoDibujo::PLUMA);
        o->stock = true;
        return o;
    }();
    static TObjetoDibujo* const brocha = [] {
        auto* o = new TObjetoDibujo(TObjetoDibujo::BROCHA);
        o->stock = true;
        o->color = 0xffffff;
        return o;
    }();
    static TObjetoDibujo* const fuente = [] {
        auto* o = new TObjetoDibujo(TObjetoDibujo::FUENTE);
        o->stock = true;
        o->lf.lfHeight = -16;
        const char16_t cara[] = u"DejaVu Sans";
        // The length includes the terminating null, so the face name is copied complete.
        std::copy(cara, cara + sizeof(cara) / sizeof(char16_t), o->lf.lfFaceName);
        return o;
    }();
    return tipo == 0 ? pluma : tipo == 1 ? brocha : fuente;
}

void Pon(TSuperficie* s, int x, int y, uint32_t color) {
    if (x < 0 || y < 0 || x >= s->ancho || y >= Alto_Abs(s)) return;
    Escribe(Fila(s, y) + x * (s->bits / 8), s->bits, color);
}

// A one-pixel line, the end excluded; dashed styles step a pattern along it.
void Linea_Fina(TSuperficie* s, int x0, int y0, int x1, int y1, uint32_t color, int estilo, int& paso) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        bool dibuja = true;
        // A dash is 18 pixels drawn and 6 skipped, a dot 3 and 3; other styles reaching this point
        // are drawn solid.
        if (estilo == PS_DASH) dibuja = (paso % 24) < 18;
        else if (estilo == PS_DOT) dibuja = (paso % 6) < 3;
        // Advances for clipped and skipped pixels too, and belongs to the caller, so the pattern
        // continues across the corners of an outline instead of restarting at each segment.
        ++paso;
        if (dibuja) Pon(s, x0, y0, color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The pixels whose centres lie within r of the pixel (cx, cy).
void Disco(TSuperficie* s, int cx, int cy, double r, uint32_t color) {
    const int ri = static_cast<int>(r);
    for (int dy = -ri; dy <= ri; ++dy) {
        // Half the chord at this row. For r = 2.5 the row dy = 2 gives 1.5, so it covers cx - 1 to
        // cx + 1, while the middle row covers cx - 2 to cx + 2.
        const double h = std::sqrt(r * r - static_cast<double>(dy) * dy);
        Span_Color(s, static_cast<int>(std::ceil(cx - h)), static_cast<int>(std::floor(cx + h)) + 1, cy + dy, color);
    }
}

// A wide segment: its rectangle and round ends.
void Linea_Gruesa(TSuperficie* s, const TPunto& a, const TPunto& b, int w, uint32_t color) {
    const double r = w / 2.0;
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    // A segment of no length has no direction to divide by; only its round ends are drawn, which
    // leaves a dot.
    if (l > 0) {
        // The segment's normal scaled to half the width. From (0,0) to (10,0) with width 4 it is
        // (0, 2), and the corners are (0,2), (10,2), (10,-2) and (0,-2).
        const double nx = -dy / l * r, ny = dx / l * r;
        TPunto q[4] = {{static_cast<int32_t>(std::lround(a.x + nx)), static_cast<int32_t>(std::lround(a.y + ny))},
                       {static_cast<int32_t>(std::lround(b.x + nx)), static_cast<int32_t>(std::lround(b.y + ny))},
                       {static_cast<int32_t>(std::lround(b.x - nx)), static_cast<int32_t>(std::lround(b.y - ny))},
                       {static_cast<int32_t>(std::lround(a.x - nx)), static_cast<int32_t>(std::lround(a.y - ny))}};
        Rellena_Poligono(s, q, 4, color);
    }
    Disco(s, a.x, a.y, r, color);
    Disco(s, b.x, b.y, r, color);
}

// Draws the pen's outline through the points. A null pen or fewer than two points is a success
// that draws nothing. Pens wider than one pixel ignore the dash style.
bool Contorno(TContexto* dc, TSuperficie* s, const TPunto* pts, int n, bool cerrado) {
    TObjetoDibujo* p = Objeto_Efectivo(dc, 0);
    if (p->estilo == PS_NULL || n < 2) return true;
    int paso = 0;
    // A closed outline has one segment more, from the last point back to the first, which the
    // remainder below produces.
    const int m = cerrado ? n : n - 1;
    for (int i = 0; i < m; ++i) {
        const TPunto& a = pts[i];
        const TPunto& b = pts[(i + 1) % n];
        if (p->ancho <= 1)
            Linea_Fina(s, a.x, a.y, b.x, b.y, p->color, p->estilo, paso);
        else
            Linea_Gruesa(s, a, b, p->ancho, p->color);
    }
    return true;
}

bool Rellena(TContexto* dc, TSuperficie* s, const TPunto* pts, int n) {
    TObjetoDibujo* b = Objeto_Efectivo(dc, 1);
    // A hollow brush leaves the interior as it was; the caller still draws the outline.
    if (!b->hueca) Rellena_Poligono(s, pts, n, b->color);
    return true;
}

}  // namespace

// Also runs when Fuente_Crea discards a font whose load failed, so Fuente_Libera must accept an
// object that was not fully loaded.
TObjetoDibujo::~TObjetoDibujo() {
    if (tipo == FUENTE) Fuente_Libera(*this);
}

// Paints the half-open run [x0, x1) of row y, cut to the surface, so callers may pass any
// coordinates. The depth must already have been checked as direct, since the pixel step is whole
// bytes.
void Span_Color(TSuperficie* s, int x0, int x1, int y, uint32_t color) {
    if (y < 0 || y >= Alto_Abs(s)) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, static_cast<int>(s->ancho));
    if (x0 >= x1) return;
    const int bpp = s->bits / 8;
    uint8_t* p = Fila(s, y) + x0 * bpp;
    for (int x = x0; x < x1; ++x, p += bpp) Escribe(p, s->bits, color);
}

// Fills by scan lines with the even-odd rule: where the polygon crosses itself, areas enclosed
// twice stay empty. Fewer than three points enclose nothing.
void Rellena_Poligono(TSuperficie* s, const TPunto* pts, int n, uint32_t color) {
    if (n < 3) return;
    int y0 = pts[0].y, y1 = pts[0].y;
    for (int i = 1; i < n; ++i) {
        y0 = std::min(y0, static_cast<int>(pts[i].y));
        y1 = std::max(y1, static_cast<int>(pts[i].y));
    }
    // Rows are cut to the surface before the scan, so a polygon far larger than it costs no extra
    // rows.
    y0 = std::max(y0, 0);
    y1 = std::min(y1, Alto_Abs(s));
    std::vector<double> cortes;
    for (int y = y0; y < y1; ++y) {
        // Rows are sampled at their centre. Vertices have whole coordinates, so no scan line
        // passes through one, and a corner is never counted twice.
        const double yc = y + 0.5;
        cortes.clear();
        for (int i = 0; i < n; ++i) {
            const TPunto& a = pts[i];
            const TPunto& b = pts[(i + 1) % n];
            // An edge counts only when its ends lie on opposite sides of the scan line. This drops
            // horizontal edges, so the division below never has a zero divisor.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            cortes.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(cortes.begin(), cortes.end());
        // A closed outline is crossed an even number of times, so the sorted cuts pair up as entry
        // and exit. Cuts at 2.0 and 5.0 paint pixels 2, 3 and 4; a neighbour that starts at 5.0
        // begins with pixel 5, with no gap or overlap.
        for (size_t k = 0; k + 1 < cortes.size(); k += 2) {
            // Pixels whose centre lies within [xa, xb).
            const int xa = static_cast<int>(std::ceil(cortes[k] - 0.5));
            const int xb = static_cast<int>(std::ceil(cortes[k + 1] - 0.5));
            Span_Color(s, xa, xb, y, color);
        }
    }
}

// Gives the selected object or the stock one for an empty slot or a null context, so callers need
// no null test. The type indexes the slots directly and must be 0 (pen), 1 (brush) or 2 (font).
TObjetoDibujo* Objeto_Efectivo(TContexto* dc, int tipo) {
    TObjetoDibujo* o = dc ? dc->objetos[tipo] : nullptr;
    return o ? o : Stock(tipo);
}

namespace {
std::mutex& Cerrojo_Contextos() {
    static std::mutex* m = new std::mutex;  // outlives every static context
    return *m;
}
// Guarded by Cerrojo_Contextos, which callers must hold while they use the set. It is never freed,
// for the same reason as the mutex.
std::unordered_set<TContexto*>& Contextos_Vivos() {
    static auto* s = new std::unordered_set<TContexto*>;
    return *s;
}
}  // namespace

void Registra_Contexto(TContexto* dc, bool vivo) {
    std::lock_guard<std::mutex> l(Cerrojo_Contextos());
    if (vivo)
        Contextos_Vivos().insert(dc);
    else
        Contextos_Vivos().erase(dc);
}

// Looks up the address without reading through it, so a pointer to a destroyed context may be
// asked about. The answer holds only for the moment of the call, and a new context at the same
// address also counts as alive.
bool Contexto_Existe(TContexto* dc) {
    if (!dc) return false;
    std::lock_guard<std::mutex> l(Cerrojo_Contextos());
    return Contextos_Vivos().count(dc) != 0;
}

// Gives back the context's selections so that its objects can be deleted. The slots are emptied as
// well, so a second call takes nothing off the counts.
void Suelta_Objetos_Contexto(TContexto* dc) {
    for (TObjetoDibujo*& o : dc->objetos) {
        if (o) --o->selecciones;
        o = nullptr;
    }
}

TObjetoDibujo* Pluma_Crea(int estilo, int ancho, uint32_t color) {
    if (estilo < 0 || estilo > PS_NULL) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    auto* o = new (std::nothrow) TObjetoDibujo(TObjetoDibujo::PLUMA);
    if (!o) return nullptr;
    o->estilo = estilo;
    // Widths of zero or less become one pixel, the width that Contorno draws with the thin line.
    o->ancho = std::max(ancho, 1);
    o->color = color & 0xffffff;
    ++g_vivos;
    return o;
}

TObjetoDibujo* Brocha_Crea_Solida(uint32_t color) {
    auto* o = new (std::nothrow) TObjetoDibujo(TObjetoDibujo::BROCHA);
    if (!o) return nullptr;
    o->color = color & 0xffffff;
    ++g_vivos;
    return o;
}

// One shared brush, marked as stock so that Objeto_Borra refuses it.
TObjetoDibujo* Brocha_Hueca() {
    static TObjetoDibujo* const hueca = [] {
        auto* o = new TObjetoDibujo(TObjetoDibujo::BROCHA);
        o->stock = true;
        o->hueca = true;
        return o;
    }();
    return hueca;
}

TObjetoDibujo* Fuente_Crea(const LOGFONTW& lf) {
    auto* o = new (std::nothrow) TObjetoDibujo(TObjetoDibujo::FUENTE);
    if (!o) return nullptr;
    o->lf = lf;
    // The font is counted as alive only after it loads; on failure the object is destroyed here
    // and the count has not moved.
    if (!Fuente_Carga(*o)) {
        delete o;
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    ++g_vivos;
    return o;
}

// Refuses null, stock objects and those still selected in some context, because the context's slot
// would be left pointing at freed memory. Select another object first, then delete.
bool Objeto_Borra(TObjetoDibujo* o) {
    if (!o || o->stock || o->selecciones > 0) return false;
    delete o;
    --g_vivos;
    return true;
}

int Objetos_Vivos() { return g_vivos.load(); }

// Puts the object in the slot of its own type and returns the one in effect before, so that the
// caller can select it again later. That may be a stock object even though the slot was empty.
TObjetoDibujo* Contexto_Selecciona_Objeto(TContexto* dc, TObjetoDibujo* o) {
    if (!dc || !o) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    TObjetoDibujo* antes = Objeto_Efectivo(dc, o->tipo);
    // The old selection is released before the new one is counted, so selecting the same object
    // again leaves its count unchanged.
    if (dc->objetos[o->tipo]) --dc->objetos[o->tipo]->selecciones;
    dc->objetos[o->tipo] = o;
    ++o->selecciones;
    return antes;
}

TObjetoDibujo* Contexto_Objeto_Actual(TContexto* dc, int tipo) {
    if (tipo < 0 || tipo > 2) return nullptr;
    return Objeto_Efectivo(dc, tipo);
}

uint32_t Contexto_Pon_Color_Texto(TContexto* dc, uint32_t color) {
    if (!dc) return 0;
    uint32_t a = dc->color_texto;
    // Only the three colour bytes are kept. The previous colour is returned for restoring; the 0
    // given for a null context is also the value of black.
    dc->color_texto = color & 0xffffff;
    return a;
}

uint32_t Contexto_Pon_Color_Fondo(TContexto* dc, uint32_t color) {
    if (!dc) return 0;
    uint32_t a = dc->color_fondo;
    dc->color_fondo = color & 0xffffff;
    return a;
}

int Contexto_Pon_Modo_Fondo(TContexto* dc, int modo) {
    // An unknown mode changes nothing and returns 0.
    if (!dc || (modo != FONDO_TRANSPARENTE && modo != FONDO_OPACO)) return 0;
    int a = dc->modo_fondo;
    dc->modo_fondo = modo;
    return a;
}

int Contexto_Pon_Alineacion(TContexto* dc, int flags) {
    if (!dc) return 0;
    int a = dc->alineacion;
    dc->alineacion = flags;
    return a;
}

int Contexto_Alineacion(TContexto* dc) { return dc ? dc->alineacion : 0; }

// A point outside the surface is still a success and simply draws nothing; false means there is no
// surface of a usable depth.
bool Contexto_Pon_Pixel(TContexto* dc, int x, int y, uint32_t color) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits)) return false;
    Pon(s, x, y, color & 0xffffff);
    return true;
}

// Unlike writing, reading outside the surface is reported, with the same 0xffffffff as a missing
// surface.
uint32_t Contexto_Lee_Pixel(TContexto* dc, int x, int y) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits) || x < 0 || y < 0 || x >= s->ancho || y >= Alto_Abs(s))
        return 0xffffffffu;
    return Lee(Fila(s, y) + x * (s->bits / 8), s->bits);
}

bool Contexto_Polyline(TContexto* dc, const TPunto* pts, int n) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits) || !pts || n < 0) return false;
    return Contorno(dc, s, pts, n, false);
}

bool Contexto_Polygon(TContexto* dc, const TPunto* pts, int n) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits) || !pts || n < 0) return false;
    // The fill goes first so that the pen's outline covers the edge pixels.
    Rellena(dc, s, pts, n);
    return Contorno(dc, s, pts, n, true);
}

bool Contexto_Rectangle(TContexto* dc, int l, int t, int r, int b) {
    // Opposite corners may come in either order.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // The outline runs along the inside of the rectangle: right and bottom stay outside.
    TPunto q[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits)) return false;
    Rellena(dc, s, q, 4);
    // The last column and row inside are r - 1 and b - 1: for l = 0 and r = 10 the right side is
    // drawn at column 9.
    TPunto c[4] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
    // In a 1 x 1 rectangle the four corners coincide, and a line that excludes its end would draw
    // nothing. Rectangles this thin are all border, so they are painted whole in the pen's colour.
    if (r - l >= 2 && b - t >= 2) {
        Contorno(dc, s, c, 4, true);
    } else {
        TObjetoDibujo* p = Objeto_Efectivo(dc, 0);
        if (p->estilo != PS_NULL)
            for (int y = t; y < b; ++y) Span_Color(s, l, r, y, p->color);
    }
    return true;
}

bool Contexto_RoundRect(TContexto* dc, int l, int t, int r, int b, int ancho_elipse, int alto_elipse) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // The radii are half the ellipse's size, and at most half the rectangle's, so opposite corners
    // cannot overlap.
    const double rx = std::min(std::abs(ancho_elipse) / 2.0, (r - l) / 2.0);
    const double ry = std::min(std::abs(alto_elipse) / 2.0, (b - t) / 2.0);
    // Corners under one pixel of radius would not show, so the plain rectangle is drawn.
    if (rx < 1 || ry < 1) return Contexto_Rectangle(dc, l, t, r, b);
    // Four quarter ellipses joined by the straight sides.
    constexpr int kPasos = 8;
    std::vector<TPunto> v;
    v.reserve(4 * (kPasos + 1));
    // Measured from r - 1 and b - 1 so that the curve touches the last inside pixel: with l = 0, r
    // = 20 and rx = 5 the right centre is 14 and the curve reaches 19.
    const double cx[4] = {r - 1 - rx, l + rx, l + rx, r - 1 - rx};
    const double cy[4] = {t + ry, t + ry, b - 1 - ry, b - 1 - ry};
    for (int q = 0; q < 4; ++q) {
        for (int i = 0; i <= kPasos; ++i) {
            // Each quarter turns 90 degrees in 8 steps, giving 9 points and 36 in all. It starts
            // at the angle where the last one ended but around the next centre, and the jump
            // between the two is the straight side. The sine is subtracted because y grows
            // downwards.
            const double a = (q + static_cast<double>(i) / kPasos) * M_PI / 2;
            v.push_back({static_cast<int32_t>(std::lround(cx[q] + rx * std::cos(a))),
                         static_cast<int32_t>(std::lround(cy[q] - ry * std::sin(a)))});
        }
    }
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits)) return false;
    Rellena(dc, s, v.data(), static_cast<int>(v.size()));
    return Contorno(dc, s, v.data(), static_cast<int>(v.size()), true);
}

// Stretches by taking the nearest source pixel for each destination pixel, with no blending.
// Pixels equal to the optional transparent colour are left out. Extents are first made positive,
// with the mirroring remembered apart.
bool Contexto_Copia_Estirada(TContexto* destino, int x, int y, int w, int h, TContexto* origen, int sx, int sy,
                             int sw, int sh, const uint32_t* transparente) {
    TSuperficie* d = Superficie_De(destino);
    TSuperficie* o = Superficie_De(origen);
    if (!d || !o || !Profundidad_Directa(d->bits) || !Profundidad_Directa(o->bits)) {
        Error_Pon(ERROR_PARAMETRO);
        return false;
    }
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
    // A negative extent on either side mirrors that axis.
    const bool espejo_x = (w < 0) != (sw < 0), espejo_y = (h < 0) != (sh < 0);
    // The same area named from its other end: x = 10 with w = -4 becomes x = 6 with w = 4.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    if (sw < 0) {
        sx += sw;
        sw = -sw;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
    }
    const int ho = Alto_Abs(o), hd = Alto_Abs(d);
    const uint32_t clave = transparente ? (*transparente & 0xffffff) : 0;
    // Keys compared at the source's depth, so a 16-bit source matches its own rounding of the key.
    uint32_t clave_o = clave;
    if (transparente) {
        uint8_t tmp[4];
        Escribe(tmp, o->bits, clave);
        clave_o = Lee(tmp, o->bits);
    }
    // Only the rows and columns that land on the destination are walked: a stretch far larger than
    // the surface costs no more than the surface.
    const int j0 = static_cast<int>(std::clamp<int64_t>(-static_cast<int64_t>(y), 0, h));
    const int j1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(hd) - y, 0, h));
    // With x = -5 and w = 10 the walk covers columns 5 to 9, so x + i starts at 0. The 64-bit
    // arithmetic keeps the negation and the subtraction from overflowing.
    const int i0 = static_cast<int>(std::clamp<int64_t>(-static_cast<int64_t>(x), 0, w));
    const int i1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(d->ancho) - x, 0, w));
    for (int j = j0; j < j1; ++j) {
        const int yd = y + j;
        // Samples near the middle of each step. Stretching 2 rows to 4 reads 0, 0, 1, 1; shrinking
        // 4 to 2 reads 1 and 3. The result stays below sh, so mirroring it stays in range too.
        int js = static_cast<int>((static_cast<int64_t>(j) * sh + sh / 2) / h);
        if (espejo_y) js = sh - 1 - js;
        const int ys = sy + js;
        // Where the source rectangle reaches beyond its surface, the destination keeps its pixels;
        // columns are treated alike below.
        if (ys < 0 || ys >= ho) continue;
        const uint8_t* fo = Fila(o, ys);
        uint8_t* fd = Fila(d, yd);
        for (int i = i0; i < i1; ++i) {
            const int xd = x + i;
            int is = static_cast<int>((static_cast<int64_t>(i) * sw + sw / 2) / w);
            if (espejo_x) is = sw - 1 - is;
            const int xs = sx + is;
            if (xs < 0 || xs >= o->ancho) continue;
            const uint32_t c = Lee(fo + xs * (o->bits / 8), o->bits);
            // The raw source value is compared, before any conversion to the destination's depth
            // could alter it.
            if (transparente && c == clave_o) continue;
            Escribe(fd + xd * (d->bits / 8), d->bits, c);
        }
    }
    return true;
}

}  // namespace plat
