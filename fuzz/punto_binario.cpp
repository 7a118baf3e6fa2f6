// Positions in the binary stream forms of the map and layer files: the 24-byte geographic form and
// the 22-byte UTM form, read one after another the way the readers do. The first byte chooses the
// form.
#include <string>

#include "base/files/fichero_kvx.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size < 1) return 0;
    const bool geografico = data[0] & 1;
    const std::string fichero = fuzz::Escribe("puntos.bin", data + 1, size - 1);
    TFicheroKVX f;
    if (!f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_BINARIO)) return 0;
    for (int i = 0; i < 4096 && !f.eof(); ++i) {
        TPuntoCoord p;
        TPuntoCoord::Lee_Binario(p, f, geografico);
        if (p.Rellenado()) {
            TPuntoUTM u;
            TPuntoCoord::Coord_a_UTM(p, u, -1);
            (void)TPuntoCoord::Distancia(p, p, 1);
        }
    }
    f.Cierra();
    return 0;
}
