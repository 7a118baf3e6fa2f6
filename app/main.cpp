// Zelnor: the main program. A second start hands its command line to the running instance and
// ends. Until the application shell exists the first start runs the engine through the engine's
// host in the order the engine requires, tells what started and closes the engine again.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/dates/zona_horaria.h"
#include "base/strings/dstring.h"
#include "base/strings/dustring.h"
#include "comms/online/envio_mlp.h"
#include "engine/canal/instancia_unica.h"
#include "engine/engine_library.h"
#include "engine/host/host_engine.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"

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
    THostEngine host;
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
                Config()->Dir_Mapas(1).c_str(), Config()->Dir_Datos(0).c_str());
    host.Latido();
    host.Cierra();
    Envio_MLP_Libera();
    std::printf("Zelnor: engine closed\n");
    return 0;
}
