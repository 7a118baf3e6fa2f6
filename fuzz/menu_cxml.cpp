// A menu or key file: read as the engine reads its lists, checked for reserved keys, copied, written
// back with the items it hid and read again. Nothing is judged but the sanitizers' findings: the XML
// reader is tolerant, so a damaged file need not read back as it was.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"

namespace {
int Cuenta(const TVectorComandas& l) {
    int n = l.Numero();
    for (int i = 0; i < l.Numero(); ++i)
        if (l[i]->Sub()) n += Cuenta(*l[i]->Sub());
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::string f = fuzz::Escribe("m.cxml", data, size);
    {
        TVectorComandas l("m.cxml", 2);
        DString e;
        if (l.Lee(f.c_str(), e)) {
            l.Verifica_Teclas_Ok(e);
            TVectorComandas copia;
            copia = l;
            copia.Anyade_Cjto_Comandas(l);
            std::string g = fuzz::Ruta("g.cxml");
            if (l.Guarda(g.c_str())) {
                TVectorComandas r("g.cxml", 2);
                if (r.Lee(g.c_str(), e)) Cuenta(r);
            }
        }
    }
    fuzz::Vacia();
    return 0;
}
