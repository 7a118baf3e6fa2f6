/*
 * Turns one monitored packet line into the current fix. Lee_Linea_APRS cuts the line at the first
 * '>' and at the first ':' after it, and the first information character selects the decoder. The
 * decoders read by fixed offsets through TInfo and, except for NMEA sentences, store their result
 * through Pon_Punto. Pregunta_Datos_Actual feeds it lines from the port until one gives a
 * position, the read fails, an error is reported or the user cancels. A decoder's true means that
 * a position was read, while f.valido tells separately whether it is usable.
 */
#include "comms/aprs/protocolo_aprs.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/services/servicios.h"
#include "platform/puerto_serie.h"

namespace {

// Every index is checked against the information before it is read.
struct TInfo {
    // Held by reference, so the string must outlive the TInfo; Lee_Linea_APRS keeps it in a local
    // for that reason.
    const std::string& s;
    // Past the end it gives '\0', which no format test accepts, so decoders can probe a short
    // packet without measuring it first.
    char At(size_t i) const { return i < s.size() ? s[i] : '\0'; }
    bool Digitos(size_t a, size_t n) const {
        for (size_t i = a; i < a + n; ++i)
            if (!(At(i) >= '0' && At(i) <= '9')) return false;
        return true;
    }
    // The decimal number of characters [a, a + n); false when one is no digit or point.
    bool Numero(size_t a, size_t n, double& v) const {
        if (a + n > s.size()) return false;
        v = 0;
        double escala = 0;
        bool alguno = false;
        for (size_t i = a; i < a + n; ++i) {
            const char c = s[i];
            // escala stays 0 until the point and then holds the weight of the last decimal:
            // "03.50" gives 3, then 5 * 0.1, so 3.5. A second point falls through to the refusal.
            // Blanks are skipped without adding a digit, so "30.  " reads as 30, but a field with
            // no digit at all is refused.
            if (c == '.' && escala == 0) {
                escala = 1;
            } else if (c >= '0' && c <= '9') {
                alguno = true;
                if (escala > 0) {
                    escala /= 10;
                    v += (c - '0') * escala;
                } else {
                    v = v * 10 + (c - '0');
                }
            } else if (c != ' ') {
                return false;
            }
        }
        return alguno;
    }
};

// Takes degrees, south and west negative. A negative datum skips the conversion. A point with both
// coordinates nearer to zero than minimo is stored but marked not valid.
void Pon_Punto(TDatosGPSActual& f, double lat, double lon, int datum, double minimo) {
    TPuntoGrados g(lon, lat, -9999);
    f.punto.Grados_a_Coord(g);
    f.punto.altura = -9999;
    if (datum >= 0) TPuntoCoord::Cambia_Datum(f.punto, datum, -1);
    f.valido = !(std::fabs(lon) < minimo && std::fabs(lat) < minimo);
}

// s is the index just before the latitude: degrees at s+1, minutes at s+3, N or S at s+8, symbol
// table at s+9, longitude at s+10 and s+13, E or W at s+18. With s = 0, "!4903.50N/07201.75W"
// gives 49 + 3.5/60 = 49.0583 and -(72 + 1.75/60) = -72.0292. The fix is untouched when false is
// returned, so the caller can try another format.
bool Sin_Comprimir(const TInfo& in, size_t s, TDatosGPSActual& f, int datum) {
    // The size is compared with s before subtracting because size_t would wrap round below zero.
    if (in.s.size() <= s || in.s.size() - s <= 18) return false;
    const char tabla = in.At(s + 9);
    if (tabla != '/' && tabla != '\\') return false;
    double gla, mla, glo, mlo;
    if (!in.Numero(s + 1, 2, gla) || !in.Numero(s + 3, 5, mla) || !in.Numero(s + 10, 3, glo) ||
        !in.Numero(s + 13, 5, mlo))
        return false;
    double lat = gla + mla / 60.0, lon = glo + mlo / 60.0;
    switch (in.At(s + 8)) {
        case 'N':
        case 'n':
            break;
        case 'S':
        case 's':
            lat = -lat;
            break;
        default:
            return false;
    }
    switch (in.At(s + 18)) {
        case 'E':
        case 'e':
            break;
        case 'W':
        case 'w':
            lon = -lon;
            break;
        default:
            return false;
    }
    if (lat > 90 || lon > 180 || lat < -90 || lon < -180) return false;
    Pon_Punto(f, lat, lon, datum, 0.0001);
    return true;
}

// The base-91 value of four characters from a, each less 33.
bool Base91(const TInfo& in, size_t a, double& v) {
    // Most significant character first: "5!!!" is 20, 0, 0, 0, so 20 * 91 * 91 * 91 = 15071420. A
    // missing character arrives as 0 and is refused by the lower limit.
    v = 0;
    for (size_t i = a; i < a + 4; ++i) {
        const int c = static_cast<unsigned char>(in.At(i));
        if (c < 33 || c > 123) return false;
        v = v * 91 + (c - 33);
    }
    return true;
}

// Latitude characters from a, longitude characters from a + 4.
bool Comprimida(const TInfo& in, size_t a, TDatosGPSActual& f) {
    double vla, vlo;
    if (!Base91(in, a, vla) || !Base91(in, a + 4, vlo)) return false;
    // Continuing that value as a latitude: 90 - 15071420 / 380926 = 50.4348. The -1 leaves the
    // point without datum conversion.
    Pon_Punto(f, 90.0 - vla / 380926.0, -180.0 + vlo / 190463.0, -1, 0.0001);
    return true;
}

// Where APRS puts a compressed position: the symbol table at s, a non-digit, then the latitude
// and longitude characters and the symbol code.
bool Comprimida_En(const TInfo& in, size_t s, TDatosGPSActual& f) {
    const char t = in.At(s);
    // The ten characters from s must all be present. A digit here belongs to an uncompressed
    // latitude, so it is not taken for a symbol table.
    if (t == '\0' || (t >= '0' && t <= '9') || in.s.size() < s + 10) return false;
    return Comprimida(in, s + 1, f);
}

// Three ranges of characters carry the same digits, since the range itself carries a flag that
// MicE reads apart: '4', 'E' and 'T' all give 4. Other characters count as 0.
int Digito_MicE(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'J') return c - 'A';
    if (c >= 'P' && c <= 'Y') return c - 'P';
    return 0;
}

bool MicE(const std::string& destino, const TInfo& in, TDatosGPSActual& f) {
    const std::string d = destino.substr(0, destino.find(','));
    if (d.size() <= 5 || in.s.size() <= 3) return false;
    int g[6];
    for (int i = 0; i < 6; ++i) g[i] = Digito_MicE(d[static_cast<size_t>(i)]);
    // Digit pairs are degrees, minutes and hundredths of a minute: "T7RPV4" gives 47 + 20/60 +
    // 64/6000 = 47.344, north because of 'P', with the longitude offset because of 'V', and east
    // because of '4'.
    double lat = g[0] * 10 + g[1] + (g[2] * 10 + g[3]) / 60.0 + (g[4] * 10 + g[5]) / 6000.0;
    // Characters 4 to 6 of the destination: north, the 100 degree offset, west.
    auto alto = [](char c) { return c >= 'P' && c <= 'Z'; };
    if (!alto(d[3])) lat = -lat;
    int grados = static_cast<unsigned char>(in.s[1]) - 28;
    if (alto(d[4])) grados += 100;
    // These two folds must follow the offset: byte 108 gives 80, then 180, then 100; byte 118
    // gives 90, then 190, then 0.
    if (grados >= 180 && grados <= 189)
        grados -= 80;
    else if (grados >= 190 && grados <= 199)
        grados -= 190;
    const int cm = static_cast<unsigned char>(in.s[2]);
    // Bytes from 88 up stand for the minutes from 0: 88 is 0 and 97 is 9, while 38 is 10 and 87 is
    // 59.
    const int minutos = cm < 88 ? cm - 28 : cm - 88;
    const int centesimas = static_cast<unsigned char>(in.s[3]) - 28;
    double lon = grados + minutos / 60.0 + centesimas / 6000.0;
    if (alto(d[5])) lon = -lon;
    if (std::fabs(lat) > 90 || std::fabs(lon) > 180) return false;
    Pon_Punto(f, lat, lon, -1, 0.0);
    // Pon_Punto was given 0.0, which rejects nothing, so the much narrower zero test of this
    // format is applied here.
    f.valido = !(std::fabs(lon) <= 0.000001 && std::fabs(lat) <= 0.000001);
    return true;
}

}  // namespace

bool Lee_Linea_APRS(const char* texto, TDatosGPSActual& f, TErrorPr& error, const TConexionNMEA& conexion) {
    if (!texto) return false;
    // One character beyond the limit is enough to tell a line that is too long, without scanning
    // the rest of the text.
    std::string linea(texto, strnlen(texto, kMaxLineaAPRS + 1));
    if (linea.size() > static_cast<size_t>(kMaxLineaAPRS)) return false;
    while (!linea.empty() && (linea.front() == '\r' || linea.front() == '\n')) linea.erase(0, 1);
    while (!linea.empty() && (linea.back() == '\r' || linea.back() == '\n')) linea.pop_back();
    const size_t mayor = linea.find('>');
    if (mayor == std::string::npos) return false;
    // Label and time are written before any position is found, so they may have changed even when
    // the result is false.
    f.etiqueta = linea.substr(0, mayor).c_str();
    f.hora.Set_Ahora();
    const std::string resto = linea.substr(mayor + 1);
    const size_t dos = resto.find(':');
    if (dos == std::string::npos) return false;
    const std::string destino = resto.substr(0, dos);
    const std::string info = resto.substr(dos + 1);
    const TInfo in{info};
    bool hay = false;
    switch (in.At(0)) {
        case '@':
            // Seven time characters follow the '@', so the position starts at 8. The compressed
            // form is tried only when the uncompressed one is refused.
            hay = Sin_Comprimir(in, 7, f, conexion.datum) || Comprimida_En(in, 8, f);
            break;
        case '!':
        case '=':
            hay = Sin_Comprimir(in, 0, f, conexion.datum) || Comprimida_En(in, 1, f);
            break;
        case ';':
            // Nine name characters, the mark at 10 and seven time characters put the latitude at
            // 18.
            hay = info.size() >= 20 && (info[10] == '*' || info[10] == '_') &&
                  Sin_Comprimir(in, 17, f, conexion.datum);
            break;
        case '$': {
            TMensajeNMEA m;
            if (!m.Lee(linea.c_str(), static_cast<int>(linea.size()), error)) {
                // The error is cleared so that Pregunta_Datos_Actual, which stops on any error
                // text, just passes on to the next line.
                error = TErrorPr();
                return false;
            }
            hay = m.Lee_Datos_Posicion(f, conexion, "");
            break;
        }
        case '`':
        case '\'':
            hay = MicE(destino, in, f);
            break;
        default:
            hay = info.size() > 13 && info[13] == '}' && Comprimida(in, 1, f);
            break;
    }
    if (!hay) return false;
    f.texto_extra1 = info.size() > 19 ? info.substr(19).c_str() : "";
    f.sentencia_posicion = linea.c_str();
    return true;
}

// Only prepares the port; nothing is exchanged, so true does not show that a controller is
// attached.
bool TProtocolo_APRS::ConectaP(TContextoComm&, TPuertoCom& port, TIdentidadGPS&, int, bool, TErrorPr&) {
    port.Pon_Intervalo_RX(300);
    port.Funcion_Linea(plat::kPonDTR);
    port.Funcion_Linea(plat::kPonRTS);
    return true;
}

bool TProtocolo_APRS::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int, TErrorPr& error,
                                            TContextoComm& ctx) {
    const TConexionNMEA conexion(port.config);
    TDatosGPSActual& f = l.Actual();
    for (;;) {
        std::string linea;
        int pos = 0;
        if (!Lee_Linea(port, linea, pos, error, false, 8, 0)) return false;
        // Shorter lines are dropped without being shown as received or rejected, but the cancel
        // test below still runs for them.
        if (linea.size() > 6) {
            Pon_Texto_Recibido(linea.c_str());
            if (Lee_Linea_APRS(linea.c_str(), f, error, conexion)) return true;
            if (!error.Texto.IsEmpty()) return false;
            Pon_Texto_Rechazado(linea.c_str());
        }
        if (ctx.Cancelado()) {
            error = TErrorPr(1, Texto_Idioma("Comunicaciones", 8).c_str(), "");
            return false;
        }
    }
}

void TProtocolo_APRS::Lista_Baudios(Vector<int>& lista, int& defecto, DString&) {
    for (int b : {1200, 2400, 4800, 9600}) lista.Anyade(&b);
    defecto = 4800;
}

TProtocolo* Nuevo_Protocolo_APRS() {
    return new TProtocolo_APRS();
}
