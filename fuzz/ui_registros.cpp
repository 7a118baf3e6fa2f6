// The compiled form of the element records as a compiled page holds them: borders, padding,
// margins, backgrounds and shortcuts read one after another from the bytes until they run out, each
// written again and read back.
#include <cstdint>

#include "base/files/fichero_kvx_datos.h"
#include "fuzz/fuzz_comun.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

template <class R>
void Otra_Vez(const R& r) {
    TFicheroKVXdatos f(ABRE_ESCRITURA | ABRE_BINARIO, 100);
    r.Write(f);
    int n = 0;
    char* datos = f.Cierra_Retornando_Ptr(n);
    TFicheroKVXdatos g(ABRE_LECTURA | ABRE_BINARIO, datos, n);
    R copia;
    copia.Read(g);
    delete[] datos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    ResetPDAUIEngineSkinSettings();
    // The first byte picks the scale the records are read at.
    fuzz::TLectorBytes l(data, size);
    GetPDAUIEngineSkinSettings()->scale = 0.5f + static_cast<float>(l.Byte() % 8) * 0.25f;
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, l.Resto(), static_cast<int>(l.Queda()));
    for (int vuelta = 0; vuelta < 64 && !f.eof(); ++vuelta) {
        TPDAUIEngineBorder b;
        b.Read(f);
        TRectIG r(0, 0, 40, 40);
        b.DeflateRect(r);
        Otra_Vez(b);
        TPDAUIEnginePadding p;
        p.Read(f);
        Otra_Vez(p);
        TPDAUIEngineMargin m;
        m.Read(f);
        Otra_Vez(m);
        TPDAUIEngineBackground g;
        g.Read(f);
        Otra_Vez(g);
        TPDAUIEngineShortcut s;
        s.Read(f);
        Otra_Vez(s);
    }
    return 0;
}
