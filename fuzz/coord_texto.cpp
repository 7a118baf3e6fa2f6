// Positions typed by users and read from the native text files and IGC files: the degree text
// reader, the UTM text reader (easting, northing and zone as three fields of the input separated by
// '|'), the grid reference (MGRS) reader, the IGC position with its length check, and the file
// words in both types; every point read is then written back in the text forms.
#include <string>

#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/coord_texto.h"
#include "geodesy/mgrs.h"

namespace {
void Escribe(const TPuntoCoord& p) {
    DString s;
    for (int sistema : {0, 1, 7}) p.Coord_a_String_Sistema(sistema, s, false, -1);
    for (int tipo : {0, 1}) TPuntoCoord::Coord_a_String_Fitx(p, s, " ", tipo);
    TPuntoCoord::Str_XY(p, s);
}

void Escribe(const TPuntoGrados& g) {
    DString s;
    for (int modo = 0; modo <= 5; ++modo) TPuntoGrados::LatLon_a_String(g, s, true, modo);
    Grados_a_IGC(g, s);
    TPuntoCoord p;
    p.Grados_a_Coord(g);
    Escribe(p);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size > 4096) return 0;
    const std::string texto(reinterpret_cast<const char*>(data), size);
    const char* t = texto.c_str();

    bool latitud = false;
    double angulo = 0;
    DString error;
    if (Lee_Grados_Texto(t, latitud, angulo, error))
        Escribe(latitud ? TPuntoGrados(0.5, angulo) : TPuntoGrados(angulo, 0.5));

    const size_t a = texto.find('|'), b = a == std::string::npos ? a : texto.find('|', a + 1);
    if (b != std::string::npos) {
        const std::string x = texto.substr(0, a), y = texto.substr(a + 1, b - a - 1), z = texto.substr(b + 1);
        TPuntoUTM u;
        if (TPuntoUTM::Lee_Texto(u, x.c_str(), y.c_str(), z.c_str(), error)) {
            TPuntoCoord p;
            p.UTM_a_Coord(u);
            Escribe(p);
        }
    }

    TProyeccionMGRS mgrs;
    TPuntoProyZona z;
    if (mgrs.MGRS_a_Proy(t, z)) {
        DString s;
        mgrs.Proy_a_MGRS(z, s);
    }

    TPuntoGrados g;
    if (IGC_a_Grados(g, t)) Escribe(g);

    for (int tipo : {0, 1})
        for (const char* sep : {" ", ",;\t"}) {
            TPuntoCoord p;
            if (TPuntoCoord::String_a_Coord(p, t, sep, tipo)) Escribe(p);
        }
    Lee_Numero_Cuadrante(t);
    return 0;
}
