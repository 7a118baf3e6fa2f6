// The navigation of a mobile set up directly: starting and clearing it, the next-waypoint offer,
// the previous and next route points, where it stands on an on-road route after a fix (magnet,
// off-course count), the times to a target and the waypoint announcements.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/numeric/numeros.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/contenedor/contenedor.h"
#include "elements/elementos_inicio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "engine/tests/prueba_engine.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "platform/clock.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// Drives the navigation of the fleet's own mobile without any position source. A test lays a route
// with Ruta, writes the recent fixes with Posicion or Recorrido and runs one step with Calcula,
// then reads the results from the mobile. Places are given in metres from one origin, so the
// expected distances follow from the arguments. The tick is a variable that a test moves itself,
// and sounds go to a recorder whose lists of files are compared.
constexpr double kLat0 = 40.0;
constexpr double kLon0 = 1.0;
// Metres in one degree of arc on a sphere of radius 6371000 m: 6371000 * pi / 180 = 111194.9.
constexpr double kMetrosGradoNav = 111194.9;  // on the sphere of the distances, method 1

// A position given in metres north and east of (40 N, 1 E).
TPuntoCoord En_Nav(double norte, double este) {
    TPuntoCoord c;
    // A degree of longitude is shorter by the cosine of the latitude, about 0.766 here. The cosine
    // is that of the origin for every point, so a few kilometres north an eastward distance is off
    // by less than a thousandth; the tolerances of the tests cover that.
    TPuntoGrados g(kLon0 + este / (kMetrosGradoNav * std::cos(kLat0 * M_PI / 180.0)),
                   kLat0 + norte / kMetrosGradoNav, 0);
    c.Grados_a_Coord(g);
    return c;
}

// Milliseconds. It is not put back between tests, and one of them advances it, so tests compare
// with its current value and not with 100000.
uint64_t tick_nav = 100000;

// The files of the n-th list the recording sound thread was given.
std::vector<std::string> Ficheros(size_t n) {
    std::vector<std::string> v;
    const auto pedidos = Sonidos_Grabados().Pedidos();
    // A list that was not recorded gives an empty vector, so a missing sound fails as a comparison
    // instead of reading past the end.
    if (n < pedidos.size())
        for (const DString& f : pedidos[n].ficheros) v.emplace_back(f.c_str());
    return v;
}
uint64_t Tick_Nav() {
    return tick_nav;
}

class Navegacion : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        plat::Set_Fuente_Tick(&Tick_Nav);
        Crea_Config();
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Elementos_Inicia();
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        // A plain pointer into the fleet; the hub owns the mobile, and TearDown sets the pointer
        // to null before the hub goes.
        movil = hub->fleet.Movil_Actual();
        ASSERT_NE(movil, nullptr);
        // The recorder serves the whole process, so it is emptied to make list 0 the first one of
        // this test.
        Sonidos_Grabados().Borra();
    }
    void TearDown() override {
        movil = nullptr;
        ruta.reset();
        hub.reset();
        raiz.reset();
        Elementos_Libera();
        Libera_Config();
        // The platform gets its own tick source back, so that nothing outside these tests depends
        // on tick_nav.
        plat::Set_Fuente_Tick(nullptr);
        CarpetaPrueba::TearDown();
    }
    // A route northward from the origin through points every 1000 m; with on-road legs each leg
    // carries its road geometry (a straight road along the meridian).
    TRuta& Ruta(int puntos, bool onroad) {
        ruta = std::make_unique<TRuta>(nullptr);
        for (int i = 0; i < puntos; ++i) {
            const std::string n = "P" + std::to_string(i);
            ruta->Anyade_Punto(En_Nav(1000.0 * i, 0), n.c_str());
        }
        if (onroad)
            for (int i = 0; i + 1 < puntos; ++i) {
                // One polyline per leg, given to the route below and not deleted here. Three
                // points make two legs: the last point has no leg of its own.
                auto* g = new TPolilineaCoords(ruta.get());
                // Eleven points from 0 to 1000 m, both ends included, so the end of one leg
                // coincides with the start of the next.
                for (int k = 0; k <= 10; ++k) g->Anyade_Punto(En_Nav(1000.0 * i + 100.0 * k, 0));
                // The lengths along the road are worked out before the leg is handed over, as
                // positions on it are given by distance.
                g->Calcula_Distancias(0);
                ruta->Set_Tramo_OnRoad(g, i, false);
            }
        return *ruta;
    }
    // The last two recent fixes: 'paso' metres apart northward, one second apart.
    void Posicion(double norte, double este, double paso = 0) {
        VectorQ<TPuntVol>& p = movil->recentFixes.Puntos;
        const int n = p.Num_Elem();
        // A fatal assertion here leaves just this helper; the test goes on and is marked as
        // failed.
        ASSERT_GE(n, 2);
        // With the two fixes one second apart, 'paso' is also the speed in metres per second, and
        // its default of 0 means standing still. The six older slots are left as they were.
        p[n - 2].coord = En_Nav(norte - paso, este);
        p[n - 2].tiempo = 1.0e9;
        p[n - 1].coord = En_Nav(norte, este);
        p[n - 1].tiempo = 1.0e9 + 1;
    }
    // Eight recent fixes northward along the meridian at a constant speed, one second apart, the
    // last one 'norte' metres north.
    void Recorrido(double norte, float velocidad) {
        VectorQ<TPuntVol>& p = movil->recentFixes.Puntos;
        const int n = p.Num_Elem();
        for (int i = 0; i < n; ++i) {
            // Counted back from the newest: at 20 m/s and 300 m north the first of the eight lies
            // at 300 - 20 * 7 = 160 m.
            p[i].coord = En_Nav(norte - velocidad * (n - 1 - i), 0);
            p[i].tiempo = 1.0e9 + i;
        }
    }
    bool Calcula() {
        int paso = 0;
        return movil->CalculaNavegacion(paso, 0);
    }
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
    std::unique_ptr<TRuta> ruta;
    TDatosMovilMovingMap* movil = nullptr;  // the fleet's own mobile
    TLogPrueba log;
};

// ---- start and reset --------------------------------------------------------------------------------

TEST_F(Navegacion, StartingAtAWaypointFollowsTheRouteFromTheLegEndingThereAndAnOutsideOneDropsIt) {
    TRuta& r = Ruta(4, false);
    // The index is one less than the point headed for: starting at point 0 gives -1, before the
    // first leg, and at point 2 gives 1, the leg from 1 to 2.
    movil->Ini_Navegacion(&r, 0);
    EXPECT_EQ(movil->route, &r);
    EXPECT_EQ(movil->routeIndex, -1.0f);
    EXPECT_TRUE(movil->Hay_Navegacion());

    // Given just the waypoint, the mobile finds that it belongs to the route followed and goes on
    // with that route instead of leaving it.
    movil->Ini_Navegacion(r.GetBaliza(2));
    EXPECT_EQ(movil->route, &r);
    EXPECT_EQ(movil->routeIndex, 1.0f);
    EXPECT_EQ(movil->target, r.GetBaliza(2));
    EXPECT_TRUE(log.Contiene("TDatosMovilMovingMap::Ini_Navegacion (P2)"));

    // A waypoint outside the route: navigation goes on, but towards this one place, with no route.
    TBaliza fuera;
    fuera.coord = En_Nav(0, 5000);
    movil->Ini_Navegacion(&fuera);
    EXPECT_EQ(movil->route, nullptr);
    EXPECT_EQ(movil->target, &fuera);
    EXPECT_EQ(movil->targetSlot, &fuera);
    EXPECT_TRUE(movil->Hay_Navegacion());

    // No route ends route navigation and the target with it; a finished route is not navigated.
    movil->Ini_Navegacion(&r, 3);
    EXPECT_EQ(movil->routeIndex, 2.0f);
    EXPECT_TRUE(
        log.Contiene("TDatosMovilMovingMap::Ini_Navegacion (" + std::string(r.nombre.nom_total()) + ", 3)"));
    // A finished route stays attached to the mobile, yet there is no navigation; callers should
    // ask Hay_Navegacion and not look at the pointer.
    r.acabada = 1;
    EXPECT_FALSE(movil->Hay_Navegacion());
    // The cast picks the overload for routes, which with a null route clears the target too.
    movil->Ini_Navegacion(static_cast<TTrackRutaBase*>(nullptr), 0);
    EXPECT_EQ(movil->route, nullptr);
    EXPECT_EQ(movil->target, nullptr);
    EXPECT_FALSE(movil->Hay_Navegacion());
}

TEST_F(Navegacion, TheOwnTrackLogAndTheRouteAlreadyFollowedChangeNothing) {
    TRuta& r = Ruta(3, false);
    movil->Ini_Navegacion(&r, 2);
    // The route is the one already followed, so the request to start at 0 is ignored: the index
    // stays at 1, where the start at point 2 had put it.
    movil->Ini_Navegacion(&r, 0);
    EXPECT_EQ(movil->routeIndex, 1.0f);

    TVolGPS log_propio(nullptr);
    movil->trackLog = &log_propio;
    // A mobile cannot follow the track it is recording, so the call leaves the earlier route and
    // index alone.
    movil->Ini_Navegacion(&log_propio, 0);
    EXPECT_EQ(movil->route, &r);
    EXPECT_EQ(movil->routeIndex, 1.0f);
    // The log is a local; the mobile must not keep it after the test.
    movil->trackLog = nullptr;
}

TEST_F(Navegacion, AResetClearsEveryDistanceTimeAndTheCalculatedRoutePosition) {
    TRuta& r = Ruta(3, false);
    movil->Ini_Navegacion(&r, 1);
    // This position on the itinerary is stored apart from route and routeIndex, so the reset has
    // to clear both sets.
    movil->Set_Posicion_En_Ruta(&r, 4);
    EXPECT_EQ(movil->routeState.calcRouteIndex, 4);
    // All values are made different from their empty ones first; otherwise the checks below would
    // pass without a reset.
    movil->distToNext = movil->distToEnd = movil->routeDistance = movil->bearingToNext = 12.0f;
    movil->timeToNext = movil->timeToEnd = movil->cruiseTimeToNext = movil->cruiseTimeToEnd = 7.0;
    movil->routeClimb[1] = movil->depths[2] = 3.0f;
    movil->routeState.calcRouteFlag = 1;
    movil->Reset_Navegacion();
    EXPECT_TRUE(log.Contiene("TDatosMovilMovingMap::Reset_Navegacion"));
    EXPECT_EQ(movil->route, nullptr);
    EXPECT_EQ(movil->target, nullptr);
    EXPECT_EQ(movil->targetSlot, nullptr);
    EXPECT_EQ(movil->routeState.calcRoute, nullptr);
    EXPECT_EQ(movil->routeState.calcRouteIndex, -1);
    EXPECT_EQ(movil->routeState.calcRouteFlag, 0);
    for (float v :
         {movil->routeIndex, movil->distToNext, movil->distToEnd, movil->routeDistance, movil->bearingToNext})
        EXPECT_EQ(v, -1.0f);
    for (double v : {movil->timeToNext, movil->timeToEnd, movil->cruiseTimeToNext, movil->cruiseTimeToEnd})
        EXPECT_EQ(v, -1.0);
    // All three slots are checked although one of each was filled, as the reset covers the arrays
    // whole. Climbs and depths use -10 for "none", where distances and times use -1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(movil->routeClimb[i], -10.0f);
        EXPECT_EQ(movil->depths[i], -10.0f);
    }
}

TEST_F(Navegacion, TheFleetStopsNavigationOnEveryMobileAndSetsTheItineraryOfTheCurrentOne) {
    TRuta& r = Ruta(3, false);
    // The fleet passes the position on to its current mobile, here the only one.
    hub->fleet.Set_Posicion_En_Ruta(&r, 2);
    EXPECT_EQ(movil->routeState.calcRoute, &r);
    EXPECT_EQ(movil->routeState.calcRouteIndex, 2);
    movil->Ini_Navegacion(&r, 1);
    // Stopping also empties this setting, so that it no longer names a route as being followed.
    Config()->IsRoutingNow = "route.rte";
    hub->fleet.Para_Navegacion();
    EXPECT_STREQ(Config()->IsRoutingNow.cc_str(), "");
    EXPECT_EQ(movil->route, nullptr);
    EXPECT_EQ(movil->routeState.calcRoute, nullptr);
}

TEST_F(Navegacion, PreviousAndNextPointsFollowTheLegOrTheItinerary) {
    EXPECT_FALSE(movil->Hay_Punto_Anterior());
    EXPECT_FALSE(movil->Hay_Punto_Siguiente());
    TRuta& r = Ruta(4, false);
    movil->Ini_Navegacion(&r, 0);
    struct Caso {
        float indice;
        bool anterior, siguiente;
    };
    // With four points the last leg runs from 2 to 3. Index 2.5 lies on it and has no next point,
    // while -1, before the first leg, has no previous one.
    for (const Caso c :
         {Caso{-1.0f, false, true}, {0.5f, true, true}, {1.5f, true, true}, {2.5f, true, false}}) {
        movil->routeIndex = c.indice;
        EXPECT_EQ(movil->Hay_Punto_Anterior(), c.anterior) << c.indice;
        EXPECT_EQ(movil->Hay_Punto_Siguiente(), c.siguiente) << c.indice;
    }
    // A calculated road route counts in its itinerary.
    r.Set_Camino(new TCaminoOnRoad());
    ASSERT_TRUE(r.Es_Ruta_Calculada());
    // The same 0.5 gave true for both on the plain route. Now it no longer counts, and without a
    // position in the itinerary there is neither a previous nor a next point.
    movil->routeIndex = 0.5f;
    EXPECT_FALSE(movil->Hay_Punto_Anterior());
    EXPECT_FALSE(movil->Hay_Punto_Siguiente());
    // Positions in the itinerary are whole numbers from 0 to 3 here: the first lacks a previous
    // point and the last a next one.
    for (const auto& [indice, anterior, siguiente] :
         {std::tuple{0, false, true}, {2, true, true}, {3, true, false}}) {
        movil->Set_Posicion_En_Ruta(&r, indice);
        EXPECT_EQ(movil->Hay_Punto_Anterior(), anterior) << indice;
        EXPECT_EQ(movil->Hay_Punto_Siguiente(), siguiente) << indice;
    }
}

TEST_F(Navegacion, TheNextRouteWaypointIsOfferedWithinTheRadiusOrTenPercentMore) {
    TRuta& r = Ruta(4, false);
    movil->Ini_Navegacion(&r, 1);
    movil->target = r.GetBaliza(1);
    // On the leg from point 0 to point 1, heading for point 1, which is the waypoint that may be
    // offered.
    movil->routeIndex = 0.6f;
    struct Caso {
        int algoritmo;
        float distancia;
        bool ofrecida;
    };
    // Algorithm 0 takes 54 m and refuses 56 m, which fits a radius of 50 m plus ten percent, 55 m.
    // Algorithm 2 takes 49 m and refuses 52 m, so it has no such margin. A distance of 0 offers
    // nothing.
    for (const Caso c : {Caso{0, 54.0f, true},
                         {0, 56.0f, false},
                         {1, 54.0f, true},
                         {2, 49.0f, true},
                         {2, 52.0f, false},
                         {0, 0.0f, false}}) {
        Config()->Algoritmo_Rutas = c.algoritmo;
        movil->distToNext = c.distancia;
        EXPECT_EQ(hub->fleet.Siguiente_Baliza_Ruta(), c.ofrecida ? r.GetBaliza(1) : nullptr)
            << c.algoritmo << " " << c.distancia;
    }
    // In on-road mode only a target with attachments is followed on.
    Config()->Algoritmo_Rutas = 0;
    // Well within the radius, so the refusal that follows is due to the on-road mode and not to
    // the distance.
    movil->distToNext = 30.0f;
    Config()->OffRoadOnRoadMode = 1;
    EXPECT_EQ(hub->fleet.Siguiente_Baliza_Ruta(), nullptr);
    // An empty set of attachments is enough for the target to be followed on.
    r.GetBaliza(1)->CreateContenedor();
    EXPECT_EQ(hub->fleet.Siguiente_Baliza_Ruta(), r.GetBaliza(1));
}

TEST_F(Navegacion, ThePoiCacheOffersASlotForEachListedPoiTypeAndTheFirst) {
    EXPECT_EQ(movil->Cache_Poi_Ruta(0), nullptr);
    TRuta& r = Ruta(3, false);
    movil->Ini_Navegacion(&r, 1);
    // The slots belong to the route and not to the mobile, so the addresses themselves can be
    // compared.
    const TCachePosicion* caches = r.Get_Cache_Posicion(true);
    EXPECT_EQ(movil->Cache_Poi_Ruta(0), &caches[0]);
    EXPECT_EQ(movil->Cache_Poi_Ruta(1), nullptr);
    // The text is assigned through the base type and then read into the list by Lee_Lista; the
    // text alone does not change the list.
    static_cast<TstringConfig&>(Config()->DistToNext_Poi_Types) = "fuel,food";
    Config()->DistToNext_Poi_Types.Lee_Lista();
    // Two types give slots 1 and 2 beside slot 0, which exists without any type. Index 3 is past
    // the end and -1 before it, and both give null.
    EXPECT_EQ(movil->Cache_Poi_Ruta(2), &caches[2]);
    EXPECT_EQ(movil->Cache_Poi_Ruta(3), nullptr);
    EXPECT_EQ(movil->Cache_Poi_Ruta(-1), nullptr);
}

TEST_F(Navegacion, AdvancingMovesTheItineraryPositionAndHoldsTheSearchForThreeSeconds) {
    TRuta& r = Ruta(3, true);
    movil->Ini_Navegacion(&r, 1);
    movil->Set_Posicion_En_Ruta(&r, 1);
    // Raised beforehand, to show that advancing lowers it again.
    movil->routeState.calcRouteFlag = 1;
    movil->Avanza_Navegacion(1);
    EXPECT_EQ(movil->routeState.calcRouteIndex, 2);
    EXPECT_EQ(movil->routeState.calcRouteFlag, 0);
    // Three seconds in milliseconds after the current tick, kept in 32 bits, hence the cast.
    EXPECT_EQ(movil->searchHoldUntil, static_cast<uint32_t>(tick_nav + 3000));
    // Without a position in the itinerary, advancing works on routeIndex instead. A step of 0 from
    // -3 gives -1, the lowest index there is.
    movil->Set_Posicion_En_Ruta(nullptr, -1);
    movil->routeIndex = -3.0f;
    movil->Avanza_Navegacion(0);
    EXPECT_EQ(movil->routeIndex, -1.0f);
}

// ---- where the mobile stands ------------------------------------------------------------------------------

TEST_F(Navegacion, AFixBesideAnOnRoadRouteIsShownOnItWithinTheMagnetDistance) {
    Config()->OffRoadOnRoadMode = 1;
    TRuta& r = Ruta(3, true);
    movil->Ini_Navegacion(&r, 1);
    movil->bearing = 0;  // northward, along the road
    movil->stopped = 1;
    // Beside the middle of the first leg, 25 m to the east, with both fixes at the same place as
    // the mobile is stopped.
    Posicion(550, 25, 0);
    // The mobile is 25 m from the road, so a magnet of 30 m draws it onto the route and one of 20
    // m does not. The distances checked below are the same in both rounds: the magnet changes just
    // the position shown.
    for (const auto& [iman, en_ruta] : {std::pair{30, true}, {20, false}}) {
        Config()->OnRoadMagnet_RouteDist = iman;
        ASSERT_TRUE(Calcula());
        EXPECT_NEAR(movil->distToRoute, 25.0f, 0.5f);
        // The half says "between points 0 and 1" and is not a fraction of the leg, which would be
        // 0.55 at 550 m. The place along the road is in routeDistance.
        EXPECT_NEAR(movil->routeIndex, 0.5f, 1e-6);
        EXPECT_NEAR(movil->routeDistance, 550.0f, 1.0f);
        EXPECT_NEAR(Diferencia_Angulos(movil->routeBearing, 0.0f), 0.0f, 0.01f);
        // On a road the target is the mobile's own copy, placed at the point of the route beside
        // the mobile and named after the next waypoint.
        EXPECT_EQ(movil->target, &movil->targetCopy);
        EXPECT_STREQ(movil->targetCopy.GetSubString(0).c_str(), "P1");
        // The way back to the road counts: 1000 - 550 = 450 m along the leg and 25 m beside it.
        // The distance to the end adds the second leg, 1000 m.
        EXPECT_NEAR(movil->distToNext, 475.0f, 1.0f);
        EXPECT_NEAR(movil->distToEnd, 1475.0f, 2.0f);
        TPuntoCoord p;
        // With 1 as second argument the point on the route is returned if the magnet reaches it,
        // otherwise the fix.
        movil->Ultimo(p, 1, false, false);
        EXPECT_EQ(p == movil->targetCopy.coord, en_ruta) << iman;
        EXPECT_EQ(p == En_Nav(550, 25), !en_ruta) << iman;
        // Without a choice the fix itself.
        movil->Ultimo(p, 0, false, false);
        EXPECT_EQ(p, En_Nav(550, 25));
    }
}

TEST_F(Navegacion, FixesBeyondTheRecalculationDistanceCountOffCourseUntilOneIsBack) {
    Config()->Dist_To_Recalc_OnRoad = 50;
    TRuta& r = Ruta(3, true);
    movil->Ini_Navegacion(&r, 1);
    movil->bearing = 0;
    for (int i = 1; i <= 3; ++i) {
        // 60 m beside the road, beyond the 50 m set above, and 50 m further on each time: 350, 400
        // and 450 m. Each calculation adds one to the count.
        Posicion(300 + 50 * i, 60, 50);
        ASSERT_TRUE(Calcula());
        EXPECT_NEAR(movil->distToRoute, 60.0f, 0.5f);
        EXPECT_EQ(movil->offCourseCount, i);
    }
    // One fix 5 m from the road is enough to bring the count to 0; it does not go down step by
    // step.
    Posicion(600, 5, 50);
    ASSERT_TRUE(Calcula());
    EXPECT_EQ(movil->offCourseCount, 0);
}

// On the road and moving, the course is the verdict: against the route's direction each fix counts
// off course; a fix along it again is on course, and the count of consecutive verdicts starts over.
// A count left standing would have the route recalculated every few seconds on the road it follows.
TEST_F(Navegacion, OnRoadACourseAlongTheRouteAgainEndsTheOffCourseCount) {
    Config()->OffRoadOnRoadMode = 1;
    TRuta& r = Ruta(3, true);
    movil->Ini_Navegacion(&r, 1);
    movil->speed = 10.0f;
    movil->bearing = static_cast<float>(M_PI);  // southward, against the road
    for (int i = 1; i <= 2; ++i) {
        // Exactly on the road, so the distance cannot be the reason for counting; the southward
        // course is.
        Posicion(300 + 50 * i, 0, 10);
        ASSERT_TRUE(Calcula());
        // A negative bearing means that the route's direction is not known, and then there would
        // be nothing to compare the course with.
        ASSERT_GE(movil->routeBearing, 0.0f);
        EXPECT_EQ(movil->offCourseCount, i);
    }
    // Just the course changes, to north; the next fix lies on the same road as the earlier ones.
    movil->bearing = 0;
    Posicion(450, 0, 10);
    ASSERT_TRUE(Calcula());
    EXPECT_EQ(movil->offCourseCount, 0);
}

TEST_F(Navegacion, TheTimesToATargetFollowTheAverageSpeed) {
    TBaliza destino;
    destino.coord = En_Nav(1000, 0);
    movil->Ini_Navegacion(&destino);
    Config()->CruiseSpeed = 4.0f;
    // The last two fixes are 5 m and 1 s apart, an average of 5 m/s: 1000 m take 200 s. The cruise
    // time uses the setting instead, 1000 / 4 = 250 s.
    Posicion(0, 0, 5);
    ASSERT_TRUE(Calcula());
    EXPECT_NEAR(movil->distToNext, 1000.0f, 1.0f);
    EXPECT_NEAR(movil->distToEnd, 1000.0f, 1.0f);
    EXPECT_NEAR(movil->timeToNext, 200.0, 1.0);
    EXPECT_NEAR(movil->cruiseTimeToNext, 250.0, 0.5);
    EXPECT_NEAR(Diferencia_Angulos(movil->bearingToNext, 0.0f), 0.0f, 0.001f);
    // There is no route, so the distance to it stays at its empty value.
    EXPECT_EQ(movil->distToRoute, -1.0f);
    EXPECT_EQ(movil->targetSlot, &destino);
    // With no movement between the fixes the average speed is 0; the times become -1, unknown, and
    // no division by zero shows through.
    Posicion(0, 0, 0);
    ASSERT_TRUE(Calcula());
    EXPECT_EQ(movil->timeToNext, -1.0);
    EXPECT_EQ(movil->timeToEnd, -1.0);
    EXPECT_EQ(movil->Destino_Pos(), destino.coord);
}

// The end of a route with legs, whether its legs were read with it or it was calculated over the
// roads (with its itinerary): the last point has no leg of its own and is reached within 20 m.
TEST_F(Navegacion, TheEndOfARouteClearsItAndACalculatedOneKeepsItsItinerary) {
    for (const bool calculada : {false, true}) {
        SCOPED_TRACE(calculada ? "calculated over the roads" : "legs read with it");
        TRuta& r = Ruta(2, true);
        // The same two points and leg as in the other round; the itinerary is the one difference
        // between them.
        if (calculada) r.Set_Camino(new TCaminoOnRoad());
        ASSERT_EQ(r.Es_Ruta_Calculada(), calculada);
        Sonidos_Grabados().Borra();
        Config()->Change_Waypoint_Alarm = true;
        movil->Reset_Navegacion();
        movil->Ini_Navegacion(&r, 1);
        movil->bearing = 0;
        // 100 m before the end, which puts the mobile on the leg; neither the route nor the sounds
        // change yet.
        Posicion(900, 0, 10);
        ASSERT_TRUE(Calcula());
        EXPECT_EQ(movil->route, &r);
        EXPECT_TRUE(Sonidos_Grabados().Pedidos().empty());
        // 25 m short the end is not reached yet.
        Posicion(975, 0, 10);
        ASSERT_TRUE(Calcula());
        EXPECT_EQ(movil->route, &r);
        // Within 20 m of the last point the end is reached, and arriving there is announced.
        Posicion(985, 0, 10);
        ASSERT_TRUE(Calcula());
        EXPECT_EQ(movil->route, nullptr);
        EXPECT_EQ(movil->target, nullptr);
        EXPECT_EQ(movil->routeIndex, -1.0f);
        EXPECT_FALSE(movil->Hay_Navegacion());
        // The end point has no sound of its own, so the alarm file is the whole list.
        EXPECT_EQ(Ficheros(0), std::vector<std::string>{"Alarm1.wav"});

        movil->Ini_Navegacion(&r, 1);
        // The second drive has a position in the itinerary. Reaching the end takes away the route
        // as before, but this position stays and its flag is set to 1, so the itinerary can still
        // be shown.
        movil->Set_Posicion_En_Ruta(&r, 1);
        Posicion(900, 0, 10);
        ASSERT_TRUE(Calcula());
        Posicion(985, 0, 10);
        ASSERT_TRUE(Calcula());
        EXPECT_EQ(movil->route, nullptr);
        EXPECT_EQ(movil->routeState.calcRoute, &r);
        EXPECT_EQ(movil->routeState.calcRouteFlag, 1);
        // Clears the itinerary position that the arrival left, before the next round replaces the
        // route it points to.
        movil->Reset_Navegacion();
    }
}

// ---- announcements ----------------------------------------------------------------------------------------

TEST_F(Navegacion, AnApproachIsAnnouncedByTheWaypointsSoundAndAnArrivalByTheAlarm) {
    TRuta& r = Ruta(3, false);
    movil->Ini_Navegacion(&r, 1);
    TBaliza& w = *r.GetBaliza(1);
    // Without attachments an approach says nothing, an arrival nothing without the alarm.
    movil->Anuncia_Baliza(&w, false, 200.0f);
    movil->Anuncia_Baliza(&w, true, 0);
    EXPECT_TRUE(Sonidos_Grabados().Pedidos().empty());

    w.CreateContenedor();
    // The sound belongs to the waypoint; the warning added below says at what distance it is to be
    // played.
    w.contenedor->Anyade_Fichero("bell.wav", "", kAdjuntoSonido);
    TAvisoProximidad aviso;
    aviso.distancia = 150.0f;
    w.contenedor->avisos.Anyade(aviso);
    movil->speed = 10.0f;
    // Far outside the warning at 150 m, so nothing is said and the warning stays available.
    movil->Anuncia_Baliza(&w, false, 900.0f);
    EXPECT_TRUE(Sonidos_Grabados().Pedidos().empty());
    // Played 10 m before the distance set: at 10 m/s that is one second early.
    movil->Anuncia_Baliza(&w, false, 160.0f);
    ASSERT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);
    EXPECT_EQ(Ficheros(0), std::vector<std::string>{"bell.wav"});
    EXPECT_EQ(Sonidos_Grabados().Pedidos()[0].prioridad, 3);
    // The warning is spent.
    movil->Anuncia_Baliza(&w, false, 120.0f);
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);

    Sonidos_Grabados().Borra();
    TBaliza& fin = *r.GetBaliza(2);
    Config()->Change_Waypoint_Alarm = true;
    // This point has no attachments, so the arrival is announced by the alarm alone.
    movil->Anuncia_Baliza(&fin, true, 0);
    ASSERT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);
    EXPECT_EQ(Ficheros(0), std::vector<std::string>{"Alarm1.wav"});
    // A sound that is neither wav nor OGG is not played.
    Config()->Nombre_Fitx_Alarma2 = "alarm.mp3";
    movil->Anuncia_Baliza(&fin, true, 0);
    // The count is still that of the earlier arrival.
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);
}

// Phrases named after what they say.
class TFrasesPrueba : public IFrasesGuia {
  public:
    // Offers no phrase for codes, so the lists contain distances, numbered phrases and the
    // waypoints' own sounds.
    bool Anyade_Codigo(Vector<TStringNomFitx>&, int, int) override { return false; }
    bool Anyade_Distancia(Vector<TStringNomFitx>& frases, double metros) override {
        DString t("dist");
        // Cut to whole metres, so that the expected file name is simple: 850.0 gives "dist850".
        t << static_cast<int>(metros);
        frases.Anyade(TStringNomFitx(t));
        return true;
    }
    bool Anyade_Frase(Vector<TStringNomFitx>& frases, int n) override {
        DString t("frase");
        t << n;
        frases.Anyade(TStringNomFitx(t));
        return true;
    }
};

// A far approach says its distance first; a successor close behind is joined with "then" only when the
// warning taken asks for it: the last warning before a point does not, as the successor's own warning
// follows (at the end of a drive, the arrival said on its own a moment later).
TEST_F(Navegacion, AFarApproachSaysTheDistanceFirstAndChainsASuccessorCloseBehindWhenItsWarningJoins) {
    const struct {
        // Goes into the warning's code: 1 asks for the successor to be joined, 0 does not.
        int enlace;
        std::vector<std::string> dicho;
    } casos[] = {{1, {"dist850", "bell.wav", "frase600", "gong.OGG"}}, {0, {"dist850", "bell.wav"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enlace);
        // Each round must find its own list at position 0, and the recorder still has that of the
        // round before.
        Sonidos_Grabados().Borra();
        ruta = std::make_unique<TRuta>(nullptr);
        ruta->Anyade_Punto(En_Nav(0, 0), "A");
        ruta->Anyade_Punto(En_Nav(1000, 0), "B");
        // 200 m behind the previous point, near enough to be joined. Without that, both rounds
        // would give the same list.
        ruta->Anyade_Punto(En_Nav(1200, 0), "C");
        TBaliza& b = *ruta->GetBaliza(1);
        b.CreateContenedor();
        b.contenedor->Anyade_Fichero("bell.wav", "", kAdjuntoSonido);
        TAvisoProximidad aviso;
        aviso.distancia = 850.0f;
        aviso.codigo = c.enlace;
        b.contenedor->avisos.Anyade(aviso);
        ruta->GetBaliza(2)->CreateContenedor();
        // The extension is in capitals on purpose: it must count as a sound all the same.
        ruta->GetBaliza(2)->contenedor->Anyade_Fichero("gong.OGG", "", kAdjuntoSonido);
        movil->Ini_Navegacion(ruta.get(), 1);
        movil->speed = 10.0f;
        TFrasesPrueba frases;
        Pon_Frases_Guia(&frases);
        // Called at 860 m, but the distance said is 850.
        movil->Anuncia_Baliza(&b, false, 860.0f);
        // The phrases are a local, so they are withdrawn right after use, and before the ASSERT
        // below, which could leave the test with the pointer still set.
        Pon_Frases_Guia(nullptr);
        ASSERT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);
        EXPECT_EQ(Ficheros(0), c.dicho);
        // Priority 1 for this far warning; the near one in the test above had 3.
        EXPECT_EQ(Sonidos_Grabados().Pedidos()[0].prioridad, 1);
    }
}

// ---- extrapolation along the route ------------------------------------------------------------------------

TEST_F(Navegacion, TheRoutePositionGlidesBySpeedElapsedTimeAndLookAhead) {
    TRuta& r = Ruta(3, true);
    struct Caso {
        const char* nombre;
        bool con_ruta;
        float velocidad;
        float fuera;
        int tipo;
        bool movido;
        // Tells which way the function ended, so a refusal for the wrong reason is noticed too.
        int codigo;
        // Speed by time: 20 m/s over 0.5 s elapsed and 1 s ahead is 30 m. A replay has no look
        // ahead and moves 20 * 0.5 = 10 m.
        double avance;
    } casos[] = {
        {"20 m/s, 500 ms and 1000 ms ahead", true, 20.0f, 5.0f, 0, true, 1338, 30.0},
        {"a replay looks no further", true, 20.0f, 5.0f, 3, true, 1338, 10.0},
        {"below 10 km/h", true, 2.5f, 5.0f, 0, false, 1334, 0},
        {"25 m off the route", true, 20.0f, 25.0f, 0, false, 1331, 0},
        {"without a route", false, 20.0f, 5.0f, 0, false, 1340, 0},
    };
    for (const Caso& c : casos) {
        movil->Reset_Navegacion();
        // The position fields are filled after this call, since starting or resetting navigation
        // puts them back to their empty values.
        if (c.con_ruta) movil->Ini_Navegacion(&r, 1);
        movil->sourceKind = c.tipo;
        // The slow case has 2.5 m/s, which is 9 km/h and so under the limit of 10.
        movil->speed = c.velocidad;
        movil->routeIndex = 0.5f;
        movil->routeDistance = 300.0f;
        movil->distToRoute = c.fuera;
        movil->targetCopy.coord = En_Nav(300, 0);
        Recorrido(300, c.velocidad);
        int codigo = 0;
        EXPECT_EQ(movil->Extrapola(500, codigo), c.movido) << c.nombre;
        EXPECT_EQ(codigo, c.codigo) << c.nombre;
        if (!c.movido) continue;
        // The shown distance is a field of its own, so the position glides without altering the
        // one calculated from the fix.
        EXPECT_NEAR(movil->routeDistanceShown, 300.0 + c.avance, 0.01) << c.nombre;
        EXPECT_NEAR(TPuntoCoord::Distancia(movil->targetCopy.coord, En_Nav(300 + c.avance, 0), 1), 0, 0.2)
            << c.nombre;
        // The leg ends at 1000 m, so from 300 m with an advance of 30 m there are 670 m left.
        EXPECT_NEAR(movil->distToNext, 1000.0 - 300.0 - c.avance, 0.5) << c.nombre;
    }
    // Beyond one second only on a known road.
    movil->Ini_Navegacion(&r, 1);
    movil->sourceKind = 0;
    movil->speed = 20.0f;
    movil->routeIndex = 0.5f;
    movil->distToRoute = 5.0f;
    int codigo = 0;
    // 1500 ms is over the limit of one second and is refused with a code of its own.
    EXPECT_FALSE(movil->Extrapola(1500, codigo));
    EXPECT_EQ(codigo, 1330);
}

TEST_F(Navegacion, TheViewsTimerExtrapolatesOnlyInOnRoadModeAfterALocation) {
    TRuta& r = Ruta(3, true);
    movil->Ini_Navegacion(&r, 1);
    movil->speed = 20.0f;
    movil->routeIndex = 0.5f;
    movil->routeDistance = 300.0f;
    movil->distToRoute = 5.0f;
    Recorrido(300, 20.0f);
    // The time elapsed is measured from this tick; moving tick_nav by 500 gives half a second, as
    // in the first case of the test above.
    movil->lastLocateTick = static_cast<uint32_t>(tick_nav);
    tick_nav += 500;
    // All the rest is ready for a movement, so the refusal comes from the mode, which the next
    // line switches on.
    EXPECT_FALSE(movil->Timer_Play());
    Config()->OffRoadOnRoadMode = 1;
    EXPECT_TRUE(movil->Timer_Play());
    // 300 m plus 20 m/s over 0.5 s elapsed and 1 s ahead.
    EXPECT_NEAR(movil->routeDistanceShown, 330.0, 0.01);
    // Zero means that the mobile has not been located yet, not a very old tick, so there is
    // nothing to extrapolate from.
    movil->lastLocateTick = 0;
    EXPECT_FALSE(movil->Timer_Play());
}

}  // namespace
