/*
 * Converts between the text of one coordinate and the digit boxes of a TEntradaCoordenada, keeping
 * no state between calls. Reconoce_Coordenada takes the form from the marks Forma_Coordenada
 * finds, splits the text into words, and keeps that form only if the word count and the hemisphere
 * letter agree with it. Compone_Coordenada goes the other way: it writes the text first and checks
 * the boxes afterwards, so a rejected entry still yields its text beside the error. The form
 * constants 0 to 2 also serve as numbers, from which both derive how many boxes to read.
 */
#include "app/dialogs/coordenada_texto.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/strings/unicode.h"

namespace {

// The code point at s (n bytes left) and the bytes it takes; a byte that starts no UTF-8 sequence
// is its own character, so a single-byte degree sign (0xBA) is read as such. An overlong form is
// no character: "C0 A7" is not an apostrophe.
int Caracter(const char* s, int n, uint32_t& cp) {
    const int k = UTF8_Lee_Caracter_Estricto(s, n, cp);
    // A genuine U+FFFD takes three bytes, so the test on k leaves it as it is and replaces only
    // the mark of an unreadable byte.
    if (cp == 0xFFFD && k == 1) cp = static_cast<unsigned char>(s[0]);
    // At least one byte is taken, or the loops that step by this result would never end.
    return k > 0 ? k : 1;
}

bool Es_Grado(uint32_t cp) {
    return cp == 0xBA || cp == 0xB0;
}

// An empty text or a sign alone is refused.
bool Solo_Digitos(const DString& t, bool con_signo) {
    const char* s = t.c_str();
    if (con_signo && (*s == '-' || *s == '+')) ++s;
    if (!*s) return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

// The box cut to its length and padded with zeros: on the right for a fraction, else on the left
// with a leading minus kept in the first place.
DString Normaliza(const DString& v, int largo, bool fraccion, bool primera) {
    std::string s = v.c_str();
    // The cut must come before the padding: both paddings subtract the size from the length as
    // unsigned numbers, which would wrap for a longer text.
    if (static_cast<int>(s.size()) > largo) s.resize(static_cast<size_t>(largo));
    if (fraccion) {
        s.append(static_cast<size_t>(largo) - s.size(), '0');
        return DString(s.c_str());
    }
    bool menos = false;
    if (primera)
        for (char& c : s)
            if (c == '-') c = '0', menos = true;
    s.insert(0, static_cast<size_t>(largo) - s.size(), '0');
    if (menos && !s.empty()) s[0] = '-';
    return DString(s.c_str());
}

}  // namespace

int Forma_Coordenada(const DString& texto) {
    const char* s = texto.c_str();
    const int n = static_cast<int>(std::strlen(s));
    bool grado = false, minuto = false, segundo = false;
    for (int i = 0; i < n;) {
        uint32_t cp = 0;
        const int k = Caracter(s + i, n - i, cp);
        if (Es_Grado(cp)) grado = true;
        if (cp == '"') segundo = true;
        // A run of apostrophes is read as a whole: one marks minutes, two or more mark seconds.
        if (cp == '\'' && k == 1) {
            int j = i;
            while (j < n && s[j] == '\'') ++j;
            (j - i >= 2 ? segundo : minuto) = true;
            i = j;
            continue;
        }
        i += k;
    }
    // Minutes with seconds settle the form even without a degree sign; the two forms below do need
    // one.
    if (minuto && segundo) return kFormaSegundos;
    if (grado && !minuto && !segundo) return kFormaGrados;
    if (grado && minuto && !segundo) return kFormaMinutos;
    return kFormaValor;
}

void Reconoce_Coordenada(const DString& texto, const DString& grado, TEntradaCoordenada& e) {
    e = TEntradaCoordenada();
    const char* s = texto.c_str();
    const int n = static_cast<int>(std::strlen(s));
    // Every character from 0x80 is one blank; words part at blanks, apostrophes, full stops and
    // double quotes.
    std::vector<std::string> palabras(1);
    for (int i = 0; i < n;) {
        uint32_t cp = 0;
        const int k = Caracter(s + i, n - i, cp);
        const bool corte = cp >= 0x80 || cp == ' ' || cp == '\t' || cp == '\'' || cp == '.' || cp == '"';
        if (corte) {
            // A new word starts only after a filled one, so a run of separators such as the degree
            // sign and a blank parts words once.
            if (!palabras.back().empty()) palabras.emplace_back();
        } else {
            palabras.back().append(s + i, static_cast<size_t>(k));
        }
        i += k;
    }
    // A closing separator, or an empty text, leaves an empty last word that must not be counted.
    if (palabras.back().empty()) palabras.pop_back();
    // This first guess from any N or S in the text stands only when no hemisphere word is accepted
    // below.
    e.latitud = std::strchr(s, 'N') || std::strchr(s, 'S');

    // Words expected in each form, indexed by its constant and counting the hemisphere: 41º 07'
    // 24.4" N gives 41, 07, 24, 4 and N, five in all.
    static const int kPalabras[] = {3, 4, 5};
    int forma = Forma_Coordenada(texto);
    const std::string* hemisferio = nullptr;
    if (forma != kFormaValor) {
        if (static_cast<int>(palabras.size()) != kPalabras[forma]) {
            forma = kFormaValor;
        } else {
            hemisferio = &palabras.back();
            if (*hemisferio != "N" && *hemisferio != "S" && *hemisferio != "E" && *hemisferio != "W") {
                forma = kFormaValor;
                hemisferio = nullptr;
            }
        }
    }
    e.forma = forma;
    // The hemisphere word decides, whatever other letters the text holds.
    if (hemisferio) {
        e.latitud = *hemisferio == "N" || *hemisferio == "S";
        e.hemisferio = *hemisferio == "S" || *hemisferio == "W" ? 1 : 0;
    }
    // A latitude's degrees reach 90 and fit two places; a longitude's reach 180 and need three.
    const int grados = e.latitud ? 2 : 3;
    switch (forma) {
        case kFormaGrados:
            e.largo[0] = grados, e.largo[1] = 7;
            e.ancho_minimo[0] = 0, e.ancho_minimo[1] = 90;
            e.unidades[0] = ".", e.unidades[1] = grado;
            e.fraccion[1] = true;
            break;
        case kFormaMinutos:
            e.largo[0] = grados, e.largo[1] = 2, e.largo[2] = 3;
            e.ancho_minimo[0] = 0, e.ancho_minimo[2] = 50;
            e.unidades[0] = grado, e.unidades[1] = ".", e.unidades[2] = "'";
            e.fraccion[2] = true;
            break;
        case kFormaSegundos:
            e.largo[0] = grados, e.largo[1] = 2, e.largo[2] = 2, e.largo[3] = 1;
            e.ancho_minimo[0] = 40, e.ancho_minimo[1] = 35, e.ancho_minimo[2] = 35, e.ancho_minimo[3] = 25;
            e.unidades[0] = grado, e.unidades[1] = "'", e.unidades[2] = ".", e.unidades[3] = "\"";
            e.fraccion[3] = true;
            break;
        default:
            break;
    }
    // The hemisphere word gets no box, hence one less than the words.
    const int cajas = forma == kFormaValor ? 1 : kPalabras[forma] - 1;
    for (int i = 0; i < 4; ++i) {
        if (e.largo[i] <= 0) continue;
        // A box without a word gets an empty text, which Normaliza fills with zeros.
        const DString v =
            i < cajas && i < static_cast<int>(palabras.size()) ? DString(palabras[i].c_str()) : DString();
        e.valores[i] = Normaliza(v, e.largo[i], e.fraccion[i], i == 0);
    }
}

const char* Letra_Hemisferio(const TEntradaCoordenada& e) {
    if (e.latitud) return e.hemisferio ? "S" : "N";
    return e.hemisferio ? "W" : "E";
}

bool Compone_Coordenada(const TEntradaCoordenada& e, const DString& grado, DString& texto, DString& error) {
    const DString* v = e.valores;
    const char* h = Letra_Hemisferio(e);
    error = "";
    texto = "";
    switch (e.forma) {
        case kFormaGrados:
            texto << v[0] << "." << v[1] << grado << " " << h;
            break;
        case kFormaMinutos:
            texto << v[0] << grado << " " << v[1] << "." << v[2] << "' " << h;
            break;
        case kFormaSegundos:
            // The seconds' mark is the double quote the coordinate reader takes.
            texto << v[0] << grado << " " << v[1] << "' " << v[2] << "." << v[3] << "\" " << h;
            break;
        default: {
            texto = v[0];
            const double x = v[0].atof();
            // The single value may carry a sign and returns here, since it has no hemisphere or
            // further boxes to check.
            if (!Solo_Digitos(v[0], true) || x < -180.0 || x > 180.0) error = "error in coordinates";
            return error.IsEmpty();
        }
    }
    const int cajas = e.forma + 2;
    // The sign is let through in the first box only, so that negative degrees reach the range
    // check below and get its message.
    for (int i = 0; i < cajas; ++i)
        if (!Solo_Digitos(v[i], i == 0)) error = "error in coordinates";
    if (!error.IsEmpty()) return false;
    const int minutos = v[1].atoi();
    double total = v[0].atoi();
    if (e.forma == kFormaGrados) {
        // The digits are a decimal fraction, not a whole number: "5000000" adds 0.5.
        total += DString(DString("0.") + v[1]).atof();
    } else {
        if (minutos < 0 || minutos > 59) error = "error in minutes";
        double m = minutos;
        if (e.forma == kFormaMinutos) {
            m += DString(DString("0.") + v[2]).atof();
        } else {
            const int segundos = v[2].atoi();
            if (error.IsEmpty() && (segundos < 0 || segundos > 59)) error = "error in seconds";
            // The last box counts as tenths of a second. For 41º 07' 24.4" the minutes become
            // 7.40667 and the total about 41.12344.
            m += (segundos + v[3].atoi() / 10.0) / 60.0;
        }
        total += m / 60.0;
    }
    const int grados = v[0].atoi();
    const double limite = e.latitud ? 90.0 : 180.0;
    // Checking the total and not just the degrees lets 90º 00.000' pass as a latitude but not 90º
    // 00.001'. This comes last and replaces an earlier message about minutes or seconds.
    if (grados < 0 || total > limite)
        error = e.latitud ? "error in coordinates (latitud)" : "error in coordinates (longitud)";
    return error.IsEmpty();
}
