// Positions in the binary stream forms of the map and layer files: the 24-byte geographic form and
// the 22-byte UTM form, read one after another the way the readers do. The first byte chooses the
// form.
#include <string>

#include "base/files/fichero_kvx.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"

namespace {
// The working datum the UTM form is read in.
void Datum_De_Trabajo() {
    if (ListaDatums().Num_Datums() > 0) return;
    const std::string f = fuzz::Ruta("datum_wgs84.dat");
    TFicheroKVX s;
    if (!s.Abre(f.c_str(), ABRE_ESCRITURA | ABRE_BINARIO)) return;
    s << int32_t{3} << int32_t{1} << "WGS 84" << uint32_t{0} << 298.257223563 << 6378137.0 << 0.0 << 0.0
      << 0.0 << ""
      << "";
    s.Cierra();
    DString error;
    ListaDatums().Lee_Fichero(f.c_str(), error);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    Datum_De_Trabajo();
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
