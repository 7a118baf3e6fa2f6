// The automatic track log: the file names of the own and remote logs, a continued log against a
// new one, attaching a track, and the segment commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "elements/elementos_inicio.h"
#include "engine/datos/datos_quorvgps.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "tracks/tracks_inicio.h"

namespace fs = std::filesystem;

namespace {

TPuntoCoord Punto_Log(double lon, double lat) {
    TPuntoGrados g;
    g.lon = lon;
    g.lat = lat;
    TPuntoCoord p;
    p.Grados_a_Coord(g);
    return p;
}

class TrackLogMovil : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string t;
        fs::create_directories(QUORV_TEST_OUT);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "tracklog_", t));
        carpeta_ = t;
        Elementos_Inicia();
        Tracks_Inicia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        c_ = Crea_Config();
        c_->Data.texto = carpeta_.c_str();
        c_->Data.Lee_Lista(true);
        c_->Recorded_Tracks3 = "logs";
        hub_ = std::make_unique<TDatos_QuorvGPS_Pocket>();
    }
    void TearDown() override {
        hub_.reset();
        Libera_Config();
        Tracks_Libera();
        Elementos_Libera();
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    TControlFlota& Flota() { return hub_->fleet; }
    TDatosMovilMovingMap& Propio() { return *Flota().Movil(0); }
    static std::string Hoy() {
        TTempsLocal hoy;
        hoy.Set_Ahora();
        char b[16];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", hoy.anyo, hoy.mes, hoy.dia);
        return b;
    }
    // A log file of the own mobile with one point at a UTC time.
    static void Escribe_Log(const TStringNomFitx& nombre, const TTempsUTC& hora) {
        TVolGPS t;
        auto* p = new TPuntVol();
        p->coord = Punto_Log(2.17, 41.38);
        p->tiempo = hora.Segundos1970();
        t.Anyade_Punt(p);
        t.nombre = nombre;
        DString error;
        ASSERT_TRUE(t.Guarda_TRK(error, nullptr)) << error.c_str();
    }

    fs::path carpeta_;
    TConfig* c_ = nullptr;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub_;
};

// A relative logs folder lies in the data folder, and a remote identifier never leaves it.
TEST_F(TrackLogMovil, RemoteLogNames) {
    struct Caso {
        const char* id;
        int naming;
        std::string fichero;
    };
    const std::string hoy = Hoy();
    for (const Caso& k :
         {Caso{"12", 5, "TrackMovingMap- 12-" + hoy + ".trk"}, Caso{"12", 4, "12-" + hoy + ".trk"},
          Caso{"../x", 4, "x-" + hoy + ".trk"}, Caso{"a/../../b", 4, "ab-" + hoy + ".trk"}}) {
        SCOPED_TRACE(k.id);
        c_->Default_Naming_Track = k.naming;
        TDatosMovilMovingMap m(hub_.get(), &Flota());
        m.fleetId = k.id;
        TStringNomFitx nombre;
        EXPECT_TRUE(Flota().Nombre_Log(m, nombre));
        EXPECT_EQ(fs::path(nombre.nom_total()), carpeta_ / "logs" / k.fichero);
    }
    EXPECT_TRUE(fs::is_directory(carpeta_ / "logs"));
    // An identifier of more than 64 bytes is cut to 64.
    TDatosMovilMovingMap largo(hub_.get(), &Flota());
    largo.fleetId = std::string(80, 'a').c_str();
    TStringNomFitx nombre;
    EXPECT_FALSE(Flota().Nombre_Log_Remoto(largo, nombre));
    EXPECT_EQ(std::string(nombre.nom_fitx_ext()), std::string(64, 'a') + "-" + hoy + ".trk");
}

// "AppendPreviousTrackTime" 0 makes a new log of the day and restarts the trip counters; a longer
// time continues the day's log and keeps the maxima.
TEST_F(TrackLogMovil, ContinuedOrNewOwnLog) {
    TDatosMovilMovingMap& m = Propio();
    m.lastFix.hora.Set_Ahora();
    TStringNomFitx primero;
    ASSERT_TRUE(Flota().Nombre_Log(m, primero));
    Escribe_Log(primero, m.lastFix.hora);

    c_->Append_Odometro_Parcial = 77.0f;
    c_->Total_Odometer = 1000.0f;
    c_->Append_Altura_Maxima = 321.0f;
    c_->AppendPreviousTrackTime = 3600.0f;
    TStringNomFitx continuado;
    EXPECT_FALSE(Flota().Nombre_Log(m, continuado));
    EXPECT_EQ(std::string(continuado.nom_total()), std::string(primero.nom_total()));
    EXPECT_FLOAT_EQ(m.maxAltitude, 321.0f);
    EXPECT_FLOAT_EQ(c_->Append_Odometro_Parcial.GetValor(), 77.0f);

    c_->AppendPreviousTrackTime = 0.0f;
    TStringNomFitx nuevo;
    EXPECT_TRUE(Flota().Nombre_Log(m, nuevo));
    EXPECT_NE(std::string(nuevo.nom_total()), std::string(primero.nom_total()));
    EXPECT_EQ(fs::path(nuevo.nom_total()).parent_path(), carpeta_ / "logs");
    EXPECT_FLOAT_EQ(c_->Append_Odometro_Parcial.GetValor(), 0.0f);
    EXPECT_FLOAT_EQ(m.tripCounters[kContadorTotal].value, 1000.0f);
}

TEST_F(TrackLogMovil, AttachingALog) {
    TDatosMovilMovingMap& m = Propio();
    TVolGPS t;
    t.nombre = TStringNomFitx((carpeta_ / "viejo.PLT").c_str());
    m.Inicia_Movil(0, &t);
    EXPECT_EQ(m.trackLog, &t);
    EXPECT_EQ(std::string(t.nombre.nom_fitx_ext()), "viejo.TRK");
    EXPECT_TRUE(t.Flag(bAutoguardar));
    EXPECT_EQ(t.Es_Active_Log, 1);
    EXPECT_EQ(t.Movil, &m);
    EXPECT_EQ(m.trackLogNewSegment, 1);
    EXPECT_EQ(m.hasPosition, 1);
    EXPECT_FLOAT_EQ(m.compassHeading, -1.0f);
    // A remote log is not autosaved; a replay keeps no log.
    TDatosMovilMovingMap remoto(hub_.get(), &Flota());
    remoto.fleetId = "7";
    TVolGPS r;
    EXPECT_TRUE(remoto.Asigna_Track(&r));
    EXPECT_FALSE(r.Flag(bAutoguardar));
    TDatosMovilMovingMap replay(hub_.get(), &Flota());
    replay.sourceKind = 3;
    TVolGPS s;
    EXPECT_FALSE(replay.Asigna_Track(&s));
    EXPECT_EQ(replay.trackLog, nullptr);
    m.trackLog = nullptr;
    t.Movil = nullptr;
    r.Movil = nullptr;
}

// Deleting the current segment of a log with one segment leaves the current position.
TEST_F(TrackLogMovil, DeletingTheCurrentSegment) {
    TVolGPS* t = hub_->Busca_o_Crea_Track(TStringNomFitx((carpeta_ / "logs" / "seg.TRK").c_str()));
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 5; ++i) {
        auto* p = new TPuntVol();
        p->coord = Punto_Log(2.17, 41.38 + i * 0.001);
        p->tiempo = 1.7e9 + i;
        p->Set_Continua(i > 0);
        t->Anyade_Punt(p);
    }
    Propio().Asigna_Track(t);
    const TPuntoCoord ultimo = t->Puntos[4].coord;
    Flota().Divide_Track_Actual();
    EXPECT_EQ(t->Puntos.Num_Elem(), 6);
    EXPECT_FALSE(t->Puntos[5].Continua());
    Flota().Borra_Tramo_Actual();
    ASSERT_EQ(t->Puntos.Num_Elem(), 1);
    EXPECT_EQ(t->Puntos[0].coord.lat, ultimo.lat);
    // Straight on a fresh log of one segment: the current position stays.
    for (int i = 0; i < 3; ++i) {
        auto* p = new TPuntVol();
        p->coord = Punto_Log(2.18, 41.38 + i * 0.001);
        p->tiempo = 1.8e9 + i;
        t->Anyade_Punt(p);
    }
    const TPuntoCoord actual = t->Puntos[3].coord;
    Flota().Borra_Tramo_Actual();
    ASSERT_EQ(t->Puntos.Num_Elem(), 1);
    EXPECT_EQ(t->Puntos[0].coord.lat, actual.lat);
}

// The fleet's counter commands reach the current mobile; resetting all keeps the totals, and the
// periodic job keeps the counters, the maxima and the chronometer in the settings.
TEST_F(TrackLogMovil, CounterCommandsOfTheFleet) {
    TDatosMovilMovingMap& m = Propio();
    for (int i = 0; i < kNumContadores; ++i) m.tripCounters[i].value = 100.0f + i;
    m.maxSpeed = 30;
    m.maxAltitude = 900;
    Flota().Set_Umbral_Movil(kContadorParcial, 1000, true);
    float v = 0;
    bool atras = false;
    ASSERT_TRUE(Flota().Get_Umbral_Movil(kContadorParcial, v, atras));
    EXPECT_FLOAT_EQ(v, 1000);
    EXPECT_TRUE(atras);
    m.hasPosition = 1;
    Flota().Guarda_Acumulados();
    EXPECT_FLOAT_EQ(c_->Append_Odometro_Parcial.GetValor(), 1000);
    EXPECT_FLOAT_EQ(c_->Total_Odometer.GetValor(), 101);
    EXPECT_FLOAT_EQ(c_->Append_Velocidad_Maxima.GetValor(), 30);
    EXPECT_FLOAT_EQ(c_->Append_Altura_Maxima.GetValor(), 900);
    Flota().Reset_Todo();
    for (int k : {kContadorParcial, kContadorAscenso, kContadorDescenso, kContadorVelocidadMedia,
                  kContadorCO2, kContadorCO2Parcial})
        EXPECT_FLOAT_EQ(m.tripCounters[k].value, 0) << k;
    EXPECT_FLOAT_EQ(m.tripCounters[kContadorTotal].value, 101);
    EXPECT_FLOAT_EQ(m.tripCounters[kContadorTotalB].value, 102);
    EXPECT_FLOAT_EQ(m.maxSpeed, 0);
    EXPECT_FLOAT_EQ(m.maxAltitude, 0);
    EXPECT_FALSE(m.tripCounters[kContadorParcial].countDown);
}

}  // namespace
