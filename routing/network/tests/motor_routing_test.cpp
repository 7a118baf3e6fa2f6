// The router's view of the networks: ids with the network index, the virtual start, end and
// junction nodes, and the collection of the maps' networks.
#include "routing/network/tests/red_prueba.h"
#include "routing/router/motor_routing.h"

using namespace prueba_red;

namespace {

// The maps of a set, as the router walks them.
class TFuentePrueba : public IFuenteRedes {
  public:
    int Num_Mapas() override { return int(redes.size()); }
    TRedesMapa* Redes(int i) override { return redes[size_t(i)]; }
    std::vector<TRedesMapa*> redes;
};

TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    Grados_a_Interno(lon, p.lon);
    Grados_a_Interno(lat, p.lat);
    return p;
}

// A - B - C along a parallel (0.001 degrees apart), both ways, roads 11 and 12.
TGrafoRed Tres() {
    TGrafoRed g;
    g.nodos.resize(4);
    for (int i = 0; i < 4; ++i) {
        g.nodos[size_t(i)].lon = 7.40 + 0.001 * (i ? i - 1 : 0);
        g.nodos[size_t(i)].lat = 43.73;
    }
    const double m = TPuntoCoord::Distancia(Punto(7.400, 43.73), Punto(7.401, 43.73), 1);
    g.nodos[1].arcos = {Arco(2, 11, 10, m)};
    g.nodos[2].arcos = {Arco(1, 11, 10, m), Arco(3, 12, 8, m)};
    g.nodos[3].arcos = {Arco(2, 12, 8, m)};
    return g;
}

class MotorRoutingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Reinicia();
    }
};

TEST_F(MotorRoutingTest, AStartOnAnArcSplitsItIntoTwoHalves) {
    TGrafoRed g = Tres();
    TSeccion s("motor.net", Seccion({&g}, TOpcionesRed()));
    ASSERT_TRUE(s.ok);
    s.redes.Set_Numero(5, 9);
    TFuentePrueba f;
    f.redes = {&s.redes};
    TMotorRouting m(&f);
    m.Set_Redes(0, &s.Red(), &s.Red());
    TPuntoEnRed p;
    p.indice = 11;
    p.indice1 = 1;
    p.indice2 = 2;
    p.punto = Punto(7.4003, 43.73);
    int32_t inicio = -1, fin = 3 | 5 << 25;
    m.Crea_Nodos_Extremos(inicio, p, fin, TPuntoEnRed());
    EXPECT_EQ(inicio, kNodoVirtualInicio);
    TNodoRed v;
    ASSERT_TRUE(m.Lee_Nodo(inicio, v));
    ASSERT_EQ(v.num, 2);
    const int32_t A = 1 | 5 << 25, B = 2 | 5 << 25;
    EXPECT_EQ(m.Destino_Arco(v, 0), A);
    EXPECT_EQ(m.Destino_Arco(v, 1), B);
    const double total = Longitud_Registro(v.Registro(0)) + Longitud_Registro(v.Registro(1));
    EXPECT_NEAR(total, g.nodos[1].arcos[0].metros, 1.5);
    EXPECT_NEAR(Longitud_Registro(v.Registro(0)), 0.3 * g.nodos[1].arcos[0].metros, 1.0);
    // A and B reach each other only through the start.
    TNodoRed a, b;
    ASSERT_TRUE(m.Lee_Nodo(A, a));
    ASSERT_TRUE(m.Lee_Nodo(B, b));
    EXPECT_EQ(m.Destino_Arco(a, 0), kNodoVirtualInicio);
    std::vector<int32_t> de_b;
    for (int i = 0; i < b.num; ++i) de_b.push_back(m.Destino_Arco(b, i));
    EXPECT_EQ(de_b, (std::vector<int32_t>{kNodoVirtualInicio, 3 | 5 << 25}));
    float lon = 0, lat = 0;
    ASSERT_TRUE(m.Coord_Nodo(kNodoVirtualInicio, lon, lat));
    EXPECT_NEAR(lon, 7.4003, 1e-5);
    m.Reset_Nodos_Virtuales();
    EXPECT_FALSE(m.Lee_Nodo(kNodoVirtualInicio, v));
    ASSERT_TRUE(m.Lee_Nodo(A, a));
    EXPECT_EQ(m.Destino_Arco(a, 0), B);
}

TEST_F(MotorRoutingTest, ANodeSharedByTheStartAndEndArcsGivesTheDirectPath) {
    TGrafoRed g = Tres();
    TSeccion s("motor2.net", Seccion({&g}, TOpcionesRed()));
    ASSERT_TRUE(s.ok);
    TMotorRouting m(nullptr);
    m.Set_Redes(0, &s.Red(), &s.Red());
    TPuntoEnRed a, b;
    a.indice = 11, a.indice1 = 1, a.indice2 = 2, a.punto = Punto(7.4005, 43.73);
    b.indice = 12, b.indice1 = 2, b.indice2 = 3, b.punto = Punto(7.4015, 43.73);
    int32_t inicio = -1, fin = -1;
    m.Crea_Nodos_Extremos(inicio, a, fin, b);
    EXPECT_EQ(fin, kNodoVirtualFin);
    // B (node 2, index 0: no index bits) leads straight to both virtual nodes.
    TNodoRed nb;
    ASSERT_TRUE(m.Lee_Nodo(2, nb));
    std::vector<int32_t> t;
    for (int i = 0; i < nb.num; ++i) t.push_back(m.Destino_Arco(nb, i));
    EXPECT_EQ(t, (std::vector<int32_t>{kNodoVirtualInicio, kNodoVirtualFin}));
    TNodoRed e;
    ASSERT_TRUE(m.Lee_Nodo(kNodoVirtualFin, e));
    EXPECT_EQ(m.Destino_Arco(e, 0), 2);
    EXPECT_EQ(m.Destino_Arco(e, 1), 3);
    // Both ends on one arc: the end's copy of A gets a second entry to the end.
    TPuntoEnRed c = a;
    c.punto = Punto(7.4008, 43.73);
    inicio = fin = -1;
    m.Reset_Nodos_Virtuales();
    m.Crea_Nodos_Extremos(inicio, a, fin, c);
    TNodoRed na;
    ASSERT_TRUE(m.Lee_Nodo(1, na));
    t.clear();
    for (int i = 0; i < na.num; ++i) t.push_back(m.Destino_Arco(na, i));
    EXPECT_EQ(t, (std::vector<int32_t>{kNodoVirtualInicio, kNodoVirtualFin}));
}

TEST_F(MotorRoutingTest, IdsCarryTheNetworkIndexAndFindTheirNetworks) {
    TGrafoRed g = Tres();
    TSeccion s1("red5.net", Seccion({&g, &g}, TOpcionesRed())), s2("red7.net", Seccion({&g}, TOpcionesRed()));
    ASSERT_TRUE(s1.ok && s2.ok);
    s1.redes.Set_Numero(5, 9);
    s2.redes.Set_Numero(7, 9);
    TFuentePrueba f;
    f.redes = {&s1.redes, &s2.redes};
    TMotorRouting m(&f);
    m.Recoge_Redes();
    EXPECT_EQ(m.Red_Inicio(), &s2.Red());  // the last map with data
    for (int32_t indice : {0, 1}) {
        int32_t id = 2 | indice << 25;
        EXPECT_EQ(m.Red_Nodo(id), &s2.Red()) << indice;
        EXPECT_EQ(id, 2);
    }
    int32_t id = 2 | 5 << 25;
    EXPECT_EQ(m.Red_Nodo(id), &s1.Red());
    id = 2 | 6 << 25;
    EXPECT_EQ(m.Red_Nodo(id), nullptr);
    id = kNodoVirtualInicio;
    EXPECT_EQ(m.Red_Nodo(id), nullptr);
    // The coarse profile takes each set's second network where it has one.
    m.Set_Redes(1, s1.redes.Segunda(), s1.redes.Segunda());
    id = 2 | 5 << 25;
    EXPECT_EQ(m.Red_Nodo(id), &s1.Red(1));
    EXPECT_EQ(s1.Red(1).en_una_red, 1);
    m.Set_Redes(0, &s1.Red(), &s2.Red());
    EXPECT_EQ(s1.Red().en_una_red, 0);
    int32_t a = 1, b = 3;
    m.Codifica_Nodos(a, b);
    EXPECT_EQ(a, 1 | 5 << 25);
    EXPECT_EQ(b, 3 | 7 << 25);
    EXPECT_EQ(m.Arco_Entre(1 | 5 << 25, 2 | 5 << 25), 11);
    EXPECT_EQ(m.Arco_Entre(1 | 5 << 25, 2 | 7 << 25), -1);
    m.Inicia_Cronometros();
    EXPECT_LT(m.Ms_Cronometros(), 50u);
}

// A - B - C with a border arc at C whose link is still to be filled by the node at C's place in
// another map of the layer set.
TGrafoRed Tres_Con_Borde() {
    TGrafoRed g = Tres();
    TArcoGrafo enlace = Arco(0, 13, 10, 1);
    enlace.enlace = true;
    g.nodos[3].arcos.push_back(enlace);
    g.enlaces.push_back({3, 0, 0});
    return g;
}

// A border link that no loaded map fills is looked for once, however often the search comes back
// to its node and however many searches run over the same maps; when the loaded maps change it
// is looked for again, and a map with a node at its place fills it.
TEST_F(MotorRoutingTest, AnUnfilledBorderLinkIsLookedForOnceUntilTheLoadedMapsChange) {
    TGrafoRed g = Tres_Con_Borde();
    // A neighbour that starts at C's place (7.402 E) and one that starts beyond it.
    TGrafoRed lejos = Tres(), cerca = Tres();
    for (size_t i = 0; i < lejos.nodos.size(); ++i) {
        lejos.nodos[i].lon += 0.010;
        cerca.nodos[i].lon += 0.002;
    }
    TSeccion s("borde.net", Seccion({&g}, TOpcionesRed())), sl("lejos.net", Seccion({&lejos}, TOpcionesRed())),
        sc("cerca.net", Seccion({&cerca}, TOpcionesRed()));
    ASSERT_TRUE(s.ok && sl.ok && sc.ok);
    s.redes.Set_Numero(2, 7);
    sl.redes.Set_Numero(3, 7);
    sc.redes.Set_Numero(4, 7);
    TFuentePrueba f;
    f.redes = {&s.redes, &sl.redes};
    TMotorRouting m(&f);
    const int32_t C = 3 | 2 << 25;
    auto destino_borde = [&]() {
        TNodoRed c;
        EXPECT_TRUE(m.Lee_Nodo(C, c));
        EXPECT_EQ(c.num, 2);
        return m.Destino_Arco(c, 1);
    };
    for (int busqueda = 0; busqueda < 3; ++busqueda) {
        m.Set_Redes(0, &s.Red(), &sl.Red());
        for (int visita = 0; visita < 4; ++visita) EXPECT_EQ(destino_borde(), 0);
    }
    EXPECT_EQ(m.Busquedas_Enlace(), 1u);
    // Another map loaded: looked for again, and found at node 1 of network 4.
    f.redes.push_back(&sc.redes);
    m.Set_Redes(0, &s.Red(), &sl.Red());
    EXPECT_EQ(destino_borde(), 1 | 4 << 25);
    EXPECT_EQ(m.Busquedas_Enlace(), 2u);
    EXPECT_EQ(destino_borde(), 1 | 4 << 25);
    EXPECT_EQ(m.Busquedas_Enlace(), 2u);
}

TEST_F(MotorRoutingTest, AJunctionMergesItsInternalNodesAndKeepsSixteenOutsideArcs) {
    // Nodes 1-4 in a cycle of junction-internal arcs, each with five arcs out to nodes of its own.
    TGrafoRed g;
    g.nodos.resize(25);
    for (int i = 0; i < 25; ++i) {
        g.nodos[size_t(i)].lon = 7.40 + 0.0001 * i;
        g.nodos[size_t(i)].lat = 43.73 + (i > 4 ? 0.001 : 0);
    }
    int32_t salida = 5;
    for (int i = 1; i <= 4; ++i) {
        TArcoGrafo x = Arco(i % 4 + 1, 50, 6, 10), y = Arco((i + 2) % 4 + 1, 50, 6, 10);
        x.interno = y.interno = 1;
        g.nodos[size_t(i)].arcos = {x, y};
        for (int k = 0; k < 5; ++k, ++salida) {
            g.nodos[size_t(i)].arcos.push_back(Arco(salida, 100 + salida, 6, 30));
            g.nodos[size_t(salida)].arcos.push_back(Arco(i, 100 + salida, 6, 30));
        }
    }
    TSeccion s("union.net", Seccion({&g}, TOpcionesRed()));
    ASSERT_TRUE(s.ok);
    TMotorRouting m(nullptr);
    m.Set_Redes(0, &s.Red(), &s.Red());
    EXPECT_EQ(m.Crea_Nodo_Union(1, -1, 3), kNodoVirtualUnion);
    EXPECT_EQ(m.Num_Arcos_Union(), 16);
    TNodoRed u;
    ASSERT_TRUE(m.Lee_Nodo(kNodoVirtualUnion, u));
    ASSERT_EQ(u.num, 16);
    for (int i = 0; i < u.num; ++i) {
        const int32_t t = m.Destino_Arco(u, i);
        EXPECT_GE(t, 5) << i;  // no merged node stays an arc of the junction
        EXPECT_EQ(Carretera_Registro(u.Registro(i)), 100 + t);
    }
    // The excluded node is never absorbed: none of node 3's outside arcs (to 15-19) join, and the
    // other three nodes' fifteen fit.
    m.Crea_Nodo_Union(1, 3, 2);
    ASSERT_TRUE(m.Lee_Nodo(kNodoVirtualUnion, u));
    EXPECT_EQ(u.num, 15);
    for (int i = 0; i < u.num; ++i) {
        const int32_t t = m.Destino_Arco(u, i);
        EXPECT_TRUE(t < 15 || t > 19) << t;
    }
    float lon = 0, lat = 0;
    ASSERT_TRUE(m.Coord_Nodo(kNodoVirtualUnion, lon, lat));
    EXPECT_NEAR(lon, 7.4 + 0.00015, 1e-5);
}

}  // namespace
