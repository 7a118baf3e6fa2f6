// Scan-line polygon filling of the rasteriser: rows or columns, even-odd, optional anti-aliased
// edges, span inset, and detection of a polygon that covers the whole surface.
#include <algorithm>
#include <climits>

#include "graphics/raster/rasterizer_kvx.h"

namespace {

// One edge in scan coordinates (y the scan axis), ya < yb; crossings in 22.10.
struct TArista {
    int32_t ya, yb, xa, pendiente;
};

// An edge that crosses the current row: its crossing, its step per row, its end.
struct TActiva {
    int32_t x, pendiente, yb;
};

// The active edges stay in crossing order from row to row, so that sorting them again only moves
// the few that were added or have crossed.
void Ordena(TActiva* a, int n) {
    for (int i = 1; i < n; ++i) {
        const TActiva v = a[i];
        int j = i - 1;
        while (j >= 0 && a[j].x > v.x) {
            a[j + 1] = a[j];
            --j;
        }
        a[j + 1] = v;
    }
}

}  // namespace

// The common scan-line engine. 'columnas' exchanges the axes (scan lines are columns). Returns
// 0 without points, 2 when the whole surface was covered (with detection), else 1.
static int Rellena(TRasterizerKVX16s& r, const TPointIG* pts, const int* cuentas, int anillos, uint16_t color, bool aa,
                   int alpha, bool columnas, bool detecta, bool avanza_inset) {
    int total = 0;
    for (int k = 0; k < anillos; ++k) total += std::max(0, cuentas[k]);
    if (total <= 0 || !pts) return 0;
    // Scan-axis coordinate s, cross-axis coordinate c.
    auto S = [&](const TPointIG& p) { return columnas ? p.x : p.y; };
    auto C = [&](const TPointIG& p) { return columnas ? p.y : p.x; };
    int minx = INT_MAX, miny = INT_MAX, maxs = INT_MIN;
    for (int i = 0; i < total; ++i) {
        minx = std::min(minx, pts[i].x);
        miny = std::min(miny, pts[i].y);
        maxs = std::max(maxs, S(pts[i]));
    }
    int mins = columnas ? minx : miny;
    const int limite_s = columnas ? r.width : r.height;
    const int limite_c = columnas ? r.height : r.width;
    int s0 = std::max(mins, 0), s1 = std::min(maxs, limite_s - 1);
    r.brush_org = TPointIG(minx, miny);
    bool candidato = detecta && s0 <= 0 && s1 >= limite_s - 1 && r.span_inset == 0 && !r.hatch && alpha == 0 && !aa;
    const bool pinta = r.stencil_mode != 3;

    // Work buffer: edges (4 words each), then active edges (3 words each), then crossings.
    int32_t* buf = r.GetBufferSpans(int64_t(total) * 8 + 4);
    if (!buf) return 1;
    auto* aristas = reinterpret_cast<TArista*>(buf);
    int na = 0;
    int base = 0;
    for (int k = 0; k < anillos; ++k) {
        const int n = std::max(0, cuentas[k]);
        for (int i = 0; i < n; ++i) {
            const TPointIG& a = pts[base + i];
            const TPointIG& b = pts[base + (i + 1) % n];
            int ya = S(a), yb = S(b), xa = C(a), xb = C(b);
            if (ya == yb) continue;
            if (ya > yb) {
                std::swap(ya, yb);
                std::swap(xa, xb);
            }
            const int64_t num = int64_t(xb - xa) * 1024;
            // The 32-bit division is much cheaper and gives the same quotient when the values fit.
            const int32_t pendiente = (num >= INT32_MIN && num <= INT32_MAX)
                                          ? static_cast<int32_t>(num) / (yb - ya)
                                          : static_cast<int32_t>(num / (yb - ya));
            aristas[na++] = {ya, yb, xa, pendiente};
        }
        base += n;
    }
    std::sort(aristas, aristas + na, [](const TArista& a, const TArista& b) { return a.ya < b.ya; });
    auto* activas = reinterpret_cast<TActiva*>(buf + int64_t(total) * 4);
    int32_t* cruces = buf + int64_t(total) * 7;
    int nactivas = 0, siguiente = 0;

    const TRectIG& clip = *r.clip;
    const int clip_s0 = columnas ? clip.left : clip.top, clip_s1 = columnas ? clip.right : clip.bottom;
    // Rows outside the clip draw nothing: skip them unless the whole-surface test needs them.
    int desde = s0, hasta = s1;
    if (!candidato) {
        desde = std::max(desde, clip_s0);
        hasta = std::min(hasta, clip_s1 - 1);
    }
    FSpanKVX f = r.Selecciona_Span_Alpha(!columnas, color, alpha, true, 0);
    const bool translucido = alpha > 0 && alpha < 255;
    auto span = [&](int a, int b_excl, int s) {
        if (columnas) (r.*f)(s, a, b_excl);
        else (r.*f)(a, b_excl, s);
    };
    auto mezcla = [&](int c, int s, int a) {
        if (translucido) a = a * alpha / 256;
        r.SetPixelAlpha(columnas ? TPointIG(s, c) : TPointIG(c, s), color, a);
    };
    const int umbral_aa = columnas ? 3 : 2;
    // Opaque solid rows without edge blending or inset, the bulk of a map's areas: filled in place.
    const bool directo = !aa && !columnas && r.span_inset == 0 && f == &TRasterizerKVX16::Span_H;
    for (int y = desde; y <= hasta; ++y) {
        // An edge serves rows ya <= y < yb, and its lower end too on the polygon's last row.
        const int fin = y == maxs ? y - 1 : y;
        while (siguiente < na && aristas[siguiente].ya <= y) {
            const TArista& e = aristas[siguiente++];
            const int32_t x = static_cast<int32_t>(int64_t(e.pendiente) * (y - e.ya) + int64_t(e.xa) * 1024);
            activas[nactivas++] = {x, e.pendiente, e.yb};
        }
        // Ended edges leave without disturbing the order of the others.
        int nc = 0;
        for (int i = 0; i < nactivas; ++i)
            if (activas[i].yb > fin) activas[nc++] = activas[i];
        nactivas = nc;
        Ordena(activas, nc);
        for (int i = 0; i < nc; ++i) {
            TActiva& e = activas[i];
            cruces[i] = e.x;
            e.x = static_cast<int32_t>(static_cast<uint32_t>(e.x) + static_cast<uint32_t>(e.pendiente));
        }
        if (candidato) {
            int solapan = 0;
            bool cubre = false;
            for (int i = 0; i + 1 < nc; i += 2) {
                if (cruces[i + 1] >= 0 && cruces[i] <= (limite_c << 10)) {
                    ++solapan;
                    cubre = (cruces[i] >> 10) <= 0 && (cruces[i + 1] >> 10) >= limite_c;
                }
            }
            if (solapan == 1 && cubre) continue;
            candidato = false;
            if (pinta && y > 0) r.FillRect(columnas ? TRectIG(0, clip.top, y, clip.bottom) : TRectIG(clip.left, 0, clip.right, y), color);
            if (y < clip_s0 || y >= clip_s1) continue;
        }
        if (!pinta) continue;
        if (directo) {
            // What Span_H does, without the call and its checks per span.
            if (y < clip.top || y >= clip.bottom) continue;
            uint16_t* const fila = r.Pixel(0, y);
            for (int i = 0; i + 1 < nc; i += 2) {
                const int x0 = std::max(cruces[i] >> 10, clip.left);
                const int x1 = std::min(cruces[i + 1] >> 10, clip.right - 1);
                if (x1 >= x0) Llena16(fila + x0, x1 - x0 + 1, color);
            }
            continue;
        }
        for (int i = 0; i + 1 < nc; i += 2) {
            int32_t c0 = cruces[i], c1 = cruces[i + 1];
            if (!aa) {
                int x0 = c0 >> 10, x1 = c1 >> 10;
                if (r.span_inset != 0) {
                    if (avanza_inset) r.span_inset += r.span_inset_step;
                    const int k = r.span_inset >> 10;
                    x0 += k;
                    x1 -= k;
                }
                if (x1 >= x0) span(x0, x1 + 1, y);
                continue;
            }
            if (r.span_inset != 0) {
                if (avanza_inset) r.span_inset += r.span_inset_step;
                c0 += r.span_inset;
                c1 -= r.span_inset;
            }
            const int x0 = c0 >> 10, x1 = c1 >> 10;
            if (x1 - x0 < umbral_aa) {
                if (x1 >= x0) span(x0, x1 + 1, y);
                continue;
            }
            mezcla(x0, y, 255 - ((c0 >> 2) & 0xff));
            mezcla(x1, y, (c1 >> 2) & 0xff);
            span(x0 + 1, x1, y);
        }
    }
    if (candidato) {
        if (pinta) r.FillRect(clip, color);
        return 2;
    }
    return 1;
}

int TRasterizerKVX16s::Polygon(const TPointIG* pts, int n, uint16_t color, bool aa, int alpha) {
    if (n <= 0 || !pts) return 0;
    if (!pixels) return 1;
    return Rellena(*this, pts, &n, 1, color, aa, alpha, false, true, true);
}

bool TRasterizerKVX16s::PolygonAA(const TPointIG* pts, int n, uint16_t color) {
    return Polygon(pts, n, color, n > 2, 0) != 0;
}

int TRasterizerKVX16s::Polygon_Columnas(const TPointIG* pts, int n, uint16_t color, bool aa, int alpha) {
    if (n <= 0 || !pts) return 0;
    if (!pixels) return 1;
    return Rellena(*this, pts, &n, 1, color, aa, alpha, true, false, false);
}

bool TRasterizerKVX16s::PolyPolygon(const TPointIG* pts, const int* cuentas, int anillos, uint16_t color, int alpha) {
    if (anillos <= 0 || !cuentas || !pts) return false;
    if (!pixels) return true;
    const int32_t inset = span_inset;
    span_inset = 0;
    int r = Rellena(*this, pts, cuentas, anillos, color, false, alpha, false, false, false);
    span_inset = inset;
    return r != 0;
}
