// Text layer files: the bytes as a ".clay" file read as a layer block (which never fails); the tree
// is saved as a binary layer file and must read back with as many layers.
#include "base/files/fichero_kvx.h"
#include "fuzz/capas_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia_Capas();
    const std::string f = fuzz::Escribe("a.clay", data, size);
    {
        TCapasPolilineasMain l;
        TFicheroKVX t;
        if (t.Abre(f.c_str(), ABRE_LECTURA | ABRE_TEXTO, nullptr)) {
            if (!l.Lee_Capas_Fichero(t, nullptr)) __builtin_trap();
            DString error;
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
