// The window layer's queue, timers and painting, on headless windows and a clock the test moves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/window/ventana_ui.h"

using namespace plat;

namespace {

struct TRegistro {
    std::vector<uint32_t> vistos;
    std::thread::id hilo_destroy;
    std::vector<std::thread::id> hilos;
};

intptr_t Proc_UI(void* d, TVentanaUI* v, uint32_t m, intptr_t p1, intptr_t p2) {
    auto* r = static_cast<TRegistro*>(d);
    r->vistos.push_back(m);
    r->hilos.push_back(std::this_thread::get_id());
    if (m == WM_USER + 7) return p1 + p2;
    return v->Proc_Defecto(m, p1, p2);
}

class VentanaUI : public ::testing::Test {
  protected:
    void SetUp() override {
        TOpcionesVentanaUI o;
        o.reloj = &reloj;
        v.reset(TVentanaUI::Crea(o, "prueba", &Proc_UI, &r));
        ASSERT_TRUE(v);
    }
    // Takes every message that is ready, dispatching each, and answers their numbers.
    std::vector<uint32_t> Vacia() {
        std::vector<uint32_t> m;
        TMensaje x;
        while (v->Peek(x, true)) {
            m.push_back(x.mensaje);
            v->Dispatch(x);
        }
        return m;
    }
    TRelojPruebaVentana reloj{1000};
    TRegistro r;
    std::unique_ptr<TVentanaUI> v;
};

TEST_F(VentanaUI, PaintAndTimerComeOnlyAfterThePostedMessagesAndAreCoalesced) {
    v->SetTimer(6, 50);
    reloj.Avanza(50);
    v->Invalida();
    v->Post(WM_USER + 1, 0, 0);
    v->Invalida();
    v->Post(WM_USER + 2, 0, 0);
    EXPECT_EQ(Vacia(), (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
    // A timer late by several intervals still gives one message.
    reloj.Avanza(500);
    EXPECT_EQ(Vacia(), (std::vector<uint32_t>{WM_TIMER}));
    EXPECT_TRUE(Vacia().empty());
}

TEST_F(VentanaUI, ATimerNeverFiresBeforeItsInterval) {
    struct {
        unsigned avance;
        bool dispara;
    } casos[] = {{49, false}, {1, true}, {49, false}, {1, true}, {200, true}};
    v->SetTimer(6, 50);
    for (const auto& c : casos) {
        reloj.Avanza(c.avance);
        const auto m = Vacia();
        EXPECT_EQ(!m.empty() && m[0] == WM_TIMER, c.dispara) << reloj.Ahora();
    }
    EXPECT_TRUE(v->KillTimer(6));
    EXPECT_FALSE(v->KillTimer(6));
    reloj.Avanza(500);
    EXPECT_TRUE(Vacia().empty());
}

TEST_F(VentanaUI, QuitIsAMessageAfterThePostedOnesAndTheQueueGoesOn) {
    v->Post(WM_USER + 1, 0, 0);
    v->PostQuit(3);
    TMensaje m;
    ASSERT_TRUE(v->Get(m));
    EXPECT_EQ(m.mensaje, WM_USER + 1);
    EXPECT_FALSE(v->Get(m));
    EXPECT_EQ(m.mensaje, WM_QUIT);
    EXPECT_EQ(m.p1, 3);
    // Nothing has ended: later messages still arrive, and a wait for a timer passes on the test clock.
    v->SetTimer(6, 50);
    ASSERT_TRUE(v->Get(m));
    EXPECT_EQ(m.mensaje, WM_TIMER);
    EXPECT_EQ(reloj.Ahora(), 1050u);
}

TEST_F(VentanaUI, SendFromAnotherThreadRunsOnTheWindowsThread) {
    std::atomic<intptr_t> respuesta{0};
    std::thread t([&] { respuesta = v->Send(WM_USER + 7, 40, 2); });
    // The window answers while it waits for messages.
    TMensaje m;
    v->SetTimer(1, 5000);
    while (respuesta == 0) {
        v->Peek(m, false);
        std::this_thread::yield();
    }
    t.join();
    EXPECT_EQ(respuesta, 42);
    ASSERT_FALSE(r.hilos.empty());
    EXPECT_EQ(r.hilos.back(), std::this_thread::get_id());
    // From the window's own thread the procedure is called at once.
    EXPECT_EQ(v->Send(WM_USER + 7, 1, 1), 2);
}

TEST_F(VentanaUI, UpdatePaintsOnlyWhenInvalid) {
    v->Actualiza();
    EXPECT_TRUE(r.vistos.empty());
    v->Invalida();
    v->Invalida();
    v->Actualiza();
    EXPECT_EQ(r.vistos, (std::vector<uint32_t>{WM_PAINT}));
    EXPECT_TRUE(Vacia().empty());
}

// Zones asked since the last paint come to the paint that runs: neighbours join, a key beside a
// list stays apart, a whole-window invalidation or too many zones win, and a paint with nothing
// asked is a whole one.
TEST_F(VentanaUI, ThePaintTakesTheZonesAskedOrTheWholeWindow) {
    struct Caso {
        const char* que;
        std::vector<TZonaVentana> pedidas;
        bool toda_despues;
        std::vector<TZonaVentana> tomadas;  // empty: the whole window
    };
    std::vector<TZonaVentana> muchas;
    for (int i = 0; i < 60; ++i) muchas.push_back({i * 10, 0, i * 10 + 5, 5});
    const Caso casos[] = {
        {"one zone", {{10, 20, 30, 40}}, false, {{10, 20, 30, 40}}},
        {"two keys side by side join", {{0, 0, 38, 62}, {39, 0, 77, 62}}, false, {{0, 0, 77, 62}}},
        {"far apart", {{0, 0, 10, 10}, {100, 100, 110, 110}}, false, {{0, 0, 10, 10}, {100, 100, 110, 110}}},
        {"a key under a list", {{8, 65, 472, 318}, {82, 322, 120, 384}}, false,
         {{8, 65, 472, 318}, {82, 322, 120, 384}}},
        {"a zone of nothing", {{5, 5, 5, 9}}, false, {}},
        {"then the whole window", {{10, 20, 30, 40}}, true, {}},
        {"too many", muchas, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        for (const TZonaVentana& z : c.pedidas) v->Invalida_Zona(z);
        if (c.toda_despues) v->Invalida();
        EXPECT_EQ(v->Invalidada(), c.pedidas[0].x1 > c.pedidas[0].x0);
        std::vector<TZonaVentana> z;
        EXPECT_EQ(v->Toma_Zonas(z), !c.tomadas.empty());
        ASSERT_EQ(z.size(), c.tomadas.size());
        for (size_t i = 0; i < z.size(); ++i) {
            EXPECT_EQ(z[i].x0, c.tomadas[i].x0);
            EXPECT_EQ(z[i].y0, c.tomadas[i].y0);
            EXPECT_EQ(z[i].x1, c.tomadas[i].x1);
            EXPECT_EQ(z[i].y1, c.tomadas[i].y1);
        }
        // Taken: the window needs no paint now, and the next one starts afresh.
        EXPECT_FALSE(v->Invalidada());
        EXPECT_FALSE(v->Toma_Zonas(z));
    }
}

TEST_F(VentanaUI, AThreadWaitingForAnAnswerGetsZeroWhenTheWindowGoes) {
    std::atomic<intptr_t> respuesta{-1};
    std::thread t([&] { respuesta = v->Send(WM_USER + 7, 40, 2); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    v->Destruye();
    t.join();
    EXPECT_EQ(respuesta, 0);
}

TEST_F(VentanaUI, CloseDestroysThroughTheDefaultProcedureAndPostsAreRefusedAfter) {
    v->Post(WM_CLOSE, 0, 0);
    Vacia();
    EXPECT_EQ(r.vistos, (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
    EXPECT_TRUE(v->Destruida());
    EXPECT_FALSE(v->Post(WM_USER, 0, 0));
    EXPECT_EQ(v->Send(WM_USER + 7, 1, 1), 0);
}

TEST_F(VentanaUI, TheMessagesADestructionDropsReachTheDiscardOnceWithTheirParameters) {
    static std::vector<intptr_t> caidos;
    static void* dato = nullptr;
    caidos.clear();
    v->Pon_Descarte([](void* d, const TMensaje& m) {
        dato = d;
        caidos.push_back(m.p2);
    });
    v->Post(WM_USER + 1, 1, 10);
    v->Post(WM_USER + 1, 1, 11);
    TMensaje x;
    ASSERT_TRUE(v->Peek(x, true));
    v->Dispatch(x);
    v->Destruye();
    // Only the one left unrun.
    EXPECT_EQ(caidos, (std::vector<intptr_t>{11}));
    EXPECT_EQ(dato, &r);
    v.reset();
    EXPECT_EQ(caidos.size(), 1u);
}

TEST_F(VentanaUI, InputBecomesTheDevicesMessages) {
    v->Coloca(30, 40, 240, 320);
    Vacia();
    v->Entrada_Boton(0, true, 5, 6);
    v->Entrada_Movimiento(7, 8);
    v->Entrada_Boton(0, false, 7, 8);
    v->Entrada_Rueda(10, 20, -1);
    v->Entrada_Tecla(VK_RETURN, true);
    v->Entrada_Tecla(VK_RETURN, false);
    v->Entrada_Texto("a\xC3\xA9\xF0\x9F\x98\x80");  // a, e acute, and one character beyond 16 bits
    std::vector<TMensaje> m;
    TMensaje x;
    while (v->Peek(x, true)) m.push_back(x);
    ASSERT_EQ(m.size(), 11u);
    EXPECT_EQ(m[0].mensaje, WM_LBUTTONDOWN);
    EXPECT_EQ(m[0].p1, MK_LBUTTON);
    EXPECT_EQ(X_Mensaje(m[0].p2), 5);
    EXPECT_EQ(Y_Mensaje(m[0].p2), 6);
    EXPECT_EQ(m[1].mensaje, WM_MOUSEMOVE);
    EXPECT_EQ(m[1].p1, MK_LBUTTON);
    EXPECT_EQ(m[2].mensaje, WM_LBUTTONUP);
    EXPECT_EQ(m[3].mensaje, WM_MOUSEWHEEL);
    EXPECT_EQ(static_cast<int16_t>((m[3].p1 >> 16) & 0xFFFF), -120);
    EXPECT_EQ(X_Mensaje(m[3].p2), 40);  // screen coordinates
    EXPECT_EQ(Y_Mensaje(m[3].p2), 60);
    EXPECT_EQ(m[4].mensaje, WM_KEYDOWN);
    EXPECT_EQ(m[5].mensaje, WM_CHAR);
    EXPECT_EQ(m[5].p1, VK_RETURN);
    EXPECT_EQ(m[6].mensaje, WM_KEYUP);
    const intptr_t caracteres[] = {'a', 0xE9, 0xD83D, 0xDE00};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m[7 + i].mensaje, WM_CHAR);
        EXPECT_EQ(m[7 + i].p1, caracteres[i]);
    }
    // Broken, overlong, surrogate and out-of-range forms give no character.
    v->Entrada_Texto("\xC3\x28\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82");
    std::vector<intptr_t> c;
    while (v->Peek(x, true)) c.push_back(x.p1);
    EXPECT_EQ(c, std::vector<intptr_t>{'('});
}

TEST_F(VentanaUI, PlacementSendsMoveAndSizeAndOrientationSwaps) {
    v->Coloca(0, 0, 240, 320);
    EXPECT_TRUE(r.vistos.empty());
    v->Coloca(5, 0, 240, 300);
    EXPECT_EQ(r.vistos, (std::vector<uint32_t>{WM_MOVE, WM_SIZE}));
    int x, y, w, h, sw, sh;
    EXPECT_TRUE(v->Pon_Orientacion(90));
    v->Rect(x, y, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 240);
    v->Tamano_Pantalla(sw, sh);
    EXPECT_EQ(sw, 320);
    EXPECT_EQ(sh, 240);
    Ventana_Tamano(v->Superficie(), w, h);
    EXPECT_EQ(w, 300);
    EXPECT_FALSE(v->Pon_Orientacion(180));
    EXPECT_EQ(v->Dpi(), 96.0f);
}

TEST(VentanaUIHeadless, ClipboardAndMessageBoxes) {
    TRegistro r;
    TOpcionesVentanaUI o;
    o.respuesta_mensaje = 7;
    std::unique_ptr<TVentanaUI> v(TVentanaUI::Crea(o, "t", &Proc_UI, &r));
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Pon_Portapapeles("texto"));
    EXPECT_EQ(v->Lee_Portapapeles(), "texto");
    EXPECT_EQ(v->Caja_Mensaje("fallo", "Zelnor"), 7);
    EXPECT_EQ(v->Cajas_Mostradas(), std::vector<std::string>{"Zelnor: fallo"});
    o.ancho = 0;
    EXPECT_EQ(TVentanaUI::Crea(o, "t", &Proc_UI, &r), nullptr);
}

}  // namespace

TEST_F(VentanaUI, PostUnlessQueuedLeavesOneFromManySenders) {
    std::vector<std::thread> hilos;
    std::atomic<int> puestos{0};
    for (int i = 0; i < 8; ++i)
        hilos.emplace_back([&] {
            for (int k = 0; k < 1000; ++k)
                if (v->Post_Sin_Repetir(5202, 4, 0)) ++puestos;
        });
    for (auto& h : hilos) h.join();
    EXPECT_EQ(puestos, 1);
    // Another number still goes in; once the one queued is taken the next is posted again.
    EXPECT_TRUE(v->Post_Sin_Repetir(WM_USER + 1, 0, 0));
    EXPECT_EQ(Vacia(), (std::vector<uint32_t>{5202, WM_USER + 1}));
    EXPECT_TRUE(v->Post_Sin_Repetir(5202, 1, 0));
    v->Destruye();
    EXPECT_FALSE(v->Post_Sin_Repetir(5202, 1, 0));
}

TEST_F(VentanaUI, GetWithALimitTakesWhatComesBeforeItAndTimesOutAfter) {
    TMensaje m;
    // Nothing comes: the wait ends at the limit on the window's clock.
    EXPECT_FALSE(v->Get_Con_Limite(m, 200));
    EXPECT_EQ(m.mensaje, WM_NULL);
    EXPECT_EQ(reloj.Ahora(), 1200u);
    v->Post(WM_USER + 3, 0, 0);
    ASSERT_TRUE(v->Get_Con_Limite(m, 200));
    EXPECT_EQ(m.mensaje, WM_USER + 3);
    // A timer due before the limit comes; one due after it does not.
    v->SetTimer(6, 50);
    ASSERT_TRUE(v->Get_Con_Limite(m, 100));
    EXPECT_EQ(m.mensaje, WM_TIMER);
    EXPECT_EQ(reloj.Ahora(), 1250u);
    v->SetTimer(6, 500);
    EXPECT_FALSE(v->Get_Con_Limite(m, 100));
    EXPECT_EQ(reloj.Ahora(), 1350u);
    // A quit is a message too.
    v->PostQuit(0);
    ASSERT_TRUE(v->Get_Con_Limite(m, 10));
    EXPECT_EQ(m.mensaje, WM_QUIT);
}

// A window its own thread deletes as soon as a post from another thread arrives: the poster must be
// done with the window (its lock and its wake-up) before the deletion can go on.
TEST(VentanaUIHilos, AWindowDeletedAsSoonAsAPostArrivesIsNoLongerTouchedByThePoster) {
    for (int i = 0; i < 20; ++i) {
        TRegistro r;
        std::unique_ptr<TVentanaUI> v(TVentanaUI::Crea(TOpcionesVentanaUI{}, "prueba", &Proc_UI, &r));
        ASSERT_TRUE(v);
        std::thread t([&] { EXPECT_TRUE(v->Post(WM_USER + 9, i, 0)); });
        TMensaje m;
        ASSERT_TRUE(v->Get(m));
        EXPECT_EQ(m.mensaje, WM_USER + 9);
        EXPECT_EQ(m.p1, i);
        v.reset();
        t.join();
    }
}
