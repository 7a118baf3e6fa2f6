// The rasteriser benchmark's scene drawn through the OpenGL driver on Mesa's software renderer,
// headless (an 800 x 480 pbuffer, every frame read back into a 16-bit picture), beside the
// rasteriser in the same run. The ratios OpenGL / rasteriser are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/escena_raster.h"
#include "graphics/opengl/idc_opengl.h"

namespace {

using namespace escena_prueba;

// One driver for the whole run, with the picture the frames are read back into.
struct TGL {
    // Held by pointer so that the destructor can destroy the driver at a chosen moment, before
    // OpenGL_Libera.
    std::unique_ptr<IDCOpenGL> gl = std::make_unique<IDCOpenGL>();
    TDibIG destino;
    TDibIG icono;
    std::vector<std::vector<TPointIG>> poligonos;
    std::vector<uint8_t> convexidad;  // the callers' cache, warm after the first frame
    // Becomes true only at the end of the constructor. Any early return leaves it false, and the
    // OpenGL benchmarks then report an error instead of drawing.
    bool ok = false;

    TGL() {
        // The last argument, 0, keeps a value already present in the environment, so another
        // renderer can be chosen from outside. Both variables must be set before OpenGL starts up,
        // when they are read.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        OpenGL_Inicia();
        DString error;
        if (!gl->SetDC(nullptr, -1, TColoresIG::F_Black(), TRectIG(0, 0, W, H), 1024, error, MODO_GL_PBUFFER,
                       "")) {
            std::fprintf(stderr, "OpenGL: %s\n", error.c_str());
            return;
        }
        gl->SetDepthTest(false);
        gl->Set2D();
        const TEscena& e = Escena();
        // One byte for each polygon, under the same index; its address is passed with the polygon
        // on every frame.
        convexidad.assign(e.poligonos.size(), 0);
        // The icon as a 32-bit picture with its opacities.
        if (!destino.Crea(W, -H, 16, 565) || !icono.Crea(kIcono, -kIcono, 32)) return;
        uint8_t* p = icono.GetBits();
        for (int y = 0; y < kIcono; ++y)
            for (int x = 0; x < kIcono; ++x) {
                uint32_t c = e.icono_argb[size_t(y) * kIcono + x];
                // Rows are LineSizeBytes apart and pixels take four bytes, stored as blue, green,
                // red and opacity. The source word holds the opacity in its top byte.
                uint8_t* q = p + int64_t(y) * icono.LineSizeBytes() + 4 * x;
                int a = int(c >> 24);
                // Straight colours: GL blends them by the opacity itself.
                auto sin_pre = [a](uint32_t v) {
                    // Undoes the pre-multiplication: 64 at opacity 128 becomes 64 * 255 / 128 =
                    // 127. Opacity 0 gives 0 and avoids a division by zero, and the limit of 255
                    // keeps the value within a byte.
                    return uint8_t(a ? std::min<uint32_t>(255, v * 255 / a) : 0);
                };
                q[0] = sin_pre(c & 255);
                q[1] = sin_pre((c >> 8) & 255);
                q[2] = sin_pre((c >> 16) & 255);
                q[3] = uint8_t(a);
            }
        icono.Modificado();
        ok = true;
    }
    ~TGL() {
        // Members are destroyed only after this body ends, so without the explicit reset the
        // driver would outlive the OpenGL shutdown on the next line.
        gl.reset();
        OpenGL_Libera();
    }
    void Empieza() {
        gl->BeginPaint();
        gl->ClearColor(TColoresIG::F_Black());
    }
    void Termina(benchmark::State& st) {
        gl->EndPaint();
        // Copying the frame back needs its finished pixels, so the time covers the rendering and
        // not just the issuing of commands.
        if (!gl->CopiaA_Dib(destino)) st.SkipWithError("read-back failed");
        benchmark::DoNotOptimize(destino.GetBits());
    }
};

TGL& Gl() {
    static TGL g;
    return g;
}

// Draws nothing between the clear and the read-back. This is the fixed cost that every other
// OpenGL row includes.
void OpenGL_Relleno(benchmark::State& st) {
    TGL& g = Gl();
    if (!g.ok) return st.SkipWithError("no OpenGL");
    for (auto _ : st) {
        g.Empieza();
        g.Termina(st);
    }
}

void OpenGL_Poligonos(benchmark::State& st) {
    TGL& g = Gl();
    if (!g.ok) return st.SkipWithError("no OpenGL");
    const TEscena& e = Escena();
    for (auto _ : st) {
        g.Empieza();
        for (size_t i = 0; i < e.poligonos.size(); ++i) {
            TColorIG c = De565(e.color_poligono[i]);
            c.SetAlpha(255);
            g.gl->SetColor(c);
            g.gl->AlphaBlend_Polygon(e.poligonos[i].data(), static_cast<int>(e.poligonos[i].size()), nullptr,
                                     GL_SHORT, &g.convexidad[i]);
        }
        g.Termina(st);
    }
}

void OpenGL_Polilineas(benchmark::State& st) {
    TGL& g = Gl();
    if (!g.ok) return st.SkipWithError("no OpenGL");
    const TEscena& e = Escena();
    for (auto _ : st) {
        g.Empieza();
        for (size_t i = 0; i < e.polilineas.size(); ++i) {
            g.gl->SetPen(De565(e.color_polilinea[i]), e.ancho_polilinea[i], 0);
            g.gl->PolylineDIR(e.polilineas[i].data(), static_cast<int>(e.polilineas[i].size()), nullptr);
        }
        g.Termina(st);
    }
}

void OpenGL_Iconos(benchmark::State& st) {
    TGL& g = Gl();
    if (!g.ok) return st.SkipWithError("no OpenGL");
    const TEscena& e = Escena();
    for (auto _ : st) {
        g.Empieza();
        // Source and destination rectangles have the same size, so the icons are drawn without
        // scaling.
        for (const TPointIG& p : e.iconos)
            g.gl->StretchDIBits(TRectIG(p.x, p.y, p.x + kIcono, p.y + kIcono), TRectIG(0, 0, kIcono, kIcono),
                                g.icono, nullptr);
        g.Termina(st);
    }
}

class TReporte : public benchmark::ConsoleReporter {
  public:
    // Time by benchmark name, in the unit each benchmark was registered with: microseconds for
    // Relleno, milliseconds for the others.
    std::map<std::string, double> ns;
    // Keeps the time of each successful plain run, leaving out aggregates and errors, then passes
    // the runs on so the usual console table still appears.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// Both benchmarks of a pair need the same unit, because main divides their times, and names of the
// form Raster_ and OpenGL_ plus the row name, because main looks them up that way.
BENCHMARK(Raster_Relleno)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenGL_Relleno)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raster_Poligonos)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGL_Poligonos)->Unit(benchmark::kMillisecond);
BENCHMARK(Raster_Polilineas)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGL_Polilineas)->Unit(benchmark::kMillisecond);
BENCHMARK(Raster_Iconos)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGL_Iconos)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the scene before the first benchmark, so its construction is not counted in any time.
    Escena();
    TReporte rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\n%-12s %14s %14s %12s\n", "row", "rasteriser", "opengl", "opengl/rast");
    for (const char* fila : {"Relleno", "Poligonos", "Polilineas", "Iconos"}) {
        auto a = rep.ns.find(std::string("Raster_") + fila), b = rep.ns.find(std::string("OpenGL_") + fila);
        // A row is left out when either half is missing, for example after a name filter or an
        // OpenGL failure.
        if (a == rep.ns.end() || b == rep.ns.end()) continue;
        // The ratio is OpenGL over rasteriser: 6.0 against 2.0 prints 3.00, meaning OpenGL took
        // three times as long.
        std::printf("%-12s %14.1f %14.1f %12.2f\n", fila, a->second, b->second, b->second / a->second);
    }
    std::printf("(OpenGL rows include clearing the frame and reading it back; Relleno is that alone)\n");
    benchmark::Shutdown();
    return 0;
}
