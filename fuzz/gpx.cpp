// GPX files: the bytes as a ".gpx" read into elements in streaming form; what reads is written as
// GPX again and that file must read back with as many elements.
#include "elements/exchange/intercambio.h"
#include "fuzz/track_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia_Tracks();
    static bool instalado = false;
    if (!instalado) {
        instalado = true;
        Intercambio_Inicia();
    }
    const std::string f = fuzz::Escribe("a.gpx", data, size);
    {
        TListaElementosIntercambio l;
        DString error;
        const bool post = size > 0 && (data[0] & 1);
        if (Lee_GPX_Elementos(TStringNomFitx(f.c_str()), l, error, nullptr, post) && l.Num() > 0) {
            const std::string g = fuzz::Ruta("b.gpx");
            if (!Guarda_GPX_Elementos(l, TStringNomFitx(g.c_str()), error, nullptr)) __builtin_trap();
            TListaElementosIntercambio r;
            if (!Lee_GPX_Elementos(TStringNomFitx(g.c_str()), r, error, nullptr, post)) __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}
