// The position intake of a mobile: the jump test, the same-epoch merge, the eight recent fixes,
// the track log's commit rules, the averaging of fixes from few satellites and the speed-limit
// sound. Fixes are made in code; the clock and the tick counter are the test's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "elements/elementos_inicio.h"
#include "elements/ficheros/registro_log_data.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/entrada_movil.h"
#include "engine/movil/reloj_gps.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "tracks/tracks_inicio.h"

namespace fs = std::filesystem;

namespace {

constexpr double kT0 = 1715000000.0;  // 2024-05-06 12:53:20 UTC
uint64_t g_tick_entrada = 0;
uint64_t Tick_Entrada() {
    return g_tick_entrada;
}
int64_t Hora_Entrada() {
    return static_cast<int64_t>(kT0 * 1000.0) + static_cast<int64_t>(g_tick_entrada);
}

// Metres east and north of (41.38 N, 2.17 E).
TPuntoCoord Posicion(double este, double norte) {
    TPuntoGrados g(2.17 + este / (111320.0 * std::cos(41.38 * M_PI / 180.0)), 41.38 + norte / 110574.0);
    TPuntoCoord p;
    p.Grados_a_Coord(g);
    return p;
}

struct TFijo {
    double t = 0;  // seconds after kT0
    double este = 0, norte = 0;
    int satelites = 8;
    float velocidad = -1.0f;
    float rumbo = -1.0f;  // degrees
    const char* sentencia = "GPGGA";
    float altura = 100.0f;
};

TDatosGPSActual Fijo(const TFijo& d) {
    TDatosGPSActual f;
    f.punto = Posicion(d.este, d.norte);
    f.punto.altura = d.altura;
    f.hora.Set_Segundos1970(kT0 + d.t);
    f.valido = true;
    f.estado_datos = 1;
    f.satelites = d.satelites;
    f.velocidad = d.velocidad;
    if (d.rumbo >= 0) f.rumbo = static_cast<float>(d.rumbo * M_PI / 180.0);
    f.sentencia_posicion = d.sentencia;
    f.sentencia_posicion << ",";
    return f;
}

class EntradaMovil : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string t;
        fs::create_directories(QUORV_TEST_OUT);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "entrada_", t));
        carpeta_ = t;
        Elementos_Inicia();
        Tracks_Inicia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        g_tick_entrada = 100000;
        plat::Set_Fuente_Tick(Tick_Entrada);
        plat::Set_Fuente_Hora_UTC(Hora_Entrada);
        plat::Restablece_Reloj();
        Reinicia_Reloj_GPS();
        Reinicia_Entrada();
        Sonidos_Grabados().Borra();
        c_ = Crea_Config();
        c_->Data.texto = carpeta_.c_str();
        c_->Data.Lee_Lista(true);
        c_->Recorded_Tracks3 = "logs";
        hub_ = std::make_unique<TDatos_QuorvGPS_Pocket>();
    }
    void TearDown() override {
        if (Movil().trackLog) Movil().trackLog->Movil = nullptr;
        hub_.reset();
        Libera_Config();
        Tracks_Libera();
        Elementos_Libera();
        plat::Set_Fuente_Tick(nullptr);
        plat::Set_Fuente_Hora_UTC(nullptr);
        plat::Restablece_Reloj();
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    TDatosMovilMovingMap& Movil() { return *hub_->fleet.Movil(0); }
    // The mobile takes the fix as the fleet hands it over; the tick counter is the fix's time.
    bool Entra(const TFijo& d) {
        g_tick_entrada = 100000 + static_cast<uint64_t>(d.t * 1000.0);
        return Movil().Anyade(true, Fijo(d));
    }
    TVolGPS& Con_Log() {
        TVolGPS* t = hub_->Busca_o_Crea_Track(TStringNomFitx((carpeta_ / "log.TRK").c_str()));
        Movil().Asigna_Track(t);
        return *t;
    }
    static std::vector<double> Tiempos(TVolGPS& t) {
        std::vector<double> v;
        for (int i = 0; i < t.Puntos.Num_Elem(); ++i) v.push_back(t.Puntos[i].tiempo - kT0);
        return v;
    }
    static double Norte(const TPuntVol& p) {
        TPuntoGrados g;
        p.coord.Coord_a_Grados(g);
        return (g.lat - 41.38) * 110574.0;
    }

    fs::path carpeta_;
    TConfig* c_ = nullptr;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub_;
};

// A single outlier is dropped, and two fixes that agree with each other are taken after a jump.
TEST_F(EntradaMovil, JumpTest) {
    struct Caso {
        TFijo fijo;
        bool guardado;
    };
    const std::vector<Caso> casos = {
        {{0, 0, 150000}, true},  // the first fix: no jump test
        {{1, 0, 150005}, true},  // near the first
        {{2, 0, 0}, false},      // 150 km away
        {{3, 0, 150015}, true},  // the outlier is forgotten
        {{4, 0, 10}, false},     // another jump...
        {{5, 0, 20}, true},      // ...and a fix that agrees with it
        {{6, 0, 40}, true},      //
        {{7, 0, 640}, false},    // 600 m in a second
        {{8, 0, 60}, true},      //
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(i);
        Entra(casos[i].fijo);
        const TPuntVol& u = Movil().recentFixes.Puntos[7];
        EXPECT_EQ(std::fabs(u.tiempo - kT0 - casos[i].fijo.t) < 1e-6, casos[i].guardado);
    }
    EXPECT_EQ(Estadistica_Entrada().rechazados, 3u);
    // A rejected fix is still the last fix.
    EXPECT_NEAR(Movil().lastFix.hora.Segundos1970(), kT0 + 8, 1e-6);
}

// Two sentences of one epoch make one stored point; the second only fills what the first lacked.
TEST_F(EntradaMovil, EpochMergeAndTheEightRecentFixes) {
    TVolGPS& r = Movil().recentFixes;
    ASSERT_EQ(r.Puntos.Num_Elem(), 8);
    EXPECT_LT(r.Puntos[0].tiempo, 1.0);
    TFijo gga{0, 0, 0};
    gga.altura = kSinAltitud;
    TFijo rmc{0, 0, 0, 8, 5.0f, 45.0f, "GPRMC"};
    rmc.altura = 250.0f;
    EXPECT_TRUE(Entra(gga));
    EXPECT_FALSE(Entra(rmc));
    EXPECT_EQ(r.Puntos.Num_Elem(), 8);
    EXPECT_EQ(r.Puntos[7].rumbo, 22);
    EXPECT_FLOAT_EQ(r.Puntos[7].coord.altura, 250.0f);
    EXPECT_NEAR(r.Puntos[6].tiempo, 0, 1e-9);  // the empty points made at construction go first
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(Entra({static_cast<double>(i), 0, i * 3.0}));
    ASSERT_EQ(r.Puntos.Num_Elem(), 8);
    EXPECT_NEAR(r.Puntos[0].tiempo - kT0, 2, 1e-6);
    EXPECT_NEAR(r.Puntos[7].tiempo - kT0, 9, 1e-6);
    const TEstadisticaEntrada e = Estadistica_Entrada();
    EXPECT_EQ(e.guardados, 10u);
    EXPECT_EQ(e.fusionados, 1u);
}

TEST_F(EntradaMovil, CommitRules) {
    struct Caso {
        const char* nombre;
        int modo;
        std::vector<TFijo> fijos;
        std::vector<double> tiempos;
    };
    std::vector<Caso> casos;
    {
        // Rule 0, one second, fixes every half second: every second fix stays.
        Caso k{"time", 0, {}, {0, 1, 2, 3, 4, 4.5}};
        for (int i = 0; i < 10; ++i) k.fijos.push_back({i * 0.5, 0, i * 1.0});
        casos.push_back(k);
    }
    {
        // Rule 1, 100 m, 30 m a second: the point before the commit stays.
        Caso k{"distance", 1, {}, {0, 3, 6, 9, 10}};
        for (int i = 0; i < 11; ++i) k.fijos.push_back({static_cast<double>(i), 0, i * 30.0});
        casos.push_back(k);
    }
    {
        // Rule 2: a turn of more than 7.5 degrees keeps the point before it.
        Caso k{"course", 2, {}, {0, 2, 4}};
        for (int i = 0; i < 5; ++i)
            k.fijos.push_back({static_cast<double>(i), i < 3 ? 0.0 : (i - 2) * 5.0, i * 5.0, 8, -1.0f,
                               i < 3 ? 0.0f : 90.0f});
        casos.push_back(k);
    }
    c_->ModeBearing.SetValorStr("1,1,1,1,1,1,1,1", true);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        hub_->fleet.Vacia();
        Reinicia_Entrada();
        c_->Modo_Intervalo_Grabacion = k.modo;
        TVolGPS& t = Con_Log();
        t.Puntos.Vacia();
        for (const TFijo& f : k.fijos) Entra(f);
        const std::vector<double> v = Tiempos(t);
        ASSERT_EQ(v.size(), k.tiempos.size());
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], k.tiempos[i], 1e-6) << i;
        EXPECT_FALSE(t.Puntos[0].Continua());
        for (size_t i = 1; i < v.size(); ++i) EXPECT_TRUE(t.Puntos[static_cast<int>(i)].Continua());
        t.Movil = nullptr;
    }
}

// The receiver's time running back: a position sentence dated by a wrong device clock before the
// receiver gave its date, then the receiver's own dates, two years earlier. Every fix after it still
// reaches the file, in the order received, and the first one back starts a segment. The program
// clock goes forward all along, so the log is appended once a minute. The map's painting
// recalculates the log between fixes, and its rule that a log without a joined point is one line
// joins the two lone points the run-back leaves: the fixes after them are kept all the same, not
// only the last one as the log's floating end.
TEST_F(EntradaMovil, ALogWhoseTimeRunsBackStillAppendsEveryFixToItsFile) {
    const struct {
        const char* nombre;
        double adelanto;  // how far ahead the first fix is dated, in seconds
        bool recalcula;   // the log recalculated after each fix
    } casos[] = {{"two years", 2 * 365 * 86400.0, false},
                 {"ten minutes", 600.0, false},
                 {"two years, recalculated", 2 * 365 * 86400.0, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        hub_->fleet.Vacia();
        Reinicia_Entrada();
        c_->Modo_Intervalo_Grabacion = 0;
        c_->Intervalo_Grabacion = 1;
        TVolGPS& t = Con_Log();
        t.Puntos.Vacia();
        t.Tiempo_Append.Set_Nulo();
        // A log the moving map has just started: its first point begins a segment.
        Movil().trackLogNewSegment = 1;
        std::vector<TFijo> fijos{{k.adelanto, 0, 0}};
        for (int i = 0; i < 200; ++i) fijos.push_back({static_cast<double>(i), 0, i * 10.0});
        for (size_t i = 0; i < fijos.size(); ++i) {
            g_tick_entrada = 100000 + i * 1000;
            Movil().Anyade(true, Fijo(fijos[i]));
            // Painted once a second: after each pair of sentences, the dateless one and the next.
            if (k.recalcula && i % 2 == 1) {
                t.Recalcular = 1;
                t.Recalculate(0, true);
            }
        }
        ASSERT_EQ(t.Puntos.Num_Elem(), static_cast<int>(fijos.size()));
        DString error;
        ASSERT_TRUE(t.GravateAppendReduciendo(error, 10)) << error.c_str();
        TVolGPS r;
        ASSERT_TRUE(r.LeeEx(t.nombre, error, nullptr, false, nullptr)) << error.c_str();
        const std::vector<double> v = Tiempos(r);
        ASSERT_EQ(v.size(), fijos.size());
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], fijos[i].t, 1e-3) << i;
        if (!k.recalcula) {
            EXPECT_FALSE(r.Puntos[1].Continua());
        }
        EXPECT_TRUE(r.Puntos[2].Continua());
        t.Movil = nullptr;
        std::error_code ec;
        fs::remove(t.nombre.nom_total(), ec);
    }
}

// A log being recorded carries each point's distance from its start, its floating end too: the
// profile graph and the distance fields read them between the map's recalculations.
TEST_F(EntradaMovil, EveryPointOfALogBeingRecordedCarriesItsDistance) {
    c_->Modo_Intervalo_Grabacion = 0;
    c_->Intervalo_Grabacion = 1;
    TVolGPS& t = Con_Log();
    t.Puntos.Vacia();
    for (int i = 0; i < 12; ++i) {
        Entra({i * 0.5, 0, i * 5.0});
        const int n = t.Puntos.Num_Elem();
        ASSERT_GT(n, 0);
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(t.Distancia_Vertice(k), Norte(t.Puntos[k]), 0.5) << "fix " << i << ", point " << k;
    }
    EXPECT_NEAR(t.Distancia_Vertice(t.Puntos.Num_Elem() - 1), 55.0, 0.5);
    t.Movil = nullptr;
}

// Stopping everything (the viewer's closing) deletes the mobiles: the points their logs took since
// the last append, less than a minute ago, reach the file first.
TEST_F(EntradaMovil, StoppingEverythingAppendsTheLogsLastPointsToItsFile) {
    c_->Modo_Intervalo_Grabacion = 0;
    c_->Intervalo_Grabacion = 1;
    TVolGPS& t = Con_Log();
    const std::string fichero = t.nombre.nom_total();
    for (int i = 0; i < 20; ++i) Entra({static_cast<double>(i), 0, i * 10.0});
    DString error;
    TVolGPS antes;
    ASSERT_TRUE(antes.LeeEx(t.nombre, error, nullptr, false, nullptr)) << error.c_str();
    ASSERT_LT(antes.Puntos.Num_Elem(), 20);
    t.Movil = nullptr;
    hub_->fleet.Para_Todo();
    TVolGPS r;
    ASSERT_TRUE(r.LeeEx(TStringNomFitx(fichero.c_str()), error, nullptr, false, nullptr)) << error.c_str();
    EXPECT_EQ(Tiempos(r).size(), 20u);
    EXPECT_NEAR(Tiempos(r).back(), 19.0, 1e-3);
    // The fixture's mobile again, for the tear-down.
    hub_->fleet.Vacia();
}

// With the aberration protection, fixes from 4 satellites are averaged 8 at a time and from 3
// satellites 16 at a time; only the averaged point is committed.
TEST_F(EntradaMovil, AveragingFromFewSatellites) {
    c_->Proteccion_Aberrantes = true;
    for (int satelites : {4, 3}) {
        SCOPED_TRACE(satelites);
        hub_->fleet.Vacia();
        Reinicia_Entrada();
        TVolGPS& t = Con_Log();
        t.Puntos.Vacia();
        const int n = satelites == 4 ? 8 : 16;
        double suma = 0;
        for (int i = 0; i < n; ++i) {
            TFijo f{static_cast<double>(i), 0, i * 2.0, satelites};
            f.altura = 100.0f + i;
            suma += i * 2.0;
            Entra(f);
            if (i < n - 1) {
                EXPECT_FLOAT_EQ(Movil().maxAltitude, 0) << i;
                EXPECT_LE(t.Puntos.Num_Elem(), 2) << i;
            }
        }
        ASSERT_EQ(t.Puntos.Num_Elem(), 3);
        // The averager sums whole coordinate units, each shifted by the level.
        EXPECT_NEAR(Norte(t.Puntos[1]), suma / n, 0.25);
        EXPECT_NEAR(Movil().maxAltitude, 100.0 + (n - 1) / 2.0, 1.0);
        t.Movil = nullptr;
    }
}

// However long the limit is exceeded, the sound plays at most once in 30 s.
TEST_F(EntradaMovil, OneSpeedSoundIn30Seconds) {
    c_->SpeedAlertType = 3;
    c_->UserMaxSpeed = 50.0f;  // km/h
    std::vector<int> avisos;
    size_t antes = 0;
    for (int i = 0; i < 75; ++i) {
        Entra({static_cast<double>(i), 0, i * 20.0, 8, 20.0f});
        const size_t ahora = Sonidos_Grabados().Pedidos().size();
        if (ahora != antes) avisos.push_back(i);
        antes = ahora;
    }
    ASSERT_EQ(avisos.size(), 3u);
    EXPECT_EQ(avisos[1] - avisos[0], 30);
    EXPECT_EQ(avisos[2] - avisos[1], 30);
    const std::string f = Sonidos_Grabados().Pedidos()[0].ficheros[0].c_str();
    EXPECT_NE(f.find("symbols/sounds/current/splimit.wav"), std::string::npos) << f;
    // Under the limit nothing plays.
    Sonidos_Grabados().Borra();
    c_->UserMaxSpeed = 100.0f;
    for (int i = 75; i < 110; ++i) Entra({static_cast<double>(i), 0, i * 20.0, 8, 20.0f});
    EXPECT_TRUE(Sonidos_Grabados().Pedidos().empty());
}

// The trip step comes from the GGA sentence of an epoch, with its climb; the fix's minute change
// writes the last position.
TEST_F(EntradaMovil, TripStepsAndTheLastPosition) {
    for (int i = 0; i < 30; ++i) {
        TFijo gga{static_cast<double>(i), 0, i * 10.0, 8, 10.0f};
        gga.altura = 100.0f + i * 3.0f;
        TFijo rmc = gga;
        rmc.sentencia = "GPRMC";
        Entra(gga);
        Entra(rmc);
    }
    // Both sentences of an epoch give a speed sample; until ten are held the speed is 0, and steps
    // below "MinSpeed_Moving" move no odometer: the GGA of epochs 5 to 29 count.
    const TContadorMovil& parcial = Movil().tripCounters[kContadorParcial];
    EXPECT_NEAR(parcial.value, 25 * std::sqrt(10.0 * 10.0 + 3.0 * 3.0), 3.0);
    EXPECT_GT(Movil().tripCounters[kContadorAscenso].Valor(), 80.0f);
    TPuntoCoord p;
    ASSERT_TRUE(TPuntoCoord::String_a_Coord(p, c_->LastGPSPosition.c_str(), ",", 1));
    EXPECT_FALSE(Latch_Inicio_Entrada());
}

}  // namespace

namespace {

// Every accepted fix tells the usage log the hub's position: an opened log gets a position line.
TEST_F(EntradaMovil, TheUsageLogIsToldThePosition) {
    TStringNomFitx::Set_this_Path_de_AppData(carpeta_.c_str());
    TRegistroLogData* log = RegistroLogData();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->Abre());
    EXPECT_TRUE(Entra({0, 0, 0}));
    log->Cierra();
    TStringNomFitx::Set_this_Path_de_AppData("");
    std::string lineas;
    for (const auto& f : fs::directory_iterator(carpeta_ / "log")) {
        std::ifstream in(f.path());
        lineas.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(lineas.find(" T +"), std::string::npos) << lineas;
}

}  // namespace
