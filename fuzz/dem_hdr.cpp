// The metadata text of an elevation grid, "header|projection": the ".hdr" keys read by the grid
// element, and the same header read by the converter. A header that was accepted locates a point.
#include <string>

#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "maps/relieve/dem.h"
#include "tools/cdem/escritor_cdem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size > 16384) return 0;
    const std::string texto(reinterpret_cast<const char*>(data), size);
    TRejillaBIL r;
    std::string e;
    if (Lee_Cabecera_HDR(texto.substr(0, texto.find('|')), r, e)) {
        if (r.columnas <= 0 || r.filas <= 0) __builtin_trap();
    }
    Tdem dem(nullptr);
    DString error;
    if (dem.Lee_Metadatos(DString(texto.c_str()), error)) {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(2.5, 41.2, 0));
        (void)dem.Cubre_Coord(c, false, false);
    }
    return 0;
}
