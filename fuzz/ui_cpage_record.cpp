// One element's compiled record as a compiled page holds it: the first byte picks the scale, the
// rest is the record (marker, tag, common part) read into an element of the test's own class with
// a page, written again and read back at the same scale. Only the sanitizers judge.
#include <cstdint>

#include "base/files/fichero_kvx_datos.h"
#include "fuzz/fuzz_comun.h"
#include "ui/elements/page/page.h"
#include "ui/engine/elements/element.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

class TElementoFuzz : public TPDAUIEngineElement {
  public:
    void Paint(IDC&, int, int) override {}
};

void Lee(TFicheroKVX& f, TElementoFuzz& e, TPDAUIEngineElementPage& pagina) {
    char marca = 0;
    DString tag;
    f >> marca >> tag;
    e.tag = tag;
    e.Load(nullptr, &pagina, &pagina, nullptr, &f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    ResetPDAUIEngineSkinSettings();
    fuzz::TLectorBytes l(data, size);
    GetPDAUIEngineSkinSettings()->scale = 0.5f + static_cast<float>(l.Byte() % 8) * 0.25f;
    TPDAUIEngineElementPage pagina;
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, l.Resto(), static_cast<int>(l.Queda()));
    TElementoFuzz e;
    Lee(f, e, pagina);
    TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, 100);
    e.WriteCompiled(w);
    int n = 0;
    char* datos = w.Cierra_Retornando_Ptr(n);
    TFicheroKVXdatos g(ABRE_LECTURA | ABRE_BINARIO, datos, n);
    TElementoFuzz otro;
    Lee(g, otro, pagina);
    delete[] datos;
    return 0;
}
