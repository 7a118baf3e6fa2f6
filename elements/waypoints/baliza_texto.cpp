// The lines of one waypoint in the own text files, the OziExplorer line and the text record of
// the element stream.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/dates/fecha_vacia.h"
#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/iconos_garmin.h"

namespace {
// Shared by the "W" and "m" readers for a line with too few fields.
constexpr const char* kErrorWPT = "Error in WPT file";

// The index is not checked here: callers compare the field count first, as in `n > 10` before
// reading field 10.
int Campo_Int(const Vector<DString>& v, int i) { return v[i].atoi(); }

// The name as the "W" line carries it.
DString Nombre_Leido(const DString& palabra) {
    DString n;
    // "VOID" stands for an empty name.
    if (palabra == "VOID") return n;
    n = palabra;
    // Undoes the padding of Texto_WPT: "Home" is written as "Home__", turns into "Home" plus two
    // blanks here and loses them in Trim, so the trim has to come after the replacement.
    n.Sustituye('_', ' ');
    n.DescodificaComasRet();
    n.Trim();
    return n;
}

// Brings a point from the file's datum to -1, the one a waypoint keeps its `coord` in; Texto_WPT
// converts the opposite way. A datum of -1 means the point needs no change.
void Aplica_Datum(TPuntoCoord& p, int datum) {
    if (datum != -1) TPuntoCoord::Cambia_Datum(p, datum, -1);
}
}  // namespace

// Tells Texto_WPT whether the "w" line can be left out: a single attribute away from its default
// is enough to have it written.
bool TBaliza::Atributos_Son_Defecto() const {
    if (!GetSubString(TEXTO_SIMBOLO).IsEmpty()) return false;
    if (Decimal16_a_Float(escala_limite) > 0) return false;
    if (Pos_Texto() != 0) return false;
    // The configured colours go through RGB565 and back before the comparison, so a 24-bit setting
    // still matches a stored colour that lost its low bits in the same reduction.
    const uint32_t fondo_defecto =
        RGB565_a_Color(Color_a_RGB565(static_cast<uint32_t>(Config_LeeInt("Balizas", "Color_Fondo", 0xFFFFFF))));
    const uint32_t color_defecto =
        RGB565_a_Color(Color_a_RGB565(static_cast<uint32_t>(Config_LeeInt("Balizas", "Color", 255))));
    if (Color_Fondo() != fondo_defecto || Color() != color_defecto) return false;
    if (Transparente() != Config_LeeBool("Balizas", "Texto_Transp", true)) return false;
    // 255 is the value for no direction; Texto_WPT writes it as -1.
    if (Direccion() != 255) return false;
    if (Velocidad_Pasos() != 0) return false;
    if (!GetSubString(TEXTO_LINK).IsEmpty()) return false;
    // The comparison covers the low six bits of the presentation and ignores the rest.
    if ((Presentacion() & 0x3F) != kPresentacionDefecto) return false;
    if (Decimal16_a_Float(radio_proximidad) > 0.0001f) return false;
    return true;
}

// Appends the "W" line to `out` and, when `extendido` is set and some attribute differs from its
// default, the "w" line too. It works on copies, so the waypoint keeps its own name and datum.
void TBaliza::Texto_WPT(DString& out, int sistema, int datum, bool extendido) const {
    DString nombre_t(GetSubString(TEXTO_NOMBRE).c_str());
    while (nombre_t.strlen() < 6) nombre_t += ' ';
    nombre_t.Sustituye(' ', '_');
    nombre_t.CodificaComasRet();
    TPuntoCoord p = coord;
    if (datum >= 0) TPuntoCoord::Cambia_Datum(p, -1, datum);
    DString pos;
    TPuntoCoord::Coord_a_String_Fitx(p, pos, " ", sistema);
    DString fecha;
    // A time below one second counts as no time. The empty date then fills the gap, because
    // Lee_Linea_W finds the altitude and the description by counting words.
    if (tiempo >= 1.0) {
        TTemps t;
        t.Set_Segundos1970(tiempo);
        t.Fecha_Hora_Mes_Str(fecha);
    }
    if (fecha.IsEmpty()) fecha = kFechaVaciaTexto;
    // An altitude of -1000 or lower counts as unknown and is written as -9999, the mark the
    // readers store.
    const double altura = coord.altura <= -1000.0f ? -9999.0 : coord.altura;
    DString desc(GetSubString(TEXTO_DESCRIPCION).c_str());
    desc.CodificaComasRet();
    char alt[64];
    std::snprintf(alt, sizeof alt, "%lf", altura);
    out << "W  " << nombre_t << " " << pos << " " << fecha << " " << alt << " " << desc << "\r\n";
    if (!extendido || Atributos_Son_Defecto()) return;
    DString w;
    w.SetPrecision_Floats(1);
    // Lee_Linea_w reads these fields by position, so their order must match it. Direction is kept
    // in steps of two degrees and speed in steps of ten: stored values of 45 and 3 are written as
    // 90 and 30. The fixed 0 is field 9, which the reader skips.
    w << "w " << GetSubString(TEXTO_SIMBOLO) << "," << Pos_Texto() << "," << Decimal16_a_Float(escala_limite) << ","
      << static_cast<int>(Color_Fondo()) << "," << static_cast<int>(Color()) << "," << (Transparente() ? 1 : 0)
      << "," << static_cast<int>(Presentacion()) << "," << GetSubString(TEXTO_LINK) << ","
      << Decimal16_a_Float(radio_proximidad) << ",0," << (Direccion() == 255 ? -1 : Direccion() * 2) << ","
      << Velocidad_Pasos() * 10 << "\r\n";
    out << w;
}

bool TBaliza::Escribe_WPT(TFicheroKVX& f, int sistema, int datum, bool extendido) {
    DString t;
    Texto_WPT(t, sistema, datum, extendido);
    bool ok = f.GuardaBytes(t.c_str(), t.strlen());
    // Attachments go after the waypoint's own lines because the file reader gives them to the last
    // waypoint it has read.
    if (extendido && contenedor) contenedor->Escribe_Texto(f);
    return ok && !f.Error_Escritura();
}

// Takes the line apart by word position: with `s` at 0, word 1 is the name, 2 to 4 the
// coordinates, 5 and 6 date and time, 7 the altitude, and the rest the description.
bool TBaliza::Lee_Linea_W(const DString& linea, int datum, DString& error, int sistema) {
    Vector<DString> w(24, 16, true);
    linea.Separa_En_Palabras(" \t", w, -1, false);
    const int n = w.Num_Elem();
    int s = 0;
    // A line of exactly seven words is read one place further right: name in word 2, coordinates
    // from word 3. It is then too short for a time or an altitude, which stay at 0 and -9999.
    if (n == 7)
        s = 1;
    else if (n < 8) {
        error = kErrorWPT;
        return false;
    }
    const DString nombre_t = n > s + 1 ? Nombre_Leido(w[s + 1]) : DString();
    TPuntoCoord p;
    // Nothing in the waypoint has changed up to here, so a line with unusable coordinates leaves
    // it as it was.
    if (!TPuntoCoord::Vector_a_Coord(p, w, s + 2, sistema) || !p.Rellenado()) return false;
    p.altura = -9999.0f;
    if (n > s + 7) p.altura = static_cast<float>(w[s + 7].atof());
    double t = 0;
    // Date and hour must both be readable; otherwise the time stays 0, which the writer treats as
    // none.
    if (n > s + 6) {
        TTemps fecha;
        // The format's empty date is no time, not a day of 1962.
        if (!Es_Fecha_Vacia_Texto(w[s + 5].c_str(), w[s + 6].c_str()) && fecha.Lee_Fecha_Mes(w[s + 5].c_str()) &&
            fecha.Lee_Hora(w[s + 6].c_str()))
            t = fecha.Segundos1970();
    }
    DString desc;
    // The description was split along with the rest of the line, so its words are joined again
    // with one space between them.
    for (int i = s + 8; i < n; ++i) {
        if (!desc.IsEmpty() || i > s + 8) desc += ' ';
        desc += w[i];
    }
    desc.DescodificaComasRet();
    SetSubString(TEXTO_NOMBRE, nombre_t);
    SetSubString(TEXTO_DESCRIPCION, desc);
    tiempo = t;
    Aplica_Datum(p, datum);
    coord = p;
    return true;
}

// Fills the attributes by field position. A line that ends early leaves the later attributes as
// they were, so values copied from a template survive; the symbol is the exception and is set even
// when empty.
void TBaliza::Lee_Linea_w(const DString& linea) {
    // The file reader sends "t" lines here as well; they change nothing.
    if (linea[0] == 't') return;
    // Drops the letter and the blank after it, which makes the symbol field 0.
    DString resto = linea.strlen() > 2 ? linea.SubString(2) : DString();
    Vector<DString> c(24, 16, true);
    resto.Separa_En_Palabras(",", c, 20, true);
    const int n = resto.IsEmpty() ? 0 : c.Num_Elem();
    if (n > 1) Set_Pos_Texto(Campo_Int(c, 1));
    if (n > 2) escala_limite = Float_a_Decimal16(static_cast<float>(Campo_Int(c, 2)));
    if (n > 3) Set_Color_Fondo(static_cast<uint32_t>(Campo_Int(c, 3)));
    if (n > 4) Set_Color(static_cast<uint32_t>(Campo_Int(c, 4)));
    if (n > 5) Set_Transparente((Campo_Int(c, 5) & 1) != 0);
    if (n > 6) Set_Presentacion(static_cast<uint8_t>(Campo_Int(c, 6)));
    if (n > 7) {
        DString l(c[7]);
        l.Trim();
        SetSubString(TEXTO_LINK, l);
    }
    if (n > 8) radio_proximidad = Float_a_Decimal16(static_cast<float>(c[8].atof()));
    if (n > 10) {
        const int d = Campo_Int(c, 10);
        // Halved back to two-degree steps: 90 is stored as 45. A negative number leaves the
        // direction untouched.
        if (d >= 0) Set_Direccion(static_cast<uint8_t>(d / 2 > 255 ? 255 : d / 2));
    }
    if (n > 11) {
        const int v = Campo_Int(c, 11);
        if (v > 0) Set_Velocidad_Pasos(v / 10);
    }
    // Has to follow the fields above: a presentation of 0 replaces the whole attribute word with
    // the defaults, transparency off.
    if (Presentacion() == 0) atributos = Atributos_Defecto() & ~bitTransparente;
    DString simbolo = n > 0 ? DString(c[0]) : DString();
    simbolo.Trim();
    SetSubString(TEXTO_SIMBOLO, simbolo);
    // The icon held for the previous symbol is dropped, and the failure mark goes with it because
    // it belonged to that symbol.
    icono = nullptr;
    atributos &= ~(bitIconoFallido | bitReducida);
}

// The comma-separated form of a waypoint: name and description in fields 1 and 2, coordinates in 3
// to 5, altitude in 6. These seven fields must be there; the attributes from 7 on are optional.
bool TBaliza::Lee_Linea_m(const DString& linea, int datum, DString& error, int sistema) {
    Vector<DString> c(24, 16, true);
    linea.Separa_En_Palabras(",", c, 100, true);
    const int n = c.Num_Elem();
    if (n < 7) {
        error = kErrorWPT;
        return false;
    }
    // "VOID" means empty here too, but underscores are kept, unlike in the name of a "W" line.
    auto texto = [&](int i) {
        DString t(c[i]);
        if (t == "VOID") return DString();
        t.DescodificaComasRet();
        return t;
    };
    TPuntoCoord p;
    if (!TPuntoCoord::Vector_a_Coord(p, c, 3, sistema) || !p.Rellenado()) return false;
    SetSubString(TEXTO_NOMBRE, texto(1));
    SetSubString(TEXTO_DESCRIPCION, texto(2));
    // An empty field means an unknown altitude and must be told apart from a real 0.
    p.altura = DString(c[6]).IsEmpty() ? -9999.0f : static_cast<float>(c[6].atof());
    Aplica_Datum(p, datum);
    coord = p;
    if (n > 7) {
        DString s(c[7]);
        s.Trim();
        SetSubString(TEXTO_SIMBOLO, s);
        icono = nullptr;
        atributos &= ~bitIconoFallido;
    }
    if (n > 8) Set_Pos_Texto(Campo_Int(c, 8));
    if (n > 9) escala_limite = Float_a_Decimal16(static_cast<float>(c[9].atof()));
    if (n > 10) Set_Color_Fondo(static_cast<uint32_t>(Campo_Int(c, 10)));
    if (n > 11) Set_Color(static_cast<uint32_t>(Campo_Int(c, 11)));
    if (n > 12) Set_Transparente((Campo_Int(c, 12) & 1) != 0);
    if (n > 13) Set_Presentacion(static_cast<uint8_t>(Campo_Int(c, 13)));
    atributos &= ~bitReducida;
    return true;
}

// Reads one comma-separated line by field position. At least four fields are needed, since the
// latitude and longitude sit in 2 and 3.
bool TBaliza::Lee_Linea_Ozi(const DString& linea, int datum, DString& error) {
    VectorP<DString> c(32, 32, true);
    linea.Separa_En_Palabras(",", c, -1, true);
    const int n = c.Num_Elem();
    if (n < 4) {
        error = "Error in OziExplorer waypoint format";
        return false;
    }
    for (int i = 0; i < n; ++i)
        if (c.Hay_Elem(i)) c.Elem(i)->Trim();
    // A slot without an element reads as empty text, so the code below can ask for a field without
    // testing for it.
    auto campo = [&](int i) -> DString { return c.Hay_Elem(i) ? DString(*c.Elem(i)) : DString(); };
    // The longitude goes first in TPuntoGrados, while the line carries the latitude first.
    TPuntoGrados g(campo(3).atof(), campo(2).atof());
    TPuntoCoord p;
    p.Grados_a_Coord(g);
    if (!p.Rellenado()) {
        error = "Error in OziExplorer waypoint format";
        return false;
    }
    Aplica_Datum(p, datum);
    p.altura = -9999.0f;
    if (n > 14) {
        // The field is in feet: 1000 becomes 304.8 metres.
        const double pies = campo(14).atof();
        // -777 is the format's own "no altitude".
        if (pies != -777.0) p.altura = static_cast<float>(pies * 0.3048);
    }
    coord = p;
    SetSubString(TEXTO_NOMBRE, campo(1));
    SetSubString(TEXTO_DESCRIPCION, n > 10 ? campo(10) : DString());
    if (n > 5) {
        SetSubString(TEXTO_SIMBOLO, Nombre_Icono_Ozi(campo(5).atoi()));
        icono = nullptr;
        atributos &= ~bitIconoFallido;
    }
    if (n > 7 && !campo(7).IsEmpty()) {
        const int f = campo(7).atoi();
        // Codes 4 and 5 change places, 6 stays as it is and other values become 1.
        Set_Presentacion(static_cast<uint8_t>(f == 4 ? 5 : f == 5 ? 4 : f == 6 ? 6 : 1));
    }
    if (n > 9) {
        if (!campo(8).IsEmpty()) Set_Color(static_cast<uint32_t>(campo(8).atoi()));
        if (!campo(9).IsEmpty()) Set_Color_Fondo(static_cast<uint32_t>(campo(9).atoi()));
    }
    if (n > 11) {
        // The file's codes 0, 1, 2 and 3 become text positions 2, 1, 3 and 4; another value leaves
        // the position unchanged.
        switch (campo(11).atoi()) {
            case 0: Set_Pos_Texto(2); break;
            case 1: Set_Pos_Texto(1); break;
            case 2: Set_Pos_Texto(3); break;
            case 3: Set_Pos_Texto(4); break;
            default: break;
        }
    }
    if (n > 13) radio_proximidad = Float_a_Decimal16(static_cast<float>(campo(13).atof()));
    if (n > 20) {
        // Remembers whether the container was made for this line: a new one that received no
        // fields and no attachments is removed again, while one that was already there stays.
        const bool creado = contenedor == nullptr;
        CreateContenedor();
        if (!contenedor->Lee_Campos_Ozi(c) && creado && contenedor->adjuntos.Num_Elem() == 0) Borra_Contenedor();
    }
    Set_Transparente(false);
    atributos &= ~bitReducida;
    return true;
}

// Handles one or more lines of text. The result comes from the last "W" line, so a text without
// one gives false even when its other lines were applied.
bool TBaliza::Lee_Texto_Stream(const DString& texto, TFicheroKVX* f, int datum, DString& error, int sistema) {
    bool resultado = false;
    const char* p = texto.c_str();
    while (*p) {
        const char* fin = std::strstr(p, "\r\n");
        // Length without the line end; a last line that has none is accepted too.
        const size_t l = fin ? static_cast<size_t>(fin - p) : std::strlen(p);
        DString linea;
        linea.strncpy(p, static_cast<int>(l));
        linea.Trim();
        p += l + (fin ? 2 : 0);
        switch (linea[0]) {
            case 'W': resultado = Lee_Linea_W(linea, datum, error, sistema); break;
            case 'w': Lee_Linea_w(linea); break;
            case 'a': Anyade_Linea_Adjunto(linea.c_str()); break;
            case 'e':
                // The extension's content is read from the file itself, so `f` must stand just
                // after this line. That holds when LeeStream passes one line at a time. Lines
                // starting with "ee" are skipped.
                if (linea[1] != 'e' && f) {
                    CreateContenedor();
                    DString simbolo;
                    if (!contenedor->Lee_Extension_GPX(*f, error, simbolo)) return false;
                    if (!simbolo.IsEmpty()) {
                        SetSubString(TEXTO_SIMBOLO, simbolo);
                        icono = nullptr;
                        atributos &= ~bitIconoFallido;
                    }
                }
                break;
            default: break;
        }
    }
    return resultado;
}

bool TBaliza::LeeStream(TFicheroStreamElementoGPS& s) {
    if (!s.fichero) return false;
    if (s.tipo == kStreamBinario) return Lee_Stream_Binario(s);
    if (s.tipo != kStreamTexto) return false;
    bool resultado = false;
    DString linea;
    // An empty line ends the waypoint's record.
    while (s.fichero->get_linea_CR(linea) && !linea.IsEmpty()) {
        linea << "\r\n";
        // Each call sees a single line, so success is gathered here: a "w" line after a good "W"
        // returns false and must not undo it.
        if (Lee_Texto_Stream(linea, s.fichero, 0, s.error, 1)) resultado = true;
    }
    return resultado;
}
