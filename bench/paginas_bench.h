// What the benchmarks of the application's pages share: the headless harness with the shipped
// default skin at a screen size, the application object the pages need (one for the run, as in the
// program: its engine interface owns the icon cache the waypoints' icons live in), a first frame,
// a page's "lstItems", and the program folder's services a run starts and ends with.
#pragma once
#include <cstdio>
#include <memory>

#include "app/shell/zelnor_app.h"
#include "base/base_inicio.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "geodesy/datums.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/registro_elementos.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/harness/pagina_layout.h"
#include "ui/harness/ui_harness.h"

inline void Bench_Sin_Salir(int) {}

inline std::unique_ptr<UiHarness> Harness_Bench(int w, int h) {
    ResetPDAUIEngineSkinSettings();
    SetFuncionAbortaUI(&Bench_Sin_Salir);
    RegistraElementosUI();
    auto u = std::make_unique<UiHarness>(w, h);
    std::string error;
    if (!u->CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, w > h, false, error)) return nullptr;
    u->Engine().shuttingDown = 0;
    return u;
}

struct TAplicacionBench {
    TAppEngine engine;
    TAppPageFactory fabrica;
    TZelnorAppWinCE app{engine, fabrica, TOpcionesApp()};
};

inline void Primer_Frame(UiHarness& h) {
    h.Engine().Repaint(1);
    h.Pump();
}

inline TPDAUIEngineElementListBox* Lista(TPDAUIEngineElementPage* p) {
    return p ? dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true)) : nullptr;
}

// The program folder's datums, elements, exchange formats, maps and plug-ins; false with the reason
// printed.
inline bool Inicia_Bench_Paginas() {
    TStringNomFitx::Set_this_Path_Exe(QUORV_DIST "/Zelnor");
    Base_Inicia();
    SetCodepageGlobal(65001);
    DString error;
    if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    Elementos_Inicia();
    Intercambio_Inicia();
    Mapas_Inicia();
    PlugIns_Inicia(error);
    return true;
}
inline void Libera_Bench_Paginas() {
    PlugIns_Libera();
    Mapas_Libera();
    Intercambio_Libera();
    Elementos_Libera();
}
