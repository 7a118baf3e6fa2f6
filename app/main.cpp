// Zelnor: the main program. A second start hands its command line to the running instance and
// ends. Until the application shell exists the first start runs the engine with the map viewer
// through the headless map page, starts as the splash page will (stage 1 with the demo drive's
// workspace, which opens the demo map and the drive's track, then stage 2, whose start-up thread
// runs while the drive replays), replays the drive's NMEA log, writes every fifth frame of the map
// view into "frames" of the program folder, tells where and closes the engine again.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/dates/zona_horaria.h"
#include "base/services/servicios.h"
#include "base/strings/dstring.h"
#include "base/strings/dustring.h"
#include "comms/online/envio_mlp.h"
#include "engine/canal/instancia_unica.h"
#include "engine/engine_library.h"
#include "base/files/nom_fitx.h"
#include "platform/files.h"
#include "viewer/host/host_visor.h"
#include "engine/datos/datos_quorvgps.h"
#include "viewer/visor/visor_quorvgps.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "settings/config/carpetas_usadas.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"

namespace {

// The map window's size.
constexpr int kAncho = 800, kAlto = 480;

// The demo drive: the start-up stages with the drive's workspace, the drive's NMEA log replayed
// into the moving map, every fifth frame written as PNG.
int Demo(THostVisor& host) {
    const std::string programa = plat::Carpeta_Programa();
    const std::string demo = programa + "/maps/demo/";
    TVisor_QuorvGPSPocket* visor = host.Visor();
    const std::string espacio = demo + "demo_drive.cjt";
    // The drive is shown on the workspace's maps: a first start's load of every catalogued map
    // (which the map set turns off once done) would replace them while the drive replays.
    Config_EscribeBool("Mapa", "LoadAllMaps", false);
    visor->Carga_AutoOpen1(espacio.c_str(), kAncho, kAlto, DString());
    TDatos_QuorvGPS* hub = visor->Hub();
    if (!hub || !hub->mapSet.Busca_Mapa_Por_Fichero(TStringNomFitx((demo + "demo_detail.rmap").c_str())) ||
        hub->tracks.Num_Vuelos() == 0) {
        std::fprintf(stderr, "Zelnor: cannot open %s\n", espacio.c_str());
        return 1;
    }
    visor->Carga_AutoOpen2();
    const std::string carpeta = programa + "/frames";
    plat::Crea_Carpeta(carpeta.c_str());
    int escritos = 0;
    bool ok = true;
    DString error;
    const bool leido = host.Reproduce_NMEA(
        demo + "demo_drive.nmea",
        [&](int n) {
            if (n % 5 != 0 || !ok) return;
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "/frame_%04d.png", n);
            DString e;
            if (host.Guarda_PNG(carpeta + nombre, e)) {
                ++escritos;
            } else {
                ok = false;
                error = e;
            }
        },
        error);
    if (!leido || !ok) {
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        return 1;
    }
    std::printf("Zelnor: %d frames of %d written in %s\n", escritos, host.Frames_Pintados(), carpeta.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zelnor %s\n", Quorv_Version_Engine());
            return 0;
        }
    }
    // The command line as the device gives it: the arguments after the program's name, one blank
    // between them, an argument with blanks in quotes.
    std::string linea;
    for (int i = 1; i < argc; ++i) {
        const bool blancos = std::strchr(argv[i], ' ') != nullptr;
        if (!linea.empty()) linea += ' ';
        linea += blancos ? "\"" + std::string(argv[i]) + "\"" : std::string(argv[i]);
    }
    const DUString ancha(linea.c_str(), -1, 65001);
    if (!Ejecuta_CmdLine(ancha.c_str(), kClaseVentanaPrincipal)) return 0;
    // The services above the engine that it reaches through its hooks.
    Envio_MLP_Inicia();
    THostVisor host(kAncho, kAlto);
    DString error;
    if (!host.Arranca(error)) {
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        host.Cierra();
        return 1;
    }
    std::printf("Zelnor %s: engine started, %d languages, zone offset %d s, %d datums, %d projections\n",
                Quorv_Version_Engine(), IdiomaGPS()->Numero_Idiomas(),
                static_cast<int>(Diferencia_Horaria.load()), ListaDatums().Num_Datums(),
                ListaProyecciones().Num_Elem());
    std::printf("Zelnor: settings from %s, maps in %s, data in %s\n", Config()->Nombre().c_str(),
                Carpetas_Usadas(*Config(), Config()->Maps2).c_str(),
                Carpetas_Usadas(*Config(), Config()->Data).c_str());
    const int estado = Demo(host);
    host.Latido();
    host.Cierra();
    Envio_MLP_Libera();
    std::printf("Zelnor: engine closed\n");
    return estado;
}
