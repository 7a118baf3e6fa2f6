// Workspace files: the bytes become a ".cjt" file read as a workspace; what was read is written back
// and read again.
#include <string>

#include "engine/perfil/cjto_fitx_perfil.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    const std::string f = fuzz::Escribe("w.cjt", data, size);
    TCjtoFitxPerfil p;
    DString error;
    if (p.Lee(TStringNomFitx(f.c_str()), error)) {
        const std::string g = fuzz::Ruta("g.cjt");
        if (p.Guarda(TStringNomFitx(g.c_str()), error)) {
            TCjtoFitxPerfil otro;
            otro.Lee(TStringNomFitx(g.c_str()), error);
        }
    }
    fuzz::Vacia();
    return 0;
}
