// Unpacking a tar.gz pack into a temporary folder (zlib reads a plain tar too); the target aborts
// when anything appears outside that folder.
#include <cstring>
#include <string>
#include <vector>

#include "base/files/zip_utils.h"
#include "fuzz/fuzz_comun.h"
#include "fuzz/zona_extraccion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string archivo = fuzz::Escribe("p.tar.gz", data, size);
    fuzz::TZonaExtraccion zona(archivo);
    // The names as they stand in the headers of a plain tar, so that a name leaving the folder is
    // watched for (a compressed pack is checked by the folder walk alone).
    std::vector<std::string> nombres;
    for (size_t p = 0; p + 512 <= size && nombres.size() < 64; p += 512) {
        char n[101];
        std::memcpy(n, data + p, 100);
        n[100] = 0;
        if (*n) nombres.emplace_back(n);
    }
    zona.Vigila(nombres);
    Desenzipa_TarGz(archivo.c_str(), zona.Destino().c_str());
    zona.Comprueba();
    fuzz::Vacia();
    return 0;
}
