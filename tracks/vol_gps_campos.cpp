// The track's global fields: their values and texts, which of them the user may change and what a
// change does, the property groups, the extremes of a point field over a range, the choice lists
// and the category filter of the track lists.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/geometry/poligono_2d.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/model/flags_elemento.h"
#include "elements/model/servicios_elementos.h"
#include "elements/waypoints/servicios_baliza.h"
#include "settings/lang/idioma_gps.h"
#include "settings/units/unidades.h"
#include "tracks/idioma_tracks.h"
#include "tracks/vol_gps.h"

namespace {

// Element type of tracks in the field definitions.
constexpr int kTipoElementoTrack = 0;

// The ids 401 to 403 appear again as plain numbers in Campo_Global_Editable and Campos_De_Grupo,
// so a change here must be repeated there.
constexpr TEnumCampo kCategoriaIdioma = 401;
constexpr TEnumCampo kCategoriaDificultad = 402;
constexpr TEnumCampo kCategoriaActividad = 403;

DString Si_No(bool si) {
    // idioma-lineas: Windows 7-8
    DString t = Texto_Idioma("Windows", si ? 7 : 8);
    // An ampersand marks the shortcut key in captions of this kind and would otherwise show up
    // inside a field's text.
    t.Elimina_Caracter_Todos('&');
    return t;
}

// Gives 0 when there is no language object. Texto_Valor_Categoria then rejects each value before
// it touches IdiomaGPS(), and Rango_Categoria yields an empty range.
int Num_Idiomas() {
    TIdiomaDefGPS* d = IdiomaGPS();
    return d ? d->Numero_Idiomas() : 0;
}

// The text of a category value; empty when the value has none in the current language.
DString Texto_Valor_Categoria(TEnumCampo campo, int valor) {
    DString t;
    if (campo == kCategoriaIdioma) {
        if (valor >= 0 && valor < Num_Idiomas()) {
            t = IdiomaGPS()->Nombre_Idioma(valor);
            // A language name can carry more text after a bar, and what stands before the bar is
            // kept: "English|abc" becomes "English".
            const int barra = t.strstr("|");
            if (barra >= 0) t = t.SubString(0, barra);
            t.Elimina_Caracter_Todos('&');
        }
    } else if (campo == kCategoriaDificultad) {
        // idioma-lineas: Menu 510-514, Menu 489-509
        if (valor >= 1 && valor <= 5) t = Texto_Idioma(SECCION_MENU, 509 + valor);
    } else if (campo == kCategoriaActividad) {
        // Activities start at 1, so value 1 reads text 489 and value 21 reads 509, the line just
        // before the first difficulty. Moving either block of texts breaks this arithmetic.
        if (valor >= 1 && valor <= 21) t = Texto_Idioma(SECCION_MENU, 488 + valor);
    }
    // An empty text tells callers that the value has no name: Lista_Categoria leaves it out, and
    // the value query shows a substitute text.
    return t;
}

// Returns the last value of the category and puts the first in primero. Languages count from 0,
// the other two from 1. With no languages the result is -1, so a loop from first to last does
// nothing. The limits 5 and 21 must agree with the ones tested in Texto_Valor_Categoria.
int Rango_Categoria(TEnumCampo campo, int& primero) {
    primero = campo == kCategoriaIdioma ? 0 : 1;
    if (campo == kCategoriaIdioma) return Num_Idiomas() - 1;
    return campo == kCategoriaDificultad ? 5 : 21;
}

// Rounds to a fixed number of decimals, so 12.3456 with 3 gives "12.346". A result longer than 63
// characters is cut by snprintf and does not overrun the buffer.
DString Con_Decimales(double v, int decimales) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimales, v);
    return DString(b);
}

// Appends in the order written, so the order inside the braces is the order of the fields in the
// group.
void Anyade(TCampos& campos, std::initializer_list<TEnumCampo> lista) {
    for (TEnumCampo f : lista) campos.Anyade(f);
}

// Campos_De_Grupo asks this before it offers mean and maximum fields that depend on an extension
// the track may not have recorded.
bool Tiene_Campo_IGC(const Vector<TCampoPuntVol>& campos, TEnumCampo id) {
    for (int i = 0; i < campos.Num_Elem(); ++i)
        if (campos[i].campo == id) return true;
    return false;
}

// The mean and extremes of a recorded extension field over the points: 180, 181 and 219 the mean,
// maximum and minimum of field 94; 182, 183 and 220 those of field 56.
double Valor_Extension(TVolGPS& t, TEnumCampo campo) {
    const TEnumCampo origen = (campo == 180 || campo == 181 || campo == 219) ? 94 : 56;
    double minimo = 0, maximo = 0;
    // The extremes are requested raw over the whole track. False means that no point has the
    // field, and the result is then 0 for the mean as well.
    if (!t.Retorna_Extremos_Campo(origen, minimo, maximo, true, -1, -1)) return 0;
    if (campo == 181 || campo == 183) return maximo;
    if (campo == 219 || campo == 220) return minimo;
    double suma = 0;
    int n = 0;
    TParamsRetValCampo p;
    // The mean has to use the same unconverted values as the extremes above, or the three figures
    // would be in different units.
    p.SinConvertir = true;
    for (int i = 0; i < t.Puntos.Num_Elem(); ++i) {
        TValCampo v;
        // Points without the field are left out of both the sum and the count: 100, nothing, 140
        // gives 120, not 80.
        if (!t.Retorna_Val_Campo_Punto(origen, i, v, p)) continue;
        suma += v.valor;
        ++n;
    }
    return n ? suma / n : 0;
}

}  // namespace

// ---- category values ------------------------------------------------------------------------------

int TVolGPS::Categoria(TEnumCampo campo) const {
    for (int i = 0; i < Categorias.Num_Elem(); ++i)
        if (Categorias[i].campo == campo) return Categorias[i].valor;
    // The value -1 stands for a category that was not set. The filter lets it through and the
    // value query shows the substitute text for it.
    return -1;
}

// Keeps one entry per field: an existing entry is overwritten and a new one is added just when
// none is found. Values are stored in eight signed bits, so they must lie between -128 and 127.
void TVolGPS::Set_Categoria(TEnumCampo campo, int valor) {
    for (int i = 0; i < Categorias.Num_Elem(); ++i)
        if (Categorias[i].campo == campo) {
            Categorias[i].valor = static_cast<int8_t>(valor);
            return;
        }
    TCategoria c;
    c.campo = campo;
    c.valor = static_cast<int8_t>(valor);
    Categorias.Anyade(c);
}

// Reads the filter of the entry's category from the settings on each call, so a changed setting
// takes effect without anything to refresh here.
bool TVolGPS::Filtro_Categoria_Acepta(const TCategoria& c) {
    int filtro = -1;
    switch (c.campo) {
        case kCategoriaIdioma:
            // The default -2 means that the setting does not exist yet, which has to be told apart
            // from -1, no filter. The first query takes over the program's language number and
            // writes it down, so a later change of num_idioma no longer moves the filter.
            filtro = Config_LeeInt("Tracks", "Filtro_Categoria_Idioma", -2);
            if (filtro == -2) {
                filtro = Config_LeeInt("General", "num_idioma", 0);
                Config_EscribeInt("Tracks", "Filtro_Categoria_Idioma", filtro);
            }
            break;
        case kCategoriaDificultad: filtro = Config_LeeInt("Tracks", "Filtro_Categoria_Dificultad", -1); break;
        case kCategoriaActividad: filtro = Config_LeeInt("Tracks", "Filtro_Categoria_Actividad", -1); break;
        default: return true;
    }
    // With filter 3, an entry of 3 passes, an unset entry (-1) passes and an entry of 4 is
    // refused. Filter -1 accepts everything.
    return filtro == -1 || c.valor == -1 || c.valor == filtro;
}

// ---- values -------------------------------------------------------------------------------------------

int TVolGPS::Altitud_Inicial_Valida() const {
    const int n = Puntos.Num_Elem();
    int ultima = 0;
    // Looks through the first ten points for a height of at least -1000, because lower ones are
    // taken as missing: heights of -5000 and 412 give 412. If none qualifies, the last height read
    // is returned, or 0 when there was no point.
    for (int i = 0; i < n && i < 10; ++i) {
        if (!Puntos.Existe(i)) continue;
        ultima = static_cast<int>(Puntos[i].coord.altura);
        if (ultima >= -1000) return ultima;
    }
    return ultima;
}

// Truncates to whole units and gives 0 for an empty track. Unlike the initial altitude, the last
// height is taken as it stands, without a plausibility test.
int TVolGPS::Altitud_Final() const {
    const int n = Puntos.Num_Elem();
    return n > 0 && Puntos.Existe(n - 1) ? static_cast<int>(Puntos[n - 1].coord.altura) : 0;
}

// A positive altitude entered by the user takes precedence over the computed one; 0 stands for
// nothing entered. The minimum follows the same rule.
double TVolGPS::Altitud_Maxima() const { return Alt_Max_Usuario > 0 ? Alt_Max_Usuario : Alt_Max; }
double TVolGPS::Altitud_Minima() const { return Alt_Min_Usuario > 0 ? Alt_Min_Usuario : Alt_Min; }

// Fills both halves of valor, the number and its text, and returns false when the field has no
// value. Ids that are not handled here go to the base class. The small lambdas at the top are the
// usual ways to finish a value, and most cases end in one of them.
bool TVolGPS::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    valor.texto = "";
    valor.valor = 0;
    try {
        const int n = Puntos.Num_Elem();
        // A number finished by the common preparation.
        auto numero = [&](double v) {
            valor.SetDouble(v);
            Prepara_String_Campo(campo, valor, p);
            return true;
        };
        auto texto = [&](const DString& t) {
            valor.SetString(t.c_str());
            Prepara_String_Campo(campo, valor, p);
            return true;
        };
        // Durations keep their seconds as the number and get their text from A_String, without
        // passing through Prepara_String_Campo.
        auto tiempo = [&](TDifTemps d) {
            valor.SetDouble(d.segundos);
            d.A_String(valor.texto);
            return true;
        };
        // Used by fields that compare the first point with the last: with fewer than two points
        // the number is 0 and the text is a message from the track section.
        auto pocos_puntos = [&]() {
            valor.SetDouble(0);
            valor.texto = Texto_Idioma(SECCION_IDIOMA_TRACKS, 20);
            return true;
        };
        // Must run before the member is read, since the speed, slope and stopped time it serves
        // may be waiting for a recalculation.
        auto recalcula = [&]() {
            if (Recalcular_En_Consulta) Recalcula_Si_Consulta();
        };
        // Stays 0 with fewer than two points. The quotients below test for more than one second,
        // so such a track gives 0 and not a division by zero.
        const double duracion = n > 1 ? Duracion().segundos : 0.0;
        switch (campo) {
            case 100: return texto(DString(nombre.nom_total()));
            case 101: return texto(Piloto);
            case 102: return texto(Despegue);
            case 103: {
                DString t;
                if (Tiene_Diferencia_Horaria) {
                    Diferencia_Horaria.A_String(t);
                } else {
                    // A time difference that is not stored in the track is worked out, and a text
                    // goes in front of it so that the reader can tell the two apart.
                    DString d;
                    Get_Diferencia_Horaria().A_String(d);
                    t << " " << Texto_Idioma(SECCION_IDIOMA_TRACKS, 29) << d << " ";
                }
                return texto(t);
            }
            case 104:
            case 105: {
                const float usuario = campo == 104 ? VZ_Max_Usuario : VZ_Min_Usuario;
                // The user's figure counts when its whole part is between 1 and 9999 in size: -3.6
                // gives 3 and is used, while 0.7 gives 0 and the computed speed is shown.
                const int entero = std::abs(static_cast<int>(usuario));
                if (entero >= 1 && entero <= 9999) return numero(usuario);
                return numero(campo == 104 ? VZ_Max : VZ_Min);
            }
            case 106: return texto(Copiloto);
            case 107: {
                if (n < 2) return pocos_puntos();
                double d = Distancia_Usuario;
                // Without a user distance above 0.5, the field is the straight line from the first
                // point to the last, not the length along the track.
                if (d <= 0.5) d = TPuntoCoord::Distancia(Puntos[0].coord, Puntos[n - 1].coord, 1);
                valor.SetDouble(d);
                valor.texto = "";
                valor.texto = Con_Decimales(d, 3);
                Prepara_String_Campo(campo, valor, p);
                return true;
            }
            case 108: return tiempo(TDifTemps(duracion));
            case 109: {
                // A track without times has no date to show, so a text takes its place and the
                // number is 0.
                if (sin_tiempos) {
                    valor.SetDouble(0);
                    valor.texto = Texto_Idioma(SECCION_IDIOMA_TRACKS, 102);
                    return true;
                }
                const TTempsLocal l = Hora_Inicio_Local();
                valor.SetDouble(l.Segundos1970());
                l.Fecha_Str(valor.texto);
                return true;
            }
            case 110:
            case 111: {
                // Both ends are needed even though one is shown. When they fall on the same day
                // the time alone is enough; a track that runs past midnight also gets the date.
                const TTempsLocal a = Hora_Inicio_Local(), b = Hora_Fin_Local();
                const TTempsLocal& t = campo == 110 ? a : b;
                valor.SetDouble(t.Segundos1970());
                if (a.Mismo_Dia(b))
                    t.Hora_Str(valor.texto);
                else
                    t.Fecha_Hora_Str(valor.texto);
                return true;
            }
            case 112: return numero(Longitud_2D);
            case 113: return texto(Descripcion);
            case 114: return texto(Registrador_Id);
            case 115: return texto(Registrador_Extra);
            case 116:
            case 1902: {
                valor.SetInteger(n);
                valor.texto = "";
                valor.texto << n;
                return true;
            }
            case 117: {
                valor.SetDouble(Intervalo_Medio);
                valor.texto = "";
                // Short intervals would lose too much as whole numbers: 1.5 is shown as "1.5",
                // while 12.7 is cut to "12".
                if (Intervalo_Medio < 2.5f)
                    valor.texto = Con_Decimales(Intervalo_Medio, 1);
                else
                    valor.texto << static_cast<int>(Intervalo_Medio);
                return true;
            }
            case 118: return texto(Si_No(Tiene_Alturas() && Tiene_Puntos_Validos));
            case 119: return numero(Altitud_Maxima());
            case 121: return numero(Altitud_Minima());
            case 122:
                if (n < 2) return pocos_puntos();
                return numero(Altitud_Final() - Altitud_Inicial_Valida());
            case 123: return numero(std::trunc(Altitud_Maxima() - Altitud_Minima()));
            case 124: return numero(std::trunc(Desnivel_Acumulado(0, n - 1, true)));
            case 186: return numero(std::trunc(Desnivel_Acumulado(0, n - 1, false)));
            case 125:
            case 137:
            case 138: {
                if (n < 2) return pocos_puntos();
                // Without heights these three fields show a plain 0 and skip the unit formatting
                // of the common preparation.
                if (!Tiene_Alturas()) {
                    valor.SetDouble(0);
                    valor.texto = "0";
                    return true;
                }
                if (campo == 125) return numero(std::trunc(Altitud_Maxima() - Altitud_Inicial_Valida()));
                return numero(campo == 137 ? Altitud_Inicial_Valida() : Altitud_Final());
            }
            case 126: recalcula(); return numero(Velocidad_Max);
            case 127:
            case 223: {
                // Mean speed over the whole duration, stops included: 36000 m in 3600 s gives 10.
                // Field 223 is the same quotient with its unit number replaced after the
                // preparation.
                const bool ok = numero(duracion > 1 ? Longitud_2D / duracion : 0.0);
                if (campo == 223) valor.unidad = 27;
                return ok;
            }
            case 128: return texto(Tipo_Planeador);
            case 129: return texto(Id_Planeador);
            case 141: return texto(Id_Concurso);
            case 142: return texto(Clase_Concurso);
            case 132: {
                DString t;
                t << Entero_V_A;
                return texto(t);
            }
            case 133: return texto(DString(nombre.nom_fitx_ext()));
            case 135: return texto(Si_No(Tiene_Alturas()));
            case 136: return texto(Si_No(Tiene_Puntos_Validos != 0));
            case 139: {
                DString t = Si_No(Tiene_Firma());
                if (Firma_Propia) t << "     (QuorvGPS)";
                return texto(t);
            }
            case 140: return texto(Polar);
            case 143: {
                double d = 0;
                // The cast gives null both when there is no task and when the task is of another
                // type, and the distance then stays 0.
                if (auto* r = dynamic_cast<TTrackRutaBase*>(Tarea)) d = r->Distancia_Total();
                valor.SetDouble(d);
                valor.texto = "";
                valor.texto = Con_Decimales(d, 3);
                Prepara_String_Campo(campo, valor, p);
                return true;
            }
            case 145: return numero(Paso_Medio);
            case 147: {
                const TTempsLocal b = Hora_Fin_Local();
                valor.SetDouble(b.Segundos1970());
                b.Fecha_Str(valor.texto);
                return true;
            }
            // Returns false with the number 0 and the empty text set at the start, so callers must
            // be ready for a listed field without a value.
            case 149: return false;
            case 153: return numero(Get_Longitud());
            case 157: return texto(Sensor_Presion);
            case 158: recalcula(); return numero(Pendiente_Max);
            case 159: recalcula(); return numero(Pendiente_Min);
            case 160: {
                valor.SetDouble(Grosor);
                valor.texto = "";
                valor.texto << Grosor;
                return true;
            }
            case 161: recalcula(); return tiempo(Tiempo_Parado);
            // Time in motion: 3600 s of track with 600 s stopped gives 3000 s.
            case 162: recalcula(); return tiempo(TDifTemps(duracion - Tiempo_Parado.segundos));
            case 163: return tiempo(Tiempo_Subida);
            case 164: return numero(std::fabs(Area()));
            case 169: {
                valor.SetInteger(static_cast<int>(Color.Palabra()));
                Prepara_String_Campo(campo, valor, p);
                return true;
            }
            case 170:
                valor.SetString(Icono3D.nom_total());
                return true;
            case 171: {
                DString t;
                for (int i = 0; i < Campos_IGC.Num_Elem(); ++i) {
                    DString nombre_campo;
                    Nombre_Campo(Campos_IGC[i].campo, nombre_campo, 0);
                    t << nombre_campo << ", ";
                }
                return texto(t);
            }
            case 172:
                // A negative width is handed over as a bare number with empty text, so it is not
                // formatted as a length.
                if (Grosor_Metros < 0) {
                    valor.SetDouble(Grosor_Metros);
                    return true;
                }
                return numero(Grosor_Metros);
            case 173: return texto(Aterrizaje);
            case 174: return numero(Energia_Usuario > 0 ? Energia_Usuario : Energia);
            case 175: {
                valor.SetInteger(Tipo_Linea);
                Vector<DString> estilos;
                Nombres_Estilos_Linea(estilos);
                // A style number outside the list leaves the text empty, while the number itself
                // is still reported.
                if (Tipo_Linea >= 0 && Tipo_Linea < estilos.Num_Elem()) valor.texto = estilos[Tipo_Linea];
                return true;
            }
            case 176: return numero(duracion > 1 ? Energia / duracion : 0.0);
            case 177: return numero(Tiempo_Subida.segundos > 1 ? Energia_Subida / Tiempo_Subida.segundos : 0.0);
            case 178: return numero(Masa);
            case 179: return numero(Valor_179);
            case 180:
            case 181:
            case 219:
            case 182:
            case 183:
            case 220: return numero(Valor_Extension(*this, campo));
            case 184: return texto(Nombre_Corto);
            case 200:
                if (n < 2) return pocos_puntos();
                // Mean vertical speed between the ends: from 500 to 1100 in 1200 s gives 0.5. A
                // track that ends lower than it began gives a negative value.
                return numero(duracion > 1 ? (static_cast<double>(Puntos[n - 1].coord.altura) - Puntos[0].coord.altura) /
                                                 duracion
                                           : 0.0);
            case 201:
            case 202:
            case 203: return texto(DString("x"));
            case 208:
            case 209: {
                if (n < 2) return pocos_puntos();
                // The drop is positive when the track ends lower, so 12000 m of length from height
                // 1500 down to 500 gives 12, and a climb gives a negative ratio. Field 208 uses
                // the length along the track, 209 the straight line. A height difference of 1 or
                // less gives 0, which avoids huge ratios.
                const double caida = static_cast<double>(Puntos[0].coord.altura) - Puntos[n - 1].coord.altura;
                const double largo = campo == 208 ? Longitud_2D
                                                  : TPuntoCoord::Distancia(Puntos[0].coord, Puntos[n - 1].coord, 1);
                return numero(std::fabs(caida) > 1 ? largo / caida : 0.0);
            }
            case 213: return numero(n > 1 ? Potencia_Entre(0, n - 1) : 0.0);
            case 214:
                // Mean slope as a fraction, not a percentage: 100 m gained over 2000 m gives 0.05.
                return numero(n > 1 && Longitud_2D > 1 ? (static_cast<double>(Puntos[n - 1].coord.altura) -
                                                          Puntos[0].coord.altura) /
                                                             Longitud_2D
                                                       : 0.0);
            case 227: {
                // Stops are taken out of the divisor here, unlike in field 127: 36000 m in 3600 s
                // with 600 s stopped gives 12 instead of 10.
                const double moviendo = duracion - Tiempo_Parado.segundos;
                return numero(moviendo > 1 ? Longitud_2D / moviendo : 0.0);
            }
            case 1901: return numero(1.0);
            case 2706: {
                const unsigned m = MemoriaUsada();
                valor.SetDouble(m);
                valor.texto = "";
                valor.texto << m;
                return true;
            }
            case 2708: return numero((flags & bVisible) ? 1 : 0);
            case kCategoriaIdioma:
            case kCategoriaDificultad:
            case kCategoriaActividad: {
                const int c = Categoria(campo);
                valor.SetInteger(c);
                valor.texto = Texto_Valor_Categoria(campo, c);
                // The same text covers an unset category and a number that has no name, such as a
                // language beyond the present list. The number is still reported as stored.
                if (c == -1 || valor.texto.strlen() == 0) valor.texto = Texto_Idioma("Layers", 18);
                return true;
            }
            default: return TTrackRutaBase::Retorna_Val_Campo_Global2(campo, valor, p);
        }
    } catch (...) {
        // Nothing thrown while a value is worked out leaves this method; the caller gets this text
        // and false.
        valor.texto = "Undef. error in TVolGPS::Retorna_Val_Campo_Global2";
        return false;
    }
}

// ---- edits --------------------------------------------------------------------------------------------

bool TVolGPS::Campo_Global_Editable(TEnumCampo campo) const {
    switch (campo) {
        case 101: case 102: case 103: case 106: case 113: case 127: case 128: case 129: case 133:
        case 140: case 141: case 142: case 149: case 160: case 169: case 170: case 172: case 173:
        case 175: case 178: case 179: case 184: case 221: case 224: case 401: case 402: case 403:
        case 2708:
            return true;
        case 104: case 105: case 107: case 108: case 109: case 110: case 119: case 121: case 137:
        case 138:
            // These values are normally computed from the points. They can be entered in a summary
            // track, where Modifica_Campo_Global2 stores them as user values or writes them into
            // its two points.
            return Resumen != 0;
        default: return campo >= 188 && campo <= 197;
    }
}

// Works in two stages: the first switch stores fields that any track can take, and the second
// handles the figures of a two-point summary track. An edit that gets past both marks the track
// modified and recalculates it, because many fields depend on one another.
bool TVolGPS::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) {
    switch (campo) {
        case 101: Piloto = valor.texto; break;
        case 102: Despegue = valor.texto; break;
        case 106: Copiloto = valor.texto; break;
        case 113: Descripcion = valor.texto; break;
        // The pair -1, -1 means the whole track. The mean speed is not stored: the points get new
        // times that produce it, after the user has agreed.
        case 127: Asigna_Tiempos_Confirmado(-1, -1, static_cast<float>(valor.valor)); break;
        case 128: Tipo_Planeador = valor.texto; break;
        case 129: Id_Planeador = valor.texto; break;
        case 141: Id_Concurso = valor.texto; break;
        case 142: Clase_Concurso = valor.texto; break;
        case 160:
            if (Grosor < 101) Grosor = valor.AsInteger();
            break;
        case 169:
            // Any value other than -1 in this setting makes the track colour uneditable, and the
            // reason is returned in error.
            if (Config_LeeInt("Campos", "Colorear", -1) != -1) {
                error = Texto_Idioma(SECCION_IDIOMA_TRACKS, 319);
                return false;
            }
            Color = TColorIG(static_cast<uint32_t>(valor.AsInteger()));
            // The first segment has a colour of its own when it has a record, so it must follow
            // the track colour or it would keep the old one.
            if (Puntos.Num_Elem() > 0 && Puntos.Existe(0) && Puntos[0].tramo) Puntos[0].tramo->color = Color;
            break;
        case 172: Grosor_Metros = static_cast<float>(valor.valor); break;
        case 173: Aterrizaje = valor.texto; break;
        case 175: Tipo_Linea = valor.AsInteger(); break;
        case 178: Masa = valor.valor; break;
        case 179: Valor_179 = valor.valor; break;
        case 184: Nombre_Corto = valor.texto; break;
        case 2708: Set_Flag(bVisible, valor.valor > 0.5); break;
        case kCategoriaIdioma:
        case kCategoriaDificultad:
        case kCategoriaActividad: Set_Categoria(campo, static_cast<int8_t>(valor.AsInteger())); break;
        default: break;
    }
    if (Resumen && Puntos.Num_Elem() == 2 && Puntos.Existe(0) && Puntos.Existe(1)) {
        double v = valor.valor;
        // Some edits arrive as text with a number of 0, so the text is then parsed: "350" with 0
        // gives 350.
        if (valor.texto.strlen() > 0 && std::fabs(v) < 0.0001) v = CDString(valor.texto.c_str()).atof();
        const TEnumTipoMagnitudes m = Magnitud_Campo(campo);
        const TUnidades* u = Unidades();
        // The user types in display units and the track stores metric ones. With altitudes in
        // feet, 1000 becomes 304.8, which the integer altitude fields store as 304.
        const double sistema = u ? u->Convierte_a_Metrico(v, m) : v;
        switch (campo) {
            case 104: VZ_Max_Usuario = static_cast<float>(sistema); break;
            case 105: VZ_Min_Usuario = static_cast<float>(sistema); break;
            case 107: Distancia_Usuario = static_cast<float>(sistema); break;
            case 108: {
                TDifTemps d;
                // A summary track's duration is the gap between its two points, so the second
                // point's time is moved. Text that cannot be read as a duration leaves the time
                // alone.
                if (d.Lee_Str(valor.texto.c_str())) Puntos[1].tiempo = Puntos[0].tiempo + d.segundos;
                break;
            }
            case 119: Alt_Max_Usuario = static_cast<int32_t>(sistema); break;
            case 121: Alt_Min_Usuario = static_cast<int32_t>(sistema); break;
            case 137: Puntos[0].coord.altura = static_cast<float>(sistema); break;
            case 138: Puntos[1].coord.altura = static_cast<float>(sistema); break;
            default: return false;
        }
    }
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
    return true;
}

// ---- property groups ---------------------------------------------------------------------------------

void TVolGPS::Obten_Campos_Props(TCampos& campos) {
    TCampos definidos;
    // Groups from the field definitions take precedence, and the built-in list below is used when
    // they yield none.
    if (CamposXML().Obten_Campos(definidos, kTipoElementoTrack, 0, "") && definidos.Numero() > 0) {
        for (int i = 0; i < definidos.Num_Elem(); ++i)
            if (definidos.Hay_Elem(i)) campos.Anyade(definidos.Elem(i)->id);
        return;
    }
    Anyade(campos, {188, 189, 190, 191, 192, 193, 195, 194, 196, 197});
}

void TVolGPS::Obten_Campos_Listas(TCampos& campos) { campos.Anyade(133); }

// Returns false, with campos untouched, for an id that is not a group. For a group it appends the
// fields from the definitions if there are any, or else the built-in ones.
bool TVolGPS::Campos_De_Grupo(TEnumCampo grupo, TCampos& campos) {
    if (!((grupo >= 188 && grupo <= 197) || grupo == 221 || grupo == 224)) return false;
    TCampos definidos;
    if (CamposXML().Obten_SubCampos(grupo, definidos, kTipoElementoTrack, 0, "") && definidos.Numero() > 0) {
        for (int i = 0; i < definidos.Num_Elem(); ++i)
            if (definidos.Hay_Elem(i)) campos.Anyade(definidos.Elem(i)->id);
        return true;
    }
    switch (grupo) {
        case 188: Anyade(campos, {133, 101, 106, 102, 173, 113, 401, 402, 403}); break;
        case 189: Anyade(campos, {109, 110, 111, 108, 103, 161, 162, 163}); break;
        case 190: Anyade(campos, {116, 117, 171}); break;
        case 191: Anyade(campos, {160, 172, 169, 149, 170, 2708}); break;
        case 192: Anyade(campos, {114, 157, 115, 139}); break;
        case 193: Anyade(campos, {112, 153, 107, 164}); break;
        case 194:
            Anyade(campos, {127, 227, 126});
            if (Tiene_Campo_IGC(Campos_IGC, 94)) Anyade(campos, {180, 181});
            break;
        case 195: Anyade(campos, {118, 119, 121, 137, 138, 125, 122, 123, 124, 186, 104, 105, 158, 159}); break;
        case 196: Anyade(campos, {128, 129, 141, 142}); break;
        case 197:
            Anyade(campos, {178, 179, 174, 176, 177});
            if (Tiene_Campo_IGC(Campos_IGC, 56)) Anyade(campos, {182, 183});
            break;
        case 221: Anyade(campos, {219, 220, 180, 181, 182, 183}); break;
        // After the test at the top, 224 is the one group that can reach this branch. A new group
        // id needs a case of its own as well as a place in that test.
        default: Anyade(campos, {401, 402, 403}); break;
    }
    return true;
}

// Collects the group's fields and lets the installed function build the element that presents
// them. The result is null when the id is not a group or no function is installed.
TElementoGPS* TVolGPS::Retorna_Val_Campo_Elemento(TEnumCampo grupo) {
    TCampos campos;
    if (!Campos_De_Grupo(grupo, campos)) return nullptr;
    FuncionSubCampos sub = Sub_Campos();
    return sub ? sub(this, grupo, campos) : nullptr;
}

bool TVolGPS::Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) {
    if (campo == 175) {
        Vector<DString> estilos;
        Nombres_Estilos_Linea(estilos);
        // The position of a style in the list is the number stored in Tipo_Linea, so the order of
        // the styles must stay stable.
        for (int i = 0; i < estilos.Num_Elem(); ++i) lista.Inserta(new TValCampo(i, estilos[i].c_str(), nullptr));
        return true;
    }
    if (campo == kCategoriaIdioma || campo == kCategoriaDificultad || campo == kCategoriaActividad) {
        Lista_Categoria(campo, lista);
        return true;
    }
    return TTrackRutaBase::Get_Lista_Campo(dc, campo, lista);
}

void TVolGPS::Lista_Categoria(TEnumCampo categoria, VectorP<TValCampo>& lista) {
    int primero = 0;
    const int ultimo = Rango_Categoria(categoria, primero);
    // The range includes its last value. Values without a text are skipped and difficulties start
    // at 1, so a choice must be identified by its value and not by its position in the list.
    for (int v = primero; v <= ultimo; ++v) {
        const DString t = Texto_Valor_Categoria(categoria, v);
        if (t.strlen() > 0) lista.Inserta(new TValCampo(v, t.c_str(), nullptr));
    }
}

// ---- field extremes ------------------------------------------------------------------------------------

bool TVolGPS::Retorna_Extremos_Campo(TEnumCampo campo, double& minimo, double& maximo, bool bruto, int primero,
                                     int ultimo) {
    // For field 6 over the whole track the stored extremes answer at once, without a scan or a
    // lock. Giving either end of a range leads to the scan below.
    if (campo == 6 && primero < 0 && ultimo < 0) {
        minimo = Alt_Min;
        maximo = Alt_Max;
        if (!bruto) {
            if (const TUnidades* u = Unidades()) {
                minimo = u->Convierte_a_Usuario(minimo, kMagAltura);
                maximo = u->Convierte_a_Usuario(maximo, kMagAltura);
            }
        }
        return true;
    }
    // The pending recalculation comes before the lock, which is then held until the scan ends.
    Recalcula_Si_Consulta();
    TThreadBlockElem bloqueo(this, false, "TVolGPS::Retorna_Extremos_Campo");
    const int n = Puntos.Num_Elem();
    // A negative or too large end means the last point: with 100 points, 500 becomes 99. A start
    // beyond the end leaves an empty loop and the result false.
    if (ultimo < 0 || ultimo > n - 1) ultimo = n - 1;
    if (primero < 0) primero = 0;
    bool alguno = false;
    TParamsRetValCampo p;
    p.SinConvertir = bruto;
    for (int i = primero; i <= ultimo; ++i) {
        TValCampo v;
        if (!Retorna_Val_Campo_Punto(campo, i, v, p)) continue;
        if (!alguno) {
            // The first value found sets both extremes, so no artificial starting limits are
            // needed. If no point has the field, minimo and maximo keep what the caller had in
            // them.
            minimo = maximo = v.valor;
            alguno = true;
        } else {
            if (v.valor < minimo) minimo = v.valor;
            if (v.valor > maximo) maximo = v.valor;
        }
    }
    return alguno;
}
