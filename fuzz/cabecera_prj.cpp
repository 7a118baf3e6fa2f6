// The projection words of foreign headers: a key-per-line projection file (".prj") beside a grid,
// and the "Map Projection," and "Projection Setup," lines of an OziExplorer map file. The first byte
// chooses the form; a projection that was accepted converts a point both ways.
#include <string>

#include "base/files/fichero_kvx.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/proyeccion_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size < 1 || size > 8192) return 0;
    const bool mapa = data[0] & 1;
    TProyeccion p;
    DString error;
    bool ok;
    if (mapa) {
        const std::string resto(reinterpret_cast<const char*>(data + 1), size - 1);
        const size_t corte = resto.find('\n');
        const std::string a = resto.substr(0, corte);
        const std::string b = corte == std::string::npos ? std::string() : resto.substr(corte + 1);
        ok = p.Lee_Proyeccion_MAP(a.c_str(), b.c_str(), error);
    } else {
        fuzz::Vacia();
        const std::string f = fuzz::Escribe("cabecera.prj", data + 1, size - 1);
        int datum = -1;
        ok = p.Lee_PRJ(f.c_str(), error, datum);
    }
    if (!ok || p.Es_Vacia()) return 0;
    TPuntoCoord c, d;
    c.Grados_a_Coord(TPuntoGrados(2.5, 41.2, 100));
    vector3D v;
    if (p.Coord_a_Proy3D(c, v, 0)) p.Proy3D_a_Coord(v, d, 0);
    return 0;
}
