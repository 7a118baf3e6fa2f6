// The usage log: lines on an injected clock and time zone, the position throttle, the compass
// texts, and the renewal of the daily file at local midnight from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/dates/temps.h"
#include "base/files/nom_fitx.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/campos/val_campo.h"
#include "elements/elementos_inicio.h"
#include "elements/ficheros/registro_log_data.h"
#include "platform/clock.h"
#include "settings/lang/anota_texto_idioma.h"

namespace {

std::atomic<int64_t> g_ahora_ms{0};
// Each reading of the clock moves it on by this much.
std::atomic<int64_t> g_paso_ms{0};
int64_t Reloj() {
    return g_ahora_ms.fetch_add(g_paso_ms.load());
}

// 2026-03-14 09:26:53 UTC; the zone is one hour ahead of UTC.
constexpr int64_t kBase = 1773480413000;

class TDatosHub : public IValoresGlobales {
  public:
    bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& v) override {
        auto i = valores.find(campo);
        if (i == valores.end()) return false;
        v.SetDouble(i->second);
        return true;
    }
    std::map<int, double> valores;
};

class LogData : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Elementos_Inicia();
        TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
        g_ahora_ms = kBase;
        g_paso_ms = 0;
        plat::Set_Fuente_Hora_UTC(Reloj);
        zona_ = Diferencia_Horaria.load();
        Set_Diferencia_Horaria(-3600);
    }
    void TearDown() override {
        Set_Diferencia_Horaria(zona_);
        plat::Set_Fuente_Hora_UTC(nullptr);
        Elementos_Libera();
        TStringNomFitx::Set_this_Path_de_AppData("");
        CarpetaPrueba::TearDown();
    }
    // The lines of a day's file.
    std::vector<std::string> Lineas(const char* fecha) const {
        std::vector<std::string> v;
        const std::string t = Texto(Ruta(std::string("log/data") + fecha + ".txt"));
        size_t a = 0;
        for (size_t b; a <= t.size(); a = b + 2) {
            b = t.find("\r\n", a);
            if (b == std::string::npos) b = t.size();
            if (b > a) v.push_back(t.substr(a, b - a));
        }
        return v;
    }
    int32_t zona_ = 0;
};

TEST_F(LogData, LinesOfEachEvent) {
    TRegistroLogData& log = *RegistroLogData();
    // Closed, as the engine leaves it: nothing is written anywhere.
    log.Registra_M(1);
    EXPECT_FALSE(log.Abierto());
    EXPECT_EQ(Contenido(Ruta("log/data20260314.txt")), "");

    ASSERT_TRUE(log.Abre());
    log.Registra_M(4);
    log.Registra_M(0);
    log.Registra_J(true, 1, 7);
    log.Registra_J(false, 0, 12345);
    log.Registra_E(3);
    log.Registra_F(true, 235, false);
    log.Registra_F(false, 12, true);
    log.Registra_R(4);
    log.Registra_W("Route found");
    Anota_Texto_Idioma('I', 8);
    Anota_Texto_Idioma('E', 1);  // the program's title changes nothing
    log.Registra_Texto();
    TDatosHub hub;
    hub.valores = {{198, 2.1234567}, {199, -41.5}, {90, -3}, {21, 10}, {99, -1}, {218, 7}, {22, 3.3}};
    log.Registra_T(hub);
    const std::string p = "BND0001 14032026 10:26:53 ";
    EXPECT_EQ(Lineas("20260314"), (std::vector<std::string>{
                                      p + "M 3",
                                      p + "M 2",
                                      p + "J JOU0007 Y F ",
                                      p + "J JOU12345 N S ",
                                      p + "J JOU0003 E ",
                                      p + "F 0235v1",
                                      p + "F 0012i0",
                                      p + "R 04",
                                      p + "W Route found",
                                      p + "W I008",
                                      p + "T +002.12346 -041.50000 00 036.00 000 07 S  ",
                                  }));
    log.Cierra();
    log.Registra_M(1);
    EXPECT_EQ(Lineas("20260314").size(), 11u);
}

TEST_F(LogData, PositionsAtMostEveryTenPointFourSeconds) {
    TRegistroLogData& log = *RegistroLogData();
    ASSERT_TRUE(log.Abre());
    TDatosHub hub;  // no values: every field reads 0
    // Written at 0 s, 10.4 s (not at 5 or 10.399) and 21.4 s (11 s after the last, not at 15.4).
    const int64_t pasos_ms[] = {0, 5000, 5399, 1, 5000, 6000};
    for (int64_t p : pasos_ms) {
        g_ahora_ms += p;
        log.Registra_T(hub);
    }
    const auto l = Lineas("20260314");
    ASSERT_EQ(l.size(), 3u) << ::testing::PrintToString(l);
    EXPECT_EQ(l[0], "BND0001 14032026 10:26:53 T +000.00000 +000.00000 00 000.00 000 00 N  ");
    EXPECT_EQ(l[1].substr(0, 26), "BND0001 14032026 10:27:03 ");
    EXPECT_EQ(l[2].substr(0, 26), "BND0001 14032026 10:27:14 ");
}

TEST_F(LogData, CompassTexts) {
    struct Caso {
        double rumbo;
        const char* texto;
    } casos[] = {{-1.0, "N  "}, {0.0, "N  "}, {0.5, "NE "}, {1.2, "E  "}, {2.0, "SE  "},    {3.3, "S  "},
                 {3.6, "SW "},  {4.5, "W  "}, {5.5, "NW "}, {6.0, "N "},  {6.283185, "N "}, {6.3, "  "}};
    for (const Caso& c : casos) EXPECT_STREQ(TRegistroLogData::Texto_Rumbo(c.rumbo), c.texto) << c.rumbo;
}

TEST_F(LogData, MidnightRenewalFromTwoThreads) {
    // 23:59:58 local time; every reading of the clock takes 7 ms, so the lines cross midnight.
    g_ahora_ms = kBase + ((13 * 60 + 33) * 60 + 5) * 1000LL;
    TRegistroLogData& log = *RegistroLogData();
    ASSERT_TRUE(log.Abre());
    g_paso_ms = 7;
    constexpr int kLineas = 300;
    auto escribe = [&](const char* texto) {
        for (int i = 0; i < kLineas; ++i) log.Registra_W(texto);
    };
    std::thread a(escribe, "a"), b(escribe, "b");
    a.join();
    b.join();
    const auto antes = Lineas("20260314");
    const auto despues = Lineas("20260315");
    EXPECT_FALSE(antes.empty());
    EXPECT_FALSE(despues.empty());
    EXPECT_EQ(antes.size() + despues.size(), 2u * kLineas);
    // Each line lies in the file of its own day, in time order.
    for (const auto* l : {&antes, &despues}) {
        std::string anterior;
        for (const std::string& s : *l) {
            ASSERT_EQ(s.size(), 29u) << s;
            EXPECT_EQ(s.substr(8, 8), l == &antes ? "14032026" : "15032026") << s;
            EXPECT_GE(s.substr(17, 8), anterior) << s;
            anterior = s.substr(17, 8);
        }
    }
}

}  // namespace

namespace {

// A log folder that cannot be made (a file stands where it would be) leaves the log closed and
// says why.
TEST_F(LogData, AFolderThatCannotBeMadeLeavesTheLogClosed) {
    Escribe(Ruta("log"), "a file, not a folder");
    TRegistroLogData& log = *RegistroLogData();
    DString error;
    EXPECT_FALSE(log.Abre(&error));
    EXPECT_FALSE(log.Abierto());
    EXPECT_NE(std::string(error.c_str()).find("Error creating the folder " + Ruta("log")), std::string::npos)
        << error.c_str();
    log.Registra_M(1);
    EXPECT_EQ(Texto(Ruta("log")), "a file, not a folder");
}

}  // namespace
