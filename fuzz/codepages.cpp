// Code-page table files: one file read by name and from its bytes, the folder load of the
// registry, and conversions through the table that was read.
#include <cstdlib>
#include <memory>
#include <string>

#include "base/strings/codepages.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ruta = fuzz::Escribe("codepage1252.dat", data, size);
    auto t = std::make_unique<TCodePageQuorv>();
    DString error;
    if (TRegistroCodePages::Lee_Fichero_CodePage(*t, ruta.c_str(), &error)) {
        TCodePageQuorv d;
        if (!TRegistroCodePages::Lee_Datos_CodePage(d, data, size, &error)) {
            std::fprintf(stderr, "a table read from its file is refused from its bytes\n");
            std::abort();
        }
        char bytes[256];
        for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
        char16_t u[700];
        const int n = t->Decodifica(bytes, 256, u, 700);
        char vuelta[700];
        if (n > 0) t->Codifica(u, n, vuelta, 700);
        for (uint32_t c : {0x20ACu, 0xE9u, 0x0627u, 0xFFFDu}) (void)t->Byte_De(c);

        // Through the registry, as the engine converts texts of that page.
        TRegistroCodePages r;
        const int cp = t->codepage;
        r.Anyade(std::move(t));
        const int m = r.CodePage_a_UTF16(cp, bytes + 128, 128, u, 700);
        if (m > 0) r.UTF16_a_CodePage(cp, u, m, vuelta, 700);
        for (int i = 0; i < 256; ++i) {
            r.Simplifica(static_cast<unsigned char>(i), cp, i & 1);
            r.Mayuscula(static_cast<unsigned char>(i), cp, true);
            r.Minuscula(static_cast<unsigned char>(i), cp, false);
        }
    }
    {
        TRegistroCodePages r;
        r.Carga_CodePages(fuzz::Carpeta().c_str());
    }
    fuzz::Vacia();
    return 0;
}
