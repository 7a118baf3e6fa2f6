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

namespace fs = std::filesystem;

namespace {

constexpr int W = 480, H = 640;
constexpr uintptr_t kTimerBench = 9101;

TZelnorApp* g_app = nullptr;
TAppEngine* g_engine = nullptr;

void BM_Pagina_Mapa(benchmark::State& state) {
    for (auto _ : state) {
        g_app->UI()->Repaint(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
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
    // A program folder of its own, from build/dist without what runs leave there, with the start-up
    // notice accepted.
    std::string carpeta;
    if (!plat::Crea_Carpeta_Temporal(fs::temp_directory_path().c_str(), "app_map_page_", carpeta)) return 1;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
        const std::string n = e.path().filename().string();
        if (n == "gps.ini" || n == "frames" || n == "quorvgps_log.txt") continue;
        fs::copy(e.path(), fs::path(carpeta) / n, fs::copy_options::recursive, ec);
    }
    std::ofstream(fs::path(carpeta) / "gps.ini") << "[Windows]\nShow_Warning=0\nUIPageInitialSteps=\n";
    plat::Set_Carpeta_Programa(carpeta.c_str());
    // The workspace is named as the command line names it, from the program folder.
    const fs::path antes = fs::current_path(ec);
    fs::current_path(carpeta, ec);
    TZelnorApp::Instala_Servicios(true);
    int estado = 1;
    {
        auto engine = std::make_unique<TAppEngine>();
        TAppPageFactory factory;
        TOpcionesApp o;
        o.ventana.backend = plat::VENTANA_HEADLESS;
        o.ventana.ancho_pantalla = W;
        o.ventana.alto_pantalla = H;
        o.ancho = W;
        o.alto = H;
        o.linea = "maps/demo/demo_drive.cjt";
        o.lecturas_completas = true;
        plat::TVentanaUI* ventana = nullptr;
        o.ventana_creada = [&](plat::TVentanaUI* v) {
            ventana = v;
            v->SetTimer(kTimerBench, 100);
        };
        o.proc_extra = [&](uint32_t m, intptr_t p1, intptr_t) {
            if (m != plat::WM_TIMER || static_cast<uintptr_t>(p1) != kTimerBench) return false;
            TZelnorApp* app = g_app;
            if (!app || !app->MainPage() || !app->MainPage()->shown || !app->MainPage()->MapPage() ||
                !engine->Inicio_Terminado())
                return true;
            ventana->KillTimer(kTimerBench);
            app->UI()->Repaint(1);
            benchmark::RunSpecifiedBenchmarks();
            estado = 0;
            ventana->Post(kMsgSenyalApp, 0, 0);
            return true;
        };
        auto app = std::make_unique<TZelnorAppWinCE>(*engine, factory, o);
        g_app = app.get();
        g_engine = engine.get();
        if (app->Init() && app->Engine_Listo() && app->MainPage()) app->Run();
        g_app = nullptr;
        app.reset();
        engine.reset();
    }
    TZelnorApp::Retira_Servicios();
    benchmark::Shutdown();
    fs::current_path(antes, ec);
    fs::remove_all(carpeta, ec);
    return estado;
}
