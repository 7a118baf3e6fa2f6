// The route search: its distance and cost model, its optimality against Boost's Dijkstra on road
// grids, and the driver's answers: snap failures, straight routes, a leg on one arc, no path,
// cancellation and the route points it builds.
#include <gtest/gtest.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <random>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "routing/network/tests/red_prueba.h"
#include "routing/router/contexto_routing.h"
#include "routing/router/motor_routing.h"
#include "routing/search/busqueda_ruta.h"
#include "routing/search/tests/rejilla_prueba.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

using namespace prueba_red;
using namespace prueba_busqueda;

namespace {

TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    Grados_a_Interno(lon, p.lon);
    Grados_a_Interno(lat, p.lat);
    return p;
}

// Language lines read as their section and number.
class TIdiomaLineas : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        return DString((std::string(seccion) + ":" + std::to_string(linea)).c_str());
    }
};
TIdiomaLineas g_idioma;

class BusquedaTest : public ::testing::Test {
  protected:
    // Route points measure their extent through the datums of the program folder.
    static void SetUpTestSuite() {
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void SetUp() override {
        SetServiciosIdioma(&g_idioma);
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Reinicia();
    }
    void TearDown() override { SetServiciosIdioma(nullptr); }
};

// A grid written as a section, read back and set as the router's only network.
struct TRed {
    TRejilla rejilla;
    std::unique_ptr<TSeccion> seccion;
    std::unique_ptr<TMotorRouting> router;
    TRed(int ancho, int alto, uint32_t semilla, const std::string& nombre) : rejilla(Rejilla(ancho, alto, semilla)) {
        seccion = std::make_unique<TSeccion>(nombre, Seccion({&rejilla.grafo}, TOpcionesRed()));
        router = std::make_unique<TMotorRouting>(nullptr);
        if (seccion->ok) router->Set_Redes(0, &seccion->Red(), &seccion->Red());
    }
};

TAjustesBusqueda Ajustes(int algoritmo, int vehiculo = 0, int flags = 28) {
    TAjustesBusqueda a;
    a.algoritmo = algoritmo;
    a.vehiculo = vehiculo;
    a.flags = flags;
    return a;
}

TEST(DistanciaRed, MeasuresLatitudeInFullAndLongitudeByElevenSixteenths) {
    const int32_t grado = int32_t(1073741824.0 / 180.0);
    struct Caso {
        int32_t xa, ya, xb, yb;
        int modo;
        double metros;
    } casos[] = {
        {0, 0, 0, grado / 100, 5, 1111.5},                       // 0.01 degree of latitude
        {0, 0, 16 * (grado / 1600), 0, 5, 1111.5 * 11 / 16},     // longitude scaled by 11/16
        {0, 0, grado / 100, grado / 100, 5, 1111.5 * 27 / 16},   // mode 5 adds the two axes
        {0, 0, 0, grado, 2, 111150},                              // the Euclidean form, in 2^16-unit steps
        {0, 0, 0, grado / 100, 2, 0},                             // ... so below 1.2 km it reads 0
        {0, 0, 3 * 16 * (grado / 16), 4 * grado, 2, 111150 * 4.5006},  // hypot(4, 3 x 11 / 16) degrees
        // Across the whole range: the 64-bit sums do not wrap.
        {-180 * grado, -90 * grado, 180 * grado, 90 * grado, 5, 20003931.0 + 40007862.0 * 11 / 16},
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(Distancia_Red(c.xa, c.ya, c.xb, c.yb, c.modo), c.metros, c.metros * 0.002 + 2) << c.modo;
}

TEST_F(BusquedaTest, ArcCostsFollowTheProfilesAlgorithm) {
    TRed red(2, 2, 1, "costes.net");
    ASSERT_TRUE(red.seccion->ok);
    struct Caso {
        int algoritmo, k, tipo;
        bool cerca;
        uint32_t metros;
        int32_t coste;
    } casos[] = {
        {2, 10, -3, false, 100, 3200},  // shortest: an avoided arc costs 32 times its length
        {2, 10, -2, false, 100, 800},
        {2, 10, -1, false, 100, 200},
        {2, 10, 4, false, 100, 100},    // shortest: the length itself
        {2, 1, -9, false, 100, 100},    // shortest: a traffic override changes nothing
        {1, 10, -3, false, 100, 400},   // fastest: avoided arcs cost 4 times
        {1, 1, -9, false, 100, 1000},   // fastest: override 6 costs ten times
        {1, 1, -4, false, 100, 40},
        {1, 1, -2, false, 101, 50},     // halved by a shift
        {1, 10, 1, false, 90, 10},      // divisor 10 - 1
        {1, 10, 4, false, 280, 10},     // divisor 10 + 18
        {1, 10, 4, true, 200, 10},      // near the end: divisor 10 + 10
        {1, 31, 4, false, 20, 2},       // a cost that rounds to 0 counts 2
    };
    for (const Caso& c : casos) {
        TContextoBusqueda ctx(*red.router, 32, Ajustes(c.algoritmo));
        EXPECT_EQ(ctx.Coste_Arco(c.metros, c.k, c.tipo, c.cerca), c.coste) << c.algoritmo << " " << c.tipo;
    }
}

TEST_F(BusquedaTest, ArcTypesFollowClassesVehicleAndOverrides) {
    TRed red(2, 2, 1, "tipos.net");
    ASSERT_TRUE(red.seccion->ok);
    struct Caso {
        int vehiculo, flags, k, clase, nivel;
        int tipo, k_fuera;
    } casos[] = {
        {0, 28, -7, 1, 0, 0, 0},    // override 7 closes the arc
        {0, 28, -6, 1, 0, -9, 1},   // override 6: type -9 at speed code 1
        {0, 28, 0, 1, 0, 0, 0},     // speed code 0 is impassable
        {0, 32, 0, 1, 0, 1, 1},     // ... unless bit 5 lets it pass at code 1
        {0, 28, 10, 7, 0, 1, 10},   // unpaved allowed by bit 4 in profile 0
        {0, 12, 10, 7, 0, -3, 10},  // unpaved avoided without bit 4
        {0, 28, 10, 0, 0, -1, 10},  // a pedestrian avoids class 0
        {2, 28, 10, 1, 0, 4, 10},   // a car: 4 - the arrival level
        {2, 28, 10, 1, 3, 1, 10},
        {2, 28, 40, 1, 0, 4, 32},   // speed codes are capped
    };
    for (const Caso& c : casos) {
        TContextoBusqueda ctx(*red.router, 32, Ajustes(1, c.vehiculo, c.flags));
        int k = c.k;
        EXPECT_EQ(ctx.Evalua_Arco(k, c.clase, c.nivel, false), c.tipo) << c.k << " class " << c.clase;
        EXPECT_EQ(k, c.k_fuera) << c.k << " class " << c.clase;
    }
}

// The search's cost between two nodes in shortest mode, or -1 when it finds none.
// megas: the block cache's "Routing_Block_Cache" (0: the machine's default).
float Coste(TMotorRouting& router, int32_t a, int32_t b, int megas = 0) {
    TBusquedaRuta busca(router);
    busca.ajustes = Ajustes(2);
    busca.ajustes.megas_cache = megas;
    TRuta ruta;
    float coste = -1;
    DString error;
    if (!busca.Busca_Camino(a, b, -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1)) return -1;
    return coste;
}

TEST_F(BusquedaTest, ShortestCostsEqualBoostDijkstraOnGrids) {
    using Grafo = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, int32_t>>;
    for (uint32_t semilla : {7u, 11u}) {
        TRed red(24, 18, semilla, "optimo_" + std::to_string(semilla) + ".net");
        ASSERT_TRUE(red.seccion->ok);
        const TRejilla& r = red.rejilla;
        Grafo g(r.grafo.nodos.size());
        for (const auto& a : r.arcos) boost::add_edge(size_t(a.a), size_t(a.b), a.metros, g);
        std::mt19937 azar(semilla);
        std::uniform_int_distribution<int32_t> nodo(1, r.ancho * r.alto);
        for (int par = 0; par < 6; ++par) {
            const int32_t s = nodo(azar), t = nodo(azar);
            std::vector<int32_t> d(boost::num_vertices(g));
            boost::dijkstra_shortest_paths(g, size_t(s), boost::distance_map(d.data()));
            EXPECT_EQ(Coste(*red.router, s, t), float(d[size_t(t)])) << s << " -> " << t;
        }
    }
}

// A route across more blocks than the handheld's 30 decodes each block once with the default
// setting: the cache is sized in bytes for the machine, not in blocks.
// The cost of the shortest route between two nodes of a grid by Boost Graph's Dijkstra.
float Coste_Boost(const TRejilla& r, int32_t a, int32_t b) {
    using Grafo = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, int32_t>>;
    Grafo g(r.grafo.nodos.size());
    for (const auto& x : r.arcos) boost::add_edge(size_t(x.a), size_t(x.b), x.metros, g);
    std::vector<int32_t> d(boost::num_vertices(g));
    boost::dijkstra_shortest_paths(g, size_t(a), boost::distance_map(d.data()));
    return float(d[size_t(b)]);
}

TEST_F(BusquedaTest, ARouteOverManyBlocksDecodesEachBlockOnce) {
    TRejilla r = Rejilla(40, 40, 5);
    TOpcionesRed o;
    o.nodos_bloque = 16;
    TSeccion s("muchos_bloques.net", Seccion({&r.grafo}, o));
    ASSERT_TRUE(s.ok);
    ASSERT_GE(s.Red().Num_Bloques(), 90);
    TMotorRouting router(nullptr);
    router.Set_Redes(0, &s.Red(), &s.Red());
    const int32_t a = r.Nodo(0, 0), b = r.Nodo(39, 39);
    const float boost = Coste_Boost(r, a, b);
    EXPECT_EQ(Coste(router, a, b), boost);
    // The search released its blocks at the end, every one kept decoded for the next search.
    EXPECT_GT(Cache_Bloques_Red::guardados.size(), size_t(30));
    EXPECT_EQ(Cache_Bloques_Red::decodificados, int64_t(Cache_Bloques_Red::guardados.size()));
    // The same route again decodes nothing.
    EXPECT_EQ(Coste(router, a, b), boost);
    EXPECT_EQ(Cache_Bloques_Red::decodificados, int64_t(Cache_Bloques_Red::guardados.size()));
}

// A cache smaller than a route's blocks lets blocks go during the search; the search keeps what it
// read, so each block is decoded once and the route is still the optimal one.
TEST_F(BusquedaTest, ACacheSmallerThanARouteDecodesEachBlockOnceInTheSearch) {
    TRejilla r = Rejilla(120, 120, 9);
    TOpcionesRed o;
    o.nodos_bloque = 16;
    TSeccion s("cache_pequena.net", Seccion({&r.grafo}, o));
    ASSERT_TRUE(s.ok);
    ASSERT_GE(s.Red().Num_Bloques(), 800);
    TMotorRouting router(nullptr);
    router.Set_Redes(0, &s.Red(), &s.Red());
    const int32_t a = r.Nodo(0, 0), b = r.Nodo(119, 119);
    // 1 MB, the least the setting gives: fewer bytes than the route's blocks.
    EXPECT_EQ(Coste(router, a, b, 1), Coste_Boost(r, a, b));
    // The budget held fewer blocks than the search read, and none was decoded twice.
    EXPECT_LT(Cache_Bloques_Red::guardados.size(), size_t(s.Red().Num_Bloques()) / 2);
    EXPECT_GT(Cache_Bloques_Red::decodificados, int64_t(s.Red().Num_Bloques()) / 2);
    EXPECT_LE(Cache_Bloques_Red::decodificados, int64_t(s.Red().Num_Bloques()));
}

TEST_F(BusquedaTest, ThePathRunsFromStartToEndWithEachArcOnTheNodeItLeaves) {
    TRed red(5, 5, 3, "camino.net");
    ASSERT_TRUE(red.seccion->ok);
    TBusquedaRuta busca(*red.router);
    busca.ajustes = Ajustes(2);
    TRuta ruta;
    float coste = 0;
    DString error;
    const int32_t a = red.rejilla.Nodo(0, 0), b = red.rejilla.Nodo(4, 3);
    ASSERT_TRUE(busca.Busca_Camino(a, b, -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1));
    const TCaminoOnRoad& c = *ruta.Get_Camino();
    ASSERT_EQ(c.Num(), 8);  // 4 + 3 steps on a grid
    EXPECT_EQ(c[0].nodo, a);
    EXPECT_EQ(c[c.Num() - 1].nodo, b);
    EXPECT_EQ(c[c.Num() - 1].arco_salida, -1);
    EXPECT_EQ(c[c.Num() - 1].longitud, 0.0f);
    double suma = 0;
    for (int i = 0; i + 1 < c.Num(); ++i) {
        // Each point's arc leads to the next point.
        EXPECT_GE(red.router->Arco_Entre(c[i].nodo, c[i + 1].nodo), 1) << i;
        suma += c[i].longitud;
    }
    EXPECT_EQ(suma, double(coste));
    // Equal ends give a one-point path without a search.
    ASSERT_TRUE(busca.Busca_Camino(a, a, -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1));
    EXPECT_EQ(ruta.Get_Camino()->Num(), 1);
}

TEST_F(BusquedaTest, ABannedTurnForcesADetour) {
    // 1 - 2 - 3 in a row, 4 - 5 - 6 below; arriving at 2 from 1, turning down to 5 is banned.
    TRejilla r = Rejilla(3, 2, 5);
    TNodoGrafo& dos = r.grafo.nodos[2];
    int hacia_1 = -1, hacia_5 = -1;
    for (size_t i = 0; i < dos.arcos.size(); ++i) {
        if (dos.arcos[i].destino == 1) hacia_1 = int(i);
        if (dos.arcos[i].destino == 5) hacia_5 = int(i);
    }
    ASSERT_GE(hacia_1, 0);
    ASSERT_GE(hacia_5, 0);
    dos.arcos[size_t(hacia_5)].giros = uint16_t(0xFFFF & ~(3u << (2 * hacia_1)));
    TSeccion s("giro.net", Seccion({&r.grafo}, TOpcionesRed()));
    ASSERT_TRUE(s.ok);
    TMotorRouting router(nullptr);
    router.Set_Redes(0, &s.Red(), &s.Red());
    TBusquedaRuta busca(router);
    busca.ajustes = Ajustes(2);
    TRuta ruta;
    float coste = 0;
    DString error;
    ASSERT_TRUE(busca.Busca_Camino(1, 5, -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1));
    std::vector<int32_t> nodos;
    for (int i = 0; i < ruta.Get_Camino()->Num(); ++i) nodos.push_back((*ruta.Get_Camino())[i].nodo);
    EXPECT_EQ(nodos, (std::vector<int32_t>{1, 4, 5}));
    // From 3 the turn at 2 is free.
    ASSERT_TRUE(busca.Busca_Camino(3, 5, -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1));
    nodos.clear();
    for (int i = 0; i < ruta.Get_Camino()->Num(); ++i) nodos.push_back((*ruta.Get_Camino())[i].nodo);
    const bool por_2 = nodos == std::vector<int32_t>{3, 2, 5}, por_6 = nodos == std::vector<int32_t>{3, 6, 5};
    EXPECT_TRUE(por_2 || por_6);
}

TEST_F(BusquedaTest, AHeadingKeepsTheFirstArcAheadAndWrapsAroundNorth) {
    // Two columns of three; from the middle of the west one, heading 6.2 rad (just west of north):
    // the road north is taken, the road south refused, so going south loops round the block.
    TRed red(2, 3, 9, "rumbo.net");
    ASSERT_TRUE(red.seccion->ok);
    const TRejilla& r = red.rejilla;
    TBusquedaRuta busca(*red.router);
    busca.ajustes = Ajustes(2);
    TRuta ruta;
    float coste = 0;
    DString error;
    auto nodos = [&]() {
        std::vector<int32_t> v;
        for (int i = 0; i < ruta.Get_Camino()->Num(); ++i) v.push_back((*ruta.Get_Camino())[i].nodo);
        return v;
    };
    ASSERT_TRUE(busca.Busca_Camino(r.Nodo(0, 1), r.Nodo(0, 0), 6.2f, ruta, coste, nullptr, error, 1.39, 0, 1));
    EXPECT_EQ(nodos(), (std::vector<int32_t>{r.Nodo(0, 1), r.Nodo(0, 2), r.Nodo(1, 2), r.Nodo(1, 1), r.Nodo(1, 0),
                                             r.Nodo(0, 0)}));
    ASSERT_TRUE(busca.Busca_Camino(r.Nodo(0, 1), r.Nodo(0, 2), 6.2f, ruta, coste, nullptr, error, 1.39, 0, 1));
    EXPECT_EQ(nodos(), (std::vector<int32_t>{r.Nodo(0, 1), r.Nodo(0, 2)}));
    // Without a heading the direct road south is taken.
    ASSERT_TRUE(busca.Busca_Camino(r.Nodo(0, 1), r.Nodo(0, 0), -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1));
    EXPECT_EQ(nodos(), (std::vector<int32_t>{r.Nodo(0, 1), r.Nodo(0, 0)}));
}

// A route request between two positions, searched by the map set's entry.
struct TPeticion {
    TParamsBuscaTramo q;
    TRuta ruta;
    TPeticion(const TPuntoCoord& a, const TPuntoCoord& b) {
        q.inicio = q.copia_inicio = a;
        q.fin = q.copia_fin = b;
        q.ruta = &ruta;
        q.umbral_fuera_red = 30.0f;
    }
};

double Lon(const TRejilla& r, int x) { return r.grafo.nodos[size_t(r.Nodo(x, 0))].lon; }
double Lat(const TRejilla& r, int y) { return r.grafo.nodos[size_t(r.Nodo(0, y))].lat; }

TEST_F(BusquedaTest, TheDriverAnswersEachKindOfRequest) {
    TRed red(6, 6, 13, "driver.net");
    ASSERT_TRUE(red.seccion->ok);
    const TRejilla& r = red.rejilla;
    const float radio = 0.0002f * 0.0002f;
    {
        // No end snaps: line 169; no start: line 170.
        TPeticion p(Punto(Lon(r, 1), Lat(r, 1)), Punto(Lon(r, 1) + 0.5, Lat(r, 1)));
        TBusquedaRuta b(*red.router);
        EXPECT_FALSE(b.Busca(p.q, radio, nullptr, 0, 0));
        EXPECT_STREQ(p.q.error.c_str(), "MovingMap:169");
        TPeticion p2(Punto(Lon(r, 1) + 0.5, Lat(r, 1)), Punto(Lon(r, 1), Lat(r, 1)));
        EXPECT_FALSE(b.Busca(p2.q, radio, nullptr, 0, 0));
        EXPECT_STREQ(p2.q.error.c_str(), "MovingMap:170");
    }
    {
        // Two ends on nodes: a path of ten nodes, detailed to the end: 401 first, 402 last, every
        // point between a manoeuvre (the straight-on ones dropped), every leg with its road.
        TPeticion p(Punto(Lon(r, 0), Lat(r, 0)), Punto(Lon(r, 5), Lat(r, 4)));
        TBusquedaRuta b(*red.router);
        ASSERT_TRUE(b.Busca(p.q, radio, nullptr, 0, 0)) << p.q.error.c_str();
        const int n = p.ruta.Num_Balizas();
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 10);
        EXPECT_EQ(p.ruta.GetBaliza(0)->num_icono, kCodigoInicio);
        EXPECT_EQ(p.ruta.GetBaliza(n - 1)->num_icono, kCodigoFin);
        for (int i = 1; i < n - 1; ++i) {
            const int c = p.ruta.GetBaliza(i)->num_icono;
            EXPECT_TRUE(c >= 200 && c <= 303) << i << ": " << c;
        }
        for (int i = 0; i < n - 1; ++i) EXPECT_NE(p.ruta.GetBaliza(i)->polilinea, nullptr) << i;
        EXPECT_EQ(p.ruta.Get_Camino()->Num(), n);
        EXPECT_EQ(p.ruta.Get_Camino()->palabra_reserva, n);
    }
    {
        // The end 50 m off the road with a threshold of 30 m: an end point joined straight.
        TPeticion p(Punto(Lon(r, 0), Lat(r, 0)), Punto(Lon(r, 3) + 0.0005, Lat(r, 2) + 0.00045));
        p.q.tipo_fin = 0;
        TBusquedaRuta b(*red.router);
        ASSERT_TRUE(b.Busca(p.q, 0.001f * 0.001f, nullptr, 0, 0)) << p.q.error.c_str();
        const int n = p.ruta.Num_Balizas();
        ASSERT_GE(n, 3);
        EXPECT_EQ(p.ruta.GetBaliza(n - 2)->num_icono, kCodigoFinFuera);
        EXPECT_EQ(p.ruta.GetBaliza(n - 1)->num_icono, kCodigoFin);
        EXPECT_EQ(p.ruta.Get_Camino()->Num(), n);
        ASSERT_NE(p.ruta.GetBaliza(n - 2)->polilinea, nullptr);
        EXPECT_EQ(p.ruta.GetBaliza(n - 2)->polilinea->Num_Puntos(), 2);
    }
    {
        // Both ends closer to each other than to the roads: a straight route of two points.
        TPeticion p(Punto(Lon(r, 2) + 0.0004, Lat(r, 2) + 0.0004), Punto(Lon(r, 2) + 0.00045, Lat(r, 2) + 0.00045));
        TBusquedaRuta b(*red.router);
        ASSERT_TRUE(b.Busca(p.q, 0.001f * 0.001f, nullptr, 0, 0)) << p.q.error.c_str();
        EXPECT_EQ(p.ruta.Num_Balizas(), 2);
        EXPECT_EQ(p.ruta.Get_Camino(), nullptr);
    }
}

TEST_F(BusquedaTest, BothEndsOnOneArcGiveALegWithoutSearch) {
    TRed red(3, 3, 17, "arco.net");
    ASSERT_TRUE(red.seccion->ok);
    const TRejilla& r = red.rejilla;
    const double y = Lat(r, 1), x0 = Lon(r, 0), x1 = Lon(r, 1);
    TPeticion p(Punto(x0 + (x1 - x0) * 0.2, y), Punto(x0 + (x1 - x0) * 0.7, y));
    TBusquedaRuta b(*red.router);
    ASSERT_TRUE(b.Busca(p.q, 0.0002f * 0.0002f, nullptr, 0, 0)) << p.q.error.c_str();
    ASSERT_EQ(p.ruta.Num_Balizas(), 2);
    EXPECT_EQ(b.iteraciones, 0);
    ASSERT_NE(p.ruta.GetBaliza(0)->polilinea, nullptr);
    EXPECT_EQ(p.ruta.GetBaliza(0)->polilinea->Num_Puntos(), 2);
    EXPECT_NEAR(p.ruta.Get_Camino()->Longitud(), TPuntoCoord::Distancia(p.q.inicio, p.q.fin, 1), 1.0);
}

TEST_F(BusquedaTest, SeparateComponentsGiveNoPath) {
    // Two rows without a link between them.
    TRejilla r = Rejilla(4, 2, 19);
    for (TNodoGrafo& n : r.grafo.nodos)
        std::erase_if(n.arcos, [&](const TArcoGrafo& a) { return (&n - r.grafo.nodos.data() - 1) / 4 != (a.destino - 1) / 4; });
    TSeccion s("partida.net", Seccion({&r.grafo}, TOpcionesRed()));
    ASSERT_TRUE(s.ok);
    TMotorRouting router(nullptr);
    router.Set_Redes(0, &s.Red(), &s.Red());
    TPeticion p(Punto(r.grafo.nodos[1].lon, r.grafo.nodos[1].lat), Punto(r.grafo.nodos[8].lon, r.grafo.nodos[8].lat));
    TBusquedaRuta b(router);
    EXPECT_FALSE(b.Busca(p.q, 0.0002f * 0.0002f, nullptr, 0, 0));
    EXPECT_STREQ(p.q.error.c_str(), "MovingMap:129");
    // Three attempts were made: retries are allowed.
    EXPECT_EQ(b.intentos, 3);
    b.reintentos = false;
    EXPECT_FALSE(b.Busca(p.q, 0.0002f * 0.0002f, nullptr, 0, 0));
    EXPECT_EQ(b.intentos, 1);
}

// A network whose blocks claim a size no block can have is damaged, and the search says so rather
// than running out of memory.
TEST_F(BusquedaTest, ABlockOfAnImpossibleSizeIsADamagedNetwork) {
    TRejilla r = Rejilla(6, 6, 29);
    TOpcionesRed o;
    o.nodos_bloque = 4;
    std::vector<uint8_t> bytes = Seccion({&r.grafo}, o);
    // The block table: descriptors at a fixed stride whose first and last node numbers rise by four.
    auto lee32 = [&](size_t i) { return uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24; };
    const int bloques = 9;
    size_t tabla = 0, paso = 0;
    for (size_t d : {size_t(66), size_t(52)})
        for (size_t i = 0; !paso && i + d * bloques < bytes.size(); ++i) {
            bool es = true;
            for (int k = 0; k < bloques && es; ++k) {
                const size_t b = i + d * size_t(k);  // first and last node of each block of four
                es = lee32(b + 16) == lee32(i + 16) + 4u * uint32_t(k) && lee32(b + 20) == lee32(b + 16) + 3u;
            }
            if (es) tabla = i, paso = d;
        }
    ASSERT_NE(paso, 0u);
    for (int k = 0; k < bloques; ++k) {
        const size_t t = tabla + paso * size_t(k) + 24;  // the unpacked size
        bytes[t] = 0xF0, bytes[t + 1] = bytes[t + 2] = 0xFF, bytes[t + 3] = 0x7F;
    }
    TSeccion s("imposible.net", bytes);
    ASSERT_TRUE(s.ok) << s.error.c_str();
    TMotorRouting router(nullptr);
    router.Set_Redes(0, &s.Red(), &s.Red());
    TPeticion p(Punto(Lon(r, 0), Lat(r, 0)), Punto(Lon(r, 5), Lat(r, 5)));
    TBusquedaRuta b(router);
    EXPECT_FALSE(b.Busca(p.q, 0.0002f * 0.0002f, nullptr, 0, 0));
    EXPECT_STREQ(p.q.error.c_str(), "Error TXErrorRouting: the map's routing network is damaged");
}

// A monitor that asks to stop once the search has reported progress a few times.
class TMonitorParada : public TMonitorProc {
  public:
    void Start(int n) override {
        TMonitorProc::Start(n);
        llamadas = 0;
    }
    void SetNpasos(int n) override {
        TMonitorProc::SetNpasos(n);
        if (++llamadas == 3) Cancelar();
    }
    int llamadas = 0;
};

TEST_F(BusquedaTest, AStopRequestEndsTheSearchAtTheNextPoll) {
    TRed red(150, 150, 23, "parada.net");
    ASSERT_TRUE(red.seccion->ok);
    const TRejilla& r = red.rejilla;
    TPeticion p(Punto(Lon(r, 0), Lat(r, 0)), Punto(Lon(r, 149), Lat(r, 149)));
    TMonitorParada m;
    p.q.monitor = &m;
    TBusquedaRuta b(*red.router);
    EXPECT_FALSE(b.Busca(p.q, 0.0002f * 0.0002f, nullptr, 0, 0));
    EXPECT_TRUE(p.q.error.IsEmpty()) << p.q.error.c_str();
    // Progress is polled every 128 iterations; the stop came at the third poll.
    EXPECT_EQ(b.iteraciones, 3 * 128);
    EXPECT_EQ(b.intentos, 1);
}

}  // namespace
