// Zelnor: the main program. It runs the start-up steps of the subsystems that exist so far.
#include <cstdio>
#include <cstring>

#include "base/base_inicio.h"
#include "base/strings/codepages.h"
#include "engine/engine_library.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zelnor %s\n", Quorv_Version_Engine());
            return 0;
        }
    }
    Base_Inicia();
    int tablas = Carga_CodePages();
    std::printf("Zelnor %s: base library started, %d code-page tables loaded\n", Quorv_Version_Engine(),
                tablas);
    Base_Libera();
    return 0;
}
