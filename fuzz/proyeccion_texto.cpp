// A projection definition text as settings and calibration files carry it: the type number, then
// the class's parameters, separated by commas; the projection then converts a point both ways.
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/strings/palabras.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/datums.h"
#include "geodesy/proyecciones.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size > 4096) return 0;
    DString texto;
    texto = std::string(reinterpret_cast<const char*>(data), size).c_str();
    TPalabrasStr w(texto, ",");
    if (w.Numero() < 1) return 0;
    TProyeccionVirtual* p = Crea_Proyeccion(w[0].atoi());
    if (!p) return 0;
    if (p->String_a_Parametros(w)) {
        vector3D v;
        TPuntoGrados g(2.5, 41.2, 100), h;
        if (p->Grados_a_Proy(g, v, 0)) p->Proy_a_Grados(v, h, 0);
        DString s;
        s.SetPrecision_Floats(8);
        p->Parametros_a_String(s);
        DString d;
        p->Nombre_Descriptivo(d);
        (void)ProyeccionesStock().Busca_o_Anyade(p);
    }
    delete p;
    return 0;
}
