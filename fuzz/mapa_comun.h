// What the map fuzz targets share: the bytes as a map file of the given name, read by kind into the
// element, and the queries every calibrated map answers.
#pragma once
#include <string>

#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/rect_coord.h"
#include "maps/mapa/mapa.h"

namespace fuzz {

// The bytes as the map file of that name in the empty fuzzing folder, after the working datum is
// set (a new map element takes it); empty when the bytes are too many.
inline std::string Fichero_Mapa(const char* nombre, const uint8_t* data, size_t size) {
    Inicia();
    Datum_De_Trabajo();
    if (size > 65536) return std::string();
    Vacia();
    return Escribe(nombre, data, size);
}

inline bool Lee_Mapa(TMapa& m, const std::string& fichero) {
    DString error;
    return m.Lee(TStringNomFitx(fichero.c_str()), error, nullptr);
}

// The centre there and back, the scale and the extent.
inline void Consulta_Mapa(TMapa& m) {
    TPuntoCoordE c;
    vector2D p;
    m.Pixel_a_Coord(XY(m.ancho / 2.0, m.alto / 2.0), c, -1);
    m.CoordE_a_Pixel(c, p, -1);
    m.Pixels_Por_Metro(0);
    TRectCoord r;
    m.Incre_Extremos(r);
}

}  // namespace fuzz
