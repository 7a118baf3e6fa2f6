// The hill shading of an elevation tile: the grey shading filter the raster cells are drawn with,
// beside GDAL's hill shading (GDALDEMProcessing "hillshade") of the same 16-bit grid held in
// memory. Both make one 8-bit picture of 512 x 512 samples of rolling terrain, 30 m cells.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <cpl_conv.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "maps/dem/filtro_dem.h"

namespace {

constexpr int kLado = 512;

std::vector<int16_t> Terreno() {
    std::vector<int16_t> m(size_t(kLado) * kLado);
    for (int y = 0; y < kLado; ++y)
        for (int x = 0; x < kLado; ++x)
            m[size_t(y) * kLado + x] =
                static_cast<int16_t>(600 + 300 * std::sin(x / 37.0) * std::cos(y / 53.0) + 2 * ((x * 7 + y * 13) % 11));
    return m;
}

void BM_Quorv_Sombreado(benchmark::State& state) {
    const std::vector<int16_t> m = Terreno();
    TDibIG origen, destino;
    origen.Crea(kLado, -kLado, 16);
    for (int y = 0; y < kLado; ++y)
        for (int x = 0; x < kLado; ++x) origen.SetPixel(x, y, static_cast<uint16_t>(m[size_t(y) * kLado + x]));
    TFiltroDibDemSombras f;
    f.escala_altitud = 60;
    f.ajustes = TAjustesDem{};
    for (auto _ : state) {
        if (!f.Sombrea_Grises(origen, destino, 1.0)) state.SkipWithError("shading failed");
        benchmark::DoNotOptimize(destino.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kLado * kLado);
}
BENCHMARK(BM_Quorv_Sombreado)->Unit(benchmark::kMillisecond);

void BM_GDAL_Hillshade(benchmark::State& state) {
    GDALAllRegister();
    std::vector<int16_t> m = Terreno();
    GDALDriverH mem = GDALGetDriverByName("MEM");
    GDALDatasetH ds = GDALCreate(mem, "", kLado, kLado, 1, GDT_Int16, nullptr);
    double gt[6] = {430000, 30, 0, 4580000, 0, -30};
    GDALSetGeoTransform(ds, gt);
    if (GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, kLado, kLado, m.data(), kLado, kLado, GDT_Int16, 0,
                     0) != CE_None)
        state.SkipWithError("GDAL write failed");
    char* args[] = {const_cast<char*>("-of"), const_cast<char*>("MEM"), nullptr};
    GDALDEMProcessingOptions* o = GDALDEMProcessingOptionsNew(args, nullptr);
    for (auto _ : state) {
        int error = 0;
        GDALDatasetH out = GDALDEMProcessing("", ds, "hillshade", nullptr, o, &error);
        if (!out || error) state.SkipWithError("GDALDEMProcessing failed");
        benchmark::DoNotOptimize(out);
        if (out) GDALClose(out);
    }
    GDALDEMProcessingOptionsFree(o);
    GDALClose(ds);
    state.SetItemsProcessed(state.iterations() * kLado * kLado);
}
BENCHMARK(BM_GDAL_Hillshade)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
