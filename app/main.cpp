// Zelnor: the main program. It runs the start-up steps of the subsystems that exist so far.
#include <cstdio>
#include <cstring>

#include "base/base_inicio.h"
#include "engine/engine_library.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zelnor %s\n", Quorv_Version_Engine());
            return 0;
        }
    }
    Base_Inicia();
    std::printf("Zelnor %s: base library started\n", Quorv_Version_Engine());
    Base_Libera();
    return 0;
}
