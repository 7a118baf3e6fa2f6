// Route text files: the bytes become a ".rte" file read by the route (whole or header only, by
// the first byte), then the route is written back, read again, and its task records written and
// read back line by line.
#include <sstream>
#include <string>

#include "elements/elementos_inicio.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "tracks/ruta.h"
#include "tracks/tracks_inicio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    static bool iniciado = false;
    if (!iniciado) {
        Elementos_Inicia();
        Tracks_Inicia();
        iniciado = true;
    }
    fuzz::TLectorBytes l(data, size);
    const bool cabecera = (l.Byte() & 1) != 0;
    const std::string f = fuzz::Escribe("r.rte", l.Resto(), l.Queda());
    TRuta r;
    DString error;
    r.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, cabecera, nullptr);
    r.Distancia_Total();
    r.Area();
    const std::string g = fuzz::Ruta("g.rte");
    if (r.GravateComo(TStringNomFitx(g.c_str()), error, nullptr, nullptr)) {
        TRuta otra;
        otra.Lee(TStringNomFitx(g.c_str()), error, nullptr);
    }
    DString c;
    r.Texto_C_IGC(c, TTemps(2026, 12, 17, 0, 0, 0));
    std::istringstream s(c.c_str());
    std::string linea;
    TRuta tarea;
    bool primera = true;
    while (std::getline(s, linea)) {
        tarea.Lee_C_IGC(linea.c_str(), primera);
        primera = false;
    }
    fuzz::Vacia();
    return 0;
}
