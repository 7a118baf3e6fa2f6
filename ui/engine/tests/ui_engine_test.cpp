// The engine on the headless harness: the page stack and its painting, the tick, the element timers,
// the command queue and pointer input, and the window layer's answers.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "ui/engine/tests/ui_paginas.h"

using namespace plat;

namespace {

class UiEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPDAUIEngineSkinSettings();
        h = std::make_unique<UiHarness>();
        pagina = Pagina_Dos_Colores();
        rojo = pagina->hijos[0].get();
        azul = pagina->hijos[1].get();
        h->Engine().ShowPage(pagina.get(), nullptr);
        h->Pump();
    }
    void TearDown() override {
        // The application deletes its pages; the engine goes first.
        h.reset();
    }
    // Moves the clock onto the next tick of timer 6, so that the next ticks come every 50 ms from now.
    void Alinea() {
        h->Advance(10);
        const int desde = static_cast<int>(h->Now()) - h->Engine().lastTickStart;
        h->Advance(static_cast<unsigned>((50 - desde % 50) % 50));
    }
    TPDAUIEngineWinCE& E() { return h->Engine(); }

    std::unique_ptr<UiHarness> h;
    std::unique_ptr<TPaginaColores> pagina;
    TElementoColor* rojo = nullptr;
    TElementoColor* azul = nullptr;
};

struct TComandos {
    std::vector<std::string> textos;
    std::mutex m;
};

void Gancho(void* u, const DString& c, DString&, int, uint8_t&) {
    auto* r = static_cast<TComandos*>(u);
    std::lock_guard<std::mutex> g(r->m);
    r->textos.push_back(c.c_str());
}

// ---- painting and input --------------------------------------------------------------------------

TEST_F(UiEngine, TheFrameShowsThePageAndATapRaisesTheElementsCommand) {
    int w = 0, alto = 0;
    const auto f = h->Frame(&w, &alto);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(alto, 320);
    EXPECT_EQ(f[30 * 240 + 30], Rgb565(255, 0, 0));
    EXPECT_EQ(f[250 * 240 + 150], Rgb565(0, 0, 255));
    EXPECT_EQ(f[5 * 240 + 5], Rgb565(128, 128, 128));
    EXPECT_EQ(pagina->cargas, 1);

    h->Tap(30, 30);
    h->Tap(150, 250);
    h->Tap(5, 5);  // the page itself raises nothing
    ASSERT_EQ(pagina->comandos.size(), 3u);
    EXPECT_EQ(pagina->comandos[1], "rojo");
    EXPECT_EQ(pagina->remitentes[1], rojo);
    EXPECT_EQ(pagina->comandos[2], "azul");
    // A release away from the pressed element raises nothing.
    h->Press(30, 30);
    h->Release(200, 10);
    EXPECT_EQ(pagina->comandos.size(), 3u);
}

// A page that is stacked but not visible (one that runs a sequence of other pages) shows nothing:
// the person taps what the page below shows, and the tap reaches it, also when the hidden page goes
// between the press and the release.
TEST_F(UiEngine, ATapUnderAHiddenTopPageReachesThePageThePersonSees) {
    // A page the tick closes is the engine's to delete.
    auto* oculta = new TPaginaColores(TColorIG(0, 255, 0), "oculta");
    oculta->fullScreen = 1;
    oculta->width = 240, oculta->height = 320;
    E().ShowPage(oculta, nullptr);
    oculta->visible = false;
    h->Pump();
    ASSERT_EQ(E().TopPage(), oculta);
    const size_t antes = pagina->comandos.size();
    h->Tap(30, 30);
    ASSERT_EQ(pagina->comandos.size(), antes + 1);
    EXPECT_EQ(pagina->comandos.back(), "rojo");
    EXPECT_EQ(pagina->remitentes.back(), rojo);
    h->Press(150, 250);
    oculta->Close(0);
    h->Advance(60);
    ASSERT_EQ(E().NumPages(), 1);
    h->Release(150, 250);
    ASSERT_EQ(pagina->comandos.size(), antes + 2);
    EXPECT_EQ(pagina->comandos.back(), "azul");
    // A visible page on top takes the tap itself.
    TPaginaColores encima(TColorIG(0, 255, 0), "encima");
    encima.fullScreen = 1;
    encima.width = 240, encima.height = 320;
    E().ShowPage(&encima, nullptr);
    h->Pump();
    h->Tap(30, 30);
    EXPECT_EQ(pagina->comandos.size(), antes + 2);
    EXPECT_TRUE(E().ClosePage(&encima, false));
}

TEST_F(UiEngine, TwoPressesMakeADoubleClickOnlyWithinTheInterval) {
    struct {
        unsigned separacion;
        int dobles;
    } casos[] = {{249, 1}, {250, 0}, {100, 1}};
    for (const auto& c : casos) {
        h->Advance(1000);
        pagina->dobles = 0;
        h->Tap(5, 5);
        h->Advance(c.separacion);
        h->Tap(5, 5);
        EXPECT_EQ(pagina->dobles, c.dobles) << c.separacion;
    }
}

TEST_F(UiEngine, AStillPressGivesOneLongPressAfter600ms) {
    rojo->onContextMenuCommand = "menu";
    struct {
        int movimiento;
        unsigned sostenida;
        int largas;
    } casos[] = {
        {0, 600, 0},   // a tick at exactly 600 ms does not count
        {0, 650, 1},   // the first tick after it does, and only once however long the press lasts
        {0, 2000, 1},
        {15, 2000, 1},  // a move of exactly 15 pixels keeps it
        {16, 2000, 0},  // one of 16 cancels it
    };
    for (const auto& c : casos) {
        rojo->pulsaciones_largas = 0;
        Alinea();
        h->Press(30, 30);
        if (c.movimiento) h->Move(30 + c.movimiento, 30);
        h->Advance(c.sostenida);
        EXPECT_EQ(rojo->pulsaciones_largas, c.largas) << c.movimiento << " " << c.sostenida;
        h->Release(30 + c.movimiento, 30);
        h->Advance(300);
    }
    // The long press raised the context-menu command into the page.
    EXPECT_EQ(std::count(pagina->comandos.begin(), pagina->comandos.end(), "menu"), 3);
}

TEST_F(UiEngine, LongPressFeedbackShowsFrom250msWhereAContextMenuExists) {
    struct {
        int ms, marco;
    } marcos[] = {{0, 0}, {33, 1}, {296, 8}, {297, 9}, {999, 9}, {1000, 0}, {1297, 9}};
    for (const auto& m : marcos) EXPECT_EQ(TPDAUIEngine::FeedbackFrame(m.ms), m.marco) << m.ms;

    Alinea();
    h->Press(30, 30);
    h->Advance(300);
    EXPECT_EQ(E().feedbackShown, 0);  // no element on the way has a context menu
    h->Release(30, 30);
    rojo->onContextMenuCommand = "menu";
    Alinea();
    h->Press(30, 30);
    h->Advance(250);
    EXPECT_EQ(E().feedbackShown, 0);
    h->Advance(50);
    EXPECT_EQ(E().feedbackShown, 1);
    h->Advance(350);
    EXPECT_EQ(E().feedbackShown, 0);  // the long press ends it
    h->Release(30, 30);
    rojo->onContextMenuCommand = "empty";
    Alinea();
    h->Press(30, 30);
    h->Advance(300);
    EXPECT_EQ(E().feedbackShown, 0);
    h->Release(30, 30);
}

TEST_F(UiEngine, AnElementTimerFiresStrictlyAfterItsInterval) {
    rojo->timerInterval = 100;
    Alinea();
    E().RegisterElementTimer(rojo);
    E().RegisterElementTimer(rojo);
    EXPECT_EQ(pagina->timers.Num_Elem(), 1);
    h->Advance(100);  // a tick at exactly 100 ms
    EXPECT_EQ(rojo->disparos, 0);
    h->Advance(50);
    EXPECT_EQ(rojo->disparos, 1);
    h->Advance(100);
    EXPECT_EQ(rojo->disparos, 1);
    h->Advance(50);
    EXPECT_EQ(rojo->disparos, 2);
    E().UnregisterElementTimer(azul);
    EXPECT_EQ(pagina->timers.Num_Elem(), 1);
    E().UnregisterElementTimer(rojo);
    EXPECT_EQ(pagina->timers.Num_Elem(), 0);
    EXPECT_FALSE(rojo->timerRegistered);
    h->Advance(500);
    EXPECT_EQ(rojo->disparos, 2);
}

// An element whose timer asks to close and delete its own page, noting the answers.
class TElementoCierraPagina : public TElementoColor {
  public:
    TElementoCierraPagina(std::vector<bool>* respuestas)
        : TElementoColor(TColorIG(0, 0, 0), "", 0, 0, 10, 10), respuestas_(respuestas) {}
    void OnTimer() override { respuestas_->push_back(engine->ClosePage(page, true)); }

  private:
    std::vector<bool>* respuestas_;
};

TEST_F(UiEngine, APageDoesNotGoWhileItsElementsTimerRuns) {
    std::vector<bool> respuestas;
    auto* encima = new TPaginaColores(TColorIG(0, 255, 0), "encima");
    encima->hijos.push_back(std::make_unique<TElementoCierraPagina>(&respuestas));
    TPDAUIEngineElement* e = encima->hijos.back().get();
    e->timerInterval = 100;
    E().ShowPage(encima, nullptr);
    Alinea();
    E().RegisterElementTimer(e);
    h->Advance(150);
    // Refused: the page and the element are still there when the handler returns.
    EXPECT_EQ(respuestas, std::vector<bool>{false});
    ASSERT_EQ(E().NumPages(), 2);
    EXPECT_EQ(encima->closeRefused, 0);
    // Marked instead, the page goes at the next tick.
    e->timerInterval = 0;
    encima->Close(0);
    h->Advance(60);
    EXPECT_EQ(E().NumPages(), 1);
}

TEST_F(UiEngine, WheelAndSecondaryButtonsReachThePage) {
    struct TPaginaRueda : TPaginaColores {
        TPaginaRueda() : TPaginaColores(TColorIG(0, 0, 0), "rueda") {}
        bool OnMouseWheel(int, int, int d) override {
            deltas.push_back(d);
            return true;
        }
        bool OnPointerDown(int, int, int kind, intptr_t, intptr_t) override {
            tipos.push_back(kind);
            return true;
        }
        std::vector<int> deltas, tipos;
    };
    // A page the tick closes is the engine's to delete.
    auto* rueda = new TPaginaRueda;
    rueda->fullScreen = 1;
    rueda->width = 240, rueda->height = 320;
    E().ShowPage(rueda, nullptr);
    h->Wheel(10, 10, 1);
    h->Wheel(10, 10, -2);
    EXPECT_EQ(rueda->deltas, (std::vector<int>{-120, 240}));  // a forward turn scrolls up
    h->Press(10, 10, 1);
    h->Release(10, 10, 1);
    h->Press(10, 10, 2);
    h->Release(10, 10, 2);
    EXPECT_EQ(rueda->tipos, (std::vector<int>{1, 15}));
    rueda->Close(0);
    h->Advance(100);
    EXPECT_EQ(E().NumPages(), 1);
}

TEST_F(UiEngine, APressOutsideThePopupsClosesThemAndReachesOnlyAnElementThatAllowsIt) {
    TElementoColor popup(TColorIG(0, 255, 0), "popup", 150, 20, 60, 40);
    popup.Load(&E(), pagina.get(), pagina.get(), nullptr);
    popup.left = 150, popup.top = 20, popup.width = 60, popup.height = 40;
    for (bool permite : {false, true}) {
        pagina->AddPopup(&popup);
        ASSERT_EQ(pagina->popups.Num_Elem(), 1);
        rojo->allowMouseDownAfterPopupClose = permite;
        h->Press(30, 30);
        EXPECT_EQ(pagina->popups.Num_Elem(), 0);
        EXPECT_EQ(rojo->pressed != 0, permite);
        h->Release(30, 30);
    }
    // A press on the popup goes to the popup, whatever lies under it.
    pagina->AddPopup(&popup);
    h->Press(160, 30);
    EXPECT_EQ(pagina->pointerTarget, &popup);
    EXPECT_EQ(popup.pressed, 1);
    h->Release(160, 30);
    pagina->ClosePopup(&popup);
}

// A scrolling box with its bar and one button inside, as the engine sees them.
struct TBarra : TElementoColor {
    TBarra() : TElementoColor(TColorIG(0, 0, 0), "", 0, 0, 10, 100) {}
    bool IsScrollInProgress() override { return desplazando; }
    int GetScrollMode() override { return 4; }
    bool OnPointerDown(int x, int y, int, intptr_t, intptr_t) override {
        eventos.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool OnPointerMove(int x, int y, int, bool&, intptr_t, intptr_t) override {
        eventos.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool OnPointerUp(int x, int y, int, bool&) override {
        eventos.push_back("up " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool desplazando = false;
    std::vector<std::string> eventos;
};

struct TCajaScroll : TElementoColor {
    TCajaScroll() : TElementoColor(TColorIG(0, 0, 0), "", 10, 100, 200, 100) {}
    int GetLayoutKind() const override { return kLayoutVerticalScroll; }
    TPDAUIEngineElement* GetVScrollBar() override { return &barra; }
    TPDAUIEngineElement* HitTest(int x, int y) override {
        if (!TPDAUIEngineElement::HitTest(x, y)) return nullptr;
        if (TPDAUIEngineElement* e = boton->HitTest(x - left, y - top)) return e;
        return this;
    }
    TBarra barra;
    TElementoColor* boton = nullptr;
};

TEST_F(UiEngine, AfterADragInAScrollingBoxTheReleaseRaisesNoClick) {
    auto caja = std::make_unique<TCajaScroll>();
    TElementoColor boton(TColorIG(0, 255, 0), "boton", 20, 10, 50, 30);
    caja->Load(&E(), pagina.get(), pagina.get(), nullptr);
    caja->left = 10, caja->top = 100, caja->width = 200, caja->height = 100;
    boton.Load(&E(), pagina.get(), caja.get(), nullptr);
    boton.left = 20, boton.top = 10, boton.width = 50, boton.height = 30;
    caja->barra.Load(&E(), pagina.get(), caja.get(), nullptr);
    caja->barra.left = 190, caja->barra.top = 0, caja->barra.width = 10, caja->barra.height = 100;
    caja->boton = &boton;
    TCajaScroll* c = caja.get();
    pagina->hijos.insert(pagina->hijos.begin(), std::move(caja));
    struct {
        bool desplazando;
        bool clic;
    } casos[] = {{false, true}, {true, false}};
    for (const auto& k : casos) {
        const size_t antes = std::count(pagina->comandos.begin(), pagina->comandos.end(), "boton");
        c->barra.eventos.clear();
        h->Press(40, 120);
        c->barra.desplazando = k.desplazando;
        h->Move(40, 125);
        h->Release(40, 125);
        // The bar follows in its own coordinates: x from its left, y from the box's screen top.
        EXPECT_EQ(c->barra.eventos, (std::vector<std::string>{"down -160,20", "move -160,25", "up -160,25"}));
        const size_t despues = std::count(pagina->comandos.begin(), pagina->comandos.end(), "boton");
        EXPECT_EQ(despues - antes, k.clic ? 1u : 0u) << k.desplazando;
    }
}

// ---- the command queue ---------------------------------------------------------------------------

TEST_F(UiEngine, DownloadCompletionsNeedFourValues) {
    struct TDescargas : PDAUIEngineDownloadManager {
        void GetBitmapAsyncEndInUIThread(int id, bool ok, const DString& f, const DString& t) override {
            vistas.push_back(std::to_string(id) + (ok ? " ok " : " no ") + f.c_str() + " " + t.c_str());
        }
        std::vector<std::string> vistas;
    };
    auto d = std::make_unique<TDescargas>();
    TDescargas* descargas = d.get();
    E().SetDownloadManager(std::move(d));
    TComandos hook;
    E().callbacks.usuario = &hook;
    E().callbacks.commandHook = &Gancho;
    const char* comandos[] = {
        "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread(12,1,a,b)",
        "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread(12,1,a)",
        "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread(7,0,c.png,png)",
        "otro",
    };
    for (const char* c : comandos) EXPECT_EQ(E().PostCommand(TPDAUIEngineCommand(nullptr, c)), 1);
    EXPECT_TRUE(descargas->vistas.empty());  // nothing before the tick
    h->Advance(60);
    EXPECT_EQ(descargas->vistas, (std::vector<std::string>{"12 ok a b", "7 no c.png png"}));
    EXPECT_EQ(hook.textos, std::vector<std::string>{"otro"});
    // Without a hook a command is dropped.
    E().callbacks.commandHook = nullptr;
    E().PostCommand(TPDAUIEngineCommand(nullptr, "perdido"));
    h->Advance(60);
    EXPECT_EQ(E().commandQueue.Num_Elem(), 0);
}

// Commands of four threads run in posting order while one of them holds a modal page open.
struct TModal {
    UiHarness* h;
    TPaginaColores dialogo{TColorIG(0, 255, 0), "dialogo"};
    std::vector<std::string> vistos;
    std::atomic<bool> abierta{false};
    int resultado = -1;
};

void Gancho_Modal(void* u, const DString& c, DString&, int, uint8_t&) {
    auto* m = static_cast<TModal*>(u);
    m->vistos.push_back(c.c_str());
    if (c == "abre") {
        m->abierta = true;
        m->resultado = m->h->Engine().ShowPageModal(&m->dialogo);
        m->abierta = false;
    } else if (c == "cierra") {
        m->dialogo.Close(5);
    }
}

TEST(UiEngineHilos, PostsFromFourThreadsRunInOrderWhileAModalPageIsOpen) {
    ResetPDAUIEngineSkinSettings();
    UiHarness h;
    auto base = Pagina_Dos_Colores();
    h.Engine().ShowPage(base.get(), nullptr);
    TModal m;
    m.h = &h;
    h.Engine().callbacks.usuario = &m;
    h.Engine().callbacks.commandHook = &Gancho_Modal;
    h.Engine().PostCommand(TPDAUIEngineCommand(nullptr, "abre"));
    constexpr int kPorHilo = 200;
    std::thread poster([&] {
        while (!m.abierta) std::this_thread::yield();
        std::vector<std::thread> hilos;
        for (int t = 0; t < 4; ++t)
            hilos.emplace_back([&, t] {
                for (int i = 0; i < kPorHilo; ++i)
                    h.Engine().PostCommand(TPDAUIEngineCommand(nullptr, (std::to_string(t) + ":" + std::to_string(i)).c_str()));
            });
        for (auto& x : hilos) x.join();
        h.Engine().PostCommand(TPDAUIEngineCommand(nullptr, "cierra"));
    });
    // The modal page runs its own loop inside the tick that took "abre".
    while (m.resultado < 0) h.Advance(50);
    poster.join();
    EXPECT_EQ(m.resultado, 5);
    ASSERT_EQ(m.vistos.size(), 4u * kPorHilo + 2);
    EXPECT_EQ(m.vistos.front(), "abre");
    EXPECT_EQ(m.vistos.back(), "cierra");
    int siguiente[4] = {0, 0, 0, 0};
    for (size_t i = 1; i + 1 < m.vistos.size(); ++i) {
        const int t = m.vistos[i][0] - '0';
        ASSERT_EQ(m.vistos[i], std::to_string(t) + ":" + std::to_string(siguiente[t])) << i;
        ++siguiente[t];
    }
    EXPECT_EQ(h.Engine().NumPages(), 1);
}

// ---- the stack -----------------------------------------------------------------------------------

TEST_F(UiEngine, OnlyTheTopPageCloses) {
    TPaginaColores segunda(TColorIG(0, 255, 0), "segunda");
    E().ShowPage(&segunda, nullptr);
    ASSERT_EQ(E().NumPages(), 2);
    EXPECT_FALSE(E().ClosePage(pagina.get(), false));
    EXPECT_EQ(E().NumPages(), 2);
    segunda.closeRefused = 1;
    EXPECT_FALSE(E().ClosePage(&segunda, false));
    segunda.closeRefused = 0;
    EXPECT_TRUE(E().ClosePage(&segunda, false));
    EXPECT_EQ(E().NumPages(), 1);
    EXPECT_EQ(E().TopPage(), pagina.get());
    // Two pages of one name: only the top one is the top page; the one below stays.
    TPaginaColores tercera(TColorIG(0, 255, 0), pagina->name.c_str());
    E().ShowPage(&tercera, nullptr);
    ASSERT_EQ(E().NumPages(), 2);
    EXPECT_FALSE(E().ClosePage(pagina.get(), false));
    EXPECT_EQ(E().NumPages(), 2);
    EXPECT_EQ(E().TopPage(), &tercera);
    // A page stacked twice goes with every place it held.
    E().pages.Inserta(&tercera);
    EXPECT_TRUE(E().ClosePage(&tercera, false));
    EXPECT_EQ(E().NumPages(), 1);
    EXPECT_EQ(E().TopPage(), pagina.get());
}

// A page that tells other threads when the engine has loaded it.
class TPaginaAvisa : public TPaginaColores {
  public:
    using TPaginaColores::TPaginaColores;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* n,
              TFicheroKVX* f = nullptr) override {
        TPaginaColores::Load(e, p, padre, n, f);
        cargada = true;
    }
    std::atomic<bool> cargada{false};
};

TEST_F(UiEngine, AModalPageClosedByAPostedCommandAnswersItsResult) {
    TPaginaAvisa dialogo(TColorIG(0, 255, 0), "dialogo");
    struct TCierre {
        TPaginaColores* d;
    } cierre{&dialogo};
    E().callbacks.usuario = &cierre;
    E().callbacks.commandHook = [](void* u, const DString& c, DString&, int, uint8_t&) {
        if (c == "cierra") static_cast<TCierre*>(u)->d->Close(5);
    };
    std::thread otro([&] {
        while (!dialogo.cargada) std::this_thread::yield();
        E().PostCommand(TPDAUIEngineCommand(nullptr, "cierra"));
    });
    EXPECT_EQ(E().ShowPageModal(&dialogo), 5);
    otro.join();
    EXPECT_EQ(E().NumPages(), 1);
    EXPECT_EQ(dialogo.name, "dialogo");  // not deleted: it is still ours
    EXPECT_EQ(dialogo.modal, 1);
}

TEST_F(UiEngine, NestedModalLoopsEndAtTheirDepthAndOnDestroy) {
    TPaginaColores uno(TColorIG(0, 255, 0), "uno"), dos(TColorIG(0, 0, 0), "dos");
    struct TOrden {
        UiHarness* h;
        TPaginaColores *uno, *dos;
        std::vector<std::string> eventos;
    } o{h.get(), &uno, &dos, {}};
    E().callbacks.usuario = &o;
    E().callbacks.commandHook = [](void* u, const DString& c, DString&, int, uint8_t&) {
        auto* o = static_cast<TOrden*>(u);
        if (c == "abre dos") {
            // A quit ends no loop: the page's closing does.
            o->h->Window().PostQuit(0);
            o->h->Engine().PostCommand(TPDAUIEngineCommand(nullptr, "cierra dos"));
            o->eventos.push_back("dos " + std::to_string(o->h->Engine().ShowPageModal(o->dos)));
            o->h->Engine().PostCommand(TPDAUIEngineCommand(nullptr, "cierra uno"));
        } else if (c == "cierra dos") {
            o->dos->Close(2);
        } else if (c == "cierra uno") {
            o->uno->Close(1);
        }
    };
    E().PostCommand(TPDAUIEngineCommand(nullptr, "abre dos"));
    o.eventos.push_back("uno " + std::to_string(E().ShowPageModal(&uno)));
    EXPECT_EQ(o.eventos, (std::vector<std::string>{"dos 2", "uno 1"}));
    EXPECT_EQ(E().NumPages(), 1);

    // WM_DESTROY ends every loop at once.
    E().callbacks.commandHook = [](void* u, const DString& c, DString&, int, uint8_t&) {
        auto* o = static_cast<TOrden*>(u);
        if (c == "abre dos") o->eventos.push_back("dos " + std::to_string(o->h->Engine().ShowPageModal(o->dos)));
        if (c == "cierra") o->h->Window().Post(WM_CLOSE, 0, 0);
    };
    o.eventos.clear();
    uno.markedForClosing = 0;
    dos.markedForClosing = 0;
    E().PostCommand(TPDAUIEngineCommand(nullptr, "abre dos"));
    E().PostCommand(TPDAUIEngineCommand(nullptr, "cierra"));
    uno.result = dos.result = 0;
    E().ShowPageModal(&uno);
    EXPECT_EQ(o.eventos, (std::vector<std::string>{"dos 0"}));
    EXPECT_EQ(E().shuttingDown, 1);
    EXPECT_TRUE(h->Window().Destruida());
}

TEST_F(UiEngine, AModalPageEndedByTheShutdownLeavesTheStackWithItsLoop) {
    TPaginaColores uno(TColorIG(0, 255, 0), "uno");
    struct TSalida {
        UiHarness* h;
        int salidas = 0;
        int paginas_tras_dos = -1;
    } s{h.get()};
    E().callbacks.usuario = &s;
    E().callbacks.modalExit = [](void* u) { ++static_cast<TSalida*>(u)->salidas; };
    E().callbacks.commandHook = [](void* u, const DString& c, DString&, int, uint8_t&) {
        auto* s = static_cast<TSalida*>(u);
        if (c == "abre dos") {
            // The caller's page, deleted as soon as its modal loop returns.
            auto* dos = new TPaginaColores(TColorIG(0, 0, 0), "dos");
            s->h->Engine().ShowPageModal(dos);
            delete dos;
            s->paginas_tras_dos = s->h->Engine().NumPages();
        } else if (c == "cierra") {
            s->h->Window().Post(WM_CLOSE, 0, 0);
        }
    };
    E().PostCommand(TPDAUIEngineCommand(nullptr, "abre dos"));
    E().PostCommand(TPDAUIEngineCommand(nullptr, "cierra"));
    E().ShowPageModal(&uno);
    EXPECT_EQ(E().shuttingDown, 1);
    EXPECT_EQ(s.paginas_tras_dos, 2);
    EXPECT_EQ(s.salidas, 2);
    ASSERT_EQ(E().NumPages(), 1);
    EXPECT_EQ(E().TopPage(), pagina.get());
}

TEST_F(UiEngine, AModalPageShownAfterTheWindowWentReturnsAtOnce) {
    h->Window().Post(WM_CLOSE, 0, 0);
    h->Pump();
    ASSERT_TRUE(h->Window().Destruida());
    ASSERT_EQ(E().shuttingDown, 1);
    // A loop that waited for a message of a window that is gone would never end.
    std::atomic<bool> vuelto{false};
    std::thread vigia([&] {
        for (int i = 0; i < 500 && !vuelto; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!vuelto) {
            std::fprintf(stderr, "the modal loop of a destroyed window waits for ever\n");
            std::abort();
        }
    });
    TPaginaColores tarde(TColorIG(0, 255, 0), "tarde");
    // The page's load clears the result it had.
    tarde.result = 4;
    EXPECT_EQ(E().ShowPageModal(&tarde), 0);
    vuelto = true;
    vigia.join();
    EXPECT_EQ(E().NumPages(), 1);
}

TEST_F(UiEngine, AnEndCommandReachesThePageBelowThenTheHook) {
    TComandos hook;
    E().callbacks.usuario = &hook;
    E().callbacks.commandHook = &Gancho;
    // The tick deletes the non-modal page it closes.
    auto* encima = new TPaginaColores(TColorIG(0, 255, 0), "encima");
    encima->endCommand.command = "fin";
    E().ShowPage(encima, nullptr);
    encima->Close(3);
    h->Advance(60);
    ASSERT_EQ(E().NumPages(), 1);
    EXPECT_EQ(pagina->comandos.back(), "fin");
    EXPECT_EQ(pagina->remitentes.back(), encima);
    EXPECT_TRUE(hook.textos.empty());
    // A page below that does not take it hands it to the application.
    pagina->tomar = false;
    TPaginaColores otra(TColorIG(0, 255, 0), "otra");
    otra.endCommand.command = "fin2";
    E().ShowPage(&otra, nullptr);
    EXPECT_TRUE(E().ClosePage(&otra, false));
    EXPECT_EQ(hook.textos, std::vector<std::string>{"fin2"});
}

TEST_F(UiEngine, ADialogIsPlacedInsideTheMarginOverTheDimmedPage) {
    // Wider and taller than the screen but under the full-screen size: a dialog.
    TPaginaColores dialogo(TColorIG(255, 255, 0), "dialogo");
    dialogo.maximumWidth = dialogo.maximumHeight = 2000;
    E().ShowPage(&dialogo, nullptr);
    EXPECT_EQ(dialogo.left, 10);
    EXPECT_EQ(dialogo.top, 10);
    EXPECT_EQ(dialogo.width, 220);
    EXPECT_EQ(dialogo.height, 300);
    h->Pump();
    int w, alto;
    const auto f = h->Frame(&w, &alto);
    Compara_Con_Golden(f, w, alto, "dialogo_sobre_pagina.png");
    // Outside the dialog the page is dimmed, not hidden.
    EXPECT_NE(f[2 * 240 + 2], Rgb565(128, 128, 128));
    EXPECT_NE(f[2 * 240 + 2], 0);
    EXPECT_EQ(f[100 * 240 + 100], Rgb565(255, 255, 0));
    // A page narrower than the screen is centred at its maximum width; a full-screen page keeps its size.
    TPaginaColores estrecha(TColorIG(0, 0, 0), "estrecha");
    estrecha.maximumWidth = 200;
    estrecha.left = 3;
    estrecha.width = 150;
    E().ShowPage(&estrecha, nullptr);
    EXPECT_EQ(estrecha.left, 20);
    EXPECT_EQ(estrecha.width, 200);
    EXPECT_EQ(estrecha.top, 10);
    EXPECT_EQ(pagina->width, 240);
    E().ClosePage(&estrecha, false);
    E().ClosePage(&dialogo, false);
}

struct TCaptura {
    explicit TCaptura(int n) : objetivo(n) {}
    int objetivo;
    int vistos = 0;
    std::vector<uint16_t> frame;
    int w = 0, h = 0;
};

void Captura(void* d, TVentanaUI* v) {
    auto* c = static_cast<TCaptura*>(d);
    if (++c->vistos == c->objetivo) v->Lee_Pantalla(c->frame, c->w, c->h);
}

TEST_F(UiEngine, TransitionsSlideAndFadeUnlessTheSkinTurnsThemOff) {
    TPaginaColores entra(TColorIG(0, 255, 0), "entra");
    entra.fullScreen = 1;
    entra.width = 240, entra.height = 320;
    entra.transitionKind = 1;
    TCaptura c(4);
    h->Window().Pon_Observador(&Captura, &c);
    const unsigned t0 = h->Now();
    E().ShowPage(&entra, nullptr);
    h->Window().Pon_Observador(nullptr, nullptr);
    // Every frame of the slide is an immediate repaint: 16 ms each on the test clock, about 175 ms.
    EXPECT_GE(c.vistos, 11);
    EXPECT_GE(h->Now() - t0, 175u);
    ASSERT_EQ(c.frame.size(), 240u * 320u);
    Compara_Con_Golden(c.frame, c.w, c.h, "deslizamiento_4.png");
    EXPECT_TRUE(E().ClosePage(&entra, false));

    // Fades draw frames too; with transitions off showing and closing paint once.
    entra.transitionKind = 2;
    entra.markedForClosing = 0;
    struct {
        uint8_t activas;
        bool varios;
    } casos[] = {{1, true}, {0, false}};
    for (const auto& k : casos) {
        E().skinSettings.transitionsEnabled = k.activas;
        TCaptura n(1000);
        h->Window().Pon_Observador(&Captura, &n);
        const unsigned t = h->Now();
        E().ShowPage(&entra, nullptr);
        EXPECT_TRUE(E().ClosePage(&entra, false));
        h->Window().Pon_Observador(nullptr, nullptr);
        EXPECT_EQ(n.vistos > 4, k.varios) << n.vistos;
        if (!k.varios) {
            EXPECT_LE(h->Now() - t, 32u);
        }
    }
}

TEST_F(UiEngine, TheScreenIsSavedAsAPngThatPngcheckAccepts) {
    const std::string carpeta = std::string(QUORV_TEST_OUT);
    ::mkdir(carpeta.c_str(), 0755);
    const std::string fichero = carpeta + "/pantalla_ui.png";
    std::remove(fichero.c_str());
    ASSERT_TRUE(E().SaveScreenToFile(fichero.c_str()));
    const std::string orden = "pngcheck -q " + fichero + " > /dev/null 2>&1";
    ASSERT_EQ(std::system("command -v pngcheck > /dev/null 2>&1"), 0) << "pngcheck is missing";
    EXPECT_EQ(std::system(orden.c_str()), 0);
    std::vector<uint16_t> px;
    int w, alto;
    ASSERT_TRUE(Lee_PNG_565(fichero, px, w, alto));
    EXPECT_EQ(px, h->Frame());
    EXPECT_FALSE(E().SaveScreenToFile((carpeta + "/no/existe.png").c_str()));
}

// ---- the window layer ----------------------------------------------------------------------------

TEST_F(UiEngine, AClickThatWakesTheDeviceIsSwallowedWhole) {
    struct TDespierta {
        bool despierta = true;
    } d;
    E().callbacks.usuario = &d;
    E().callbacks.wakeUpClick = [](void* u) { return static_cast<TDespierta*>(u)->despierta; };
    h->Press(30, 30);
    h->Move(40, 40);
    h->Release(40, 40);
    EXPECT_EQ(rojo->pressed, 0);
    EXPECT_EQ(pagina->comandos.size(), 1u);  // "load" only
    d.despierta = false;
    h->Tap(30, 30);
    EXPECT_EQ(pagina->comandos.back(), "rojo");
}

TEST_F(UiEngine, ABoundMessageReachesItsTargetOnlyWhileAPageIsStacked) {
    constexpr uint32_t kMensaje = WM_USER + 40;
    E().RegisterNativeMessageCommand(kMensaje, "nativo", pagina.get());
    h->Window().Post(kMensaje, 7, 9);
    h->Pump();
    EXPECT_EQ(pagina->comandos.back(), "nativo");
    EXPECT_TRUE(E().ClosePage(pagina.get(), false));
    const size_t n = pagina->comandos.size();
    h->Window().Post(kMensaje, 7, 9);
    h->Pump();
    EXPECT_EQ(pagina->comandos.size(), n);
    E().ShowPage(pagina.get(), nullptr);
    E().UnregisterNativeMessageCommand(kMensaje, pagina.get());
    const size_t m = pagina->comandos.size();
    h->Window().Post(kMensaje, 7, 9);
    h->Pump();
    EXPECT_EQ(pagina->comandos.size(), m);
}

// A bound element whose command runs the test's action (unregistering a binding, say).
class TReceptorNativo : public TElementoColor {
  public:
    TReceptorNativo() : TElementoColor(TColorIG(0, 0, 0), "", 0, 0, 1, 1) {}
    void OnCommand(TPDAUIEngineCommand& c) override {
        recibidos.push_back(c.command.c_str());
        if (al_recibir) al_recibir();
    }
    std::vector<std::string> recibidos;
    std::function<void()> al_recibir;
};

TEST_F(UiEngine, AHandlerThatUnregistersDuringTheDispatchSkipsNoOtherHandler) {
    constexpr uint32_t kMensaje = WM_USER + 41;
    TReceptorNativo a, b, c, d;
    // a takes itself off; b takes c off before c's turn; d must still be reached.
    a.al_recibir = [&] { E().UnregisterNativeMessageCommand(kMensaje, &a); };
    b.al_recibir = [&] { E().UnregisterNativeMessageCommand(kMensaje, &c); };
    for (TReceptorNativo* r : {&a, &b, &c, &d}) E().RegisterNativeMessageCommand(kMensaje, "nativo", r);
    h->Window().Post(kMensaje, 1, 2);
    h->Pump();
    EXPECT_EQ(a.recibidos.size(), 1u);
    EXPECT_EQ(b.recibidos.size(), 1u);
    EXPECT_EQ(c.recibidos.size(), 0u);
    EXPECT_EQ(d.recibidos.size(), 1u);
    // The removals hold once the dispatch is over; the others stay bound.
    a.al_recibir = b.al_recibir = nullptr;
    h->Window().Post(kMensaje, 1, 2);
    h->Pump();
    EXPECT_EQ(a.recibidos.size(), 1u);
    EXPECT_EQ(b.recibidos.size(), 2u);
    EXPECT_EQ(c.recibidos.size(), 0u);
    EXPECT_EQ(d.recibidos.size(), 2u);
    E().UnregisterNativeMessageCommand(kMensaje, &b);
    E().UnregisterNativeMessageCommand(kMensaje, &d);
    h->Window().Post(kMensaje, 1, 2);
    h->Pump();
    EXPECT_EQ(b.recibidos.size() + d.recibidos.size(), 4u);
}

TEST_F(UiEngine, ASizeChangeResizesTheFullScreenPagesAndTellsThem) {
    struct TPlaza {
        int modo = -1, w = 0, h = 0;
    } plaza;
    E().callbacks.usuario = &plaza;
    E().callbacks.saveWindowPlacement = [](void* u, int modo, int, int, int w, int h) {
        *static_cast<TPlaza*>(u) = {modo, w, h};
    };
    h->Window().Coloca(0, 0, 320, 240);
    EXPECT_EQ(pagina->width, 320);
    EXPECT_EQ(pagina->height, 240);
    EXPECT_EQ(pagina->comandos.back(), "pageSizeChanged");
    EXPECT_TRUE(E().skinSettings.landscape);
    EXPECT_EQ(plaza.modo, 1);
    EXPECT_EQ(plaza.w, 320);
    EXPECT_EQ(plaza.h, 240);
    h->Pump();
    int w = 0, alto = 0;
    const auto f = h->Frame(&w, &alto);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(f[200 * 320 + 300], Rgb565(128, 128, 128));
}

TEST(UiEngineVentana, CapabilitiesOrientationModesAndScale) {
    ResetPDAUIEngineSkinSettings();
    {
        UiHarness cuadrada(240, 240);
        EXPECT_TRUE(cuadrada.Engine().HasHardwareKeyboard());
    }
    UiHarness h;
    TPDAUIEngineWinCE& e = h.Engine();
    EXPECT_FALSE(e.HasHardwareKeyboard());
    EXPECT_FALSE(e.TouchCalibrate());
    EXPECT_FALSE(e.CanCalibrateTouchScreen());
    EXPECT_EQ(e.Reservado59(), 1);
    // The inverted question mark of the last keyboard layout is a UTF-8 character.
    EXPECT_GE(e.keyboardLayouts.strstr("=?\xC2\xBF!"), 0);

    // The current orientation changes nothing; -1 alternates between the two the display has.
    int pedido = 0, actual = -1;
    EXPECT_TRUE(e.SetScreenOrientation(pedido, actual));
    EXPECT_EQ(actual, 0);
    EXPECT_EQ(e.skinSettings.width, 240);
    for (int esperado : {1, 0, 1}) {
        pedido = -1;
        EXPECT_TRUE(e.SetScreenOrientation(pedido, actual));
        EXPECT_EQ(pedido, esperado);
        EXPECT_EQ(e.skinSettings.rotation, esperado ? 90 : 0);
        EXPECT_EQ(e.skinSettings.width, esperado ? 320 : 240);
        EXPECT_EQ(e.skinSettings.landscape, esperado);
    }
    pedido = 2;
    EXPECT_FALSE(e.SetScreenOrientation(pedido, actual));
    pedido = 0;
    e.SetScreenOrientation(pedido, actual);

    // The same mode without force does nothing.
    e.SetWindowMode(1, true);
    const int previo = e.previousWindowMode;
    e.SetWindowMode(1, false);
    EXPECT_EQ(e.previousWindowMode, previo);
    e.SetWindowMode(4, false);
    EXPECT_EQ(h.Window().Vista(), VISTA_OCULTA);
    e.SetWindowMode(3, false);
    EXPECT_EQ(h.Window().Vista(), VISTA_PANTALLA);
    e.SetWindowMode(1, false);
    EXPECT_EQ(h.Window().Vista(), VISTA_VENTANA);

    // Scales size the window from its size at 1.0, however often they change.
    for (float s : {2.0f, 1.5f, 2.0f, 1.0f, 0.5f, 2.0f}) {
        e.SetScaleFactor(s);
        int x, y, w, alto;
        h.Window().Rect(x, y, w, alto);
        const float esperada = s < 1.0f ? 1.0f : s;
        EXPECT_EQ(w, static_cast<int>(240 * esperada)) << s;
        EXPECT_EQ(alto, static_cast<int>(320 * esperada)) << s;
        EXPECT_EQ(e.skinSettings.scale, esperada);
    }

    EXPECT_TRUE(e.SetClipboardText("copia"));
    EXPECT_EQ(e.GetClipboardText(), "copia");
}

TEST(UiEngineVentana, ErrorsGoToALoggedMessageBoxAndAbortEndsThroughTheHook) {
    ResetPDAUIEngineSkinSettings();
    UiHarness h(240, 320, 1);
    EXPECT_TRUE(h.Engine().ShowErrorMessage("No skin", "Zelnor"));
    EXPECT_EQ(h.Window().Cajas_Mostradas(), std::vector<std::string>{"Zelnor: No skin"});
    static int codigo = 0;
    SetFuncionAbortaUI([](int c) { codigo = c; });
    h.Engine().Abort();
    SetFuncionAbortaUI(nullptr);
    EXPECT_EQ(codigo, 255);
    EXPECT_EQ(h.Engine().shuttingDown, 1);
}

TEST(UiEngineVentana, AnAutomaticScaleIsNotForcedBelowOneBySizeChanges) {
    for (float escala : {-1.0f, -2.0f}) {
        ResetPDAUIEngineSkinSettings();
        TRelojPruebaVentana reloj;
        TOpcionesVentanaUI o;
        o.reloj = &reloj;
        TPDAUIEngineWinCE e(&o, "Zelnor", "Zelnor", 1, 0, escala, 0, 0, -1, -1, 0);
        ASSERT_NE(e.Window(), nullptr);
        EXPECT_EQ(e.skinSettings.scale, 1.0f) << escala;
        // While skins compile the automatic scaling waits: the size change alone sets the scale.
        e.compilingSkins = 1;
        e.Window()->Coloca(0, 0, 300, 400);
        EXPECT_EQ(e.skinSettings.width, 300);
        EXPECT_GE(e.skinSettings.scale, 1.0f) << escala;
    }
}

TEST(UiEngineVentana, SizeChangesKeepTheScaleAtLeastOneAndZeroSizesChangeNothing) {
    ResetPDAUIEngineSkinSettings();
    UiHarness h;
    TPDAUIEngineWinCE& e = h.Engine();
    e.OnSizeChanged(0, 0, 0, 0);
    EXPECT_EQ(e.skinSettings.width, 240);
    e.skinSettings.autoScalePPI = 1;
    e.skinSettings.ppi = 192;
    e.OnSizeChanged(0, 0, 240, 240);
    EXPECT_EQ(e.skinSettings.scale, 1.0f);
    e.OnSizeChanged(0, 0, 480, 640);
    EXPECT_EQ(e.skinSettings.scale, 2.0f);
    e.skinSettings.autoScalePPI = 0;
    h.Window().Coloca(0, 0, 300, 400);
    EXPECT_EQ(e.skinSettings.scale, 1.0f);  // from the density, never below 1.0
    EXPECT_EQ(e.skinSettings.width, 300);
    EXPECT_FALSE(e.skinSettings.landscape);
    // Text measuring through the drawing library answers width -1 with no page stacked.
    e.SetFontCallbacks(true);
    EXPECT_EQ(IDC::GetFontFunctionCallbacks().mide(&e, DString("x"), -1, 0, 0).width, -1);
    e.SetFontCallbacks(false);
    EXPECT_EQ(IDC::GetFontFunctionCallbacks().mide, nullptr);
}

}  // namespace
