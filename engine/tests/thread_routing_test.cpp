// The routing threads: a recalculation handed over through Resultado, refused requests and their
// log lines, a cancel at the search's next poll, a job that throws, and the detail thread working
// through a route ten points at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/waypoints/baliza.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/rutas/thread_routing.h"
#include "geodesy/datums.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/rutas_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/vector/servicios_vector.h"
#include "routing/servicios/servicios_routing.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// The log lines, safe to write from the worker threads.
struct TLogHilos {
    // The mutex and the list are function-local statics, so they are built on first use, whichever
    // thread logs first. L() takes no lock itself: every caller must hold M() while it uses the
    // list.
    static std::mutex& M() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& L() {
        static std::vector<std::string> l;
        return l;
    }
    static void Anota(const char* t, bool) {
        std::lock_guard<std::mutex> g(M());
        L().emplace_back(t);
    }
    static int Cuenta(const std::string& prefijo) {
        std::lock_guard<std::mutex> g(M());
        int n = 0;
        // rfind with position 0 matches only at the start of the line, so a prefix found further
        // along does not count.
        for (const auto& l : L()) n += l.rfind(prefijo, 0) == 0;
        return n;
    }
};

TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    return p;
}

// A router whose legs are three points from start to end; it can be held in a loop that polls the
// monitor as a search does, or made to throw.
class TRouterPrueba : public TRouterOnRoad {
  public:
    bool Busca_Tramo(TCjtoCharts&, TParamsBuscaTramo& q) override {
        // Counted before the throw, so a test can wait for a job that is about to fail. The
        // exchange clears lanza as it is read: one setting breaks one search and the next runs
        // normally.
        ++busquedas;
        if (lanza.exchange(false)) throw std::runtime_error("broken network");
        // Tells the test that the search has reached the loop, from where a stop can be seen. A
        // search that throws never sets it.
        dentro = true;
        while (retiene) {
            // The stop is looked for only while the search is held. It returns before q.ruta is
            // emptied, so a cancelled search has written nothing to the route.
            if (q.monitor && q.monitor->HayStop()) {
                ++paradas;
                dentro = false;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        dentro = false;
        q.ruta->Vacia();
        for (int i = 0; i < 3; ++i) {
            // f takes 0, 0.5 and 1: the start, the middle and the end. From (2, 41) to (2.1, 41.1)
            // the middle point is about (2.05, 41.05), cut to whole coordinate units.
            const double f = i / 2.0;
            TPuntoCoord p;
            p.lon = int32_t(q.inicio.lon + (q.fin.lon - q.inicio.lon) * f);
            p.lat = int32_t(q.inicio.lat + (q.fin.lat - q.inicio.lat) * f);
            q.ruta->Anyade_Punto(p, "");
        }
        return true;
    }
    // Details up to the point asked, recording each step.
    bool Detalla_Itinerario(TRuta& ruta, int hasta, int) override {
        // Only the success of the call matters here. Neither value is written, so the progress the
        // detail test later reads in fondo does not come from this router.
        int32_t* detallado = nullptr;
        int32_t* fondo = nullptr;
        if (!Detalle_Itinerario(ruta, detallado, fondo)) return false;
        std::lock_guard<std::mutex> g(m);
        pasos.push_back(hasta);
        return true;
    }
    // Set and read from the test's thread and the worker's without a lock, hence atomic; pasos is
    // a plain vector and needs m on both sides.
    std::atomic<int> busquedas{0}, paradas{0};
    std::atomic<bool> retiene{false}, dentro{false}, lanza{false};
    std::mutex m;
    std::vector<int> pasos;
};

// Each case makes its thread object as a local, so the worker is finished before TearDown destroys
// the hub and withdraws the router it uses.
class ThreadRouting : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Crea_Config();
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Elementos_Inicia();
        {
            // The list is static and outlives the case, so lines of the one before would spoil the
            // counts.
            std::lock_guard<std::mutex> g(TLogHilos::M());
            TLogHilos::L().clear();
        }
        SetRegistraComun(&TLogHilos::Anota);
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        // The router is registered by address and is a member of the fixture, so TearDown has to
        // unregister it before the fixture goes.
        Pon_Router_OnRoad(&router);
    }
    void TearDown() override {
        // The hub was built on the root element, so it goes first.
        hub.reset();
        raiz.reset();
        Pon_Router_OnRoad(nullptr);
        SetRegistraComun(nullptr);
        Elementos_Libera();
        Libera_Config();
        CarpetaPrueba::TearDown();
    }
    // A route of the hub from (2, 41) to (2.1, 41.1).
    TRuta* Ruta() {
        auto* r = new TRuta(&hub->routes);
        r->Anyade_Punto(Punto(2.0, 41.0), "a");
        r->Anyade_Punto(Punto(2.1, 41.1), "b");
        // An unusual colour, so that a case can tell that a recalculation keeps the route's own.
        r->color = TColorIG(0x123456);
        hub->routes.Anyade_Ruta(r, -1);
        return r;
    }
    static void Espera(const std::function<bool()>& hecho) {
        // Gives up after 2000 sleeps of 1 ms, two seconds or a little more, and does not say
        // whether the condition came true: callers check it again afterwards.
        for (int i = 0; i < 2000 && !hecho(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    TRouterPrueba router;
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
};

TEST_F(ThreadRouting, ARecalculationComesBackThroughResultadoAndASecondIsRefused) {
    TThreadRouting hilo(*hub);
    TRuta* r = Ruta();
    EXPECT_EQ(hilo.Resultado(), nullptr);
    // Holding the search keeps the thread busy, so the refusals below do not depend on timing.
    router.retiene = true;
    ASSERT_TRUE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    EXPECT_FALSE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    EXPECT_TRUE(hilo.Saltado());
    // Refusals are logged from the 20th, every tenth, up to the 190th.
    for (int i = 2; i <= 205; ++i) EXPECT_FALSE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    // The call above was the first refusal and the loop makes the 2nd to the 205th. Lines come at
    // 20, 30, ... 190: (190 - 20) / 10 + 1 = 18.
    EXPECT_EQ(TLogHilos::Cuenta("skip ThreadRouting "), 18);
    router.retiene = false;
    Espera([&] { return !hilo.Ocupado(); });
    ASSERT_FALSE(hilo.Ocupado());
    // The finished result waits: a new request is refused until it is collected.
    EXPECT_FALSE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    hilo.Cancel();  // idle: the result stays
    TRuta* hecha = hilo.Resultado();
    ASSERT_EQ(hecha, r);
    // The same route object now has the router's three points in place of its two.
    EXPECT_EQ(r->Num_Balizas(), 3);
    EXPECT_EQ(r->color, TColorIG(0x123456));
    EXPECT_EQ(hilo.Resultado(), nullptr);
    EXPECT_TRUE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    Espera([&] { return !hilo.Ocupado(); });
    // Only the two accepted requests reached the router.
    EXPECT_EQ(router.busquedas, 2);
}

TEST_F(ThreadRouting, CancelStopsTheSearchAtItsNextPollAndDropsTheResult) {
    TThreadRouting hilo(*hub);
    TRuta* r = Ruta();
    router.retiene = true;
    ASSERT_TRUE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    // Without this wait the cancel could arrive before the search is in its loop, and paradas
    // would stay at 0.
    Espera([&] { return router.dentro.load(); });
    const auto t0 = std::chrono::steady_clock::now();
    hilo.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    // Checked with no wait: Cancel must not return until the job has ended.
    EXPECT_FALSE(hilo.Ocupado());
    EXPECT_EQ(router.paradas, 1);
    EXPECT_EQ(hilo.Resultado(), nullptr);
    EXPECT_EQ(r->Num_Balizas(), 2);
    router.retiene = false;
    EXPECT_TRUE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    Espera([&] { return !hilo.Ocupado(); });
    EXPECT_EQ(hilo.Resultado(), r);
}

TEST_F(ThreadRouting, AJobThatThrowsIsLoggedAndTheThreadServesTheNext) {
    TThreadRouting hilo(*hub);
    TRuta* r = Ruta();
    router.lanza = true;
    ASSERT_TRUE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    // The count shows that the job got as far as the router, not merely that the thread is idle.
    Espera([&] { return router.busquedas.load() == 1 && !hilo.Ocupado(); });
    EXPECT_EQ(TLogHilos::Cuenta("Undef Exception TThreadRouting::Run"), 1);
    EXPECT_EQ(hilo.Resultado(), nullptr);
    ASSERT_TRUE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
    Espera([&] { return !hilo.Ocupado(); });
    EXPECT_EQ(hilo.Resultado(), r);
}

TEST_F(ThreadRouting, ADestructorCancelsARunningSearchAndJoins) {
    TRuta* r = Ruta();
    router.retiene = true;
    {
        // The inner block destroys the thread object while retiene is still true. Only the
        // monitor's stop can end the loop then, so a destructor that joined without cancelling
        // would hang here.
        TThreadRouting hilo(*hub);
        ASSERT_TRUE(hilo.Recalc(r, Punto(2.0, 41.0), -1.0f));
        Espera([&] { return router.dentro.load(); });
    }
    EXPECT_EQ(router.paradas, 1);
}

TEST_F(ThreadRouting, TheDetailThreadDetailsTwentyFivePointsToTheEnd) {
    auto* r = new TRuta(&hub->routes);
    for (int i = 0; i < 25; ++i) r->Anyade_Punto(Punto(2.0, 41.0 + 0.001 * i), "");
    r->Set_Camino(new TCaminoOnRoad());
    for (int i = 0; i < 25; ++i) r->Get_Camino()->Anyade_Punto(i + 1, -1, 100.0f, 10.0f, 0, -1);
    hub->routes.Anyade_Ruta(r, -1);
    TThreadDetallado hilo;
    // Set before Start, so the thread finds a pause that does not wait.
    hilo.pausa = [](int) {};
    hilo.Start(*r);
    Espera([&] { return !hilo.Ejecutando(); });
    {
        std::lock_guard<std::mutex> g(router.m);
        // The points are numbered 0 to 24: two steps of ten, then a last one cut from 30 to the
        // final index.
        EXPECT_EQ(router.pasos, (std::vector<int>{10, 20, 24}));
    }
    int32_t* detallado = nullptr;
    int32_t* fondo = nullptr;
    ASSERT_TRUE(Detalle_Itinerario(*r, detallado, fondo));
    EXPECT_EQ(*fondo, 24);
    // A whole route: nothing more to do.
    hilo.Start(*r);
    EXPECT_FALSE(hilo.Ejecutando());
}

// With the routing services' router: a Monaco route whose search details only its first stretch is
// detailed to its end by the thread, every leg with its road and every point classified.
TEST_F(ThreadRouting, TheDetailThreadFinishesARoutedMonacoItinerary) {
    Instala_Servicios_Vector();
    Instala_Servicios_Routing();
    Config()->OffRoadOnRoadMode = 0;
    Config()->Vehicle_Type = 2;
    {
        // The block ends the maps and the thread before the services they work with are withdrawn.
        TCjtoCharts mapas(nullptr);
        auto* mapa = new TMapa(nullptr);
        DString error;
        ASSERT_TRUE(mapa->Lee(TStringNomFitx(QUORV_DIST "/maps/demo/monaco.mpvf"), error, nullptr)) << error.c_str();
        ASSERT_TRUE(mapas.Anyade_Mapa(mapa, error, nullptr, "/noimage")) << error.c_str();
        mapas.Refresca_Redes_Routing();
        TParamsBuscaTramo q;
        q.inicio = Punto(7.41637, 43.72846);
        q.fin = Punto(7.43245, 43.74575);
        // A low limit leaves legs without a road, which the count below confirms; otherwise the
        // thread would have nothing to prove.
        q.limite_detalle = 2;
        auto* r = new TRuta(&hub->routes);
        q.ruta = r;
        hub->routes.Anyade_Ruta(r, -1);
        ASSERT_TRUE(Busca_Tramo_OnRoad(mapas, q)) << q.error.c_str();
        const int n = r->Num_Balizas();
        ASSERT_GT(n, 12);
        int sin_detalle = 0;
        // Stops one short because the last point has no leg after it.
        for (int i = 0; i < n - 1; ++i) sin_detalle += r->GetBaliza(i)->polilinea == nullptr;
        EXPECT_GT(sin_detalle, 0);
        TThreadDetallado hilo;
        hilo.pausa = [](int) {};
        hilo.Start(*r);
        Espera([&] { return !hilo.Ejecutando(); });
        for (int i = 0; i < r->Num_Balizas() - 1; ++i) {
            EXPECT_NE(r->GetBaliza(i)->polilinea, nullptr) << i;
            EXPECT_NE(r->GetBaliza(i)->num_icono, 1) << i;
        }
        hilo.Stop();
    }
    Retira_Servicios_Routing();
    Retira_Servicios_Vector();
}

}  // namespace
