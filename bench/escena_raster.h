// The map-like scene of the drawing benchmarks, 800 x 480 RGB565: filled polygons of 3 to 50
// corners, thick polylines, alpha blits of 64 x 64 icons; and the rasteriser's benchmarks of it,
// so that every peer is measured against the same figures.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/raster/rasterizer_kvx.h"

namespace escena_prueba {

// The surface size is also the range that figure positions are drawn from, so changing it gives a
// different scene as well as a larger or smaller one.
constexpr int W = 800, H = 480;
constexpr int kPoligonos = 10000, kPolilineas = 10000, kIconos = 1000, kIcono = 64;

// Figures are held in parallel vectors: entry i of each outline vector goes with entry i of its
// colour and, for polylines, its width. The three icon vectors each hold kIcono x kIcono entries,
// row by row.
struct TEscena {
    std::vector<std::vector<TPointIG>> poligonos;
    std::vector<uint16_t> color_poligono;
    std::vector<std::vector<TPointIG>> polilineas;
    std::vector<int> ancho_polilinea;
    std::vector<uint16_t> color_polilinea;
    std::vector<TPointIG> iconos;
    // The icon: pre-multiplied 565 pixels with a transparency plane, and the same as ARGB32.
    std::vector<uint16_t> icono565;
    // Transparency, not opacity: 0 where the icon is solid, 255 where nothing of it shows.
    std::vector<uint8_t> icono_plano;
    std::vector<uint32_t> icono_argb;
};

// State shared by every draw. The scene depends on the order of the calls, so an extra Azar call
// before or within the set-up changes all the figures after it.
inline uint32_t g_semilla = 1;
// Gives 0 to n - 1; n must be positive. The low eight bits are dropped because they repeat with
// short periods in this kind of generator. From seed 1 the state becomes 1103527590, shifted
// 4310654, and Azar(48) gives 14.
inline int Azar(int n) {
    g_semilla = g_semilla * 1103515245u + 12345u;
    return static_cast<int>((g_semilla >> 8) % static_cast<uint32_t>(n));
}

// Built on the first call and kept. The benchmarks call it ahead of their timed loops, so the
// set-up is not measured.
inline const TEscena& Escena() {
    static TEscena e = [] {
        TEscena s;
        for (int i = 0; i < kPoligonos; ++i) {
            int n = 3 + Azar(48);
            int cx = Azar(W), cy = Azar(H), rad = 4 + Azar(40);
            std::vector<TPointIG> p;
            for (int k = 0; k < n; ++k) {
                double a = 2 * M_PI * k / n;
                // The radius varies from rad / 2 to about rad while the angle only advances, which
                // gives uneven, often concave outlines. With rad = 43 it lies between 21 and 42.
                // Corners may fall outside the surface.
                int rr = rad / 2 + Azar(rad / 2 + 1);
                p.emplace_back(cx + static_cast<int>(rr * std::cos(a)),
                               cy + static_cast<int>(rr * std::sin(a)));
            }
            s.poligonos.push_back(std::move(p));
            s.color_poligono.push_back(static_cast<uint16_t>(Azar(65536)));
        }
        for (int i = 0; i < kPolilineas; ++i) {
            int n = 2 + Azar(9);
            TPointIG q(Azar(W), Azar(H));
            std::vector<TPointIG> p{q};
            for (int k = 1; k < n; ++k) {
                // Each step moves -30 to 30 pixels on either axis, so a line can wander off the
                // surface.
                q = TPointIG(q.x + Azar(61) - 30, q.y + Azar(61) - 30);
                p.push_back(q);
            }
            s.polilineas.push_back(std::move(p));
            s.ancho_polilinea.push_back(2 + Azar(7));
            s.color_polilinea.push_back(static_cast<uint16_t>(Azar(65536)));
        }
        // Corners start at -16 and reach 751 across and 431 down, so some icons overhang an edge.
        for (int i = 0; i < kIconos; ++i)
            s.iconos.emplace_back(Azar(W - kIcono / 2) - kIcono / 4, Azar(H - kIcono / 2) - kIcono / 4);
        // A round icon with a soft edge.
        for (int y = 0; y < kIcono; ++y) {
            for (int x = 0; x < kIcono; ++x) {
                double d = std::hypot(x - 31.5, y - 31.5);
                // Solid within 26 pixels of the centre, clear beyond 31, linear between: d = 28.5
                // gives 127.
                int opac = d < 26 ? 255 : d > 31 ? 0 : static_cast<int>(255 * (31 - d) / 5);
                int r = 40 + x * 3, g = 200 - y * 2, b = 120;
                // Colours are multiplied by opacity before packing. Pixel (31, 31) is solid with
                // 133, 138, 120: 0x844F in 565, 0xFF858A78 in ARGB.
                int rp = r * opac / 255, gp = g * opac / 255, bp = b * opac / 255;
                s.icono565.push_back(static_cast<uint16_t>(((rp >> 3) << 11) | ((gp >> 2) << 5) | (bp >> 3)));
                s.icono_plano.push_back(static_cast<uint8_t>(255 - opac));
                s.icono_argb.push_back(uint32_t(opac) << 24 | uint32_t(rp) << 16 | uint32_t(gp) << 8 |
                                       uint32_t(bp));
            }
        }
        return s;
    }();
    return e;
}

// One surface for all the benchmarks; none resets it, so each draws over what the last one left.
inline std::vector<uint16_t> g_superficie(size_t(W) * H);

inline TColorIG De565(uint16_t c) {
    TColorIG t;
    t.Lee16bits_565(c);
    return t;
}

// ---- rasteriser ----

inline void Raster_Relleno(benchmark::State& st) {
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    uint16_t c = 0;
    for (auto _ : st) {
        // The colour changes on each pass and wraps to 0 after 65535.
        r.Clear(++c);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

inline void Raster_Poligonos(benchmark::State& st) {
    const TEscena& e = Escena();
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    // One iteration draws the whole set, so the reported time is for 10,000 polygons, not one.
    for (auto _ : st) {
        for (size_t i = 0; i < e.poligonos.size(); ++i)
            r.Polygon(e.poligonos[i].data(), static_cast<int>(e.poligonos[i].size()), e.color_poligono[i]);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

inline void Raster_Polilineas(benchmark::State& st) {
    const TEscena& e = Escena();
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    for (auto _ : st) {
        for (size_t i = 0; i < e.polilineas.size(); ++i) {
            // The pen is set for each line inside the timed loop, so its cost counts too.
            r.SetPenColor(De565(e.color_polilinea[i]));
            r.SetPenWidth(e.ancho_polilinea[i]);
            r.SetPenStyle(0);
            r.PolylineDIR(e.polilineas[i].data(), static_cast<int>(e.polilineas[i].size()), false);
        }
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

inline void Raster_Iconos(benchmark::State& st) {
    const TEscena& e = Escena();
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    TRasterizerKVX icono;
    icono.Crea(kIcono, kIcono, 565, const_cast<uint16_t*>(e.icono565.data()));
    for (auto _ : st) {
        // Source and target rectangles are both 64 x 64, so nothing is scaled.
        for (const TPointIG& p : e.iconos)
            r.StretchBlt_Rect(TRectIG(p.x, p.y, p.x + kIcono, p.y + kIcono), TRectIG(0, 0, kIcono, kIcono),
                              icono, e.icono_plano.data());
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

}  // namespace escena_prueba
