// One map-like scene drawn into an 800 x 480 RGB565 surface by the rasteriser and by cairo (its
// 565 image surface, antialiasing off), in the same run: filled polygons of 3 to 50 corners,
// thick polylines with round joins, and alpha blits of 64 x 64 icons; a plain fill of the
// surface gives the memory-bandwidth floor. The ratios cairo / rasteriser are printed at the end.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphics/raster/rasterizer_kvx.h"

namespace {

constexpr int W = 800, H = 480;
constexpr int kPoligonos = 10000, kPolilineas = 10000, kIconos = 1000, kIcono = 64;

struct TEscena {
    std::vector<std::vector<TPointIG>> poligonos;
    std::vector<uint16_t> color_poligono;
    std::vector<std::vector<TPointIG>> polilineas;
    std::vector<int> ancho_polilinea;
    std::vector<uint16_t> color_polilinea;
    std::vector<TPointIG> iconos;
    // The icon: pre-multiplied 565 pixels with a transparency plane, and the same as ARGB32.
    std::vector<uint16_t> icono565;
    std::vector<uint8_t> icono_plano;
    std::vector<uint32_t> icono_argb;
};

uint32_t g_semilla = 1;
int Azar(int n) {
    g_semilla = g_semilla * 1103515245u + 12345u;
    return static_cast<int>((g_semilla >> 8) % static_cast<uint32_t>(n));
}

const TEscena& Escena() {
    static TEscena e = [] {
        TEscena s;
        for (int i = 0; i < kPoligonos; ++i) {
            int n = 3 + Azar(48);
            int cx = Azar(W), cy = Azar(H), rad = 4 + Azar(40);
            std::vector<TPointIG> p;
            for (int k = 0; k < n; ++k) {
                double a = 2 * M_PI * k / n;
                int rr = rad / 2 + Azar(rad / 2 + 1);
                p.emplace_back(cx + static_cast<int>(rr * std::cos(a)), cy + static_cast<int>(rr * std::sin(a)));
            }
            s.poligonos.push_back(std::move(p));
            s.color_poligono.push_back(static_cast<uint16_t>(Azar(65536)));
        }
        for (int i = 0; i < kPolilineas; ++i) {
            int n = 2 + Azar(9);
            TPointIG q(Azar(W), Azar(H));
            std::vector<TPointIG> p{q};
            for (int k = 1; k < n; ++k) {
                q = TPointIG(q.x + Azar(61) - 30, q.y + Azar(61) - 30);
                p.push_back(q);
            }
            s.polilineas.push_back(std::move(p));
            s.ancho_polilinea.push_back(2 + Azar(7));
            s.color_polilinea.push_back(static_cast<uint16_t>(Azar(65536)));
        }
        for (int i = 0; i < kIconos; ++i) s.iconos.emplace_back(Azar(W - kIcono / 2) - kIcono / 4, Azar(H - kIcono / 2) - kIcono / 4);
        // A round icon with a soft edge.
        for (int y = 0; y < kIcono; ++y) {
            for (int x = 0; x < kIcono; ++x) {
                double d = std::hypot(x - 31.5, y - 31.5);
                int opac = d < 26 ? 255 : d > 31 ? 0 : static_cast<int>(255 * (31 - d) / 5);
                int r = 40 + x * 3, g = 200 - y * 2, b = 120;
                int rp = r * opac / 255, gp = g * opac / 255, bp = b * opac / 255;
                s.icono565.push_back(static_cast<uint16_t>(((rp >> 3) << 11) | ((gp >> 2) << 5) | (bp >> 3)));
                s.icono_plano.push_back(static_cast<uint8_t>(255 - opac));
                s.icono_argb.push_back(uint32_t(opac) << 24 | uint32_t(rp) << 16 | uint32_t(gp) << 8 | uint32_t(bp));
            }
        }
        return s;
    }();
    return e;
}

std::vector<uint16_t> g_superficie(size_t(W) * H);

TColorIG De565(uint16_t c) {
    TColorIG t;
    t.Lee16bits_565(c);
    return t;
}

// ---- rasteriser ----

void Raster_Relleno(benchmark::State& st) {
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    uint16_t c = 0;
    for (auto _ : st) {
        r.Clear(++c);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

void Raster_Poligonos(benchmark::State& st) {
    const TEscena& e = Escena();
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    for (auto _ : st) {
        for (size_t i = 0; i < e.poligonos.size(); ++i)
            r.Polygon(e.poligonos[i].data(), static_cast<int>(e.poligonos[i].size()), e.color_poligono[i]);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

void Raster_Polilineas(benchmark::State& st) {
    const TEscena& e = Escena();
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    for (auto _ : st) {
        for (size_t i = 0; i < e.polilineas.size(); ++i) {
            r.SetPenColor(De565(e.color_polilinea[i]));
            r.SetPenWidth(e.ancho_polilinea[i]);
            r.SetPenStyle(0);
            r.PolylineDIR(e.polilineas[i].data(), static_cast<int>(e.polilineas[i].size()), false);
        }
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

void Raster_Iconos(benchmark::State& st) {
    const TEscena& e = Escena();
    TRasterizerKVX16s r;
    r.Crea(W, H, 565, g_superficie.data());
    TRasterizerKVX icono;
    icono.Crea(kIcono, kIcono, 565, const_cast<uint16_t*>(e.icono565.data()));
    for (auto _ : st) {
        for (const TPointIG& p : e.iconos)
            r.StretchBlt_Rect(TRectIG(p.x, p.y, p.x + kIcono, p.y + kIcono), TRectIG(0, 0, kIcono, kIcono), icono,
                              e.icono_plano.data());
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

// ---- cairo ----

struct TCairo {
    cairo_surface_t* s;
    cairo_t* cr;
    TCairo() {
        s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(g_superficie.data()),
                                                CAIRO_FORMAT_RGB16_565, W, H, W * 2);
        cr = cairo_create(s);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    ~TCairo() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    void Color(uint16_t c) {
        cairo_set_source_rgb(cr, (c >> 11) / 31.0, ((c >> 5) & 63) / 63.0, (c & 31) / 31.0);
    }
};

void Cairo_Relleno(benchmark::State& st) {
    TCairo c;
    uint16_t k = 0;
    for (auto _ : st) {
        c.Color(++k);
        cairo_paint(c.cr);
        cairo_surface_flush(c.s);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

void Cairo_Poligonos(benchmark::State& st) {
    const TEscena& e = Escena();
    TCairo c;
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto _ : st) {
        for (size_t i = 0; i < e.poligonos.size(); ++i) {
            const auto& p = e.poligonos[i];
            c.Color(e.color_poligono[i]);
            cairo_move_to(c.cr, p[0].x, p[0].y);
            for (size_t k = 1; k < p.size(); ++k) cairo_line_to(c.cr, p[k].x, p[k].y);
            cairo_close_path(c.cr);
            cairo_fill(c.cr);
        }
        cairo_surface_flush(c.s);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

void Cairo_Polilineas(benchmark::State& st) {
    const TEscena& e = Escena();
    TCairo c;
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    for (auto _ : st) {
        for (size_t i = 0; i < e.polilineas.size(); ++i) {
            const auto& p = e.polilineas[i];
            c.Color(e.color_polilinea[i]);
            cairo_set_line_width(c.cr, e.ancho_polilinea[i]);
            cairo_move_to(c.cr, p[0].x + 0.5, p[0].y + 0.5);
            for (size_t k = 1; k < p.size(); ++k) cairo_line_to(c.cr, p[k].x + 0.5, p[k].y + 0.5);
            cairo_stroke(c.cr);
        }
        cairo_surface_flush(c.s);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

void Cairo_Iconos(benchmark::State& st) {
    const TEscena& e = Escena();
    TCairo c;
    cairo_surface_t* icono = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(e.icono_argb.data())), CAIRO_FORMAT_ARGB32, kIcono,
        kIcono, kIcono * 4);
    for (auto _ : st) {
        for (const TPointIG& p : e.iconos) {
            cairo_set_source_surface(c.cr, icono, p.x, p.y);
            cairo_paint(c.cr);
        }
        cairo_surface_flush(c.s);
        benchmark::DoNotOptimize(g_superficie.data());
    }
    cairo_surface_destroy(icono);
}

void Floor_Memset(benchmark::State& st) {
    uint16_t c = 0;
    for (auto _ : st) {
        std::memset(g_superficie.data(), ++c & 0xff, g_superficie.size() * 2);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

// Keeps each run's time per iteration so that the ratios can be printed after the run.
class TReporte : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(Floor_Memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raster_Relleno)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cairo_Relleno)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raster_Poligonos)->Unit(benchmark::kMillisecond);
BENCHMARK(Cairo_Poligonos)->Unit(benchmark::kMillisecond);
BENCHMARK(Raster_Polilineas)->Unit(benchmark::kMillisecond);
BENCHMARK(Cairo_Polilineas)->Unit(benchmark::kMillisecond);
BENCHMARK(Raster_Iconos)->Unit(benchmark::kMillisecond);
BENCHMARK(Cairo_Iconos)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Escena();
    TReporte rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\n%-12s %14s %14s %10s\n", "row", "rasteriser", "cairo", "cairo/rast");
    for (const char* fila : {"Relleno", "Poligonos", "Polilineas", "Iconos"}) {
        auto a = rep.ns.find(std::string("Raster_") + fila), b = rep.ns.find(std::string("Cairo_") + fila);
        if (a == rep.ns.end() || b == rep.ns.end()) continue;
        std::printf("%-12s %14.1f %14.1f %10.2f\n", fila, a->second, b->second, b->second / a->second);
    }
    auto f = rep.ns.find("Floor_Memset");
    if (f != rep.ns.end()) std::printf("%-12s %14.1f (plain fill of the surface, same unit as Relleno)\n", "floor", f->second);
    benchmark::Shutdown();
    return 0;
}
