// Starting, cancelling and following navigation over the headless map page, with a router of the
// test's that answers a straight three-point road route or a failure, on the host's clock.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/numeric/numeros.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/rutas/thread_routing.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/router_prueba.h"
#include "viewer/visor/visor_navegacion.h"

namespace {

// Both counters are globals because the engine callbacks that raise them are lambdas without
// captures and cannot reach the fixture. SetUp zeroes them, so a test starts from 0 whatever ran
// before it.
int g_despertares = 0;
int g_cambios_skin = 0;

// Common ground for the navigation tests: it puts the test router in place, counts the engine's
// wake-up and skin callbacks, and keeps the fleet's current mobile in movil_. The mode starts at 0
// and the virtual route distance at 0, so a test that wants on-road behaviour has to ask for it.
class NavegacionTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        // Only the address of the member is registered, so TearDown has to take it back before the
        // fixture object is destroyed.
        Pon_Router_OnRoad(&router_);
        g_despertares = g_cambios_skin = 0;
        TQuorvGPSEngineInterface* e = EngineInterface();
        ASSERT_NE(e, nullptr);
        // The incremented counter is above zero, so the callback also answers true to the engine.
        e->SetCallBackWakeUp([](void*) { return ++g_despertares > 0; }, nullptr);
        e->SetCallbackSkinChanged([](void*) { ++g_cambios_skin; }, nullptr);
        movil_ = hub_->fleet.Movil_Actual();
        ASSERT_NE(movil_, nullptr);
        C().OffRoadOnRoadMode = 0;
        C().OnRoadVirtualRouteDist_p = 0;
    }
    void TearDown() override {
        // The threads end before the router goes.
        hub_->routingThread.reset();
        hub_->detailThread.reset();
        // router_ is destroyed with the fixture, after TearDown; a pointer left registered would
        // dangle into the next test.
        Pon_Router_OnRoad(nullptr);
        VisorTest::TearDown();
    }
    static TConfig& C() { return *Config(); }
    // The mobile stands at the position.
    void Situa(const TPuntoCoord& p) {
        // The fix is allocated here and not deleted by the test: recentFixes takes it over.
        auto* v = new TPuntVol();
        v->coord = p;
        movil_->recentFixes.Inserta_Punt(v, -1, false);
    }
    // On-road mode with a routing map loaded.
    void Modo_OnRoad() {
        // A failed ASSERT leaves only this helper, not the test that called it. The mode then
        // stays unchanged and the test's later checks fail too.
        ASSERT_TRUE(Anyade_Mapa_Routing(hub_->mapSet));
        C().OffRoadOnRoadMode = 1;
    }
    // Builds a route whose points lie 0.01 apart in the first coordinate and adds it to the hub's
    // collection. The returned pointer is borrowed: cancelling or a failed search may delete the
    // route, after which it must not be read.
    TRuta* Ruta_Cargada(int puntos, bool onroad, const char* nombre = "plain.rte") {
        auto* r = new TRuta(&hub_->routes);
        r->nombre = TStringNomFitx(nombre);
        for (int i = 0; i < puntos; ++i) r->Anyade_Punto(Punto(2.0 + 0.01 * i, 41.0), "");
        if (onroad) {
            auto* c = new TCaminoOnRoad();
            // One path entry per point, so that index i means the same place in the path and in
            // the point list. Each leg is 100 m at 10 m/s, which makes 10 s a leg.
            for (int i = 0; i < puntos; ++i) c->Anyade_Punto(0, -1, 100.0f, 10.0f, 0, -1);
            r->Set_Camino(c);
        }
        hub_->routes.Anyade_Ruta(r, -1);
        return r;
    }
    // Waits for the routing thread's calculation to end.
    void Espera_Routing() {
        // Polls at most 500 times with 10 ms pauses, about 5 s, so a search that hangs fails the
        // assertion below instead of blocking the run.
        for (int i = 0; i < 500 && visor_->Routing_Ocupado(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(visor_->Routing_Ocupado());
    }
    // Counts the matches instead of stopping at the first, so that a duplicate left by a second
    // navigation shows up as 2.
    int Rutas_Con_Nombre(const char* nombre) {
        int n = 0;
        for (int i = 0; i < hub_->routes.rutas.Num_Elem(); ++i)
            if (hub_->routes.rutas.Elem(i)->nombre.d_str() == nombre) ++n;
        return n;
    }
    // Looks for the text anywhere inside a box, so wording around it does not matter.
    bool Caja_Con(const std::string& texto) const {
        for (const std::string& c : host_->Cajas())
            if (c.find(texto) != std::string::npos) return true;
        return false;
    }

    TRouterPrueba router_;
    TDatosMovilMovingMap* movil_ = nullptr;
};

TEST_F(NavegacionTest, RoutingOptionsSetTheirSettingsAndOnlyAModeChangeRunsIt) {
    // One command with the settings before it and those expected after it. Only the bits in
    // parametro_bit are compared; a change in other bits goes unnoticed.
    struct Caso {
        TComandasQuorvGPS id;
        const char* texto;
        int parametros_antes, modo_antes;
        int parametro_bit, parametro_despues;  // bit looked at and its value after
        int vehiculo, modo;                    // -1: not looked at
        int cambios_modo;
    };
    // With a null text the command flips its bit: 2503 turns 0x01 into 0x00 and 0x00 into 0x01.
    // With a text it sets it, "0" clearing the bit and "7" setting it. The skin callback is
    // expected only where the mode differs: 2530 goes from 0 to 1 and counts one, 2506 stays at 1
    // and counts none.
    const Caso casos[] = {
        {2503, "0", 0x01, 0, 0x01, 0x00, -1, 0, 0},     {2503, nullptr, 0x01, 0, 0x01, 0x00, -1, 0, 0},
        {2503, nullptr, 0x00, 0, 0x01, 0x01, -1, 0, 0}, {2503, "7", 0x00, 0, 0x01, 0x01, -1, 0, 0},
        {2504, nullptr, 0x00, 0, 0x02, 0x02, -1, 0, 0}, {2505, "1", 0x00, 0, 0x10, 0x10, -1, 0, 0},
        {2533, nullptr, 0, 1, 0x28, 0x00, 1, 0, 1},     {2534, nullptr, 0, 1, 0x28, 0x00, 2, 0, 1},
        {2535, nullptr, 0, 1, 0x28, 0x28, 0, 0, 1},     {2530, nullptr, 0, 0, 0x28, 0x00, 1, 1, 1},
        {2506, nullptr, 0, 1, 0x28, 0x28, 0, 1, 0},     {2507, nullptr, 0x28, 1, 0x28, 0x00, 3, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        C().Params_Shortest_Route = c.parametros_antes;
        C().OffRoadOnRoadMode = c.modo_antes;
        C().Vehicle_Type = 0;
        // The expected count is per row, so the counter and the changed flag are cleared before
        // each command.
        g_cambios_skin = 0;
        visor_->Opciones_Ruta_Cambiadas = false;
        const int r = visor_->Opcion_Ruta(c.id, c.texto);
        EXPECT_EQ(C().Params_Shortest_Route.GetValor() & c.parametro_bit, c.parametro_despues);
        if (c.vehiculo >= 0) {
            EXPECT_EQ(C().Vehicle_Type.GetValor(), c.vehiculo);
        }
        // The return value is the vehicle type after the command, also for commands that leave the
        // vehicle alone.
        EXPECT_EQ(r, C().Vehicle_Type.GetValor());
        EXPECT_EQ(C().OffRoadOnRoadMode.GetValor(), c.modo);
        EXPECT_EQ(g_cambios_skin, c.cambios_modo);
        EXPECT_TRUE(visor_->Opciones_Ruta_Cambiadas);
    }
    // The algorithm commands, and an id that is none of them changes nothing.
    visor_->Opcion_Ruta(2501, nullptr);
    EXPECT_EQ(C().Algorithm_Shortest_Route.GetValor(), 0);
    // This command flips the algorithm, so the same call gives 1 and then 0.
    visor_->Opcion_Ruta(2536, nullptr);
    EXPECT_EQ(C().Algorithm_Shortest_Route.GetValor(), 1);
    visor_->Opcion_Ruta(2536, nullptr);
    EXPECT_EQ(C().Algorithm_Shortest_Route.GetValor(), 0);
    // A vehicle type other than 0 shows that the unknown id still returns the current setting and
    // not a default.
    C().Vehicle_Type = 2;
    visor_->Opciones_Ruta_Cambiadas = false;
    EXPECT_EQ(visor_->Opcion_Ruta(2590, "1"), 2);
    EXPECT_FALSE(visor_->Opciones_Ruta_Cambiadas);
}

TEST_F(NavegacionTest, AnOnRoadNavigationCalculatesItsRouteAndReusesItByName) {
    Modo_OnRoad();
    Situa(Punto(2.0, 41.0));
    TBaliza destino(nullptr);
    destino.coord = Punto(2.2, 41.2);
    visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, false);
    // There is no wait before this check: the search has to be finished when the call returns.
    ASSERT_EQ(Rutas_Con_Nombre("NavigationRoute.rte"), 1);
    TRuta* r = hub_->routes.Busca_Ruta_OnRoad();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Num_Balizas(), 3);
    EXPECT_EQ(r->grosor, 5);
    EXPECT_FLOAT_EQ(r->grosor_metros, 8.0f);
    EXPECT_EQ(r->color.Palabra(), C().Color_Routing_tn.AsTColorIG().Palabra());
    EXPECT_EQ(router_.tipo_fin.load(), 0);
    EXPECT_EQ(movil_->route, r);
    EXPECT_EQ(movil_->navOption, 1);
    // The second navigation fills the same route again.
    visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, false);
    // Two searches but a single route: the second call asked the router again and did not merely
    // keep the old geometry.
    EXPECT_EQ(router_.busquedas.load(), 2);
    EXPECT_EQ(Rutas_Con_Nombre("NavigationRoute.rte"), 1);
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 1);
}

// A route that counts its own destruction, so that reuse is not a freed address handed out again.
int g_vigiladas_liberadas = 0;
class TRutaVigilada : public TRuta {
  public:
    using TRuta::TRuta;
    // Being an override, this runs even when the collection deletes the route through a TRuta
    // pointer.
    ~TRutaVigilada() override { ++g_vigiladas_liberadas; }
};

TEST_F(NavegacionTest, TheRouteToFillAgainOutlivesTheCancelAndTakesTheNewLegs) {
    Modo_OnRoad();
    Situa(Punto(2.0, 41.0));
    TBaliza destino(nullptr);
    destino.coord = Punto(2.2, 41.2);
    struct Caso {
        const char* nombre;
        bool seguida;  // the mobile follows it; else it is only the collection's first on-road route
    };
    for (const Caso& c : {Caso{"NavigationRoute.rte", true}, Caso{"trip.rte", false}}) {
        SCOPED_TRACE(c.nombre);
        // Clears what the previous case left: its refilled route is on-road and followed, so
        // cancelling deletes it and the collection is empty again.
        visor_->Cancela_Navegacion(false);
        ASSERT_EQ(hub_->routes.rutas.Num_Elem(), 0);
        // Reset after the cancel, because the cancel itself frees the watched route of the
        // previous case and would be counted.
        g_vigiladas_liberadas = 0;
        // The router's counter runs on over both cases, so each compares against its own starting
        // value.
        const int busquedas = router_.busquedas.load();
        auto* vieja = new TRutaVigilada(&hub_->routes);
        vieja->nombre = TStringNomFitx(c.nombre);
        // Four points against the three of the router's answer, so a count of 3 later proves that
        // the legs were replaced.
        for (int i = 0; i < 4; ++i) vieja->Anyade_Punto(Punto(2.0 + 0.01 * i, 41.0), "");
        auto* camino = new TCaminoOnRoad();
        for (int i = 0; i < 4; ++i) camino->Anyade_Punto(0, -1, 100.0f, 10.0f, 0, -1);
        vieja->Set_Camino(camino);
        hub_->routes.Anyade_Ruta(vieja, -1);
        if (c.seguida) hub_->fleet.Navega_A_Ruta(vieja, 1, true);
        visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, false);
        EXPECT_EQ(router_.busquedas.load(), busquedas + 1);
        // This must stop the test before the lines below read vieja; had the route been freed,
        // they would touch released memory.
        ASSERT_EQ(g_vigiladas_liberadas, 0);
        ASSERT_EQ(hub_->routes.rutas.Num_Elem(), 1);
        EXPECT_EQ(vieja->Num_Balizas(), 3);
        // In the second case this also checks a rename, from "trip.rte" to the navigation route's
        // name.
        EXPECT_EQ(vieja->nombre.d_str(), "NavigationRoute.rte");
        EXPECT_EQ(movil_->route, vieja);
    }
    // A failed search takes the reused route with it.
    router_.falla = true;
    g_vigiladas_liberadas = 0;
    visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, false);
    // Exactly 1: the route was freed, and freed once.
    EXPECT_EQ(g_vigiladas_liberadas, 1);
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 0);
    EXPECT_EQ(movil_->route, nullptr);
}

TEST_F(NavegacionTest, AFailedRouteSearchDeletesItsRouteShowsAndLogsTheReason) {
    Modo_OnRoad();
    Situa(Punto(2.0, 41.0));
    router_.falla = true;
    TBaliza destino(nullptr);
    destino.coord = Punto(2.2, 41.2);
    TLogPrueba log;
    // The last argument is true here, as in the other tests that look for a message box.
    visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, true);
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 0);
    EXPECT_EQ(movil_->route, nullptr);
    EXPECT_TRUE(Caja_Con("No road near here"));
    bool registrado = false;
    // The whole line must match, newline included, but it may stand anywhere among the logged
    // lines.
    for (const std::string& l : TLogPrueba::Lineas()) registrado |= l == "Error Routing: No road near here\n";
    EXPECT_TRUE(registrado);
}

TEST_F(NavegacionTest, WithoutARouterTheOnRoadNavigationFallsBack) {
    Pon_Router_OnRoad(nullptr);
    // The mode is set directly because Modo_OnRoad would also load a routing map, and the first
    // half needs on-road mode without one.
    C().OffRoadOnRoadMode = 1;
    Situa(Punto(2.0, 41.0));
    TBaliza destino(nullptr);
    destino.coord = Punto(2.2, 41.2);
    destino.SetSubString(TBaliza::TEXTO_NOMBRE, "Peak");
    // No routing map: the straight line to the destination, after the notice.
    visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, true);
    // The expected text is fetched by its section and number, so the check does not depend on the
    // language loaded.
    EXPECT_TRUE(Caja_Con(Texto_Idioma("MovingMap", 105).c_str()));
    ASSERT_NE(movil_->target, nullptr);
    // The mobile aims at the fleet's own record and not at the caller's waypoint, which is a local
    // of this test.
    EXPECT_EQ(movil_->target, &hub_->fleet.lastHistoric);
    EXPECT_EQ(movil_->route, nullptr);
    // A routing map but no router: the map set's search says the start is off the roads.
    Modo_OnRoad();
    visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, true);
    EXPECT_TRUE(Caja_Con(Texto_Idioma("MovingMap", 170).c_str()));
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 0);
}

TEST_F(NavegacionTest, AWaypointWithoutPositionIsRefused) {
    // Its coord is left as constructed, unlike the destinations in the other tests.
    TBaliza sin_posicion(nullptr);
    visor_->Moving_Map_Goto_Waypoint(&sin_posicion, nullptr, false, 0, true);
    EXPECT_TRUE(Caja_Con(Texto_Idioma("MovingMap", 173).c_str()));
    EXPECT_EQ(movil_->target, nullptr);
}

TEST_F(NavegacionTest, CancellingHandsTheCalculatedRoutesToDeletion) {
    struct Caso {
        const char* nombre;
        bool onroad, itinerario, borrada;
    };
    // An on-road route is deleted whatever its name, and a route with the navigation name even
    // without a road path. The itinerary's route goes only when the flag is true, and a plain
    // route stays even then.
    const Caso casos[] = {
        {"plain.rte", true, false, true},
        {"NavigationRoute.rte", false, false, true},
        {"ItineraryRoute.rte", false, false, false},
        {"ItineraryRoute.rte", false, true, true},
        {"plain.rte", false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TRuta* r = Ruta_Cargada(3, c.onroad, c.nombre);
        movil_->Ini_Navegacion(r, 0);
        // The element the viewer deletes stops being the hub's selection and leaves the hub.
        hub_->currentElement = r;
        visor_->Cancela_Navegacion(c.itinerario);
        // Searched by name, since r may already be freed and must not be followed.
        const bool sigue = Rutas_Con_Nombre(c.nombre) > 0;
        EXPECT_EQ(!sigue, c.borrada);
        // Compares pointer values only, which is possible without reading the route.
        EXPECT_EQ(hub_->currentElement != r, c.borrada);
        EXPECT_EQ(movil_->route, nullptr);
        // A deleted route is gone from the hub (and freed); one kept is removed here.
        const bool queda = hub_->routes.rutas.Indice(r) >= 0;
        EXPECT_EQ(queda, !c.borrada);
        // The selection is dropped before the delete below, or the hub would keep a pointer to
        // freed memory.
        hub_->currentElement = nullptr;
        if (queda) {
            // Taking the route out does not free it, so the delete has to follow; skipping this
            // would leave a route behind for the next case's name count.
            hub_->routes.Saca_Hijo(*r);
            delete r;
        }
    }
}

TEST_F(NavegacionTest, FollowingARouteStartsAtItsPointOrAtTheFirst) {
    TRuta* r = Ruta_Cargada(3, false);
    // The stored index is one less than the point to start at: point 1 gives 0. With three points,
    // 7 and -2 are out of range and fall back to point 0, which gives -1.
    for (const auto& caso : {std::pair<int, float>{1, 0.0f}, {7, -1.0f}, {-2, -1.0f}}) {
        SCOPED_TRACE(caso.first);
        // The route has no road path and an ordinary name, so cancelling ends the navigation but
        // keeps r usable for the next case.
        visor_->Cancela_Navegacion(false);
        visor_->Navega_Ruta(r, caso.first, true);
        EXPECT_EQ(movil_->route, r);
        EXPECT_FLOAT_EQ(movil_->routeIndex, caso.second);
    }
    // An element without points starts nothing.
    TRuta vacia(nullptr);
    // Without this cancel the route followed in the last case would still be set, and the null
    // check would say nothing about the empty one.
    visor_->Cancela_Navegacion(false);
    visor_->Navega_Ruta(&vacia, 0, true);
    EXPECT_EQ(movil_->route, nullptr);
}

TEST_F(NavegacionTest, AnEmptyItineraryEmptiesItsRouteAndStartsNoNavigation) {
    TRuta* itinerario = hub_->routes.Obten_Itinerario();
    itinerario->Anyade_Punto(Punto(2.0, 41.0), "old stop");
    // The qualified name runs this class's own version even if a derived viewer overrides it.
    EXPECT_EQ(visor_->TVisor_QuorvGPS_Comun::Moving_Map_Goto_Itinerary(), 1);
    EXPECT_EQ(itinerario->Num_Balizas(), 0);
    EXPECT_EQ(movil_->route, nullptr);
    EXPECT_FALSE(movil_->Hay_Navegacion());
}

TEST_F(NavegacionTest, ARecalculationIsDueOnlyAfterTheOffRouteTime) {
    Modo_OnRoad();
    Situa(Punto(2.05, 41.05));
    TRuta* r = Ruta_Cargada(4, true, "NavigationRoute.rte");
    hub_->fleet.Navega_A_Ruta(r, 1, true);
    C().Time_To_Recalc_OnRoad = 4;
    movil_->offCourseCount = 3;
    movil_->offCourseSince.Set_Ahora();
    // Exactly 4000 ms against a limit of 4 s is not yet enough. The 500 ms added further down pass
    // the limit and the search starts.
    host_->Avanza_Reloj(4000);
    visor_->Sigue_Ruta(movil_);
    // Waits even though no search is expected, so that one started by mistake would be finished
    // and counted.
    Espera_Routing();
    EXPECT_EQ(router_.busquedas.load(), 0);
    // The first position after the search has ended activates the recalculated route in place: the
    // next one, or the asking one itself when the search ends before it looks (a new thread may
    // run first, as under the thread sanitizer).
    TLogPrueba log;
    host_->Avanza_Reloj(500);
    visor_->Sigue_Ruta(movil_);
    Espera_Routing();
    EXPECT_EQ(router_.busquedas.load(), 1);
    // Back on course, so the next pass has no reason to ask for another search while it takes up
    // the result.
    movil_->offCourseCount = 0;
    visor_->Sigue_Ruta(movil_);
    // The route was loaded with four points; three in the same object show that it was refilled
    // and not replaced.
    EXPECT_EQ(r->Num_Balizas(), 3);
    EXPECT_EQ(r->nueva, 1);
    EXPECT_EQ(movil_->route, r);
    bool activada = false;
    for (const std::string& l : TLogPrueba::Lineas()) activada |= l == "Activando ruta recalculada\n";
    EXPECT_TRUE(activada);
    // A negative counter asks at once and is reset.
    movil_->offCourseCount = -1;
    visor_->Sigue_Ruta(movil_);
    Espera_Routing();
    EXPECT_EQ(movil_->offCourseCount, 0);
    EXPECT_EQ(router_.busquedas.load(), 2);
}

TEST_F(NavegacionTest, TheItineraryIsDetailedAFewPointsAhead) {
    // detallado and fondo are written to the path's two marks, posicion is where the mobile is on
    // the route, and hasta is the index detailing should reach.
    struct Caso {
        int detallado, fondo;
        float posicion;
        int hasta;  // -1: nothing detailed
    };
    // With the mark at 20, position 18 details up to 18 + 10 = 28, while position 14 is still far
    // enough behind to need nothing. A second mark of 30 is caught up with even from 14. From 93,
    // ten more would be 103, so it stops at the last index, 99. With the mark at 100 nothing is
    // left.
    const Caso casos[] = {
        {20, 0, 18.0f, 28}, {20, 0, 14.0f, -1}, {20, 30, 14.0f, 30}, {95, 0, 93.0f, 99}, {100, 0, 99.0f, -1},
    };
    TRuta* r = Ruta_Cargada(100, true, "NavigationRoute.rte");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicion);
        router_.detalles.clear();
        // Navigation is started first and the case's values written afterwards, so nothing it
        // initialises can overwrite them.
        movil_->Ini_Navegacion(r, 0);
        movil_->offCourseCount = 0;
        r->Get_Camino()->palabra_reserva = c.detallado;
        r->Get_Camino()->indice_reserva = c.fondo;
        movil_->routeIndex = c.posicion;
        visor_->Sigue_Ruta(movil_);
        if (c.hasta < 0) {
            EXPECT_TRUE(router_.detalles.empty());
        } else {
            // An ASSERT, because the next line indexes the list and would read past an empty one.
            ASSERT_EQ(router_.detalles.size(), 1u);
            EXPECT_EQ(router_.detalles[0], c.hasta);
            EXPECT_EQ(r->Get_Camino()->palabra_reserva, c.hasta);
        }
    }
}

TEST_F(NavegacionTest, TheScreenWakesNearTheDestination) {
    struct Caso {
        float radio, distancia;
        bool despierta;
    };
    // A radius under 1 m is the default 50 m.
    const Caso casos[] = {
        {0.5f, 40.0f, true}, {0.5f, 60.0f, false}, {100.0f, 60.0f, true}, {0.0f, -1.0f, false}};
    C().Radio_Default_Balizas_Ruta = 50.0f;
    TBaliza destino(nullptr);
    destino.coord = Punto(2.0, 41.0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        destino.radio_proximidad = Float_a_Decimal16(c.radio);
        movil_->target = &destino;
        movil_->distToEnd = c.distancia;
        g_despertares = 0;
        visor_->Sigue_Ruta(movil_);
        EXPECT_EQ(g_despertares > 0, c.despierta);
    }
    // destino is a local, so the mobile must let go of it before the test returns and TearDown
    // runs.
    movil_->target = nullptr;
}

TEST_F(NavegacionTest, AReachedPointLeadsToTheNextUntilTheLast) {
    Modo_OnRoad();
    Situa(Punto(2.0, 41.0));
    TRuta* r = Ruta_Cargada(3, false);
    struct Caso {
        int alcanzado;
        int busquedas, tipo;
    };
    // The next point is an intermediate one (1700), then the last (0); past the last nothing starts.
    const Caso casos[] = {{0, 1, 1700}, {1, 2, 0}, {2, 2, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alcanzado);
        movil_->Set_Posicion_En_Ruta(r, c.alcanzado);
        // The flag is raised by hand, in place of actually arriving at the point, and Sigue_Ruta
        // acts on it.
        movil_->routeState.calcRouteFlag = 1;
        visor_->Sigue_Ruta(movil_);
        EXPECT_EQ(router_.busquedas.load(), c.busquedas);
        EXPECT_EQ(router_.tipo_fin.load(), c.tipo);
        if (c.alcanzado < 2) {
            EXPECT_EQ(movil_->routeState.calcRoute, r);
            EXPECT_EQ(movil_->routeState.calcRouteIndex, c.alcanzado + 1);
        } else {
            EXPECT_EQ(movil_->routeState.calcRoute, nullptr);
        }
    }
}

TEST_F(NavegacionTest, AVirtualRouteIsMadeOnlyWhileNoRouteIsFollowed) {
    Modo_OnRoad();
    C().OnRoadVirtualRouteDist_p = 100;
    Situa(Punto(2.0, 41.0));
    TRuta* seguida = Ruta_Cargada(3, false);
    movil_->Ini_Navegacion(seguida, 0);
    visor_->Sigue_Ruta(movil_);
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 1);
    EXPECT_EQ(movil_->route, seguida);
    // Ends the following but leaves the old route in the collection, which is why the virtual one
    // is expected as element 1.
    movil_->Ini_Navegacion(nullptr, 0);
    visor_->Sigue_Ruta(movil_);
    ASSERT_EQ(hub_->routes.rutas.Num_Elem(), 2);
    TRuta* v = hub_->routes.rutas.Elem(1);
    EXPECT_EQ(v->es_virtual, 1);
    EXPECT_EQ(v->color.Palabra(), 42495u);
    EXPECT_EQ(v->grosor, 5);
    EXPECT_EQ(movil_->route, v);
    // The virtual route already exists and is followed before its search ends; the result is taken
    // up only in the next pass.
    Espera_Routing();
    EXPECT_EQ(router_.busquedas.load(), 1);
    // The calculated geometry becomes the virtual route's.
    visor_->Sigue_Ruta(movil_);
    EXPECT_EQ(v->Num_Balizas(), 3);
    EXPECT_EQ(v->es_virtual, 1);
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 2);
}

TEST_F(NavegacionTest, AVanishedDestinationIsDropped) {
    TLogPrueba log;
    // The waypoint belongs to no collection but stays allocated until after the check, so it is
    // dropped for not being found and its memory remains valid throughout.
    auto* perdida = new TBaliza(nullptr);
    movil_->target = perdida;
    visor_->Comprueba_Baliza_Destino();
    EXPECT_EQ(movil_->target, nullptr);
    EXPECT_TRUE(log.Contiene("movil->BalizaGoto = WRONG!\n"));
    delete perdida;
    // The fleet's own destination records stay.
    for (TBaliza* propia : {&movil_->targetCopy, &hub_->fleet.lastHistoric}) {
        movil_->target = propia;
        visor_->Comprueba_Baliza_Destino();
        EXPECT_EQ(movil_->target, propia);
    }
    movil_->target = nullptr;
}

TEST_F(NavegacionTest, TheDetailThreadRunsOnlyForARouteLeftToDetail) {
    TRuta* r = Ruta_Cargada(25, true);
    // 0 and -1 mark a route with nothing detailed yet, neither ahead of the mobile nor by the
    // thread.
    r->Get_Camino()->palabra_reserva = 0;
    r->Get_Camino()->indice_reserva = -1;
    visor_->Start_Thread_Detallado(r);
    ASSERT_NE(hub_->detailThread, nullptr);
    for (int i = 0; i < 500 && hub_->detailThread->Ejecutando(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Stopped before the path and the router's list are read, so that the thread cannot be writing
    // them at the same time.
    visor_->Stop_Thread_Detallado();
    EXPECT_EQ(r->Get_Camino()->indice_reserva, 24);
    // Steps of ten over 25 points: 10, 20, and then 24, since 30 would lie past the last index.
    EXPECT_EQ(router_.detalles, (std::vector<int>{10, 20, 24}));
    // A route detailed to its end, and one without an on-road path, start nothing.
    router_.detalles.clear();
    // A mark equal to the number of points means that no index is left to detail.
    r->Get_Camino()->palabra_reserva = 25;
    visor_->Start_Thread_Detallado(r);
    TRuta* plana = Ruta_Cargada(5, false);
    visor_->Start_Thread_Detallado(plana);
    // Ends any thread started by mistake, so that its work would show in the list checked next.
    visor_->Stop_Thread_Detallado();
    EXPECT_TRUE(router_.detalles.empty());
}

TEST_F(NavegacionTest, ASimulatedDriveReplaysTheRouteFromNow) {
    TRuta* r = Ruta_Cargada(3, true, "NavigationRoute.rte");
    // Filled in beforehand so that the empty value expected after the start proves it was cleared.
    C().IsRoutingNow = "N>T>plain";
    visor_->Inicia_Simulacion(r);
    EXPECT_EQ(hub_->animElement, r);
    EXPECT_EQ(hub_->animPaused, 0);
    // Point times run from now along the legs (100 m at 10 m/s each).
    TTempsUTC ahora;
    ahora.Set_Ahora();
    EXPECT_NEAR(r->GetBaliza(0)->tiempo, ahora.Segundos1970(), 1.0);
    // Two legs of 100 m at 10 m/s lie between the first and the third point: 2 x 10 = 20 s.
    EXPECT_NEAR(r->GetBaliza(2)->tiempo - r->GetBaliza(0)->tiempo, 20.0, 0.01);
    EXPECT_EQ(static_cast<DString>(C().IsRoutingNow), DString(""));
    EXPECT_TRUE(visor_->Modo_CPU100());
    // The replay mobile drives the route and follows it.
    TDatosMovilMovingMap* replay = hub_->fleet.Movil_Actual();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->Track_Reproducido(), r);
    EXPECT_EQ(replay->route, r);
}

}  // namespace

// DlgStat says which list EndLists is answering, 5 for paths and 1 for waypoints. The test sets it
// by hand before each answer and expects it back at 0, whether or not a navigation started.
TEST_F(NavegacionTest, AChosenPathOrWaypointStartsItsNavigation) {
    TRuta* r = Ruta_Cargada(3, false);
    TQuorvGPSEngineInterface& e = *EngineInterface();
    // A route point chosen from the path list: the route from that point on.
    visor_->DlgStat = 5;
    e.EndLists(nullptr, 0, r->GetBaliza(1));
    EXPECT_EQ(visor_->DlgStat, 0);
    EXPECT_EQ(movil_->route, r);
    // Point 1 was chosen, and the index is again one less than the starting point.
    EXPECT_FLOAT_EQ(movil_->routeIndex, 0.0f);
    // A waypoint that belongs to no path starts nothing, but the code goes.
    visor_->Cancela_Navegacion(false);
    TBaliza suelta(nullptr);
    visor_->DlgStat = 5;
    e.EndLists(nullptr, 0, &suelta);
    EXPECT_EQ(visor_->DlgStat, 0);
    EXPECT_EQ(movil_->route, nullptr);
    // A waypoint chosen from the waypoint list: one of a route goes along its route.
    visor_->DlgStat = 1;
    e.EndLists(nullptr, 0, r->GetBaliza(2));
    EXPECT_EQ(visor_->DlgStat, 0);
    // The route was null after the cancel above, so it can only come from this choice.
    EXPECT_EQ(movil_->route, r);
}
