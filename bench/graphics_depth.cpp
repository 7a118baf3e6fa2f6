// Depth conversions and the stretched copy of a 2048 x 2048 picture beside a plain memcpy of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"

namespace {

constexpr int kLado = 2048;

void Rellena(TDibIG& d) {
    uint8_t* p = d.GetBits();
    uint32_t x = 12345;
    int n = d.BitsSize();
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        p[i] = static_cast<uint8_t>(x >> 24);
    }
}

// 24 bits to 16 bits 565, in place (a fresh 24-bit copy before each run, outside the timing).
void BM_Convierte_24_a_16(benchmark::State& state) {
    TDibIG origen;
    origen.Crea(kLado, -kLado, 24);
    Rellena(origen);
    TDibIG d;
    for (auto _ : state) {
        state.PauseTiming();
        d.Asigna(origen);
        state.ResumeTiming();
        d.ConvertDIB_Bits(16, 565);
        benchmark::DoNotOptimize(d.GetBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * origen.BitsSize());
}
BENCHMARK(BM_Convierte_24_a_16)->Unit(benchmark::kMillisecond);

// 32 bits with alpha to the rasteriser's form: pre-multiplied 565 with a transparency plane.
void BM_Convierte_32_a_16xAlpha(benchmark::State& state) {
    TDibIG origen;
    origen.Crea(kLado, -kLado, 32);
    Rellena(origen);
    TDibIG d;
    for (auto _ : state) {
        state.PauseTiming();
        d.Asigna(origen);
        d.premultiplicado = false;
        state.ResumeTiming();
        d.ConvertDIB_16xAlpha(true);
        benchmark::DoNotOptimize(d.GetBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * origen.BitsSize());
}
BENCHMARK(BM_Convierte_32_a_16xAlpha)->Unit(benchmark::kMillisecond);

// Stretched copy into a 2048 x 2048 16-bit picture: the 1:1 row copy and a 2x enlargement of a
// quarter of the source (the per-pixel path).
void BM_Stretch_16(benchmark::State& state) {
    bool ampliado = state.range(0) != 0;
    TDibIG origen, destino;
    origen.Crea(kLado, -kLado, 16, 565);
    destino.Crea(kLado, -kLado, 16, 565);
    Rellena(origen);
    TRectIG rd(0, 0, kLado, kLado);
    TRectIG ro = ampliado ? TRectIG(0, 0, kLado / 2, kLado / 2) : rd;
    for (auto _ : state) {
        destino.StretchDIBits(rd, ro, origen);
        benchmark::DoNotOptimize(destino.GetBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * destino.BitsSize());
    state.SetLabel(ampliado ? "2x enlargement" : "1:1");
}
BENCHMARK(BM_Stretch_16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same number of bytes as each picture above, with memcpy.
void BM_Memcpy(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> a(n, 1), b(n, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_Memcpy)
    ->Arg(int64_t(kLado) * kLado * 2)
    ->Arg(int64_t(kLado) * kLado * 3)
    ->Arg(int64_t(kLado) * kLado * 4)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
