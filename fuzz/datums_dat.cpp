// A datum file as the engine reads it at start-up: "datumsb.dat" or the user's "datumsbp.dat", then
// look-up by name and a shift between the datums read.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "geodesy/datums.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Vacia();
    const std::string fichero = fuzz::Escribe("datumsbp.dat", data, size);
    TListaDatums& l = ListaDatums();
    l.Vacia();
    DString error;
    l.Lee_Fichero(fichero.c_str(), error);
    if (l.Num_Datums() > 0) {
        (void)l.Busca_Datum(l.Get_Datum(l.Num_Datums() - 1)->nombre.c_str());
        (void)l.Busca_Datum("WGS84");
        TPuntoGrados g(2, 41);
        Transforma_Grados_Datum(g, 0, l.Num_Datums() - 1, &error);
    }
    l.Vacia();
    return 0;
}
