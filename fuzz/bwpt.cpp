// Binary waypoint files: the bytes as a ".bwpt" file (a plain stream or a container); what reads is
// saved again and must read back with as many waypoints.
#include "elements/elementos_inicio.h"
#include "elements/waypoints/balizas.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    static bool hecho = false;
    if (!hecho) {
        hecho = true;
        Elementos_Inicia();
    }
    const std::string f = fuzz::Escribe("a.bwpt", data, size);
    {
        TBalizas l;
        DString error;
        if (l.Lee(TStringNomFitx(f.c_str()), error, nullptr)) {
            const std::string g = fuzz::Ruta("b.bwpt");
            if (!l.GravateComo(TStringNomFitx(g.c_str()), error, nullptr, nullptr)) __builtin_trap();
            TBalizas r;
            if (!r.Lee(TStringNomFitx(g.c_str()), error, nullptr) || r.Num_Balizas() != l.Num_Balizas())
                __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}
