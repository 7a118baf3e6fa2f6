// Node access, marks, snapping and the block cache over written networks.
#include <atomic>
#include <thread>

#include "routing/network/tests/red_prueba.h"

using namespace prueba_red;

namespace {

class AccesoRedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Reinicia();
    }
};

// A line of nodes along a parallel, 0.001 degrees apart, each joined to the next both ways; one
// node per block unless told.
TGrafoRed Linea(int n, double lon0 = 7.40, double lat = 43.73, double paso = 0.001) {
    TGrafoRed g;
    g.nodos.resize(size_t(n) + 1);
    g.nodos[0].lon = lon0 - 0.01;  // the reserved node, away from the others
    g.nodos[0].lat = lat;
    for (int i = 1; i <= n; ++i) {
        g.nodos[size_t(i)].lon = lon0 + paso * (i - 1);
        g.nodos[size_t(i)].lat = lat;
        g.nodos[size_t(i)].arcos.reserve(2);
    }
    for (int i = 1; i < n; ++i) {
        const double m = paso * 80000.0;
        g.nodos[size_t(i)].arcos.push_back(Arco(i + 1, 1000 + i, 10, m));
        g.nodos[size_t(i + 1)].arcos.push_back(Arco(i, 1000 + i, 10, m));
        g.nodos[size_t(i)].arcos.back().tmc = i % 3;
        g.nodos[size_t(i + 1)].arcos.back().tmc = i % 3;
    }
    g.tmc = {"+101N00001", "+101N00002", "+101N00003"};
    return g;
}

TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    Grados_a_Interno(lon, p.lon);
    Grados_a_Interno(lat, p.lat);
    return p;
}

TEST_F(AccesoRedTest, MarksCountTheVirtualEndsAndTheArcSlotsOfDetailNetworks) {
    TGrafoRed g = Linea(6);
    TOpcionesRed o;
    o.nodos_bloque = 3;
    TSeccion s("marcas.net", Seccion({&g, &g}, o));
    ASSERT_TRUE(s.ok) << s.error.c_str();
    for (int i = 0; i < 2; ++i) {
        TRedMapa& r = s.Red(i);
        EXPECT_TRUE(r.Marcado(kNodoInicio, -1, -1));
        EXPECT_FALSE(r.Marcado(kNodoFin, -1, -1));
        EXPECT_FALSE(r.Marcado(4, 3, 0));
        r.Marca(4, 3, 0);
        // Detail networks mark the arc (3, slot 0); the others mark node 4.
        EXPECT_TRUE(r.Marcado(4, 3, 0));
        EXPECT_EQ(r.Marcado(4, 3, 1), i == 1);
        EXPECT_EQ(r.Marcado(4, -1, -1), i == 1);
        r.Marca(5, -1, -1);
        EXPECT_TRUE(r.Marcado(5, -1, -1));
        r.Marca(kNodoInicio, -1, -1);  // nothing for negative ids
        r.Libera_Marcas();
        EXPECT_FALSE(r.Marcado(4, 3, 0));
        EXPECT_FALSE(r.Marcado(5, -1, -1));
        // The next search marks the cleared arrays again, and clearing empties them again.
        r.Marca(2, 1, 1);
        r.Marca(5, 4, 0);
        EXPECT_TRUE(r.Marcado(2, 1, 1));
        EXPECT_TRUE(r.Marcado(5, 4, 0));
        EXPECT_FALSE(r.Marcado(4, 3, 0));
        r.Libera_Marcas();
        EXPECT_FALSE(r.Marcado(2, 1, 1));
        EXPECT_FALSE(r.Marcado(5, 4, 0));
    }
}

// Block lookups in a scattered order, so that the last block is rarely the answer: each node lands
// in the block whose range holds it, whatever the blocks' size against the index's runs, and a node
// past the last one in none.
TEST_F(AccesoRedTest, EveryNodeFindsTheBlockWhoseRangeHoldsIt) {
    TGrafoRed g = Linea(300);
    for (int por_bloque : {1, 3, 64, 100, 299}) {
        SCOPED_TRACE(por_bloque);
        TOpcionesRed o;
        o.nodos_bloque = por_bloque;
        TSeccion s("bloques.net", Seccion({&g}, o));
        ASSERT_TRUE(s.ok) << s.error.c_str();
        TRedMapa& r = s.Red();
        ASSERT_GT(r.Num_Bloques(), 1);
        const int32_t n = r.num_nodos;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i = int32_t((int64_t(k) * 7919) % n);
            const int32_t b = r.Busca_Bloque(i);
            ASSERT_GE(b, 0) << i;
            EXPECT_GE(i, r.Primero_Bloque(b)) << i;
            EXPECT_LT(i, r.Primero_Bloque(b) + r.Nodos_Bloque(b)) << i;
        }
        EXPECT_EQ(r.Busca_Bloque(n + 5), -1);
        EXPECT_EQ(r.Busca_Bloque(n + 200), -1);
    }
}

TEST_F(AccesoRedTest, SnapsLandOnANodeAnArcOrNothing) {
    TGrafoRed g = Linea(5);
    TOpcionesRed o;
    o.nodos_bloque = 2;
    TSeccion s("snap.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TRedMapa& r = s.Red();
    struct Caso {
        const char* nombre;
        double lon, lat;
        float d;
        int solo_nodo;
        bool ok;
        int32_t desde, hasta;  // desde -1: a node snap on hasta
        float fraccion;
    } casos[] = {
        {"within 1e-5 of node 2", 7.401 + 6e-6, 43.73 + 6e-6, 1e-6f, 0, true, -1, 2, 0},
        {"beside the arc 2-3", 7.4014, 43.7302, 1e-6f, 0, true, 2, 3, 0.4f},
        {"beside the arc, nodes only", 7.4014, 43.7302, 1e-6f, 1, true, -1, 2, 0},
        {"too far", 7.4014, 43.74, 1e-6f, 0, false, 0, 0, 0},
        {"outside every block", 8.5, 44.5, 1e-6f, 0, false, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        float d = c.d;
        int32_t nodo = -1;
        TPuntoEnRed p;
        ASSERT_EQ(r.Nodo_Cercano(Punto(c.lon, c.lat), d, c.solo_nodo, nodo, p), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(p.indice1, c.desde);
        EXPECT_EQ(p.indice2, c.hasta);
        EXPECT_LT(d, c.d);
        if (c.desde >= 0) {
            // The foot of the perpendicular on the straight road between the two nodes.
            EXPECT_NEAR(p.distancia, c.fraccion, 1e-3);
            EXPECT_EQ(p.indice, 1002);
            EXPECT_NEAR(p.punto.Lon_Grados(), 7.4014, 1e-6);
            EXPECT_NEAR(p.punto.Lat_Grados(), 43.73, 1e-6);
            EXPECT_NEAR(d, 0.0002 * 0.0002, 1e-10);
        }
    }
    // A kept node: the hint near enough to the position is the answer at once.
    float d = 1e-6f;
    int32_t nodo = 3;
    TPuntoEnRed p;
    EXPECT_TRUE(r.Nodo_Cercano(Punto(7.402, 43.73), d, 0, nodo, p));
    EXPECT_EQ(nodo, 3);
    EXPECT_EQ(p.indice1, -1);
}

TEST_F(AccesoRedTest, TheSnapFindsANodeAcrossABlockEdgeWithTheRootOfTheDistance) {
    // Two blocks far apart; the position lies 0.0005 degrees west of the second block's box.
    TGrafoRed g = Linea(4);
    for (int i = 3; i <= 4; ++i) g.nodos[size_t(i)].lon += 0.5;
    g.nodos[2].arcos.clear();
    g.nodos[3].arcos.erase(g.nodos[3].arcos.begin());
    TOpcionesRed o;
    o.nodos_bloque = 3;  // nodes 0-2, then 3-4
    TSeccion s("borde.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TRedMapa& r = s.Red();
    ASSERT_EQ(r.Num_Bloques(), 2);
    float d = 1e-6f;  // a square of half side 0.001, where d itself would give 1e-6
    int32_t nodo = -1;
    TPuntoEnRed p;
    ASSERT_TRUE(r.Nodo_Cercano(Punto(7.902 - 0.0005, 43.73), d, 1, nodo, p));
    EXPECT_EQ(nodo, 3);
}

TEST_F(AccesoRedTest, TheBoxQueryKeepsTheFirstFourBlocks) {
    TGrafoRed g = Linea(10, 7.40, 43.73, 1e-7);
    TOpcionesRed o;
    o.nodos_bloque = 2;
    TSeccion s("caja.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    int32_t b[4];
    ASSERT_TRUE(s.Red().Bloques_En_Caja(7.4000005f, 43.73f, 0.01f, b));
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(b[3], 3);
    EXPECT_FALSE(s.Red().Bloques_En_Caja(9.0f, 43.73f, 0.01f, b));
}

TEST_F(AccesoRedTest, AWideSnapReachesTheNearestNodePastTheFirstFourBlocks) {
    // Twenty nodes 0.001 degrees apart, two to a block; the map set snaps with a radius of about
    // 0.03 degrees, which covers every block.
    TGrafoRed g = Linea(20);
    TOpcionesRed o;
    o.nodos_bloque = 2;
    TSeccion s("ancha.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.Red().Num_Bloques(), 8);
    float d = 0.000895f;
    int32_t nodo = -1;
    TPuntoEnRed r;
    ASSERT_TRUE(s.Red().Nodo_Cercano(Punto(7.40 + 0.001 * 16, 43.73), d, 1, nodo, r));
    EXPECT_EQ(nodo, 17);
}

TEST_F(AccesoRedTest, TmcTextsStayInsideTheTable) {
    TGrafoRed g = Linea(4);
    TOpcionesRed o;
    TSeccion s("tmc.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TTablaTMC& t = *s.Red().tmc;
    DString texto;
    EXPECT_TRUE(t.Texto(2, texto));
    EXPECT_STREQ(texto.c_str(), "+101N00003");
    EXPECT_FALSE(t.Texto(3, texto));
    EXPECT_FALSE(t.Texto(-1, texto));
    // Arc (2, 3) carries TMC index 2 % 3 = 2: the block's id list maps it to table entry 2.
    EXPECT_TRUE(s.Red().TMC_En_Punto(Punto(7.401, 43.73), 1002, texto));
    EXPECT_STREQ(texto.c_str(), "+101N00003");
    int nivel = 0;
    EXPECT_TRUE(s.Red().Nivel_En_Punto(1002, Punto(7.401, 43.73), nivel));
    EXPECT_EQ(nivel, 0);
    EXPECT_FALSE(s.Red().Nivel_En_Punto(5555, Punto(7.401, 43.73), nivel));
    EXPECT_EQ(nivel, -1);
}

TEST_F(AccesoRedTest, TheThirtyFirstBlockEvictsTheOldestAndKeepsItsMarks) {
    TGrafoRed g = Linea(40);
    TOpcionesRed o;
    o.nodos_bloque = 1;
    TSeccion s("cache.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TRedMapa& r = s.Red();
    TNodoRed n, viejo;
    for (int32_t i = 1; i <= 30; ++i) ASSERT_TRUE(r.Lee_Nodo(i, i == 5 ? viejo : n));
    r.Marca(1, -1, -1);
    ASSERT_TRUE(r.Lee_Nodo(2, n));  // block 2 is used again: block 1 is now the oldest
    EXPECT_TRUE(r.Bloque_Cargado(1));
    ASSERT_TRUE(r.Lee_Nodo(31, n));
    EXPECT_FALSE(r.Bloque_Cargado(1));
    EXPECT_TRUE(r.Bloque_Cargado(2));
    EXPECT_TRUE(r.Bloque_Cargado(31));
    EXPECT_EQ(Cache_Bloques_Red::cargados, 30);
    EXPECT_TRUE(r.Marcado(1, -1, -1));
    // A node record keeps its block's data alive across the eviction.
    for (int32_t i = 32; i <= 40; ++i) ASSERT_TRUE(r.Lee_Nodo(i, n));
    EXPECT_FALSE(r.Bloque_Cargado(5));
    EXPECT_EQ(viejo.Destino(0), 4);
    EXPECT_EQ(Carretera_Registro(viejo.Registro(0)), 1004);
}

// A larger cache keeps that many blocks before the oldest goes; below 30 it stays at 30.
TEST_F(AccesoRedTest, ALargerCacheKeepsThatManyBlocksAndNeverFewerThanThirty) {
    TGrafoRed g = Linea(60);
    TOpcionesRed o;
    o.nodos_bloque = 1;
    TSeccion s("cache_grande.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TRedMapa& r = s.Red();
    for (const auto& [pedido, tope] : {std::pair{45, 45}, std::pair{10, 30}}) {
        SCOPED_TRACE(pedido);
        r.Libera_Bloques();
        {
            std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
            Cache_Bloques_Red::Pon_Limite(pedido);
        }
        TNodoRed n;
        for (int32_t i = 1; i <= tope; ++i) ASSERT_TRUE(r.Lee_Nodo(i, n));
        EXPECT_EQ(Cache_Bloques_Red::cargados, tope);
        EXPECT_TRUE(r.Bloque_Cargado(1));
        ASSERT_TRUE(r.Lee_Nodo(tope + 1, n));
        EXPECT_FALSE(r.Bloque_Cargado(1));
        EXPECT_TRUE(r.Bloque_Cargado(2));
        EXPECT_EQ(Cache_Bloques_Red::cargados, tope);
        EXPECT_GT(Cache_Bloques_Red::memoria, 0);
    }
}

// A byte budget counts no blocks: they stay until their decoded bytes pass it, the least recently
// used going first, and a budget smaller than 30 blocks still keeps 30.
TEST_F(AccesoRedTest, AByteBudgetKeepsBlocksUntilTheirBytesPassItAndNeverFewerThanThirty) {
    TGrafoRed g = Linea(120);
    TOpcionesRed o;
    o.nodos_bloque = 1;
    TSeccion s("cache_bytes.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TRedMapa& r = s.Red();
    TNodoRed n;
    // The line's inner nodes make blocks of one size.
    ASSERT_TRUE(r.Lee_Nodo(50, n));
    const int64_t bloque = r.Datos_Bloque(r.Busca_Bloque(50))->Memoria();
    ASSERT_TRUE(r.Lee_Nodo(60, n));
    ASSERT_EQ(r.Datos_Bloque(r.Busca_Bloque(60))->Memoria(), bloque);
    ASSERT_GT(bloque, 0);
    struct Caso {
        int64_t presupuesto;
        int32_t guardados;  // blocks loaded after reading 100 in order
    };
    for (const Caso& c : {Caso{bloque * 70, 71}, Caso{1, 30}, Caso{bloque * 1000, 100}}) {
        SCOPED_TRACE(c.presupuesto);
        r.Libera_Bloques();
        {
            std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
            Cache_Bloques_Red::Reinicia();
            Cache_Bloques_Red::Pon_Memoria(c.presupuesto);
        }
        for (int32_t i = 1; i <= 100; ++i) ASSERT_TRUE(r.Lee_Nodo(i, n));
        EXPECT_EQ(Cache_Bloques_Red::cargados, c.guardados);
        EXPECT_EQ(Cache_Bloques_Red::decodificados, 100);
        EXPECT_TRUE(r.Bloque_Cargado(r.Busca_Bloque(100)));
        EXPECT_EQ(r.Bloque_Cargado(r.Busca_Bloque(100 - c.guardados)), false);
        EXPECT_TRUE(r.Bloque_Cargado(r.Busca_Bloque(101 - c.guardados)));
    }
    // Released blocks come back undecoded, every one within the budget, found at once each.
    r.Libera_Bloques();
    EXPECT_EQ(Cache_Bloques_Red::guardados.size(), size_t(100));
    for (int32_t i = 100; i >= 1; --i) ASSERT_TRUE(r.Lee_Nodo(i, n));
    EXPECT_EQ(Cache_Bloques_Red::decodificados, 100);
    EXPECT_TRUE(Cache_Bloques_Red::guardados.empty());

    // Kept and loaded blocks share the budget: loading more drops the oldest kept ones, no more
    // than that asks.
    r.Libera_Bloques();
    ASSERT_EQ(Cache_Bloques_Red::guardados.size(), size_t(100));
    const int64_t presupuesto = bloque * 60;
    {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Pon_Memoria(presupuesto);
    }
    for (int32_t i = 101; i <= 110; ++i) ASSERT_TRUE(r.Lee_Nodo(i, n));
    EXPECT_EQ(Cache_Bloques_Red::cargados, 10);
    EXPECT_LE(Cache_Bloques_Red::memoria + Cache_Bloques_Red::memoria_guardada, presupuesto + bloque);
    EXPECT_GE(Cache_Bloques_Red::guardados.size(), size_t(48));
    // The newest kept stay: node 1's block was used last.
    EXPECT_TRUE(Cache_Bloques_Red::guardados_en.count({&r, r.Busca_Bloque(1)}));
    EXPECT_FALSE(Cache_Bloques_Red::guardados_en.count({&r, r.Busca_Bloque(100)}));
}

// A search releases its blocks, but their decoded bytes stay for the next search, up to the
// cache's limit, newest kept: a kept block loads with its file closed, a dropped one cannot.
TEST_F(AccesoRedTest, ReleasedBlocksComeBackUndecodedWithinTheCacheLimit) {
    TGrafoRed g = Linea(40);
    TOpcionesRed o;
    o.nodos_bloque = 1;
    TSeccion s("guardados.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TRedMapa& r = s.Red();
    TNodoRed n;
    std::vector<const TDatosBloqueRed*> antes;
    for (int32_t i = 1; i <= 20; ++i) {
        ASSERT_TRUE(r.Lee_Nodo(i, n));
        antes.push_back(r.Datos_Bloque(r.Busca_Bloque(i)).get());
    }
    r.Libera_Bloques();
    EXPECT_EQ(Cache_Bloques_Red::cargados, 0);
    EXPECT_FALSE(r.Bloque_Cargado(r.Busca_Bloque(1)));
    for (int32_t i = 1; i <= 20; ++i) {
        ASSERT_TRUE(r.Lee_Nodo(i, n));
        EXPECT_EQ(r.Datos_Bloque(r.Busca_Bloque(i)).get(), antes[size_t(i - 1)]) << i;
        EXPECT_EQ(n.id, i);
    }
    EXPECT_EQ(Cache_Bloques_Red::cargados, 20);

    // All 40 read in order, then released: only the last 30 used are kept.
    for (int32_t i = 1; i <= 40; ++i) ASSERT_TRUE(r.Lee_Nodo(i, n));
    r.Libera_Bloques();
    EXPECT_EQ(Cache_Bloques_Red::guardados.size(), size_t(30));
    EXPECT_GT(Cache_Bloques_Red::memoria_guardada, 0);
    s.f.Cierra();
    bool fallo = false;
    struct Caso {
        int32_t nodo;
        bool carga;
    };
    for (const Caso& c : {Caso{40, true}, Caso{11, true}, Caso{10, false}, Caso{1, false}}) {
        SCOPED_TRACE(c.nodo);
        EXPECT_EQ(r.Carga_Bloque(r.Busca_Bloque(c.nodo), true, fallo), c.carga);
    }
    // Switching names on drops what was kept: those blocks were decoded without them.
    r.Libera_Bloques();
    EXPECT_FALSE(Cache_Bloques_Red::guardados.empty());
    ASSERT_TRUE(r.Set_Nombres(true));
    EXPECT_TRUE(Cache_Bloques_Red::guardados.empty());
    EXPECT_EQ(Cache_Bloques_Red::memoria_guardada, 0);
    EXPECT_FALSE(r.Carga_Bloque(r.Busca_Bloque(40), true, fallo));
}

TEST_F(AccesoRedTest, KeptBlocksGoWithTheirNetwork) {
    TGrafoRed g = Linea(8);
    TOpcionesRed o;
    o.nodos_bloque = 2;
    TNodoRed n;
    {
        TSeccion s("guardados_vacia.net", Seccion({&g, &g}, o));
        ASSERT_TRUE(s.ok);
        for (int32_t i = 1; i <= 8; ++i) {
            ASSERT_TRUE(s.Red(0).Lee_Nodo(i, n));
            ASSERT_TRUE(s.Red(1).Lee_Nodo(i, n));
        }
        s.Red(0).Libera_Bloques();
        s.Red(1).Libera_Bloques();
        const size_t ambas = Cache_Bloques_Red::guardados.size();
        EXPECT_EQ(ambas, size_t(s.Red(0).Num_Bloques() + s.Red(1).Num_Bloques()));
        s.Red(0).Vacia();
        EXPECT_EQ(Cache_Bloques_Red::guardados.size(), size_t(s.Red(1).Num_Bloques()));
        for (const auto& k : Cache_Bloques_Red::guardados) EXPECT_EQ(k.red, &s.Red(1));
        // The loading-time test reads every block from the file again: with the file closed,
        // none loads.
        s.f.Cierra();
        s.Red(1).Recarga_Bloques();
        EXPECT_TRUE(Cache_Bloques_Red::guardados.empty());
        for (int32_t b = 0; b < s.Red(1).Num_Bloques(); ++b) EXPECT_FALSE(s.Red(1).Bloque_Cargado(b)) << b;
    }
    // The map closed: nothing of it is kept.
    EXPECT_TRUE(Cache_Bloques_Red::guardados.empty());
    EXPECT_EQ(Cache_Bloques_Red::memoria_guardada, 0);
}

TEST_F(AccesoRedTest, TwoNetworksReleaseApart) {
    TGrafoRed g = Linea(8);
    TOpcionesRed o;
    o.nodos_bloque = 2;
    TSeccion s("dos.net", Seccion({&g, &g}, o));
    ASSERT_TRUE(s.ok);
    TNodoRed n;
    for (int32_t i = 1; i <= 8; ++i) {
        ASSERT_TRUE(s.Red(0).Lee_Nodo(i, n));
        ASSERT_TRUE(s.Red(1).Lee_Nodo(i, n));
    }
    s.Red(1).Libera_Bloques();
    EXPECT_FALSE(s.Red(1).Bloque_Cargado(0));
    for (int32_t b = 0; b < s.Red(0).Num_Bloques(); ++b) EXPECT_TRUE(s.Red(0).Bloque_Cargado(b));
    EXPECT_EQ(Cache_Bloques_Red::cargados, s.Red(0).Num_Bloques());
    // The loading-time reload releases its own cached blocks, never the other network's.
    s.Red(1).Recarga_Bloques();
    for (int32_t b = 0; b < s.Red(0).Num_Bloques(); ++b) EXPECT_TRUE(s.Red(0).Bloque_Cargado(b));
    s.Red(0).Vacia();
    EXPECT_EQ(Cache_Bloques_Red::cargados, 0);
}

TEST_F(AccesoRedTest, ASearchAndTmcReadersShareFortyBlocksSafely) {
    TGrafoRed g = Linea(40);
    TOpcionesRed o;
    o.nodos_bloque = 1;
    TSeccion s("hilos.net", Seccion({&g}, o));
    ASSERT_TRUE(s.ok);
    TRedMapa& r = s.Red();
    std::recursive_mutex router;  // the search's lock; the TMC reader never takes it
    std::atomic<bool> fin{false};
    std::atomic<int> textos{0};
    std::thread lector([&] {
        for (int vuelta = 0; vuelta < 20; ++vuelta)
            for (int i = 1; i < 40; ++i) {
                DString t;
                if (r.TMC_En_Punto(Punto(7.40 + 0.001 * (i - 1), 43.73), 1000 + i, t)) ++textos;
            }
        fin = true;
    });
    int64_t suma = 0;
    // At least one pass, however soon the reader ends.
    do {
        std::lock_guard<std::recursive_mutex> g2(router);
        for (int32_t i = 1; i <= 40; ++i) {
            TNodoRed n;
            if (r.Lee_Nodo(i, n)) suma += n.Destino(0);
            r.Marca(i, -1, -1);
        }
    } while (!fin);
    lector.join();
    EXPECT_GT(suma, 0);
    EXPECT_EQ(textos.load(), 20 * 39);
}

}  // namespace
