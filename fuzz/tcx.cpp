// Training-centre files: the bytes as a ".tcx" opened as a track, its activities, laps and course
// points read in streaming form.
#include "elements/exchange/intercambio.h"
#include "fuzz/track_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia_Tracks();
    static bool instalado = false;
    if (!instalado) {
        instalado = true;
        Intercambio_Inicia();
    }
    const std::string f = fuzz::Escribe("a.tcx", data, size);
    {
        TListaElementosIntercambio l;
        DString error;
        Lee_GPX_Elementos(TStringNomFitx(f.c_str()), l, error, nullptr, true);
        TVolGPS v;
        v.Lee(TStringNomFitx(f.c_str()), error, nullptr);
    }
    fuzz::Vacia();
    return 0;
}
