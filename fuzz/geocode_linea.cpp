// Geocode texts: a line of a destination list file, a typed address text and a parameter text. A
// line read back is written again and read once more, as a list that is saved and opened again.
#include <string>

#include "elements/elementos_inicio.h"
#include "elements/geocode/geocode.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    const std::string texto(reinterpret_cast<const char*>(data), size);
    TGeoCode g;
    DString t;
    if (g.Lee_Str_wptg(texto.c_str())) {
        g.Guarda_Str_wptg(t);
        TGeoCode otro;
        otro.Lee_Str_wptg(t.c_str());
        otro.A_StrTot(t, true);
    }
    TGeoCode p;
    if (p.ParseString(texto.c_str())) p.A_StrTot(t, false);
    TGeoCode q;
    q.Lee_StrParams(texto.c_str());
    q.A_StrPk(t);
    q.A_StrTot(t, true);
    return 0;
}
