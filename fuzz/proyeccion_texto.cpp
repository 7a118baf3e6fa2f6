// A projection definition text as settings, collections and calibration files carry it, read by
// the projection handle: a type number, or "type,name,parameters..." with a units block after "|";
// the projection then converts a point both ways, writes its text and reads that back.
#include <string>

#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/proyeccion_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size > 4096) return 0;
    const std::string texto(reinterpret_cast<const char*>(data), size);
    TProyeccion p;
    DString error;
    if (!p.String_a_Proyeccion(texto.c_str(), error)) return 0;
    TPuntoCoord c, d;
    c.Grados_a_Coord(TPuntoGrados(2.5, 41.2, 100));
    vector3D v;
    if (p.Coord_a_Proy3D(c, v, 0)) p.Proy3D_a_Coord(v, d, 0);
    TPuntoProyZona z;
    if (p.Coord_a_Rejilla(c, z, 0)) p.Rejilla_a_Coord(z, d, 0);
    DString s;
    p.Proyeccion_a_String(s);
    TProyeccion q;
    q.String_a_Proyeccion(s.c_str(), error);
    (void)(p == q);
    (void)p.Get_Nombre();
    (void)p.Get_Id();
    return 0;
}
