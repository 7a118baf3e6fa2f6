// Zelnor: the main program. It runs the start-up steps of the subsystems that exist so far.
#include <cstdio>
#include <cstring>

#include "base/base_inicio.h"
#include "base/dates/zona_horaria.h"
#include "base/strings/codepages.h"
#include "comms/web/web_inicio.h"
#include "engine/engine_library.h"
#include "graphics/graficos_inicio.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zelnor %s\n", Quorv_Version_Engine());
            return 0;
        }
    }
    Base_Inicia();
    Graficos_Inicia();
    Web_Inicia();
    int tablas = Carga_CodePages();
    DString error;
    if (!Inicia_Zona_Horaria(&error)) {
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        Web_Libera();
        Graficos_Libera();
        Base_Libera();
        return 1;
    }
    std::printf("Zelnor %s: base library started, %d code-page tables loaded, zone offset %d s\n",
                Quorv_Version_Engine(), tablas, static_cast<int>(Diferencia_Horaria.load()));
    Web_Libera();
    Graficos_Libera();
    Base_Libera();
    return 0;
}
