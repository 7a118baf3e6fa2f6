// OziExplorer track point files (PLT), read only.
#include <cmath>
#include <cstdlib>

#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "tracks/vol_gps.h"

namespace {

// The first line of a file is compared whole with these two texts.
constexpr const char* kPLT2 = "OziExplorer Track Point File Version 2.0";
constexpr const char* kPLT1 = "OziExplorer Track Point File Version 1.0";

}  // namespace

// Fills p from one comma-separated line: latitude, longitude, break mark, altitude. It returns
// false with fewer than two fields, a datum change that fails or a position that does not fill a
// coordinate.
bool TPuntVol::Lee_Linea_PLT(TPuntVol& p, const DString& linea, bool pies, int datum, int version) {
    Vector<DString> c(8, 8, true);
    linea.Separa_En_Palabras(",", c, -1, true);
    const int n = c.Num_Elem();
    if (n < 2) return false;
    for (int i = 0; i < n; ++i) c[i].Trim();
    // The file puts latitude first, while the constructor takes longitude first.
    TPuntoGrados g(c[1].atof(false), c[0].atof(false), 0);
    // Positions in another datum are brought to datum 0 here, because the change further down
    // starts from 0.
    if (datum != 0) {
        DString error;
        if (!Transforma_Grados_Datum(g, datum, 0, &error)) return false;
    }
    TPuntoCoord k;
    k.Grados_a_Coord(g);
    if (!k.Rellenado()) return false;
    TPuntoCoord::Cambia_Datum(k, 0, -1);
    p.coord = k;
    p.coord.altura = kSinAltitud;
    // A version 1.0 line gives its position only, and the point stays without altitude.
    if (version == 10) return true;
    // The mark is 0 inside a stretch and 1 where a new one begins, so 0 means continued.
    if (n > 2 && !c[2].IsEmpty()) p.Set_Continua(c[2].atoi() == 0);
    if (n > 3 && !c[3].IsEmpty()) {
        const double v = c[3].atof(false);
        // -777 feet is the format's own "no altitude".
        if (std::fabs(v + 777.0) > 0.5) {
            // 1000 feet become 304.8 m. Anything below -300 m is dropped: -1000 feet, or -304.8 m,
            // leaves the point without altitude.
            const double m = pies ? v * 0.3048 : v;
            if (m >= -300.0) p.coord.altura = static_cast<float>(m);
        }
    }
    return true;
}

bool TVolGPS::Lee_PLT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    nombre = fichero;
    Tiene_Diferencia_Horaria = 0;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    DString l;
    f.get_linea_CR(l);
    // Another first line gives 0 and is not refused; its points are read with all their fields, as
    // only 10 stops early.
    const int version = l == kPLT1 ? 10 : (l == kPLT2 ? 20 : 0);
    f.get_linea_CR(l);
    const int datum = ListaDatums().Busca_Datum(l.c_str());
    if (datum < 0) {
        error = Texto_Idioma("DuvidAZI", 56);
        error << l;
        return false;
    }
    // The third and fourth lines are passed over unread.
    f.get_linea_CR(l);
    f.get_linea_CR(l);
    // Each setting is taken only when its field is there, so a short line leaves the rest as they
    // were.
    if (f.get_linea_CR(l)) {
        Vector<DString> c(8, 8, true);
        l.Separa_En_Palabras(",", c, -1, true);
        const int n = c.Num_Elem();
        for (int i = 0; i < n; ++i) c[i].Trim();
        if (n > 1 && !c[1].IsEmpty() && c[1].atoi() >= 0) Grosor = c[1].atoi();
        if (n > 2 && !c[2].IsEmpty()) Color = TColorIG(static_cast<uint32_t>(c[2].atoi64()));
        if (n > 3) Descripcion = c[3];
        if (n > 5) Tipo_Track_PLT = c[5].atoi();
        if (n > 6) Relleno_PLT = c[6].atoi();
        if (n > 7) Color_Relleno_PLT = c[7].atoi();
    }
    // The count on the sixth line serves the progress monitor alone; the loop ends by the lines
    // themselves.
    f.get_linea_CR(l);
    if (monitor) monitor->Start(l.atoi());
    bool ok = true;
    while (f.get_linea_CR(l)) {
        if (l.IsEmpty() || static_cast<unsigned char>(l.c_str()[0]) == 255) break;
        auto* p = new TPuntVol();
        if (!TPuntVol::Lee_Linea_PLT(*p, l, true, datum, version)) {
            // The point is not in Puntos yet, so it has to be freed here. Those read before it
            // stay.
            delete p;
            error = "Error reading coordinates";
            ok = false;
            break;
        }
        Puntos.Inserta(p, -1);
        if (monitor) {
            monitor->Incre(1);
            if (monitor->HayStop()) {
                error = Texto_Idioma("DuvidAZI", 81);
                return false;
            }
        }
    }
    sin_tiempos = 1;
    return ok;
}
