#include "comms/gps/mensaje_nmea.h"

#include <charconv>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/services/servicios.h"
#include "platform/calendario.h"
#include "platform/clock.h"
#include "geodesy/coord_texto.h"
#include "geodesy/datums.h"
#include "settings/config/config_puertos.h"

namespace {

constexpr double kNudoMs = 1852.0 / 3600.0;
constexpr double kPie = 0.3048;

// The decimal value of the leading number of a text ("atof"); 0 when there is none.
double Decimal(const char* s) {
    if (!s) return 0.0;
    while (*s == ' ' || *s == '\t') ++s;
    if (*s == '+') ++s;
    double v = 0.0;
    const char* fin = s + std::strlen(s);
    auto r = std::from_chars(s, fin, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return 0.0;
    return v;
}

// The leading integer of a text ("atoi"), saturated to the 32-bit range.
int Entero(const char* s) {
    if (!s) return 0;
    while (*s == ' ' || *s == '\t') ++s;
    bool neg = false;
    if (*s == '-' || *s == '+') neg = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > 2147483648LL) v = 2147483648LL;
    }
    if (neg) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<int>(v);
}

// The integer of characters [a, a+n) of a text (0 when out of it).
int Entero_Trozo(const char* s, int a, int n) {
    const int l = static_cast<int>(std::strlen(s));
    if (a >= l) return 0;
    char b[16] = {};
    std::memcpy(b, s + a, static_cast<size_t>(std::min(n, l - a)));
    return Entero(b);
}

bool Empieza(const char* s, char a, char b = 0) {
    return s && (s[0] == a || (b && s[0] == b));
}

}  // namespace

// ---- settings -----------------------------------------------------------------------------------

TAjustesNMEA TAjustesNMEA::Lee_Config() {
    TAjustesNMEA a;
    a.min_satelites = Config_LeeInt("TiempoReal", "MINSatellitesPosition", 0);
    a.usa_checksum = Config_LeeBool("TiempoReal", "Use_Checksum_NMEA", true);
    a.comanda = Config_LeeString("TiempoReal", "Comanda_NMEA_MovingMap", "");
    return a;
}

TConexionNMEA::TConexionNMEA(const TConfigPuerto& c)
    : datum(c.datum), offset_altura(c.reservado_num), corrige_geoide(c.altura_elipsoidal),
      ajustes(TAjustesNMEA::Lee_Config()) {}

double Altitud_Presion(double p) {
    const float e = static_cast<float>((p - 260.0) * 0.0012642225031605564);
    const float primero = 3746.0f * e;
    double h = ((((((static_cast<double>(primero) - 15261) * e + 26848) * e - 28086) * e + 21997) * e - 19661) * e +
               10107);
    if (h > 9999) h = 9999;
    if (h < -300) h = -300;
    return h;
}

// ---- reading and building ----------------------------------------------------------------------

TMensajeNMEA::TMensajeNMEA(const char* t) : tipo(t) {
    DString w("GP");
    w << t;
    Anyade_Palabra(w.c_str());
}

int TMensajeNMEA::Calcula_Checksum(const char* bytes, int longitud) {
    if (!bytes) return 0;
    if (longitud < 0) longitud = static_cast<int>(std::strlen(bytes));
    unsigned x = 0;
    for (int i = 0; i < longitud; ++i) x ^= static_cast<unsigned char>(bytes[i]);
    return static_cast<int>(x);
}

bool TMensajeNMEA::Lee(const char* t, TErrorPr& error) {
    return Lee(t, t ? static_cast<int>(std::strlen(t)) : 0, error);
}

bool TMensajeNMEA::Lee(const char* t, int longitud, TErrorPr& error) {
    palabras_.clear();
    tipo = "";
    direccion = "";
    checksum_valido = false;
    checksum_calculado = 0;
    const char* dolar = t ? static_cast<const char*>(std::memchr(t, '$', static_cast<size_t>(longitud))) : nullptr;
    if (!dolar) {
        DString todo;
        if (t) todo.strncpy(t, longitud);
        error = TErrorPr(1, "Wrong NMEA message. ($ symbol not found)", todo.c_str());
        return false;
    }
    const char* raw = dolar + 1;
    const int nraw = longitud - static_cast<int>(raw - t);
    texto.strncpy(raw, nraw);
    int fin = 0;
    while (fin < nraw && raw[fin] != '\r' && raw[fin] != '\n' && raw[fin] != 0) ++fin;
    int asterisco = -1;
    for (int i = 0; i < fin; ++i)
        if (raw[i] == '*') {
            asterisco = i;
            break;
        }
    checksum_texto = "";
    int ncuerpo = fin;
    if (asterisco > 0) {
        const int nchk = std::min(2, fin - asterisco - 1);
        checksum_texto.strncpy(raw + asterisco + 1, nchk);
        ncuerpo = asterisco;
    }
    cuerpo.strncpy(raw, ncuerpo);
    // Every word counts, empty ones and a last one after a final comma included.
    trozos_.assign(raw, static_cast<size_t>(ncuerpo));
    palabras_.push_back(trozos_.data());
    for (size_t i = 0; i < trozos_.size(); ++i)
        if (trozos_[i] == ',') {
            trozos_[i] = 0;
            palabras_.push_back(trozos_.data() + i + 1);
        }
    direccion = Palabra(0);
    // The talker is two letters, or the one "P" of a proprietary sentence ("PMGNWPL" is "MGNWPL").
    if (direccion.strlen() > 3)
        tipo = direccion.SubString(direccion[0] == 'P' ? 1 : 2);
    else
        tipo = direccion;
    if (asterisco < 0) return true;
    if (asterisco > 0 && checksum_texto.strlen() == 2 && std::isxdigit(static_cast<unsigned char>(checksum_texto[0])) &&
        std::isxdigit(static_cast<unsigned char>(checksum_texto[1]))) {
        auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        const int valor = hex(checksum_texto[0]) * 16 + hex(checksum_texto[1]);
        checksum_calculado = Calcula_Checksum(raw, asterisco);
        checksum_valido = valor == checksum_calculado;
        return true;
    }
    DString todo;
    todo.strncpy(t, longitud);
    error = TErrorPr(1, kTextoChecksumNMEA, todo.c_str());
    return false;
}

void TMensajeNMEA::Anyade_Palabra(const char* t) {
    salida_.Inserta(new DString(t ? t : ""));
}

DString& TMensajeNMEA::Nueva_Palabra() {
    DString* p = new DString();
    salida_.Inserta(p);
    return *p;
}

void TMensajeNMEA::Genera(DString& s) const {
    DString cuerpo_salida;
    for (int i = 0; i < salida_.Num_Elem(); ++i) {
        if (i) cuerpo_salida << ',';
        cuerpo_salida << salida_[i + salida_.Base()];
    }
    char chk[4];
    std::snprintf(chk, sizeof chk, "%02X", Calcula_Checksum(cuerpo_salida.c_str(), cuerpo_salida.strlen()) & 0xff);
    s = "$";
    s << cuerpo_salida << '*' << chk << "\r\n";
}

double TMensajeNMEA::Num(int i) const {
    return i >= 0 && i < Num_Palabras() ? Decimal(palabras_[static_cast<size_t>(i)]) : 0.0;
}

int TMensajeNMEA::Ent(int i) const {
    return i >= 0 && i < Num_Palabras() ? Entero(palabras_[static_cast<size_t>(i)]) : 0;
}

// ---- word operations ----------------------------------------------------------------------------

bool TMensajeNMEA::Lee_Coordenada(const char* w, const char* hemisferio, double& grados) {
    if (!w) return false;
    const char* punto = std::strchr(w, '.');
    if (!punto) return false;
    char entero[16] = {};
    const size_t nent = static_cast<size_t>(punto - w);
    if (nent >= sizeof entero) return false;  // no angle has that many digits
    std::memcpy(entero, w, nent);
    const int n = Entero(entero);
    const int g = n / 100;
    const int min_enteros = n - 100 * g;
    // The fraction is a decimal: as many digits as the word has, without overflow.
    double fraccion = 0.0;
    double peso = 0.1;
    for (const char* p = punto + 1; *p >= '0' && *p <= '9'; ++p, peso *= 0.1) fraccion += (*p - '0') * peso;
    double v = g + (min_enteros + fraccion) / 60.0;
    if (hemisferio && (hemisferio[0] == 'S' || hemisferio[0] == 'W')) v = -v;
    grados = v;
    return true;
}

bool TMensajeNMEA::Lee_Posicion(TPuntoCoord& p, const char* lat, const char* ns, const char* lon, const char* ew,
                                int datum) {
    double la, lo;
    if (!Lee_Coordenada(lat, ns, la) || !Lee_Coordenada(lon, ew, lo)) return false;
    if (!(std::fabs(la) <= 90.0) || !(std::fabs(lo) <= 180.0)) return false;
    TPuntoGrados g(lo, la, p.altura);
    p.Grados_a_Coord(g);
    TPuntoCoord::Cambia_Datum(p, datum, -1);
    return true;
}

int TMensajeNMEA::Siglo_Anyo(int anyo) {
    // The century that puts the date between 80 years before and 20 after the device clock's year,
    // the pivot GPS software uses for two-digit years.
    plat::THoraCalendario c;
    const int64_t ms = plat::Hora_UTC_Ms();
    const int actual = plat::FileTime_a_Calendario(plat::kFileTime1970 + ms * 10000, c) ? c.anyo : 2000;
    const int desde = actual - 80;
    return desde + ((anyo - desde) % 100 + 100) % 100;
}

void TMensajeNMEA::Lee_Hora(TTemps& t, const char* hora, const char* fecha) {
    if (!hora || !*hora) {
        if (auto* u = dynamic_cast<TTempsUTC*>(&t))
            u->Set_Ahora();
        else
            t.Set_Ahora();
        return;
    }
    t.hora = Entero_Trozo(hora, 0, 2);
    t.minuto = Entero_Trozo(hora, 2, 2);
    t.segundos = std::strlen(hora) > 4 ? static_cast<float>(Decimal(hora + 4)) : 0.0f;
    if (fecha && *fecha) {
        t.dia = Entero_Trozo(fecha, 0, 2);
        t.mes = Entero_Trozo(fecha, 2, 2);
        // A year word beyond any calendar stays within the integer range.
        const double a = std::strlen(fecha) > 4 ? Decimal(fecha + 4) : 0.0;
        const int anyo = static_cast<int>(std::clamp(a, -1.0e6, 1.0e6));
        t.anyo = anyo >= 0 && anyo < 100 ? Siglo_Anyo(anyo) : anyo;
    }
}

double TMensajeNMEA::Lee_Altitud_GGAM(const char* alt, const char* unidad, const char* geoide, const char* unidad_g) {
    double a = Entero(alt);
    double g = Entero(geoide);
    if (Empieza(unidad, 'F', 'f')) a *= kPie;
    if (Empieza(unidad_g, 'F', 'f')) g *= kPie;
    return a + g;
}

void TMensajeNMEA::Escribe_Grados(double v, DString& numero, DString& hemisferio, bool latitud, int decimales) {
    bool negativo = false;
    if (v < 0) {
        v = -v;
        negativo = true;
    }
    int g = static_cast<int>(v);
    double minutos = (v - g) * 60.0;
    if (decimales < 0) decimales = 3;
    DString m;
    int acarreo = 0;
    Grados_a_String_GMS(m, minutos, decimales, 60, acarreo);
    g += acarreo;
    char b[16];
    std::snprintf(b, sizeof b, latitud ? "%02d" : "%03d", g);
    numero = b;
    numero << m;
    hemisferio = latitud ? (negativo ? "S" : "N") : (negativo ? "W" : "E");
}

void TMensajeNMEA::Escribe_Posicion(const TPuntoCoord& p, DString& lat, DString& ns, DString& lon, DString& ew,
                                    int datum, int decimales) {
    TPuntoGrados g;
    p.Coord_a_Grados(g);
    if (datum >= 0) Transforma_Grados_Datum(g, -1, datum, nullptr);
    Escribe_Grados(g.lat, lat, ns, true, decimales);
    Escribe_Grados(g.lon, lon, ew, false, decimales);
}

void TMensajeNMEA::Escribe_Hora(const TTemps& t, DString& s) {
    char b[32];
    std::snprintf(b, sizeof b, "%02d%02d%06.3f", t.hora, t.minuto, static_cast<double>(t.segundos));
    s = b;
}

void TMensajeNMEA::Genera_Posicion(const char* t, const TDatosGPSActual& f, int decimales) {
    const bool rmc = t && std::strcmp(t, "RMC") == 0;
    const bool ggam = t && std::strcmp(t, "GGAM") == 0;
    salida_.Vacia();
    tipo = rmc ? "RMC" : ggam ? "GGAM" : "GGA";
    Anyade_Palabra(rmc ? "GPRMC" : ggam ? "GPGGAM" : "GPGGA");
    Escribe_Hora(f.hora, Nueva_Palabra());
    if (rmc) Anyade_Palabra("A");
    DString& la = Nueva_Palabra();
    DString& ns = Nueva_Palabra();
    DString& lo = Nueva_Palabra();
    DString& ew = Nueva_Palabra();
    Escribe_Posicion(f.punto, la, ns, lo, ew, -1, decimales < 0 ? 3 : decimales);
    char b[64];
    if (rmc) {
        std::snprintf(b, sizeof b, "%03.1f", f.velocidad / kNudoMs);
        Anyade_Palabra(b);
        std::snprintf(b, sizeof b, "%03.1f", f.rumbo * 180.0 / M_PI);
        Anyade_Palabra(b);
        std::snprintf(b, sizeof b, "%02d%02d%02d", f.hora.dia, f.hora.mes, ((f.hora.anyo % 100) + 100) % 100);
        Anyade_Palabra(b);
        Anyade_Palabra("000.0");
        Anyade_Palabra("E");
        return;
    }
    Anyade_Palabra("1");
    std::snprintf(b, sizeof b, "%d", f.satelites < 0 ? 5 : f.satelites);
    Anyade_Palabra(b);
    Anyade_Palabra("0");
    std::snprintf(b, sizeof b, "%.1f", static_cast<double>(f.punto.altura));
    Anyade_Palabra(b);
    Anyade_Palabra("M");
    Anyade_Palabra("0");
    Anyade_Palabra("M");
    Anyade_Palabra("0");
    Anyade_Palabra("0");
    if (!ggam) return;
    if (f.velocidad < 0)
        Anyade_Palabra("-1");
    else {
        std::snprintf(b, sizeof b, "%.1f", f.velocidad * 3.6);
        Anyade_Palabra(b);
    }
    if (f.rumbo < 0)
        Anyade_Palabra("-1");
    else {
        std::snprintf(b, sizeof b, "%.1f", f.rumbo * 180.0 / M_PI);
        Anyade_Palabra(b);
    }
    Anyade_Palabra(f.etiqueta.c_str());
}

void TMensajeNMEA::Genera_WPL(const TPuntoCoord& p, const char* nombre, int decimales) {
    salida_.Vacia();
    tipo = "WPL";
    Anyade_Palabra("GPWPL");
    DString& la = Nueva_Palabra();
    DString& ns = Nueva_Palabra();
    DString& lo = Nueva_Palabra();
    DString& ew = Nueva_Palabra();
    Escribe_Posicion(p, la, ns, lo, ew, -1, decimales);
    // A name never breaks the sentence: its separators and markers are left out.
    DString& n = Nueva_Palabra();
    for (const char* c = nombre ? nombre : ""; *c; ++c)
        if (*c != ',' && *c != '*' && *c != '$' && *c != '\r' && *c != '\n') n << *c;
}
