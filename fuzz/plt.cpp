// OziExplorer PLT tracks, read as a file opened by the user and saved as TRK.
#include "fuzz/track_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia_Tracks();
    const std::string f = fuzz::Escribe("a.plt", data, size);
    {
        TVolGPS v;
        DString error;
        if (v.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr))
            v.GravateComo(TStringNomFitx(fuzz::Ruta("b.trk").c_str()), error, nullptr, nullptr);
    }
    fuzz::Vacia();
    return 0;
}
