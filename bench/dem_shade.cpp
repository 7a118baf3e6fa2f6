// The colouring and hill shading of elevation tiles: the hypsometric colouring filter the relief
// maps are drawn with (shaded, with contour lines off and on) and the grey shading filter the
// raster cells are drawn with, over 256 x 256 tiles of the demo elevation model, beside GDAL's
// GDALDEMProcessing "color-relief" (given the built-in gradient's stops) and "hillshade" of the
// same samples held in a MEM dataset, in the same run.
#include <benchmark/benchmark.h>
#include <cpl_conv.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "maps/dem/filtro_dem.h"
#include "maps/dem/hipsometrico.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

constexpr int kLado = 256;
constexpr int kTeselas = 4;  // tiles along the model's diagonal

// kTeselas tiles of the demo model: the hills, the shore and the lake.
const std::vector<std::vector<int16_t>>& Teselas() {
    static const std::vector<std::vector<int16_t>> t = [] {
        const TRejillaDemo g = Rejilla_Dem_Demo();
        std::vector<std::vector<int16_t>> r;
        for (int k = 0; k < kTeselas; ++k) {
            const int x0 = (g.columnas - kLado) * k / (kTeselas - 1), y0 = (g.filas - kLado) * k / (kTeselas - 1);
            std::vector<int16_t> m(size_t(kLado) * kLado);
            for (int y = 0; y < kLado; ++y)
                for (int x = 0; x < kLado; ++x)
                    m[size_t(y) * kLado + x] = g.muestras[size_t(y0 + y) * size_t(g.columnas) + size_t(x0 + x)];
            r.push_back(std::move(m));
        }
        return r;
    }();
    return t;
}

// The tiles as the filters' 16-bit pictures.
std::vector<TDibIG> Origenes() {
    std::vector<TDibIG> v(kTeselas);
    for (int k = 0; k < kTeselas; ++k) {
        v[size_t(k)].Crea(kLado, -kLado, 16);
        for (int y = 0; y < kLado; ++y)
            for (int x = 0; x < kLado; ++x)
                v[size_t(k)].SetPixel(x, y, static_cast<uint16_t>(Teselas()[size_t(k)][size_t(y) * kLado + x]));
    }
    return v;
}

void BM_Quorv_Colorea(benchmark::State& state) {
    Crea_Hipsometrico();
    Hipsometrico()->Carga_Defecto();
    std::vector<TDibIG> origen = Origenes();
    TDibIG destino;
    TFiltroDibDem f;
    f.escala_altitud = 60;
    TAjustesDem a;
    a.curvas = state.range(0) != 0;
    a.salto = a.curvas ? 50 : 0;
    f.ajustes = a;
    for (auto _ : state) {
        for (TDibIG& o : origen)
            if (!f.Colorea(o, destino, nullptr, 1.0)) state.SkipWithError("colouring failed");
        benchmark::DoNotOptimize(destino.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kTeselas * kLado * kLado);
    Libera_Hipsometrico();
}
BENCHMARK(BM_Quorv_Colorea)->Arg(0)->Arg(1)->ArgName("contours")->Unit(benchmark::kMillisecond);

// The tiles as one-band Int16 MEM datasets, 30 m cells in UTM 31N.
std::vector<GDALDatasetH> Datasets() {
    GDALAllRegister();
    GDALDriverH mem = GDALGetDriverByName("MEM");
    std::vector<GDALDatasetH> v;
    for (const auto& t : Teselas()) {
        GDALDatasetH ds = GDALCreate(mem, "", kLado, kLado, 1, GDT_Int16, nullptr);
        double gt[6] = {430000, 30, 0, 4580000, 0, -30};
        GDALSetGeoTransform(ds, gt);
        if (GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, kLado, kLado, const_cast<int16_t*>(t.data()),
                         kLado, kLado, GDT_Int16, 0, 0) != CE_None) {
            GDALClose(ds);
            return {};
        }
        v.push_back(ds);
    }
    return v;
}

void Ejecuta_GDAL(benchmark::State& state, const char* proceso, const char* colores) {
    std::vector<GDALDatasetH> ds = Datasets();
    if (ds.empty()) state.SkipWithError("GDAL write failed");
    char* args[] = {const_cast<char*>("-of"), const_cast<char*>("MEM"), nullptr};
    GDALDEMProcessingOptions* o = GDALDEMProcessingOptionsNew(args, nullptr);
    for (auto _ : state) {
        for (GDALDatasetH d : ds) {
            int error = 0;
            GDALDatasetH out = GDALDEMProcessing("", d, proceso, colores, o, &error);
            if (!out || error) state.SkipWithError("GDALDEMProcessing failed");
            benchmark::DoNotOptimize(out);
            if (out) GDALClose(out);
        }
    }
    GDALDEMProcessingOptionsFree(o);
    for (GDALDatasetH d : ds) GDALClose(d);
    state.SetItemsProcessed(state.iterations() * kTeselas * kLado * kLado);
}

void BM_GDAL_ColorRelief(benchmark::State& state) {
    // The built-in gradient's stops as gdaldem's colour table.
    TColorVariableHipsometrico g;
    g.Carga_Defecto();
    const std::string tabla = "/tmp/quorv_bench_colores_" + std::to_string(getpid()) + ".txt";
    if (std::FILE* f = std::fopen(tabla.c_str(), "w")) {
        for (const TColorDeg& d : g.Paradas())
            std::fprintf(f, "%.3f %d %d %d\n", d.Valor(), d.color & 0xFF, (d.color >> 8) & 0xFF, (d.color >> 16) & 0xFF);
        std::fclose(f);
    }
    Ejecuta_GDAL(state, "color-relief", tabla.c_str());
    std::remove(tabla.c_str());
}
BENCHMARK(BM_GDAL_ColorRelief)->Unit(benchmark::kMillisecond);

void BM_Quorv_Sombreado(benchmark::State& state) {
    std::vector<TDibIG> origen = Origenes();
    TDibIG destino;
    TFiltroDibDemSombras f;
    f.escala_altitud = 60;
    f.ajustes = TAjustesDem{};
    for (auto _ : state) {
        for (TDibIG& o : origen)
            if (!f.Sombrea_Grises(o, destino, 1.0)) state.SkipWithError("shading failed");
        benchmark::DoNotOptimize(destino.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kTeselas * kLado * kLado);
}
BENCHMARK(BM_Quorv_Sombreado)->Unit(benchmark::kMillisecond);

void BM_GDAL_Hillshade(benchmark::State& state) {
    Ejecuta_GDAL(state, "hillshade", nullptr);
}
BENCHMARK(BM_GDAL_Hillshade)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
