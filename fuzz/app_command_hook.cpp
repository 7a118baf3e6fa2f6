// The application's command texts: the engine's "QuorvEngCommand:" strings through the UI engine's
// command hook into the dispatcher (on a fake engine that records), the skin's car-position texts,
// and the program's own command-line options. The input's first line is the hook text; the rest,
// split at blanks, is a command line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/gadget_visor2d.h"
#include "app/shell/ejecucion.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMotorFalso* motor = new TMotorFalso();
    static TFabricaGrabadora* fabrica = new TFabricaGrabadora();
    static TZelnorAppWinCE* app = new TZelnorAppWinCE(*motor, *fabrica, TOpcionesApp());
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    const size_t fin = entrada.find('\n');
    const std::string gancho = entrada.substr(0, fin);
    motor->llamadas.clear();
    fabrica->paginas.clear();

    int32_t n = 0;
    DString p;
    bool es = false;
    Lee_Comanda_Engine(gancho.c_str(), n, p, es);
    DString salida;
    uint8_t atendido = 0;
    app->OnUICommandHook(DString(gancho.c_str()), salida, static_cast<int>(size), atendido);

    TPointIG a, b;
    Posicion_Coche(gancho.c_str(), size % 2 != 0, TRectIG(0, 0, 480, 640), a, b);

    std::vector<std::string> args;
    if (fin != std::string::npos) {
        std::string palabra;
        for (size_t i = fin + 1; i < entrada.size(); ++i) {
            if (entrada[i] == ' ' || entrada[i] == '\n') {
                if (!palabra.empty()) args.push_back(palabra);
                palabra.clear();
            } else {
                palabra += entrada[i];
            }
        }
        if (!palabra.empty()) args.push_back(palabra);
    }
    TArgumentosZelnor z;
    std::string error;
    Lee_Argumentos(args, z, error);
    return 0;
}
