// Binary layer files: the bytes as a ".clayb" file; what reads is saved again and must read back
// into a tree of as many layers.
#include "fuzz/capas_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia_Capas();
    const std::string f = fuzz::Escribe("a.clayb", data, size);
    {
        TCapasPolilineasMain l;
        DString error;
        if (l.Lee(TStringNomFitx(f.c_str()), error, nullptr)) {
            const std::string g = fuzz::Ruta("b.clayb");
            if (!l.GravateComo(TStringNomFitx(g.c_str()), error, nullptr, nullptr)) __builtin_trap();
            TCapasPolilineasMain r;
            if (!r.Lee(TStringNomFitx(g.c_str()), error, nullptr) ||
                fuzz::Cuenta_Capas(r) != fuzz::Cuenta_Capas(l))
                __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}
