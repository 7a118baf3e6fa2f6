// The converter of a ".hdr"/".prj"/".bil" grid to the CDEM container: the input is the header,
// "|", the projection, "|", then the sample bytes. A grid that converts gives a container.
#include <string>
#include <vector>

#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "tools/cdem/escritor_cdem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    // The projection is read as the elevation grid reads it, against the datum list.
    fuzz::Datum_De_Trabajo();
    if (size > 65536) return 0;
    const std::string texto(reinterpret_cast<const char*>(data), size);
    const size_t a = texto.find('|');
    if (a == std::string::npos) return 0;
    const size_t b = texto.find('|', a + 1);
    if (b == std::string::npos) return 0;
    const std::string hdr = texto.substr(0, a), prj = texto.substr(a + 1, b - a - 1);
    TRejillaBIL r;
    std::string e;
    // Keep the grids small enough for a fuzzing run.
    if (!Lee_Cabecera_HDR(hdr, r, e) || int64_t(r.columnas) * r.filas > 512 * 512) return 0;
    std::vector<uint8_t> salida;
    int niveles = 0;
    if (Convierte_BIL(hdr, prj, data + b + 1, size - b - 1, salida, r, niveles, e)) {
        if (salida.empty() || niveles < 1) __builtin_trap();
    }
    return 0;
}
