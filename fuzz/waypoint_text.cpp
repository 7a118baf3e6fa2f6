// Waypoint text files: the own format and OziExplorer files, read through the list as a file
// opened by the user, then the list written back in the own format and read again.
#include <string>

#include "elements/elementos_inicio.h"
#include "elements/waypoints/balizas.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    static bool iniciado = false;
    if (!iniciado) {
        Elementos_Inicia();
        iniciado = true;
    }
    fuzz::TLectorBytes l(data, size);
    const bool cabecera = (l.Byte() & 1) != 0;
    const std::string f = fuzz::Escribe("w.wpt", l.Resto(), l.Queda());
    TBalizas lista;
    DString error;
    lista.Lee_WPT(f.c_str(), error, nullptr, cabecera);
    if (!lista.formato_ozi) {
        const std::string g = fuzz::Ruta("g.wpt");
        if (lista.GravateComo(g.c_str(), error, nullptr, nullptr)) {
            TBalizas otra;
            otra.Lee(g.c_str(), error, nullptr);
        }
    }
    fuzz::Vacia();
    return 0;
}
