/*
 * Turns positions into text and back: degree modes, UTM and other projected systems, IGC records
 * and the words of the native file. Display calls take the coordinate system and the degree mode
 * from the "Coordenadas" settings unless the caller gives them, then split the angle or convert
 * the point and append the pieces. Printf-style pieces go through Anyade, which keeps '.' as the
 * decimal point. File words travel in pairs: Coord_a_String_Fitx writes what String_a_Coord reads,
 * and both sides must agree on the order of latitude and longitude and on the extra southern
 * northing.
 */
#include "geodesy/coord_texto.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "base/containers/vector_templates.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "geodesy/proyeccion.h"
#include "geodesy/punto_coord_e.h"
#include "geodesy/tm_utm.h"

namespace {
constexpr double MINUTO = 0.016666666666666666;
constexpr double SEGUNDO = 0.0002777777777777778;
// 400 grads to 360 degrees, so 90 degrees become 100 grads.
constexpr double GRADS_POR_GRADO = 1.1111111111111112;
// The Paris meridian east of Greenwich, the origin of grad longitudes.
constexpr double MERIDIANO_PARIS = 2.337229166666667;
constexpr double MIL_MINUTOS = 1.6666666666666667e-05;  // 1 / 60000
constexpr double FALSO_NORTE_SUR = 10000000.0;

constexpr const char* SECCION = "Coordenadas";

int Sistema_Configurado() {
    return Config_LeeInt(SECCION, "Sistema", 1);
}
int Modo_Configurado() {
    return Config_LeeInt(SECCION, "Modo_Grados_Min_Seg", 1);
}

// Truncation toward zero into an int; out-of-range values stop at the ends, not-a-number gives 0.
int Trunca(double v) {
    // Only not-a-number differs from itself. The range tests come before the cast because casting
    // a double that does not fit an int is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Appends printf-formatted text, with '.' as the decimal point whatever the process locale.
void Anyade(DString& s, const char* formato, ...) {
    // Built once, on the first call, and kept for the life of the process. uselocale switches the
    // calling thread alone, so other threads keep their own decimal point meanwhile.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // vsnprintf cuts longer text at 511 characters. The largest double written with "%.7f" takes
    // 317 with its terminator, so single numbers fit whole.
    char buf[512];
    locale_t previo = uselocale(c);
    va_list ap;
    va_start(ap, formato);
    std::vsnprintf(buf, sizeof buf, formato, ap);
    va_end(ap);
    // The thread's earlier locale must come back before returning, or the caller's own formatting
    // would change.
    uselocale(previo);
    s += buf;
}

// Grads of an angle: latitudes as they are, longitudes from the Paris meridian (its absolute value;
// the side of Paris goes in *lado when asked).
double Grads(bool latitud, double con_signo, char* lado) {
    if (latitud) return std::fabs(con_signo) * GRADS_POR_GRADO;
    // The sign of the angle matters here: 0 degrees gives 2.5969213 grads on the 'W' side, because
    // Greenwich lies west of Paris.
    double v = con_signo - MERIDIANO_PARIS;
    if (lado) *lado = v >= 0 ? 'E' : 'W';
    return std::fabs(v) * GRADS_POR_GRADO;
}

bool Es_Cuadrante(char c) {
    return c == 'W' || c == 'E' || c == 'N' || c == 'S';
}

// An 'N' or an 'S' after the first character.
bool Tiene_Latitud(const char* w) {
    // The search starts at the second character, so a word that merely begins with the letter does
    // not count; testing w[0] first keeps w + 1 inside the text.
    return w && w[0] && (std::strchr(w + 1, 'N') || std::strchr(w + 1, 'S'));
}

// Digits first to last of the text as a whole number (the text is at least that long).
int Campo_IGC(const char* t, int primero, int ultimo) {
    // The zeroed buffer supplies the terminator, which limits a field to 7 digits; the longest one
    // that IGC_a_Grados asks for has 5.
    char buf[8] = {};
    std::memcpy(buf, t + primero, static_cast<size_t>(ultimo - primero + 1));
    return CDString(buf).atoi();
}
}  // namespace

// ---- degree modes -------------------------------------------------------------------------------

void Grados_a_String_GMS(DString& s, double v, int decimales, int limite, int& acarreo) {
    // The whole part stays a double, so that any angle a text can hold formats without overflow.
    acarreo = 0;
    // With v = 59.9996, 3 decimals and limit 60, c is 59 and g is 1000.1. That reaches escala, so
    // c becomes 60, wraps to 0 and the text is "00.000" with acarreo 1. Without this step the
    // fraction would need a fourth digit.
    double c = std::trunc(v);
    double f = v - c;
    double escala = std::pow(10.0, decimales);
    double g = escala * f + 0.5;
    int digitos = 0;
    if (g < escala) {
        digitos = Trunca(g);
    } else {
        c += 1;
        if (c == limite) {
            acarreo = 1;
            c = 0;
        }
    }
    // The fraction is padded with zeros on the left: 50 thousandths must read "050", since "50"
    // would mean half a unit.
    s = "";
    Anyade(s, "%02.0f.%0*d", c, decimales, digitos);
}

// Degrees, minutes and seconds are cut from the absolute angle, and m keeps its fraction.
// 41.123457 gives h = 41, m = 7.40742 and sg = 24.4452. A mode fills only the texts it uses and
// the others stay empty, as all three do for an unknown mode.
void Grados_a_Partes(bool latitud, double x, DString& grados, DString& minutos, DString& segundos, int modo) {
    double a = std::fabs(x);
    double h = std::trunc(a);
    double m = (a - h) * 60.0;
    double sg = (m - std::trunc(m)) * 60.0;
    grados = "";
    minutos = "";
    segundos = "";
    if (modo == -1) modo = Modo_Configurado();
    const char* dd = latitud ? "%02.0f" : "%03.0f";
    int acarreo = 0;
    switch (modo) {
        case MODO_GRADOS_DECIMALES:
            Anyade(grados, "%0.6f", a);
            break;
        case MODO_GRADOS_MINUTOS:
            Grados_a_String_GMS(minutos, m, 3, 60, acarreo);
            Anyade(grados, dd, h + acarreo);
            break;
        case MODO_GRADOS_MIN_SEG: {
            Grados_a_String_GMS(segundos, sg, 1, 60, acarreo);
            // m still holds its fraction here, so a carry out of the last minute gives more than
            // 60. For 41.99999, m is 59.9994 and the seconds round to 60.0, so mm is 60.9994 and
            // the texts become 42, 00 and 00.0. Without a carry mm stays below 60.
            double mm = acarreo + m;
            if (mm > 60) {
                mm = 0;
                h += 1;
            }
            Anyade(minutos, "%02d", Trunca(mm));
            Anyade(grados, dd, h);
            break;
        }
        case MODO_GRADOS_GRADS:
            // The signed angle goes in, not its absolute value, because the distance to the Paris
            // meridian differs between 1 degree east and 1 degree west.
            Anyade(grados, "%.7f", Grads(latitud, x, nullptr));
            break;
        case MODO_GRADOS_SIGNO:
            Anyade(grados, "%.7f", x);
            break;
        default:
            break;
    }
}

void Grados_a_String_Modo(bool latitud, DString& s, double angulo, char letra, int modo) {
    s = "";
    if (modo == -1) modo = Modo_Configurado();
    // The callers here pass an absolute angle, so the letter alone tells south and west; the grads
    // and signed modes rebuild the sign from it.
    const bool negativo = letra == 'S' || letra == 'W';
    if (modo == MODO_GRADOS_GRADS) {
        // For a longitude the letter printed is the side of Paris, not of Greenwich: 1 degree with
        // 'E' gives "1.4858102gr W". Latitudes keep the letter received.
        char lado = letra;
        double v = Grads(latitud, negativo ? -std::fabs(angulo) : std::fabs(angulo), &lado);
        Anyade(s, "%0.7fgr %c", v, latitud ? letra : lado);
        return;
    }
    if (modo == MODO_GRADOS_SIGNO) {
        Anyade(s, "%.7f", negativo ? -angulo : angulo);
        return;
    }
    // Grads and signed degrees have already returned, so any other mode leaves s empty here.
    if (modo < MODO_GRADOS_DECIMALES || modo > MODO_GRADOS_MIN_SEG) return;
    DString g, m, sg;
    Grados_a_Partes(latitud, angulo, g, m, sg, modo);
    s << g << Signo_Grado();
    if (modo >= MODO_GRADOS_MINUTOS) s << m << '\'';
    if (modo == MODO_GRADOS_MIN_SEG) s << sg << '"';
    s << letra;
}

void TPuntoGrados::Lat_a_String(const TPuntoGrados& p, DString& s, int modo) {
    Grados_a_String_Modo(true, s, std::fabs(p.lat), p.Letra_Lat(), modo);
}

void TPuntoGrados::Lon_a_String(const TPuntoGrados& p, DString& s, int modo) {
    Grados_a_String_Modo(false, s, std::fabs(p.lon), p.Letra_Lon(), modo);
}

// Lat_a_String replaces what s held, so the latitude must be written before the separator and the
// longitude are appended.
void TPuntoGrados::LatLon_a_String(const TPuntoGrados& p, DString& s, bool tabs, int modo) {
    DString lon;
    Lat_a_String(p, s, modo);
    Lon_a_String(p, lon, modo);
    s << (tabs ? '\t' : ' ') << lon;
}

// ---- UTM texts ----------------------------------------------------------------------------------

namespace {
// Precision_Display equal to 2 shows two decimals; any other value shows whole metres.
void Metros_a_String(double v, DString& s) {
    s = "";
    if (Config_LeeInt(SECCION, "Precision_Display", 0) == 2) {
        Anyade(s, "%.2f", v);
    } else {
        Anyade(s, "%d", Redondea_Entero(v));
    }
}
}  // namespace

void TPuntoUTM::X_a_String(const TPuntoUTM& p, DString& s) {
    Metros_a_String(p.x, s);
}

void TPuntoUTM::Y_a_String(const TPuntoUTM& p, DString& s) {
    Metros_a_String(p.y, s);
}

// The fields are stored before they are checked, so p is already changed when the result is false.
// Messages are added to the text that error already holds.
bool TPuntoUTM::Lee_Texto(TPuntoUTM& p, const char* x, const char* y, const char* zona, DString& error) {
    p.x = CDString(x).atof();
    p.y = CDString(y).atof();
    p.String_a_Zona(zona);
    if (p.banda < 'A' || p.banda > 'Z' || p.zona < 1 || p.zona > 60) {
        error += "Error in the UTM zome. It must be a value between 1 and 60";
        return false;
    }
    // Measured from the false northing of the band, as the inverse conversion measures it.
    TParamTM t;
    // The zone must have passed the check above, since the band's projection parameters are looked
    // up from it. Taking the absolute value applies the same limit on both sides of the false
    // northing.
    char par[2];
    p.Get_Par_Zona(par);
    Param_UTM_de_Zona(t, par);
    if (std::fabs(p.y - t.falso_norte) > UTM_Y_MAXIMA) {
        error += "Error in the Y Coordinate";
        error << "(" << p.y << ")";
        return false;
    }
    if (p.x < 50000 || p.x > 950000) {
        error += "Error in the X Coordinate: In UTM, the x value must be between 100 000 and 900 000";
        return false;
    }
    return true;
}

// Stores the four values as they come, and the result is always true; the range checks belong to
// Lee_Texto.
bool TPuntoUTM::Set_Textos(TPuntoUTM& p, const char* x, const char* y, int zona, char hemisferio) {
    p.x = CDString(x).atof();
    p.y = CDString(y).atof();
    p.zona = static_cast<int8_t>(zona);
    p.Set_Hemisferio(hemisferio);
    return true;
}

// ---- display texts ------------------------------------------------------------------------------

void TPuntoCoord::Coord_a_String(DString& s, bool tabs, int datum) const {
    Coord_a_String_Sistema(Sistema_Configurado(), s, tabs, datum);
}

// UTM, geographic and 32 have their own branches; any other system goes through Cambia_Sistema. An
// unfilled position gives the empty text, while a failed conversion in the general branch gives
// "---".
void TPuntoCoord::Coord_a_String_Sistema(int sistema, DString& s, bool tabs, int datum) const {
    s = "";
    if (!Rellenado()) return;
    if (sistema == TPuntoCoordE::SISTEMA_UTM) {
        TPuntoUTM u;
        Coord_a_UTM(*this, u, datum);
        DString x, y;
        TPuntoUTM::X_a_String(u, x);
        TPuntoUTM::Y_a_String(u, y);
        s << u.Zona_a_String() << (tabs ? "\t" : "  x=") << x << (tabs ? "\t" : "  y=") << y;
        return;
    }
    if (sistema == TPuntoCoordE::SISTEMA_GEOGRAFICO) {
        TPuntoGrados g;
        Coord_a_Grados(g);
        TPuntoGrados::LatLon_a_String(g, s, tabs, -1);
        return;
    }
    if (sistema == 32) {
        // The grid reference writes its own text from the UTM position.
        TPuntoUTM u;
        Coord_a_UTM(*this, u, datum);
        TPuntoProyZona z(u.x, u.y, -1.0);
        z.zona = u.Zona_a_String();
        // A southern northing carries the false northing of the south.
        z.norte = u.Es_Sur() ? 0 : 1;
        TProyeccionVirtual* pr = Busca_Proyeccion_Lista(32);
        // No grid reference leaves the text empty, whether the projection is not in the list or it
        // cannot write this position.
        if (!pr || !pr->Proy_a_MGRS(z, s)) s = "";
        return;
    }
    // The change of system works on a copy, since this position is const and must keep its own
    // coordinates.
    TPuntoCoordE e(*this);
    if (!TPuntoCoordE::Cambia_Sistema(e, sistema, true, datum)) {
        s = "---";
        return;
    }
    double x = 0, y = 0;
    DString zona;
    if (TProyeccionVirtual* pr = Busca_Proyeccion_Lista(sistema)) {
        TPuntoProyZona z(e.x, e.y, -1.0);
        z.zona = "31T";
        // A projection that writes its own grid text ends the work here. Otherwise s is cleared,
        // dropping anything the attempt left, and the zone and grid coordinates are asked for
        // instead.
        if (pr->Proy_a_MGRS(z, s)) return;
        s = "";
        TPuntoProyZona rejilla;
        if (!pr->Proy_a_ProyZona(vector3D(e.x, e.y, -1.0), rejilla)) {
            s = "---";
            return;
        }
        x = rejilla.x;
        y = rejilla.y;
        zona = rejilla.zona;
    }
    if (!zona.IsEmpty()) s << zona << (tabs ? "\t" : "  ");
    if (!tabs) s << "x=";
    // Adding 0.5 before the cut rounds a positive coordinate to the nearest metre: 1234.5 shows
    // 1235. Trunca also holds values too large for an int at its limit.
    s << Trunca(x + 0.5) << (tabs ? "\t" : "  y=") << Trunca(y + 0.5);
}

// The X field carries the UTM zone as well: zone 31 and easting 430123.9 give "31  430123", cut
// rather than rounded. Any system other than UTM shows the longitude in the configured degree
// mode.
void TPuntoCoord::X_a_String_Campo(const TPuntoCoord& p, DString& s) {
    s = "";
    if (Sistema_Configurado() != TPuntoCoordE::SISTEMA_UTM) {
        TPuntoGrados g;
        p.Coord_a_Grados(g);
        TPuntoGrados::Lon_a_String(g, s, -1);
        return;
    }
    TPuntoUTM u;
    Coord_a_UTM(p, u, -1);
    Anyade(s, "%02d  %06d", u.zona, Trunca(u.x));
}

// Only the northing, since the zone goes with the X field. It is padded to seven digits, so
// 512345.6 gives "0512345".
void TPuntoCoord::Y_a_String_Campo(const TPuntoCoord& p, DString& s) {
    s = "";
    if (Sistema_Configurado() != TPuntoCoordE::SISTEMA_UTM) {
        TPuntoGrados g;
        p.Coord_a_Grados(g);
        TPuntoGrados::Lat_a_String(g, s, -1);
        return;
    }
    TPuntoUTM u;
    Coord_a_UTM(p, u, -1);
    Anyade(s, "%07d", Trunca(u.y));
}

// Adds to s without clearing it, unlike the field texts above.
void TPuntoCoord::Str_XY(const TPuntoCoord& p, DString& s) {
    s << " x=" << p.Lon_Grados() << " y=" << p.Lat_Grados();
}

// ---- IGC ----------------------------------------------------------------------------------------

void Grados_a_IGC(const TPuntoGrados& p, DString& s) {
    // One rounding to thousandths of a minute, carried into the minutes and degrees.
    auto milesimas = [](double grados) -> int64_t {
        // Working in whole thousandths of a minute makes the carry automatic: 41.9999999 gives
        // 2519999.994, rounded to 2520000, which splits into 42 degrees and 00000.
        double v = std::fabs(grados) * 60000.0;
        // Written as a negated test so that not-a-number falls here too; it and absurdly large
        // angles count as 0, and llround never receives a value it cannot hold.
        if (!(v < 1e15)) return 0;
        return std::llround(v);
    };
    int64_t la = milesimas(p.lat), lo = milesimas(p.lon);
    s = "";
    Anyade(s, "%02d%02d%03d%c%03d%02d%03d%c", static_cast<int>(la / 60000), static_cast<int>(la % 60000 / 1000),
           static_cast<int>(la % 1000), p.Letra_Lat(), static_cast<int>(lo / 60000),
           static_cast<int>(lo % 60000 / 1000), static_cast<int>(lo % 1000), p.Letra_Lon());
}

bool IGC_a_Grados(TPuntoGrados& p, const char* t) {
    // The length test protects the fixed positions read below, the last being the letter at 16.
    // Text after it is ignored.
    if (!t || std::strlen(t) < 17) return false;
    // The minutes are read as one number of thousandths: "4107407N" gives 41 + 7407 / 60000 =
    // 41.12345.
    double lat = Campo_IGC(t, 0, 1) + Campo_IGC(t, 2, 6) * MIL_MINUTOS;
    double lon = Campo_IGC(t, 8, 10) + Campo_IGC(t, 11, 15) * MIL_MINUTOS;
    // Any character other than 'N' means south, and below any other than 'E' means west.
    if (t[7] != 'N') lat = -lat;
    if (t[16] != 'E') lon = -lon;
    p.lat = lat;
    p.lon = lon;
    return true;
}

// ---- degree texts -------------------------------------------------------------------------------

bool Lee_Grados_Texto(const char* texto, bool& es_latitud, double& angulo, DString& error) {
    DString t(texto ? texto : "");
    t.Trim();
    // Only the hemisphere letters matter here: the plain letters are raised byte by byte, so that
    // a degree sign in either form stays as it came.
    char* b = t.buffer();
    bool cuadrante = false, negativo = false;
    es_latitud = false;
    // One pass raises the letters and gathers the signs, wherever in the text the letter stands.
    // An N or S decides latitude and a W or S decides the negative sign.
    for (int i = 0; b && b[i]; ++i) {
        if (b[i] >= 'a' && b[i] <= 'z') b[i] = static_cast<char>(b[i] - 'a' + 'A');
        if (!Es_Cuadrante(b[i])) continue;
        cuadrante = true;
        if (b[i] == 'N' || b[i] == 'S') es_latitud = true;
        if (b[i] == 'W' || b[i] == 'S') negativo = true;
    }
    // A failure replaces the text in error and leaves angulo as it was, but es_latitud has already
    // been set to false.
    if (!cuadrante) {
        error = "NO quadrant leter found: (N,S,E,W)";
        return false;
    }
    // The letters must go before the numbers are read: the reader signs a number by its hemisphere
    // letter, and the sign is applied once, at the end.
    t.Elimina_Caracteres_Todos("WENSwens");
    // Degrees, minutes and seconds apart by blanks or by their signs ("41 30.5N" as "41º30.5'N").
    TPalabrasStr w(t, " \xB0\xBA'\t\"", 3);
    // Missing words count as 0, so "41.5N" needs no minutes. "41 30 36N" gives 0.01 + 0.5 + 41 =
    // 41.51.
    double g = w.Existe(0) ? w[0].atof() : 0.0;
    double m = w.Existe(1) ? w[1].atof() : 0.0;
    double s = w.Existe(2) ? w[2].atof() : 0.0;
    angulo = s * SEGUNDO;
    angulo += m * MINUTO;
    angulo += g;
    // Negating the finished sum makes minutes and seconds follow the degrees: "3 30W" is -3.5, not
    // -2.5.
    if (negativo) angulo = -angulo;
    return true;
}

// ---- native file words --------------------------------------------------------------------------

double Lee_Numero_Cuadrante(const char* texto) {
    if (!texto || !texto[0]) return 0.0;
    // The reader already signs a number with its hemisphere letter; a letter after the first
    // character makes it southern or western whatever the number's own sign.
    double v = CDString(texto).atof();
    // Taking the absolute value first avoids a double change of sign: "3.5W" already read as -3.5
    // stays -3.5.
    if (std::strchr(texto + 1, 'S') || std::strchr(texto + 1, 'W')) v = -std::fabs(v);
    return v;
}

// Type 1 gives degrees, with "A" in place of a zone, x the longitude and y the latitude; type 0
// gives UTM. Any other type returns false and leaves the outputs alone.
bool TPuntoCoord::Coord_a_Valores_Fitx(const TPuntoCoord& p, int tipo, DString& zona, double& x, double& y) {
    if (tipo == 1) {
        zona = "A";
        x = p.Lon_Grados();
        y = p.Lat_Grados();
        return true;
    }
    if (tipo != 0) return false;
    TPuntoUTM u;
    Coord_a_UTM(p, u, -1);
    zona = u.Zona_a_String();
    x = u.x;
    // The southern northing already carries its false northing: the file holds 10,000,000 more.
    y = u.y + (u.Es_Sur() ? FALSO_NORTE_SUR : 0.0);
    return true;
}

// Adds to s. Only the first character of separador is used; a null or empty one joins the words
// with nothing between them.
bool TPuntoCoord::Coord_a_String_Fitx(const TPuntoCoord& p, DString& s, const char* separador, int tipo) {
    DString zona;
    double x = 0, y = 0;
    if (!Coord_a_Valores_Fitx(p, tipo, zona, x, y)) return false;
    const char sep = separador ? separador[0] : 0;
    s << zona;
    if (sep) s << sep;
    if (tipo == 1) {
        // Degrees go latitude first, with the sign carried by the letter, as in "A 41.50000000ºN
        // 3.50000000ºW". The reader relies on that N or S to put the pair back in x and y order.
        Anyade(s, "%.8f", std::fabs(y));
        s << Signo_Grado() << (y >= 0 ? 'N' : 'S');
        if (sep) s << sep;
        Anyade(s, "%.8f", std::fabs(x));
        s << Signo_Grado() << (x >= 0 ? 'E' : 'W');
    } else {
        Anyade(s, "%.1f", x);
        if (sep) s << sep;
        Anyade(s, "%.1f", y);
    }
    return true;
}

namespace {
// The word whose degrees lie nearest to the angle: the file texts are rounded to 8 decimals, so a
// truncating conversion would move a position by one word on every save and read.
bool Grados_a_Interno_Cercano(double grados, int32_t& palabra) {
    int32_t w = 0;
    if (!Grados_a_Interno(grados, w)) return false;
    int32_t mejor = w;
    double dmin = std::fabs(Interno_a_Grados(w) - grados);
    // The neighbours are computed in 64 bits so that one step beyond either end of int32_t can be
    // seen and skipped instead of overflowing.
    for (int64_t c : {static_cast<int64_t>(w) - 1, static_cast<int64_t>(w) + 1}) {
        if (c < INT32_MIN || c > INT32_MAX) continue;
        const double d = std::fabs(Interno_a_Grados(static_cast<int32_t>(c)) - grados);
        // The strict comparison keeps the word from the plain conversion when a neighbour is
        // equally near.
        if (d < dmin) {
            dmin = d;
            mejor = static_cast<int32_t>(c);
        }
    }
    palabra = mejor;
    return true;
}
}  // namespace

// The inverse of Coord_a_Valores_Fitx. True means that the type is known: degrees that do not fit
// the internal words still return true, with the point emptied.
bool TPuntoCoord::Set_Valores_Fitx(TPuntoCoord& p, int tipo, const char* zona, double x, double y) {
    if (tipo == 1) {
        int32_t wl = 0, wt = 0;
        p.altura = 0;
        if (Grados_a_Interno_Cercano(x, wl) && Grados_a_Interno_Cercano(y, wt))
            p.Set_LonLat_Internos(wl, wt);
        else
            p.Vacia();
        return true;
    }
    if (tipo != 0) return false;
    TPuntoUTM u;
    u.x = x;
    u.y = y;
    u.altura = -10000.0f;
    // The zone must be read before Es_Sur is asked. A southern northing of 6,000,000 stands in the
    // file as 16,000,000, and the subtraction brings it back.
    u.String_a_Zona(zona);
    if (u.Es_Sur()) u.y -= FALSO_NORTE_SUR;
    p.UTM_a_Coord(u);
    return true;
}

namespace {
// Accepts both orders. "41.5N" followed by "3.5W" is recognised as latitude first and swapped to x
// = -3.5, y = 41.5; without an N or S in the first word, as in UTM, the first number is x.
bool Palabras_a_Coord_de(TPuntoCoord& p, const char* zona, const char* a, const char* b, int tipo) {
    double na = Lee_Numero_Cuadrante(a);
    double nb = Lee_Numero_Cuadrante(b);
    if (Tiene_Latitud(a)) return TPuntoCoord::Set_Valores_Fitx(p, tipo, zona, nb, na);
    return TPuntoCoord::Set_Valores_Fitx(p, tipo, zona, na, nb);
}
}  // namespace

bool TPuntoCoord::Palabras_a_Coord(TPuntoCoord& p, const TPalabrasStr& w, int i, int tipo) {
    // Zone and two coordinates are needed from position i on; with fewer words p stays untouched.
    if (i < 0 || w.Numero() < i + 3) return false;
    return Palabras_a_Coord_de(p, w[i].c_str(), w[i + 1].c_str(), w[i + 2].c_str(), tipo);
}

bool TPuntoCoord::Vector_a_Coord(TPuntoCoord& p, const Vector<DString>& v, int i, int tipo) {
    if (i < 0 || v.Num_Elem() < i + 3) return false;
    // i counts from the vector's first element whatever its base index is. A gap among the three
    // elements also returns false before p is touched.
    const int b = v.Base() + i;
    for (int k = 0; k < 3; ++k)
        if (!v.Hay_Elem(b + k)) return false;
    return Palabras_a_Coord_de(p, v[b].c_str(), v[b + 1].c_str(), v[b + 2].c_str(), tipo);
}

// A null text becomes an empty one and null separators become a blank; fewer than three words end
// in false through Vector_a_Coord.
bool TPuntoCoord::String_a_Coord(TPuntoCoord& p, const char* texto, const char* separadores, int tipo) {
    Vector<DString> v;
    DString(texto ? texto : "").Separa_En_Palabras(separadores ? separadores : " ", v, 3);
    return Vector_a_Coord(p, v, 0, tipo);
}
