// The moving map's intake of a receiver's day: a deterministic NMEA log of 100,000 epochs (GGA and
// RMC a second apart) through "quorv engine intake" (the engine started, the fixes through the
// fleet, the day's TRK written), through the fleet's intake in process (track log saved), and
// through gpsbabel's NMEA reader into GPX, in one run. The counter "fixes/s" is the rate of each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/elementos_inicio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/entrada_movil.h"
#include "engine/movil/fijos_nmea.h"
#include "geodesy/datums.h"
#include "settings/config/config.h"
#include "tracks/tracks_inicio.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEpocas = 100000;

std::string Con_Checksum(const std::string& cuerpo) {
    unsigned c = 0;
    for (char ch : cuerpo) c ^= static_cast<unsigned char>(ch);
    char b[8];
    std::snprintf(b, sizeof b, "*%02X\r\n", c);
    return "$" + cuerpo + b;
}

std::string Grados_Minutos(double v, bool latitud) {
    const char h = latitud ? (v >= 0 ? 'N' : 'S') : (v >= 0 ? 'E' : 'W');
    v = std::fabs(v);
    const int g = static_cast<int>(v);
    char b[32];
    std::snprintf(b, sizeof b, latitud ? "%02d%07.4f,%c" : "%03d%07.4f,%c", g, (v - g) * 60.0, h);
    return b;
}

struct Datos {
    std::string carpeta, log, programa;
    std::vector<TDatosGPSActual> fijos;
    Datos() {
        carpeta = std::string(QUORV_SALIDA) + "/engine_intake";
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
        log = carpeta + "/dia_100k.nmea";
        std::ofstream o(log, std::ios::binary);
        // A walk at about 5 m/s that turns slowly, from 2024-05-06 06:00:00 UTC; the first epoch
        // gives its RMC first, so that the date is known from the first fix.
        double lat = 41.3851, lon = 2.1734, rumbo = 45.0;
        for (int i = 0; i < kEpocas; ++i) {
            const int s = 6 * 3600 + i;
            const int dia = 6 + s / 86400;
            char hora[16], fecha[8];
            std::snprintf(hora, sizeof hora, "%02d%02d%02d.000", (s / 3600) % 24, (s / 60) % 60, s % 60);
            std::snprintf(fecha, sizeof fecha, "%02d0524", dia);
            rumbo = std::fmod(rumbo + 0.5 * std::sin(i / 300.0) + 360.0, 360.0);
            lat += 5.0 * std::cos(rumbo * M_PI / 180.0) / 110574.0;
            lon += 5.0 * std::sin(rumbo * M_PI / 180.0) / (111320.0 * std::cos(lat * M_PI / 180.0));
            const std::string pos = Grados_Minutos(lat, true) + "," + Grados_Minutos(lon, false);
            char alt[64], vel[64];
            std::snprintf(alt, sizeof alt, ",1,08,0.9,%.1f,M,50.0,M,,", 100.0 + 20.0 * std::sin(i / 1000.0));
            std::snprintf(vel, sizeof vel, ",9.72,%.1f,", rumbo);
            const std::string gga = Con_Checksum(std::string("GPGGA,") + hora + "," + pos + alt);
            const std::string rmc =
                Con_Checksum(std::string("GPRMC,") + hora + ",A," + pos + vel + fecha + ",,,A");
            o << (i == 0 ? rmc + gga : gga + rmc);
        }
        o.close();
        std::ifstream in(log, std::ios::binary);
        Lee_Fijos_NMEA(in, fijos);
        // A program folder of the built one, for the engine's start-up.
        programa = carpeta + "/programa";
        fs::create_directories(programa);
        for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
            const std::string n = e.path().filename().string();
            if (n == "maps" || n == "ZelnorData" || n == "Zelnor" || n == "quorv" || n == "polars" ||
                n == "gps.ini" || n == "quorvgps_log.txt" || n == "idioma.fst")
                continue;
            if (n == "symbols") {
                // The symbols without the skins under them.
                fs::create_directories(programa + "/" + n);
                for (const auto& s : fs::directory_iterator(e.path()))
                    if (s.path().filename() != "skins")
                        fs::copy(s.path(), programa + "/" + n + "/" + s.path().filename().string(),
                                 fs::copy_options::recursive);
                continue;
            }
            fs::copy(e.path(), programa + "/" + n, fs::copy_options::recursive);
        }
    }
};

Datos& D() {
    static Datos d;
    return d;
}

void Tasa(benchmark::State& st) {
    st.counters["fixes/s"] = benchmark::Counter(static_cast<double>(D().fijos.size()) * st.iterations(),
                                                benchmark::Counter::kIsRate);
}

void Proceso(benchmark::State& st, const std::string& orden, const std::string& limpia) {
    D();
    for (auto _ : st) {
        st.PauseTiming();
        std::error_code ec;
        if (!limpia.empty()) fs::remove_all(limpia, ec);
        st.ResumeTiming();
        if (std::system(orden.c_str()) != 0) {
            st.SkipWithError(("failed: " + orden).c_str());
            return;
        }
    }
    Tasa(st);
}

void BM_Quorv_Engine_Intake(benchmark::State& st) {
    auto& d = D();
    Proceso(st,
            std::string(QUORV_DIST) + "/quorv engine intake --folder " + d.programa + " " + d.log +
                " > /dev/null",
            d.programa + "/ZelnorData/Data/Tracklog");
}

// The fleet of a data hub in process, its own mobile's log in a data folder of the run.
void BM_Intake_EnProceso(benchmark::State& st) {
    auto& d = D();
    Elementos_Inicia();
    Tracks_Inicia();
    DString error;
    if (!ListaDatums().Existe_Datum(0) && !ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    TConfig* c = Crea_Config();
    const std::string datos = d.carpeta + "/datos";
    c->Data.texto = datos.c_str();
    c->Data.Lee_Lista(true);
    c->Recorded_Tracks3 = "logs";
    auto hub = std::make_unique<TDatos_QuorvGPS_Pocket>();
    for (auto _ : st) {
        st.PauseTiming();
        std::error_code ec;
        fs::remove_all(datos + "/logs", ec);
        Reinicia_Entrada();
        st.ResumeTiming();
        for (const TDatosGPSActual& f : d.fijos) Entrega_Fijo(hub->fleet, 0, f, nullptr);
        hub->fleet.Vacia();
    }
    hub.reset();
    Libera_Config();
    Tracks_Libera();
    Elementos_Libera();
    Tasa(st);
}

void BM_Gpsbabel_NMEA_GPX(benchmark::State& st) {
    auto& d = D();
    Proceso(st, "gpsbabel -i nmea -f " + d.log + " -o gpx -F " + d.carpeta + "/dia.gpx", "");
}

BENCHMARK(BM_Quorv_Engine_Intake)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Intake_EnProceso)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpsbabel_NMEA_GPX)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
