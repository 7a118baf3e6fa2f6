// Installing a voice pack: any bytes as the program folder's "en1.tar" through the installer (the
// tar reader, then every ".ogg" member decoded); the target aborts when anything appears outside
// the current sounds folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_comun.h"
#include "routing/sound/pack_sonidos.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string programa = fuzz::Ruta("p");
    std::error_code ec;
    fs::create_directories(programa + "/symbols/sounds/store", ec);
    fs::create_directories(programa + "/symbols/sounds/current", ec);
    const std::string pack = programa + "/symbols/sounds/store/en1.tar";
    FILE* f = std::fopen(pack.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
    DString error;
    Instala_Pack_En(programa.c_str(), DString("en\\1"), error, nullptr);
    const std::string actual = programa + "/symbols/sounds/current";
    for (auto it = fs::recursive_directory_iterator(fuzz::Carpeta(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string p = it->path().string();
        if (p == programa || p == programa + "/symbols" || p == programa + "/symbols/sounds" ||
            p == programa + "/symbols/sounds/store" || p == pack || p == actual || p.rfind(actual + "/", 0) == 0)
            continue;
        std::fprintf(stderr, "the pack wrote outside the current folder: %s\n", p.c_str());
        std::abort();
    }
    fuzz::Vacia();
    return 0;
}
