// Builds "timezones.dat" from the zone table in text form: one 1580-byte record per zone, in the
// table's order. Usage: generador_timezones <table> <output file>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/dates/zona_horaria.h"
#include "base/files/fichero_kvx.h"
#include "base/strings/unicode.h"

namespace {

// Carriage returns are stripped too, so a table with CRLF line ends reads the same. Blank text
// returns early, which guarantees that the second search finds a character.
std::string Recorta(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Empty cells are kept: "a||b" gives three cells and a trailing bar adds an empty one. The count
// of seven checked in main relies on this.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> r;
    size_t p = 0;
    for (;;) {
        size_t q = linea.find('|', p);
        r.push_back(Recorta(linea.substr(p, q == std::string::npos ? std::string::npos : q - p)));
        if (q == std::string::npos) return r;
        p = q + 1;
    }
}

// The whole text must be a number within the limits, and v is left untouched on failure. An
// overflowing number saturates in strtoll, so the range check rejects it.
bool Entero(const std::string& s, int minimo, int maximo, int& v) {
    if (s.empty()) return false;
    char* fin = nullptr;
    long long x = std::strtoll(s.c_str(), &fin, 10);
    if (*fin || x < minimo || x > maximo) return false;
    v = static_cast<int>(x);
    return true;
}

void Pon_U16(uint8_t* p, unsigned v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Going through unsigned gives the two's complement bytes, low byte first on any host: -60 becomes
// C4 FF FF FF.
void Pon_I32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// A UTF-16 name of at most 255 characters into a 512-byte field.
bool Pon_Nombre(uint8_t* p, const std::string& s) {
    char16_t u[256];
    // The length is measured and checked before anything is written to u. It counts UTF-16 units,
    // so a character outside the basic plane takes two of the 255.
    int n = UTF8_a_UTF16(s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (s.empty() || n <= 0 || n > 255) return false;
    UTF8_a_UTF16(s.data(), static_cast<int>(s.size()), u, 256);
    for (int i = 0; i < n; ++i) Pon_U16(p + 2 * i, u[i]);
    return true;
}

// "month/week/day-of-week hh:mm[:ss[.mmm]]" as a yearly rule, or "-" for none (all zero).
bool Pon_Cambio(uint8_t* p, const std::string& s) {
    // Nothing is written here; the rule is all zero because main clears the record first.
    if (s == "-") return true;
    unsigned mes, semana, dow, h, mi, seg = 0, ms = 0;
    int leidos = 0;
    // %n is not counted in the result, so a full match gives 5, and leidos marks where optional
    // seconds begin.
    if (std::sscanf(s.c_str(), "%u/%u/%u %u:%u%n", &mes, &semana, &dow, &h, &mi, &leidos) != 5) return false;
    const char* resto = s.c_str() + leidos;
    if (*resto) {
        int mas = 0;
        if (std::sscanf(resto, ":%u.%u%n", &seg, &ms, &mas) == 2 && !resto[mas]) {
        } else if (std::sscanf(resto, ":%u%n", &seg, &mas) == 1 && !resto[mas]) {
        } else {
            return false;
        }
    }
    // A negative number read by %u wraps to a huge value, so the upper limits reject it as well.
    if (mes < 1 || mes > 12 || semana < 1 || semana > 5 || dow > 6 || h > 23 || mi > 59 || seg > 59 ||
        ms > 999)
        return false;
    // This is the field order of a Windows SYSTEMTIME, with year 0 for a yearly rule and the week
    // in the day's place: "3/5/0 02:00" gives 0, 3, 0, 5, 2, 0, 0, 0.
    const unsigned campos[8] = {0, mes, dow, semana, h, mi, seg, ms};
    for (int i = 0; i < 8; ++i) Pon_U16(p + 2 * i, campos[i]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <zone table> <timezones.dat>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> datos;
    std::string linea;
    int num_linea = 0;
    while (std::getline(in, linea)) {
        ++num_linea;
        std::string t = Recorta(linea);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> c = Campos(t);
        uint8_t r[kTamRegistroZona] = {};
        int bias = 0, verano = 0;
        bool sin_cambio = c.size() == 7 && c[5] == "-" && c[6] == "-";
        // The count is tested first because the later tests index up to c[6]. Both changes must be
        // given or neither, and the summer bias is zero exactly when there are none: "-" twice
        // with -60 is refused.
        if (c.size() != 7 || !Pon_Nombre(r + kZonaOffNombre, c[0]) ||
            !Pon_Nombre(r + kZonaOffNombreEstandar, c[1]) || !Pon_Nombre(r + kZonaOffNombreVerano, c[2]) ||
            !Entero(c[3], -14 * 60, 12 * 60, bias) || !Entero(c[4], -120, 0, verano) ||
            (c[5] == "-") != (c[6] == "-") || sin_cambio != (verano == 0) ||
            !Pon_Cambio(r + kZonaOffFechaVerano, c[5]) || !Pon_Cambio(r + kZonaOffFechaEstandar, c[6])) {
            std::fprintf(stderr, "%s:%d: bad zone line\n", argv[1], num_linea);
            return 1;
        }
        Pon_I32(r + kZonaOffBias, bias);
        Pon_I32(r + kZonaOffBiasEstandar, 0);
        Pon_I32(r + kZonaOffBiasVerano, verano);
        datos.insert(datos.end(), r, r + kTamRegistroZona);
    }
    // The default zone is a position counted from zero, so the table needs at least kZonaDefecto +
    // 1 records.
    if (datos.size() <= static_cast<size_t>(kZonaDefecto) * kTamRegistroZona) {
        std::fprintf(stderr, "%s: the default zone %d is missing\n", argv[1], kZonaDefecto);
        return 1;
    }
    TFicheroKVX f;
    DString error;
    if (!f.Abre(argv[2], ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error) ||
        !f.GuardaBytes(datos.data(), static_cast<int>(datos.size())) || !f.CierraEx(true, &error)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
