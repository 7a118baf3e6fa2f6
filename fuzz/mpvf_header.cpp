// A fast vector map file: the header, the sections, the level table and the level headers, opened
// as the map entry opens it (in full and header-only), then its first cell read.
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/mapa_vectorial_fast.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Datum_De_Trabajo();
    const std::string f = fuzz::Escribe("entrada.mpvf", data, size);
    for (bool cabecera : {false, true}) {
        TMapaVectorialFast v(nullptr);
        DString error;
        TPolilineaCoords borde;
        if (!v.Lee_MPVF(TStringNomFitx(f.c_str()), error, cabecera, borde, nullptr)) continue;
        if (TLevelVectorialFast* n = v.Nivel(0)) {
            TDibVect d;
            TCriticalSectionKVXEntra cs(v.Fichero().cerrojo);
            v.Carga_Celda(d, *n, 0, 0);
        }
    }
    fuzz::Vacia();
    return 0;
}
