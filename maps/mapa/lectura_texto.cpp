/*
 * Loads a map text file whole into memory and cuts it into lines, fields and numbers.
 * Lee_Linea_Texto moves a position through the loaded text, and Separa_Campos and Numero then work
 * on the pieces. A_Float and Pixel_Float bring the doubles read into float range before they are
 * kept. Apart from that, a per-thread list of file names, pushed and popped by TEnCadenaLectura,
 * records which files are being read inside one another.
 */
#include "maps/mapa/lectura_texto.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/files/fichero_kvx.h"

bool Lee_Fichero_Texto(const TStringNomFitx& fichero, std::string& texto, DString& error) {
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_BINARIO, &error)) return false;
    int64_t n = f.FileSize64();
    // The limit of 2^30 bytes also keeps the cast to int in the read below from overflowing. An
    // empty file passes and gives an empty text.
    if (n < 0 || n > (int64_t(1) << 30)) {
        error = "File too large: ";
        error += fichero.nom_total();
        return false;
    }
    texto.assign(static_cast<size_t>(n), '\0');
    if (n > 0 && !f.LeeBytes(&texto[0], static_cast<int>(n))) {
        error = "Error reading file ";
        error += fichero.nom_total();
        return false;
    }
    // Text stops at a NUL, as the line reader of text files stops.
    size_t nul = texto.find('\0');
    if (nul != std::string::npos) texto.resize(nul);
    return true;
}

bool Lee_Linea_Texto(const std::string& texto, size_t& pos, std::string& linea) {
    linea.clear();
    // A final line end adds no empty line, but an empty line in the middle counts: "a\n\nb" gives
    // "a", "" and "b", then false.
    if (pos >= texto.size()) return false;
    size_t i = pos;
    while (i < texto.size() && texto[i] != '\n' && texto[i] != '\r') ++i;
    linea.assign(texto, pos, i - pos);
    if (i < texto.size()) {
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        ++i;
    }
    pos = i;
    return true;
}

std::string Recorta(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

std::vector<std::string> Separa_Campos(const std::string& s, char separador, bool vacias) {
    std::vector<std::string> v;
    size_t a = 0;
    for (;;) {
        size_t b = s.find(separador, a);
        std::string c = s.substr(a, b == std::string::npos ? std::string::npos : b - a);
        // A field of blanks alone counts as empty, yet the fields kept are not trimmed. "a,,b"
        // gives two fields, or three with vacias.
        if (vacias || !Recorta(c).empty()) v.push_back(c);
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return v;
}

double Numero(const std::string& s) {
    // strtod reads the locale's decimal point; the files always use '.'.
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    char buf[64];
    size_t n = 0;
    while (p[n] && n + 1 < sizeof buf && (std::strchr("+-0123456789.eE", p[n]) != nullptr)) ++n;
    std::memcpy(buf, p, n);
    buf[n] = 0;
    char* fin = nullptr;
    double v = std::strtod(buf, &fin);
    // Nothing was converted, as with "" or a lone "-".
    if (fin == buf) return 0;
    return v;
}

float A_Float(double v) {
    // NaN fails both comparisons below, so it must be caught first.
    if (std::isnan(v)) return 0.0f;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

float Pixel_Float(double v) {
    // The negated test also catches NaN, which a plain "> 1e9" would let through.
    if (!(std::fabs(v) <= 1e9)) return std::nanf("");
    return static_cast<float>(v);
}

DString Formatea_Texto(const DString& patron, const char* texto) {
    std::string p(patron.c_str());
    size_t k = p.find("%s");
    if (k != std::string::npos) p.replace(k, 2, texto);
    return DString(p.c_str());
}

// ---- the chain of files being read ----------------------------------------------------------------

namespace {

thread_local std::vector<std::string> cadena_lectura;

bool Mismo_Fichero(const std::string& a, const TStringNomFitx& b) {
    return TStringNomFitx(a.c_str()).d_str().Strcmpi(b.nom_total()) == 0;
}

}  // namespace

TEnCadenaLectura::TEnCadenaLectura(const char* fichero) {
    cadena_lectura.emplace_back(fichero);
}

TEnCadenaLectura::~TEnCadenaLectura() {
    // Removes the last entry without looking at its name, so scopes must end in the reverse order
    // of their creation, as local variables do.
    cadena_lectura.pop_back();
}

bool En_Cadena_Lectura(const TStringNomFitx& fichero) {
    // The whole chain is searched, so a loop through other files (A names B, B names A) is found
    // too.
    for (const std::string& s : cadena_lectura)
        if (Mismo_Fichero(s, fichero)) return true;
    return false;
}

int Profundidad_Cadena_Lectura() {
    return static_cast<int>(cadena_lectura.size());
}

bool Ultimo_Cadena_Lectura(const TStringNomFitx& fichero) {
    return !cadena_lectura.empty() && Mismo_Fichero(cadena_lectura.back(), fichero);
}
