// quorv engine intake [--folder DIR] LOG: starts the engine as the program's host does, in DIR
// (else in a kept copy of the program folder), feeds the NMEA fixes of LOG through the fleet as a
// receiver's real-time thread does, the device clock following them, empties the fleet (which saves
// the track logs) and prints:
//   log PATH                                    the own mobile's track log ("-" when none)
//   fixes N stored S rejected R merged M        what the intakes did with the fixes
//   clock-offset S.SSS                          seconds the device clock was moved
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/host/host_engine.h"
#include "engine/movil/entrada_movil.h"
#include "engine/movil/fijos_nmea.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tools/quorv/quorv.h"

namespace fs = std::filesystem;

namespace {

// A copy of the program folder kept between runs, so that the engine's files do not land in it.
bool Copia_Programa(std::string& carpeta) {
    const fs::path origen(plat::Carpeta_Programa());
    const char* tmp = std::getenv("TMPDIR");
    const fs::path destino = fs::path(tmp && *tmp ? tmp : "/tmp") / "quorv_engine_programa";
    std::error_code ec;
    if (!fs::exists(destino / "datumsb.dat")) {
        fs::create_directories(destino, ec);
        for (const auto& e : fs::directory_iterator(origen, ec)) {
            const std::string n = e.path().filename().string();
            // What the engine's start-up does not read, and what the engine writes itself.
            if (n == "maps" || n == "ZelnorData" || n == "Zelnor" || n == "quorv" || n == "polars" ||
                n == "gps.ini" || n == "quorvgps_log.txt" || n == "idioma.fst")
                continue;
            if (n == "symbols") {
                // The symbols without the skins under them.
                fs::create_directories(destino / n, ec);
                for (const auto& s : fs::directory_iterator(e.path(), ec))
                    if (s.path().filename() != "skins")
                        fs::copy(s.path(), destino / n / s.path().filename(),
                                 fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
                continue;
            }
            fs::copy(e.path(), destino / n, fs::copy_options::recursive | fs::copy_options::skip_existing,
                     ec);
        }
    }
    carpeta = destino.string();
    return fs::exists(destino / "datumsb.dat");
}

int Intake(const std::vector<std::string>& args) {
    std::string carpeta, log;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--folder" && i + 1 < args.size())
            carpeta = args[++i];
        else if (args[i].size() > 1 && args[i][0] == '-') {
            std::fprintf(stderr, "error: unknown option %s\n", args[i].c_str());
            return 2;
        } else
            log = args[i];
    }
    if (log.empty()) {
        std::fprintf(stderr, "error: no log\n");
        return 2;
    }
    std::ifstream in(log, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "error: cannot read %s\n", log.c_str());
        return 1;
    }
    if (carpeta.empty() && !Copia_Programa(carpeta)) {
        std::fprintf(stderr, "error: cannot copy the program folder\n");
        return 1;
    }
    plat::Set_Carpeta_Programa(fs::absolute(carpeta).c_str());
    {
        THostEngine host;
        DString error;
        TDatos_QuorvGPS* hub =
            host.Arranca(error) && host.Engine() ? Hub_Engine(host.Engine()->Datos()) : nullptr;
        if (!hub) {
            std::fprintf(stderr, "error: the engine did not start: %s\n", error.c_str());
            return 1;
        }
        std::vector<TDatosGPSActual> fijos;
        Lee_Fijos_NMEA(in, fijos);
        Reinicia_Entrada();
        TControlFlota& flota = hub->fleet;
        for (const TDatosGPSActual& f : fijos) Entrega_Fijo(flota, 0, f, hub->eventPoster.get());
        TDatosMovilMovingMap* propio = flota.Movil_Propio();
        const DString nombre =
            propio && propio->trackLog ? DString(propio->trackLog->nombre.nom_total()) : DString("-");
        flota.Vacia();
        const TEstadisticaEntrada e = Estadistica_Entrada();
        std::printf("log %s\n", nombre.c_str());
        std::printf("fixes %zu stored %u rejected %u merged %u\n", fijos.size(), e.guardados, e.rechazados,
                    e.fusionados);
        std::printf("clock-offset %.3f\n", static_cast<double>(plat::Desfase_Reloj_Ms()) / 1000.0);
        host.Cierra();
    }
    return 0;
}

}  // namespace

int Familia_Engine(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "intake") return Intake(args);
    std::fprintf(stderr, "use: quorv engine intake [--folder DIR] LOG\n");
    return 2;
}
