// Binary layer files: the bytes as a ".clayb" file; what reads is saved again and must read back
// into a tree of as many layers.
#include "elements/capas/capa_polilineas.h"
#include "elements/elementos_inicio.h"
#include "fuzz/fuzz_comun.h"

namespace {
int Cuenta(const TCapasPolilineas& l) {
    VectorP<TCapaPolilineas> v(64, 64, false);
    l.Todas(v);
    return v.Num_Elem();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    static bool hecho = false;
    if (!hecho) {
        hecho = true;
        Elementos_Inicia();
    }
    const std::string f = fuzz::Escribe("a.clayb", data, size);
    {
        TCapasPolilineasMain l;
        DString error;
        if (l.Lee(TStringNomFitx(f.c_str()), error, nullptr)) {
            const std::string g = fuzz::Ruta("b.clayb");
            if (!l.GravateComo(TStringNomFitx(g.c_str()), error, nullptr, nullptr)) __builtin_trap();
            TCapasPolilineasMain r;
            if (!r.Lee(TStringNomFitx(g.c_str()), error, nullptr) || Cuenta(r) != Cuenta(l)) __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}
