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
#include <set>
#include <string>
#include <vector>

#include "bench/escena_raster.h"

namespace {

using namespace escena_prueba;

// ---- cairo ----

struct TCairo {
    // Both objects belong to this struct. The surface wraps the pixels of g_superficie without
    // copying them, so that buffer must stay in place while a TCairo lives.
    cairo_surface_t* s;
    cairo_t* cr;
    TCairo() {
        // The stride is in bytes, two per pixel: 800 pixels give 1600. cairo accepts only strides
        // that are a multiple of 4, so an odd W would yield a surface in an error state.
        s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(g_superficie.data()),
                                                CAIRO_FORMAT_RGB16_565, W, H, W * 2);
        cr = cairo_create(s);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    ~TCairo() {
        // The context holds its own reference to the surface, so it goes first and the next call
        // drops the last reference.
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    void Color(uint16_t c) {
        // Unpacks 5 bits of red, 6 of green and 5 of blue into cairo's 0 to 1 range. 0xF800 gives
        // 31/31 = 1.0 red and nothing else; 0x07E0 gives 63/63 = 1.0 green. Red needs no mask
        // because c has only 16 bits.
        cairo_set_source_rgb(cr, (c >> 11) / 31.0, ((c >> 5) & 63) / 63.0, (c & 31) / 31.0);
    }
};

void Cairo_Relleno(benchmark::State& st) {
    TCairo c;
    uint16_t k = 0;
    for (auto _ : st) {
        // A new colour per iteration; k wraps from 65535 to 0, which is harmless here.
        c.Color(++k);
        cairo_paint(c.cr);
        // cairo may hold drawing back, so the flush inside the timed loop makes the pixels'
        // arrival in memory part of the measurement.
        cairo_surface_flush(c.s);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

void Cairo_Poligonos(benchmark::State& st) {
    const TEscena& e = Escena();
    TCairo c;
    // The rule is context state and outlasts the fills, so it is set once, outside the timing.
    // With even-odd, a region that the outline winds around twice stays empty.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto _ : st) {
        for (size_t i = 0; i < e.poligonos.size(); ++i) {
            const auto& p = e.poligonos[i];
            c.Color(e.color_poligono[i]);
            // Reads p[0] unconditionally, so a polygon must have at least one corner.
            cairo_move_to(c.cr, p[0].x, p[0].y);
            for (size_t k = 1; k < p.size(); ++k) cairo_line_to(c.cr, p[k].x, p[k].y);
            cairo_close_path(c.cr);
            // Filling also clears the current path; otherwise the next polygon would be added to
            // this one.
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
            // Whole coordinates are pixel corners in cairo, so the half moves the line to pixel
            // centres: point (10, 20) is drawn through (10.5, 20.5).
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
    // The const_cast only satisfies cairo's signature: the icon is used as a source and is not
    // drawn on. ARGB32 means colour premultiplied by alpha, with rows of 64 * 4 = 256 bytes.
    cairo_surface_t* icono = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(e.icono_argb.data())), CAIRO_FORMAT_ARGB32, kIcono,
        kIcono, kIcono * 4);
    for (auto _ : st) {
        for (const TPointIG& p : e.iconos) {
            cairo_set_source_surface(c.cr, icono, p.x, p.y);
            // Paints the whole clip area, yet only the icon's square changes: outside its bounds
            // the source is transparent by default.
            cairo_paint(c.cr);
        }
        cairo_surface_flush(c.s);
        benchmark::DoNotOptimize(g_superficie.data());
    }
    // The context may still hold the icon as its source; this drops only the local reference, and
    // c releases the other when it is destroyed.
    cairo_surface_destroy(icono);
}

void Floor_Memset(benchmark::State& st) {
    uint16_t c = 0;
    for (auto _ : st) {
        // memset repeats one byte, so both halves of a pixel are equal: c = 0x0102 writes 0x02 and
        // gives pixels of 0x0202. The size is doubled to go from pixels to bytes.
        std::memset(g_superficie.data(), ++c & 0xff, g_superficie.size() * 2);
        benchmark::DoNotOptimize(g_superficie.data());
    }
}

// Keeps each run's time per iteration so that the ratios can be printed after the run; with
// repetitions, the median of each benchmark.
class TReporte : public benchmark::ConsoleReporter {
public:
    // Keyed by the function name alone, with times in the unit that the benchmark was registered
    // with.
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Without a median, a later repetition overwrites an earlier one. Once a median is
            // stored, plain runs no longer replace it.
            if (r.run_type == Run::RT_Iteration && !medianas.count(r.run_name.function_name))
                ns[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medianas.insert(r.run_name.function_name);
                ns[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
        // The base class still prints the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    std::set<std::string> medianas;
};

}  // namespace

// The two sides of a ratio must share a unit, since main divides the stored times as they are; the
// floor shares its unit with Relleno for the same reason.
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
    // Called before the benchmarks so that any work done on first use of the scene stays out of
    // their times.
    Escena();
    TReporte rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\n%-12s %14s %14s %10s\n", "row", "rasteriser", "cairo", "cairo/rast");
    for (const char* fila : {"Relleno", "Poligonos", "Polilineas", "Iconos"}) {
        auto a = rep.ns.find(std::string("Raster_") + fila), b = rep.ns.find(std::string("Cairo_") + fila);
        // A row is left out when a command-line filter has excluded either side.
        if (a == rep.ns.end() || b == rep.ns.end()) continue;
        // Above 1 the rasteriser is faster: 4.0 against cairo's 10.0 prints 2.50.
        std::printf("%-12s %14.1f %14.1f %10.2f\n", fila, a->second, b->second, b->second / a->second);
    }
    auto f = rep.ns.find("Floor_Memset");
    if (f != rep.ns.end()) {
        std::printf("%-12s %14.1f (plain fill of the surface, same unit as Relleno)\n", "floor", f->second);
        auto r = rep.ns.find("Raster_Relleno");
        // Speed is the inverse of time, so the floor goes on top: 40 us against 50 us prints 80 %.
        if (r != rep.ns.end())
            std::printf("Relleno runs at %.0f %% of the floor's speed\n", 100 * f->second / r->second);
    }
    benchmark::Shutdown();
    return 0;
}
