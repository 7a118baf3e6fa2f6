// The Garmin D-type records, read and written field by field (little-endian): waypoints, track
// points and headers, route headers and links, date and time, position, PVT and satellites.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/services/servicios.h"
#include "comms/garmin/protocolo_garmin.h"
#include "comms/gps/tiempo_gps.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/iconos_garmin.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// Number passed for the receiver's side of each datum shift; the other side is passed as -1, the
// configured datum.
constexpr int kDatumWGS84 = 0;
constexpr double kSemicirculo = 2147483648.0;  // 2^31 semicircles are 180 degrees
// Seconds from 1970-01-01 to Garmin's epoch, 1989-12-31 00:00 UTC.
constexpr double kEpocaGarmin = 631065600.0;
constexpr int kCodepageGarmin = 1;

[[noreturn]] void Falla(const char* m, const char* d = nullptr) {
    throw TErrorPr(1, m, d);
}
[[noreturn]] void Falla_Numero(const char* m, int n) {
    DString s(m);
    s << n;
    throw TErrorPr(1, s.c_str());
}

// Readers check that the record covers the bytes they take.
void Cubre(const TRegistroGarmin& r, size_t n) {
    // The U and F readers index the bytes without a check of their own, so each parser calls this
    // first with the highest offset it reads plus one. A D304 point, whose last byte read is 22,
    // asks for 23. Longer records pass, and their extra bytes are ignored.
    if (r.bytes.size() < n) {
        DString s("Registro Garmin corto D");
        s << r.tipo << ' ' << static_cast<int>(r.bytes.size());
        Falla(s.c_str());
    }
}
uint8_t U8(const TRegistroGarmin& r, size_t o) {
    return static_cast<uint8_t>(r.bytes[o]);
}
uint32_t U16(const TRegistroGarmin& r, size_t o) {
    return U8(r, o) | (static_cast<uint32_t>(U8(r, o + 1)) << 8);
}
// The low word comes first: bytes 78 56 34 12 give 0x12345678. Working in unsigned keeps the shift
// into the top bit well defined, and the result doesn't depend on the host's byte order. Signed
// fields are cast by the caller.
uint32_t U32(const TRegistroGarmin& r, size_t o) {
    return U16(r, o) | (U16(r, o + 2) << 16);
}
float F32(const TRegistroGarmin& r, size_t o) {
    // The bits are copied because reading them through a cast pointer would break the aliasing
    // rules. The host's float must have the four-byte layout used in the record.
    const uint32_t u = U32(r, o);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
double F64(const TRegistroGarmin& r, size_t o) {
    const uint64_t u = U32(r, o) | (static_cast<uint64_t>(U32(r, o + 4)) << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}
// The mask drops everything above the low byte, which lets P16 and P32 pass shifted values whole.
// The offset isn't checked, so a record must have its full size, as Nuevo_Registro gives it,
// before any field is written.
void P8(TRegistroGarmin& r, size_t o, uint32_t v) {
    r.bytes[o] = static_cast<char>(v & 0xFF);
}
void P16(TRegistroGarmin& r, size_t o, uint32_t v) {
    P8(r, o, v);
    P8(r, o + 1, v >> 8);
}
void P32(TRegistroGarmin& r, size_t o, uint32_t v) {
    P16(r, o, v);
    P16(r, o + 2, v >> 16);
}
void PF32(TRegistroGarmin& r, size_t o, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    P32(r, o, u);
}
// Both ends are included: 10 to 23 fills fourteen bytes.
void Rellena(TRegistroGarmin& r, size_t desde, size_t hasta, uint8_t v) {
    for (size_t i = desde; i <= hasta; ++i) P8(r, i, v);
}

// Degrees (WGS 84) to the configured datum; false when the shift fails or the result is out of range.
bool Pon_Grados(double lat, double lon, TPuntoCoord& p, DString* error) {
    // The altitude already in p takes part in the shift, so callers set it before asking for the
    // position. p receives the new coordinates only on success.
    TPuntoGrados g(lon, lat, p.altura);
    if (!Transforma_Grados_Datum(g, kDatumWGS84, -1, error)) return false;
    // Written as negated comparisons so that NaN is refused too; a plain "greater than" test would
    // let it through. A range failure adds no text to error, which is why callers have a message
    // ready for an empty one.
    if (!(std::fabs(g.lon) <= 180.0) || !(std::fabs(g.lat) <= 90.0)) return false;
    p.Grados_a_Coord(g);
    return true;
}
// A coordinate word is two semicircles wide, and its degrees stand at the top of its cell (a
// positive word reads one unit up, a negative one at its end nearest zero). Sending that top
// truncated moved every position up to two semicircles per round trip, and the drift grew with
// each trip; the centre of the cell reads back into the same word (word 0, reading 0, spans both
// sides of zero).
int32_t Semicirculos(double grados) {
    double s = std::round(grados * (kSemicirculo / 180.0));
    if (std::fabs(s) >= 2.0) s -= 1.0;
    // The clamp keeps the cast inside 32 bits: 180 degrees becomes 2147483648, less 1 is
    // 2147483647, while -180 becomes -2147483649 and is held at -2147483648.
    return static_cast<int32_t>(std::clamp(s, -kSemicirculo, kSemicirculo - 1.0));
}
bool Lee_Semicirculos(const TRegistroGarmin& r, size_t o, TPuntoCoord& p) {
    // The word is made signed before scaling, so 0xC0000000 reads as -90 degrees. Longitude
    // follows four bytes after latitude.
    const double lat = static_cast<int32_t>(U32(r, o)) * (180.0 / kSemicirculo);
    const double lon = static_cast<int32_t>(U32(r, o + 4)) * (180.0 / kSemicirculo);
    return Pon_Grados(lat, lon, p, nullptr);
}
void Escribe_Semicirculos(TRegistroGarmin& r, size_t o, const TPuntoCoord& p) {
    TPuntoGrados g;
    p.Coord_a_Grados(g);
    DString error;
    // A failed shift throws here, before either word has been written.
    if (!Transforma_Grados_Datum(g, -1, kDatumWGS84, &error)) Falla(error.c_str());
    P32(r, o, static_cast<uint32_t>(Semicirculos(g.lat)));
    P32(r, o + 4, static_cast<uint32_t>(Semicirculos(g.lon)));
}

DString Desde_Garmin(const char* t, size_t n) {
    // Passing through c_str ends the text at its first zero byte, whatever n says.
    DString s(std::string(t, n).c_str());
    s.Trim();
    // The label goes on before the conversion, which needs to know the codepage the bytes are in.
    s.SetCodepage(kCodepageGarmin);
    s.ChangeCodepage(-1);
    return s;
}
// The text ends at the first zero or at the field's width, so a field filled to its last byte
// needs no terminator. The padding spaces that Texto_Fijo_Garmin adds go away in the trim.
DString Texto_Fijo_Leido(const TRegistroGarmin& r, size_t o, size_t ancho) {
    const char* p = r.bytes.data() + o;
    size_t n = 0;
    while (n < ancho && p[n]) ++n;
    return Desde_Garmin(p, n);
}
// A zero-terminated text from o, stopping at the record's end; o moves past it.
DString Texto_Variable(const TRegistroGarmin& r, size_t& o) {
    size_t fin = o;
    while (fin < r.bytes.size() && r.bytes[fin]) ++fin;
    DString s = o < r.bytes.size() ? Desde_Garmin(r.bytes.data() + o, fin - o) : DString();
    // Stepping over the terminator lets successive calls walk a run of texts. If the record ends
    // without one, o lands beyond its size and the next call returns an empty text instead of
    // reading past the end.
    o = fin + 1;
    return s;
}
std::string A_Garmin(DString s) {
    s.ChangeCodepage(kCodepageGarmin);
    return std::string(s.c_str());
}
// The text is cut at its first dot, put in capitals and filled with spaces: in a width of 6,
// "berga.wpt" is stored as "BERGA ". It is converted before being measured, so the width counts
// bytes as the receiver gets them. No terminator is written, and longer text loses its end.
void Texto_Fijo_Garmin(TRegistroGarmin& r, size_t o, size_t ancho, DString s) {
    const int punto = s.strchr('.');
    if (punto >= 0) s = s.SubString(0, punto);
    s.A_Mayusculas();
    const std::string t = A_Garmin(s);
    for (size_t i = 0; i < ancho; ++i) r.bytes[o + i] = i < t.size() ? t[i] : ' ';
}
DString Sin_Carpeta_Ni_Extension(const TStringNomFitx& f) {
    return f.nom_fitx_sinext();
}

// Returns the fixed length and leaves in variable the room for trailing texts, or returns -1 for a
// type with no layout here. D109 gives 52 and 165, so its new record has 217 bytes until the
// writer trims it. D202 is all text, so a fixed length of 0 is valid. These are the sizes for
// writing; a reader may accept less, as with D107, built with 65 bytes and read from 59.
int Tamanyo_Fijo(int tipo, int& variable) {
    variable = 0;
    switch (tipo) {
        case 100:
            return 58;
        case 103:
            return 60;
        case 104:
        case 107:
            return 65;
        case 108:
            variable = 165;
            return 48;
        case 109:
            variable = 165;
            return 52;
        case 110:
            variable = 165;
            return 62;
        case 150:
            return 115;
        case 151:
        case 152:
            return 124;
        case 154:
            return 126;
        case 155:
            return 127;
        case 201:
        case 301:
            return 21;
        case 202:
            variable = 30;
            return 0;
        case 210:
            variable = 30;
            return 20;
        case 300:
            return 13;
        case 302:
            return 25;
        case 303:
            return 20;
        case 304:
            return 24;
        case 310:
        case 312:
            variable = 51;
            return 2;
        case 311:
            return 2;
        case 600:
            return 8;
        default:
            return -1;
    }
}

struct TColorIndice {
    int indice;
    // The colour is obtained by a call at each lookup, so the table holds no colour object built
    // at start-up.
    TColorIG (*color)();
};
// Black is missing because it is index 0 and also the fallback of Color_Indice. Dark cyan stands
// at both 5 and 6; the search runs from the top, so a track read with 6 is written back with 5.
const TColorIndice kColores[] = {
    {1, TColoresIG::F_DarkRed},  {2, TColoresIG::F_DarkGreen}, {3, TColoresIG::F_DarkYellow},
    {4, TColoresIG::F_DarkBlue}, {5, TColoresIG::F_DarkCyan},  {6, TColoresIG::F_DarkCyan},
    {7, TColoresIG::F_LtGray},   {8, TColoresIG::F_Gray},      {9, TColoresIG::F_LtRed},
    {10, TColoresIG::F_LtGreen}, {11, TColoresIG::F_Yellow},   {12, TColoresIG::F_LtBlue},
    {13, TColoresIG::F_Magenta}, {14, TColoresIG::F_LtCyan},   {15, TColoresIG::F_White},
};

}  // namespace

// The zero fill matters: the writers set the fields they have values for and leave the others to
// go out as 0.
TRegistroGarmin TProtocoloGarmin::Nuevo_Registro(int tipo) {
    int variable = 0;
    const int fijo = Tamanyo_Fijo(tipo, variable);
    if (fijo < 0) Falla_Numero("Estructura Garmin desconocida D", tipo);
    return TRegistroGarmin(tipo, std::string(static_cast<size_t>(fijo + variable), '\0'));
}

TColorIG TProtocoloGarmin::Color_Indice(int i) {
    for (const TColorIndice& c : kColores)
        if (c.indice == i) return c.color();
    return TColoresIG::F_Black();
}

// Returns 255 when nothing matches. Lee_Cabecera_Track takes that same number as a request for the
// next colour in turn, not as black.
int TProtocoloGarmin::Indice_Color(const TColorIG& c) {
    if (Compara_Colores(c, TColoresIG::F_Black(), 0)) return 0;
    for (const TColorIndice& k : kColores)
        if (Compara_Colores(c, k.color(), 0)) return k.indice;
    return 255;
}

// ---- waypoints -------------------------------------------------------------------------------------

void TProtocoloGarmin::Lee_Baliza_Garmin(const TRegistroGarmin& r, TBaliza& b) {
    const int t = r.tipo;
    // Set before the position is read, because the datum shift uses it, and because formats
    // without an altitude must end with this value.
    b.coord.altura = kSinAltitud;
    // Layout shared by the fixed-text formats: name at 0, position at 6, comment at 18. minimo is
    // as far as the format is read, which can be less than its written size: D155 is built with
    // 127 bytes but 126 suffice.
    auto clasica = [&](size_t minimo) {
        Cubre(r, minimo);
        b.SetSubString(0, Texto_Fijo_Leido(r, 0, 6).c_str());
        b.SetSubString(1, Texto_Fijo_Leido(r, 18, 40).c_str());
        Lee_Semicirculos(r, 6, b.coord);
    };
    // textos is the offset of the first of two zero-terminated texts, and also the least length
    // accepted. The fields before it stand at the same offsets in D108, D109 and D110.
    auto variable = [&](size_t textos) {
        Cubre(r, textos);
        Lee_Semicirculos(r, 24, b.coord);
        const float alt = F32(r, 32);
        // The open range turns away both NaN and the huge number that stands for "no value", such
        // as 1.0e25.
        b.coord.altura = (alt > -1e10f && alt < 1e10f) ? alt : kSinAltitud;
        if (t != 108) {
            const float prof = F32(r, 36);
            // A depth becomes a negative altitude, so 12 is stored as -12. Zero doesn't count as a
            // depth; otherwise the zero bytes that Escribe_Baliza_Garmin leaves at this offset
            // would wipe out the altitude just read.
            if (prof > 0 && prof < 20000) b.coord.altura = -prof;
        }
        b.num_icono = static_cast<int16_t>(U16(r, 4));
        b.SetSubString(2, Nombre_Icono_Garmin(static_cast<int>(U16(r, 4))).c_str());
        size_t o = textos;
        // The name must be read before the comment, since o advances with each call.
        const DString nombre = Texto_Variable(r, o);
        const DString comentario = Texto_Variable(r, o);
        b.SetSubString(0, nombre.c_str());
        b.SetSubString(1, comentario.c_str());
    };
    auto simbolo = [&](int id) { b.SetSubString(2, Nombre_Icono_Garmin(id).c_str()); };
    switch (t) {
        case 100:
            clasica(58);
            break;
        case 103:
            clasica(60);
            b.SetSubString(2, Nombre_Icono_D103(U8(r, 58)).c_str());
            break;
        case 104:
            clasica(64);
            simbolo(static_cast<int>(U16(r, 62)));
            break;
        case 107:
            clasica(59);
            simbolo(U8(r, 58));
            break;
        case 108:
            variable(48);
            break;
        case 109:
            variable(52);
            break;
        case 110:
            variable(62);
            break;
        case 150:
            // D150 has its position at 9 and its comment at 75, so clasica can't serve it. The
            // 16-bit altitude is signed: 0xFFFB reads as -5.
            Cubre(r, 115);
            b.SetSubString(0, Texto_Fijo_Leido(r, 0, 6).c_str());
            b.SetSubString(1, Texto_Fijo_Leido(r, 75, 40).c_str());
            Lee_Semicirculos(r, 9, b.coord);
            b.coord.altura = static_cast<int16_t>(U16(r, 17));
            break;
        case 151:
        case 152:
            clasica(120);
            b.coord.altura = static_cast<int16_t>(U16(r, 118));
            break;
        case 154:
        case 155:
            clasica(126);
            b.coord.altura = static_cast<int16_t>(U16(r, 118));
            simbolo(static_cast<int>(U16(r, 124)));
            break;
        default:
            Falla_Numero("Formato de Balizas desconocido: D", t);
    }
}

// r must come fresh from Nuevo_Registro. The variable formats shorten it to the length used, so it
// can't be filled a second time.
void TProtocoloGarmin::Escribe_Baliza_Garmin(TRegistroGarmin& r, const TBaliza& b) {
    const int t = r.tipo;
    const DString simbolo(b.GetSubString(2).c_str());
    const int id = Id_Garmin_Icono(simbolo.c_str());
    auto clasica = [&]() {
        Texto_Fijo_Garmin(r, 0, 6, b.GetNombreMayus());
        Escribe_Semicirculos(r, 6, b.coord);
        Texto_Fijo_Garmin(r, 18, 40, b.GetDescripcionMayus());
    };
    auto variable = [&](size_t textos) {
        P16(r, 4, static_cast<uint32_t>(id));
        Rellena(r, 6, 9, 0);
        Rellena(r, 10, 23, 0xFF);
        Escribe_Semicirculos(r, 24, b.coord);
        PF32(r, 32, b.coord.altura);
        Rellena(r, 44, 47, ' ');
        // Unlike the fixed formats, these texts keep their case and anything after a dot; only the
        // codepage changes.
        const std::string nombre = A_Garmin(DString(b.GetSubString(0).c_str()));
        const std::string comentario = A_Garmin(DString(b.GetSubString(1).c_str()));
        // Must agree with the variable room that Tamanyo_Fijo gives D108, D109 and D110.
        const size_t sitio = 165;
        // The 6 covers the four zero bytes added below and two to spare, so name and comment may
        // take 159 bytes together. A longer pair is refused, not cut.
        if (sitio < nombre.size() + comentario.size() + 6) Falla("Error 2 in Str_a_GarminVarios");
        std::string texto = nombre;
        texto.push_back('\0');
        texto += comentario;
        texto.push_back('\0');
        texto.append(2, '\0');
        if (texto.size() >= sitio) Falla("Error 1 in Str_a_GarminVarios");
        r.bytes.replace(textos, texto.size(), texto);
        // Drops the unused room so that the packet carries just the texts: a 6-byte name and a
        // 20-byte comment take 30 bytes, and a D108 leaves with 78.
        r.bytes.resize(textos + texto.size());
    };
    switch (t) {
        case 100:
            clasica();
            break;
        case 103:
            clasica();
            P8(r, 58, static_cast<uint32_t>(Id_D103_Icono(simbolo.c_str())));
            P8(r, 59, 0);
            break;
        case 104:
            clasica();
            P16(r, 62, static_cast<uint32_t>(id));
            break;
        case 107:
            clasica();
            P8(r, 58, static_cast<uint32_t>(id));
            break;
        case 108:
            P8(r, 0, 0);
            P8(r, 1, 255);
            P8(r, 2, 0);
            P8(r, 3, 0x60);
            variable(48);
            break;
        case 109:
            P8(r, 0, 1);
            P8(r, 1, 0);
            P8(r, 2, 31);
            P8(r, 3, 0x70);
            Rellena(r, 48, 51, 0xFF);
            variable(52);
            break;
        case 110:
            P8(r, 0, 1);
            P8(r, 1, 0);
            P8(r, 2, 31);
            P8(r, 3, 0x80);
            Rellena(r, 48, 51, 0xFF);
            P8(r, 60, 0);
            P8(r, 61, 0);
            variable(62);
            break;
        case 150:
            Texto_Fijo_Garmin(r, 0, 6, b.GetNombreMayus());
            Escribe_Semicirculos(r, 9, b.coord);
            // The fraction is dropped, so 812.7 goes out as 812.
            P16(r, 17, static_cast<uint32_t>(static_cast<int16_t>(b.coord.altura)));
            Texto_Fijo_Garmin(r, 75, 40, b.GetDescripcionMayus());
            break;
        case 151:
        case 152:
        case 154:
        case 155:
            clasica();
            P16(r, 118, static_cast<uint32_t>(static_cast<int16_t>(b.coord.altura)));
            // D151 and D152 end at byte 123, so the symbol has a place only from D154 on.
            if (t >= 154) P16(r, 124, static_cast<uint32_t>(id));
            if (t == 155) P8(r, 126, 0);
            break;
        default:
            Falla("Formato de Balizas desconocido");
    }
}

// ---- track points and headers -----------------------------------------------------------------------

void TProtocoloGarmin::Lee_Punto_Track(const TRegistroGarmin& r, TPuntVol& p) {
    // Offset of the byte that marks a new segment. It is the last one read in each format, so it
    // also fixes the shortest record accepted.
    size_t nuevo = 0;
    switch (r.tipo) {
        case 300:
            nuevo = 12;
            break;
        case 301:
            nuevo = 20;
            break;
        case 302:
            nuevo = 24;
            break;
        case 303:
            nuevo = 17;
            break;
        case 304:
            nuevo = 22;
            break;
        default:
            Falla_Numero("Error: estructura D3XX desconocida D", r.tipo);
    }
    Cubre(r, nuevo + 1);
    p.coord.altura = kSinAltitud;
    // The flag is raised first and taken back if the position fails, which gives the right state
    // even to a reused point. A bad position doesn't throw; the point keeps its time and altitude.
    p.flags |= kPuntoValido;
    if (!Lee_Semicirculos(r, 0, p.coord)) p.flags &= static_cast<uint8_t>(~kPuntoValido);
    // A stored time of 0 becomes 631065600, one day short of the limit below which
    // Lee_Record_Track marks the track as having no times.
    p.tiempo = U32(r, 8) + kEpocaGarmin;
    if (r.tipo != 300) {
        const float alt = F32(r, 12);
        if (std::fabs(alt) > 1e10f) {
            p.coord.altura = kSinAltitud;
            if (r.tipo >= 303) p.flags &= static_cast<uint8_t>(~kPuntoAltitud1);
        } else {
            p.coord.altura = alt;
        }
        if (r.tipo == 301 || r.tipo == 302) {
            const float prof = F32(r, 16);
            // As with waypoints, depth becomes a negative altitude and replaces the one read
            // before.
            if (prof > 0 && prof < 20000) p.coord.altura = -prof;
        }
        if (r.tipo == 304) {
            const float d = F32(r, 16);
            // -1 stands for an unknown distance, for a negative or a huge value alike.
            p.distancia = (d < 0 || d > 1e10f) ? -1.0f : d;
        }
    }
    // The byte says that a segment starts here, the opposite of Continua.
    p.Set_Continua(U8(r, nuevo) == 0);
}

void TProtocoloGarmin::Escribe_Punto_Track(TRegistroGarmin& r, const TPuntVol& p) {
    const uint32_t nuevo = p.Continua() ? 0 : 1;
    // Negative altitudes, which include the depths stored by Lee_Punto_Track, go out as 0.
    const float alt = p.coord.altura < 0 ? 0.0f : p.coord.altura;
    const uint32_t hora = static_cast<uint32_t>(std::floor(p.tiempo) - kEpocaGarmin);
    switch (r.tipo) {
        case 300:
            Escribe_Semicirculos(r, 0, p.coord);
            P32(r, 8, hora);
            P8(r, 12, 0);
            break;
        case 301:
        case 302:
            Escribe_Semicirculos(r, 0, p.coord);
            // The time goes out as 0 here and in D303; only D300 and D304 carry the point's own.
            // Reading such a point back marks its track as untimed.
            P32(r, 8, 0);
            PF32(r, 12, alt);
            // Garmin's "no value" as depth, so that the altitude reads back as sent.
            PF32(r, 16, 1.0e25f);
            if (r.tipo == 302) PF32(r, 20, 20.0f);
            P8(r, r.tipo == 301 ? 20 : 24, nuevo);
            break;
        case 303:
            Escribe_Semicirculos(r, 0, p.coord);
            P32(r, 8, 0);
            PF32(r, 12, alt);
            P8(r, 17, nuevo);
            break;
        case 304:
            Escribe_Semicirculos(r, 0, p.coord);
            P32(r, 8, hora);
            PF32(r, 12, alt);
            PF32(r, 16, p.distancia);
            P8(r, 20, 0);
            P8(r, 21, 255);
            P8(r, 22, nuevo);
            P8(r, 23, 0);
            break;
        default:
            Falla("Error: estructura D3XX desconocida");
    }
}

void TProtocoloGarmin::Lee_Cabecera_Track(const TRegistroGarmin& r, TVolGPS& t) {
    // D311 has no colour or name, so the 0 stays and the track turns black.
    int color = 0;
    if (r.tipo == 310 || r.tipo == 312) {
        Cubre(r, 2);
        color = U8(r, 1);
        size_t o = 2;
        t.Nombre_Receptor = Texto_Variable(r, o);
    } else if (r.tipo == 311) {
        t.Nombre_Receptor = "";
    } else {
        Falla_Numero("Error, Unknown D31X structure ", r.tipo);
    }
    if (color == 255)
        t.Asigna_Color_Siguiente();
    else
        t.Color = Color_Indice(color);
}

void TProtocoloGarmin::Escribe_Cabecera_Track(TRegistroGarmin& r, const TVolGPS& t) {
    if (r.tipo == 310 || r.tipo == 312) {
        P8(r, 0, 1);
        P8(r, 1, static_cast<uint32_t>(Indice_Color(t.Color)));
        std::string n = A_Garmin(Sin_Carpeta_Ni_Extension(t.nombre));
        // 50 bytes and the terminator fill exactly the 51 that Tamanyo_Fijo reserves.
        if (n.size() > 50) n.resize(50);
        r.bytes.replace(2, n.size(), n);
        r.bytes[2 + n.size()] = 0;
        // Two fixed bytes, the name and its terminator: an 8-byte name makes a record of 11.
        r.bytes.resize(3 + n.size());
    } else if (r.tipo == 311) {
        // The same field receives the number from a course header when tracks are downloaded.
        P16(r, 0, static_cast<uint32_t>(t.Entero_V_A));
    } else {
        Falla_Numero("Error, Unknown D31X structure ", r.tipo);
    }
}

// ---- routes -----------------------------------------------------------------------------------------

void TProtocoloGarmin::Lee_Cabecera_Ruta(const TRegistroGarmin& r, TRuta& ruta) {
    if (r.tipo == 201) {
        Cubre(r, 21);
        ruta.nombre.Set_nom_total(Texto_Fijo_Leido(r, 1, 20));
    } else if (r.tipo == 202) {
        size_t o = 0;
        ruta.nombre.Set_nom_total(Texto_Variable(r, o));
    } else {
        Falla("Error: estructura D20X desconocida");
    }
}

void TProtocoloGarmin::Escribe_Cabecera_Ruta(TRegistroGarmin& r, const TRuta& ruta) {
    const DString nombre = Sin_Carpeta_Ni_Extension(ruta.nombre);
    if (r.tipo == 201) {
        P8(r, 0, 0);
        Texto_Fijo_Garmin(r, 1, 20, nombre);
    } else if (r.tipo == 202) {
        std::string n = A_Garmin(nombre);
        // 29 bytes and the terminator fit the 30 reserved for D202, so the check below passes for
        // any record made by Nuevo_Registro.
        if (n.size() > 29) n.resize(29);
        if (n.size() + 1 > r.bytes.size()) Falla("Error Rellenando D202");
        r.bytes.assign(n);
        r.bytes.push_back('\0');
    } else {
        Falla("Error: estructura D2XX desconocida");
    }
}

// Each link is the same constant record, with nothing taken from the route. Offsets from 20 on lie
// in the variable part, and what isn't written there stays 0.
void TProtocoloGarmin::Escribe_Enlace_Ruta(TRegistroGarmin& r) {
    if (r.tipo != 210) Falla_Numero("Estructura Garmin desconocida D", r.tipo);
    P16(r, 0, 3);
    Rellena(r, 2, 7, 0);
    Rellena(r, 8, 19, 0xFF);
    P8(r, 20, 0);
    P8(r, 21, 0xFF);
    P8(r, 22, 0xFF);
}

// ---- date, position, PVT, satellites ------------------------------------------------------------------

void TProtocoloGarmin::Lee_Fecha_Hora(const TRegistroGarmin& r, TTemps& t) {
    // D601 is read with the D600 layout, while the writer takes D600 alone.
    if (r.tipo != 600 && r.tipo != 601) Falla("Error: estructura D6XX desconocida");
    Cubre(r, 8);
    t.mes = U8(r, 0);
    t.dia = U8(r, 1);
    t.anyo = static_cast<int>(U16(r, 2));
    t.hora = static_cast<int16_t>(U16(r, 4));
    t.minuto = U8(r, 6);
    t.segundos = U8(r, 7);
}

void TProtocoloGarmin::Escribe_Fecha_Hora(TRegistroGarmin& r, const TTemps& t) {
    if (r.tipo != 600) Falla("Error: estructura D6XX desconocida");
    P8(r, 0, static_cast<uint32_t>(t.mes));
    P8(r, 1, static_cast<uint32_t>(t.dia));
    P16(r, 2, static_cast<uint32_t>(t.anyo));
    P16(r, 4, static_cast<uint32_t>(t.hora));
    P8(r, 6, static_cast<uint32_t>(t.minuto));
    // Seconds are truncated, so 59.9 goes out as 59; rounding would produce 60.
    P8(r, 7, static_cast<uint32_t>(static_cast<int>(t.segundos)));
}

void TProtocoloGarmin::Lee_Posicion(const TRegistroGarmin& r, TDatosGPSActual& d, const TPaqueteRx* p) {
    Cubre(r, 16);
    const double lat = F64(r, 0) * 180.0 / M_PI;
    const double lon = F64(r, 8) * 180.0 / M_PI;
    // A latitude this close to 0 is taken as having no position. The negated form catches NaN as
    // well.
    if (!(std::fabs(lat) >= 0.00001)) {
        DString det("Latitud 0!");
        if (p) det << ' ' << p->Descripcion();
        throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(), det.c_str());
    }
    DString error;
    // Working on a copy keeps the current altitude, which this record lacks, and leaves d.punto
    // untouched if the conversion fails.
    TPuntoCoord c = d.punto;
    if (!Pon_Grados(lat, lon, c, &error)) Falla(error.IsEmpty() ? "Latitud fuera de rango" : error.c_str());
    d.punto = c;
}

void TProtocoloGarmin::Lee_PVT(const TRegistroGarmin& r, TDatosGPSActual& d) {
    // Two kinds of record share this method. The satellite one returns early and leaves position,
    // time and validity as they were.
    if (r.tipo == kTipoSatelites) {
        Cubre(r, 84);
        d.Inicia_Satelites_SIRF();
        int usados = 0;
        for (int i = 0; i < 12; ++i) {
            // Twelve entries of seven bytes make the 84 checked above.
            const size_t o = static_cast<size_t>(i) * 7;
            int sv = U8(r, o);
            if (sv == 255) sv = 0;
            const uint32_t senyal = U16(r, o + 1);
            const bool uso = (U8(r, o + 6) & 4) != 0;
            // The factor is 1000/65536, so 32768 gives 500. Zero, and values from 65280 up, count
            // as no signal.
            const double s = (senyal > 0 && senyal < 65280) ? senyal * 0.0152587890625 : 0.0;
            d.Anyade_Satelite_SIRF(sv, U8(r, o + 3), U16(r, o + 4), s, uso);
            if (uso) ++usados;
        }
        // With none in use the count becomes -1, the value the polled mode uses for an unknown
        // number.
        d.satelites = usados ? usados : -1;
        return;
    }
    if (r.tipo / 10 != 80) Falla("Error: Unknown D8XX structure.");
    Cubre(r, 64);
    DString error;
    TPuntoCoord c;
    // Must be in place before Pon_Grados, which passes it to the datum shift.
    c.altura = F32(r, 0) + F32(r, 54);
    const double lat = F64(r, 26) * 180.0 / M_PI;
    const double lon = F64(r, 34) * 180.0 / M_PI;
    if (!Pon_Grados(lat, lon, c, &error))
        Falla(error.IsEmpty() ? "Posicion PVT fuera de rango" : error.c_str());
    d.punto = c;
    // Receivers with the week rollover fault count days 1024 weeks short: put the day count in the
    // week nearest the engine's clock.
    uint32_t dias = U32(r, 60);
    const double ahora = static_cast<double>(plat::Hora_UTC_Ms()) / 1000.0;
    const double dia_base = dias * 86400.0 + kEpocaGarmin;
    // Only a day more than 512 weeks (3584 days) behind the clock is corrected; a nearer or later
    // one stays as received.
    if (dia_base < ahora - 512.0 * kSegundosSemana) {
        const int semana = static_cast<int>(std::floor((dia_base - kEpocaGPS1970) / kSegundosSemana));
        const int completa = Semana_GPS_Completa(semana, ahora);
        // Whole weeks are added, so the day of the week is kept: 1024 missing weeks add 7168 days.
        // The guard keeps a negative difference from wrapping in the unsigned sum.
        if (completa > semana) dias += static_cast<uint32_t>(completa - semana) * 7u;
    }
    const double total = dias * 86400.0 + F64(r, 18) - static_cast<int16_t>(U16(r, 58));
    const double entero = std::floor(total);
    // The whole seconds are set first and the fraction is added afterwards: a total ending in .25
    // sets the second below it and then adds 0.25.
    d.hora.Set_Segundos1970(entero + kEpocaGarmin);
    d.hora.segundos += static_cast<float>(total - entero);
    // Values 0 and 1 mean no usable fix. The position and time are stored all the same, so readers
    // of d must look at this flag.
    d.valido = U16(r, 16) > 1;
    const double este = F32(r, 42), norte = F32(r, 46);
    // Without movement the angle would come from noise, so the course is fixed at a quarter turn
    // and the speed at zero.
    if (std::fabs(este) < 0.00001 && std::fabs(norte) < 0.00001) {
        d.velocidad = 0;
        d.rumbo = static_cast<float>(M_PI / 2);
    } else {
        d.velocidad = static_cast<float>(std::hypot(este, norte));
        // Turns an angle measured from east, counterclockwise, into a course from north,
        // clockwise. Due east gives pi/2; due west gives -pi/2, which the next line brings to
        // 3*pi/2.
        double a = M_PI / 2 - std::atan2(norte, este);
        if (a < 0) a += 2 * M_PI;
        d.rumbo = static_cast<float>(a);
    }
    d.hdop = F32(r, 4);
}
