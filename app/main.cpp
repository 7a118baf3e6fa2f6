// Zelnor: the main program. A second start hands its command line to the running instance and ends;
// the first runs the application: the splash page starts the engine, the main page shows the map.
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/ejecucion.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    TArgumentosZelnor a;
    std::string error;
    if (!Lee_Argumentos(args, a, error)) {
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        return 1;
    }
    return Ejecuta_Zelnor(a);
}
