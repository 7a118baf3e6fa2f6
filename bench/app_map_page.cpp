// The shipped main page with its map page at 480 x 640 over the raster demo map (the demo drive's
// workspace), painted whole by the UI engine; beside the map-only frame of the same view (the
// viewer's paint of the map gadget's rectangle into a frame of its own, as bench/viewer_frame
// measures it) and a copy of the frame (the floor). Frames per second are the items per second of
// each line. The program runs headless on the real engine; the benchmarks run inside its window
// loop once the start-up has opened the maps.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/gadget_visor2d.h"
#include "app/pages/page_main.h"
#include "app/pages/page_map.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "platform/files.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "bench/app_real_bench.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 480, H = 640;

TZelnorApp* g_app = nullptr;
TAppEngine* g_engine = nullptr;

void BM_Pagina_Mapa(benchmark::State& state) {
    Pinta_Pantalla(*g_app, state);
}

void BM_Solo_Mapa(benchmark::State& state) {
    TGadgetVisor2D* g = g_app->MainPage()->MapPage()->Gadget();
    const TRectIG r = g->GetScreenRect();
    TDibIGrasterizable dib;
    dib.Crea(W, H);
    for (auto _ : state) {
        IDC dc;
        dc.BeginPaint(dib);
        g_engine->Repinta(dc, r, false);
        dc.EndPaint();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Copia_Frame(benchmark::State& state) {
    std::vector<uint16_t> origen(W * H, 0x1234), destino(W * H);
    for (auto _ : state) {
        std::memcpy(destino.data(), origen.data(), origen.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Pagina_Mapa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solo_Mapa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copia_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int estado = Corre_App_Real("app_map_page_", W, H, [](TZelnorApp& app, TAppEngine& engine) {
        g_app = &app;
        g_engine = &engine;
        benchmark::RunSpecifiedBenchmarks();
        g_app = nullptr;
    });
    benchmark::Shutdown();
    return estado;
}
