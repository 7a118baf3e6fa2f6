// OziExplorer map files (".map"): header, image line, datum, scale factor, projection lines, point
// lines, corners and size, read into a map element and completed as a read by kind completes it.
#include <string>

#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/rect_coord.h"
#include "maps/mapa/mapa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size > 65536) return 0;
    fuzz::Vacia();
    const std::string f = fuzz::Escribe("mapa.map", data, size);
    TMapa m(nullptr);
    DString error;
    if (!m.Lee(TStringNomFitx(f.c_str()), error, nullptr)) return 0;
    TPuntoCoordE c;
    vector2D p;
    m.Pixel_a_Coord(XY(m.ancho / 2.0, m.alto / 2.0), c, -1);
    m.CoordE_a_Pixel(c, p, -1);
    m.Pixels_Por_Metro(0);
    TRectCoord r;
    m.Incre_Extremos(r);
    TPuntoCoord q;
    q.Grados_a_Coord(TPuntoGrados(2.2, 41.4));
    m.Contiene_Punto(q, 0);
    return 0;
}
