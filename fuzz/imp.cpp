// The own calibration text of maps (".imp"): the sectioned form and the older line form, read from a
// file into a map element, completed as a read by kind completes it, converted and written back.
// The file may name itself or its neighbours through "File" lines; the folder holds nothing else.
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
    const std::string f = fuzz::Escribe("mapa.imp", data, size);
    TMapa m(nullptr);
    DString error;
    if (!m.Lee(TStringNomFitx(f.c_str()), error, nullptr)) return 0;
    TPuntoCoordE c;
    vector2D p;
    m.Pixel_a_Coord(XY(m.ancho / 2.0, m.alto / 2.0), c, -1);
    m.CoordE_a_Pixel(c, p, -1);
    m.Pixels_Por_Metro(0);
    m.Angulo_Rotacion();
    TRectCoord r;
    m.Incre_Extremos(r);
    m.Memoria_Estimada();
    DString texto;
    m.Graba_IMP_Texto(texto, TStringNomFitx(fuzz::Ruta("salida.imp").c_str()));
    return 0;
}
