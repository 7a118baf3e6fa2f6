// The on-road demonstration as a new user meets it, on the real engine and the headless map page: a
// workspace of the Monaco map and a drive along the route "quorv route" finds across it, the
// demonstration command answered, the drive replayed to its end. The route is searched as a slow
// operation on its worker thread and detailed ahead of the mobile as it drives; the announcements
// go through the sound thread into "audio.log".
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/orden_prueba.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/perfil/cjto_fitx_perfil.h"
#include "engine/rutas/thread_routing.h"
#include "platform/audio/audio.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

// A step with a word: its word file, its warnings and whether it lies so close behind the step
// before it that no warning of its own falls on its leg. Such a step is said only after "then",
// joined to the announcement of the step before, and goes unsaid when that one is itself only
// joined to another.
struct TPasoQuorv {
    std::string palabra;
    int avisos = 0;
    bool solo_unido = false;
};

struct TRutaQuorv {
    std::vector<std::pair<double, double>> puntos;  // lat, lon
    std::vector<TPasoQuorv> pasos;                  // the steps with a word, in the itinerary's order
};

// The shortest warning a step has on its own leg (metres).
constexpr double kAvisoMinimo = 60.0;

TRutaQuorv Lee_Ruta_Quorv(const std::string& salida) {
    TRutaQuorv r;
    std::istringstream in(salida);
    double anterior = 0, distancia = 0;
    int avisos = 0;
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string tipo;
        w >> tipo;
        if (tipo == "pt") {
            double lat = 0, lon = 0;
            if (w >> lat >> lon) r.puntos.emplace_back(lat, lon);
        } else if (tipo == "step") {
            anterior = distancia;
            w >> distancia;
            avisos = 0;
        } else if (tipo == "warn") {
            ++avisos;
        } else if (tipo == "word") {
            std::string f;
            if (w >> f) r.pasos.push_back({f, avisos, distancia - anterior < kAvisoMinimo});
        }
    }
    return r;
}

double Metros(const std::pair<double, double>& a, const std::pair<double, double>& b) {
    const double k = 6371000.0 * M_PI / 180.0;
    const double x = (b.second - a.second) * k * std::cos(a.first * M_PI / 180.0),
                 y = (b.first - a.first) * k;
    return std::hypot(x, y);
}

// The drive: the route's points at a steady speed, one fix a second between them.
void Escribe_GPX(const std::string& fichero, const std::vector<std::pair<double, double>>& puntos,
                 double velocidad) {
    std::ofstream f(fichero);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
         "<trk><name>Monaco drive</name><trkseg>\n";
    double t = 0;
    auto punto = [&](double lat, double lon) {
        const int s = static_cast<int>(t);
        char b[160];
        std::snprintf(b, sizeof b,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><time>2024-05-06T12:%02d:%02dZ</time></trkpt>\n", lat,
                      lon, s / 60, s % 60);
        f << b;
    };
    for (size_t i = 0; i + 1 < puntos.size(); ++i) {
        const double d = Metros(puntos[i], puntos[i + 1]);
        const int pasos = std::max(1, static_cast<int>(d / velocidad));
        for (int k = 0; k < pasos; ++k) {
            const double u = double(k) / pasos;
            punto(puntos[i].first + u * (puntos[i + 1].first - puntos[i].first),
                  puntos[i].second + u * (puntos[i + 1].second - puntos[i].second));
            t += d / velocidad / pasos;
        }
    }
    punto(puntos.back().first, puntos.back().second);
    f << "</trkseg></trk>\n</gpx>\n";
}

void Sin_Espera(uint32_t) {}

class DemoCarreteraTest : public VisorTest {
  protected:
    DemoCarreteraTest() { grabar_sonidos_ = false; }
    void TearDown() override {
        VisorTest::TearDown();
        plat::Pon_Espera_Audio(nullptr);
    }
};

TEST_F(DemoCarreteraTest, TheDriveIsRoutedDetailedAndAnnouncedInTheItinerarysOrder) {
    // The route from Avenue des Castelans to Place du Casino, as the inspection tool gives it; run
    // from the program folder's copy, it reads the same default profiles as the engine here.
    std::filesystem::copy_file(QUORV_DIST "/quorv", carpeta_ + "/quorv");
    int estado = -1;
    const std::string salida =
        Ejecuta_Orden(carpeta_ + "/quorv route " + Demo("monaco.mpvf") +
                          " 43.72846 7.41637 43.73958 7.42757 --fastest --vehicle 6 --detail",
                      &estado);
    ASSERT_EQ(estado, 0) << salida;
    TRutaQuorv esperada = Lee_Ruta_Quorv(salida);
    ASSERT_GE(esperada.puntos.size(), 2u);
    ASSERT_GE(esperada.pasos.size(), 2u) << salida;
    // The destination's word is said at its warnings and once more on arriving there, on its own
    // even when it lies too close behind the step before for a warning of its own.
    ++esperada.pasos.back().avisos;
    esperada.pasos.back().solo_unido = false;

    // The workspace the demonstration opens, in the program folder's copy.
    const std::string carpeta = carpeta_ + "/maps/On-Road";
    std::filesystem::create_directories(carpeta);
    Escribe_GPX(carpeta + "/monaco_drive.gpx", esperada.puntos, 8.0);
    {
        TCjtoFitxPerfil espacio;
        espacio.mapas.Anyade_Nuevo()->nombre = Demo("monaco.mpvf").c_str();
        *espacio.tracks.Anyade_Nuevo() = TStringNomFitx((carpeta + "/monaco_drive.gpx").c_str());
        DString error;
        ASSERT_TRUE(espacio.Guarda(TStringNomFitx((carpeta + "/prof.cjt").c_str()), error)) << error.c_str();
    }
    // The car's profile on the roads, the fastest route: profile 6 of the inspection tool.
    TConfig& c = *Config();
    c.OffRoadOnRoadMode = 1;
    c.Vehicle_Type = 2;
    c.Algorithm_Shortest_Route = 1;
    plat::Pon_Espera_Audio(Sin_Espera);
    std::filesystem::remove(carpeta_ + "/audio.log");

    TQuorvGPSEngineInterface* engine = EngineInterface();
    ASSERT_NE(engine, nullptr);
    engine->SetCallbackClosePage([](void*, int) {}, nullptr);
    visor_->Ejecuta_Comanda(1513, 0, "", -1);
    ASSERT_EQ(visor_->DlgStat, 26);
    visor_->EndMessageBox(1);
    ASSERT_EQ(hub_->tracks.Num_Vuelos(), 1);
    ASSERT_GE(hub_->mapSet.Num_Mapas(), 1);

    TDatosMovilMovingMap* movil = hub_->fleet.Movil_Actual();
    ASSERT_NE(movil, nullptr);
    TRuta* seguida = hub_->Busca_Ruta(movil->route);
    ASSERT_NE(seguida, nullptr) << "the demonstration follows no route on the roads";
    // The drive to its end, where the route is no longer followed.
    uint8_t repinta = 0;
    int32_t detallado = -1;
    for (int i = 0; i < 4000 && movil->route == seguida; ++i) {
        host_->Avanza_Reloj(250);
        visor_->Paso_Temporizador(repinta);
        host_->Procesa_Mensajes();
        int32_t* d = nullptr;
        int32_t* f = nullptr;
        if (hub_->Busca_Ruta(seguida) && Detalle_Itinerario(*seguida, d, f)) detallado = *d;
    }
    ASSERT_NE(movil->route, seguida) << "the drive did not end";
    EXPECT_GE(detallado, seguida->Num_Balizas() - 1);

    // The words said, in the itinerary's order. An announcement says the word of a step ahead, at
    // most once a warning, and joins the next step's after "then" when that one follows closely;
    // every step with a warning on its own leg is said, and none before the steps ahead of it.
    const std::vector<TPasoQuorv>& e = esperada.pasos;
    std::vector<std::string> dichas;
    for (int espera = 0; espera < 500; ++espera) {
        dichas.clear();
        std::ifstream log(carpeta_ + "/audio.log");
        for (std::string l; std::getline(log, l);)
            dichas.push_back(std::filesystem::path(l.substr(0, l.find(' '))).filename().string());
        // The sound thread plays the queue on its own: the drive's last words may still be queued.
        if (!dichas.empty() && dichas.back() == e.back().palabra) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string texto;
    for (const std::string& d : dichas) texto += d + " ";
    auto es_paso = [&e](const std::string& w) {
        return std::any_of(e.begin(), e.end(), [&w](const TPasoQuorv& p) { return p.palabra == w; });
    };
    size_t k = 0;
    std::vector<int> veces(e.size(), 0);  // announcements of its own
    std::vector<bool> visto(e.size(), false);
    for (size_t i = 0; i < dichas.size(); ++i) {
        if (!es_paso(dichas[i])) continue;
        if (i > 0 && dichas[i - 1] == "then.wav") {
            ASSERT_TRUE(visto[k] && k + 1 < e.size() && dichas[i] == e[k + 1].palabra) << texto;
            visto[k + 1] = true;
            continue;
        }
        // The step this word announces: the current one while it has warnings left, else the next
        // one with that word; the steps passed on the way were said, or could only be joined.
        size_t j = k;
        while (j < e.size() && (e[j].palabra != dichas[i] || (visto[j] && veces[j] >= e[j].avisos) ||
                                (!visto[j] && e[j].solo_unido)))
            ++j;
        ASSERT_LT(j, e.size()) << "said out of the itinerary's order: " << texto << "\n" << salida;
        for (size_t m = k + 1; m < j; ++m)
            ASSERT_TRUE(visto[m] || e[m].solo_unido) << e[m].palabra << " never said: " << texto;
        k = j;
        visto[k] = true;
        ++veces[k];
    }
    for (size_t m = 0; m < e.size(); ++m)
        EXPECT_TRUE(visto[m] || e[m].solo_unido) << e[m].palabra << " never said: " << texto << "\n"
                                                 << salida;
}

}  // namespace
