// LOC geocache files: the XML read through the list as a file opened by the user.
#include <string>

#include "elements/elementos_inicio.h"
#include "elements/waypoints/balizas.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    const std::string f = fuzz::Escribe("c.loc", data, size);
    TBalizas lista;
    DString error;
    if (lista.Lee(f.c_str(), error, nullptr)) lista.Tiene_Geocaches();
    fuzz::Vacia();
    return 0;
}
