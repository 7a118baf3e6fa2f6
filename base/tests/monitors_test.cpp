/*
 * Checks three cooperating parts: the progress monitors that a worker fills and a display reads,
 * the runner of slow operations, and the busy indicator. Host callbacks are replaced by recorders,
 * and small operations that succeed, fail, throw, block or wait for a cancel are handed to the
 * runner, which reports back through those recorders. The recorders, the hand-driven clock and the
 * cursor list are reached through globals, so the fixtures install them in SetUp and take them out
 * in TearDown. What an operation sees on a worker comes back through atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/threads.h"

namespace {

// Polls about once a millisecond and gives up after ms. The condition is tested before the clock,
// so one that already holds costs no wait. It may be called many times, which the abandoned worker
// test uses to repeat a clean-up on each poll.
template <class F>
bool EsperaHasta(F cond, int ms = 5000) {
    auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Duerme(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// ---- monitors -------------------------------------------------------------------------------------

TEST(Monitor, Percentages) {
    TMonitorProc m;
    EXPECT_EQ(m.n_hecho.load(), -1);
    EXPECT_EQ(m.n_total.load(), 10);
    EXPECT_FLOAT_EQ(m.Porcentaje(), 0.0f);  // done -1: negative clamped
    EXPECT_EQ(m.VersionFuncCancel(), 1);
    // A start with zero steps must still give 0 percent, not a division by zero.
    m.Start(0);
    EXPECT_FLOAT_EQ(m.Porcentaje(), 0.0f);
    m.Start(4);
    EXPECT_TRUE(m.Incre(5));
    EXPECT_FLOAT_EQ(m.Porcentaje(), 125.0f);  // no upper clamp
    // SetNpasos replaces the done count instead of adding to it: 1 of 4 steps is 25 percent.
    m.SetNpasos(1);
    EXPECT_FLOAT_EQ(m.Porcentaje(), 25.0f);

    TMonitorProc padre;
    padre.Start(10);
    padre.Incre(3);
    // The 2 is the share of the parent's steps that this child stands for, whatever its own total
    // is.
    TMonitorProcHijo hijo(&padre, 2);
    hijo.Start(10);
    hijo.Incre(5);
    EXPECT_FLOAT_EQ(padre.Porcentaje(), 40.0f);  // (3 + 0.5 * 2) / 10
    hijo.Reset();                                // a child in reset state (done -1) adds nothing
    EXPECT_FLOAT_EQ(padre.Porcentaje(), 30.0f);
}

TEST(Monitor, CancellationReachesChildrenAndStopsThem) {
    // A child made before the cancellation is cancelled with its parent, and its callback runs.
    int llamadas = 0;
    void* visto = nullptr;
    // The callback captures nothing, so it reaches the test's locals through these static
    // pointers. They are assigned on each run because the locals they point to last only as long
    // as the test body.
    static int* s_llamadas;
    static void** s_visto;
    s_llamadas = &llamadas;
    s_visto = &visto;
    int contexto = 0;
    {
        TMonitorProc padre;
        padre.Start(10);
        TMonitorProcHijo hijo(&padre, 5);
        hijo.SetFuncCancel(
            [](void* c) {
                ++*s_llamadas;
                *s_visto = c;
            },
            &contexto);
        EXPECT_TRUE(hijo.Incre(1));
        padre.Cancelar();
        EXPECT_EQ(hijo.cancel.load(), 1);
        // A false return from Incre is how a running operation learns that it must stop.
        EXPECT_FALSE(hijo.Incre(1));
        // One call in all: the refused Incre after the cancellation does not run the callback a
        // second time.
        EXPECT_EQ(llamadas, 1);
        EXPECT_EQ(visto, &contexto);
        // With the callback taken out, a further cancel must leave the count at 1.
        hijo.SetFuncCancel(nullptr, nullptr);
        hijo.Cancelar();
        EXPECT_EQ(llamadas, 1);
    }

    // A child whose own flag is clear still stops once an ancestor is cancelled.
    TMonitorProc padre;
    padre.Start(10);
    padre.Cancelar();
    {
        TMonitorProcHijo hijo(&padre, 2);
        EXPECT_EQ(hijo.cancel.load(), 1);  // copied from the parent
        // From here on the child's own flag says nothing, so the stop seen by Incre has to come
        // from the parent.
        hijo.Start(10);                    // clears it again
        EXPECT_EQ(hijo.cancel.load(), 0);
        EXPECT_FALSE(hijo.Incre(1));
        // The grandchild has to look two levels up, past hijo with its cleared flag, to find the
        // cancelled monitor.
        TMonitorProcHijo nieto(&hijo, 1);
        nieto.Start(5);
        EXPECT_TRUE(nieto.HayStop());
        EXPECT_FALSE(nieto.Incre(1));
    }
    // The child's cleared flag does not take back the user's cancellation of the parent.
    EXPECT_TRUE(padre.HayStop());
    EXPECT_FALSE(padre.Incre(1));
}

TEST(Monitor, ChildHandsOverShareAndCancelOnDestruction) {
    TMonitorProc padre;
    padre.Start(10);
    padre.Incre(2);
    {
        TMonitorProcHijo hijo(&padre, 3);
        EXPECT_EQ(padre.Hijo(), &hijo);
        EXPECT_EQ(hijo.Padre(), &padre);
        hijo.Start(100);
        hijo.Incre(100);
    }
    // The parent's own 2 steps plus the child's share of 3; the child's 100 inner steps count only
    // as that share.
    EXPECT_EQ(padre.n_hecho.load(), 5);
    EXPECT_EQ(padre.Hijo(), nullptr);
    EXPECT_FLOAT_EQ(padre.Porcentaje(), 50.0f);
    EXPECT_FALSE(padre.HayStop());
    {
        // This child is never started, yet its destruction still adds its whole share: 5 + 1 = 6
        // below.
        TMonitorProcHijo hijo(&padre, 1);
        hijo.Cancelar();
        EXPECT_EQ(padre.cancel.load(), 0);  // cancelling a child does not reach upward at once
    }
    EXPECT_EQ(padre.cancel.load(), 1);  // a cancelled child leaves its parent cancelled
    EXPECT_EQ(padre.n_hecho.load(), 6);

    // Whichever side goes first, the other keeps no pointer to it.
    auto* p = new TMonitorProc;
    TMonitorProcHijo huerfano(p, 4);
    // The parent goes first here. The child must drop its pointer now, or its own destructor would
    // later write to freed memory.
    delete p;
    EXPECT_EQ(huerfano.Padre(), nullptr);
    TMonitorProc otro;
    TMonitorProcHijo h2(&otro, 4);
    // Reset cuts the link on both sides. As the percentage test shows, it does so without handing
    // over the share: there the parent falls back from 40 to 30 percent.
    h2.Reset();
    EXPECT_EQ(otro.Hijo(), nullptr);
    EXPECT_EQ(h2.Padre(), nullptr);
}

TEST(Monitor, ProgressText) {
    struct Caso {
        const char* texto;
        const char* detalle;
        // Null here means that no child monitor is made at all, while an empty string makes a
        // child with nothing to say.
        const char* texto_hijo;
        const char* detalle_hijo;
        bool con_hijo;
        const char* esperado;
    };
    // Text and detail are joined by two blanks, and a child's text follows after one. That single
    // blank is kept even when the parent has no text, hence the leading blank in the last row.
    const Caso casos[] = {
        {"Reading", "a.gpx", nullptr, nullptr, true, "Reading  a.gpx"},
        {"Reading", "", nullptr, nullptr, true, "Reading"},
        {"Reading", "a.gpx", "Track", "12", true, "Reading  a.gpx Track  12"},
        {"Reading", "a.gpx", "Track", "12", false, "Reading  a.gpx"},
        {"Reading", "", "", "", true, "Reading"},  // an empty child text adds no blank
        {"", "", "Track", "", true, " Track"},
    };
    for (const Caso& c : casos) {
        TMonitorProc m;
        m.SetTexto(c.texto);
        m.SetDetalle(c.detalle);
        std::unique_ptr<TMonitorProcHijo> h;
        if (c.texto_hijo) {
            h = std::make_unique<TMonitorProcHijo>(&m, 1);
            h->SetTexto(c.texto_hijo);
            h->SetDetalle(c.detalle_hijo);
        }
        EXPECT_STREQ(m.Texto_Proceso(c.con_hijo).c_str(), c.esperado) << c.texto << "/" << c.detalle;
    }

    // The child's text carries its own child's.
    TMonitorProc m;
    m.SetTexto("A");
    TMonitorProcHijo h(&m, 1);
    h.SetTexto("B");
    // Each level adds one blank and its own text, so the chain reads "A", " B", " C  c" from the
    // outside in.
    TMonitorProcHijo n(&h, 1);
    n.SetTexto("C");
    n.SetDetalle("c");
    EXPECT_STREQ(m.Texto_Proceso(true).c_str(), "A B C  c");
    m.DeleteStr();
    // Asked without children, because h is still linked and has a text of its own.
    EXPECT_STREQ(m.Texto_Proceso(false).c_str(), "");
}

// A stress run for the link between threads: 20000 short-lived children are attached and detached
// while this thread follows the parent's pointer to them for the percentage and the text.
TEST(Monitor, WorkerReportsWhileDisplayReads) {
    TMonitorProc m;
    m.Start(20000);
    std::thread w([&] {
        for (int i = 0; i < 20000; ++i) {
            TMonitorProcHijo h(&m, 1);
            h.SetTexto("step");
            h.Start(1);
            h.Incre(1);
            // Adds no step; only the answer matters, which turns false on a cancellation. The step
            // itself comes from the child's share when h is destroyed at the end of the round.
            if (!m.Incre(0)) break;
        }
    });
    float ultimo = 0.0f;
    while (m.n_hecho.load() < 20000) {
        float p = m.Porcentaje();
        // Progress must not fall back while a share passes from the child to the parent. One step
        // is 100 / 20000 = 0.005 percent, so the margin allows for two steps.
        EXPECT_GE(p + 0.01f, ultimo);
        ultimo = p;
        (void)m.Texto_Proceso(true);
    }
    // The count can reach 20000 before the thread has left its last round, so the final checks
    // wait for the join.
    w.join();
    EXPECT_FLOAT_EQ(m.Porcentaje(), 100.0f);
    EXPECT_EQ(m.Hijo(), nullptr);
}

// ---- slow operations ------------------------------------------------------------------------------

namespace {

enum class TPagina { Espera, Cancela, Abandona, SinPagina };

// Everything the callbacks were given. The starting values differ from what the tests expect, such
// as -1 for the mode and true for abandona_inicial, so a field that was not written makes a check
// fail.
struct TGrabacion {
    TPagina pagina = TPagina::Espera;
    int llamadas = 0;
    void* host = nullptr;
    std::string mensaje, caption;
    int modo = -1;
    bool largo = false;
    bool abandona_inicial = true;
    bool en_gui = false;
    // Message boxes.
    int cajas = 0;
    std::string caja_texto, caja_caption;
    int caja_estilo = -1, caja_n = -1;
    bool caja_respuesta_nula = false;
    // Busy indicator and log.
    std::vector<int> reloj;
    std::vector<std::string> log;
};
// The log callback gets no host pointer, so it finds the record here. It is set only between SetUp
// and TearDown.
TGrabacion* g_grab = nullptr;

// Plays the part of the modal page: notes its arguments, then acts as g.pagina says. Returning
// true means that the page did its job; false makes the runner wait without one.
bool CbLento(void* host, TMonitorProc& m, const char* msg, const char* cap, bool& abandona,
             EModoProcesosLentos modo, bool largo) {
    TGrabacion& g = *static_cast<TGrabacion*>(host);
    ++g.llamadas;
    g.host = host;
    g.mensaje = msg ? msg : "";
    g.caption = cap ? cap : "";
    g.modo = modo;
    g.largo = largo;
    g.abandona_inicial = abandona;
    g.en_gui = plat::Es_Hilo_GUI();
    switch (g.pagina) {
        case TPagina::Espera:
            // The page stays until the worker marks the monitor as finished. If that takes over 5
            // seconds the answer is false, which the runner reads as no page.
            return EsperaHasta([&] { return m.acabado.load() != 0; });
        case TPagina::Cancela:
            // The short pause lets the operation go on for a while, so the cancel meets it in the
            // middle of its work.
            Duerme(20);
            m.Cancelar();
            return EsperaHasta([&] { return m.acabado.load() != 0; });
        case TPagina::Abandona:
            // Giving up is told through the reference, together with a true return: the page was
            // shown, but the worker is to be left behind.
            abandona = true;
            return true;
        case TPagina::SinPagina:
            return false;
    }
    return false;
}

int CbCaja(void* host, const char* texto, const char* caption, int estilo, int n, TCallbackQuorv* r) {
    TGrabacion& g = *static_cast<TGrabacion*>(host);
    ++g.cajas;
    g.caja_texto = texto ? texto : "";
    g.caja_caption = caption ? caption : "";
    g.caja_estilo = estilo;
    g.caja_n = n;
    g.caja_respuesta_nula = r == nullptr;
    return 1;
}

void CbReloj(void* host, bool on) {
    static_cast<TGrabacion*>(host)->reloj.push_back(on ? 1 : 0);
}
// The time flag is folded into the text, so that one string comparison checks both.
void CbLog(const char* t, bool hora) {
    g_grab->log.push_back(std::string(t) + (hora ? "|hora" : ""));
}

// The language texts as "section:line", to see which line is asked for.
class TIdiomaPrueba : public IServiciosIdioma {
public:
    DString Texto(const char* s, int l) override {
        DString r(s);
        r << ':' << l;
        return r;
    }
};

// Counts its destructions to show that the runner frees the object it is given, once and on each
// path. The counter is held by reference and must outlive the object, also when a worker is
// abandoned.
class TObjetoPrueba : public TObjetoVirtual {
public:
    explicit TObjetoPrueba(std::atomic<int>& b) : borrados(b) {}
    ~TObjetoPrueba() override { ++borrados; }
    std::atomic<int>& borrados;
};

// What an operation saw.
struct TVisto {
    // The starting values are the opposite of what a worker run should see, so the first check
    // proves that the operation wrote them. They are atomic because a worker may write them while
    // the test thread owns the checks.
    std::atomic<bool> en_gui{true};
    std::atomic<bool> hay_proceso{false};
    std::atomic<bool> monitor{false};
};
TVisto g_visto;

bool OpRapida(void*, DString&, TMonitorProc* m) {
    g_visto.en_gui = plat::Es_Hilo_GUI();
    g_visto.hay_proceso = Hay_Proceso_Lento();
    g_visto.monitor = m != nullptr;
    return true;
}

// Takes at least 10 * 25 = 250 ms, long enough for the runner to bring up the page, and reports
// progress at each step.
bool OpLenta(void*, DString&, TMonitorProc* m) {
    m->Start(10);
    m->SetTexto("Working");
    for (int i = 0; i < 10; ++i) {
        Duerme(25);
        if (!m->Incre(1)) return false;
    }
    return true;
}

// Runs until it is told to stop, for at least 5000 * 2 ms = 10 seconds otherwise. That is longer
// than the page's 5 second wait, so a lost cancel shows up as a failed test and not as a hang. The
// text in user, if any, becomes the operation's own result.
bool OpCancelable(void* user, DString& r, TMonitorProc* m) {
    m->Start(100000);
    for (int i = 0; i < 5000; ++i) {
        if (!m->Incre(1)) {
            if (user) r = static_cast<const char*>(user);
            return false;
        }
        Duerme(2);
    }
    return true;
}

bool OpFalla(void*, DString& r, TMonitorProc*) {
    r = "disk full";
    return false;
}
bool OpFallaSinTexto(void*, DString&, TMonitorProc*) {
    return false;
}
bool OpLanzaDString(void*, DString&, TMonitorProc*) {
    throw DString("bad record");
}
bool OpLanzaTexto(void*, DString&, TMonitorProc*) {
    throw "bad header";
}
// Neither of the two text types, so the runner has nothing to quote and must fall back to its
// general message.
bool OpLanzaInt(void*, DString&, TMonitorProc*) {
    throw 42;
}

// Starts at 0, so the operation blocks until the test releases it. It ignores its monitor, which
// makes it a worker that no cancel can end.
std::binary_semaphore g_suelta{0};
bool OpBloqueada(void*, DString&, TMonitorProc*) {
    g_suelta.acquire();
    return true;
}

class ProcesoLento : public ::testing::Test {
protected:
    void SetUp() override {
        g_grab = &grab;
        // The indicator's state is static and would otherwise carry over from an earlier test.
        TRelojTierra::Reinicia_Estado();
        TRelojTierra::SetCallbackRelojTierra(CbReloj, &grab);
        SetCallbackProcesosLentos(CbLento, CbCaja, &grab);
        SetRegistraComun(CbLog);
    }
    // The callbacks hold a pointer to grab, a member of this fixture, so they must be taken out
    // before it is destroyed. The check makes sure that no test leaves a slow operation
    // registered.
    void TearDown() override {
        SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
        TRelojTierra::SetCallbackRelojTierra(nullptr, nullptr);
        SetRegistraComun(nullptr);
        SetServiciosIdioma(nullptr);
        EXPECT_FALSE(Hay_Proceso_Lento());
        g_grab = nullptr;
    }
    // Runs one operation with fixed texts. The counting object is created with new and handed
    // over: the runner owns it from the call on, and nothing here deletes it.
    bool Ejecuta(TFuncProcesoLento op, std::atomic<int>* borrados = nullptr, void* user = nullptr,
                 bool en_hilo = true) {
        TDatosProcesoLento d;
        d.operacion = op;
        d.user = user;
        d.mensaje = "Loading";
        d.caption = "QuorvGPS";
        d.en_hilo = en_hilo;
        if (borrados) d.objeto = new TObjetoPrueba(*borrados);
        bool r = Ejecuta_Proceso_Lento_Ex(d);
        resultado = d.resultado.c_str();
        return r;
    }
    TGrabacion grab;
    std::string resultado;
};

}  // namespace

TEST_F(ProcesoLento, QuickOperationShowsNoPage) {
    std::atomic<int> borrados{0};
    EXPECT_TRUE(Ejecuta(OpRapida, &borrados));
    EXPECT_EQ(grab.llamadas, 0);
    EXPECT_FALSE(g_visto.en_gui.load());  // ran on a worker
    EXPECT_TRUE(g_visto.hay_proceso.load());
    EXPECT_TRUE(g_visto.monitor.load());
    EXPECT_EQ(borrados.load(), 1);
    EXPECT_EQ(grab.reloj, (std::vector<int>{1, 0}));  // busy indicator around the first wait
    EXPECT_EQ(resultado, "");
}

TEST_F(ProcesoLento, SlowOperationShowsModalPage) {
    const char* largo = "Reading the map catalogue and every map file of the folder";
    for (const char* msg : {"Loading", largo}) {
        // A new record for each message, so that the count of one call holds for both rounds.
        grab = TGrabacion{};
        // The old text must be gone after a success.
        DString r("stale");
        EXPECT_TRUE(Ejecuta_Proceso_Lento(OpLenta, nullptr, r, msg, "QuorvGPS", true));
        EXPECT_STREQ(r.c_str(), "");
        EXPECT_EQ(grab.llamadas, 1);
        EXPECT_EQ(grab.host, &grab);
        EXPECT_EQ(grab.mensaje, msg);
        EXPECT_EQ(grab.caption, "QuorvGPS");
        EXPECT_EQ(grab.modo, PL_MODAL);
        // Compares pointers, so it is true only in the second round: the flag is expected off for
        // the 7 characters of "Loading" and on for the 58 of the other message.
        EXPECT_EQ(grab.largo, msg == largo);
        EXPECT_FALSE(grab.abandona_inicial);
        EXPECT_TRUE(grab.en_gui);
    }
}

TEST_F(ProcesoLento, NoPageMeansWaitingUnderBusyIndicator) {
    grab.pagina = TPagina::SinPagina;
    EXPECT_TRUE(Ejecuta(OpLenta));
    EXPECT_EQ(grab.llamadas, 1);
    // The first pair is the short wait before the page is tried, the second the wait that replaces
    // the refused page.
    EXPECT_EQ(grab.reloj, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(ProcesoLento, FailuresAndExceptionsOnWorker) {
    struct Caso {
        TFuncProcesoLento op;
        const char* texto;
    };
    // A returned failure keeps the operation's text. A thrown text gets a prefix, and a thrown
    // value of another type is replaced by a fixed sentence, so no exception leaves the worker.
    const Caso casos[] = {
        {OpFalla, "disk full"},
        {OpLanzaDString, "Exception TTPL::Execute bad record"},
        {OpLanzaTexto, "Exception TTPL::Execute bad header"},
        {OpLanzaInt, "Undefined error in TTPL::Execute"},
    };
    for (const Caso& c : casos) {
        std::atomic<int> borrados{0};
        EXPECT_FALSE(Ejecuta(c.op, &borrados));
        EXPECT_EQ(resultado, c.texto);
        EXPECT_EQ(borrados.load(), 1) << c.texto;  // the handed-over object is freed on every path
    }
    EXPECT_EQ(grab.cajas, 0);  // no failure box asked for
}

TEST_F(ProcesoLento, CancelledOperationGetsLanguageText) {
    TIdiomaPrueba idioma;
    SetServiciosIdioma(&idioma);
    grab.pagina = TPagina::Cancela;
    EXPECT_FALSE(Ejecuta(OpCancelable));
    EXPECT_EQ(grab.llamadas, 1);
    // The stub answers with the section and line it was asked for, so this pins which language
    // text is used for a cancellation.
    EXPECT_EQ(resultado, "DuvidAZI:81");
    // An operation's own text stands.
    EXPECT_FALSE(Ejecuta(OpCancelable, nullptr, const_cast<char*>("stopped at 5")));
    EXPECT_EQ(resultado, "stopped at 5");
    // A failure without cancellation gets no text.
    EXPECT_FALSE(Ejecuta(OpFallaSinTexto));
    EXPECT_EQ(resultado, "");
}

TEST_F(ProcesoLento, FailureMessageBox) {
    struct Caso {
        bool caja, visibles, en_hilo;
        TFuncProcesoLento op;
        int cajas;
    };
    // The box needs three things at once: it was asked for, errors are visible, and the operation
    // failed with a text. Running on a worker or directly makes no difference.
    const Caso casos[] = {
        {true, true, true, OpFalla, 1},          {true, true, false, OpFalla, 1},
        {true, true, true, OpRapida, 0},         {true, false, true, OpFalla, 0},
        {false, true, true, OpFalla, 0},         {true, true, true, OpFallaSinTexto, 0},
        {true, true, false, OpFallaSinTexto, 0},
    };
    for (const Caso& c : casos) {
        grab.cajas = 0;
        grab.caja_texto.clear();
        TDatosProcesoLento d;
        d.operacion = c.op;
        d.caption = "QuorvGPS";
        d.en_hilo = c.en_hilo;
        d.caja_fallo = c.caja;
        d.errores_visibles = c.visibles;
        d.resultado = "stale";  // emptied before a run with the failure box
        bool r = Ejecuta_Proceso_Lento_Ex(d);
        // OpRapida is the only operation in the table that succeeds.
        EXPECT_EQ(r, c.op == OpRapida);
        EXPECT_EQ(grab.cajas, c.cajas) << c.caja << c.visibles << c.en_hilo;
        if (c.cajas) {
            EXPECT_EQ(grab.caja_texto, "disk full");
            EXPECT_EQ(grab.caja_caption, "QuorvGPS");
            EXPECT_EQ(grab.caja_estilo, 16);
            EXPECT_EQ(grab.caja_n, 0);
            EXPECT_TRUE(grab.caja_respuesta_nula);
        }
    }
}

TEST_F(ProcesoLento, AbandonedWorkerIsKeptUntilItEnds) {
    grab.pagina = TPagina::Abandona;
    std::atomic<int> borrados{0};
    // The caller gets a failure with its own text although the body has not returned, and the
    // object must stay alive because that body may still use it.
    EXPECT_FALSE(Ejecuta(OpBloqueada, &borrados));
    EXPECT_EQ(resultado, "The thread does not respond");
    EXPECT_EQ(grab.log, (std::vector<std::string>{"The thread does not respond|hora"}));
    EXPECT_FALSE(Hay_Proceso_Lento());
    // Its body still runs, but nobody waits for it: no clock stands for it.
    EXPECT_FALSE(Hay_Hilo_Lento());
    EXPECT_EQ(Procesos_Lentos_Abandonados(), 1);
    Libera_Procesos_Abandonados();
    EXPECT_EQ(Procesos_Lentos_Abandonados(), 1);  // still running: left alone
    EXPECT_EQ(borrados.load(), 0);

    g_suelta.release();
    // No clean-up is called during this wait, so the object is freed by the ending worker itself
    // and not by Libera_Procesos_Abandonados.
    ASSERT_TRUE(EsperaHasta([&] { return borrados.load() == 1; }));
    // The thread may need a moment more after freeing the object, so the clean-up is repeated
    // until it finds the worker finished.
    ASSERT_TRUE(EsperaHasta([] {
        Libera_Procesos_Abandonados();
        return Procesos_Lentos_Abandonados() == 0;
    }));
    EXPECT_FALSE(Hay_Hilo_Lento());
}

TEST_F(ProcesoLento, DirectRunWithoutPageOrWorker) {
    std::atomic<int> borrados{0};
    // Without a worker the operation runs in the calling thread, and it is not announced as a slow
    // operation while it runs. It still gets a monitor.
    EXPECT_TRUE(Ejecuta(OpRapida, &borrados, nullptr, false));
    EXPECT_TRUE(g_visto.en_gui.load());
    EXPECT_FALSE(g_visto.hay_proceso.load());
    EXPECT_TRUE(g_visto.monitor.load());
    EXPECT_EQ(borrados.load(), 1);

    // With no page callback the runner also works directly, even though a worker is asked for.
    SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
    // Cleared by hand, since the run above left it true and the next check would pass without
    // proving anything.
    g_visto.en_gui = false;
    EXPECT_TRUE(Ejecuta(OpRapida, &borrados));
    EXPECT_TRUE(g_visto.en_gui.load());
    EXPECT_EQ(borrados.load(), 2);
    DString r;
    EXPECT_FALSE(Ejecuta_Proceso_Lento(OpFalla, nullptr, r, "Loading", "QuorvGPS", true));
    EXPECT_STREQ(r.c_str(), "disk full");
    EXPECT_EQ(grab.llamadas, 0);
    EXPECT_TRUE(grab.reloj.empty());
}

// ---- busy indicator -------------------------------------------------------------------------------

namespace {

// The tests move this clock themselves, so the 200 ms rule is checked to the millisecond without
// sleeping.
std::atomic<uint64_t> g_tick_monitor{0};
uint64_t TickPrueba() {
    return g_tick_monitor.load();
}
// The cursor hook receives only the cursor, so the list it fills has to be reachable from here.
std::vector<plat::TCursor>* g_cursores = nullptr;
void CursorPrueba(plat::TCursor c) {
    g_cursores->push_back(c);
}

// Replaces the clock and the cursor so that each change of the pointer becomes one entry in
// cursores.
class RelojTierra : public ::testing::Test {
protected:
    void SetUp() override {
        g_cursores = &cursores;
        g_tick_monitor = 100000;
        plat::Set_Fuente_Tick(TickPrueba);
        plat::Set_Hook_Cursor(CursorPrueba);
        TRelojTierra::Reinicia_Estado();
    }
    void TearDown() override {
        TRelojTierra::SetCallbackRelojTierra(nullptr, nullptr);
        plat::Set_Hook_Cursor(nullptr);
        plat::Set_Fuente_Tick(nullptr);
        g_cursores = nullptr;
    }
    std::vector<plat::TCursor> cursores;
};

using C = plat::TCursor;

}  // namespace

TEST_F(RelojTierra, NestedIndicatorsShowTheCursorOnce) {
    {
        TRelojTierra a;
        EXPECT_EQ(cursores, (std::vector<C>{C::Espera}));
        {
            TRelojTierra b;
            b.Activa(true);
            EXPECT_EQ(cursores.size(), 1u);
        }
        EXPECT_EQ(cursores, (std::vector<C>{C::Espera, C::Ninguno}));  // the first destroyed hides it
    }
    // The outer indicator's destruction adds nothing, because the inner one has already hidden the
    // cursor.
    EXPECT_EQ(cursores.size(), 2u);
    // Moves past the 200 ms after the last hide, or the next indicator would stay silent.
    g_tick_monitor += 1000;
    TRelojTierra c(false);
    EXPECT_EQ(cursores.size(), 2u);
    // The argument chooses the shape: true gives Arrancando, where the default gives Espera.
    c.Activa(true);
    EXPECT_EQ(cursores.back(), C::Arrancando);
}

TEST_F(RelojTierra, NoFlickerBetweenShortWaits) {
    TRelojTierra r(false);
    r.Activa();
    r.Desactiva();
    ASSERT_EQ(cursores.size(), 2u);
    g_tick_monitor += 199;
    r.Activa();  // within 200 ms of the hide: nothing
    r.Desactiva();
    EXPECT_EQ(cursores.size(), 2u);
    // Now 199 + 1 = 200 ms since the first hide, and the cursor shows again, so the limit itself
    // is allowed. The suppressed pair above hid nothing and did not restart the interval.
    g_tick_monitor += 1;
    r.Activa();
    EXPECT_EQ(cursores.size(), 3u);
    EXPECT_EQ(cursores.back(), C::Espera);
}

TEST_F(RelojTierra, HostIndicatorInsteadOfCursor) {
    TGrabacion g;
    TRelojTierra::SetCallbackRelojTierra(CbReloj, &g);
    {
        // Both indicators together give one on and one off, as with the cursor.
        TRelojTierra a;
        TRelojTierra b;
    }
    TRelojTierra c;  // at once: the 200 ms rule is for the system cursor
    c.Desactiva();
    EXPECT_EQ(g.reloj, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_TRUE(cursores.empty());
}

TEST_F(RelojTierra, OnlyTheInterfaceThreadShowsOrHides) {
    TGrabacion g;
    TRelojTierra::SetCallbackRelojTierra(CbReloj, &g);
    // Neither the construction nor the destruction on another thread reaches the host. Joining at
    // once keeps the check free of a race.
    std::thread([] { TRelojTierra r; }).join();
    EXPECT_TRUE(g.reloj.empty());
    TRelojTierra a;
    // Another thread's Desactiva must not hide what the interface thread is showing.
    std::thread([] {
        TRelojTierra r(false);
        r.Desactiva();
    }).join();
    EXPECT_EQ(g.reloj, (std::vector<int>{1}));  // still shown
    a.Desactiva();
    EXPECT_EQ(g.reloj, (std::vector<int>{1, 0}));
}
