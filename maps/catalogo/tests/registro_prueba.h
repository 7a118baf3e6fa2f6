// The stand-in of the map element's binary record that the catalogue tests and the catalogue
// benchmark install in the catalogue: size, datum, projection, kind, image and the tie points in
// degrees; more than 1000 tie points are refused as the map record refuses them.
#pragma once
#include <cstdint>

#include "base/files/fichero_kvx.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"
#include "geodesy/punto_coord_e.h"
#include "maps/mapa/mapa.h"

namespace prueba_catalogo {

inline bool Guarda_Mapa_Prueba(TMapa& m, TFicheroKVX& f) {
    DString nd, def;
    ListaDatums().Get_Nombre(nd, m.datum);
    m.proyeccion.Proyeccion_a_String(def);
    f << int32_t(12) << m.ancho << m.alto << nd << def << m.tipo_mapa << m.bits_pixel
      << m.fichero_imagen.d_str() << m.remoto << int32_t(m.puntos.size());
    for (const TPuntoUnion& p : m.puntos) {
        TPuntoCoord c;
        TPuntoCoordE::CoordE_a_Coord(p.coord, c, m.datum);
        f << double(p.px) << double(p.py);
        TPuntoCoord::Guarda_Binario(c, f, true);
    }
    return !f.Error_Escritura();
}

inline bool Lee_Mapa_Prueba(TMapa& m, TFicheroKVX& f, DString& error) {
    int32_t version = 0, n = 0;
    DString nd, def, imagen;
    f >> version >> m.ancho >> m.alto >> nd >> def >> m.tipo_mapa >> m.bits_pixel >> imagen >> m.remoto >> n;
    if (f.Error_Lectura() || static_cast<uint32_t>(n) > 1000) return false;
    m.datum = ListaDatums().Busca_Datum(nd.c_str());
    if (!m.proyeccion.String_a_Proyeccion(def.c_str(), error)) return false;
    m.fichero_imagen = TStringNomFitx(imagen.c_str());
    m.puntos.resize(static_cast<size_t>(n));
    for (TPuntoUnion& p : m.puntos)
        if (!Lee_Punto_Calibracion_Binario(p, f, 12, 1)) return false;
    return true;
}

}  // namespace prueba_catalogo
