/*
 * Tests the shared cache of map cells: when a lookup reads the file, which cells are dropped to
 * make room, and what happens when a map closes or two threads want one cell. The fixture opens a
 * map with two levels, and Lee asks the cache for a cell, reading it on a miss. A TBlockerCelda
 * given to a lookup holds the cell until it is released or leaves scope, so the inner braces
 * decide when a cell becomes idle. The tests judge each step by the cache's own counts of reads,
 * cells and bytes.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "maps/mapa/vectorial.h"
#include "maps/vector/servicios_vector.h"
#include "maps/vector/tests/prueba_vector.h"

namespace {

class CacheMPVF : public VectorPrueba {
  protected:
    void SetUp() override {
        VectorPrueba::SetUp();
        TMapaEscritura m = Mapa_Basico();
        // A copy of level 0 becomes level 1, so the same row and column can be asked of two
        // levels.
        m.niveles.push_back(m.niveles[0]);
        fichero_ = Escribe_Mapa_Prueba("cache.mpvf", m);
        mapa_ = std::make_unique<TMapaVectorialFast>(nullptr);
        DString error;
        ASSERT_TRUE(Abre(*mapa_, fichero_, error)) << error.c_str();
    }
    void TearDown() override {
        // The map is destroyed before the base teardown runs; its levels take their cells out of
        // the cache as they go.
        mapa_.reset();
        VectorPrueba::TearDown();
    }
    TCeldaMPVF* Lee(int nivel, int fila, int col, TBlockerCelda& b) {
        return Cache_MPVF()->Busca_o_Crea(*mapa_, *mapa_->Nivel(nivel), fila, col, b);
    }
    std::string fichero_;
    std::unique_ptr<TMapaVectorialFast> mapa_;
};

TEST_F(CacheMPVF, HitsNeverReadAndOutsideCellsAreNull) {
    TCacheCeldasMPVF& c = *Cache_MPVF();
    EXPECT_EQ(c.Memoria(), 0);
    {
        TBlockerCelda b;
        TCeldaMPVF* x = Lee(0, 1, 2, b);
        ASSERT_NE(x, nullptr);
        // Cell texts name the column first: row 1, column 2 holds "2,1".
        EXPECT_STREQ(x->dib.Texto(0), "2,1");
        EXPECT_EQ(x->blocked_use.load(), 1);
    }
    TBlockerCelda b;
    EXPECT_NE(Lee(0, 1, 2, b), nullptr);
    EXPECT_EQ(c.Lecturas(), 1);
    EXPECT_GT(c.Memoria(), 488);
    // The grid has 3 rows and 4 columns, so these four requests lie just past each edge.
    for (auto [f, col] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 4}}) {
        TBlockerCelda o;
        EXPECT_EQ(Lee(0, f, col, o), nullptr);
    }
    EXPECT_EQ(c.Lecturas(), 1);
    TBlockerCelda n;
    EXPECT_EQ(c.Busca(mapa_->Nivel(0), 0, 0, n), nullptr);  // lookups never read
}

// The map set's field 838 reads the shared cache through the hook the vector maps install.
TEST_F(CacheMPVF, TheInstalledServicesReportTheCachesBytesToTheMaps) {
    Instala_Servicios_Vector();
    TCacheCeldasMPVF& c = *Cache_MPVF();
    {
        TBlockerCelda b;
        ASSERT_NE(Lee(0, 1, 2, b), nullptr);
    }
    EXPECT_GT(c.Memoria(), 0);
    EXPECT_EQ(Memoria_Cache_Vectorial(), c.Memoria());
    mapa_.reset();
    Retira_Servicios_Vector();
    EXPECT_EQ(Memoria_Cache_Vectorial(), 0);
    Crea_Cache_MPVF();
}

TEST_F(CacheMPVF, EvictionKeepsTenIdleCellsAndNeverFreesHeldOnes) {
    TCacheCeldasMPVF& c = *Cache_MPVF();
    // Nine cells: nothing freed before a read.
    for (int i = 0; i < 9; ++i) {
        // Cells are taken row by row, four to a row: i = 8 is row 2, column 0. The blocker ends
        // with each turn and leaves the cell idle.
        TBlockerCelda b;
        ASSERT_NE(Lee(0, i / 4, i % 4, b), nullptr);
    }
    EXPECT_EQ(c.Num_Celdas(), 9);
    {
        TBlockerCelda b;
        ASSERT_NE(Lee(0, 2, 1, b), nullptr);
    }
    EXPECT_EQ(c.Num_Celdas(), 10);
    // Cell (0, 0) is the least recently used unless touched: touch it, then read an eleventh.
    {
        TBlockerCelda b;
        ASSERT_NE(c.Busca(mapa_->Nivel(0), 0, 0, b), nullptr);
    }
    {
        TBlockerCelda b;
        ASSERT_NE(Lee(0, 2, 2, b), nullptr);
    }
    EXPECT_EQ(c.Num_Celdas(), 10);
    // b0 holds (0, 0) from its lookup until Desbloquea, so the twelve reads below cannot drop it.
    TBlockerCelda b0, b1;
    EXPECT_NE(c.Busca(mapa_->Nivel(0), 0, 0, b0), nullptr);
    EXPECT_EQ(c.Busca(mapa_->Nivel(0), 0, 1, b1), nullptr);  // the oldest idle one went

    // All blocked: the cache grows past ten.
    std::vector<std::unique_ptr<TBlockerCelda>> retenidos;
    // Twelve reads cover the whole 3 by 4 grid of level 1, and the stored blockers keep all those
    // cells held to the end of the test.
    for (int i = 0; i < 12; ++i) {
        retenidos.push_back(std::make_unique<TBlockerCelda>());
        ASSERT_NE(Lee(1, i / 4, i % 4, *retenidos.back()), nullptr);
    }
    b0.Desbloquea();
    // Idle cells of level 0 went one per read; the twelve held ones stay.
    EXPECT_GE(c.Num_Celdas(), 12);
    const int antes = c.Num_Celdas();
    {
        TBlockerCelda b;
        ASSERT_NE(Lee(0, 0, 3, b), nullptr);
    }
    EXPECT_LE(c.Num_Celdas(), antes + 1);
}

TEST_F(CacheMPVF, DestroyingALevelRemovesExactlyItsCells) {
    TCacheCeldasMPVF& c = *Cache_MPVF();
    auto otro = std::make_unique<TMapaVectorialFast>(nullptr);
    DString error;
    ASSERT_TRUE(Abre(*otro, fichero_, error));
    {
        TBlockerCelda a, b, d;
        ASSERT_NE(Lee(0, 0, 0, a), nullptr);
        ASSERT_NE(Lee(1, 0, 0, b), nullptr);
        // Same file, level number and position as the first cell, yet a separate entry: cells
        // belong to a level object, not to a file.
        ASSERT_NE(c.Busca_o_Crea(*otro, *otro->Nivel(0), 0, 0, d), nullptr);
    }
    EXPECT_EQ(c.Num_Celdas(), 3);
    otro.reset();
    EXPECT_EQ(c.Num_Celdas(), 2);
    TBlockerCelda a, b;
    EXPECT_NE(c.Busca(mapa_->Nivel(0), 0, 0, a), nullptr);
    EXPECT_NE(c.Busca(mapa_->Nivel(1), 0, 0, b), nullptr);
}

TEST_F(CacheMPVF, TwoThreadsMissingOneCellReadItOnce) {
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        // Starts each round without cells, so both threads must miss. The read count is taken
        // afterwards and compared as a difference.
        Cache_MPVF()->Destruye();
        const int antes = Cache_MPVF()->Lecturas();
        std::atomic<int> listos{0};
        std::vector<std::thread> hilos;
        std::atomic<int> buenos{0};
        for (int t = 0; t < 2; ++t)
            hilos.emplace_back([&] {
                ++listos;
                // Spins until both threads have arrived, so that their lookups overlap as closely
                // as possible; the twenty rounds give the race more chances to show.
                while (listos.load() < 2) {
                }
                TBlockerCelda b;
                TCeldaMPVF* x = Lee(0, 2, 3, b);
                if (x && x->dib.Texto(0) && std::string(x->dib.Texto(0)) == "3,2") ++buenos;
            });
        for (auto& h : hilos) h.join();
        EXPECT_EQ(buenos.load(), 2);
        EXPECT_EQ(Cache_MPVF()->Lecturas() - antes, 1);
        EXPECT_EQ(Cache_MPVF()->Num_Celdas(), 1);
    }
}

TEST_F(CacheMPVF, MapClosedWhileAnotherThreadHoldsACell) {
    std::atomic<bool> tomada{false}, soltar{false};
    std::thread t([&] {
        TBlockerCelda b;
        TCeldaMPVF* x = Lee(0, 1, 1, b);
        ASSERT_NE(x, nullptr);
        // Set only once the cell is held, so the map cannot start closing during the lookup, which
        // uses mapa_.
        tomada = true;
        while (!soltar.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Still usable while held.
        EXPECT_STREQ(x->dib.Texto(0), "1,1");
    });
    while (!tomada.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread cierre([&] { mapa_.reset(); });
    // Gives the closing thread time to get into the map's destruction while the cell is still
    // held.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    soltar = true;
    t.join();
    cierre.join();
    EXPECT_EQ(Cache_MPVF()->Num_Celdas(), 0);
}

TEST_F(CacheMPVF, FailedReadsAreNotCached) {
    TMapaEscritura m = Mapa_Basico();
    // Cells are stored row by row: index 5 is 1 * 4 + 1, the cell at row 1, column 1 requested
    // below.
    m.niveles[0].celdas[5] = {9, 9, 9, 9};
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, Escribe_Mapa_Prueba("fallo.mpvf", m), error));
    for (int i = 0; i < 2; ++i) {
        TBlockerCelda b;
        EXPECT_EQ(Cache_MPVF()->Busca_o_Crea(v, *v.Nivel(0), 1, 1, b), nullptr);
    }
    // Both requests went to the file: a failure leaves no entry behind, so the next request tries
    // again.
    EXPECT_EQ(Cache_MPVF()->Lecturas(), 2);
    EXPECT_EQ(Cache_MPVF()->Num_Celdas(), 0);
}

}  // namespace
