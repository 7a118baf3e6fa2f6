// A full 800 x 480 RGB565 frame of the detailed demo map painted through the map set at four scales
// (1:1, 1:1.5, 1:3 map pixels per screen pixel and 2:1), with warm cells and from an emptied cell
// cache, beside a plain copy of the frame (the floor) and GDAL's GDALDatasetRasterIO of the same
// window at the same size from a tiled GeoTIFF with overviews made from the same picture at set-up.
// Frames per second are the items per second of each line.
#include <benchmark/benchmark.h>
#include <gdal.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapas_inicio.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/visor_cache.h"
#include "maps/raster/visor_rmap.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr int W = 800, H = 480;
// Map pixels per screen pixel of each case.
constexpr double kEscalas[] = {1.0, 1.5, 3.0, 0.5};
// The labels follow the order of kEscalas: the benchmark argument, 0 to 3, indexes both arrays, so
// a new scale needs an entry in each and a wider DenseRange below.
const char* const kNombres[] = {"1:1", "1:1.5", "1:3", "2:1"};

struct Escena {
    TCjtoCharts set{nullptr};
    TMapa* mapa = nullptr;
    TProyeccion utm;
    TPuntoCoord centro;
    double ppm_mapa = 0;
    int ancho = 0, alto = 0;
    std::string tiff;
    std::vector<uint16_t> frame_copia = std::vector<uint16_t>(W * H),
                          frame_origen = std::vector<uint16_t>(W * H);
    // It becomes true only at the end of a set-up in which each checked step succeeded. The
    // constructor returns early otherwise, and the map and GDAL benchmarks test this flag before
    // they use the scene.
    bool ok = false;

    Escena() {
        Config_Memoria_Vacia();
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) return;
        Mapas_Inicia();
        mapa = new TMapa(nullptr);
        if (!mapa->Lee(TStringNomFitx(QUORV_DIST "/maps/demo/demo_detail.rmap"), error, nullptr) ||
            !set.Anyade_Mapa(mapa, error, nullptr, nullptr) || !mapa->imagen) {
            std::fprintf(stderr, "demo map: %s\n", error.c_str());
            return;
        }
        if (!utm.String_a_Proyeccion("0,UTM,31,N,", error)) return;
        ancho = mapa->imagen->Width();
        // The height can be negative, as the sign tells the row order of a bitmap, so the size is
        // taken without it.
        alto = std::abs(mapa->imagen->Height());
        ppm_mapa = mapa->Pixels_Por_Metro(0);
        TPuntoCoordE c;
        // The middle pixel becomes a coordinate, and that becomes the centre of each view. The
        // GDAL window is centred on the same pixel, so both sides show the same piece of the map.
        if (!mapa->Pixel_a_Coord(XY(ancho / 2.0, alto / 2.0), c, -1) ||
            !TPuntoCoordE::CoordE_a_Coord(c, centro, -1))
            return;
        ok = Crea_Tiff();
    }
    ~Escena() {
        if (!tiff.empty()) std::remove(tiff.c_str());
        if (!tiff.empty()) std::remove((tiff + ".ovr").c_str());
    }

    // The same picture as a tiled RGB GeoTIFF with overviews, read whole at full resolution.
    bool Crea_Tiff() {
        TDibIG todo;
        TParamsSubTDib p;
        p.dib = &todo;
        p.multithread = 0;
        int32_t nivel = 0;
        p.level_override = &nivel;
        // Source and destination have the same size, so the picture is copied pixel for pixel
        // without scaling.
        TRectIG zona(0, 0, ancho, alto), destino(0, 0, ancho, alto);
        if (!mapa->imagen->Genera_SubTdib2(zona, destino, p) || todo.Bits_Per_Pixel() != 16) return false;
        std::vector<uint8_t> rgb(static_cast<size_t>(ancho) * alto * 3);
        for (int y = 0; y < alto; ++y) {
            // A negative height means that the rows run from the top down and y can be used as it
            // is. Otherwise the first row is the bottom one: with alto = 480, y = 0 reads row 479.
            const int fila = todo.Height() < 0 ? y : alto - 1 - y;
            for (int x = 0; x < ancho; ++x) {
                const uint32_t v = todo.GetPixelIndex(x, fila);
                uint8_t* o = &rgb[(static_cast<size_t>(y) * ancho + x) * 3];
                // The 5, 6 and 5 bits of a pixel are moved to the top of a byte each and the low
                // bits stay zero. White, 0xFFFF, becomes 248, 252, 248.
                o[0] = static_cast<uint8_t>(((v >> 11) & 31) << 3);
                o[1] = static_cast<uint8_t>(((v >> 5) & 63) << 2);
                o[2] = static_cast<uint8_t>((v & 31) << 3);
            }
        }
        GDALAllRegister();
        tiff = "/tmp/quorv_bench_maps_" + std::to_string(getpid()) + ".tif";
        GDALDriverH d = GDALGetDriverByName("GTiff");
        const char* opciones[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", nullptr};
        GDALDatasetH ds = GDALCreate(d, tiff.c_str(), ancho, alto, 3, GDT_Byte, const_cast<char**>(opciones));
        if (!ds) return false;
        // The buffer is interleaved: 3 bytes from one pixel to the next, ancho * 3 from one row to
        // the next and 1 from one band to the next. The null band list stands for the three bands
        // in order.
        CPLErr e = GDALDatasetRasterIO(ds, GF_Write, 0, 0, ancho, alto, rgb.data(), ancho, alto, GDT_Byte, 3,
                                       nullptr, 3, ancho * 3, 1);
        const int niveles[] = {2, 4, 8, 16};
        // The overviews are reduced from the full picture, so they are built after it has been
        // written, and not at all if that write failed.
        if (e == CE_None) e = GDALBuildOverviews(ds, "AVERAGE", 4, niveles, 0, nullptr, nullptr, nullptr);
        // Closing writes out what GDAL still holds in memory, so it has to happen before the
        // benchmarks open the file.
        GDALClose(ds);
        return e == CE_None;
    }

    // Empties the cell cache of the map's levels.
    bool Vacia_Cache() {
        // The picture can come from either of two sources, which keep their levels in different
        // lists. For a source of another kind nothing is emptied and the result is false, which
        // makes Mapa_Cache_Vacia skip its run.
        TVisorGrandesBitmaps* f = mapa->imagen->Fuente();
        if (auto* c = dynamic_cast<TVisorQuorvGPSFormat_Cache*>(f)) {
            for (TLevelRaster_BASE* n : c->niveles) CacheCeldas()->VaciaCapa(n);
            return true;
        }
        if (auto* r = dynamic_cast<TVisorQuorvGPSFormat*>(f)) {
            for (TCapaRaster* n : r->capas) CacheCeldas()->VaciaCapa(n);
            return true;
        }
        return false;
    }
};

Escena& La_Escena() {
    // The scene is built on the first call and lives until the program ends, when its destructor
    // removes the GeoTIFF.
    static Escena e;
    return e;
}

// The view at a scale over the map's centre, over a memory frame.
struct Vista {
    // The frame is declared before the view that paints on it, so it is destroyed after it; the
    // destructor ends the painting while both still exist.
    TDibIGrasterizable frame;
    IDC_QuorvGPS v;
    explicit Vista(double mapa_por_pantalla) {
        Escena& e = La_Escena();
        frame.Crea(W, H);
        v.BeginPaint(frame);
        v.Set_Proyeccion(e.utm);
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        // The scale is in screen pixels per metre, so the map's own resolution is divided by the
        // map pixels per screen pixel. A map of 0.6 pixels per metre shown at 1:3 gets 0.2.
        v.Centra_En_Coord_Pixel(e.centro, nullptr, static_cast<float>(e.ppm_mapa / mapa_por_pantalla),
                                &sin_repintar);
        v.Recalcula_Matrices();
        v.Lecturas_Completas = 1;
    }
    ~Vista() { v.EndPaint(); }
};

void Mapa_Caliente(benchmark::State& st) {
    Escena& e = La_Escena();
    if (!e.ok) return st.SkipWithError("no scene");
    Vista vista(kEscalas[st.range(0)]);
    TOpcionesPintaMapas o;
    e.set.Pinta_Mapas(vista.v, o, nullptr);  // the cells come in once
    // The frame shows the map: its centre is not the white it was cleared to.
    if ((vista.frame.GetPixelIndex(W / 2, H / 2) & 0xffff) == 0xffff)
        return st.SkipWithError("nothing painted");
    for (auto _ : st) {
        e.set.Pinta_Mapas(vista.v, o, nullptr);
        benchmark::DoNotOptimize(vista.frame.GetBits());
    }
    st.SetLabel(kNombres[st.range(0)]);
    st.SetItemsProcessed(st.iterations());
}

void Mapa_Cache_Vacia(benchmark::State& st) {
    Escena& e = La_Escena();
    if (!e.ok) return st.SkipWithError("no scene");
    Vista vista(kEscalas[st.range(0)]);
    TOpcionesPintaMapas o;
    if (!e.Vacia_Cache()) return st.SkipWithError("the cells cannot be emptied");
    // The memory of the cells is compared around one untimed paint. If it does not grow, the paint
    // did not have to load cells and the timings would not be those of an empty cache.
    const int64_t antes = Memoria_Cache_Celdas();
    e.set.Pinta_Mapas(vista.v, o, nullptr);
    if (Memoria_Cache_Celdas() <= antes) return st.SkipWithError("no cell came in");
    for (auto _ : st) {
        // The clock stops while the cells are dropped, so that only the paint that brings them
        // back is measured.
        st.PauseTiming();
        e.Vacia_Cache();
        st.ResumeTiming();
        e.set.Pinta_Mapas(vista.v, o, nullptr);
        benchmark::DoNotOptimize(vista.frame.GetBits());
    }
    st.SetLabel(kNombres[st.range(0)]);
    st.SetItemsProcessed(st.iterations());
}

// The window of the view in the picture's pixels, read into an RGB frame of the same size.
void Gdal(benchmark::State& st, bool reabre) {
    Escena& e = La_Escena();
    if (!e.ok) return st.SkipWithError("no scene");
    const double k = kEscalas[st.range(0)];
    // The window is the part of the picture that the view covers: 1200 x 720 pixels for 1:1.5 and
    // 400 x 240 for 2:1. Halving the remaining margin centres it.
    const int w = static_cast<int>(std::lround(W * k)), h = static_cast<int>(std::lround(H * k));
    const int x0 = (e.ancho - w) / 2, y0 = (e.alto - h) / 2;
    std::vector<uint8_t> rgb(static_cast<size_t>(W) * H * 3);
    GDALDatasetH ds = GDALOpen(e.tiff.c_str(), GA_ReadOnly);
    if (!ds) return st.SkipWithError("no GeoTIFF");
    auto lee = [&] {
        // The window is w x h but the buffer W x H, so GDAL scales while it reads and can take an
        // overview when it reduces.
        return GDALDatasetRasterIO(ds, GF_Read, x0, y0, w, h, rgb.data(), W, H, GDT_Byte, 3, nullptr, 3,
                                   W * 3, 1);
    };
    // This untimed read shows whether the window can be read and leaves its blocks in GDAL's cache
    // for the warm case. After an error the timed loop does not run.
    if (lee() != CE_None) st.SkipWithError("RasterIO failed");
    for (auto _ : st) {
        // Closing the dataset drops its blocks from GDAL's cache, so the next read goes back to
        // the file. The system may still hold the file in memory. Closing and opening are left out
        // of the time.
        if (reabre) {
            st.PauseTiming();
            GDALClose(ds);
            ds = GDALOpen(e.tiff.c_str(), GA_ReadOnly);
            st.ResumeTiming();
        }
        benchmark::DoNotOptimize(lee());
        benchmark::DoNotOptimize(rgb.data());
    }
    GDALClose(ds);
    st.SetLabel(kNombres[st.range(0)]);
    st.SetItemsProcessed(st.iterations());
}
void Gdal_Caliente(benchmark::State& st) {
    Gdal(st, false);
}
void Gdal_Reabierto(benchmark::State& st) {
    Gdal(st, true);
}

void Copia_Frame(benchmark::State& st) {
    Escena& e = La_Escena();
    for (auto _ : st) {
        // One frame is 800 * 480 * 2 = 768,000 bytes. The calls after the copy keep the compiler
        // from removing it as unused work.
        std::memcpy(e.frame_copia.data(), e.frame_origen.data(), e.frame_copia.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(e.frame_copia.data());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations());
}

}  // namespace

BENCHMARK(Copia_Frame);
BENCHMARK(Mapa_Caliente)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gdal_Caliente)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(Mapa_Cache_Vacia)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gdal_Reabierto)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
