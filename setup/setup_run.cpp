// setup_run install|uninstall FOLDER: runs the setup library's hooks as the cabinet installer does,
// Init then Exit. setup.so is taken from this program's own folder, and only when nobody else could
// have replaced it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/libreria.h"

namespace {

using PFN_Install_Init = int32_t (*)(intptr_t, int32_t, int32_t, const char*);
using PFN_Install_Exit = int32_t (*)(intptr_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using PFN_Uninstall_Init = int32_t (*)(intptr_t, const char*);
using PFN_Uninstall_Exit = int32_t (*)(intptr_t);

// Prints the message to stderr and returns 1, so that main can end with "return Falla(...)".
int Falla(const std::string& m) {
    std::fprintf(stderr, "setup_run: %s\n", m.c_str());
    return 1;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 when the library or one of its functions is not available,
// and 0 otherwise; the hooks' own results are ignored.
int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "install") != 0 && std::strcmp(argv[1], "uninstall") != 0)) {
        std::fprintf(stderr, "use: setup_run install|uninstall FOLDER\n");
        return 2;
    }
    const bool instala = std::strcmp(argv[1], "install") == 0;
    const std::string ruta = plat::Carpeta_Programa() + "/setup.so";
    // The check comes before the load because loading a shared library already runs its
    // constructors.
    if (!plat::Libreria_Fiable(ruta.c_str())) return Falla(ruta + " refused: " + plat::Libreria_Error());
    void* lib = plat::Libreria_Carga(ruta.c_str());
    if (!lib) return Falla(ruta + " cannot be loaded: " + plat::Libreria_Error());
    if (instala) {
        // C symbols carry no types: these signatures must be kept equal to those of
        // setup_exports.cpp by hand.
        auto ini = reinterpret_cast<PFN_Install_Init>(plat::Libreria_Funcion(lib, "Install_Init"));
        auto fin = reinterpret_cast<PFN_Install_Exit>(plat::Libreria_Funcion(lib, "Install_Exit"));
        // Both functions are looked up before either runs, so a library lacking Exit does not get
        // its Init called.
        if (!ini || !fin) return Falla(ruta + " lacks Install_Init or Install_Exit");
        ini(0, 1, 0, argv[2]);
        fin(0, argv[2], 0, 0, 0, 0, 0);
    } else {
        auto ini = reinterpret_cast<PFN_Uninstall_Init>(plat::Libreria_Funcion(lib, "Uninstall_Init"));
        auto fin = reinterpret_cast<PFN_Uninstall_Exit>(plat::Libreria_Funcion(lib, "Uninstall_Exit"));
        if (!ini || !fin) return Falla(ruta + " lacks Uninstall_Init or Uninstall_Exit");
        ini(0, argv[2]);
        fin(0);
    }
    return 0;
}
