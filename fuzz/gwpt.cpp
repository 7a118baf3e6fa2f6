// Destination list files (".gwpt"), read as the fleet reads them at start, saved and read once more:
// a saved list reads back with as many places as it had.
#include <cstdlib>
#include <string>

#include "elements/geocode/lista_geocodes.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    const std::string f = fuzz::Escribe("a.gwpt", data, size);
    {
        TListaGeoCodes l;
        DString error;
        if (l.Lee(TStringNomFitx(f.c_str()), error, nullptr)) {
            l.SortBy(0);
            if (l.Num_GeoCodes() > 0) l.RefreshItinerary(*l.GeoCode(0));
            const TStringNomFitx otro(fuzz::Ruta("b.gwpt").c_str());
            if (l.GravateComo(otro, error, nullptr, nullptr)) {
                TListaGeoCodes r;
                if (!r.Lee(otro, error, nullptr) || r.Num_GeoCodes() != l.Num_GeoCodes()) std::abort();
            }
        }
    }
    fuzz::Vacia();
    return 0;
}
