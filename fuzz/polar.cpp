// Glider polar files: the bytes become a polar file, read and fitted, then written back and read
// again.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "tracks/polares.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string f = fuzz::Escribe("p.pol", data, size);
    TPolar p;
    DString error;
    if (p.Lee(TStringNomFitx(f.c_str()), error, nullptr)) {
        if (const TFuncionMat* m = p.Formula()) m->Evalua(p.velocidad_planeo);
        const std::string g = fuzz::Ruta("g.pol");
        if (p.GravateComo(TStringNomFitx(g.c_str()), error, nullptr, nullptr)) {
            TPolar otra;
            otra.Lee(TStringNomFitx(g.c_str()), error, nullptr);
        }
    }
    fuzz::Vacia();
    return 0;
}
