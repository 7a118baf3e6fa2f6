// The element block on real threads, with the wait shortened: a time-out takes milliseconds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/base_inicio.h"
#include "base/logs/registra.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/model/elemento_gps.h"

namespace {

// A step of the scenario another thread runs, awaited by the test.
class Paso {
  public:
    void Da() { hecho_.store(true); }
    void Espera() const {
        while (!hecho_.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    bool Hecho() const { return hecho_.load(); }

  private:
    std::atomic<bool> hecho_{false};
};

std::atomic<int> g_rondas{0};
void Duerme_Contando(uint32_t) {
    g_rondas.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A thread that holds a writer block on the element until the step is given; it returns once the
// block is held.
std::thread Escritor_Atascado(TElementoGPS& e, Paso& fin) {
    Paso escribe;
    std::thread a([&e, &escribe, &fin] {
        TThreadBlockElem w(&e, true, "A");
        escribe.Da();
        fin.Espera();
    });
    escribe.Espera();
    return a;
}

class Bloqueo : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Elementos_Inicia();
        g_rondas = 0;
        // The engine log in the test's folder.
        TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
        Libera_Registro_GPS();
        Inicia_Registro_GPS();
        RegistroGPS()->Inicio();
    }
    void TearDown() override {
        Libera_Registro_GPS();
        Inicia_Registro_GPS();
        TStringNomFitx::Set_this_Path_de_AppData("");
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }
    int Lineas_Error() const {
        const std::string log = Texto(Ruta("quorvgps_log.txt"));
        int n = 0;
        for (size_t p = log.find("Block "); p != std::string::npos; p = log.find("Block ", p + 1)) ++n;
        return n;
    }
    std::string Log() const { return Texto(Ruta("quorvgps_log.txt")); }
};

TEST_F(Bloqueo, AGuardOnNoElementDoesNothing) {
    { TThreadBlockElem g(nullptr, true, "x"); }
    EXPECT_EQ(TThreadBlockElem::Cuenta_Holders(), 0);
}

TEST_F(Bloqueo, OneThreadNestsWithoutWaitingAndLeavesNothingBehind) {
    TElementoGPS e(0, nullptr);
    TThreadBlockElem::Set_Espera(5, 1, Duerme_Contando);
    {
        TThreadBlockElem w1(&e, true, "a");
        TThreadBlockElem r(&e, false, "b");
        TThreadBlockElem w2(&e, true, "c");
        EXPECT_EQ(e.Bloqueos_Escritura(), 2);
        EXPECT_EQ(e.Bloqueos_Lectura(), 1);
        EXPECT_TRUE(e.Blockeado());
        EXPECT_EQ(TThreadBlockElem::Num_Holders(), 3);
    }
    EXPECT_EQ(g_rondas.load(), 0);
    EXPECT_FALSE(e.Blockeado());
    EXPECT_EQ(TThreadBlockElem::Cuenta_Holders(), 0);
}

// The painter asks whether an element is blocked while a worker blocks and frees it: the counters
// are read under the lock their writers hold (the thread sanitizer sees any unlocked read).
TEST_F(Bloqueo, BlockedIsAskedSafelyWhileAnotherThreadBlocks) {
    TElementoGPS e(0, nullptr);
    std::thread t([&] {
        for (int i = 0; i < 2000; ++i) {
            TThreadBlockElem w(&e, (i & 1) != 0, "t");
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Each count is read on its own, so the worker may have moved from one kind to the other
        // between the two reads; it never holds more than one guard of either kind.
        if (e.Blockeado()) {
            EXPECT_LE(e.Bloqueos_Escritura(), 1);
            EXPECT_LE(e.Bloqueos_Lectura(), 1);
        }
    }
    t.join();
    EXPECT_FALSE(e.Blockeado());
    EXPECT_EQ(e.Bloqueos_Escritura() + e.Bloqueos_Lectura(), 0);
}

TEST_F(Bloqueo, ReadersShareAndAWriterOfAnotherThreadWaitsForThem) {
    TElementoGPS e(0, nullptr);
    TThreadBlockElem::Set_Espera(5000, 1, Duerme_Contando);
    Paso a_lee, b_lee, a_suelta, c_escribe;
    std::thread a([&] {
        TThreadBlockElem r(&e, false, "A");
        a_lee.Da();
        a_suelta.Espera();
    });
    a_lee.Espera();
    std::thread b([&] {
        // Granted at once beside A's reader.
        TThreadBlockElem r(&e, false, "B");
        b_lee.Da();
    });
    b.join();
    EXPECT_TRUE(b_lee.Hecho());
    EXPECT_EQ(g_rondas.load(), 0);
    std::thread c([&] {
        TThreadBlockElem w(&e, true, "C");
        c_escribe.Da();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(c_escribe.Hecho());
    EXPECT_GT(g_rondas.load(), 0);
    a_suelta.Da();
    a.join();
    c.join();
    EXPECT_TRUE(c_escribe.Hecho());
    EXPECT_EQ(Lineas_Error(), 0);
    EXPECT_FALSE(e.Blockeado());
}

TEST_F(Bloqueo, AStuckWriterIsBrokenWithOneLogLine) {
    TElementoGPS e(0, nullptr);
    TThreadBlockElem::Set_Espera(20, 1, Duerme_Contando);
    Paso fin;
    std::thread a = Escritor_Atascado(e, fin);
    {
        TThreadBlockElem w(&e, true, "TVolGPS::Anyade_Punt");
        EXPECT_EQ(g_rondas.load(), 20);
        // The counters are this guard's own block now.
        EXPECT_EQ(e.Bloqueos_Escritura(), 1);
        EXPECT_EQ(e.Bloqueos_Lectura(), 0);
    }
    fin.Da();
    a.join();
    EXPECT_EQ(Lineas_Error(), 1);
    EXPECT_NE(Log().find("Block error W in TThreadBlockElem nblw=1 nblr=0 typ=0 deb=TVolGPS::Anyade_Punt"),
              std::string::npos)
        << Log();
    // A's late release does not drive the counter below 0.
    EXPECT_EQ(e.Bloqueos_Escritura(), 0);
    EXPECT_EQ(TThreadBlockElem::Cuenta_Holders(), 0);
}

TEST_F(Bloqueo, AStuckReaderWaitBreaksOnlyTheWriterCount) {
    TElementoGPS e(26, nullptr);
    TThreadBlockElem::Set_Espera(3, 1, Duerme_Contando);
    Paso fin;
    std::thread a = Escritor_Atascado(e, fin);
    {
        TThreadBlockElem r(&e, false, nullptr);
        EXPECT_EQ(e.Bloqueos_Escritura(), 0);
        EXPECT_EQ(e.Bloqueos_Lectura(), 1);
    }
    fin.Da();
    a.join();
    EXPECT_NE(Log().find("Block R error in TThreadBlockElem nblw=1 nblr=0\r\n typ=26 deb="),
              std::string::npos)
        << Log();
}

// A and B read; B releases first; A's writer must not wait for B's gone block.
TEST_F(Bloqueo, TheOwnerKeepsItsPlaceWhenAnotherThreadReleasesFirst) {
    TElementoGPS e(0, nullptr);
    TThreadBlockElem::Set_Espera(50, 1, Duerme_Contando);
    Paso a_lee, b_lee, b_suelta, b_fuera;
    std::thread b;
    {
        TThreadBlockElem ra(&e, false, "A");
        b = std::thread([&] {
            {
                TThreadBlockElem rb(&e, false, "B");
                b_lee.Da();
                b_suelta.Espera();
            }
            b_fuera.Da();
        });
        b_lee.Espera();
        b_suelta.Da();
        b_fuera.Espera();
        TThreadBlockElem wa(&e, true, "A-2");
        EXPECT_EQ(g_rondas.load(), 0);
        EXPECT_EQ(e.Bloqueos_Escritura(), 1);
    }
    b.join();
    EXPECT_EQ(Lineas_Error(), 0);
    EXPECT_FALSE(e.Blockeado());
}

TEST_F(Bloqueo, CountersSaturateAndTheHolderTableGrows) {
    TElementoGPS e(0, nullptr);
    std::vector<std::unique_ptr<TThreadBlockElem>> g;
    for (int i = 0; i < 300; ++i) g.emplace_back(new TThreadBlockElem(&e, false, "r"));
    EXPECT_EQ(e.Bloqueos_Lectura(), 255);
    EXPECT_EQ(TThreadBlockElem::Num_Holders(), 300);
    g.clear();
    EXPECT_EQ(e.Bloqueos_Lectura(), 0);
    EXPECT_EQ(TThreadBlockElem::Cuenta_Holders(), 0);
}

}  // namespace
