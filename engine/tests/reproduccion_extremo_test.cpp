// End to end: the host starts the engine headless in a copy of the program folder, two GPX tracks are
// opened through its hub and replayed on a test clock, 250 ms a tick. At speed 4 the animated track
// loops and the other track's mobile tells the viewer of its events; under the simulation port each
// tick publishes one GGA sentence, and at speed 1 gpsbabel's reading of those sentences is the track
// interpolated by gpsbabel every second.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/orden_prueba.h"
#include "comms/gps/puerto_com.h"
#include "elements/contenedor/contenedor.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/host/host_engine.h"
#include "engine/tests/prueba_engine.h"
#include "platform/clock.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"

namespace fs = std::filesystem;

namespace {

// The tick counter: whole seconds at the start, so that the sentences' fractions match the clock's.
uint64_t g_tick_reproduccion = 0;
uint64_t Tick_Reproduccion() {
    return g_tick_reproduccion;
}

// Latitude and longitude by UTC second of day, from gpsbabel's unicsv output.
std::map<double, std::pair<double, double>> Lee_Unicsv(const std::string& csv) {
    std::map<double, std::pair<double, double>> v;
    std::istringstream in(csv);
    std::string l;
    std::vector<std::string> cabecera;
    auto campos = [](std::string l) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::vector<std::string> c;
        std::stringstream s(l);
        std::string w;
        while (std::getline(s, w, ',')) c.push_back(w);
        return c;
    };
    if (!std::getline(in, l)) return v;
    cabecera = campos(l);
    auto columna = [&](const char* n) {
        for (size_t i = 0; i < cabecera.size(); ++i)
            if (cabecera[i] == n) return static_cast<int>(i);
        return -1;
    };
    const int lat = columna("Latitude"), lon = columna("Longitude"), hora = columna("Time");
    if (lat < 0 || lon < 0 || hora < 0) return v;
    while (std::getline(in, l)) {
        const std::vector<std::string> c = campos(l);
        if (static_cast<int>(c.size()) <= std::max({lat, lon, hora})) continue;
        const std::string& h = c[static_cast<size_t>(hora)];
        const double s =
            std::stoi(h.substr(0, 2)) * 3600.0 + std::stoi(h.substr(3, 2)) * 60.0 + std::stod(h.substr(6));
        v[std::round(s * 1000.0) / 1000.0] = {std::stod(c[static_cast<size_t>(lat)]),
                                              std::stod(c[static_cast<size_t>(lon)])};
    }
    return v;
}

class ReproduccionExtremo : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta_ = Copia_Programa_Prueba("replay_", {"skins", "ZelnorData", "Zelnor", "maps", "polars",
                                                     "quorv", "idioma.fst", "gps.ini", "quorvgps_log.txt"});
        ASSERT_FALSE(carpeta_.empty());
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_.string());
        g_tick_reproduccion = 5000000;
        plat::Set_Fuente_Tick(&Tick_Reproduccion);
        TRscombase::Borra_Texto_Virtual();
        DString error;
        ASSERT_TRUE(host_.Arranca(error)) << error.c_str();
        hub_ = Hub_Engine(host_.Engine()->Datos());
        ASSERT_NE(hub_, nullptr);
    }
    void TearDown() override {
        host_.Cierra();
        TRscombase::Borra_Texto_Virtual();
        plat::Set_Fuente_Tick(nullptr);
        programa_.reset();
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    TVolGPS* Abre(const char* fichero) {
        DString error;
        TElementoGPS* e = hub_->Crea_Lee_Anyade(
            TOG_Track, TStringNomFitx((std::string(QUORV_TEST_DATA "/") + fichero).c_str()), nullptr, error,
            false);
        EXPECT_NE(e, nullptr) << error.c_str();
        return dynamic_cast<TVolGPS*>(e);
    }
    // The first port set to a value, and the fleet's default mobiles made for it again.
    void Puerto(int puerto) {
        Config()->Puertos.Puerto(0).puerto = puerto;
        hub_->fleet.Vacia();
    }
    TDatosMovilMovingMap* Empieza(TVolGPS* t, bool todos) {
        hub_->animElement = t;
        hub_->animPaused = hub_->animRewind = hub_->animFast = 0;
        TDatosMovilMovingMap* m = hub_->Prepara_Reproduccion(todos);
        t->Tiempo_Inicio(hub_->animClock);
        inicio_ = hub_->animClock.Segundos1970();
        return m;
    }
    // One tick of the view's timer.
    bool Tick_Vista() {
        g_tick_reproduccion += 250;
        bool repinta = false;
        return hub_->Paso_Animador(250, repinta);
    }
    double Reloj() const { return hub_->animClock.Segundos1970() - inicio_; }
    TDatosMovilMovingMap* Movil_De(TVolGPS* t) {
        for (int i = 0; i < hub_->fleet.Num_Moviles(); ++i)
            if (hub_->fleet.Movil(i)->Track_Reproducido() == t) return hub_->fleet.Movil(i);
        return nullptr;
    }

    fs::path carpeta_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
    THostEngine host_;
    TDatos_QuorvGPS* hub_ = nullptr;
    double inicio_ = 0;
};

TEST_F(ReproduccionExtremo, AtSpeedFourTheTrackLoopsAndTheOtherMobileTellsItsEvents) {
    Puerto(kPuertoNinguno);
    TVolGPS* ride = Abre("replay_ride.gpx");
    TVolGPS* walk = Abre("replay_walk.gpx");
    ASSERT_TRUE(ride && walk);
    ASSERT_EQ(ride->Puntos.Num_Elem(), 6);
    std::vector<TEventoAnimacion> vistos;
    hub_->animCallback = &Anota_Evento_Animacion;
    hub_->animContexto = &vistos;
    Config()->Velocidad = 4.0f;
    TDatosMovilMovingMap* m = Empieza(ride, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(hub_->fleet.Movil_Actual(), m);
    TDatosMovilMovingMap* otro = Movil_De(walk);
    ASSERT_NE(otro, nullptr);
    ASSERT_NE(otro, m);
    EXPECT_EQ(m->route, nullptr);

    // 1 s a tick up to the track's end: the mobile is where the track ends.
    for (int i = 1; i <= 30; ++i) {
        ASSERT_TRUE(Tick_Vista());
        ASSERT_DOUBLE_EQ(Reloj(), i);
    }
    EXPECT_NEAR(m->UltimoV().coord.Lat_Grados(), 41.0019, 1e-6);
    EXPECT_NEAR(m->UltimoV().coord.Lon_Grados(), 2.0021, 1e-6);
    // Past it the clock starts again, and navigation along the track with it.
    ASSERT_TRUE(Tick_Vista());
    EXPECT_DOUBLE_EQ(Reloj(), 0.0);
    EXPECT_EQ(m->route, ride);
    for (int i = 1; i <= 9; ++i) ASSERT_TRUE(Tick_Vista());
    EXPECT_DOUBLE_EQ(Reloj(), 9.0);

    // The walk's commented points at 6 s and 18 s, again at 6 s after the loop; none for the ride,
    // which the view follows.
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_EQ(vistos[0].evento, walk->Puntos[1].contenedor);
    EXPECT_EQ(vistos[1].evento, walk->Puntos[3].contenedor);
    EXPECT_EQ(vistos[2].evento, walk->Puntos[1].contenedor);
    EXPECT_NE(vistos[0].evento, nullptr);
    EXPECT_NE(vistos[1].evento, nullptr);
    for (const TEventoAnimacion& v : vistos) EXPECT_FLOAT_EQ(v.velocidad, 4.0f);
}

TEST_F(ReproduccionExtremo, UnderTheSimulationPortTheSentencesAreTheTrackInterpolatedByGpsbabel) {
    Puerto(TControlFlota::kPuertoSimulacion);
    TVolGPS* ride = Abre("replay_ride.gpx");
    ASSERT_NE(ride, nullptr);
    Config()->Velocidad = 1.0f;
    TDatosMovilMovingMap* m = Empieza(ride, false);
    ASSERT_NE(m, nullptr);
    // The simulation is the default mobile.
    EXPECT_EQ(m, hub_->fleet.Movil(0));
    EXPECT_EQ(m->Track_Reproducido(), ride);
    const double antes = m->UltimoV().tiempo;

    TRscombase puerto;
    ASSERT_TRUE(puerto.Abre_Puerto(kPuertoTexto, false));
    const fs::path nmea = carpeta_ / "replay.nmea";
    std::string todo;
    for (int i = 1; i <= 120; ++i) {
        ASSERT_TRUE(Tick_Vista());
        std::string s;
        puerto.Lee(1, s, 4096, false);
        // One sentence a tick.
        ASSERT_EQ(s.rfind("$GPGGA,", 0), 0u) << i << ": " << s;
        ASSERT_EQ(s.find('$', 1), std::string::npos) << s;
        todo += s;
    }
    EXPECT_DOUBLE_EQ(Reloj(), 30.0);
    // The sentences go to the real-time source; the mobile got no fix directly.
    EXPECT_DOUBLE_EQ(m->UltimoV().tiempo, antes);
    std::ofstream(nmea, std::ios::binary) << todo;

    int estado = -1;
    const auto nuestro = Lee_Unicsv(Ejecuta_Orden(
        "gpsbabel -t -i nmea,date=20240506 -f '" + nmea.string() + "' -o unicsv,utc=0 -F -", &estado));
    ASSERT_EQ(estado, 0) << "gpsbabel is needed";
    const auto esperado =
        Lee_Unicsv(Ejecuta_Orden("gpsbabel -t -i gpx -f '" QUORV_TEST_DATA
                                 "/replay_ride.gpx' -x interpolate,time=1 -o unicsv,utc=0 -F -",
                                 &estado));
    ASSERT_EQ(estado, 0) << "gpsbabel is needed";
    ASSERT_EQ(esperado.size(), 31u);
    EXPECT_EQ(nuestro.size(), 120u);
    // Every second after the start, at the sentence of the whole second.
    int comparados = 0;
    for (const auto& [segundo, p] : esperado) {
        if (segundo == esperado.begin()->first) continue;
        SCOPED_TRACE(segundo);
        const auto e = nuestro.find(segundo);
        ASSERT_NE(e, nuestro.end());
        EXPECT_NEAR(e->second.first, p.first, 1e-5);
        EXPECT_NEAR(e->second.second, p.second, 1e-5);
        ++comparados;
    }
    EXPECT_EQ(comparados, 30);
}

}  // namespace
