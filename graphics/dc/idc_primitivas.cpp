// Drawing primitives of IDC: pixels, lines, polylines with the special line styles, polygons,
// rectangles, circles, gradients, arrows, dimension lines and bitmaps. Each goes to the OpenGL
// driver while it is active, else to the rasteriser when the context has one, else to the
// platform's device context.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/numeric/matrices.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_ig_mask.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "platform/draw/dibujo.h"

namespace {

// A negative n yields an empty vector, not a huge size from the conversion to size_t.
std::vector<plat::TPunto> A_Plat(const TPointIG* pts, int n) {
    std::vector<plat::TPunto> v(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = plat::TPunto{pts[i].x, pts[i].y};
    return v;
}

// Casts cut towards zero, so 2.9 becomes 2 and -0.7 becomes 0.
TPointIG Trunca(double x, double y) { return TPointIG(static_cast<int>(x), static_cast<int>(y)); }

// Blend alphas of the rasteriser: 255 becomes opaque (0), others step down to multiples of 8.
int Alpha_Raster(int alpha) { return alpha >= 255 ? 0 : (alpha & ~7); }

// Clamps because a plain cast would wrap: 40000 would turn into -25536 and throw the corner to the
// opposite side, whereas here it stops at 32767.
GLshort Corto(int v) { return static_cast<GLshort>(std::clamp(v, -32768, 32767)); }

// The rectangle's corners as 16-bit xyz in fan order: top-left, top-right, bottom-right, bottom-left.
void Esquinas16(const TRectIG& r, GLshort v[12]) {
    const GLshort l = Corto(r.left), t = Corto(r.top), d = Corto(r.right), b = Corto(r.bottom);
    const GLshort e[12] = {l, t, 0, d, t, 0, d, b, 0, l, b, 0};
    std::copy(e, e + 12, v);
}

// A colour with the given opacity in its alpha byte.
TColorIG Con_Alpha(TColorIG c, int alpha) {
    // The old alpha byte is masked off first, so the new opacity replaces it instead of mixing
    // with it.
    return TColorIG((c.Palabra() & 0xFFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24));
}

// The context's fills in OpenGL: the brush colour, with an opacity when blended; the driver's
// current colour is whatever was selected last (pen or brush), so each fill sets its own.
void Color_Relleno(IDCOpenGL& gl, TColorIG brocha, int alpha) {
    gl.SetColor(Con_Alpha(brocha, alpha));
}

// Lines in the pen's colour; a pen's alpha byte 0 means opaque, so blending left on by a caller
// does not make them vanish.
void Color_Pluma(IDCOpenGL& gl) {
    const int a = gl.color_pluma.Alpha();
    gl.SetColor(Con_Alpha(gl.color_pluma, a == 0 ? 255 : a));
}

}  // namespace

// Mind the argument order: both x first, then both y. The points (1, 3) and (3, 7) give dx -2 and
// dy -4, hence m = 2 and b = 3 - 2 * 1 = 1.
Recta_Por_Dos_Puntos::Recta_Por_Dos_Puntos(double x1, double x2, double y1, double y2) {
    const double dx = x1 - x2, dy = y1 - y2;
    // The product is near zero for a vertical line and also for a horizontal one; in both cases m
    // and b keep their initial values.
    if (std::fabs(dx * dy) < 1e-5) return;
    m = dy / dx;
    b = y1 - m * x1;
}

Recta_Por_Dos_Puntos_Fija::Recta_Por_Dos_Puntos_Fija(int x1, int x2, int y1, int y2) {
    // The subtraction is done in 64 bits because the difference of two distant int coordinates may
    // not fit in an int.
    const int64_t dx = static_cast<int64_t>(x1) - x2, dy = static_cast<int64_t>(y1) - y2;
    if (std::fabs(static_cast<double>(dx) * static_cast<double>(dy)) < 1e-5) return;
    // The slope is stored multiplied by 2^shift. For (2, 1) and (6, 3) it is half of 2^shift, and
    // shifting 2 * m back down gives 1, so b = 1 - 1 = 0.
    m = static_cast<int64_t>(static_cast<double>(dy) / static_cast<double>(dx) * static_cast<double>(1 << shift));
    b = y1 - static_cast<int>((static_cast<int64_t>(x1) * m) >> shift);
}

// ---- pixels and lines ---------------------------------------------------------------------------

void IDC::SetPixel(const TPointIG& p, const TColorIG& c) {
    if (UsandoOpenGL())
        gl_->SetPixel(p.x, p.y, c);
    else if (rasterizer_)
        rasterizer_->SetPixel(p, c.Col16bits_565());
    else
        plat::Contexto_Pon_Pixel(hdc_, p.x, p.y, c.Palabra() & 0xFFFFFFu);
}

void IDC::SetPixel(int x, int y, const TColorIG& c, int alpha) {
    if (UsandoOpenGL()) {
        gl_->SetPixelAlpha(x, y, c, alpha);
    } else if (rasterizer_) {
        // Packs the colour into 5 bits of red, 6 of green and 5 of blue. Red 255, green 128 and
        // blue 8 become 31, 32 and 1, which is 0xFC01.
        const uint16_t v = static_cast<uint16_t>(((c.Red() >> 3) << 11) | ((c.Green() >> 2) << 5) | (c.Blue() >> 3));
        rasterizer_->SetPixelAlpha(TPointIG(x, y), v, alpha);
    } else {
        // The device context takes no opacity here, so the pixel is written in full colour
        // whatever alpha says.
        plat::Contexto_Pon_Pixel(hdc_, x, y, c.Palabra() & 0xFFFFFFu);
    }
}

TColorIG IDC::GetPixel(const TPointIG& p) {
    if (rasterizer_) return rasterizer_->GetPixel(p);
    return TColorIG(plat::Contexto_Lee_Pixel(hdc_, p.x, p.y));
}

void IDC::Line(const TPointIG& p1, const TPointIG& p2, int k) {
    if (UsandoOpenGL()) {
        Linea_GL(vector2D::XY(p1.x, p1.y), vector2D::XY(p2.x, p2.y));
    } else if (rasterizer_) {
        rasterizer_->Line(p1, p2, k != 0);
    } else {
        const plat::TPunto q[2] = {{p1.x, p1.y}, {p2.x, p2.y}};
        plat::Contexto_Polyline(hdc_, q, 2);
    }
    // Leaves the current point at the far end, which is what lets LineTo chain segments on every
    // back-end.
    punto_actual = p2;
}

void IDC::LineTo(const TPointIG& p) { Line(punto_actual, p); }

// The other back-ends work on whole pixels, so both ends are truncated for them.
void IDC::Line(const vector2D& a, const vector2D& b) {
    if (!UsandoOpenGL()) {
        Line(Trunca(a.x, a.y), Trunca(b.x, b.y));
        return;
    }
    // OpenGL keeps the sub-pixel ends.
    Linea_GL(a, b);
    punto_actual = Trunca(b.x, b.y);
}

void IDC::Linea_GL(const vector2D& a, const vector2D& b) {
    // Lines are in the pen's colour whatever was selected after it.
    Color_Pluma(*gl_);
    gl_->Line3D(vector3D(a.x, a.y, 0), vector3D(b.x, b.y, 0));
}

// The exact end is kept in punto_actual16. Chaining from punto_actual, which is truncated, would
// lose the fraction at each step and let a long run of short segments drift.
void IDC::LineTo16(const vector2D& v) {
    Line(punto_actual16, v);
    punto_actual16 = v;
}

void IDC::LineAlpha(int x1, int y1, int x2, int y2, int alpha) {
    if (!Raster()) return;
    // A horizontal run goes to the rasteriser in one call, which takes the left point and the
    // right x; min and max put the ends in that order.
    if (y1 == y2) {
        rasterizer_->LineAlpha(TPointIG(std::min(x1, x2), y1), std::max(x1, x2), alpha);
        return;
    }
    // Other directions pixel by pixel with the same blend.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        rasterizer_->SetPixelAlpha(TPointIG(x1, y1), rasterizer_->pen_color, alpha);
        // Tested after drawing, so both ends are painted and a line of a single point still gives
        // its pixel.
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void IDC::Cruz(const TPointIG& p, int s) {
    Line(TPointIG(p.x - s, p.y), TPointIG(p.x + s, p.y));
    Line(TPointIG(p.x, p.y - s), TPointIG(p.x, p.y + s));
}

// ---- polylines ----------------------------------------------------------------------------------

void IDC::PolylineDIR(const TPointIG* pts, int n, const TColorIG* colores, bool aa) {
    if (n < 1) return;
    if (UsandoOpenGL()) {
        Color_Pluma(*gl_);
        gl_->PolylineDIR(pts, n, colores);
        return;
    }
    if (rasterizer_) {
        if (colores) {
            rasterizer_->SetPenColor(colores[0]);
            rasterizer_->PolylineDIR(pts, n, false, colores);
        } else if (aa) {
            rasterizer_->PolylineDIR_AA(pts, n, false);
        } else {
            rasterizer_->PolylineDIR(pts, n, false);
        }
        return;
    }
    std::vector<plat::TPunto> q = A_Plat(pts, n);
    plat::Contexto_Polyline(hdc_, q.data(), n);
}

// Special styles above 5 are made of a base stroke and a decoration on top; other lines go
// straight to PolylineDIR. The width w steers the special styles and the coloured strokes on a
// device context; a plain line takes the width of the selected pen.
void IDC::Polyline(const TPointIG* pts, int n, const TColorIG* colores, int w, bool aa) {
    if (n < 2 || !pts) return;
    const int s = estilo_linea_especial;
    if (s > 5) {
        // Both colours are copied before the first SetPen below, which changes pen_color.
        const TColorIG pluma(static_cast<uint32_t>(pen_color)), brocha = brush_color;
        bool aplica = true;
        int ancho_base = w, ancho_deco = 0;
        TColorIG color_deco = pluma;
        switch (s) {
            case 6:
                // At a width of 1 or 2 there is no room for a second stroke inside the first, so
                // the line is drawn plain.
                aplica = w > 2;
                // The inner stroke takes the larger of w - 3 and w / 2: a width of 10 gives 7,
                // leaving a thin rim of the pen colour, while a width of 4 gives 2 because w - 3
                // would be only 1.
                ancho_deco = (w - 3 >= w / 2) ? w - 3 : w / 2;
                color_deco = brocha;
                break;
            case 7:
                aplica = w > 2;
                ancho_deco = w / 4;
                color_deco = brocha;
                break;
            case 8:
                aplica = w > 2;
                ancho_deco = static_cast<int>(w * 0.333333);
                color_deco = brocha;
                break;
            case 9:
            case 11:
                // Here the line itself is thinned to a third and the marks across it keep the
                // pen's colour, so the width mostly shows in the length of the marks.
                ancho_base = w / 3;
                ancho_deco = w / 4;
                break;
            case 10:
                aplica = w > 2;
                ancho_deco = w / 4;
                color_deco = brocha;
                break;
            default:
                aplica = false;
        }
        if (aplica) {
            SetPen(pluma, ancho_base, 0);
            PolylineDIR(pts, n, nullptr, aa);
            SetPen(color_deco, ancho_deco, 0);
            // Styles 6 and 7 decorate with a continuous inner stroke; the remaining ones place
            // dashes or cross marks along each segment.
            if (s == 6 || s == 7) {
                PolylineDIR(pts, n, nullptr, aa);
            } else {
                for (int i = 1; i < n; ++i) {
                    const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
                    // The spacing of the marks is the line width but at least 20. A segment that
                    // does not exceed it in x or in y gets no marks.
                    const int t = std::max(w, 20);
                    if (!(std::fabs(dx) > t || std::fabs(dy) > t)) continue;
                    const double l = std::hypot(dx, dy);
                    const int r = static_cast<int>(l / t);
                    // At most 100 steps a segment. A longer segment spreads them wider, which
                    // bounds the work for lines reaching far outside the view.
                    const int k = std::min(r, 100);
                    if (r == 0) continue;
                    // The step divides the segment evenly. A horizontal segment of 100 with w = 5
                    // has t = 20, so k = 5 and the marks start at 0, 20, 40, 60 and 80.
                    const double px = dx / k, py = dy / k;
                    // The normal scaled to the line width. In the same example it is (0, -5), so a
                    // full mark runs from 5 above the line to 5 below it.
                    const double nx = dy / l * w, ny = -dx / l * w;
                    double x = pts[i - 1].x, y = pts[i - 1].y;
                    for (int j = 1; j <= k; ++j) {
                        if (s == 8) {
                            // Every second step draws the stretch just passed, giving dashes from
                            // 0 to 20 and from 40 to 60 in that example.
                            if (j % 2 == 0) Line(Trunca(x - px, y - py), Trunca(x, y));
                        } else if (s == 11) {
                            // Style 11 marks one side only, starting on the line; the branch below
                            // crosses it from side to side.
                            Line(Trunca(x, y), Trunca(x - nx, y - ny));
                        } else {
                            Line(Trunca(x + nx, y + ny), Trunca(x - nx, y - ny));
                        }
                        x += px;
                        y += py;
                    }
                }
            }
            // Each SetPen above was given style 0 and so cleared the special style. Without
            // putting it back, the next Polyline would come out plain.
            estilo_linea_especial = s;
            return;
        }
    }
    // The rasteriser and OpenGL accept a colour array themselves; only a device context needs the
    // loop below.
    if (!colores || rasterizer_ || UsandoOpenGL()) {
        PolylineDIR(pts, n, colores, aa);
        return;
    }
    MoveTo(pts[0]);
    for (int i = 1; i < n; ++i) {
        // A segment takes the colour of its end point, so colores[0] goes unused. The pen of the
        // last segment remains selected.
        SetPen(colores[i], w, 0);
        LineTo(pts[i]);
    }
}

void IDC::PolyPolyline(const TPointIG* pts, const int* cuentas, int num) {
    if (!pts || !cuentas) return;
    for (int i = 0; i < num; ++i) {
        Polyline(pts, cuentas[i], nullptr, 1, false);
        // Counts of 3 and 2 make the second line start at pts + 3. A negative count draws nothing
        // and must not move the pointer back.
        pts += std::max(cuentas[i], 0);
    }
}

// Away from the rasteriser the widening is imitated with three strokes fanning out from p1: one
// along the axis and one to each edge of the far end.
void IDC::LineTrapezoid(const TPointIG& p1, int w1, const TPointIG& p2, int w2, bool aa) {
    if (Raster()) {
        rasterizer_->LineTrapezoid(p1, w1, p2, w2, 65536, aa);
        return;
    }
    const TPointIG q[2] = {p1, p2};
    Polyline(q, 2, nullptr, w1, false);
    // With both points equal there is no direction to build the edges on.
    if (p1 == p2) return;
    const double a = std::atan2(p2.y - p1.y, p2.x - p1.x) + M_PI / 2;
    // Half the width difference is laid off on each side along the perpendicular. From (0, 0) to
    // (100, 0) with widths 2 and 10, o is 4 and the outer strokes end at (100, 4) and (100, -4).
    const int o = (w2 - w1) / 2;
    const TPointIG e1 = Trunca(p2.x + o * std::cos(a), p2.y + o * std::sin(a));
    const TPointIG e2 = Trunca(p2.x - o * std::cos(a), p2.y - o * std::sin(a));
    const TPointIG l1[2] = {p1, e1}, l2[2] = {p1, e2};
    Polyline(l1, 2, nullptr, w1, false);
    Polyline(l2, 2, nullptr, w1, false);
}

// Needs one width per point, n in all: segment i tapers from anchos[i - 1] to anchos[i], so
// neighbouring pieces meet at the same width.
void IDC::PolylineTrapz(const TPointIG* pts, const int* anchos, int n, bool, int) {
    if (!pts || !anchos || n < 2) return;
    if (Raster()) {
        rasterizer_->PolylineTrapz(pts, anchos, n, 65536, false);
        return;
    }
    for (int i = 1; i < n; ++i) LineTrapezoid(pts[i - 1], anchos[i - 1], pts[i], anchos[i], false);
}

// ---- polygons -----------------------------------------------------------------------------------

bool IDC::Polygon(const TPointIG* pts, int n, bool flag) {
    // Nothing to draw counts as success.
    if (!pts || n < 1) return true;
    if (UsandoOpenGL()) {
        std::vector<vector3D> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = vector3D(pts[i].x, pts[i].y, 0);
        Color_Relleno(*gl_, brush_color, 255);
        gl_->Polygon(v.data(), n, nullptr, 0);
        return true;
    }
    // With alpha fill only the interior is painted and the result reports whether the rasteriser
    // drew. The flag chooses the column-wise filler, which is used from three points up.
    if (rasterizer_ && alpha_fill) {
        if (flag) return n > 2 && rasterizer_->Polygon_Columnas(pts, n, rasterizer_->brush_color) != 0;
        return rasterizer_->Polygon(pts, n, rasterizer_->brush_color) != 0;
    }
    if (rasterizer_) {
        // The rasteriser without its alpha fill stands in for the system polygon: fill and outline.
        rasterizer_->Polygon(pts, n, rasterizer_->brush_color);
        // The outline is an open polyline, so the first point is repeated at the end to close it,
        // hence n + 1 points.
        std::vector<TPointIG> c(pts, pts + n);
        c.push_back(pts[0]);
        rasterizer_->PolylineDIR(c.data(), n + 1, false);
        return true;
    }
    std::vector<plat::TPunto> q = A_Plat(pts, n);
    plat::Contexto_Polygon(hdc_, q.data(), n);
    return true;
}

// With alpha fill the rasteriser receives all contours in one call. Otherwise they are painted in
// turn, the first with the current brush and the later ones in white, so the order of the contours
// matters and the brush is white afterwards.
void IDC::PolyPolygon(const TPointIG* pts, const int* cuentas, int num) {
    if (!pts || !cuentas || num <= 0 || UsandoOpenGL()) return;
    if (rasterizer_ && alpha_fill) {
        rasterizer_->PolyPolygon(pts, cuentas, num, rasterizer_->brush_color);
        return;
    }
    for (int i = 0; i < num; ++i) {
        Polygon(pts, cuentas[i], false);
        SetBrush(TColoresIG::F_White());
        pts += std::max(cuentas[i], 0);
    }
}

void IDC::AlphaBlend_Polygon_i(const TPointIG* pts, int n, int alpha, uint8_t* cache) {
    if (!pts) return;
    if (UsandoOpenGL()) {
        // Only 1 to 254 needs blending; 255 covers what is underneath anyway. Blending is switched
        // off afterwards, not returned to its former state, so a caller that had it on must enable
        // it again.
        const bool mezcla = alpha >= 1 && alpha <= 254;
        if (mezcla) gl_->SetAlphaBlend(true);
        Color_Relleno(*gl_, brush_color, alpha);
        gl_->AlphaBlend_Polygon(pts, n, nullptr, GL_SHORT, cache);
        if (mezcla) gl_->SetAlphaBlend(false);
        return;
    }
    if (!rasterizer_ || !alpha_fill) return;
    // Drawn only when the context has a rasteriser with alpha fill; a plain device context ignores
    // the call.
    rasterizer_->Polygon(pts, n, rasterizer_->brush_color, false, Alpha_Raster(alpha));
}

void IDC::AlphaBlend_PolyPolygon_i(const TPointIG* pts, const int* cuentas, int num, int alpha) {
    if (!Raster() || !alpha_fill || !pts || !cuentas) return;
    rasterizer_->PolyPolygon(pts, cuentas, num, rasterizer_->brush_color, Alpha_Raster(alpha));
}

// ---- rectangles and round shapes ------------------------------------------------------------------

void IDC::Rectangle(const TRectIG& r) {
    if (UsandoOpenGL()) {
        GLshort v[12];
        Esquinas16(r, v);
        Color_Relleno(*gl_, brush_color, 255);
        gl_->DrawArrays16(v, 4, GL_TRIANGLE_FAN, 3);
        return;
    }
    if (rasterizer_) {
        rasterizer_->FillRectBrush(r);
        // A solid outline of the solid fill's colour lies on pixels the fill has just given it.
        const bool cubierto = rasterizer_->Rellena_Con_Pincel() && rasterizer_->pen_style == RASTER_PS_SOLID &&
                              rasterizer_->hatch == nullptr &&
                              rasterizer_->pen_color == rasterizer_->brush_color && r.right > r.left &&
                              r.bottom > r.top;
        if (rasterizer_->pen_style != RASTER_PS_NULL && !cubierto) {
            const uint16_t c = rasterizer_->pen_color;
            rasterizer_->LineFina(TPointIG(r.left, r.top), TPointIG(r.right - 1, r.top), c);
            rasterizer_->LineFina(TPointIG(r.right - 1, r.top), TPointIG(r.right - 1, r.bottom - 1), c);
            rasterizer_->LineFina(TPointIG(r.right - 1, r.bottom - 1), TPointIG(r.left, r.bottom - 1), c);
            rasterizer_->LineFina(TPointIG(r.left, r.bottom - 1), TPointIG(r.left, r.top), c);
        }
        return;
    }
    plat::Contexto_Rectangle(hdc_, r.left, r.top, r.right, r.bottom);
}

void IDC::RectangleA(const TRectIG& r, int alpha) {
    if (UsandoOpenGL()) {
        GLshort v[12];
        Esquinas16(r, v);
        gl_->SetAlphaBlend(true);
        Color_Relleno(*gl_, brush_color, alpha);
        gl_->DrawArrays16(v, 4, GL_TRIANGLE_FAN, 3);
        gl_->SetAlphaBlend(false);
        return;
    }
    if (rasterizer_) {
        rasterizer_->RectangleA(r, alpha);
        return;
    }
    if (!hdc_) return;
    // A memory device context has no blending of its own: the brush is mixed into each pixel.
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    const uint32_t b = brush_color.Palabra();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t c = plat::Contexto_Lee_Pixel(hdc_, x, y);
            if (c == 0xFFFFFFFFu) continue;  // outside the surface
            uint32_t m = 0;
            for (int k = 0; k < 24; k += 8) {
                const uint32_t f = (b >> k) & 0xFF, d = (c >> k) & 0xFF;
                // Weighted mean of brush and pixel for one channel, with 127 added for rounding.
                // Brush 200 over pixel 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
                m |= ((f * a + d * (255 - a) + 127) / 255) << k;
            }
            plat::Contexto_Pon_Pixel(hdc_, x, y, m);
        }
}

// Strokes the border with the current pen and leaves the interior alone. Unlike Rectangle, the
// right and bottom coordinates themselves lie on the line. The current point ends at the top left
// corner.
void IDC::Rectangle_Vacio(const TRectIG& r) {
    MoveTo(r.left, r.top);
    LineTo(r.right, r.top);
    LineTo(r.right, r.bottom);
    LineTo(r.left, r.bottom);
    LineTo(r.left, r.top);
}

void IDC::Rectangle_Arrodonit(const TRectIG& r, int radio) {
    if (rasterizer_)
        rasterizer_->Rectangle_Arrodonit(r, radio);
    else
        plat::Contexto_RoundRect(hdc_, r.left, r.top, r.right, r.bottom, radio, radio);
}

void IDC::Rectangle_Arrodonit_Vacio(const TRectIG& r, int radio) {
    if (UsandoOpenGL()) {
        // In OpenGL the corners come out square.
        Rectangle_Vacio(r);
        return;
    }
    if (rasterizer_) {
        rasterizer_->Rectangle_Arrodonit_Vacio(r, radio);
        return;
    }
    // The hollow brush keeps the interior untouched. It is selected directly, not through
    // Selecciona, so the brush slot still describes the caller's brush, which is put back right
    // after the drawing.
    plat::TObjetoDibujo* antes = plat::Contexto_Selecciona_Objeto(hdc_, plat::Brocha_Hueca());
    plat::Contexto_RoundRect(hdc_, r.left, r.top, r.right, r.bottom, radio, radio);
    if (antes) plat::Contexto_Selecciona_Objeto(hdc_, antes);
}

void IDC::Elipse(const TRectIG& r, bool relleno) {
    if (!Raster()) return;
    // Centre and half axes come from integer division: a rectangle (0, 0, 11, 6) gives centre (5,
    // 3) and radii 5 and 3.
    rasterizer_->Elipse(TPointIG((r.left + r.right) / 2, (r.top + r.bottom) / 2), (r.right - r.left) / 2,
                        (r.bottom - r.top) / 2, relleno);
}

void IDC::RectangleGradient(const TRectIG& r, bool, const TColorIG& c1, const TColorIG& c2) {
    // Always top to bottom, whatever the flag.
    if (UsandoOpenGL()) {
        GLshort v[12];
        Esquinas16(r, v);
        // One colour per corner in the order of Esquinas16, whose first two corners are the top
        // ones.
        const TColorIG colores[4] = {c1, c1, c2, c2};
        gl_->DrawArraysColor(v, GL_SHORT, colores, 4, GL_TRIANGLE_FAN);
        return;
    }
    if (rasterizer_) rasterizer_->RectangleGradient(r, 0, c1, c2);
}

void IDC::Clear(const TColorIG& c) {
    if (UsandoOpenGL()) {
        gl_->ClearColor(c);
        return;
    }
    if (rasterizer_) {
        rasterizer_->ClearColor(c);
        return;
    }
    Borra_Fondo(c);
}

// Pen and brush share the colour, so the rectangle's outline does not show as a border. Both stay
// selected afterwards, so a caller must set its own again before drawing on.
void IDC::Borra_Fondo(const TColorIG& c) {
    SetBrush(c);
    SetPen(c, 1, 0);
    Rectangle(GetClientRect());
}

int IDC::SetBufferPointsCircle(const TPointIG& c, float r) {
    // More sides for larger circles, to keep the corners unnoticeable: 16 below radius 16, 32 up
    // to 300, 128 up to 600 and 256 beyond.
    const int k = r < 16 ? 16 : r <= 300 ? 32 : r <= 600 ? 128 : 256;
    TPointIG* p = SetBufferPoints(k + 1);
    if (!p) return 0;
    // The loop runs to k inclusive, so the last point falls on the first and a polyline closes by
    // itself. A radius of 20 gives 32 sides and 33 points.
    for (int i = 0; i <= k; ++i) {
        const double a = 2 * M_PI * i / k;
        p[i] = TPointIG(c.x + static_cast<int>(r * std::cos(a)), c.y + static_cast<int>(r * std::sin(a)));
    }
    return k + 1;
}

void IDC::Circle(int x, int y, float r) {
    if (Raster()) {
        rasterizer_->Circle(TPointIG(x, y), static_cast<int>(r));
        return;
    }
    const int n = SetBufferPointsCircle(TPointIG(x, y), r);
    // Asks for the buffer again with the same size, relying on the points just written still being
    // there. No other use of the buffer may come between the two calls.
    if (n > 0) Polyline(SetBufferPoints(n), n, nullptr, 1, false);
}

void IDC::CircleSolid(const TPointIG& p, float r) {
    // A disc of radius 1 or less is not drawn at all.
    if (r <= 1.0f) return;
    if (Raster()) {
        rasterizer_->CircleSolid(p, static_cast<int>(r));
        return;
    }
    const int n = SetBufferPointsCircle(p, r);
    if (n > 0) Polygon(SetBufferPoints(n), n, false);
}

// ---- arrows and dimensions ----------------------------------------------------------------------

void IDC::Flecha(const TPointIG& desde, const TPointIG& hasta, int a, int, bool relleno, int colocacion, int cola,
                 float x) {
    if (colocacion == 0) Line(desde, hasta);
    // Only the head is enlarged by the pixel scale; the shaft above does not depend on a.
    if (UsandoOpenGL()) a = static_cast<int>(a * gl_->escala_pixel);
    const double dx = hasta.x - desde.x, dy = hasta.y - desde.y;
    // With both points equal there is no direction for a head.
    if (dx == 0 && dy == 0) return;
    const double t = std::atan2(dy, dx);
    const float ct = static_cast<float>(std::cos(t)), st = static_cast<float>(std::sin(t));
    TPointIG punta = hasta;
    float o = 0;
    if (colocacion != 0) {
        // Placement 1 centres the head on the segment. For a length of 100 and a = 20, o is 40, so
        // the tip stands at 60 and the head reaches back to about 40.
        o = colocacion == 1 ? static_cast<float>((std::hypot(dx, dy) - a) * 0.5) : static_cast<float>(a / -2);
        punta = TPointIG(static_cast<int>(hasta.x - o * ct), static_cast<int>(hasta.y - o * st));
        if (cola > 0) {
            // The tail is measured from the tip, so the head's own length is added to it. In the
            // centred example a cola of 10 gives min(30, 40) = 30, a line from 60 back to 30.
            const float l = std::min(static_cast<float>(cola + a), o);
            Line(punta, TPointIG(static_cast<int>(punta.x - l * ct), static_cast<int>(punta.y - l * st)));
        }
    }
    // The wings lie at distance a from the tip, turned by x to either side of the backward
    // direction. With the tip at (60, 0), a = 20 and x = 0.25 they truncate to (40, -4) and (40,
    // 4).
    const TPointIG w1(static_cast<int>(punta.x - a * std::cos(static_cast<float>(t) + x)),
                      static_cast<int>(punta.y - a * std::sin(static_cast<float>(t) + x)));
    const TPointIG w2(static_cast<int>(punta.x - a * std::cos(static_cast<float>(t) - x)),
                      static_cast<int>(punta.y - a * std::sin(static_cast<float>(t) - x)));
    if (relleno) {
        const TPointIG tri[3] = {punta, w1, w2};
        Polygon(tri, 3, false);
    } else {
        MoveTo(punta);
        LineTo(w1);
        MoveTo(punta);
        LineTo(w2);
    }
}

// Each call draws the shaft too, so it is stroked twice over the same points. The cola of -1 asks
// for no tail.
void IDC::DobleFlecha(const TPointIG& p1, const TPointIG& p2, int a, int k, bool relleno) {
    Flecha(p1, p2, a, k, relleno, 0, -1, 0.25f);
    Flecha(p2, p1, a, k, relleno, 0, -1, 0.25f);
}

void IDC::CotaLineal(const TPointIG& p1, const TPointIG& p2, int a, int k, bool relleno, const char* texto,
                     int desfase, bool lado) {
    // The normal of the measured segment. From (0, 0) to (100, 0) with desfase 10 the dimension
    // line shifts by (0, -10), or by (0, 10) when lado is false.
    double nx = p2.y - p1.y, ny = -(p2.x - p1.x);
    const double l = std::hypot(nx, ny);
    // Points that practically coincide have no direction, and the division by l below would blow
    // up.
    if (l <= 0.05) return;
    TPointIG n(static_cast<int>(nx / l * desfase), static_cast<int>(ny / l * desfase));
    if (!lado) n = TPointIG(-n.x, -n.y);
    const TPointIG q1 = p1 + n, q2 = p2 + n;
    DobleFlecha(q1, q2, a, k, relleno);
    // The extension lines join the measured points to the ends of the shifted dimension line.
    Line(p1, q1);
    Line(p2, q2);
    // The previous alignment is not put back, so later text is laid out with this one until it is
    // set again.
    SetTextAlign(14);
    TextOut(Trunca((q1.x + q2.x) * 0.5, (q1.y + q2.y) * 0.5), texto, 0);
}

// ---- bitmaps ------------------------------------------------------------------------------------

bool IDC::BitBlt(const TRectIG& r, TImagenIG& imagen, const TPointIG& src, int) {
    plat::TContexto* o = imagen.RetornaHDC();
    if (!o) return false;
    ultimo_bitblt_ok = plat::Contexto_Copia_Bloque(hdc_, r.left, r.top, r.right - r.left, r.bottom - r.top, o, src.x,
                                                   src.y);
    return ultimo_bitblt_ok;
}

bool IDC::StretchBlt(const TRectIG& d, const TRectIG& s, TImagenIG& imagen, int) {
    plat::TContexto* o = imagen.RetornaHDC();
    if (!o) return false;
    return plat::Contexto_Copia_Estirada(hdc_, d.left, d.top, d.right - d.left, d.bottom - d.top, o, s.left, s.top,
                                         s.right - s.left, s.bottom - s.top);
}

bool IDC::Grava_Imangen(TImagenIG& imagen, const TRectIG& r0) {
    // The corners may arrive in any order; sorting them makes width and height non-negative for
    // the copy.
    TRectIG r(std::min(r0.left, r0.right), std::min(r0.top, r0.bottom), std::max(r0.left, r0.right),
              std::max(r0.top, r0.bottom));
    imagen.rect = r;
    // The order matters: the image needs its own bitmap before anything can be copied into it, and
    // && skips the copy when the creation fails.
    ultimo_grava_imagen_ok = imagen.CreaCompatible_a_HDC(hdc_, r.right - r.left, r.bottom - r.top) &&
                             plat::Contexto_Copia_Bloque(imagen.RetornaHDC(), 0, 0, r.right - r.left,
                                                         r.bottom - r.top, hdc_, r.left, r.top);
    return ultimo_grava_imagen_ok;
}

namespace {

// The bitmap as a source surface of the rasteriser: 16-bit rows, top row first.
bool Fuente_Raster(TDibIG& dib, TRasterizerKVX& fuente) {
    uint8_t* bits = dib.GetBits();
    // A positive height means rows stored bottom first, which the rasteriser's source cannot
    // describe, so such a bitmap is refused.
    if (!bits || dib.Height() > 0) return false;
    if (!fuente.CreaSi16(dib.Width(), dib.AHeight(), 565, reinterpret_cast<uint16_t*>(bits), dib.Bits_Per_Pixel()))
        return false;
    // The stride counts 16-bit pixels, not bytes, and follows the padded row. A row of 5 pixels
    // padded to 12 bytes has a stride of 6; using the width would shear the picture.
    fuente.stride = dib.LineSizeBytes() / 2;
    return true;
}

// Turns a bitmap the rasteriser cannot take into 16-bit top-down rows with a transparency plane.
bool A_16_Para_Raster(TDibIG& dib) {
    // The conversion happens in the bitmap itself, so it is paid once and later calls leave here.
    if (dib.Bits_Per_Pixel() == 16 && dib.Height() < 0) return true;
    if (dib.no_convertir) return false;
    dib.SetYDirection(false);
    // A 32-bit picture keeps its alpha as the rasteriser's transparency plane.
    if (dib.Bits_Per_Pixel() == 32) {
        if (!dib.ConvertDIB_16xAlpha(false)) return false;
    } else if (dib.Bits_Per_Pixel() != 16 && !dib.ConvertDIB_Bits(16, 565)) {
        return false;
    }
    dib.Modificado();
    // Checks the outcome again, because callers go on to read the bits as 16-bit rows from the
    // top.
    return dib.Bits_Per_Pixel() == 16 && dib.Height() < 0;
}

// Clips the source to the bitmap and cuts the destination in proportion, so a blit that samples
// its source rectangle (the quads of OpenGL) reads nothing outside the bitmap. Either axis may be
// mirrored. False when nothing of the source lies inside.
bool Recorta_Origen(TRectIG& dst, TRectIG& src, int ancho, int alto) {
    auto eje = [](int32_t& d0, int32_t& d1, int32_t& s0, int32_t& s1, int n) {
        if (s0 == s1) return false;
        // Clamping both ends to 0..n handles a mirrored axis as well. If they meet, the source
        // lies wholly outside.
        const int32_t c0 = std::clamp(s0, 0, n), c1 = std::clamp(s1, 0, n);
        if (c0 == c1) return false;
        if (c0 == s0 && c1 == s1) return true;
        const int64_t ds = int64_t(d1) - d0, ss = int64_t(s1) - s0;
        // Maps a source position to the destination in 64 bits, since the product of two lengths
        // may overflow an int. Source -10 to 90 on a bitmap 80 wide, drawn to 0 to 200, is cut to
        // 0 to 80 and lands on 20 to 180.
        auto en = [&](int32_t s) { return static_cast<int32_t>(d0 + (int64_t(s) - s0) * ds / ss); };
        // Both ends are computed before either is stored: en refers to d0 and s0 themselves, and
        // changing them first would spoil the second result.
        const int32_t n0 = en(c0), n1 = en(c1);
        d0 = n0;
        d1 = n1;
        s0 = c0;
        s1 = c1;
        return d0 != d1;
    };
    // On failure one axis may have been cut already, so callers pass copies of their rectangles
    // and drop them.
    return eje(dst.left, dst.right, src.left, src.right, ancho) && eje(dst.top, dst.bottom, src.top, src.bottom, alto);
}

// A bitmap 0 wide or high has nothing to draw.
bool Sin_Pixeles(TDibIG& dib) {
    return dib.Width() <= 0 || dib.AHeight() <= 0;
}

}  // namespace

bool IDC::StretchDIBits(const TRectIG& dst, const TRectIG& src, TDibIG& dib, int rop) {
    if (!dib.EsDinamico() && Sin_Pixeles(dib)) return false;
    // A dynamic bitmap (one that fills itself from a source) is not made a texture.
    if (UsandoOpenGL() && !dib.EsDinamico()) {
        TRectIG d = dst, s = src;
        if (!Recorta_Origen(d, s, dib.Width(), dib.AHeight())) return false;
        return gl_->StretchDIBits(d, s, dib, nullptr);
    }
    if (rasterizer_) {
        if (!dib.GetBits()) return false;
        TRasterizerKVX fuente;
        // Only a top-down bitmap the rasteriser accepts goes this way; the rest fall through to
        // the device context path below.
        if (Fuente_Raster(dib, fuente)) return rasterizer_->StretchBlt_Rect(dst, src, fuente, dib.GetAlphas());
    }
    return StretchDIBits_dcwin32(dst, src, dib, rop);
}

bool IDC::StretchDIBits_dcwin32(const TRectIG& dst, const TRectIG& src, TDibIG& dib, int) {
    // The drawing layer addresses rows from the top whatever their stored order, so the source
    // rectangle needs no flipping for bottom-up bitmaps.
    plat::TContexto* o = dib.Get_memDC(hdc_);
    // Declared out here because o may come from it: the copy has to live until the final stretch
    // has read its pixels.
    TDibIG copia;
    if (!o) {
        // A bitmap in plain memory is drawn through a section copy of it.
        if (!copia.Asigna(dib, true)) return false;
        o = copia.Get_memDC(hdc_);
        if (!o) return false;
    }
    return plat::Contexto_Copia_Estirada(hdc_, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, o,
                                         src.left, src.top, src.right - src.left, src.bottom - src.top);
}

bool IDC::StretchDIBits_Transparent(const TRectIG& dst, const TRectIG& src, TDibIG& dib, const TColorIG* color) {
    // Comes first so that the size test and everything after it see the bitmap as prepared for
    // this destination size.
    dib.PrepareToPaint(dst.right - dst.left, dst.bottom - dst.top);
    if (Sin_Pixeles(dib)) return false;
    if (UsandoOpenGL() && !dib.EsDinamico()) {
        TRectIG d = dst, s = src;
        if (!Recorta_Origen(d, s, dib.Width(), dib.AHeight())) return false;
        return gl_->StretchDIBits(d, s, dib, nullptr);
    }
    if (rasterizer_) {
        dib.premultiplicado = false;
        // May change the caller's bitmap to 16-bit top-down rows for good. A bitmap marked
        // no_convertir that is not in that form is left alone and the call fails.
        if (!A_16_Para_Raster(dib)) return false;
        TRasterizerKVX fuente;
        if (!Fuente_Raster(dib, fuente)) return false;
        return rasterizer_->StretchBlt_Rect(dst, src, fuente, dib.GetAlphas());
    }
    // The colour key serves only the device context path below; without one a plain stretch does
    // the job.
    if (!color) return StretchDIBits(dst, src, dib, 0);
    plat::TContexto* o = dib.Get_memDC(hdc_);
    TDibIG copia;
    if (!o) {
        if (!copia.Asigna(dib, true)) return false;
        o = copia.Get_memDC(hdc_);
        if (!o) return false;
    }
    const uint32_t clave = color->Palabra() & 0xFFFFFFu;
    return plat::Contexto_Copia_Estirada(hdc_, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, o,
                                         src.left, src.top, src.right - src.left, src.bottom - src.top, &clave);
}

bool IDC::StretchDIBits_Mask(const TRectIG& dst, const TRectIG& src, TDibIGyMask& icono) {
    return StretchDIBits_Transparent(dst, src, icono.Dib(), nullptr);
}

// Chooses the simplest path that honours the flags. No options means a plain stretch, OpenGL has
// its own routine, and a lone colour key on a bitmap without an alpha plane goes to the
// transparent stretch. Matrix, colour map and 16-bit key take the rasteriser path; whatever is
// left ends as a plain stretch.
bool IDC::StretchDIBits_Adv(const TRectIG& dst, const TRectIG& src, TDibIG& dib, const TAdvStetchDIBitsData* d) {
    if (!d || d->flags == 0) return StretchDIBits(dst, src, dib, 0);
    if (UsandoOpenGL()) return !Sin_Pixeles(dib) && StretchDIBits_Adv_GL(dst, src, dib, *d);
    if (d->flags == TAdvStetchDIBitsData::TRANSPARENTE && !dib.GetAlphas())
        return StretchDIBits_Transparent(dst, src, dib, &d->color_transparente);
    const bool transformada = (d->flags & TAdvStetchDIBitsData::TRANSFORMADA) && d->transformada;
    const bool clave16 = d->flags & TAdvStetchDIBitsData::TRANSPARENTE16;
    if (rasterizer_ && (transformada || d->mapa_colores || clave16)) {
        if (dib.Bits_Per_Pixel() == 32) dib.premultiplicado = false;
        if (!A_16_Para_Raster(dib)) return false;
        TRasterizerKVX fuente;
        if (!Fuente_Raster(dib, fuente)) return false;
        // The opacity counts only when its flag is set; otherwise 255 selects the paths without a
        // global alpha.
        const int alpha = (d->flags & TAdvStetchDIBitsData::ALPHA) ? static_cast<int>(d->alpha) : 255;
        // The transparent 16-bit value becomes a transparency plane over the source for this call.
        // Only the part the blit can sample is filled: the source rectangle and one pixel round it.
        thread_local std::vector<uint8_t> plano;
        const uint8_t* alphas = dib.GetAlphas();
        if (clave16) {
            const int w = dib.Width(), h = dib.AHeight(), fila = dib.BytesFilaAlphas();
            const size_t tam = static_cast<size_t>(fila) * static_cast<size_t>(h);
            // The buffer only grows and is kept per thread, so repeated draws do not allocate.
            // Bytes outside the area filled below may be left from an earlier picture, so that
            // area must cover everything the blit samples.
            if (plano.size() < tam) plano.resize(tam);
            // min and max allow for a mirrored source, and the limits keep the extra pixel inside
            // the bitmap. A source from 10 to 20 on a width of 15 gives x0 = 9 and x1 = 15.
            const int x0 = std::max(std::min(src.left, src.right) - 1, 0), x1 = std::min(std::max(src.left, src.right) + 1, w);
            const int y0 = std::max(std::min(src.top, src.bottom) - 1, 0), y1 = std::min(std::max(src.top, src.bottom) + 1, h);
            // Row by row, with and without a plane of its own, so that each run is a plain loop the
            // compiler vectorises: the skins' pictures go through here on every frame.
            const uint16_t clave = static_cast<uint16_t>(d->transparente16);
            for (int y = y0; y < y1; ++y) {
                const uint16_t* px = fuente.pixels + static_cast<size_t>(y) * static_cast<size_t>(fuente.stride);
                uint8_t* destino = plano.data() + static_cast<size_t>(y) * static_cast<size_t>(fila);
                if (alphas) {
                    const uint8_t* a = alphas + static_cast<size_t>(y) * static_cast<size_t>(fila);
                    // A pixel equal to the key becomes fully transparent, 255; the others keep the
                    // transparency the bitmap already gave them.
                    for (int x = x0; x < x1; ++x) destino[x] = px[x] == clave ? uint8_t{255} : a[x];
                } else {
                    int x = x0;
#if defined(__SSE2__)
                    // Eight pixels a compare: equal lanes give 0xFFFF, packed to the byte 255.
                    const __m128i k = _mm_set1_epi16(static_cast<short>(clave));
                    for (; x + 8 <= x1; x += 8) {
                        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x));
                        // The signed pack turns 0xFFFF, which is -1, into the byte 0xFF and leaves
                        // 0 as 0. Only the low eight bytes are stored, one for each pixel
                        // compared.
                        const __m128i e = _mm_cmpeq_epi16(p, k);
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(destino + x), _mm_packs_epi16(e, e));
                    }
#endif
                    // Finishes what the blocks of eight leave over, or the whole row without SSE2.
                    // From 3 to 21 two blocks reach 19 and this loop does the last two pixels.
                    for (; x < x1; ++x) destino[x] = px[x] == clave ? uint8_t{255} : uint8_t{0};
                }
            }
            alphas = plano.data();
        }
        if (transformada) return rasterizer_->StretchBlt_Matriz(dst, src, fuente, *d->transformada, alphas, alpha);
        if (alpha != 255) {
            // A plain stretch with a global alpha: the source-to-destination scale as a matrix.
            TMatriz3 m;
            const double kx = (dst.right - dst.left) / static_cast<double>(src.right - src.left);
            const double ky = (dst.bottom - dst.top) / static_cast<double>(src.bottom - src.top);
            m.m[0][0] = kx;
            // The offset makes the source's left edge land on the destination's. Source 10 to 60
            // onto 100 to 200 gives kx = 2 and an offset of 80, so 10 goes to 100 and 60 to 200.
            m.m[0][2] = dst.left - src.left * kx;
            m.m[1][1] = ky;
            m.m[1][2] = dst.top - src.top * ky;
            return rasterizer_->StretchBlt_Matriz(dst, src, fuente, m, alphas, alpha);
        }
        return rasterizer_->StretchBlt_Rect(dst, src, fuente, alphas);
    }
    return StretchDIBits(dst, src, dib, 0);
}

bool IDC::StretchDIBits_Adv_GL(const TRectIG& dst, const TRectIG& src, TDibIG& dib, const TAdvStetchDIBitsData& d) {
    // Either form of matrix will do here, floating or integer, and both are handed on to the
    // driver.
    const bool transformada = (d.flags & TAdvStetchDIBitsData::TRANSFORMADA) && (d.transformada || d.transformada_entera);
    // The quad blit has no colour key: a transparent 16-bit value is drawn as part of the picture.
    if (!transformada && !d.mapa_colores) return gl_->StretchDIBits(dst, src, dib, nullptr);
    TOpcionesStretchGL o;
    if (d.flags & TAdvStetchDIBitsData::ALPHA) {
        o.flags = TOpcionesStretchGL::ALPHA;
        o.alpha = d.alpha;
    }
    // Declared outside the branch because o.matriz may point to it until the draw at the end.
    TMatriz3 escala;
    if (transformada) {
        o.matriz = d.transformada;
        o.matriz_entera = d.transformada_entera;
    } else {
        // No matrix: the source rectangle onto the destination one.
        const int sw = src.right - src.left, sh = src.bottom - src.top;
        // An empty source has no scale: the divisions below would be by zero.
        if (sw == 0 || sh == 0) return false;
        const double kx = (dst.right - dst.left) / static_cast<double>(sw);
        const double ky = (dst.bottom - dst.top) / static_cast<double>(sh);
        escala.m[0][0] = kx;
        escala.m[0][2] = dst.left - src.left * kx;
        escala.m[1][1] = ky;
        escala.m[1][2] = dst.top - src.top * ky;
        o.matriz = &escala;
    }
    // The matrix keeps the scale; only the part of the source inside the bitmap is drawn.
    TRectIG dd = dst, s = src;
    if (!Recorta_Origen(dd, s, dib.Width(), dib.AHeight())) return false;
    return gl_->StretchDIBits_Adv(dd, s, dib, o);
}
