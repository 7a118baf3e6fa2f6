// The own track text format TRK: one-letter header lines with the track's attributes, then one line
// per point, each optionally followed by its segment line and attachment lines.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/dates/fecha_vacia.h"
#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "elements/contenedor/contenedor.h"
#include "geodesy/datums.h"
#include "tracks/vol_gps.h"

namespace {

// The content of a header line: the text after its first two characters, cut at LF and CR.
DString Contenido(const DString& linea, int desde = 2) {
    // A line with nothing after its prefix gives an empty text, so SubString is not asked for a
    // start at or past the end. A third-column start (desde 3) skips both blanks of a prefix such
    // as "M  ".
    if (linea.strlen() <= desde) return DString();
    DString c = linea.SubString(desde);
    const char* b = c.c_str();
    int n = 0;
    while (b[n] && b[n] != '\n' && b[n] != '\r') ++n;
    if (n < c.strlen()) c = c.SubString(0, n);
    return c;
}

// Trimming makes one-blank prefixes ("j ") and two-blank ones ("P  ") read alike, since the
// default start leaves the second blank in the text.
DString Recortado(const DString& linea, int desde = 2) {
    DString c = Contenido(linea, desde);
    c.Trim();
    return c;
}

// An empty value writes no line at all, so on reading the field keeps whatever the track already
// had.
void Linea_Si(DString& out, const char* prefijo, const DString& v) {
    if (v.IsEmpty()) return;
    out << prefijo << v << "\r\n";
}

// "-hh:mi:ss" of a time difference.
void Texto_Diferencia(DString& out, const TDifTemps& d) {
    DString s;
    d.A_String(s, true, true, true, false);
    out << s;
}

// Day, month and two-digit year of a UTC time in seconds, and its time with milliseconds.
void Fecha_Hora_TRK(double t, DString& fecha, DString& hora) {
    TTemps u;
    // floor rather than a cast keeps the milliseconds positive before 1970 too: -0.25 splits into
    // second -1 and 750 ms.
    double entero = std::floor(t);
    int ms = static_cast<int>(std::lround((t - entero) * 1000.0));
    // Rounding can reach a full second: 100.9996 gives 1000 ms, which would print as a four-digit
    // fraction. The carry turns it into second 101 and 000 ms.
    if (ms >= 1000) {
        entero += 1;
        ms -= 1000;
    }
    u.Set_Segundos1970(entero);
    u.Fecha_Mes_Str2(fecha);
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d.%03d", u.hora, u.minuto, static_cast<int>(u.segundos), ms);
    hora = b;
}

// True when the segment holds nothing worth a line of its own: unset colour, no name, no width or
// style and no attachments. Escribe_Linea_TRK then leaves out the "t" line, and a point read back
// has no segment data. A new attribute of the segment needs a test here as well, or it is lost
// when it is the one thing set.
bool Tramo_Por_Defecto(const TDatosTramoTrack& t) {
    return t.color.Palabra() == 0xFFFFFFFFu && t.nombre.IsEmpty() && t.grosor < 1 && !(t.grosor_metros > 0) &&
           t.estilo < 0 && (!t.contenedor || t.contenedor->adjuntos.Num_Elem() == 0);
}

}  // namespace

// ---- point lines --------------------------------------------------------------------------------

void TPuntVol::Escribe_Linea_TRK(const TPuntVol& p, DString& out, int sistema,
                                 const TStringNomFitx& fichero) {
    // Lee_Linea_TRK finds the fields by word number: coordinates from word 1, date 4, time 5,
    // continuity 6, altitude 7, satellites 14 and heading 16. Adding or removing a word here
    // shifts all the later ones. The record is left without its final line end, which Escribe_TRK
    // adds.
    out << "T  ";
    TPuntoCoord::Coord_a_String_Fitx(p.coord, out, " ", sistema);
    DString fecha, hora;
    Fecha_Hora_TRK(p.tiempo, fecha, hora);
    out << " " << fecha << " " << hora << " " << (p.Continua() ? "s" : "N") << " ";
    // A point without altitude gets a fixed number so that the word is still there. The reader has
    // no special case for it and stores -9999 as the altitude.
    if (p.coord.altura < kSinAltitudLimite) {
        out << "-9999";
    } else {
        DString a;
        a.SetPrecision_Floats(1);
        a << p.coord.altura;
        out << a;
    }
    // The constants fill words 8 to 13 and 15, which the reader skips. The satellite count goes
    // out unsigned: a stored -1 is written as 255, and narrowing to int8_t on reading gives -1
    // again.
    out << " 0 0 0 0 -1000 -1 " << static_cast<int>(static_cast<uint8_t>(p.satelites)) << " -1 ";
    // The heading is kept halved so that it fits in a byte, with 255 for none. A stored 135 is
    // written as 270 and halved again on reading; an odd heading such as 271 also becomes 135.
    if (p.rumbo == 255)
        out << "-1";
    else
        out << static_cast<int>(p.rumbo) * 2;
    if (p.tramo && !Tramo_Por_Defecto(*p.tramo)) {
        const TDatosTramoTrack& t = *p.tramo;
        // The name is changed in a copy, as the point is const. A line break inside it would end
        // the "t" line early and the rest would be read as a header line of its own.
        DString nombre = t.nombre;
        nombre.Sustituye('\r', ' ');
        nombre.Sustituye('\n', ' ');
        DString gm;
        gm.SetPrecision_Floats(1);
        gm << t.grosor_metros;
        // The colour is written as a signed number, so 0xFFFFFFFF appears as -1; the reader's cast
        // back to uint32_t restores the same bits. The line break comes first because the point
        // line before it is still open.
        out << "\r\nt " << static_cast<int32_t>(t.color.Palabra()) << "|" << nombre << "|" << t.grosor << "|"
            << t.estilo << "|" << gm;
        // The second argument separates the segment's attachments (true) from the point's own
        // (false, below). Both follow their point line, because the reader hangs them on the last
        // point read.
        if (t.contenedor && t.contenedor->adjuntos.Num_Elem() > 0) {
            out << "\r\n";
            t.contenedor->Escribe_Lineas_TRK(out, true, fichero);
        }
    }
    if (p.contenedor && p.contenedor->adjuntos.Num_Elem() > 0) {
        out << "\r\n";
        p.contenedor->Escribe_Lineas_TRK(out, false, fichero);
    }
}

// Fills p from one "T" line. It returns false with p untouched when there are fewer than six words
// or the coordinate can't be read; from there on, unreadable or absent fields fall back one by one
// without failing the line.
bool TPuntVol::Lee_Linea_TRK(TPuntVol& p, const DString& linea, int sistema) {
    DString copia = linea;
    TPalabrasStr w(copia, " ", 100, false);
    const int n = w.Numero();
    if (n < 6) return false;
    TPuntoCoord c;
    if (!TPuntoCoord::Palabras_a_Coord(c, w, 1, sistema) || !c.Rellenado()) return false;
    // The coordinate is parsed into a fresh object, so the altitude p had is carried over. It
    // stays if the line ends before word 7.
    const float altura = p.coord.altura;
    p.coord = c;
    p.coord.altura = altura;
    TTemps f;
    // The time is set only if both date and time can be read; otherwise p keeps the one it had.
    if (f.Lee_Fecha_Mes(w[4].c_str()) && f.Lee_Hora(w[5].c_str())) p.tiempo = f.Segundos1970();
    // Only a word starting with a capital N breaks the line at this point. A missing word, as in a
    // short line, counts as continuous.
    if (n < 7)
        p.flags |= kPuntoContinua;
    else if (w[6].c_str()[0] == 'N')
        p.flags &= static_cast<uint8_t>(~kPuntoContinua);
    else
        p.flags |= kPuntoContinua;
    if (n > 7) p.coord.altura = static_cast<float>(CDString(w[7].c_str()).atof());
    if (n > 14) p.satelites = static_cast<int8_t>(CDString(w[14].c_str()).atoi());
    // Any negative heading becomes 255, the mark for none. The others are halved, the reverse of
    // the doubling in Escribe_Linea_TRK.
    if (n > 16) {
        const int r = CDString(w[16].c_str()).atoi();
        p.rumbo = r < 0 ? 255 : static_cast<uint8_t>((r / 2) & 0xFF);
    }
    p.flags |= kPuntoValido;
    return true;
}

// Reads the "t" line into the segment of p, which is created if it has none. Fields missing at the
// end of the line keep their values, and the result is true in every case, even for a line without
// fields.
bool TPuntVol::Lee_Linea_Tramo_TRK(TPuntVol& p, const DString& linea) {
    const DString c = Contenido(linea);
    Vector<DString> partes(6, 6, true);
    c.Separa_En_Palabras("|", partes, -1, true);
    const int n = partes.Num_Elem();
    if (n < 1) return true;
    if (!p.tramo) p.CreateTramo();
    TDatosTramoTrack& t = *p.tramo;
    t.color = TColorIG(static_cast<uint32_t>(partes[0].atoi()));
    if (n > 1) t.nombre = partes[1];
    if (n > 2) t.grosor = static_cast<int16_t>(partes[2].atoi());
    if (n > 3) t.estilo = static_cast<int16_t>(partes[3].atoi());
    if (n > 4) t.grosor_metros = static_cast<float>(partes[4].atof());
    return true;
}

// ---- the track ----------------------------------------------------------------------------------

bool TVolGPS::Guarda_TRK(DString& error, TMonitorProc* monitor) {
    // The track itself takes the new extension, before the file is opened, so the name stays
    // changed if opening fails.
    if (!nombre.es_extension("TRK")) nombre.Cambia_Ext("TRK");
    TFicheroKVX f;
    // Through the safe save: a write that fails leaves the previous file as it was.
    if (!f.Abre(nombre.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    // Escribe_TRK closes the file itself. When it fails, error is left as it was, since only the
    // opening fills it.
    return Escribe_TRK(f, monitor);
}

// Writes the whole track and closes f. The reader applies datum (G) and coordinate system (U) to
// each point as it meets it, so both lines must come before the first "T" line.
bool TVolGPS::Escribe_TRK(TFicheroKVX& f, TMonitorProc* monitor) {
    DString l;
    if (GetCodepageGlobal() == 65001) {
        // The byte order mark is valid only at the very start, so it is left out when f is already
        // past its first byte.
        if (f.PosActual64() == 0) f.GuardaBytes("\xEF\xBB\xBF", 3);
        l << "B  UTF-8\r\n";
    }
    // What has been gathered so far must go out now: the datum line is written straight to the
    // file and would otherwise land ahead of the "B" line.
    f.GuardaBytes(l.c_str(), l.strlen());
    ListaDatums().Escribe_Linea_G(f);
    // The same value goes into the "U" line and into every point line; the reader uses the first
    // to parse the others.
    const int sistema = Config_LeeInt("Coordenadas", "Sistema_Guardar", 1);
    l = "";
    l << "U  " << sistema << "\r\n";
    Linea_Si(l, "P  ", Registrador_Id);
    Linea_Si(l, "Q  ", Registrador_Extra);
    Linea_Si(l, "N  ", Piloto);
    Linea_Si(l, "I  ", DString(Icono.nom_total()));
    Linea_Si(l, "b  ", DString(Icono3D.nom_total()));
    Linea_Si(l, "D  ", Despegue);
    Linea_Si(l, "d  ", Aterrizaje);
    {
        DString c;
        c.SetPrecision_Floats(1);
        c << "C  " << Color.Red() << " " << Color.Green() << " " << Color.Blue() << " " << Grosor << " "
          << Grosor_Metros << " " << Tipo_Linea << "\r\n";
        l << c;
    }
    if (Tiene_Diferencia_Horaria) {
        l << "L  ";
        Texto_Diferencia(l, Diferencia_Horaria);
        l << "\r\n";
    }
    {
        DString v;
        v.SetPrecision_Floats(1);
        v << "V  " << VZ_Min_Usuario << " " << VZ_Max_Usuario << " " << Entero_V_A << " " << Alt_Max_Usuario
          << " " << Entero_V_B << " " << Alt_Min_Usuario << " " << Distancia_Usuario << " " << Energia_Usuario
          << " " << static_cast<int>(Distancias_De_Fichero ? 1 : 0) << "\r\n";
        l << v;
    }
    // Each line of the description gets its own "M" line. Splitting "a\r\nb" at CR leaves "a" and
    // "\nb", hence the removal of LF; the reader joins the lines with CR LF again.
    if (!Descripcion.IsEmpty()) {
        Vector<DString> lineas(8, 8, true);
        Descripcion.Separa_En_Palabras("\r", lineas, -1, true);
        for (int i = 0; i < lineas.Num_Elem(); ++i) {
            DString m = lineas[i];
            m.Elimina_Caracteres_Todos("\n");
            l << "M  " << m << "\r\n";
        }
    }
    Linea_Si(l, "Z  ", Copiloto);
    Linea_Si(l, "R  ", Polar);
    Linea_Si(l, "s  ", Nombre_Corto);
    {
        DString fecha;
        // An unset date is written as the format's empty date, not as day 0 of month "NUL".
        if (Fecha_Texto.Es_Nulo())
            fecha = kFechaVaciaTexto;
        else
            Fecha_Texto.Fecha_Hora_Mes_Str2(fecha);
        // The point count at the end lets the reader reserve room, which is why this line precedes
        // the points. It counts the elements of the list, including any gaps the loop below skips,
        // so it need not equal the number of "T" lines.
        l << "E " << (sin_tiempos ? 1 : 0) << "|" << (Marca_E ? 1 : 0) << "|" << fecha << "|";
        Texto_Diferencia(l, Dif_Texto);
        l << "|" << (Resumen ? 1 : 0) << "|" << Puntos.Num_Elem() << "\r\n";
    }
    {
        DString i_rec = Lineas_IGC[5];
        if (i_rec.IsEmpty() && Campos_IGC.Num_Elem() > 0) {
            i_rec << "I";
            char b[8];
            std::snprintf(b, sizeof b, "%02d", Campos_IGC.Num_Elem() % 100);
            i_rec << b;
            for (int k = 0; k < Campos_IGC.Num_Elem(); ++k)
                if (Campos_IGC.Hay_Elem(k)) Campos_IGC.Elem(k)->Escribe(i_rec);
        }
        const int corte = i_rec.strchrs(0, "\r\n");
        // The record must stay on one line. The test covers a search that finds no break, whether
        // that is told by a negative result or by the length of the text.
        if (corte >= 0 && corte < i_rec.strlen()) i_rec = i_rec.SubString(0, corte);
        if (!i_rec.IsEmpty()) l << "i " << i_rec << "\r\n";
    }
    Linea_Si(l, "j ", Id_Concurso);
    Linea_Si(l, "k ", Clase_Concurso);
    Linea_Si(l, "g ", Id_Planeador);
    Linea_Si(l, "e ", Tipo_Planeador);
    Linea_Si(l, "f ", Id_Usuario);
    if (Categorias.Num_Elem() > 0) {
        l << "c ";
        for (int i = 0; i < Categorias.Num_Elem(); ++i)
            if (Categorias.Hay_Elem(i))
                l << Categorias.Elem(i)->campo << ":" << static_cast<int>(Categorias.Elem(i)->valor) << " ";
        l << "\r\n";
    }
    {
        // The bounds close the header because a header-only read stops at this line: a header line
        // written after it would be missed there. A track without a valid rectangle writes four
        // zeros.
        TRectCoord r;
        r.Vacia();
        Incre_Extremos(r);
        double o = 0, s = 0, e = 0, n = 0;
        if (r.valido) r.Get_Grados_WGS84(o, s, e, n);
        char z[200];
        std::snprintf(z, sizeof z, "z  %.6f,%.6f,%.6f,%.6f\r\n", o, s, e, n);
        l << z;
    }
    f.GuardaBytes(l.c_str(), l.strlen());
    const int total = Puntos.Num_Elem();
    if (monitor) monitor->Start(total);
    const TStringNomFitx referencia = f.NomOriginal();
    DString p;
    for (int i = 0; i < total; ++i) {
        if (!Puntos.Existe(i)) continue;
        p = "";
        TPuntVol::Escribe_Linea_TRK(Puntos[i], p, sistema, referencia);
        p << "\r\n";
        f.GuardaBytes(p.c_str(), p.strlen());
        if (monitor) monitor->Incre(1);
    }
    // The write state is taken before closing and handed to CierraEx, which is called in either
    // case. The track is marked as saved only when both the writing and the closing went well.
    const bool ok = !f.Error_Escritura();
    if (!f.CierraEx(ok, nullptr) || !ok) return false;
    TeGuarde();
    return true;
}

bool TVolGPS::Abre_TRK(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                       bool solo_cabecera) {
    nombre = fichero;
    // An empty name is accepted: the track takes it and nothing is read.
    if (fichero.IsEmpty()) return true;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    const bool ok = Lee_TRK(f, error, monitor, solo_cabecera);
    f.Cierra();
    return ok;
}

// Reads line by line, choosing by the first letter; lines with an unknown letter, such as the
// writer's "B", are skipped. The list of points is not emptied here, so new points go after those
// already present. On a false result the track keeps what had been read up to then.
bool TVolGPS::Lee_TRK(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera) {
    Recalcular = 1;
    Marca_Fin = 0;
    Tiene_Diferencia_Horaria = 0;
    Descripcion = "";
    int datum = -2;  // none: no conversion
    int sistema = 0;
    // Progress is counted in bytes of the file, not in points as in Escribe_TRK, since the number
    // of points isn't known yet.
    if (monitor) monitor->Start(static_cast<int>(f.FileSize64()));
    int64_t pos_anterior = 0;
    // The last point read, by index: a later E line may move the points to a larger block.
    int ultimo = -1;
    DString linea;
    const int64_t tamano = f.FileSize64();
    while (f.get_linea_CR(linea)) {
        const char k = linea.IsEmpty() ? 0 : linea.c_str()[0];
        switch (k) {
            case 'U':
                sistema = Contenido(linea).atoi();
                break;
            case 'G': {
                const DString d = Recortado(linea);
                datum = ListaDatums().Busca_Datum(d.c_str());
                // An unknown datum ends the reading, as the points that follow could not be
                // converted. The error text carries the datum's name.
                if (datum < 0) {
                    error = Texto_Idioma("DuvidAZI", 56);
                    error << d;
                    return false;
                }
                break;
            }
            case 'z':
                if (solo_cabecera) {
                    const DString t = Recortado(linea);
                    Vector<DString> c(4, 4, true);
                    t.Separa_En_Palabras(",", c, -1, true);
                    // A header-only read ends here with just the rectangle set. If the four
                    // numbers are not there, it goes on through the points like a full read.
                    if (c.Num_Elem() == 4) {
                        Rectangulo.Set_Grados_WGS84(c[0].atof(), c[1].atof(), c[2].atof(), c[3].atof());
                        return true;
                    }
                }
                break;
            case 'E': {
                const DString c = Contenido(linea);
                Vector<DString> partes(13, 4, true);
                c.Separa_En_Palabras("|", partes, 13, true);
                const int n = partes.Num_Elem();
                if (n >= 2) {
                    sin_tiempos = partes[0].atoi() != 0 ? 1 : 0;
                    Marca_E = partes[1].atoi() != 0 ? 1 : 0;
                }
                if (n >= 4) {
                    // Kept so that a track written again carries the same values.
                    TTemps t;
                    if (!Es_Fecha_Vacia_Texto(partes[2].c_str()) && t.Lee_Fecha_Hora_Mes(partes[2].c_str()))
                        Fecha_Texto = t;
                    TDifTemps d;
                    if (d.Lee_Str(partes[3].c_str())) Dif_Texto = d;
                }
                if (n >= 5) Resumen = partes[4].atoi() != 0 ? 1 : 0;
                if (n >= 6) {
                    // Never more than the rest of the file can hold (a point line takes 40 bytes).
                    int64_t pedidos = partes[5].atoi64();
                    // With 4000 bytes left, at most 101 points are reserved, whatever count the
                    // line gives. This is only a reservation: the "T" case still adds points one
                    // by one.
                    const int64_t caben = (tamano - f.PosActual64()) / 40 + 1;
                    if (pedidos > caben) pedidos = caben;
                    if (pedidos > Puntos.Num_Elem()) Puntos.Reserva(static_cast<int>(pedidos), true);
                }
                break;
            }
            case 'i': {
                DString c = Recortado(linea);
                Lineas_IGC[5] = c;
                Lee_Campos_IGC(Campos_IGC, c.c_str());
                break;
            }
            case 'M': {
                // The text is taken from the fourth character and not trimmed, so the
                // description's own leading blanks survive.
                const DString c = Contenido(linea, 3);
                if (!Descripcion.IsEmpty()) Descripcion << "\r\n";
                Descripcion << c;
                break;
            }
            case 'P':
                Registrador_Id = Recortado(linea);
                break;
            case 'Q':
                Registrador_Extra = Recortado(linea);
                break;
            case 'N':
                // A line of three characters or fewer has no value after its prefix and leaves the
                // present one in place. The same test guards the icons and the takeoff and landing
                // names.
                if (linea.strlen() > 3) Piloto = Recortado(linea);
                break;
            case 'I':
                if (linea.strlen() > 3) Icono.Set_nom_total(Recortado(linea).c_str());
                break;
            case 'b':
                if (linea.strlen() > 3) Icono3D.Set_nom_total(Recortado(linea).c_str());
                break;
            case 'D':
                if (linea.strlen() > 3) Despegue = Recortado(linea);
                break;
            case 'd':
                if (linea.strlen() > 3) Aterrizaje = Recortado(linea);
                break;
            case 'C': {
                const DString c = Recortado(linea);
                Vector<DString> w(8, 8, true);
                c.Separa_En_Palabras(" ,", w, -1, false);
                const int n = w.Num_Elem();
                // Red goes into the lowest byte: "255 128 0" gives 0x000080FF. The mask keeps each
                // component from spilling into the next.
                if (n >= 3)
                    Color = TColorIG(static_cast<uint32_t>(w[0].atoi() & 0xFF) |
                                     (static_cast<uint32_t>(w[1].atoi() & 0xFF) << 8) |
                                     (static_cast<uint32_t>(w[2].atoi() & 0xFF) << 16));
                if (n >= 4) Grosor = w[3].atoi();
                if (n >= 5) Grosor_Metros = static_cast<float>(w[4].atof());
                if (n >= 6) Tipo_Linea = w[5].atoi();
                break;
            }
            case 'L': {
                // The presence of the line is what sets the flag, matching the writer, which
                // leaves the line out when there is no difference.
                Tiene_Diferencia_Horaria = 1;
                TDifTemps d;
                d.Lee_Str(linea.strlen() > 3 ? linea.SubString(3).c_str() : "");
                Diferencia_Horaria = d;
                break;
            }
            case 'V': {
                const DString c = Recortado(linea);
                Vector<DString> w(10, 10, true);
                c.Separa_En_Palabras(" ", w, -1, false);
                const int n = w.Num_Elem();
                if (n >= 2) {
                    VZ_Min_Usuario = static_cast<float>(std::trunc(w[0].atof()));
                    VZ_Max_Usuario = static_cast<float>(std::trunc(w[1].atof()));
                }
                // Values are taken in groups, so a shorter line sets the leading groups and leaves
                // the rest as they were.
                if (n >= 5) {
                    // The writer's order.
                    Entero_V_A = w[2].atoi();
                    Alt_Max_Usuario = w[3].atoi();
                    Entero_V_B = w[4].atoi();
                }
                if (n >= 7) {
                    Alt_Min_Usuario = w[5].atoi();
                    Distancia_Usuario = static_cast<float>(std::trunc(w[6].atof()));
                }
                if (n >= 9) {
                    Energia_Usuario = static_cast<float>(w[7].atof());
                    Distancias_De_Fichero = w[8].atoi() != 0 ? 1 : 0;
                }
                break;
            }
            case 'Z':
                Copiloto = Recortado(linea);
                break;
            case 'R':
                Polar = Recortado(linea);
                break;
            case 's':
                Nombre_Corto = Recortado(linea);
                break;
            case 'j':
                Id_Concurso = Recortado(linea);
                break;
            case 'k':
                Clase_Concurso = Recortado(linea);
                break;
            case 'g':
                Id_Planeador = Recortado(linea);
                break;
            case 'e':
                Tipo_Planeador = Recortado(linea);
                break;
            case 'f':
                Id_Usuario = Recortado(linea);
                break;
            case 'c': {
                const DString c = Recortado(linea);
                Vector<DString> w(8, 8, true);
                c.Separa_En_Palabras(" ", w, -1, false);
                for (int i = 0; i < w.Num_Elem(); ++i) {
                    Vector<DString> par(2, 2, true);
                    w[i].Separa_En_Palabras(":", par, 2, true);
                    if (par.Num_Elem() < 2) continue;
                    const int id = par[0].atoi();
                    // Only categories the track already has take a value; a pair with another
                    // number is ignored.
                    for (int k2 = 0; k2 < Categorias.Num_Elem(); ++k2)
                        if (Categorias.Hay_Elem(k2) && Categorias.Elem(k2)->campo == id)
                            Categorias.Elem(k2)->valor = static_cast<int8_t>(par[1].atoi());
                }
                break;
            }
            case 'T': {
                // The point is added before its line is parsed, so a line that can't be read still
                // leaves an element in the list. Reading goes on and the result can be true with
                // error filled, so a caller has to look at both.
                TPuntVol* p = Puntos.Anyade_Nuevo();
                if (TPuntVol::Lee_Linea_TRK(*p, linea, sistema)) {
                    // The conversion needs the coordinate already parsed. Without a "G" line
                    // before it, datum is still -2 and the point stays as read.
                    if (datum >= -1) p->Cambia_Datum(datum, -1);
                } else {
                    error = "There are some aberrant points in this track";
                }
                ultimo = Puntos.Num_Elem() - 1;
                break;
            }
            case 't':
                // Segment and attachment lines belong to the last "T" line. Before the first point
                // the index is -1 and they are dropped.
                if (Puntos.Existe(ultimo)) TPuntVol::Lee_Linea_Tramo_TRK(Puntos[ultimo], linea);
                break;
            case 'a':
            case 'A':
                if (Puntos.Existe(ultimo))
                    Puntos[ultimo].Lee_Linea_Adjunto_TRK(linea.c_str(), k == 'A', this);
                break;
            case 'F':
                // An "F" line ends the reading and whatever follows is ignored. Reaching the end
                // of the file without one is also a success, with Marca_Fin left at 0; Escribe_TRK
                // writes no such line.
                Marca_Fin = 1;
                return true;
            default:
                break;
        }
        if (monitor) {
            const int64_t pos = f.PosActual64();
            monitor->Incre(static_cast<int>(pos - pos_anterior));
            pos_anterior = pos;
            // Cancelling counts as a failure, with its own message; the points read so far stay in
            // the track.
            if (monitor->HayStop()) {
                error = Texto_Idioma("DuvidAZI", 81);
                return false;
            }
        }
    }
    return true;
}
