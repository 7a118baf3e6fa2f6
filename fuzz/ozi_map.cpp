// OziExplorer map files (".map"): header, image line, datum, scale factor, projection lines, point
// lines, corners and size, read into a map element and completed as a read by kind completes it.
#include "fuzz/mapa_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string f = fuzz::Fichero_Mapa("mapa.map", data, size);
    if (f.empty()) return 0;
    TMapa m(nullptr);
    if (!fuzz::Lee_Mapa(m, f)) return 0;
    fuzz::Consulta_Mapa(m);
    TPuntoCoord q;
    q.Grados_a_Coord(TPuntoGrados(2.2, 41.4));
    m.Contiene_Punto(q, 0);
    return 0;
}
