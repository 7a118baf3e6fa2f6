// What the application-page benchmarks share: the headless harness at a size with the shipped
// default skin, and one application object for the run (its engine seam, which the pages measured
// never call, and the real page factory).
#pragma once
#include <memory>
#include <string>

#include "app/shell/zelnor_app.h"
#include "ui/elements/registro_elementos.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/harness/ui_harness.h"

inline void Sin_Salir_Bench(int) {}

// Null when the default skin is missing.
inline std::unique_ptr<UiHarness> Harness_Paginas(int w, int h) {
    ResetPDAUIEngineSkinSettings();
    SetFuncionAbortaUI(&Sin_Salir_Bench);
    RegistraElementosUI();
    auto u = std::make_unique<UiHarness>(w, h);
    std::string error;
    if (!u->CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, w > h, false, error))
        return nullptr;
    u->Engine().shuttingDown = 0;
    return u;
}

// One for the run, as in the program: its engine interface owns the icon cache the pages' icons
// live in.
struct TAplicacionBench {
    TAppEngine engine;
    TAppPageFactory fabrica;
    TZelnorAppWinCE app{engine, fabrica, TOpcionesApp()};
};
