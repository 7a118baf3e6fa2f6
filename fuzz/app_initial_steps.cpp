// The start-up steps as the settings hold them: the first line is the step list of
// "UIPageInitialSteps", the second the interrupted navigation of "IsRoutingNow" and the third a
// translated question; the page runs its steps on a fake engine without a window, and the
// question and the destination's name are made from the texts.
#include <cstdint>
#include <string>

#include "app/pages/page_initial_steps.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "base/services/servicios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMotorFalso* motor = new TMotorFalso();
    static TFabricaGrabadora* fabrica = new TFabricaGrabadora();
    static TZelnorAppWinCE* app = new TZelnorAppWinCE(*motor, *fabrica, TOpcionesApp());
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    std::string lineas[3];
    size_t desde = 0;
    for (std::string& l : lineas) {
        if (desde > entrada.size()) break;
        const size_t fin = entrada.find('\n', desde);
        l = entrada.substr(desde, fin == std::string::npos ? std::string::npos : fin - desde);
        desde = fin == std::string::npos ? entrada.size() + 1 : fin + 1;
    }
    motor->llamadas.clear();
    motor->log.clear();
    fabrica->paginas.clear();
    Config_EscribeString("TiempoReal", "IsRoutingNow", lineas[1].c_str());
    Config_EscribeString("TiempoReal", "Default_Navigation", lineas[1].c_str());
    TPageInitialSteps p(*app, DString(lineas[0].c_str()));
    TPDAUIEngineCommand c(nullptr, "load");
    p.OnCommand(c);
    TPDAUIEngineCommand atras(nullptr, "previousStep");
    p.OnCommand(atras);
    TPageInitialSteps::Pregunta(DString(lineas[2].c_str()), DString(lineas[1].c_str()));
    TPageInitialSteps::Nombre_Destino(DString(lineas[1].c_str()));
    return 0;
}
