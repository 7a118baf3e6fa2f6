// The device clock following GPS time: which fixes are compared, when the clock is set, and that
// only the platform's clock offset moves.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "comms/gps/datos_gps.h"
#include "engine/movil/reloj_gps.h"
#include "engine/tests/prueba_engine.h"
#include "platform/clock.h"
#include "settings/config/config.h"

namespace {

std::atomic<int64_t> reloj_host{0};
int64_t Reloj() {
    return reloj_host.load();
}

class RelojGPS : public ::testing::Test {
  protected:
    void SetUp() override {
        reloj_host = static_cast<int64_t>(TTempsUTC(2024, 5, 6, 10, 0, 0).Segundos1970() * 1000.0);
        plat::Set_Fuente_Hora_UTC(Reloj);
        plat::Restablece_Reloj();
        Reinicia_Reloj_GPS();
        Crea_Config();
    }
    void TearDown() override {
        Libera_Config();
        plat::Restablece_Reloj();
        plat::Set_Fuente_Hora_UTC(nullptr);
    }
    // A valid fix whose time is the device clock plus an offset in seconds.
    static TDatosGPSActual Fijo(double desfase) {
        TDatosGPSActual f;
        f.valido = true;
        f.hora.Set_Segundos1970(plat::Hora_UTC_Ms() / 1000.0 + desfase);
        return f;
    }
    static int Ajustes(const TLogPrueba&) {
        int n = 0;
        for (const auto& l : TLogPrueba::Lineas())
            if (l.rfind("Adjusting PC Time to GPS time dif=", 0) == 0) ++n;
        return n;
    }
};

TEST_F(RelojGPS, TheThresholdIsMoreThanTwentySeconds) {
    struct Caso {
        double desfase;
        bool ajusta;
    };
    for (const Caso& c : {Caso{20.0, false}, Caso{-20.0, false}, Caso{20.5, true}, Caso{-20.5, true}}) {
        SCOPED_TRACE(c.desfase);
        plat::Restablece_Reloj();
        TLogPrueba log;
        const TDatosGPSActual f = Fijo(c.desfase);
        Ajusta_Reloj_GPS(f, 0);
        EXPECT_EQ(Ajustes(log), c.ajusta ? 1 : 0);
        EXPECT_EQ(log.Contiene("Adjusting PC Time to GPS time DONE"), c.ajusta);
        // The device clock runs on from the fix's time; the host's clock is not touched.
        EXPECT_EQ(plat::Desfase_Reloj_Ms(), c.ajusta ? std::llround(c.desfase * 1000.0) : 0);
        EXPECT_EQ(Reloj(), reloj_host.load());
    }
}

TEST_F(RelojGPS, FixesThatNeverSetTheClock) {
    TLogPrueba log;
    TDatosGPSActual antiguo = Fijo(-30);
    antiguo.hora.anyo = 2007;  // a receiver without almanac
    TDatosGPSActual simulado = Fijo(-30);
    simulado.simulado = true;
    TDatosGPSActual invalido = Fijo(-30);
    invalido.valido = false;
    EXPECT_FALSE(Ajusta_Reloj_GPS(antiguo, 0));
    EXPECT_FALSE(Ajusta_Reloj_GPS(simulado, 0));
    EXPECT_FALSE(Ajusta_Reloj_GPS(invalido, 0));
    EXPECT_FALSE(Ajusta_Reloj_GPS(Fijo(-30), 3));  // a replay
    Config()->AdjustClockWithGPS_p = false;
    EXPECT_FALSE(Ajusta_Reloj_GPS(Fijo(-30), 0));
    EXPECT_EQ(Ajustes(log), 0);
    EXPECT_EQ(plat::Desfase_Reloj_Ms(), 0);
    EXPECT_EQ(Fijos_Reloj_GPS(), 0u);
}

// Each of the first 31 qualifying fixes is compared, then every 32nd; only the first one marks the
// start of the run.
TEST_F(RelojGPS, TheComparisonSchedule) {
    TLogPrueba log;
    int primeros = 0;
    for (int i = 0; i < 100; ++i) primeros += Ajusta_Reloj_GPS(Fijo(-30), 0) ? 1 : 0;
    EXPECT_EQ(primeros, 1);
    EXPECT_EQ(Fijos_Reloj_GPS(), 100u);
    EXPECT_EQ(Ajustes(log), 31 + 3);  // 32, 64 and 96
}

}  // namespace
