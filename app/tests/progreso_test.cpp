// The slow-operation progress page: over a real worker through the slow-operation hook (the modal
// page closes itself within a second of the operation's end), the bar and the busy picture by the
// monitor's step, the cancel button, and the pushed page the engine refreshes and closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/dialogs/page_loading.h"
#include "app/tests/dialogos_prueba.h"
#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "ui/elements/widgets/progress_bar.h"

namespace {

struct TTrabajo {
    plat::TRelojPruebaVentana* reloj = nullptr;
    std::atomic<unsigned> fin{0};
    std::atomic<bool> visto{false};
};

bool Trabajo(void* u, DString&, TMonitorProc* m) {
    auto* t = static_cast<TTrabajo*>(u);
    m->SetNpasos(4);
    for (int i = 0; i < 4; ++i) {
        m->n_hecho.store(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    t->fin.store(t->reloj->Ahora());
    return true;
}

TEST_F(Dialogos, TheModalPageOverAWorkerClosesWithinASecondOfTheEnd) {
    TTrabajo t;
    t.reloj = &reloj_;
    DString resultado;
    EXPECT_TRUE(Ejecuta_Proceso_Lento(Trabajo, &t, resultado, "Reading the track log", "Tracks", true));
    ASSERT_EQ(std::count(fabrica_.pedidas.begin(), fabrica_.pedidas.end(), "TPageLoading modal"), 1);
    ASSERT_NE(t.fin.load(), 0u);
    ASSERT_NE(fabrica_.carga_cerrada, 0u);
    // The once-a-second refresh comes on the UI engine's 50 ms tick.
    EXPECT_LE(fabrica_.carga_cerrada - t.fin.load(), 1050u);
    EXPECT_EQ(UI().TopPage(), base_);
}

// A worker that ends only once the test lets it go.
struct TRetenido {
    std::mutex m;
    std::condition_variable c;
    bool suelto = false;
    void Suelta() {
        {
            std::lock_guard<std::mutex> g(m);
            suelto = true;
        }
        c.notify_all();
    }
};

bool Retenido(void* u, DString&, TMonitorProc*) {
    auto* t = static_cast<TRetenido*>(u);
    std::unique_lock<std::mutex> l(t->m);
    t->c.wait(l, [&] { return t->suelto; });
    return true;
}

// The clock of a headless replay stands while background work runs, and the modal page closes only
// on that clock's timers: once the operation's body has returned there is no background work left,
// though the page still shows, else the clock and the page wait for each other for good. The page
// is still a slow operation's, so the viewer does not paint under it.
TEST_F(Dialogos, TheBackgroundWorkEndsWithTheOperationsBodyNotWithItsProgressPage) {
    TRetenido t;
    std::vector<int> visto;  // at work: background, slow operation; after the body: the same
    fabrica_.antes_de_refrescar = [&](TPageLoading& p) {
        if (!visto.empty() || !p.monitor) return;
        visto = {motor_->Trabajo_En_Fondo(), Hay_Proceso_Lento()};
        t.Suelta();
        while (!p.monitor->acabado.load()) std::this_thread::yield();
        visto.push_back(motor_->Trabajo_En_Fondo());
        visto.push_back(Hay_Proceso_Lento());
    };
    DString resultado;
    EXPECT_TRUE(Ejecuta_Proceso_Lento(Retenido, &t, resultado, "Calculating the route...", "Routing", true));
    fabrica_.antes_de_refrescar = nullptr;
    EXPECT_EQ(visto, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_FALSE(motor_->Trabajo_En_Fondo());
    EXPECT_EQ(UI().TopPage(), base_);
}

struct Paso {
    int n_hecho;
    bool cancelado;
    bool barra, dibujo, boton;
};

TEST_F(Dialogos, TheStepPicksTheBarOrTheBusyPictureAndACancelHidesTheButtonForGood) {
    const Paso pasos[] = {{-2, false, false, true, true}, {-1, false, false, false, false}, {3, false, true, false, true},
                          {-2, true, false, true, false}, {3, true, true, false, false}};
    for (const Paso& p : pasos) {
        TMonitorProc m;
        m.SetNpasos(10);
        m.n_hecho.store(p.n_hecho);
        auto* pagina = new TPageLoading(*app_, false, false);
        pagina->monitor = &m;
        pagina->message = "Searching";
        UI().ShowPage(pagina, nullptr);
        if (p.cancelado) {
            TPDAUIEngineCommand c(nullptr, "cancel");
            pagina->OnCommand(c);
            EXPECT_TRUE(m.cancel.load());
        }
        Avanza(2100);
        const std::string donde = std::to_string(p.n_hecho) + (p.cancelado ? " cancelled" : "");
        EXPECT_EQ(pagina->FindElementByName("pgbProgressBar", false)->visible, p.barra) << donde;
        EXPECT_EQ(pagina->FindElementByName("imageAnimatedBox", false)->visible, p.dibujo) << donde;
        EXPECT_EQ(pagina->FindElementByName("btnCancel", false)->visible, p.boton) << donde;
        pagina->Close(0);
        Avanza(20);
    }
}

TEST_F(Dialogos, APushedPageShowsTheMonitorsShareAndClosesOnlyWhenTheEngineSaysSo) {
    TMonitorProc m;
    m.SetNpasos(4);
    m.n_hecho.store(9);
    bool abandona = false;
    app_->OnSlowProcess(m, "Routing", "Computing the route", abandona, 1, false);
    auto* pagina = dynamic_cast<TPageLoading*>(UI().TopPage());
    ASSERT_NE(pagina, nullptr);
    auto* barra = dynamic_cast<TPDAUIEngineElementProgressBar*>(pagina->FindElementByName("pgbProgressBar", false));
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->value, std::min(static_cast<int>(m.Porcentaje()), barra->maximumValue));
    EXPECT_STREQ(pagina->FindElementByName("lblTitle", false)->label.c_str(), "Routing");
    m.acabado.store(1);
    Avanza(2100);
    EXPECT_EQ(UI().TopPage(), pagina) << "a pushed page waits for the engine's close";
    m.n_hecho.store(1);
    app_->OnSlowProcess(m, "Routing", "", abandona, 2, false);
    EXPECT_EQ(barra->value, static_cast<int>(m.Porcentaje()));
    app_->OnSlowProcess(m, "Routing", "", abandona, 3, false);
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), base_);
    // With another page on top the refresh and the close change nothing.
    app_->OnSlowProcess(m, "Routing", "", abandona, 3, false);
    EXPECT_EQ(UI().TopPage(), base_);
}

}  // namespace
