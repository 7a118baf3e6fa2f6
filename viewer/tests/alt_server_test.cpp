// The elevation budget of one paint: batches are refused once more than 100 ms went on them.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "viewer/tests/vista_prueba.h"

namespace {

uint64_t g_tick = 0;
uint64_t Tick() {
    return g_tick;
}

TEST(PresupuestoAlturas, APaintThatSpentMoreThan100msRefusesEveryFurtherBatch) {
    plat::Set_Fuente_Tick(&Tick);
    TAlturasFijas s(0);
    auto lote = [&](uint64_t ms) {
        if (!s.Inicia_Consulta()) return false;
        g_tick += ms;
        s.Fin_Consulta();
        return true;
    };
    g_tick = 1000;
    s.Reinicia_Consultas();
    // Exactly 100 ms is still within the budget.
    EXPECT_TRUE(lote(60));
    EXPECT_TRUE(lote(40));
    EXPECT_TRUE(lote(1));
    EXPECT_EQ(s.Tiempo_Consultas_Ms(), 101u);
    EXPECT_EQ(s.Num_Consultas(), 3u);
    EXPECT_FALSE(s.Presupuesto_Agotado());
    EXPECT_FALSE(lote(1));
    EXPECT_FALSE(lote(0));
    EXPECT_TRUE(s.Presupuesto_Agotado());
    EXPECT_EQ(s.Num_Consultas(), 3u);
    // The next paint starts afresh.
    s.Reinicia_Consultas();
    EXPECT_FALSE(s.Presupuesto_Agotado());
    EXPECT_EQ(s.Num_Consultas(), 0u);
    EXPECT_TRUE(lote(5));
    plat::Set_Fuente_Tick(nullptr);
}

}  // namespace
