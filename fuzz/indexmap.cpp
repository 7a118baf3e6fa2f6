// The catalogue file "indexmap.dat": read into a catalogue (its counts checked against what remains
// of the file), asked at a position and by country, written back and read again.
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "maps/catalogo/indice_mapas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size > 65536) return 0;
    fuzz::Vacia();
    const std::string f = fuzz::Escribe("indexmap.dat", data, size);
    TIndiceMapasDispositivo c(nullptr);
    c.indexPath = TStringNomFitx(f.c_str());
    DString error;
    const bool ok = c.Lee_Fichero_Indice(error);
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(2.2, 41.45));
    c.DEM_En_Punto(p);
    VectorP<Tdem> dems(4, 4, false);
    c.DEMs_En_Punto(p, dems, "", false);
    Vector<DString> paises(4, 4);
    c.Lista_Paises(paises);
    TStringNomFitx pais;
    c.Pais_Por_Nombre(DString("Andorra"), pais);
    if (!ok) return 0;
    c.indexPath = TStringNomFitx(fuzz::Ruta("copia.dat").c_str());
    c.Guarda_Fichero_Indice();
    TIndiceMapasDispositivo d(nullptr);
    d.indexPath = c.indexPath;
    d.Lee_Fichero_Indice(error);
    return 0;
}
