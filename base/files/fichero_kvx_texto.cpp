// The typed and textual side of TFicheroKVX: values as text tokens or little-endian binary, tokens,
// lines with comments, pushed-back characters and byte-order marks. Every storage access goes
// through the virtual operations, so all of this works on files, members and memory alike.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstring>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_base.h"
#include "platform/procesador.h"

namespace {

// Shifts put the low byte first whatever the byte order of the machine: int32_t 258 becomes 02 01
// 00 00. The cast to uint64_t sign-extends a negative value, and the low bytes kept are its two's
// complement form: int16_t -2 becomes FE FF.
template <class T>
void A_Bytes(T v, unsigned char* b) {
    for (size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
}

// The inverse of A_Bytes. Each byte is widened before the shift, as a shift by 56 would not fit an
// int. The final cast brings negative values back: FE FF as int16_t is -2.
template <class T>
T De_Bytes(const unsigned char* b) {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return static_cast<T>(v);
}

bool Es_Blanco(char c) {
    return c == ' ' || c == '\t';
}

// Bytes that end the text of a line.
struct TParadaLinea {
    bool t[256] = {};
    TParadaLinea() {
        // The same five bytes are spelled out in Paradas_32 and in the 16-byte loop of
        // Busca_Parada_Linea. The three must agree, or where a line ends would depend on its
        // length and on the processor.
        t[0] = t[static_cast<unsigned char>('\n')] = t[static_cast<unsigned char>('\r')] =
            t[static_cast<unsigned char>(';')] = t[0xFF] = true;
    }
};
const TParadaLinea kParadaLineaTabla;
const bool* const kParadaLinea = kParadaLineaTabla.t;

#if defined(__x86_64__)
// The stop bytes of a line among 32 bytes as a bit mask, and in alto those above 0x7F. 0xFF is one
// of the latter: plain ASCII blocks skip its compare.
__attribute__((target("avx2"))) inline unsigned Paradas_32(const char* p, unsigned& alto) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i m = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('\n')),
                                                _mm256_cmpeq_epi8(x, _mm256_set1_epi8('\r'))),
                                _mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(';')),
                                                _mm256_cmpeq_epi8(x, _mm256_setzero_si256())));
    unsigned b = static_cast<unsigned>(_mm256_movemask_epi8(m));
    alto = static_cast<unsigned>(_mm256_movemask_epi8(x));
    if (alto)
        b |= static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(0xFF)))));
    return b;
}

// Busca_Parada_Linea over whole blocks of 64 and 32 bytes: the stop found, or where fewer remain.
__attribute__((target("avx2"))) const char* Busca_Parada_32(const char* p, const char* fin, unsigned& alto,
                                                            bool& hallada) {
    uint64_t alto64 = 0;
    for (; fin - p >= 64; p += 64) {
        unsigned h0, h1;
        uint64_t b = Paradas_32(p, h0) | static_cast<uint64_t>(Paradas_32(p + 32, h1)) << 32;
        uint64_t h = h0 | static_cast<uint64_t>(h1) << 32;
        if (b) {
            // b & -b isolates the lowest set bit, and minus 1 turns it into a mask of the bytes
            // below: b = 101000 in binary gives 1000, then 111, so bytes 0 to 2 count and the stop
            // is byte 3. High bytes behind the stop belong to the comment or the next line and
            // must not count.
            alto64 |= h & ((b & -b) - 1);  // the bytes before the first stop
            alto |= alto64 != 0;
            hallada = true;
            return p + __builtin_ctzll(b);
        }
        alto64 |= h;
    }
    alto |= alto64 != 0;
    for (; fin - p >= 32; p += 32) {
        unsigned h;
        if (unsigned b = Paradas_32(p, h)) {
            alto |= h & ((b & -b) - 1);
            hallada = true;
            return p + __builtin_ctz(b);
        }
        alto |= h;
    }
    hallada = false;
    return p;
}

// The functions marked avx2 may run only when this is true: a processor without those instructions
// stops the program on them.
const bool kAvx2 = plat::Tiene_AVX2();
#endif

// The first byte of [p, fin) that ends the text of a line, or fin; ascii tells whether every byte
// before it is below 0x80.
const char* Busca_Parada_Linea(const char* p, const char* fin, bool& ascii) {
    unsigned alto = 0;
#if defined(__x86_64__)
    // Whole blocks at a time: lines are scanned as fast as the line readers of the C library.
    if (kAvx2) {
        bool hallada;
        // Without a stop, p comes back at a tail of fewer than 32 bytes, and alto keeps what the
        // blocks showed. 100 plain bytes go as one block of 64, one of 32 and 4 bytes through the
        // table.
        p = Busca_Parada_32(p, fin, alto, hallada);
        if (hallada) {
            ascii = alto == 0;
            return p;
        }
    }
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), pc = _mm_set1_epi8(';');
    const __m128i ff = _mm_set1_epi8(static_cast<char>(0xFF)), cero = _mm_setzero_si128();
    for (; fin - p >= 16; p += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)),
                                 _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, pc), _mm_cmpeq_epi8(x, ff)),
                                              _mm_cmpeq_epi8(x, cero)));
        unsigned h = static_cast<unsigned>(_mm_movemask_epi8(x));
        if (unsigned b = static_cast<unsigned>(_mm_movemask_epi8(m))) {
            alto |= h & ((b & -b) - 1);
            ascii = alto == 0;
            return p + __builtin_ctz(b);
        }
        alto |= h;
    }
#endif
    for (; p < fin && !kParadaLinea[static_cast<unsigned char>(*p)]; ++p)
        alto |= static_cast<unsigned char>(*p) & 0x80;
    ascii = alto == 0;
    return p;
}

// No byte of [p, p + n) above 0x7F.
bool Es_Ascii(const char* p, size_t n) {
    size_t i = 0;
#if defined(__x86_64__)
    for (; i + 16 <= n; i += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)))) return false;
#endif
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// Fields a calendar date can hold (the null date among them): a stored date outside them is
// damaged, and its seconds could not even be converted for showing.
bool Campos_De_Fecha(const TTemps& t) {
    // Each field is tested by itself, so day 31 passes in any month. Seconds below 61 leave room
    // for a leap second.
    return t.dia >= 0 && t.dia <= 31 && t.mes >= 0 && t.mes <= 12 && t.anyo >= 0 && t.anyo <= 9999 &&
           t.hora >= 0 && t.hora <= 23 && t.minuto >= 0 && t.minuto <= 59 && std::isfinite(t.segundos) &&
           t.segundos >= 0 && t.segundos < 61;
}

}  // namespace

// ---- characters -------------------------------------------------------------------------------

char TFicheroKVX::fgetc() {
    if (!pila_.empty()) {
        char c = pila_.back();
        pila_.pop_back();
        return c;
    }
    return fgetc_dir();
}

// The one-character reader behind the token and line code. The order of the sources is the order
// of the data: characters pushed back first, then the cache, then buffered bytes, and a real read
// last. False means that no character was got, and c is then 0.
bool TFicheroKVX::Lee_Caracter(char& c) {
    if (!pila_.empty()) {
        c = pila_.back();
        pila_.pop_back();
        return true;
    }
    // A byte held in the read cache is a byte of the file.
    if (cache_ && cache_pos_ >= cache_ini_ && cache_pos_ < cache_fin_) {
        c = cache_[cache_pos_++ - cache_ini_];
        return true;
    }
    const char* p;
    int64_t n;
    if (Tramo(p, n)) {
        c = *p;
        Toma(1);
        return true;
    }
    // The transfer itself tells a 0 byte from the end, and a failed read from both.
    if (LeeTokenBin(&c, 1, nullptr, 0)) return true;
    c = 0;
    return false;
}

// Takes buffered bytes up to the first one marked in parada and returns how many, 0 when nothing
// is buffered or a stop comes first. Bytes beyond limite are taken but not kept: with 8 bytes in
// b, a limite of 10 and a run of 5, two are added and 5 returned. ultimo changes only when
// something was taken.
int TFicheroKVX::Toma_Tramo(const bool* parada, std::string& b, size_t limite, char& ultimo) {
    const char* datos;
    int64_t disponibles;
    if (!Tramo(datos, disponibles)) return 0;
    const unsigned char* ini = reinterpret_cast<const unsigned char*>(datos);
    const unsigned char* fin = ini + disponibles;
    const unsigned char* p = ini;
    while (p < fin && !parada[*p]) ++p;
    int n = static_cast<int>(p - ini);
    if (n == 0) return 0;
    if (b.size() < limite)
        b.append(reinterpret_cast<const char*>(ini), std::min(static_cast<size_t>(n), limite - b.size()));
    ultimo = static_cast<char>(p[-1]);
    Toma(n);
    return n;
}

void TFicheroKVX::Unget(char c) {
    pila_.push_back(c);
}

void TFicheroKVX::Unget(const char* texto) {
    if (!texto) return;
    // Pushed from the end backwards, so that the text comes out in reading order: "ab" pushes b,
    // then a.
    for (size_t n = std::strlen(texto); n > 0; --n) pila_.push_back(texto[n - 1]);
}

void TFicheroKVX::Skip(const char* conjunto) {
    char c;
    while (Lee_Caracter(c)) {
        // The test for 0 comes first because strchr would find a zero byte at the end of any set.
        // The first character outside the set goes back for the next reader.
        if (c == 0 || !conjunto || !std::strchr(conjunto, c)) {
            Unget(c);
            return;
        }
    }
}

// Adds to s what comes before fin, and takes fin from the file without storing it. If there is no
// fin, the rest of the data is still read and added, and the result is false.
bool TFicheroKVX::Lee_Str_Hasta(DString& s, char fin) {
    std::string b;
    char c;
    bool hallado = false;
    while (Lee_Caracter(c)) {
        if (c == fin) {
            hallado = true;
            break;
        }
        b.push_back(c);
    }
    s << CDString(b.c_str());
    return hallado;
}

bool TFicheroKVX::Lee_Str_Hasta_alguno(DString& s, const char* conjunto, char& hallado) {
    std::string b;
    char c;
    bool ok = false;
    while (Lee_Caracter(c)) {
        if (c != 0 && conjunto && std::strchr(conjunto, c)) {
            hallado = c;
            ok = true;
            break;
        }
        b.push_back(c);
    }
    s << CDString(b.c_str());
    return ok;
}

// ---- tokens -----------------------------------------------------------------------------------

bool TFicheroKVX::Legible_Texto() const {
    return (flags_ & ABRE_TEXTO) && (flags_ & (ABRE_LECTURA | ABRE_ACTUALIZA));
}

bool TFicheroKVX::get_dato_texto(DString& s) {
    if (!Legible_Texto()) throw "Error en get_dato_texto";
    // Compared in place: this runs once per token.
    const char* a = Separadores.c_str();
    const char* b = sep_texto_.c_str();
    while (*a && *a == *b) ++a, ++b;
    // The loop above stops at the first difference or at the end of both texts, so unequal
    // characters here mean a changed set. sep_listo_ forces the first build, when two empty texts
    // would compare equal.
    if (*a != *b || !sep_listo_) {
        // The separator set is public and may change between reads: rebuild the table when it did.
        sep_texto_ = Separadores.c_str();
        std::memset(sep_tabla_, 0, sizeof sep_tabla_);
        for (const char* p = sep_texto_.c_str(); *p; ++p) sep_tabla_[static_cast<unsigned char>(*p)] = true;
        // A zero byte and the line ends separate tokens whatever Separadores holds, so a token
        // cannot run over a line.
        sep_tabla_[0] = sep_tabla_[static_cast<unsigned char>('\r')] =
            sep_tabla_[static_cast<unsigned char>('\n')] = true;
        sep_listo_ = true;
    }
    const bool* tabla = sep_tabla_;
    auto separa = [tabla](char c) { return tabla[static_cast<unsigned char>(c)]; };
    // A token that lies within the buffered bytes goes straight to the text.
    for (;;) {
        const char* p;
        int64_t n;
        if (!Tramo_Rapido(p, n)) break;
        const char* fin = p + n;
        // With space and comma as separators, "  12,7" puts q at the 1 and r at the comma: two
        // characters are stored, five taken, and the next call starts at the 7.
        const char* q = p;
        while (q < fin && separa(*q)) ++q;
        if (q == fin) {
            Toma_Rapido(n);
            continue;
        }
        const char* r = q + 1;
        while (r < fin && !separa(*r)) ++r;
        if (r == fin) {
            Toma_Rapido(q - p);  // the token goes on past these bytes
            break;
        }
        const int m = static_cast<int>(r - q);
        if (s.IsEmpty()) {
            s.strncpy(q, m);  // stops at a zero byte, which is a separator anyway
        } else {
            // A text that already holds something is extended, which the date reader uses to join
            // two tokens.
            int l = s.strlen();
            s.memcat(l, q, m);
            s[l + m] = 0;
        }
        Toma_Rapido(r + 1 - p);  // with the separator after it
        return true;
    }
    char c;
    do {
        if (!Lee_Caracter(c)) return false;
    } while (separa(c));
    tramo_.clear();
    tramo_.push_back(c);
    char ultimo;
    // Toma_Tramo takes the buffered part of the token; Lee_Caracter then brings the separator or,
    // when the buffer ran out, the next byte of the token. The end of the data closes a token as a
    // separator does.
    for (;;) {
        Toma_Tramo(tabla, tramo_, SIZE_MAX, ultimo);
        if (!Lee_Caracter(c) || separa(c)) break;
        tramo_.push_back(c);
    }
    int l = s.strlen(), n = static_cast<int>(tramo_.size());
    s.memcat(l, tramo_.data(), n);
    s[l + n] = 0;
    return true;
}

// The separator is written even when the text failed, and the result is true only if both went
// through. A Separador of 0 writes none.
bool TFicheroKVX::Escribe_Token(const char* texto, int n) {
    bool ok = PonTokenBin(texto, n, nullptr, 0);
    if (Separador) ok = PonTokenBin(&Separador, 1, nullptr, 0) && ok;
    return ok;
}

// ---- typed values: writing ----------------------------------------------------------------------

namespace {
template <class T>
bool Escribe_Binario(TFicheroKVX& f, T v) {
    unsigned char b[sizeof(T)];
    A_Bytes(v, b);
    return f.PonTokenBin(b, sizeof(T), nullptr, 0);
}
}  // namespace

// A char goes out as one raw byte in both modes, with no separator behind it, and
// operator>>(char&) reads it back the same way, separators included.
TFicheroKVX& TFicheroKVX::operator<<(char v) {
    if (flags_ & (ABRE_TEXTO | ABRE_BINARIO)) PonTokenBin(&v, 1, nullptr, 0);
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(unsigned char v) {
    return *this << static_cast<char>(v);
}

TFicheroKVX& TFicheroKVX::operator<<(int16_t v) {
    if (Modo_Texto()) return *this << static_cast<int32_t>(v);
    if (Modo_Binario()) Escribe_Binario(*this, v);
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(uint16_t v) {
    // Text: as a signed value, as the readers expect.
    if (Modo_Texto()) return *this << static_cast<int32_t>(static_cast<int16_t>(v));
    if (Modo_Binario()) Escribe_Binario(*this, v);
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(int32_t v) {
    if (Modo_Texto()) {
        char b[16];
        // to_chars writes no closing zero, so the length comes from r.ptr. 16 bytes are enough:
        // the longest value, -2147483648, has 11 characters.
        auto r = std::to_chars(b, b + sizeof b, v);
        Escribe_Token(b, static_cast<int>(r.ptr - b));
    } else if (Modo_Binario()) {
        Escribe_Binario(*this, v);
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(uint32_t v) {
    // Text carries the value as signed: 4294967295 goes out as -1, and the cast in the reader
    // turns it back.
    if (Modo_Texto()) return *this << static_cast<int32_t>(v);
    if (Modo_Binario()) Escribe_Binario(*this, v);
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(int64_t v) {
    if (Modo_Texto()) {
        char b[24];
        auto r = std::to_chars(b, b + sizeof b, v);
        Escribe_Token(b, static_cast<int>(r.ptr - b));
    } else if (Modo_Binario()) {
        Escribe_Binario(*this, v);
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(double v) {
    if (Modo_Texto()) {
        // The shortest plain decimal that reads back as the same double (no exponent: the number
        // readers take digits and one decimal point only).
        char b[400];
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
        if (r.ec != std::errc()) {
            b[0] = '0';
            r.ptr = b + 1;
        }
        Escribe_Token(b, static_cast<int>(r.ptr - b));
    } else if (Modo_Binario()) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        Escribe_Binario(*this, u);
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(float v) {
    if (Modo_Texto()) {
        char b[80];
        // Shortest digits for a float, not for the double it would widen to: 0.1f goes out as 0.1.
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
        if (r.ec != std::errc()) {
            b[0] = '0';
            r.ptr = b + 1;
        }
        Escribe_Token(b, static_cast<int>(r.ptr - b));
    } else if (Modo_Binario()) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        Escribe_Binario(*this, u);
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(bool v) {
    if (Modo_Texto())
        Escribe_Token(v ? "1" : "0", 1);
    else if (Modo_Binario())
        Escribe_Binario(*this, static_cast<uint8_t>(v ? 1 : 0));
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(const char* v) {
    if (!v) v = "";
    size_t n = std::strlen(v);
    if (Modo_Texto()) {
        Escribe_Token(v, static_cast<int>(n));
    } else if (Modo_Binario()) {
        // The length prefix holds 16 bits: a longer text cannot be stored and is refused whole.
        if (n > 0xFFFF) {
            Marca_Error_Escritura();
            return *this;
        }
        // The length leaves out the closing zero, which is still written: "AB" becomes 02 00 41 42
        // 00. The check above comes before the first byte, so a refused text leaves no half record
        // behind.
        Escribe_Binario(*this, static_cast<uint16_t>(n));
        PonTokenBin(v, static_cast<int>(n) + 1, nullptr, 0);
    }
    return *this;
}

void TFicheroKVX::SetVersion(uint32_t v) {
    *this << v;
    Version = v;
}

// ---- typed values: reading ----------------------------------------------------------------------

namespace {
// v is touched only after all its bytes arrived, so a failed read leaves the caller's value as it
// was.
template <class T>
bool Lee_Binario(TFicheroKVX& f, T& v) {
    unsigned char b[sizeof(T)];
    if (!f.LeeTokenBin(b, sizeof(T), nullptr, 0)) return false;
    v = De_Bytes<T>(b);
    return true;
}
}  // namespace

TFicheroKVX& TFicheroKVX::operator>>(char& v) {
    if (Modo_Texto()) {
        char c;
        if (Lee_Caracter(c))
            v = c;
        else
            error_lectura_ = true;
    } else if (Modo_Binario()) {
        char c;
        if (LeeTokenBin(&c, 1, nullptr, 0))
            v = c;
        else
            error_lectura_ = true;
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator>>(unsigned char& v) {
    char c = static_cast<char>(v);
    *this >> c;
    v = static_cast<unsigned char>(c);
    return *this;
}

// Text mode reads one token into token_, which must be emptied first because get_dato_texto adds
// to what it is given. The cast to T undoes the signed form of the writers: the token -1 becomes
// 65535 for uint16_t. With no token left, v keeps its value and error_lectura_ is set.
#define QUORV_LEE_ENTERO(T, lectura_texto)                     \
    TFicheroKVX& TFicheroKVX::operator>>(T& v) {               \
        if (Modo_Texto()) {                                    \
            token_ = "";                                       \
            if (get_dato_texto(token_))                        \
                v = static_cast<T>(lectura_texto);             \
            else                                               \
                error_lectura_ = true;                         \
        } else if (Modo_Binario()) {                           \
            if (!Lee_Binario(*this, v)) error_lectura_ = true; \
        }                                                      \
        return *this;                                          \
    }

QUORV_LEE_ENTERO(int16_t, token_.atoi())
QUORV_LEE_ENTERO(uint16_t, token_.atoi())
QUORV_LEE_ENTERO(int32_t, token_.atoi())
QUORV_LEE_ENTERO(uint32_t, token_.atoi())
QUORV_LEE_ENTERO(int64_t, token_.atoi64())
#undef QUORV_LEE_ENTERO

TFicheroKVX& TFicheroKVX::operator>>(double& v) {
    if (Modo_Texto()) {
        token_ = "";
        if (get_dato_texto(token_))
            v = token_.atof();
        else
            error_lectura_ = true;
    } else if (Modo_Binario()) {
        uint64_t u;
        if (Lee_Binario(*this, u))
            std::memcpy(&v, &u, 8);
        else
            error_lectura_ = true;
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator>>(float& v) {
    if (Modo_Texto()) {
        token_ = "";
        if (get_dato_texto(token_))
            v = static_cast<float>(token_.atof());
        else
            error_lectura_ = true;
    } else if (Modo_Binario()) {
        uint32_t u;
        if (Lee_Binario(*this, u))
            std::memcpy(&v, &u, 4);
        else
            error_lectura_ = true;
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator>>(bool& v) {
    if (Modo_Texto()) {
        token_ = "";
        if (get_dato_texto(token_))
            v = token_.atoi() != 0;
        else
            error_lectura_ = true;
    } else if (Modo_Binario()) {
        uint8_t b;
        if (Lee_Binario(*this, b))
            v = b != 0;
        else
            error_lectura_ = true;
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator>>(DString& v) {
    if (Modo_Texto()) {
        // The token is added to what v holds, and DString::Read therefore empties v first. In
        // binary mode the text replaces it.
        if (!get_dato_texto(v)) error_lectura_ = true;
    } else if (Modo_Binario()) {
        uint16_t n;
        if (!Lee_Binario(*this, n)) {
            error_lectura_ = true;
            return *this;
        }
        // The text and its zero must lie within the data before anything is reserved.
        if (static_cast<int64_t>(n) + 1 > FileSize64() - PosActual64()) {
            error_lectura_ = true;
            return *this;
        }
        // n + 1 covers the closing zero, so the next value starts right behind it. An empty text
        // has that byte too, which is why the read comes before the test for n == 0.
        std::string b(static_cast<size_t>(n) + 1, '\0');
        if (!LeeTokenBin(b.data(), n + 1, nullptr, 0)) {
            error_lectura_ = true;
            return *this;
        }
        if (n == 0) {
            v = "";
            return *this;
        }
        v.strncpy(b.data(), n);
        TransformStrCodepage(v);
    }
    return *this;
}

// ---- dates and time differences ---------------------------------------------------------------

TFicheroKVX& TFicheroKVX::operator<<(const TTemps& v) {
    if (Modo_Texto()) {
        DString t;
        v.Fecha_Hora_Mes_Str(t);
        Escribe_Token(t.c_str(), t.strlen());
    } else if (Modo_Binario()) {
        // A fixed record of 28 bytes: a zero field, then dia, mes, anyo, hora and minuto as 32-bit
        // integers at offsets 4 to 20, and the bits of segundos at 24. operator>> uses the same
        // offsets and ignores the first four bytes.
        unsigned char b[28];
        int32_t campos[6] = {0, v.dia, v.mes, v.anyo, v.hora, v.minuto};
        for (int i = 0; i < 6; ++i) A_Bytes(campos[i], b + 4 * i);
        uint32_t u;
        std::memcpy(&u, &v.segundos, 4);
        A_Bytes(u, b + 24);
        PonTokenBin(b, 28, nullptr, 0);
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator>>(TTemps& v) {
    if (Modo_Texto()) {
        DString t;
        if (!get_dato_texto(t)) {
            error_lectura_ = true;
            return *this;
        }
        // A date and its time are two tokens, joined here by a space. The second read is not
        // tested: when the data ends after the date, the parser gets the date alone and decides.
        t << ' ';
        get_dato_texto(t);
        // Parsed into a copy: a text that is no date leaves the value as it was.
        TTemps r;
        if (r.Lee_Fecha_Hora_Mes(t.c_str()) && Campos_De_Fecha(r)) {
            v.dia = r.dia;
            v.mes = r.mes;
            v.anyo = r.anyo;
            v.hora = r.hora;
            v.minuto = r.minuto;
            v.segundos = r.segundos;
        } else {
            error_lectura_ = true;
        }
    } else if (Modo_Binario()) {
        unsigned char b[28];
        if (!LeeTokenBin(b, 28, nullptr, 0)) {
            error_lectura_ = true;
            return *this;
        }
        v.dia = De_Bytes<int32_t>(b + 4);
        v.mes = De_Bytes<int32_t>(b + 8);
        v.anyo = De_Bytes<int32_t>(b + 12);
        v.hora = De_Bytes<int32_t>(b + 16);
        v.minuto = De_Bytes<int32_t>(b + 20);
        uint32_t u = De_Bytes<uint32_t>(b + 24);
        std::memcpy(&v.segundos, &u, 4);
        // The fields are already in v here, so a damaged record cannot keep the old value as text
        // mode does; it becomes the null date.
        if (!Campos_De_Fecha(v)) {
            v.Set_Nulo();
            error_lectura_ = true;
        }
    }
    return *this;
}

TFicheroKVX& TFicheroKVX::operator<<(const TDifTemps& v) {
    return *this << v.segundos;
}

TFicheroKVX& TFicheroKVX::operator>>(TDifTemps& v) {
    return *this >> v.segundos;
}

// ---- lines ------------------------------------------------------------------------------------

int TFicheroKVX::get_linea(DString& s, int maximo) {
    // A maximo of 80 keeps 79 characters, as in a C buffer with its closing zero.
    const int limite = (maximo < 1 ? 20000 : maximo) - 1;
    // A CR, and an LF not behind a CR, end a line.
    auto cuenta = [this](char c) {
        // anterior_ outlives the call and the block, so a CR LF split between two blocks still
        // counts once.
        if (c == '\r' || (c == '\n' && anterior_ != '\r')) ++NumLinea;
        anterior_ = c;
    };
    for (;;) {
        const char* p;
        int64_t n;
        if (!Tramo_Rapido(p, n)) {
            int r = Linea_Por_Caracteres(s, limite);
            if (r == -2) continue;
            return r;
        }
        // The line within the buffered bytes: scanned in place, copied once.
        const char* const fin = p + n;
        const char* q = p;
        for (; q < fin; ++q) {
            if (Es_Blanco(*q))
                anterior_ = *q;
            else if (*q == '\r' || *q == '\n')
                cuenta(*q);
            else
                break;
        }
        if (q == fin) {
            Toma(n);
            continue;
        }
        bool ascii = true;
        // The first byte is looked up by itself, because a stop there means an empty line.
        // Busca_Parada_Linea starts behind it, so its ascii says nothing about *q, which is added
        // further down.
        const char* t =
            kParadaLinea[static_cast<unsigned char>(*q)] ? q : Busca_Parada_Linea(q + 1, fin, ascii);
        if (t == fin) {
            // The line goes on past these bytes.
            Toma(q - p);
            // Just the blanks, already counted, were taken; the line is read again from its first
            // character.
            int r = Linea_Por_Caracteres(s, limite);
            if (r == -2) continue;
            return r;
        }
        const char term = *t;
        // Saved before the line end is counted: linea_leida_ must name the line the text stands
        // on, not the next.
        const int linea = NumLinea;
        // cuenta compares with the character right before. If a CR came before this text and
        // anterior_ still held it, the LF that ends the line would pass for the second half of a
        // CR LF and go uncounted.
        if (t > q) anterior_ = t[-1];
        cuenta(term);
        const char* consumido = t + 1;
        bool comentario_abierto = false;
        if (term == ';') {
            // The line end is taken together with the comment: "x = 1 ;nota" and an LF take 12
            // bytes, and the text kept is the 5 characters "x = 1".
            const char* c = consumido;
            while (c < fin && *c != '\n' && *c != '\r') ++c;
            if (c > consumido) anterior_ = c[-1];
            if (c < fin) {
                cuenta(*c);
                consumido = c + 1;
            } else {
                consumido = fin;
                comentario_abierto = true;
            }
        }
        // What a line keeps is cut at the limit first, then trimmed.
        int largo = static_cast<int>(std::min<int64_t>(t - q, std::max(limite, 0)));
        // Tested before the trim. *q is not a blank, so the trim cannot empty the line, and a
        // returned length of 0 comes from VOID alone.
        const bool vacia = largo == 0;
        ascii = ascii && static_cast<unsigned char>(*q) < 0x80;
        // The scan covered the whole line; high bytes that were cut off must not make the kept
        // part count as non-ASCII.
        if (largo < t - q) ascii = Es_Ascii(q, static_cast<size_t>(largo));
        while (largo > 0 && Es_Blanco(q[largo - 1])) --largo;
        if (!vacia) {
            if (largo == 4 && std::memcmp(q, "VOID", 4) == 0) largo = 0;
            if (largo > 0) {
                s.memcat(0, q, largo);  // the line holds no zero byte
                s[largo] = 0;
                Aplica_Codepage(s, ascii);
            } else {
                s.strncpy(nullptr, 0);
            }
        }
        Toma_Rapido(consumido - p);
        if (comentario_abierto) {
            // The comment goes on past these bytes.
            char c;
            while (Lee_Caracter(c)) {
                if (c == '\n' || c == '\r') {
                    cuenta(c);
                    break;
                }
                anterior_ = c;
            }
        }
        if (vacia) continue;  // a comment-only line
        linea_leida_ = linea;
        return largo;
    }
}

// The slow twin of get_linea, for lines that cross a block, follow pushed-back characters or come
// from data without a buffer. It must keep the same rules for blanks, counting, cutting and VOID,
// or a file would read differently depending on where its blocks end. Returns the length, -1 at
// the end, or -2 for a line without text.
int TFicheroKVX::Linea_Por_Caracteres(DString& s, int limite) {
    auto cuenta = [this](char c) {
        if (c == '\r' || (c == '\n' && anterior_ != '\r')) ++NumLinea;
        anterior_ = c;
    };
    std::string& b = linea_;
    char c;
    bool hay;
    while ((hay = Lee_Caracter(c))) {
        if (Es_Blanco(c))
            anterior_ = c;
        else if (c == '\r' || c == '\n')
            cuenta(c);
        else
            break;
    }
    if (!hay) {
        s.strncpy(nullptr, 0);
        return -1;
    }
    b.clear();
    bool fin = false;
    char term = 0;
    for (;;) {
        if (c == 0 || c == '\n' || c == '\r' || c == ';' || static_cast<unsigned char>(c) == 0xFF) {
            term = c;
            break;
        }
        // Characters beyond limite are read and dropped, so that the rest of a long line does not
        // turn up as the next one.
        if (static_cast<int>(b.size()) < limite) b.push_back(c);
        anterior_ = c;
        Toma_Tramo(kParadaLinea, b, static_cast<size_t>(std::max(limite, 0)), anterior_);
        if (!Lee_Caracter(c)) {
            fin = true;
            break;
        }
    }
    int linea = NumLinea;
    // A last line without a line end is returned like the others but counts nothing.
    if (!fin) cuenta(term);
    if (term == ';') {
        while (Lee_Caracter(c)) {
            if (c == '\n' || c == '\r') {
                cuenta(c);
                break;
            }
            anterior_ = c;
        }
    }
    if (b.empty()) {
        s.strncpy(nullptr, 0);
        return -2;  // a comment-only line
    }
    while (!b.empty() && Es_Blanco(b.back())) b.pop_back();
    if (b == "VOID") b.clear();
    s.strncpy(b.data(), static_cast<int>(b.size()));
    Aplica_Codepage(s, Es_Ascii(b.data(), b.size()));
    linea_leida_ = linea;
    return static_cast<int>(b.size());
}

// Unlike get_linea, it returns empty lines too, takes ';' as ordinary text and leaves NumLinea
// alone. False means that no character was left to read.
bool TFicheroKVX::get_linea_CR(DString& s) {
    s = "";
    std::string b;
    char c;
    bool alguno = false, termino = false;
    while (Lee_Caracter(c)) {
        alguno = true;
        if (c == '\n' || c == '\r') {
            termino = true;
            // CR LF is one line end; any other character starts the next line.
            if (c == '\r') {
                char d;
                if (Lee_Caracter(d) && d != '\n') Unget(d);
            }
            break;
        }
        // Zero and 0xFF bytes are left out of the text instead of ending it.
        if (c == 0 || static_cast<unsigned char>(c) == 0xFF) continue;
        b.push_back(c);
    }
    if (!alguno && !termino) return false;
    size_t i = 0, j = b.size();
    while (i < j && Es_Blanco(b[i])) ++i;
    while (j > i && Es_Blanco(b[j - 1])) --j;
    s = CDString(b.substr(i, j - i).c_str());
    TransformStrCodepage(s);
    return true;
}

int TFicheroKVX::fprintf(const char* formato, ...) {
    char b[2000];
    va_list ap;
    va_start(ap, formato);
    int n = std::vsnprintf(b, sizeof b, formato, ap);
    va_end(ap);
    if (n < 0) return n;
    // vsnprintf returns the length the text needs, without the closing zero: 1999 still fits b,
    // 2000 does not.
    if (n < static_cast<int>(sizeof b)) {
        Escribe_Token(b, n);
        return n;
    }
    // Longer than the buffer: format again in a block of the right size, nothing is cut.
    std::string g(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, formato);
    std::vsnprintf(g.data(), g.size(), formato, ap);
    va_end(ap);
    Escribe_Token(g.data(), n);
    return n;
}

void TFicheroKVX::Lee_Todo_Str(DString& s) {
    s = "";
    std::string b;
    // Pushed-back characters come first in the text. They must leave pila_ before the position is
    // asked for, because the memory file subtracts them: with posicion_ 10, two pushed back and a
    // size of 50, n would be 42 instead of 40 and the read would fail.
    while (!pila_.empty()) {
        b.push_back(pila_.back());
        pila_.pop_back();
    }
    int64_t n = FileSize64() - PosActual64();
    // Lengths are ints from here on, so data that would not fit is refused before its block is
    // reserved; s is then empty.
    if (n > 0x7FFFFFF0 - static_cast<int64_t>(b.size())) {
        error_lectura_ = true;
        return;
    }
    if (n > 0) {
        size_t k = b.size();
        b.resize(k + static_cast<size_t>(n));
        if (!LeeTokenBin(b.data() + k, static_cast<int>(n), nullptr, 0)) {
            error_lectura_ = true;
            b.resize(k);
        }
    }
    s.memcat(0, b.data(), static_cast<int>(b.size()));
    s[static_cast<int>(b.size())] = 0;
    TransformStrCodepage(s);
}

// ---- byte-order marks and code pages ------------------------------------------------------------

bool TFicheroKVX::Lee_BOM() {
    // A mark is looked for only while Codepage_Fitx is -1, so a code page already set is kept.
    // True leaves the position behind the mark; otherwise the bytes read are data and the position
    // goes back.
    if (Codepage_Fitx != -1) return false;
    int64_t p = PosActual64();
    unsigned char a = static_cast<unsigned char>(fgetc_dir());
    if (a == 0xEF) {
        unsigned char b = static_cast<unsigned char>(fgetc_dir());
        unsigned char c = static_cast<unsigned char>(fgetc_dir());
        if (b == 0xBB && c == 0xBF) {
            Codepage_Fitx = 65001;
            return true;
        }
    } else if (a == 0xFF || a == 0xFE) {
        unsigned char b = static_cast<unsigned char>(fgetc_dir());
        if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) {
            Codepage_Fitx = 0;
            return true;
        }
    } else {
        Posicionate64(p);
        return false;
    }
    Posicionate64(p);
    Codepage_Fitx = 0;
    return false;
}

void TFicheroKVX::Guarda_BOM(int codepage) {
    // The mark has a meaning only as the first bytes of the data, so a call at any later position
    // writes nothing.
    if (Resuelve_Codepage(codepage) == 65001 && PosActual64() == 0)
        PonTokenBin("\xEF\xBB\xBF", 3, nullptr, 0);
}

void TFicheroKVX::TransformStrCodepage(DString& s) const {
    int global = GetCodepageGlobal();
    // Nothing is converted while the code page of the file is negative, that is, not set, or when
    // it is already the global one.
    if (Codepage_Fitx < 0 || Codepage_Fitx == global || s.IsEmpty()) return;
    Aplica_Codepage(s, Es_Ascii(s.c_str(), static_cast<size_t>(s.strlen())));
}

// ---- strings through a typed file ---------------------------------------------------------------

int64_t DString::Serialize(TFicheroKVX& f) {
    // The flags of the file choose the direction, so one call serves to load and to save. Both
    // ways return the position where the text starts.
    if (f.Flags() & ABRE_LECTURA) return Read(f);
    int64_t p = f.PosActual64();
    f << c_str();
    return p;
}

int64_t DString::Read(TFicheroKVX& f) {
    int64_t p = f.PosActual64();
    *this = "";
    f >> *this;
    return p;
}
