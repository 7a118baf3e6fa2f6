// The route's files: the own route text file ".rte" (read and written with the waypoint lines of
// the own waypoint files), GPX through the exchange writer, OziExplorer route files refused, and
// the C records of the task declaration of IGC flight logs.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "geodesy/coord_texto.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"

namespace {

// Lee_RTE gives this error when the first line starts with "OziExplorer", before any record is
// parsed.
constexpr const char* kErrorOzi = "Pocket version does not read ozi routes";
constexpr const char* kErrorGuardarOzi =
    "QuorvGPS cannot save routes in the OZI original format. To save in QuorvGPS format, select 'Save Route As'";

// The fields of a text line after its letter and two blanks.
DString Resto_Linea(const DString& linea) {
    // The cut leaves the second blank in front: "U  1" gives " 1". The G, U, z and p cases trim it
    // afterwards, while the R case splits it as it is. A line of two characters or fewer gives an
    // empty text.
    DString r = linea.strlen() > 2 ? linea.SubString(2) : DString();
    // Both ends of the range are tested, so a search result of -1 or of the full length cuts
    // nothing.
    const int cr = r.strchr('\r');
    if (cr >= 0 && cr < r.strlen()) r = r.SubString(0, cr);
    const int lf = r.strchr('\n');
    if (lf >= 0 && lf < r.strlen()) r = r.SubString(0, lf);
    return r;
}

// Two decimal digits at a column, or -1.
int Dos_Digitos(const char* s, int n, int col) {
    // Both characters must lie inside the line, so a cut-off field gives -1 just as a non-digit
    // does; -1 cannot be mistaken for a value, since those run from 0 to 99.
    if (col + 1 >= n) return -1;
    const char a = s[col], b = s[col + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

// The text from a column up to CR, LF or the end; empty when the line ends before it.
DString Texto_Desde(const char* s, int n, int col) {
    // A column past the end gives an empty text, which Lee_C_IGC relies on for short lines without
    // a task number or a name.
    DString t;
    if (col >= n) return t;
    int fin = col;
    while (fin < n && s[fin] != '\r' && s[fin] != '\n') ++fin;
    t.strncpy(s + col, fin - col);
    return t;
}

}  // namespace

// ---- opening -----------------------------------------------------------------------------------------

bool TRuta::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    return LeeEx(fichero, error, monitor, false, nullptr);
}

// The extension alone chooses the reader, and only RTE is accepted; any other fails with a text
// naming the file. The options argument is ignored.
bool TRuta::LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
                  const char*) {
    origen_ozi = 0;
    if (fichero.es_extension("RTE")) return Abre_RTE(fichero, error, monitor, solo_cabecera);
    error = "Unknown file format: ";
    error << fichero.nom_total();
    return false;
}

// The route takes the file as its nombre before opening it, so the name has changed even when the
// open fails. Lee_RTE closes the file on each of its exits.
bool TRuta::Abre_RTE(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera) {
    origen_ozi = 0;
    nombre = fichero;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    return Lee_RTE(f, error, monitor, solo_cabecera);
}

// Records are appended: points already in the route stay in front of those read. A rejected point
// line does not stop the reading; the rest is kept and the result is false at the end.
bool TRuta::Lee_RTE(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera) {
    origen_ozi = 0;
    DString linea;
    // The first line is read ahead of the loop because the Ozi test needs it, and the loop then
    // handles that same line as an ordinary record. An empty file becomes one empty line, matches
    // no case and gives a route without new points.
    if (!f.get_linea_CR(linea)) linea = "";
    if (linea.strncmp("OziExplorer", 11) == 0) {
        error = kErrorOzi;
        f.Cierra();
        return false;
    }
    // Both values hold until a G or U line changes them and apply just to the point lines that
    // follow, so those lines must come before the points. Starting sistema at 0 matches
    // Escribe_RTE, which leaves out the U line for system 0.
    int datum = -1, sistema = 0;
    bool rechazada = false;
    // Progress is counted in bytes: the total is the file size and each turn adds how far the file
    // position has moved.
    if (monitor) monitor->SetNpasos(static_cast<int>(f.FileSize64()));
    int64_t pos_anterior = f.PosActual64();
    bool primera = true;
    for (;;) {
        if (!primera && !f.get_linea_CR(linea)) break;
        primera = false;
        // Taken again on each turn, because the w, a and p lines carry no point number and belong
        // to the last point accepted so far. Before the first point they are dropped.
        TBaliza* ultima = Num_Balizas() ? GetBaliza(Num_Balizas() - 1) : nullptr;
        switch (linea.strlen() ? linea[0] : '\0') {
            case 'G': {
                DString d = Resto_Linea(linea);
                d.Trim();
                datum = ListaDatums().Busca_Datum(d.c_str());
                break;
            }
            case 'U': {
                DString u = Resto_Linea(linea);
                u.Trim();
                sistema = u.atoi();
                break;
            }
            // Missing or empty fields keep the route's present values. "R  255,casa,4,-1" sets the
            // color word to 255, grosor to 4 and valor_extra to -1; field 1, the name, is not used
            // because nombre comes from the file.
            case 'R': {
                DString r = Resto_Linea(linea);
                Vector<DString> c(6, 6, true);
                r.Separa_En_Palabras(",", c, -1, true);
                auto campo = [&](int i, int32_t& destino) {
                    if (i < c.Num_Elem() && !c[i].IsEmpty()) destino = c[i].atoi();
                };
                int32_t color_leido = static_cast<int32_t>(color.Palabra());
                campo(0, color_leido);
                color = TColorIG(static_cast<uint32_t>(color_leido));
                campo(2, grosor);
                campo(3, valor_extra);
                break;
            }
            // A header-only read ends here with just the extent set. A full read skips the line
            // and computes the extent from the points; a header-only read that finds no z line
            // with four fields goes on through the whole file.
            case 'z':
                if (solo_cabecera) {
                    DString t = Resto_Linea(linea);
                    t.Trim();
                    Vector<DString> c(4, 4, true);
                    t.Separa_En_Palabras(",", c, -1, true);
                    if (c.Num_Elem() == 4) {
                        rect.Set_Grados_WGS84(c[0].atof(), c[1].atof(), c[2].atof(), c[3].atof());
                        f.Cierra();
                        return true;
                    }
                }
                break;
            // The new point joins the list only if its line parses; otherwise it is deleted here,
            // and rechazada makes the whole read return false.
            case 'W':
            case 'm': {
                auto* b = new TBaliza(this);
                const bool ok = linea[0] == 'W' ? b->Lee_Linea_W(linea, datum, error, sistema)
                                                : b->Lee_Linea_m(linea, datum, error, sistema);
                if (ok)
                    balizas.Inserta(b);
                else {
                    delete b;
                    rechazada = true;
                }
                break;
            }
            case 'w':
                if (ultima) ultima->Lee_Linea_w(linea);
                break;
            case 'a':
                if (ultima) ultima->Anyade_Linea_Adjunto(linea.c_str());
                break;
            // One vertex of the road geometry for the leg that leaves the last point. The geometry
            // is created at the first valid p line, so a leg without such lines keeps a null
            // polilinea and is drawn straight.
            case 'p': {
                if (!ultima) break;
                DString t = Resto_Linea(linea);
                t.Trim();
                TPalabrasStr w(t, " ", 4);
                TPuntoCoord q;
                if (!TPuntoCoord::Palabras_a_Coord(q, w, 0, sistema)) break;
                // The altitude is the fourth word; with fewer words the vertex gets -9999, the
                // mark for no altitude.
                if (w.Numero() >= 4) {
                    DString a(w[3].c_str());
                    q.altura = static_cast<float>(a.atof());
                } else {
                    q.altura = -9999.0f;
                }
                // The vertex is converted from the datum of the G line, the same one the W and m
                // lines receive, so geometry and points stay together.
                TPuntoCoord::Cambia_Datum(q, datum, -1);
                if (!ultima->polilinea) Set_Tramo_OnRoad(new TPolilineaCoords(this), Num_Balizas() - 1, false);
                ultima->polilinea->Anyade_Punto(q);
                break;
            }
            default: break;
        }
        // A stop leaves the points read so far in the route, but skips the extents, the lengths
        // and TeGuarde below.
        if (monitor) {
            if (monitor->HayStop()) {
                f.Cierra();
                return false;
            }
            const int64_t pos = f.PosActual64();
            monitor->Incre(static_cast<int>(pos - pos_anterior));
            pos_anterior = pos;
        }
    }
    f.Cierra();
    // Vertices were added one at a time, so the extent and length of each geometry are worked out
    // once here, when all of them are in.
    for (int i = 0; i < Num_Balizas(); ++i) {
        TPolilineaCoords* g = GetBaliza(i)->polilinea;
        if (!g) continue;
        g->Recalcula_Extremos();
        g->Calcula_Longitud();
    }
    Recalcula_Rectangulo();
    // Called last, as after a successful save, because building the route from its file is not an
    // edit by the user.
    TeGuarde();
    return !rechazada;
}

// ---- saving ----------------------------------------------------------------------------------------------

bool TRuta::GravateComo(const TStringNomFitx& fichero_, DString& error, TMonitorProc* monitor, const char*) {
    TStringNomFitx fichero = fichero_;
    // A bare name goes to the data directory, with a slash added only when missing: "a.rte" with
    // "/datos" becomes "/datos/a.rte". If no directory is known the name stays bare.
    if (fichero.npath().IsEmpty()) {
        TConfig* c = Config();
        DString d = c ? c->Dir_Datos(0) : DString();
        if (!d.IsEmpty() && d.Ultimo_Caracter() != '/') d << "/";
        d << fichero.nom_total();
        fichero.Set_nom_total(d.c_str());
    }
    if (fichero.es_extension("GPX")) {
        IEscritorGPXRuta* e = Escritor_GPX_Ruta();
        bool ok = false;
        if (e) {
            ok = e->Escribe_GPX(*this, fichero, error, monitor);
        } else {
            error = "GPX routes cannot be written here: ";
            error << fichero.nom_total();
        }
        nombre = fichero;
        return ok;
    }
    if (fichero.es_extension("RTE")) {
        // Refused before nombre is touched, so the route keeps its old name.
        if (origen_ozi) {
            error = kErrorGuardarOzi;
            return false;
        }
        // Guarda_RTE writes to nombre, so the new name has to be in place before the call.
        nombre = fichero;
        return Guarda_RTE(error, monitor);
    }
    error = "Unknown file format: ";
    error << nombre.nom_total();
    return false;
}

// CierraEx runs whether or not the writing succeeded and is told the result. TeGuarde is reached
// only when both writing and closing went well, so a failed or stopped save does not mark the
// route as saved.
bool TRuta::Guarda_RTE(DString& error, TMonitorProc* monitor) {
    TFicheroKVX f;
    if (!f.Abre(nombre.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    const bool ok = Escribe_RTE(f, error, monitor) && !f.Error_Escritura();
    if (!f.CierraEx(ok, &error) || !ok) return false;
    TeGuarde();
    return true;
}

// The order matters to Lee_RTE: datum and system first, then the R and z lines, then each point
// followed by its geometry. A stop returns false and leaves error untouched.
bool TRuta::Escribe_RTE(TFicheroKVX& f, DString& error, TMonitorProc* monitor) {
    DString cab;
    // Code page 65001 is UTF-8. Lee_RTE has no case for B and passes over this line.
    if (GetCodepageGlobal() == 65001) cab << "B  UTF-8\r\n";
    f.GuardaBytes(cab.c_str(), cab.strlen());
    ListaDatums().Escribe_Linea_G(f);
    const int sistema = Config_LeeInt("Coordenadas", "Sistema_Guardar", 1);
    DString l;
    if (sistema != 0) l << "U  " << sistema << "\r\n";
    DString r;
    r.Dsprintf("R  %d,%s,%d,%d\r\n", static_cast<int32_t>(color.Palabra()), nombre.nom_fitx_sinext().c_str(), grosor,
               valor_extra);
    l << r;
    // The extent is computed afresh from the route's contents instead of taken from rect. A route
    // without a valid extent gets no z line; otherwise the four values go out in the order in
    // which Lee_RTE hands them to Set_Grados_WGS84.
    TRectCoord ext;
    ext.Vacia();
    Incre_Extremos(ext);
    if (ext.valido) {
        double o = 0, s = 0, e = 0, n = 0;
        ext.Get_Grados_WGS84(o, s, e, n);
        char z[160];
        std::snprintf(z, sizeof z, "z  %.6f,%.6f,%.6f,%.6f\r\n", o, s, e, n);
        l << z;
    }
    f.GuardaBytes(l.c_str(), l.strlen());
    if (monitor) monitor->SetNpasos(Num_Balizas());
    for (int i = 0; i < Num_Balizas(); ++i) {
        TBaliza* b = GetBaliza(i);
        b->Escribe_WPT(f, sistema, -1, true);
        if (TPolilineaCoords* g = b->polilinea) {
            for (int k = 0; k < g->Num_Puntos(); ++k) {
                DString p("p  ");
                TPuntoCoord::Coord_a_String_Fitx(g->Punto(k), p, " ", sistema);
                char num[64];
                // Without a precision, to_chars writes the shortest text that reads back as the
                // same float, with a decimal point whatever the locale: 12.5 gives "12.5". The 64
                // characters hold any finite float in fixed form plus the terminator.
                auto res = std::to_chars(num, num + sizeof num, g->Punto(k).altura, std::chars_format::fixed);
                *res.ptr = '\0';
                p << " " << num << "\r\n";
                f.GuardaBytes(p.c_str(), p.strlen());
            }
        }
        if (monitor) {
            if (monitor->HayStop()) return false;
            monitor->Incre(1);
        }
    }
    f.GuardaBytes("\r\n\r\n", 4);
    (void)error;
    return !f.Error_Escritura();
}

// ---- IGC task declaration ---------------------------------------------------------------------------------

void TRuta::Lee_C_IGC(const char* linea, bool primera) {
    if (!linea) return;
    const int n = static_cast<int>(std::strlen(linea));
    // The opening record replaces the task: points, declaration time and number are reset. Each
    // later record adds at most one point, so the records must come in file order.
    if (primera) {
        // The qualified call runs the base version only, not TRuta::Vacia.
        TBalizasBase::Vacia();
        int v[6];
        // Pairs at columns 1, 3, 5, 7, 9 and 11: day, month, year, hour, minute, second. The
        // flight date at columns 13 to 18 is not read.
        for (int i = 0; i < 6; ++i) v[i] = Dos_Digitos(linea, n, 1 + 2 * i);
        tiempo_declaracion.Set_Nulo();
        // One unreadable pair, or a zero day or month, leaves the whole time null; the number and
        // name are still read.
        if (v[0] > 0 && v[1] > 0 && v[2] >= 0 && v[3] >= 0 && v[4] >= 0 && v[5] >= 0) {
            tiempo_declaracion.dia = v[0];
            tiempo_declaracion.mes = v[1];
            // Two-digit years turn at 50: 72 gives 1972 and 24 gives 2024.
            tiempo_declaracion.anyo = v[2] >= 50 ? 1900 + v[2] : 2000 + v[2];
            tiempo_declaracion.hora = v[3];
            tiempo_declaracion.minuto = v[4];
            tiempo_declaracion.segundos = static_cast<float>(v[5]);
        }
        DString num = Texto_Desde(linea, n, 19);
        if (num.strlen() > 4) num = num.SubString(0, 4);
        numero_tarea = num;
        DString nom = Texto_Desde(linea, n, 25);
        if (!nom.IsEmpty()) nombre.Set_nom_total(nom.c_str());
    } else {
        TPuntoGrados g;
        // The letter and a 17-character position fill columns 0 to 17, so a shorter line cannot
        // hold a point; the name starts at column 18.
        if (n < 18 || !IGC_a_Grados(g, linea + 1)) {
            TeGuarde();
            return;
        }
        // Only the 0°/0° placeholder of declarations is skipped.
        if (!(std::fabs(g.lon) < 1e-9 && std::fabs(g.lat) < 1e-9)) {
            TPuntoCoord p;
            DString error;
            // Positions in the log use datum 0 and are moved to the configured datum before
            // becoming coordinates. Texto_C_IGC makes the opposite change when writing.
            Transforma_Grados_Datum(g, 0, Datum_Configurado(), &error);
            p.Grados_a_Coord(g);
            p.altura = -9999.0f;
            Anyade_Punto(p, Texto_Desde(linea, n, 18).c_str());
        }
    }
    TeGuarde();
}

void TRuta::Texto_C_IGC(DString& out, const TTemps& fecha_vuelo) {
    // The number must fill exactly four columns because Lee_C_IGC reads by position: "7" becomes
    // "0007" and "12345" becomes "1234".
    DString num = numero_tarea;
    if (num.strlen() > 4) num = num.SubString(0, 4);
    while (num.strlen() < 4) num = DString("0") + num;
    const TTemps& d = tiempo_declaracion;
    char cab[80];
    std::snprintf(cab, sizeof cab, "C%02d%02d%02d%02d%02d%02d%02d%02d%02d%s%02d", d.dia, d.mes, d.anyo % 100, d.hora,
                  d.minuto, static_cast<int>(d.segundos), fecha_vuelo.dia, fecha_vuelo.mes, fecha_vuelo.anyo % 100,
                  num.c_str(), Num_Balizas());
    out << cab << nombre.nom_fitx_sinext() << "\r\n";
    for (int i = 0; i < Num_Balizas(); ++i) {
        TPuntoGrados g;
        GetBaliza(i)->coord.Coord_a_Grados(g);
        DString error;
        // The change of datum is done on g, a local copy in degrees, so the point's own coord is
        // not altered.
        Transforma_Grados_Datum(g, Datum_Configurado(), 0, &error);
        DString pos;
        Grados_a_IGC(g, pos);
        out << "C" << pos << GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str() << "\r\n";
    }
}

bool TRuta::Escribe_C_IGC(TFicheroKVX& f, const TTemps& fecha_vuelo) {
    // The text is built whole by Texto_C_IGC, so a log written to a file and one asked for as text
    // carry the same records.
    DString t;
    Texto_C_IGC(t, fecha_vuelo);
    f.GuardaBytes(t.c_str(), t.strlen());
    return !f.Error_Escritura();
}
