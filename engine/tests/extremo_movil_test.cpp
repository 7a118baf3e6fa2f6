// End to end: the host starts the engine headless in a copy of the program folder, source 0 is
// switched on through the hub, a scripted source on its own thread sends a receiver's log (a 150 km
// outlier in it, the device clock 30 s off), then the source stops, the fleet empties and the
// engine closes. The day's track log is judged against gpsbabel's reading of the same log; a second
// start continues that log or begins a new one as "AppendPreviousTrackTime" says.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/orden_prueba.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/host/host_engine.h"
#include "engine/movil/entrada_movil.h"
#include "engine/movil/fijos_nmea.h"
#include "engine/movil/reloj_gps.h"
#include "engine/tests/prueba_engine.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "settings/config/config.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kDesfaseMs = 30000;  // the device clock runs 30 s ahead of GPS time

// The host's clock: set by the scripted source to each fix's time plus the device's error.
std::atomic<int64_t> g_hora_ms{0};
int64_t Hora_Extremo() {
    return g_hora_ms.load();
}

// A receiver's real-time thread replaying the log: each fix shifted by some seconds, the clock
// moved with it, then the fleet's current fix, the intake and message 5202.
class TFuenteGuion : public IFuenteTiempoReal {
  public:
    TFuenteGuion(TControlFlota& flota, double desplazamiento)
        : flota_(flota), desplazamiento_(desplazamiento) {}
    ~TFuenteGuion() override { Para(0); }
    void Inicia(TEventoGPS* poster) override {
        hilo_ = std::thread([this, poster] {
            std::ifstream in(QUORV_TEST_DATA "/intake_60.nmea", std::ios::binary);
            std::vector<TDatosGPSActual> fijos;
            Lee_Fijos_NMEA(in, fijos);
            for (TDatosGPSActual f : fijos) {
                f.hora.Set_Segundos1970(f.hora.Segundos1970() + desplazamiento_);
                g_hora_ms = static_cast<int64_t>(std::llround(f.hora.Segundos1970() * 1000.0)) + kDesfaseMs;
                Entrega_Fijo(flota_, 0, f, poster);
                {
                    std::lock_guard<std::mutex> l(mtx_);
                    actual_ = f;
                }
                ++entregados;
            }
            fin = true;
        });
    }
    void Para(int) override {
        if (hilo_.joinable()) hilo_.join();
    }
    TDatosGPSActual Fijo_Actual() override {
        std::lock_guard<std::mutex> l(mtx_);
        return actual_;
    }
    std::atomic<int> entregados{0};
    std::atomic<bool> fin{false};

  private:
    TControlFlota& flota_;
    double desplazamiento_;
    std::thread hilo_;
    std::mutex mtx_;
    TDatosGPSActual actual_;
};

double g_desplazamiento = 0;
TFuenteGuion* g_fuente = nullptr;
IFuenteTiempoReal* Crea_Fuente(int tipo, TControlFlota& flota) {
    if (tipo != 0) return nullptr;
    g_fuente = new TFuenteGuion(flota, g_desplazamiento);
    return g_fuente;
}

struct TPunto {
    double lat, lon, t;
};

// 2024/05/06 and 12:00:01 as UTC seconds.
double Segundos(const std::string& fecha, const std::string& hora) {
    TTempsUTC t(std::stoi(fecha.substr(0, 4)), std::stoi(fecha.substr(5, 2)), std::stoi(fecha.substr(8, 2)),
                std::stoi(hora.substr(0, 2)), std::stoi(hora.substr(3, 2)), std::stoi(hora.substr(6, 2)));
    return t.Segundos1970();
}

class ExtremoMovil : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string t;
        fs::create_directories(QUORV_TEST_OUT);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "extremo_", t));
        carpeta_ = t;
        for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
            const std::string n = e.path().filename().string();
            if (n == "skins" || n == "ZelnorData" || n == "Zelnor" || n == "maps" || n == "polars" ||
                n == "quorv" || n == "idioma.fst" || n == "gps.ini" || n == "quorvgps_log.txt")
                continue;
            fs::copy(e.path(), carpeta_ / n, fs::copy_options::recursive);
        }
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_.string());
        // The file names' program folder too, which an earlier case may have fixed elsewhere.
        exe_anterior_ = TStringNomFitx::Ret_Path_Exe();
        zona_anterior_ = Diferencia_Horaria.load();
        TStringNomFitx::Set_this_Path_Exe((carpeta_ / "Zelnor").c_str());
        plat::Set_Fuente_Hora_UTC(Hora_Extremo);
        Pon_Fabrica_Fuente_Tiempo_Real(Crea_Fuente);
    }
    void TearDown() override {
        Pon_Fabrica_Fuente_Tiempo_Real(nullptr);
        plat::Set_Fuente_Hora_UTC(nullptr);
        plat::Restablece_Reloj();
        // The file names' folder as it was (unset, most often), then the platform's.
        if (exe_anterior_.IsEmpty()) {
            TStringNomFitx::Set_this_Path_Exe("");
        } else {
            DString exe(exe_anterior_);
            exe << "/Zelnor";
            TStringNomFitx::Set_this_Path_Exe(exe.c_str());
        }
        programa_.reset();
        // The engine's start set the zone of its settings; the next cases keep their own.
        Set_Diferencia_Horaria(zona_anterior_);
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }

    // One run of the program: start, source 0 on, the log sent, the periodic save, the source
    // stopped, the fleet emptied, the engine closed. The own log's file.
    std::string Corre(double desplazamiento, float continuar) {
        g_desplazamiento = desplazamiento;
        // The start stamps the last position of the settings with the clock: a minute before the log.
        g_hora_ms = static_cast<int64_t>(Segundos("2024/05/06", "11:58:00") * 1000.0) + kDesfaseMs;
        // A new process: the device clock and the intake's engine-wide state start afresh.
        plat::Restablece_Reloj();
        Reinicia_Reloj_GPS();
        Reinicia_Entrada();
        THostEngine host;
        DString error;
        EXPECT_TRUE(host.Arranca(error)) << error.c_str();
        TDatos_QuorvGPS* hub = host.Engine() ? Hub_Engine(host.Engine()->Datos()) : nullptr;
        if (!hub) return "";
        Config()->AppendPreviousTrackTime = continuar;
        hub->fleet.Activa_Fuente(0, hub->eventPoster.get());
        EXPECT_NE(g_fuente, nullptr);
        if (!g_fuente) return "";
        for (int i = 0; i < 2000 && !g_fuente->fin; ++i) plat::Duerme(5);
        EXPECT_TRUE(g_fuente->fin.load());
        EXPECT_EQ(g_fuente->entregados.load(), 119);
        host.Engine()->Datos()->Guarda_Acumulados();
        TDatosMovilMovingMap* propio = hub->fleet.Movil_Propio();
        const std::string log = propio && propio->trackLog ? propio->trackLog->nombre.nom_total() : "";
        hub->fleet.Para_Moving_Map(0);
        g_fuente = nullptr;
        hub->fleet.Vacia();
        host.Cierra();
        return log;
    }
    std::string Texto(const fs::path& f) const {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    int Cuenta(const std::string& texto, const std::string& que) const {
        int n = 0;
        for (size_t i = texto.find(que); i != std::string::npos; i = texto.find(que, i + 1)) ++n;
        return n;
    }
    double Ajuste(const std::string& clave) const {
        const std::string ini = Texto(carpeta_ / "gps.ini");
        const size_t i = ini.find("\n" + clave + "=");
        return i == std::string::npos ? -1 : std::atof(ini.c_str() + i + clave.size() + 2);
    }
    // The points of a track file as the inspection command reads it.
    static std::vector<TPunto> Puntos_Track(const std::string& fichero) {
        std::vector<TPunto> v;
        std::istringstream in(
            Ejecuta_Orden(std::string(QUORV_DIST "/quorv track info --points '") + fichero + "'"));
        std::string l;
        while (std::getline(in, l)) {
            if (l.rfind("pt ", 0) != 0) continue;
            std::istringstream w(l.substr(3));
            std::string lat, lon, alt, utc;
            w >> lat >> lon >> alt >> utc;
            v.push_back({std::stod(lat), std::stod(lon), Segundos(utc.substr(0, 10), utc.substr(11, 8))});
        }
        return v;
    }

    fs::path carpeta_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
    DString exe_anterior_;
    int32_t zona_anterior_ = 0;
};

TEST_F(ExtremoMovil, TheDaysTrackLogAgainstGpsbabel) {
    const std::string log = Corre(0, 0);
    ASSERT_FALSE(log.empty());
    const fs::path registro(log);
    EXPECT_EQ(registro.parent_path().filename(), "Tracklog");
    EXPECT_EQ(registro.filename().string().substr(0, 11), "2024-05-06-");
    EXPECT_EQ(registro.extension(), ".TRK");

    // gpsbabel's reading of the same log, without the outlier's epoch.
    int estado = -1;
    std::istringstream csv(Ejecuta_Orden(
        "gpsbabel -t -i nmea -f '" QUORV_TEST_DATA "/intake_60.nmea' -o unicsv,utc=0 -F -", &estado));
    ASSERT_EQ(estado, 0) << "gpsbabel is needed";
    std::vector<TPunto> esperado;
    std::string l;
    std::getline(csv, l);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    ASSERT_EQ(l, "No,Latitude,Longitude,Altitude,Speed,Course,FIX,HDOP,Satellites,Date,Time");
    while (std::getline(csv, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::vector<std::string> c;
        std::stringstream s(l);
        std::string w;
        while (std::getline(s, w, ',')) c.push_back(w);
        ASSERT_EQ(c.size(), 11u) << l;
        if (c[10].rfind("12:00:00", 0) == 0) continue;
        esperado.push_back({std::stod(c[1]), std::stod(c[2]), Segundos(c[9], c[10])});
    }
    ASSERT_EQ(esperado.size(), 59u);
    const std::vector<TPunto> puntos = Puntos_Track(log);
    ASSERT_EQ(puntos.size(), esperado.size());
    for (size_t i = 0; i < puntos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(puntos[i].lat, esperado[i].lat, 1e-6);
        EXPECT_NEAR(puntos[i].lon, esperado[i].lon, 1e-6);
        EXPECT_NEAR(puntos[i].t, esperado[i].t, 1.0);
    }

    const std::string registro_engine = Texto(carpeta_ / "quorvgps_log.txt");
    EXPECT_GE(Cuenta(registro_engine, "Starts recording MovingMap track"), 1);
    EXPECT_EQ(Cuenta(registro_engine, "Adjusting PC Time to GPS time dif="), 1);
    EXPECT_EQ(Cuenta(registro_engine, "catch(...)"), 0);
    const std::string ini = Texto(carpeta_ / "gps.ini");
    EXPECT_NE(ini.find("LastGPSPosition="), std::string::npos);
    EXPECT_NE(ini.find("Append_Odometro_Parcial="), std::string::npos);
    EXPECT_NE(ini.find("Append_Cronometro="), std::string::npos);
    const double parcial = Ajuste("Append_Odometro_Parcial");
    EXPECT_GT(parcial, 200.0);
    EXPECT_LT(parcial, 300.0);

    // A second start within "AppendPreviousTrackTime" continues the day's log and its counters.
    EXPECT_EQ(Corre(120, 3600), log);
    EXPECT_EQ(Puntos_Track(log).size(), 2 * esperado.size());
    EXPECT_GT(Ajuste("Append_Odometro_Parcial"), 1.8 * parcial);
    // With 0 every start makes the next log of the day and restarts the trip counters.
    const std::string nuevo = Corre(240, 0);
    EXPECT_NE(nuevo, log);
    EXPECT_EQ(fs::path(nuevo).parent_path(), registro.parent_path());
    const std::string n1 = registro.stem().string(), n2 = fs::path(nuevo).stem().string();
    EXPECT_EQ(std::stoi(n2.substr(11)), std::stoi(n1.substr(11)) + 1);
    EXPECT_EQ(Puntos_Track(nuevo).size(), esperado.size());
    EXPECT_NEAR(Ajuste("Append_Odometro_Parcial"), parcial, 30.0);
}

}  // namespace
