// Segments and polylines of the rasteriser: thin, thick, anti-aliased and tapered.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/numeric/numeros.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace {

// RASTER_PS_NULL (5) falls inside this range, so callers for which a null pen draws nothing must
// test for it before they ask whether the pen is dashed.
bool Estilo_Discontinuo(int s) { return (s >= 1 && s <= 5) || s == RASTER_PS_DOUBLE_ALTERNATE; }
bool Estilo_Patron(int s) { return Estilo_Discontinuo(s) || s == RASTER_PS_PERFIL_ALPHA || s == RASTER_PS_PERFIL_ALPHA_SUAVE; }
bool Estilo_Perfil(int s) { return s == RASTER_PS_PERFIL_ALPHA || s == RASTER_PS_PERFIL_ALPHA_SUAVE; }
bool Estilo_Borde(int s) { return s == RASTER_PS_CUERPO_BORDE || s == RASTER_PS_CUERPO_ANCHO_BORDE; }
bool Estilo_Cuerpo(int s) { return s >= RASTER_PS_CUERPO && s <= RASTER_PS_CUERPO_ANCHO; }
int Signo(int v) { return (v > 0) - (v < 0); }

// A moved end far outside the box is still an int: the box test rejects it afterwards.
int Trunca(double v) { return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9))); }

// Needs n >= 1, since p[0] seeds the box. Right and bottom are the largest coordinates themselves,
// so a caller that turns the box into a clip rectangle adds 1 to both.
TRectIG Caja_Esquinas(const TPointIG* p, int n, int crece) {
    TRectIG b(p[0].x, p[0].y, p[0].x, p[0].y);
    for (int i = 1; i < n; ++i) {
        b.left = std::min(b.left, p[i].x);
        b.top = std::min(b.top, p[i].y);
        b.right = std::max(b.right, p[i].x);
        b.bottom = std::max(b.bottom, p[i].y);
    }
    b.left -= crece;
    b.top -= crece;
    b.right += crece;
    b.bottom += crece;
    return b;
}

// The state a polyline changes for its caps and joins, put back when it ends.
struct TGuardaBrush {
    TRasterizerKVX16& r;
    uint16_t color;
    uint32_t clave;
    const uint8_t* hatch;
    explicit TGuardaBrush(TRasterizerKVX16& r_) : r(r_), color(r_.brush_color), clave(r_.brush_color_key), hatch(r_.hatch) {
        // The fields are written directly, not through SetBrushColor, so that the shapes drawn for
        // caps and joins take the pen colour with no hatch. The pen itself is not saved here.
        r.brush_color = r.pen_color;
        r.brush_color_key = 0xffffffffu;  // no colour has this key: the next SetBrushColor applies
        r.hatch = nullptr;
    }
    ~TGuardaBrush() {
        r.brush_color = color;
        r.brush_color_key = clave;
        r.hatch = hatch;
    }
};

// Narrows the clip for the duration of a thick line.
struct TGuardaClip {
    TRasterizerKVX16& r;
    TRectIG antes;
    bool vacio = false;
    // Writes through the clip pointer, so whichever rectangle is current gets narrowed. When the
    // intersection is empty the clip stays as it was and only 'vacio' is set; the caller must test
    // it before drawing.
    TGuardaClip(TRasterizerKVX16& r_, const TRectIG& caja) : r(r_), antes(*r_.clip) {
        TRectIG c(std::max(antes.left, caja.left), std::max(antes.top, caja.top), std::min(antes.right, caja.right),
                  std::min(antes.bottom, caja.bottom));
        vacio = c.right <= c.left || c.bottom <= c.top;
        if (!vacio) *r.clip = c;
    }
    ~TGuardaClip() { *r.clip = antes; }
};

}  // namespace

// ---- clipping ----------------------------------------------------------------------------------

int TRasterizerKVX16s::Clip_Segmento(TPointIG& p1, TPointIG& p2, int margen, int* v1, int* v2) const {
    // The box is half-open and widened by 'margen' on each side. The result is 7 when both ends
    // are inside and 0 when the segment is rejected; otherwise 1 is taken off if p1 was moved and
    // 2 if p2 was, so 6, 5 or 4. LineAA reads those two low bits.
    const int L = clip->left - margen, T = clip->top - margen, R = clip->right + margen, B = clip->bottom + margen;
    auto dentro = [&](const TPointIG& p) { return p.x >= L && p.x < R && p.y >= T && p.y < B; };
    bool in1 = dentro(p1), in2 = dentro(p2);
    if (in1 && in2) return 7;
    if (!in1 && !in2) {
        // Only ends beyond the same side are rejected here. A segment that passes a corner gets
        // through and is caught by the last test.
        if ((p1.x < L && p2.x < L) || (p1.y < T && p2.y < T) || (p1.x >= R && p2.x >= R) || (p1.y >= B && p2.y >= B))
            return 0;
    }
    // Both ends are cut against the original segment. Using p1 after it had moved would let its
    // rounding tilt the line on which p2 is computed.
    const TPointIG a = p1, b = p2;
    const int va = v1 ? *v1 : 0, vb = v2 ? *v2 : 0;
    // The values are interpolated over y, so a horizontal segment, which would divide by zero,
    // leaves them alone.
    const bool valores = v1 && v2 && (va >= 1 || vb >= 1) && a.y != b.y;
    auto extremo = [&](TPointIG& p, int* v) {
        if (b.x == a.x) {
            p.y = std::clamp(p.y, T, B - 1);
        } else {
            // The x limits come first, then y, which may move x again. With a box from 0 to 100, a
            // segment from (-50,0) to (50,100) has m = 1 and c = 50, so its first end moves to
            // (0,50).
            double m = (double(b.y) - double(a.y)) / (double(b.x) - double(a.x));
            double c = a.y - m * a.x;
            if (p.x > R - 1) {
                p.x = R - 1;
                p.y = Trunca(p.x * m + c);
            } else if (p.x < L) {
                p.x = L;
                p.y = Trunca(p.x * m + c);
            }
            // A horizontal line cannot be solved for x at a given y.
            if (m != 0.0) {
                if (p.y > B - 1) {
                    p.y = B - 1;
                    p.x = Trunca((p.y - c) / m);
                } else if (p.y < T) {
                    p.y = T;
                    p.x = Trunca((p.y - c) / m);
                }
            }
        }
        // Proportional to the distance covered in y: with values 10 and 20 at y = 0 and y = 100,
        // an end cut at y = 30 receives 13.
        if (valores && v)
            *v = va + static_cast<int>((int64_t(vb) - va) * (int64_t(p.y) - a.y) / (int64_t(b.y) - a.y));
    };
    if (!in1) extremo(p1, v1);
    if (!in2) extremo(p2, v2);
    // The line missed the box near a corner. The ends may already have been changed when 0 is
    // returned, so the caller must not go on using them.
    if (!in1 && !in2 && (!dentro(p1) || !dentro(p2))) return 0;
    return 7 - (in1 ? 0 : 1) - (in2 ? 0 : 2);
}

// ---- thin lines --------------------------------------------------------------------------------

void TRasterizerKVX16s::LineFina(TPointIG p1, TPointIG p2, uint16_t color) {
    if (!pixels || Clip_Segmento(p1, p2, 0) == 0) return;
    if (p1 == p2) {
        SetPixel(p1, color);
        return;
    }
    if (p1.y == p2.y) {
        // The pen style goes to the selector, which picks the routine for it; the per-pixel
        // pattern test below serves sloping lines only.
        FSpanKVX f = Selecciona_Span(true, color, 0, nullptr, false, pen_style);
        (this->*f)(p1.x, p2.x, p1.y);
        return;
    }
    if (p1.x == p2.x) {
        FSpanKVX f = Selecciona_Span(false, color, 0, nullptr, false, pen_style);
        (this->*f)(p1.x, p1.y, p2.y);
        return;
    }
    // Must come before the dash test, which also accepts this style and would draw by the pattern.
    if (pen_style == RASTER_PS_NULL) return;
    const bool patron = Estilo_Discontinuo(pen_style);
    int adx = std::abs(p2.x - p1.x), ady = std::abs(p2.y - p1.y);
    auto pon = [&](int x, int y) {
        // The counter advances only for dashed pens, once per pixel along the line, even where
        // SetPixel draws nothing.
        if (!patron || Paso_Patron()) SetPixel({x, y}, color);
    };
    if (adx >= ady) {
        if (p1.x > p2.x) std::swap(p1, p2);
        // 'paso' is the number of columns per row in 256ths, and ady is not zero because
        // horizontal lines have already returned. With adx = 10 and ady = 4 it is 640: three
        // columns on the first row, two on the second, three on the third, two on the fourth.
        const int paso = 256 * adx / ady, sy = Signo(p2.y - p1.y);
        int acc = paso, y = p1.y;
        for (int x = p1.x; x < p2.x; ++x) {
            if (acc <= 0) {
                y += sy;
                acc += paso;
            }
            pon(x, y);
            acc -= 256;
        }
    } else {
        if (p1.y > p2.y) std::swap(p1, p2);
        // The same stepping with the axes exchanged; adx is not zero because vertical lines have
        // returned.
        const int paso = 256 * ady / adx, sx = Signo(p2.x - p1.x);
        int acc = paso, x = p1.x;
        for (int y = p1.y; y <= p2.y; ++y) {
            if (acc <= 0) {
                x += sx;
                acc += paso;
            }
            pon(x, y);
            acc -= 256;
        }
    }
}

void TRasterizerKVX16s::LineAlpha(const TPointIG& p, int x1, int alpha) {
    if (!pixels) return;
    // The style is fixed at 0, so the dashes of the current pen do not apply, and the given alpha
    // is used instead of pen_alpha. The pixel at x1 is excluded.
    FSpanKVX f = Selecciona_Span_Alpha(true, pen_color, alpha, false, 0);
    (this->*f)(p.x, x1, p.y);
}

// ---- anti-aliased lines ------------------------------------------------------------------------

void TRasterizerKVX16s::LineAA(TPointIG p1, TPointIG p2, uint16_t color, int t, int direccion, const TPointIG* e1,
                               const TPointIG* e2) {
    if (!pixels) return;
    // The clipped copies say where to walk, while p1 and p2 stay whole for the slope tests and for
    // measuring the extensions. Only the one-pixel line is cut here; a thick one arrives already
    // cut and with a narrowed clip.
    TPointIG q1 = p1, q2 = p2;
    if (t == 0) {
        int r = Clip_Segmento(q1, q2, 0);
        if (r == 0) return;
        // An end that clipping has moved is no longer the real end of the line, so it loses its
        // extension.
        if (!(r & 1)) e1 = nullptr;
        if (!(r & 2)) e2 = nullptr;
    }
    if (q1 == q2) return;
    const int dx = p2.x - p1.x, dy = p2.y - p1.y;
    // On these slopes the line passes exactly through pixel centres and has nothing to smooth.
    // LineFina also honours the pen style, which the walk below does not.
    if (t == 0 && (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))) {
        LineFina(p1, p2, color);
        return;
    }
    // 'direccion' 1 forces x as the major axis and 0 forces y; -1 takes the longer one.
    bool xmayor = direccion == 1 || (direccion == -1 && std::abs(dx) >= std::abs(dy));
    if ((direccion == 1 && dx == 0) || (direccion == 0 && dy == 0)) return;
    // Span_V and Span_H are called directly below, not through Selecciona_Span, so the colour and
    // mode have to be set by hand.
    span_color = color;
    solid = true;
    // Works on (major, minor) coordinates; 'pon' maps them back.
    auto mayor = [&](const TPointIG& p) { return xmayor ? p.x : p.y; };
    auto menor = [&](const TPointIG& p) { return xmayor ? p.y : p.x; };
    auto mezcla = [&](int M, int m, int a) { SetPixelAlpha(xmayor ? TPointIG(M, m) : TPointIG(m, M), color, a); };
    // Lays n opaque pixels across the line from m0 at major position M.
    auto corrida = [&](int M, int m0, int n) {
        if (n <= 0) return;
        if (xmayor) Span_V(M, m0, m0 + n);
        else Span_H(m0, m0 + n, M);
    };
    const int dM = mayor(q2) - mayor(q1), dm = menor(q2) - menor(q1);
    const int adM = std::abs(dM);
    if (adM == 0) return;
    const int sM = Signo(dM);
    // Minor movement per major step in 16.16. The sign is applied after the division, so rising
    // and falling lines truncate alike.
    const int64_t s = ((int64_t(std::abs(dm)) << 16) / adM) * Signo(dm);
    if (t == 0) SetPixel(q1, color);
    else corrida(mayor(q1), menor(q1), t + 1);
    // One step across the line: the pixel at the whole position takes the part not covered by the
    // fraction, t opaque pixels follow, and the far pixel takes the fraction, giving a total width
    // of about t + 1. With a slope of 2 in 8 the first step has f = 64, so the near pixel gets 191
    // and the far one 64.
    auto paso = [&](int M, int64_t u) {
        int m = static_cast<int>(u >> 16);
        int f = static_cast<int>((u >> 8) & 0xff);
        mezcla(M, m, 255 - f);
        if (t > 0) corrida(M, m + 1, t);
        mezcla(M, m + 1 + t, f);
    };
    // Both ends of a one-pixel line are drawn apart, hence adM - 1. With e2 the walk goes on past
    // the end by the major distance between e2 and p2; the caller's clip trims the surplus.
    int pasos = adM - 1 + (e2 ? std::abs(mayor(*e2) - mayor(p2)) : 0);
    int M = mayor(q1);
    int64_t u = int64_t(menor(q1)) << 16;
    for (int k = 0; k < pasos; ++k) {
        M += sM;
        u += s;
        paso(M, u);
    }
    if (e1) {
        // The backward walk restarts from q1 with the same slope, so the extension lies on the
        // line already drawn.
        int atras = std::abs(mayor(*e1) - mayor(p1)) - 1;
        M = mayor(q1);
        u = int64_t(menor(q1)) << 16;
        for (int k = 0; k < atras; ++k) {
            M -= sM;
            u -= s;
            paso(M, u);
        }
    }
    if (t == 0) SetPixel(q2, color);
}

// ---- thick lines -------------------------------------------------------------------------------

bool TRasterizerKVX16s::Puntos_Linea_Gruesa(const TPointIG& p1, const TPointIG& p2, TPointIG out[7]) const {
    const int n = 2 * half_width;
    const int64_t ddx = p2.x - p1.x, ddy = p2.y - p1.y;
    if (n <= 0) return false;
    // The integer length may round down to zero only for coincident ends; that case fails because
    // L is the divisor below.
    const int64_t L = RaizCuadrada_Entera64(ddx * ddx + ddy * ddy);
    if (L <= 0) return false;
    auto desplaza = [&](int64_t d) {
        // The full width is projected and rounded to nearest, then halved. With half_width = 5 and
        // a line of (30,40), n is 10 and L is 50: 400/50 gives 8 and so dx = 4, while 300/50 gives
        // 6 and so dy = 3.
        int64_t q = d > 0 ? (d * n + (L >> 1)) / L : (d * n - (L >> 1)) / L;
        return static_cast<int>(q >> 1);
    };
    const int dx = desplaza(ddy), dy = desplaza(ddx);
    // (-dx, +dy) is perpendicular to the line: (-4,3) against (30,40) in the example. The corners
    // run round the outline without crossing, and out[4] closes it for the polygon fills.
    out[0] = {p1.x - dx, p1.y + dy};
    out[1] = {p1.x + dx, p1.y - dy};
    out[2] = {p2.x + dx, p2.y - dy};
    out[3] = {p2.x - dx, p2.y + dy};
    out[4] = out[0];
    // The same offsets exchanged point along the line, so each end moves outwards by about half a
    // width: (-3,-4) at p1 and (3,4) at p2 in the example.
    out[5] = {p1.x - dy, p1.y - dx};
    out[6] = {p2.x + dy, p2.y + dx};
    return true;
}

void TRasterizerKVX16s::Extension_Perpendicular(int adx, int ady, int& lo, int& hi) const {
    int w = pen_width;
    const bool borde = Estilo_Borde(pen_style);
    // Borders wider than 3 are taken off the width before it is projected; thinner ones come off
    // the result at the end. The two tests exclude each other, so a border is never subtracted
    // twice.
    if (borde && border_width > 3) w -= 2 * border_width;
    int largo;
    if (w < 4) {
        largo = w;
    } else {
        int mayor = std::max(adx, ady), menor = std::min(adx, ady);
        if (mayor == menor) menor = mayor - 1;
        // A span follows the minor axis and must be longer than the perpendicular width, by sqrt(1
        // + slope²). The work is done in quarters of a pixel. For w = 10 and sides 40 and 30, f is
        // 30, the root of 900 + 1600 is 50, and (50 + 2) / 4 gives 13 where the exact length is
        // 12.5.
        int64_t f = mayor > 0 ? int64_t(4) * w * menor / mayor : 0;
        largo = static_cast<int>((RaizCuadrada_Entera64(f * f + int64_t(16) * w * w) + 2) / 4);
    }
    lo = largo / 2;
    // The centre pixel is counted apart, so lo + hi + 1 equals 'largo': 13 splits into 6 and 6,
    // and 12 into 6 and 5.
    hi = largo - lo - 1;
    if (borde && border_width < 4) {
        lo -= border_width;
        hi -= border_width;
    }
}

void TRasterizerKVX16s::Span_Con_Puntos(FSpanKVX f, bool horizontal, int centro, int lo, int hi, int mayor) {
    const bool discontinuo = Estilo_Discontinuo(pen_style);
    // The pattern is stepped once per cross span, not per pixel, so dash lengths are measured
    // along the major axis whatever the width.
    if (!discontinuo || Paso_Patron()) {
        if (horizontal) (this->*f)(centro - lo, centro + hi + 1, mayor);
        else (this->*f)(mayor, centro - lo, centro + hi + 1);
    } else if (edge_dots) {
        // In a gap only the two outermost pixels of the band are set, which keeps both edges of
        // the line continuous.
        if (horizontal) {
            SetPixel({centro - lo, mayor}, pen_color);
            SetPixel({centro + hi, mayor}, pen_color);
        } else {
            SetPixel({mayor, centro - lo}, pen_color);
            SetPixel({mayor, centro + hi}, pen_color);
        }
    }
}

void TRasterizerKVX16s::LineH_Gruesa(int x0, int x1, int y) {
    const int a = std::min(x0, x1), b = std::max(x0, x1);
    const bool perfil = Estilo_Perfil(pen_style);
    if ((Estilo_Discontinuo(pen_style) && pen_width > 1) || perfil) {
        // Columns across the line, so that dashes and the alpha profile run along it.
        FSpanKVX f = Selecciona_Span(false, pen_color, pen_alpha, &pen_mezcla, false, perfil ? pen_style : 0);
        // Style 0 was selected for dashes because Span_Con_Puntos applies the pattern itself;
        // passing the pen style as well would apply it twice.
        for (int x = a; x < b; ++x) Span_Con_Puntos(f, false, y, half_width, half_width_below, x);
        return;
    }
    FSpanKVX f = Selecciona_Span(true, pen_color, pen_alpha, &pen_mezcla, false, pen_style);
    // Rows are inclusive at both ends, half_width above y and half_width_below under it, limited
    // to the surface.
    const int y0 = std::max(0, y - half_width), y1 = std::min(y + half_width_below, height - 1);
    for (int yy = y0; yy <= y1; ++yy) (this->*f)(std::max(0, a), std::min(b, width), yy);
}

void TRasterizerKVX16s::LineV_Gruesa(int x, int y0, int y1) {
    if (pen_width == 1 && pen_alpha == 0) {
        FSpanKVX f = Selecciona_Span(false, pen_color, 0, nullptr, false, pen_style);
        (this->*f)(x, y0, y1);
        return;
    }
    const bool perfil = Estilo_Perfil(pen_style);
    FSpanKVX f = Selecciona_Span(true, pen_color, pen_alpha, &pen_mezcla, false, perfil ? pen_style : 0);
    const int a = std::max(0, std::min(y0, y1)), b = std::min(std::max(y0, y1), height - 1);
    // Rows across the line serve every style here, as each one is a single dash step. Both end
    // rows are included.
    for (int y = a; y <= b; ++y) Span_Con_Puntos(f, true, x, half_width, half_width_below, y);
}

void TRasterizerKVX16s::Line(TPointIG p1, TPointIG p2, bool cap_inicio) {
    if (!pixels) return;
    if (cap_inicio && pen_width >= 6) {
        // The guard lives only in this block, so the brush is back before the body of the line is
        // drawn.
        TGuardaBrush g(*this);
        CircleSolid(p1, half_width);
    }
    if (pen_width == 1 || half_width == 0) {
        LineFina(p1, p2, pen_color);
        return;
    }
    if (pen_style == RASTER_PS_NULL) return;
    // The margin is the pen width, so a line whose axis runs outside the clip still shows the part
    // of its body that reaches in, and the cut ends stay out of sight.
    if (Clip_Segmento(p1, p2, pen_width) == 0) return;
    TPointIG pts[7];
    if (!Puntos_Linea_Gruesa(p1, p2, pts)) return;
    // Only the four corners make the box, not the pushed ends in pts[5] and pts[6]. The walks
    // below overrun to those ends, and this box used as a clip cuts the overrun off.
    const TRectIG caja = Caja_Esquinas(pts, 4, 1);
    const uint8_t* hatch_antes = hatch;
    // The body must not be hatched. Each exit after this point has to put the pointer back.
    hatch = nullptr;
    if (border_width > 1 && !Estilo_Patron(pen_style) && g_modo_lineas_raster != 1) {
        Polygon(pts, 5, pen_color, false, 0);
        hatch = hatch_antes;
        return;
    }
    {
        TGuardaClip gc(*this, TRectIG(caja.left, caja.top, caja.right + 1, caja.bottom + 1));
        if (!gc.vacio && p1 != p2) {
            if (p1.y == p2.y) {
                LineH_Gruesa(p1.x, p2.x, p1.y);
            } else if (p1.x == p2.x) {
                LineV_Gruesa(p1.x, p1.y, p2.y);
            } else {
                const int adx = std::abs(p2.x - p1.x), ady = std::abs(p2.y - p1.y);
                const bool xmayor = adx >= ady;
                const bool horizontal = !xmayor;
                int lo, hi;
                Extension_Perpendicular(adx, ady, lo, hi);
                // A dashed pen is selected with style 0, since the pattern is applied per cross
                // span.
                FSpanKVX f = Selecciona_Span(horizontal, pen_color, pen_alpha, &pen_mezcla, false,
                                             Estilo_Perfil(pen_style) ? pen_style : 0);
                TPointIG a = p1, b = p2, ea = pts[5], eb = pts[6];
                auto mayor = [&](const TPointIG& p) { return xmayor ? p.x : p.y; };
                auto menor = [&](const TPointIG& p) { return xmayor ? p.y : p.x; };
                // The walk goes towards growing coordinates, and each pushed end must travel with
                // its own end.
                if (mayor(a) > mayor(b)) {
                    std::swap(a, b);
                    std::swap(ea, eb);
                }
                const int dM = mayor(b) - mayor(a), dm = std::abs(menor(b) - menor(a));
                const int sm = Signo(menor(b) - menor(a));
                // dm is not zero, as axis-parallel lines took the branches above. The value is the
                // number of major steps per minor step in 256ths, as in LineFina.
                const int paso = 256 * dM / dm;
                int acc = paso, c = menor(a);
                for (int M = mayor(a); M <= mayor(eb); ++M) {
                    if (acc <= 0) {
                        c += sm;
                        acc += paso;
                    }
                    Span_Con_Puntos(f, horizontal, c, lo, hi, M);
                    acc -= 256;
                }
                acc = paso - 256;
                c = menor(a) - sm;
                // The second walk covers the stretch from just before the start back to its pushed
                // end. It begins one position earlier so that the starting span is not drawn
                // twice, which would show with a translucent pen.
                for (int M = mayor(a) - 1; M >= mayor(ea); --M) {
                    if (acc <= 0) {
                        acc += paso;
                        c -= sm;
                    }
                    Span_Con_Puntos(f, horizontal, c, lo, hi, M);
                    acc -= 256;
                }
            }
        }
    }
    hatch = hatch_antes;
}

void TRasterizerKVX16s::LineGruesaAA(TPointIG p1, TPointIG p2) {
    if (!pixels) return;
    if (pen_width == 1) {
        LineAA(p1, p2, pen_color, 0, -1, nullptr, nullptr);
        return;
    }
    if (pen_style >= 1 && pen_style <= 5) {
        Line(p1, p2);
        return;
    }
    // The width left for the body: outside these two styles a border is taken off each side. A pen
    // of 10 with a border of 2 leaves 6.
    const int dibujado =
        pen_width - ((pen_style == RASTER_PS_CUERPO || pen_style == RASTER_PS_CUERPO_ANCHO) ? 0 : 2 * border_width);
    if (dibujado <= 1) {
        LineAA(p1, p2, pen_color, 0, -1, nullptr, nullptr);
        return;
    }
    {
        const int dx = p2.x - p1.x, dy = p2.y - p1.y;
        // Tested before clipping, because the rounding of a cut end could change an exact diagonal
        // into a near one.
        if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) {
            Line(p1, p2);
            return;
        }
    }
    if (Clip_Segmento(p1, p2, pen_width) == 0) return;
    TPointIG pts[7];
    if (!Puntos_Linea_Gruesa(p1, p2, pts)) return;
    const TRectIG caja = Caja_Esquinas(pts, 4, pen_width < 6 ? 1 : 0);
    const int adx = std::abs(p2.x - p1.x), ady = std::abs(p2.y - p1.y);
    // A translucent pen is filled as a polygon in every line mode: the span walk below draws
    // opaque.
    if (g_modo_lineas_raster == 2 || pen_alpha != 0 ||
        (border_width > 1 && dibujado > 6 && g_modo_lineas_raster != 1)) {
        // The spans are chosen to cross the line: columns for a flat line, rows for a steep one.
        if (ady < adx) Polygon_Columnas(pts, 5, pen_color, true, pen_alpha);
        else Polygon(pts, 5, pen_color, true, pen_alpha);
        return;
    }
    int lo, hi;
    Extension_Perpendicular(adx, ady, lo, hi);
    const bool xmayor = adx >= ady;
    TPointIG a = p1, b = p2, ea = pts[5], eb = pts[6];
    if ((xmayor ? a.x : a.y) > (xmayor ? b.x : b.y)) {
        std::swap(a, b);
        std::swap(ea, eb);
    }
    // LineAA counts from the first edge, not the axis, so both ends move back by 'lo' along the
    // minor axis. The major coordinates stay, and with them the distances to ea and eb.
    if (xmayor) {
        a.y -= lo;
        b.y -= lo;
    } else {
        a.x -= lo;
        b.x -= lo;
    }
    TGuardaClip gc(*this, TRectIG(caja.left, caja.top, caja.right + 1, caja.bottom + 1));
    if (gc.vacio) return;
    // lo + hi opaque pixels plus the two partial ones cover lo + hi + 1, the length found by
    // Extension_Perpendicular. The direction is passed explicitly so that LineAA cannot choose
    // another axis than the one shifted above.
    LineAA(a, b, pen_color, lo + hi, xmayor ? 1 : 0, &ea, &eb);
}

// ---- tapered segments --------------------------------------------------------------------------

bool TRasterizerKVX16s::Puntos_Trapecio(const TPointIG& p1, int w1, const TPointIG& p2, int w2, int s,
                                        TPointIG out[4]) const {
    const int64_t dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (std::abs(dx) > 20000 || std::abs(dy) > 20000) return false;
    const int64_t L = RaizCuadrada_Entera64(dx * dx + dy * dy);
    if (L == 0) return false;
    // The first end must be the wider one. Its radius is at least 1 because it is a divisor below.
    const int64_t r1 = w1 < 2 ? 1 : w1 / 2, r2 = w2 / 2;
    // Unit vectors along (U) and across (N) in 16.16.
    const int64_t ux = (dx << 16) / L, uy = (dy << 16) / L;
    const int64_t nx = -uy, ny = ux;
    // 's' is a vertical scale in 16.16: 65536 changes nothing and 32768 halves the across offset
    // in y.
    auto vert = [&](int64_t v) { return (v * s) >> 16; };
    int64_t o1x, o1y, o2x, o2y;  // offsets of the "+" side; the "-" side mirrors the across part
    int64_t a1x, a1y, a2x, a2y;  // along parts (same on both sides)
    if (r2 < r1) {
        // The sides are the outer tangents of two circles. D is the distance from p1 to the point
        // where they would meet, u how far the tangent points lie towards p2, and a their distance
        // from the axis. With L = 100 and radii 10 and 5, D is 200, u is 0.5 and a about 9.99.
        const double D = double(L) + double(L) * double(r2) / double(r1 - r2);
        const double u = double(r1 * r1) / D;
        const double a = std::sqrt(std::max(0.0, double(r1 * r1) - u * u));
        a1x = static_cast<int64_t>(u * ux);
        a1y = static_cast<int64_t>(u * uy);
        o1x = static_cast<int64_t>(a * nx);
        o1y = vert(static_cast<int64_t>(a * ny));
        int64_t cx = (2 * o1x) >> 16, cy = (2 * o1y) >> 16;
        // At or below a squared width of 8 pixels a taper would be lost in rounding, so both ends
        // take the same offsets and the sides stay parallel. Otherwise the second end is the first
        // scaled by r2 / r1.
        if (cx * cx + cy * cy > 8) {
            a2x = a1x * r2 / r1;
            a2y = a1y * r2 / r1;
            o2x = o1x * r2 / r1;
            o2y = o1y * r2 / r1;
        } else {
            a2x = a1x;
            a2y = a1y;
            o2x = o1x;
            o2y = o1y;
        }
    } else {
        a1x = a1y = a2x = a2y = 0;
        o1x = o2x = r1 * nx;
        o1y = o2y = vert(r1 * ny);
    }
    auto pt = [](const TPointIG& p, int64_t ax, int64_t ay, int64_t ox, int64_t oy) {
        // Offsets rounded to the nearest pixel, so that both sides keep the same width.
        return TPointIG(p.x + static_cast<int32_t>((ax + ox + 32768) >> 16),
                        p.y + static_cast<int32_t>((ay + oy + 32768) >> 16));
    };
    // Each end contributes both of its sides and the second pair is in reverse order, so the
    // outline does not cross itself.
    out[0] = pt(p1, a1x, a1y, o1x, o1y);
    out[1] = pt(p1, a1x, a1y, -o1x, -o1y);
    out[2] = pt(p2, a2x, a2y, -o2x, -o2y);
    out[3] = pt(p2, a2x, a2y, o2x, o2y);
    return true;
}

void TRasterizerKVX16s::LineTrapezoid(TPointIG p1, int w1, TPointIG p2, int w2, int s, bool aa) {
    if (!pixels) return;
    // Puntos_Trapecio expects the wider end first.
    if (w1 < w2) {
        std::swap(p1, p2);
        std::swap(w1, w2);
    }
    if (w1 == 1 && w2 == 1) {
        if (aa) LineAA(p1, p2, pen_color, 0, -1, nullptr, nullptr);
        else LineFina(p1, p2, pen_color);
        return;
    }
    const int ancho_antes = pen_width, estilo = pen_style;
    const uint8_t contador = pattern_counter;
    // The setters are run for both widths just to read the border and half widths they derive. The
    // dash counter is put back afterwards, so that the pattern continues from the previous
    // segment.
    SetPenWidth(w1);
    SetPenStyle(estilo);
    const int b1 = border_width, hwb1 = half_width_below, hw1 = half_width;
    SetPenWidth(w2);
    SetPenStyle(estilo);
    const int b2 = border_width, hwb2 = half_width_below, hw2 = half_width;
    pattern_counter = contador;
    // From here on the pen holds a temporary width, so every return has to call this first.
    auto restaura = [&] {
        SetPenWidth(ancho_antes);
        SetPenStyle(estilo);
    };
    const int64_t dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (estilo == RASTER_PS_DOUBLE_ALTERNATE) {
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 == 0) {
            restaura();
            return;
        }
        auto dir = [&](int w) {
            // The width depends on direction: a horizontal line shows its thickness vertically and
            // takes the scale 's', a vertical one does not. With w = 20 and s = 32768 the result
            // is 10 when horizontal, 20 when vertical and 15 at 45 degrees.
            return static_cast<int>((dx * dx * ((int64_t(w) * s) >> 16)) / d2 + (dy * dy * w) / d2);
        };
        int v1 = dir(w1), v2 = dir(w2);
        if (std::abs(dy) < 6 || std::abs(v1 - v2) < 2 || std::max(v1, v2) < 3) {
            SetPenWidth(std::min(v1, v2));
            SetPenStyle(estilo);
            Line(p1, p2);
            restaura();
            return;
        }
        TPointIG q1 = p1, q2 = p2;
        // The widths are passed along, so each cut end gets the width the band has at that place.
        if (Clip_Segmento(q1, q2, 0, &v1, &v2) == 0) {
            restaura();
            return;
        }
        SetPenWidth(std::max(1, std::min(v1, v2)));
        SetPenStyle(estilo);
        const int qdx = q2.x - q1.x, qdy = q2.y - q1.y;
        // Tested again because clipping may have removed most of the height or of the taper.
        // Passing it also guarantees n > 5 for the divisions below.
        if (std::abs(qdy) > 5 && std::abs(v1 - v2) > 1) {
            // The band walked along its major axis; both edges move linearly with 8 fractional bits.
            const bool xmayor = std::abs(qdx) > std::abs(qdy);
            const int n = xmayor ? std::abs(qdx) : std::abs(qdy);
            const int sM = xmayor ? Signo(qdx) : Signo(qdy);
            const int64_t c0 = int64_t(xmayor ? q1.y : q1.x) << 8, c1 = int64_t(xmayor ? q2.y : q2.x) << 8;
            // A shift of 7, not 8, halves the width: 10 becomes 1280, which is 5.0 with 8
            // fractional bits.
            const int64_t h0 = int64_t(v1) << 7, h1 = int64_t(v2) << 7;  // half widths
            FSpanKVX f = Selecciona_Span(!xmayor, pen_color, pen_alpha, &pen_mezcla, false, 0);
            for (int k = 0; k <= n; ++k) {
                // Centre and half width are computed afresh from both ends at each step, so no
                // rounding error builds up along the band.
                const int64_t c = c0 + (c1 - c0) * k / n, h = h0 + (h1 - h0) * k / n;
                const int a = static_cast<int>((c - h) >> 8), b = static_cast<int>((c + h) >> 8);
                const int M = (xmayor ? q1.x : q1.y) + sM * k;
                // The pattern is stepped here, hence the style 0 above. In the gaps the two edge
                // pixels are set whatever edge_dots says.
                if (Paso_Patron()) {
                    if (xmayor) (this->*f)(M, a, b + 1);
                    else (this->*f)(a, b + 1, M);
                } else {
                    SetPixel(xmayor ? TPointIG(M, a) : TPointIG(a, M), pen_color);
                    SetPixel(xmayor ? TPointIG(M, b) : TPointIG(b, M), pen_color);
                }
            }
        } else {
            Line(q1, q2);
        }
        restaura();
        return;
    }
    int W1, W2;
    const bool borde = Estilo_Borde(estilo);
    if (b1 < 2 || b2 < 2) {
        W1 = w1;
        W2 = w2;
        if (borde) {
            // These members outlive the call, so the exits below set them back to zero. The step
            // spreads b1 * 1024 - 1024 over the rows: with b1 = 3 and 64 rows it is 32.
            span_inset = 1024;
            span_inset_step = (std::abs(dy) >= std::abs(dx) && b1 >= 2 && dy != 0)
                                  ? static_cast<int32_t>((b1 * 1024 - 1024) / std::abs(dy))
                                  : 0;
        }
    } else if (estilo == RASTER_PS_CUERPO || estilo == RASTER_PS_CUERPO_ANCHO) {
        W1 = 2 * (w1 / 2);
        W2 = 2 * (w2 / 2);
    } else if (borde) {
        W1 = 2 * hw1;
        W2 = 2 * hw2;
    } else {
        W1 = 2 * hwb1;
        W2 = 2 * hwb2;
    }
    TPointIG q[5];
    if (!Puntos_Trapecio(p1, W1, p2, W2, s, q)) {
        span_inset = span_inset_step = 0;
        restaura();
        return;
    }
    auto d2 = [](const TPointIG& a, const TPointIG& b) {
        return int64_t(a.x - b.x) * (a.x - b.x) + int64_t(a.y - b.y) * (a.y - b.y);
    };
    // Both ends are narrower than about 2.7 pixels, too thin for a useful polygon, so a plain line
    // of width 3 replaces it. The insets are cleared before that line is drawn.
    if (Estilo_Cuerpo(estilo) && d2(q[0], q[1]) <= 7 && d2(q[2], q[3]) <= 7) {
        span_inset = span_inset_step = 0;
        SetPenWidth(3);
        SetPenStyle(estilo);
        if (aa) LineGruesaAA(p1, p2);
        else Line(p1, p2);
        restaura();
        return;
    }
    q[4] = q[0];
    // The fill runs across the segment, by columns when it is flatter than 45 degrees and by rows
    // otherwise.
    if (std::abs(dy) < std::abs(dx)) Polygon_Columnas(q, 5, pen_color, aa, pen_alpha);
    else Polygon(q, 5, pen_color, aa, pen_alpha);
    span_inset = span_inset_step = 0;
    restaura();
}

// ---- polylines ---------------------------------------------------------------------------------

void TRasterizerKVX16s::PolylineDIR(const TPointIG* pts, int n, bool cerrada, const TColorIG* colores) {
    if (!pixels || !pts || n <= 0) return;
    TGuardaBrush g(*this);
    // With an alpha profile or a translucent pen the limit cannot be exceeded, so no circles are
    // drawn at the ends or interior joins; where they overlapped the segments the colour would be
    // blended twice.
    const int limite = (Estilo_Perfil(pen_style) || pen_alpha != 0) ? INT_MAX : 5;
    const bool anchas = pen_width > limite;
    if (anchas && cap_style == 2 && !cerrada && !colores) {
        CircleSolid(pts[0], half_width);
        CircleSolid(pts[n - 1], half_width);
    }
    for (int i = 1; i < n; ++i) {
        if (colores) {
            // The segment from i - 1 to i takes colores[i], so colores[0] is not read. The brush
            // has to follow by hand, because the guard set it to the earlier pen colour.
            SetPenColor(colores[i]);
            brush_color = pen_color;
            if (pen_style == RASTER_PS_PERFIL_ALPHA && i == 1) Crea_Perfil_Alpha(pen_color, 32, pen_style);
        }
        // The join goes down before its segment. The last point gets one only with per-vertex
        // colours, when the end caps above are skipped.
        if (anchas && join_style == 2 && (i < n - 1 || colores)) CircleSolid(pts[i], half_width);
        Line(pts[i], pts[i - 1], false);
    }
    // With two points the closing segment would only repeat the single one already drawn.
    if (cerrada && n > 2) {
        Line(pts[n - 1], pts[0], false);
        if (join_style == 2 && pen_alpha == 0 && pen_width > 5) CircleSolid(pts[0], half_width);
    }
}

void TRasterizerKVX16s::PolylineDIR_AA(const TPointIG* pts, int n, bool cerrada) {
    if (!pixels || !pts || n <= 0) return;
    // Dashes and profiles have no anti-aliased form here. This returns before the guard is built,
    // since PolylineDIR makes its own.
    if (Estilo_Patron(pen_style)) {
        PolylineDIR(pts, n, cerrada);
        return;
    }
    TGuardaBrush g(*this);
    // As in PolylineDIR, a translucent pen gets no circles; here they start at width 5.
    const bool redondos = pen_width >= 5 && pen_alpha == 0;
    if (redondos && cap_style == 2 && !cerrada) {
        CircleSolidAA(pts[0], half_width);
        CircleSolidAA(pts[n - 1], half_width);
    }
    for (int i = 1; i < n; ++i) {
        if (redondos && join_style == 2 && i < n - 1) CircleSolidAA(pts[i], half_width);
        LineGruesaAA(pts[i], pts[i - 1]);
    }
    if (cerrada && n > 2) {
        LineGruesaAA(pts[n - 1], pts[0]);
        if (redondos && join_style == 2) CircleSolidAA(pts[0], half_width);
    }
}

void TRasterizerKVX16s::PolylineTrapz(const TPointIG* pts, const int* anchos, int n, int s, bool aa) {
    if (!pixels || !pts || !anchos || n <= 0) return;
    TGuardaBrush g(*this);
    // Ellipses are drawn first and the segments over them, filling the wedges left where tapered
    // segments meet. An alpha profile of this style gets none.
    if (pen_style != RASTER_PS_PERFIL_ALPHA) {
        const int menos = Estilo_Borde(pen_style) ? 1 : 0;
        for (int i = 0; i < n; ++i) {
            if (anchos[i] >= 6 || (i > 0 && anchos[i] > 5)) {
                const int h = anchos[i] / 2;
                // The vertical radius takes the same 16.16 scale as the segments: s = 32768 and h
                // = 10 give 5, or 4 for the border styles.
                const int ry = static_cast<int>((int64_t(s) * h) >> 16) - menos;
                Elipse(pts[i], h, ry, true);
            }
        }
    }
    // 'anchos' holds one width per vertex, so neighbouring segments share the width at their
    // common point. A single point leaves at most its ellipse.
    for (int i = 1; i < n; ++i) LineTrapezoid(pts[i - 1], anchos[i - 1], pts[i], anchos[i], s, aa);
}
