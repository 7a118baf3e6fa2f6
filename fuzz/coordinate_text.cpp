// Any bytes as the coordinate page's starting value: recognised into its boxes, edited (the later
// bytes typed over the boxes as the number keyboard types them) and composed. A text that passes
// its checks must be recognised again in the same form with the same boxes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/dialogs/coordenada_texto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t corte = bytes.find('\n');
    const std::string inicial = bytes.substr(0, corte);
    const std::string teclas = corte == std::string::npos ? std::string() : bytes.substr(corte + 1);
    const DString grado("\xC2\xBA");

    TEntradaCoordenada e;
    Reconoce_Coordenada(DString(inicial.c_str()), grado, e);
    if (e.forma < kFormaGrados || e.forma > kFormaValor) std::abort();
    for (int i = 0; i < 4; ++i)
        if (e.largo[i] > 0 && static_cast<int>(std::string(e.valores[i].c_str()).size()) != e.largo[i])
            std::abort();

    // Each key byte overwrites one place of a box, as the keyboard's "1234567890-+" allows.
    static const char kTeclas[] = "1234567890-+";
    size_t k = 0;
    for (unsigned char c : teclas) {
        const int caja = (c >> 4) % 4, lugar = c & 3;
        if (e.largo[caja] <= 0 || lugar >= e.largo[caja]) continue;
        std::string v = e.valores[caja].c_str();
        v[static_cast<size_t>(lugar)] = kTeclas[k++ % 12];
        e.valores[caja] = v.c_str();
        if (c & 0x40) e.hemisferio ^= 1;
    }
    DString texto, error;
    const bool bien = Compone_Coordenada(e, grado, texto, error);
    if (bien != error.IsEmpty()) std::abort();
    if (bien && e.forma != kFormaValor) {
        TEntradaCoordenada otra;
        Reconoce_Coordenada(texto, grado, otra);
        if (otra.forma != e.forma || otra.latitud != e.latitud || otra.hemisferio != e.hemisferio)
            std::abort();
        for (int i = 0; i < 4; ++i)
            if (otra.valores[i] != e.valores[i]) std::abort();
    }
    return 0;
}
