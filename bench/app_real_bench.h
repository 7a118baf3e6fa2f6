// What the benchmarks of the application on the real engine share: a program folder of its own from
// build/dist (without what runs leave there, the start-up notice accepted), the program started
// headless at a screen size over the demo drive's workspace, and a hook that runs inside the window
// loop once the start-up has opened the maps and the map page is shown; the program then ends.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/pages/page_main.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "platform/files.h"
#include "ui/engine/window/ui_engine_wince.h"

// 0 when the hook ran; 1 when the program did not get that far.
inline int Corre_App_Real(const char* prefijo, int w, int h,
                          const std::function<void(TZelnorApp&, TAppEngine&)>& listo) {
    namespace fs = std::filesystem;
    constexpr uintptr_t kTimerBench = 9101;
    std::string carpeta;
    if (!plat::Crea_Carpeta_Temporal(fs::temp_directory_path().c_str(), prefijo, carpeta)) return 1;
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
        o.ventana.ancho_pantalla = w;
        o.ventana.alto_pantalla = h;
        o.ancho = w;
        o.alto = h;
        o.linea = "maps/demo/demo_drive.cjt";
        o.lecturas_completas = true;
        plat::TVentanaUI* ventana = nullptr;
        TZelnorApp* actual = nullptr;
        o.ventana_creada = [&](plat::TVentanaUI* v) {
            ventana = v;
            v->SetTimer(kTimerBench, 100);
        };
        o.proc_extra = [&](uint32_t m, intptr_t p1, intptr_t) {
            if (m != plat::WM_TIMER || static_cast<uintptr_t>(p1) != kTimerBench) return false;
            TZelnorApp* app = actual;
            if (!app || !app->MainPage() || !app->MainPage()->shown || !app->MainPage()->MapPage() ||
                !engine->Inicio_Terminado())
                return true;
            ventana->KillTimer(kTimerBench);
            app->UI()->Repaint(1);
            listo(*app, *engine);
            estado = 0;
            ventana->Post(kMsgSenyalApp, 0, 0);
            return true;
        };
        auto app = std::make_unique<TZelnorAppWinCE>(*engine, factory, o);
        actual = app.get();
        if (app->Init() && app->Engine_Listo() && app->MainPage()) app->Run();
        app.reset();
        engine.reset();
    }
    TZelnorApp::Retira_Servicios();
    fs::current_path(antes, ec);
    fs::remove_all(carpeta, ec);
    return estado;
}

// The screen painted whole by the UI engine, once an iteration: a frame is an item.
inline void Pinta_Pantalla(TZelnorApp& app, benchmark::State& state) {
    for (auto _ : state) {
        app.UI()->Repaint(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
