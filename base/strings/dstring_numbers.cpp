// Number formatting and parsing of DString: printf-style formatting, number appends and readers.
#include <locale.h>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/strings/coordenada_texto.h"
#include "base/strings/dstring.h"

namespace {

// Text formatted by the C library always uses the "C" conventions, whatever the process locale.
class TLocaleC {
public:
    // uselocale switches the calling thread only and returns the locale it had, which the
    // destructor puts back. Keep the object in a scope that covers just the formatting.
    TLocaleC() : previo_(uselocale(Local())) {}
    ~TLocaleC() { uselocale(previo_); }

private:
    static locale_t Local() {
        // Created once, on first use, and shared by later objects, so it must not be freed while
        // any of them may be active.
        static locale_t l = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return l;
    }
    locale_t previo_;
};

// Shortest decimal text of x that reads back as x, in fixed notation.
int TextoFijo(double x, char* buf, int tam) {
    if (x == 0) x = 0.0;  // no "-0" for a negative zero
    // One byte is held back for the terminator, which to_chars does not write. The callers' 400
    // bytes are enough for any double, since the longest fixed forms stay under 350 characters.
    auto r = std::to_chars(buf, buf + tam - 1, x, std::chars_format::fixed);
    *r.ptr = 0;
    return static_cast<int>(r.ptr - buf);
}

// C-style decimal integer reader: leading white space, optional sign, digits.
int64_t LeeEntero(const char*& p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = (*p++ == '-');
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        // The guard keeps v * 10 + 9 within int64_t. Digits beyond that point are still consumed,
        // but no longer change the value.
        if (v < INT64_MAX / 10) v = v * 10 + (*p - '0');
        ++p;
    }
    return neg ? -v : v;
}

int SaturaInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int ValorHex(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Folding to upper case first lets one subtraction serve both cases: 'f' becomes 'F', 70, and
    // 70 - 55 gives 15.
    if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 32);
    if (u >= '0' && u <= '9') return u - '0';
    return static_cast<unsigned char>(u - 55);
}

// Device-style format for the C library: "I64" is "ll", a lone "l" on an integer conversion is
// dropped, since those arguments are 32-bit.
void TraduceFormato(const char* f, DString& out) {
    out = "";
    while (*f) {
        if (*f != '%') {
            out += *f++;
            continue;
        }
        out += *f++;
        while (*f && std::strchr("-+ #0'123456789.*", *f)) out += *f++;
        if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
            out += "ll";
            f += 3;
        } else if (f[0] == 'l' && f[1] == 'l') {
            out += "ll";
            f += 2;
        } else if (f[0] == 'l' && f[1] && std::strchr("diuxXoc", f[1])) {
            f += 1;
        }
        // The conversion letter is copied here, not by the next pass. For "%%" this takes the
        // second '%' too, which would otherwise start a new conversion.
        if (*f) out += *f++;
    }
}

}  // namespace

// ---- appends ----------------------------------------------------------------------------------

DString& DString::strcatnum(int v) {
    char b[16];
    auto r = std::to_chars(b, b + sizeof b, v);
    // to_chars writes no terminator, so the length comes from the end pointer. The longest int,
    // -2147483648, takes 11 characters.
    AppendBytes(b, static_cast<int>(r.ptr - b));
    return *this;
}

DString& DString::operator<<(int64_t v) {
    char b[24];
    auto r = std::to_chars(b, b + sizeof b, v);
    AppendBytes(b, static_cast<int>(r.ptr - b));
    return *this;
}

// Fixed decimals, truncated: the digits are cut from the shortest decimal form of the value, so a
// value such as 0.3 keeps its last digit instead of losing it to binary error.
DString& DString::operator<<(double x) {
    int d = prec_floatC();
    // A negative precision stands for one decimal.
    if (d < 0) d = 1;
    char buf[400];
    int n = TextoFijo(x, buf, sizeof buf);
    char* punto = static_cast<char*>(std::memchr(buf, '.', static_cast<size_t>(n)));
    int entero = punto ? static_cast<int>(punto - buf) : n;
    if (!(buf[0] == '-' || (buf[0] >= '0' && buf[0] <= '9'))) {  // inf, nan
        AppendBytes(buf, n);
        return *this;
    }
    AppendBytes(buf, entero);
    if (d == 0) return *this;
    char frac[64];
    int disponibles = punto ? n - entero - 1 : 0;
    // Keeps the decimals within frac, which has 64 bytes.
    if (d > 60) d = 60;
    // Decimals that the shortest form lacks are filled with zeros: 2.5 with three decimals gives
    // 2.500, while 2.999 with two is cut to 2.99.
    for (int i = 0; i < d; ++i) frac[i] = i < disponibles ? punto[1 + i] : '0';
    AppendBytes(".", 1);
    AppendBytes(frac, d);
    return *this;
}

void DString::itoa(int v) {
    if (!s_ || clentot() < 10) Incre_A(10, true);
    // strcatnum appends, so the old text has to be cut off first.
    s_[0] = 0;
    strcatnum(v);
}

void DString::Print_Float_Cifras(double v, int cifras) {
    char buf[400];
    TextoFijo(v, buf, sizeof buf);
    int entero = static_cast<int>(std::strcspn(buf, "."));
    // The digits left after the integer part become decimals: 123.456 with 5 digits has 3 before
    // the point, so 2 remain and the result is 123.45. A minus sign counts as one of the
    // characters before the point.
    int dec = cifras - entero;
    if (dec < 0) dec = 0;
    // The double operator takes its decimals from the string's own precision, so that is changed
    // for one append and then restored.
    int guardado = prec_floatC();
    *this = "";
    SetPrecision_Floats(dec);
    *this << v;
    SetPrecision_Floats(guardado);
}

void DString::Print_Float_NoZeros(double v) {
    Print_Float_Cifras(v, 10);
    int n = strlen();
    // Without a decimal point the trailing zeros belong to the integer, and 1234567890 must keep
    // its last one.
    if (!std::memchr(s_, '.', static_cast<size_t>(n))) return;
    while (n > 0 && s_[n - 1] == '0') --n;
    // When all the decimals were zeros the point goes too: 3.000000000 ends as 3.
    if (n > 0 && s_[n - 1] == '.') --n;
    s_[n] = 0;
}

// ---- formatting -------------------------------------------------------------------------------

int DString::Dsprintf(const char* formato, ...) {
    if (!formato) formato = "";
    DString f;
    TraduceFormato(formato, f);
    va_list ap, ap2;
    va_start(ap, formato);
    // The first vsnprintf uses up ap, so a second pass over the same arguments needs its own copy.
    va_copy(ap2, ap);
    int r;
    {
        TLocaleC c;
        char local[1000];
        // r is the full length the text needs, even when local was too small to hold it. The
        // string is assigned only after formatting ends, so an argument may point into its old
        // text.
        r = vsnprintf(local, sizeof local, f.c_str(), ap);
        if (r >= 0 && r < static_cast<int>(sizeof local)) {
            AssignBytes(local, r);
        } else if (r >= 0) {
            // Longer than the scratch buffer: format again into room of the right size.
            char* grande = static_cast<char*>(std::malloc(static_cast<size_t>(r) + 1));
            if (!grande) throw "Error DString: out of memory";
            vsnprintf(grande, static_cast<size_t>(r) + 1, f.c_str(), ap2);
            AssignBytes(grande, r);
            std::free(grande);
        } else {
            // On a formatting error the string is emptied and the negative result is returned to
            // the caller.
            AssignBytes(nullptr, 0);
        }
    }
    va_end(ap2);
    va_end(ap);
    if (!s_) Incre_A(0, true);
    return r;
}

namespace {

// Output of the own formatter: built apart from the string, since an argument may point into it.
class TSalida {
public:
    ~TSalida() {
        // Only a heap block is freed; short outputs never leave the built-in 512 bytes.
        if (p_ != local_) std::free(p_);
    }
    void Pon(const char* t, int n) {
        if (n <= 0) return;
        Reserva(n);
        // Very short pieces, common between conversions, are copied byte by byte instead of
        // through memcpy.
        if (n >= 6) {
            std::memcpy(p_ + n_, t, static_cast<size_t>(n));
            n_ += n;
        } else {
            while (n--) p_[n_++] = *t++;
        }
    }
    void Relleno(int n, char c) {
        if (n <= 0) return;
        Reserva(n);
        std::memset(p_ + n_, c, static_cast<size_t>(n));
        n_ += n;
    }
    const char* Datos() const { return p_; }
    int Largo() const { return n_; }

private:
    void Reserva(int n) {
        if (n_ + n <= cap_) return;
        // Growing to twice the needed size keeps the number of reallocations low when many small
        // pieces are added.
        int nueva = (n_ + n) * 2 + 20;
        char* q = static_cast<char*>(std::malloc(static_cast<size_t>(nueva)));
        if (!q) throw "Error DString: out of memory";
        // The text written so far must be copied before the old block is released.
        std::memcpy(q, p_, static_cast<size_t>(n_));
        if (p_ != local_) std::free(p_);
        p_ = q;
        cap_ = nueva;
    }
    char local_[512];
    char* p_ = local_;
    int n_ = 0;
    int cap_ = sizeof local_;
};

// Digits of a 32-bit value in the given conversion, as the C library writes them.
int Digitos(char c, char largo, int v, char* out) {
    uint32_t u = static_cast<uint32_t>(v);
    // With 'h' only the low 16 bits count, sign-extended for 'd' and zero-extended for the rest:
    // -1 prints as -1 with "hd" but as 65535 with "hu".
    if (largo == 'h') u = (c == 'd') ? static_cast<uint32_t>(static_cast<int>(static_cast<short>(v)))
                                     : static_cast<uint16_t>(v);
    std::to_chars_result r;
    switch (c) {
        case 'd': r = std::to_chars(out, out + 24, static_cast<int32_t>(u)); break;
        case 'u': r = std::to_chars(out, out + 24, u); break;
        case 'o': r = std::to_chars(out, out + 24, u, 8); break;
        default: r = std::to_chars(out, out + 24, u, 16); break;
    }
    int n = static_cast<int>(r.ptr - out);
    // to_chars writes hexadecimal letters in lower case, so 'X' needs this pass.
    if (c == 'X')
        for (int i = 0; i < n; ++i)
            if (out[i] >= 'a') out[i] = static_cast<char>(out[i] - 32);
    return n;
}

}  // namespace

// Each conversion is parsed in the order flags, width, precision, length, letter, and then written
// as padding, prefix, zeros and body. The string itself is touched only at the end, and the return
// value is the length written.
int DString::Dsnprintf(const char* f, ...) {
    if (!f) f = "";
    va_list ap;
    va_start(ap, f);
    TSalida o;
    while (*f) {
        const char* ini = f;
        while (*f && *f != '%') ++f;
        if (f > ini) o.Pon(ini, static_cast<int>(f - ini));
        if (!*f) break;
        ++f;  // '%'
        bool izq = false, ceros = false, mas = false, blanco = false, alt = false;
        // Flags may come in any order and be repeated; an apostrophe is accepted without effect.
        for (;; ++f) {
            if (*f == '-') izq = true;
            else if (*f == '0') ceros = true;
            else if (*f == '+') mas = true;
            else if (*f == ' ') blanco = true;
            else if (*f == '#') alt = true;
            else if (*f == '\'') {
            } else break;
        }
        int ancho = 0;
        if (*f == '*') {
            ancho = va_arg(ap, int);
            // As in C, a negative width passed through '*' means left alignment with the positive
            // width.
            if (ancho < 0) {
                izq = true;
                ancho = -ancho;
            }
            ++f;
        } else {
            while (*f >= '0' && *f <= '9') ancho = ancho * 10 + (*f++ - '0');
        }
        // -1 means that no precision was given, which differs from 0: a '.' without digits gives
        // 0.
        int prec = -1;
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                prec = va_arg(ap, int);
                if (prec < 0) prec = -1;
                ++f;
            } else {
                prec = 0;
                while (*f >= '0' && *f <= '9') prec = prec * 10 + (*f++ - '0');
            }
        }
        char largo = 0;
        if (*f == 'h') {
            largo = 'h';
            ++f;
        } else if (*f == 'l') {
            // "l" and "ll" are accepted, but the integer conversions still take a 32-bit int from
            // the argument list. Pass no 64-bit value here.
            largo = 'l';
            ++f;
            if (*f == 'l') ++f;
        }
        char c = *f;
        if (!c) break;  // a '%' at the very end writes nothing
        ++f;
        if (c == 'D' || c == 'O' || c == 'U') {
            largo = 'l';
            c = static_cast<char>(c + ('a' - 'A'));
        }
        if (c == 'i') c = 'd';

        char texto[64];
        const char* cuerpo = texto;
        int ncuerpo = 0;
        char prefijo[4];
        int nprefijo = 0;
        int cerosExtra = 0;

        if (c == '%') {
            texto[0] = '%';
            ncuerpo = 1;
            ceros = false;
        } else if (c == 'c') {
            texto[0] = static_cast<char>(va_arg(ap, int));
            ncuerpo = 1;
            ceros = false;
        } else if (c == 's') {
            const char* s = va_arg(ap, const char*);
            cuerpo = s ? s : "";
            // With a precision, strnlen stops at that many bytes, so the text needs no terminator
            // within them. A null pointer prints as empty text.
            ncuerpo = s ? (prec >= 0 ? static_cast<int>(strnlen(s, static_cast<size_t>(prec)))
                                     : static_cast<int>(std::strlen(s)))
                        : 0;
            ceros = false;
        } else if (c == 'd' || c == 'u' || c == 'o' || c == 'x' || c == 'X' || c == 'p' || c == 'a') {
            int signo;  // -1, 0, 1
            if (c == 'p') {
                void* p = va_arg(ap, void*);
                ncuerpo = snprintf(texto, sizeof texto, "%p", p);
                signo = p ? 1 : 0;
            } else {
                int v = va_arg(ap, int);
                if (c == 'a') {
                    unsigned u = static_cast<unsigned>(v);
                    // Writes the value as two letters in base 26: 0 gives AA and 27 gives BB,
                    // since 27 / 26 and 27 % 26 are both 1. Values from 0 to 675 stay within A to
                    // Z.
                    texto[0] = static_cast<char>('A' + u / 26);
                    texto[1] = static_cast<char>('A' + u % 26);
                    ncuerpo = 2;
                    signo = 1;
                } else {
                    ncuerpo = Digitos(c, largo, v, texto);
                    if (c == 'd') signo = v < 0 ? -1 : (v > 0 ? 1 : 0);
                    else signo = v != 0 ? 1 : 0;
                }
            }
            // Only a signed value that is not negative gets this character, and '+' wins over the
            // blank when both flags are given.
            if (c == 'd' && signo >= 0 && (mas || blanco)) prefijo[nprefijo++] = mas ? '+' : ' ';
            if (alt && (c == 'x' || c == 'X') && signo != 0) {
                prefijo[nprefijo++] = '0';
                prefijo[nprefijo++] = c;
            }
            int p = prec < 0 ? 1 : prec;
            // An explicit precision of 0 prints no digits at all for a zero value.
            if (p == 0 && signo == 0) ncuerpo = 0;
            // Digits proper: after a leading '-' or "0x".
            int lead = 0;
            if (ncuerpo > 0 && texto[0] == '-') lead = 1;
            else if (ncuerpo > 1 && texto[0] == '0' && (texto[1] == 'x' || texto[1] == 'X')) lead = 2;
            int digitos = ncuerpo - lead;
            // For "%#o" the precision is raised by one to force a leading zero: 8 has the digits
            // 10, so p becomes 3 and the result is 010.
            if (alt && c == 'o' && !(ncuerpo > 0 && texto[0] == '0')) p = digitos + 1;
            cerosExtra = p - digitos;
            if (cerosExtra < 0) cerosExtra = 0;
            // Zero padding is turned into extra zeros here. For "%05d" and -42 the text has 3
            // characters, so 2 zeros are added; with the sign moved into the prefix below, the
            // output is -0042.
            if (!izq && ceros) {
                int total = nprefijo + cerosExtra + ncuerpo;
                if (total < ancho) cerosExtra += ancho - total;
            }
            // The leading '-' or "0x" goes before the inserted zeros.
            if (lead) {
                for (int i = 0; i < lead; ++i) prefijo[nprefijo++] = texto[i];
                cuerpo = texto + lead;
                ncuerpo -= lead;
            }
        } else {
            // An unknown letter is written as itself, without its width, and takes no argument.
            texto[0] = c;
            ncuerpo = 1;
            ancho = 0;
            ceros = false;
        }
        int total = nprefijo + cerosExtra + ncuerpo;
        // Relleno ignores counts of zero or less, so a text wider than the field is written whole.
        if (!izq) o.Relleno(ancho - total, ' ');
        o.Pon(prefijo, nprefijo);
        o.Relleno(cerosExtra, '0');
        o.Pon(cuerpo, ncuerpo);
        if (izq) o.Relleno(ancho - total, ' ');
    }
    va_end(ap);
    int n = o.Largo();
    // Straight into the buffer, grown with spare room as the text needs.
    if (!s_ || clentot() < n + 1) Incre_A(n, true);
    // By now every argument has been read, so overwriting the old text can no longer spoil one
    // that pointed into it.
    std::memcpy(s_, o.Datos(), static_cast<size_t>(n));
    s_[n] = 0;
    return n;
}

// ---- parsing ----------------------------------------------------------------------------------

namespace {

bool Es_Hemisferio(char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; }

void Salta_Blancos(const char*& p) {
    while (*p == ' ' || *p == '\t') ++p;
}

// A degree sign in the engine's code page or in UTF-8, either the ordinal or the ring.
bool Salta_Signo_Grado(const char*& p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == 0xBA || c == 0xB0) {
        ++p;
        return true;
    }
    // Reading p[1] stays inside the text: the current byte is 0xC2, so at worst the next one is
    // the terminator.
    if (c == 0xC2 && (static_cast<unsigned char>(p[1]) == 0xBA || static_cast<unsigned char>(p[1]) == 0xB0)) {
        p += 2;
        return true;
    }
    return false;
}

// Digits with an optional fraction; false when no digit stands there.
bool Lee_Decimal(const char*& p, bool coma, double& v, bool& entero) {
    std::string num;
    while (*p >= '0' && *p <= '9') num += *p++;
    entero = true;
    // The separator is taken only when a digit follows it; in "12." the point stays unread. A
    // fraction without an integer part gets a zero, so ".5" is read as 0.5.
    if (*p == '.' || (coma && *p == ',')) {
        const char* q = p + 1;
        std::string frac;
        while (*q >= '0' && *q <= '9') frac += *q++;
        if (!frac.empty()) {
            p = q;
            entero = false;
            if (num.empty()) num.push_back('0');
            num += '.';
            num += frac;
        }
    }
    if (num.empty()) return false;
    std::from_chars(num.data(), num.data() + num.size(), v);
    return true;
}

}  // namespace

// Returns 1 when a coordinate was read, 0 when the text looks like one but is refused, and -1 when
// it should be read as a plain number. Except on 1, v stays 0.
int Lee_Coordenada_Texto(const char* t, bool coma, double& v) {
    v = 0.0;
    if (!t) return -1;
    const char* p = t;
    Salta_Blancos(p);
    char h1 = 0, h2 = 0;
    if (Es_Hemisferio(*p)) {
        h1 = *p++;
        Salta_Blancos(p);
    }
    char signo = 0;
    if (*p == '-' || *p == '+') signo = *p++;
    double g = 0, m = 0, s = 0;
    bool g_entero = true, m_entero = true, s_entero = true;
    // After a hemisphere letter the text already counts as a coordinate, so a missing number is a
    // refusal and not a plain number.
    if (!Lee_Decimal(p, coma, g, g_entero)) return h1 ? 0 : -1;
    bool marcas = Salta_Signo_Grado(p);
    Salta_Blancos(p);
    int partes = 1;
    if (*p >= '0' && *p <= '9') {
        if (!Lee_Decimal(p, coma, m, m_entero)) return -1;
        partes = 2;
        if (*p == '\'') {
            ++p;
            marcas = true;
        }
        Salta_Blancos(p);
        if (*p >= '0' && *p <= '9') {
            if (!Lee_Decimal(p, coma, s, s_entero)) return -1;
            partes = 3;
            if (p[0] == '\'' && p[1] == '\'') p += 2, marcas = true;
            else if (*p == '"') ++p, marcas = true;
            Salta_Blancos(p);
        }
    }
    if (Es_Hemisferio(*p)) {
        h2 = *p++;
        Salta_Blancos(p);
    }
    // Anything else after the numbers: not a coordinate, the plain reader takes it.
    if (*p) return -1;
    const char h = h1 ? h1 : h2;
    // Without a letter or a degree, minute or second mark, numbers such as "12 30" are left to the
    // plain reader.
    if (!h && !marcas) return -1;
    // Below: a coordinate text, read whole or refused.
    if (h1 && h2) return 0;
    if (h && signo) return 0;
    // Only the last part given may have a fraction, and minutes and seconds must be below 60: "40
    // 30.5 N" is read, "40.5 30 N" is refused.
    if (partes >= 2 && (!g_entero || m >= 60)) return 0;
    if (partes == 3 && (!m_entero || s >= 60)) return 0;
    // No range check: the own file formats carry the raw words of any position, and read them back.
    double a = g + m / 60.0 + s / 3600.0;
    // The sign applies to the finished sum, so "W 3 30" gives -3.5.
    if (h == 'S' || h == 'W' || signo == '-') a = -a;
    v = a;
    return 1;
}

double Datof(const char* t, bool coma) {
    if (!t) return 0.0;
    double coordenada;
    // A refused coordinate ends here as well, with the 0.0 that the reader left; only -1 goes on
    // to the plain number.
    if (Lee_Coordenada_Texto(t, coma, coordenada) >= 0) return coordenada;
    const char* p = t;
    while (*p == ' ') ++p;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    // Integer part as the C reader takes it; the separator is searched in the whole rest.
    const char* q = p;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r')) ++q;
    bool negEntero = false;
    if (*q == '+' || *q == '-') negEntero = (*q++ == '-');
    std::string num;
    while (*q == '0') ++q;
    while (*q >= '0' && *q <= '9') num += *q++;
    // Text without leading digits counts as 0, which also gives from_chars something to read.
    if (num.empty()) num.push_back('0');
    const char* punto = std::strchr(p, '.');
    const char* sep = punto;
    if (coma) {
        const char* c = std::strchr(p, ',');
        // When the comma is allowed, whichever separator comes first wins: "1,234.5" gives 1.234,
        // because the fraction stops at the first character that is not a digit.
        if (c && (!punto || c < punto)) sep = c;
    }
    std::string frac;
    if (sep)
        for (const char* d = sep + 1; *d >= '0' && *d <= '9'; ++d) frac += *d;
    double v = 0;
    if (!negEntero) {
        // One correctly rounded conversion of the whole decimal text.
        std::string todo = num;
        if (!frac.empty()) {
            todo += '.';
            todo += frac;
        }
        std::from_chars(todo.data(), todo.data() + todo.size(), v);
    } else {
        double e = 0, f = 0;
        std::from_chars(num.data(), num.data() + num.size(), e);
        std::string fr("0.");
        fr += frac;
        if (!frac.empty()) std::from_chars(fr.data(), fr.data() + fr.size(), f);
        v = -e + f;
    }
    return neg ? -v : v;
}

double CDString::atof(bool coma) const { return IsEmpty() ? 0.0 : Datof(s_, coma); }

int CDString::atoi() const {
    if (IsEmpty()) return 0;
    // Only a lower-case "0x" selects hexadecimal; the digits after it may be in either case.
    if (s_[0] == '0' && s_[1] == 'x') {
        const char* p = s_ + 2;
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
        uint32_t v = 0;
        bool alguno = false;
        for (;; ++p) {
            char c = *p;
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else break;
            // Higher bits drop out of the unsigned shift, so the last eight digits remain;
            // 0xFFFFFFFF comes back as -1.
            v = (v << 4) | static_cast<uint32_t>(d);
            alguno = true;
        }
        return alguno ? static_cast<int>(v) : 0;
    }
    const char* p = s_;
    // Decimal values outside the int range are clamped to its nearest limit instead of wrapping.
    return SaturaInt(LeeEntero(p));
}

int64_t CDString::atoi64() const {
    if (IsEmpty()) return 0;
    const char* p = s_;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    int n = static_cast<int>(std::strlen(p));
    int64_t v;
    // Up to eight characters are read directly. Longer numbers are split before the last eight:
    // 12345678901 becomes 123 and 45678901, joined as 123 * 100000000 + 45678901.
    if (n <= 8) {
        const char* q = p;
        v = LeeEntero(q);
    } else {
        char cabeza[64];
        // The head is limited to 63 characters so that it fits in cabeza with its terminator.
        int nc = n - 8 < 63 ? n - 8 : 63;
        std::memcpy(cabeza, p, static_cast<size_t>(nc));
        cabeza[nc] = 0;
        const char* q = cabeza;
        const char* r = p + n - 8;
        uint64_t alto = static_cast<uint64_t>(LeeEntero(q));
        uint64_t bajo = static_cast<uint64_t>(LeeEntero(r));
        v = static_cast<int64_t>(alto * 100000000ull + bajo);
    }
    // Negated as unsigned: the lowest value (or a wrapped one) has no signed opposite.
    return neg ? static_cast<int64_t>(0 - static_cast<uint64_t>(v)) : v;
}

int CDString::ahextoi(int) const {
    if (IsEmpty()) return 0;
    const char* p = s_;
    int n = strlen();
    if (n >= 3 && p[0] == '0' && p[1] == 'x') p += 2;
    uint32_t v = 0;
    // Reads to the end of the text without checking the digits; ishex can test them first. Only
    // the last eight digits fit in the result.
    for (; *p; ++p) v = (v << 4) | static_cast<uint32_t>(ValorHex(*p));
    return static_cast<int>(v);
}

// An empty string passes, and a "0x" prefix does not, because 'x' is not a hexadecimal digit.
bool CDString::ishex() const {
    for (const char* p = c_str(); *p; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

bool Disdigit(char c) { return c >= '0' && c <= '9'; }

bool Es_Caracter_Palabra(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Digits only, so a sign or a decimal point fails; an empty string passes.
bool CDString::is_numeric() const {
    for (const char* p = c_str(); *p; ++p)
        if (!Disdigit(*p)) return false;
    return true;
}

// The underscore counts as a word character here, and an empty string passes.
bool CDString::is_alphanumeric() const {
    for (const char* p = c_str(); *p; ++p)
        if (!Es_Caracter_Palabra(*p)) return false;
    return true;
}

// ---- words read as numbers --------------------------------------------------------------------

namespace {

// Takes the text up to the first blank as the word; the rest after that blank stays.
void PrimeraPalabra(DString& s, DString& palabra) {
    palabra = "";
    const char* t = s.c_str();
    const char* b = std::strchr(t, ' ');
    if (!b) {
        palabra = t;
        s = "";
    } else if (b == t) {
        // A blank in first position gives an empty word and clears the whole text.
        s = "";
    } else {
        palabra.strncpy(t, static_cast<int>(b - t));
        // The remainder is copied out first, because b points into the buffer of s that the
        // assignment replaces.
        DString resto(b + 1);
        s = static_cast<const CDString&>(resto);
    }
}

}  // namespace

// Readers can be chained: on "10 20" the first call stores 10 and leaves "20" for the next. With
// no blank left, the string ends empty.
DString& DString::operator>>(short& v) {
    DString w;
    PrimeraPalabra(*this, w);
    v = static_cast<short>(w.atoi());
    return *this;
}

DString& DString::operator>>(int& v) {
    DString w;
    PrimeraPalabra(*this, w);
    v = w.atoi();
    return *this;
}

DString& DString::operator>>(int64_t& v) {
    DString w;
    PrimeraPalabra(*this, w);
    v = w.atoi();
    return *this;
}

DString& DString::operator>>(double& v) {
    DString w;
    PrimeraPalabra(*this, w);
    // A comma is not a decimal separator here, only the point.
    v = w.atof(false);
    return *this;
}

DString& DString::operator>>(float& v) {
    double d;
    *this >> d;
    v = static_cast<float>(d);
    return *this;
}

DString& DString::operator>>(bool& v) {
    // Read before the string is cut; any nonzero integer at the start gives true.
    v = atoi() != 0;
    const char* t = c_str();
    const char* b = std::strchr(t, ' ');
    if (!b || b == t) {
        *this = "";
    } else {
        DString resto(b + 1);
        *this = static_cast<const CDString&>(resto);
    }
    return *this;
}

DString& DString::operator>>(char& v) {
    // Takes the first character and drops all the rest, unlike the number readers, which keep what
    // follows the blank.
    v = (*this)[0];
    *this = "";
    return *this;
}
