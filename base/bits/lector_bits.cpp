/*
 * Reads bit fields and expands packed integer series. Lee_Serie reads a short header, picks the
 * coding it names and writes the values in order, handing the dictionary coding to
 * Serie_Diccionario. Both take their fields through Campo, which turns a read past the end into an
 * exception, whereas Lee_Entero_Corto and Lee_Delta leave fuera for their caller to test.
 */
#include "base/bits/lector_bits.h"

#include <cstring>
#include <vector>

namespace {

uint32_t Palabra_LE(const uint32_t* p) {
    unsigned char b[4];
    std::memcpy(b, p, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

uint32_t Mascara(int n) {
    // Shifting a 32-bit value by 32 is undefined, so the full width is a separate case.
    return n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u);
}

// Number of bits needed to write v (v >= 1).
int Longitud_Bits(int64_t v) {
    int n = 0;
    while (v > 0) {
        v >>= 1;
        ++n;
    }
    return n;
}

}  // namespace

int64_t TLectorBits::Bits_Restantes() const {
    if (!word || !fin || word >= fin) return 0;
    // With two words left and bit at 5, this gives 59.
    return static_cast<int64_t>(fin - word) * 32 - bit;
}

int TLectorBits::Lee_Palabra(int n) {
    if (n == 0) return 0;
    if (n < 0 || bit < 0 || n > 32 - bit) throw ERROR_BITS_ANCHO;
    if (!word || !fin || word >= fin) {
        fuera = true;
        return 0;
    }
    uint32_t v = (Palabra_LE(word) >> bit) & Mascara(n);
    bit += n;
    // The width check keeps bit at 32 or less, so the word is left exactly when it is used up.
    if (bit == 32) {
        ++word;
        bit = 0;
    }
    return static_cast<int>(v);
}

void Falla_Ancho_Bits() { throw ERROR_BITS_ANCHO; }

int TLectorBits::Lee_Entero_Corto() {
    int v = Lee(4, false);
    if (v <= 7) return v;
    // A 4-bit 5 is the value 5; a 4-bit 9 means that the value is in the next 9 bits.
    return Lee(v, false);
}

int TLectorBits::Lee_Delta(int anterior) {
    // Unsigned arithmetic lets the sums wrap at the limits of int. If the 2-bit code itself is
    // missing it reads as 0 and the result is previous + 1, so fuera must be tested before using
    // it.
    uint32_t p = static_cast<uint32_t>(anterior);
    switch (Lee(2, false)) {
        case 0:
            return static_cast<int>(p + 1u);
        case 1:
            return static_cast<int>(p - 1u);
        case 2:
            return static_cast<int>(p + static_cast<uint32_t>(Lee(12, true)));
        default:
            return Lee(24, false);
    }
}

namespace {

// A field of a series: one the data does not hold ends the series.
inline int Campo(TLectorBits& r, int n, bool con_signo) {
    int v = r.Lee(n, con_signo);
    // Since fuera stays set, a reader that has already failed throws here even if this field could
    // be read.
    if (r.fuera) throw ERROR_BITS_FIN;
    return v;
}

// Sums wrap like the 32-bit words they came from.
int32_t Suma(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Expands an LZW-style coding: codes below K are single elements, and each later code names an
// earlier string plus one element. P holds the previous string and S the current one.
void Serie_Diccionario(TLectorBits& r, TSerieEnteros& s, int B, int D) {
    const bool sig = s.con_signo != 0;
    const int32_t n = s.count;
    constexpr int kMaxCadena = 500;
    int64_t lo = Campo(r, B, sig);
    int64_t hi = Campo(r, B, sig);
    int64_t c = sig ? static_cast<int64_t>(Campo(r, B, sig)) : lo;
    // Unsigned with lo 10 and hi 12, K is 3: codes 0 to 2 stand for 10 to 12, and dictionary
    // entries start at code 3.
    const int64_t K = sig ? hi - c + 1 : hi - lo + 1;
    if (K < 0) throw "Codigo invalido";
    const int64_t desplaza = (lo == c) ? 0 : c;  // a single-element code k stands for k + desplaza

    // Dictionary entries kept end to end in one pool.
    struct Entrada {
        int64_t inicio;
        int32_t len;
    };
    std::vector<int64_t> pool;
    std::vector<Entrada> dicc;
    int64_t total = 0;

    int64_t v = static_cast<uint32_t>(Campo(r, D, false));
    s.valores[0] = static_cast<int32_t>(v + c);
    int32_t escritos = 1;
    std::vector<int64_t> P{v + desplaza}, S;
    int64_t siguiente = K;
    while (escritos < n) {
        // The width follows the growing dictionary: 3 bits while siguiente is 6, 4 bits once it is
        // 7.
        int ancho = Longitud_Bits(siguiente + 1);
        int64_t x = static_cast<uint32_t>(Campo(r, ancho, false));
        if (x < K) {
            S.assign(1, x + desplaza);
        } else if (x < siguiente) {
            const Entrada& e = dicc[static_cast<size_t>(x - K)];
            S.assign(pool.begin() + e.inicio, pool.begin() + e.inicio + e.len);
        } else if (x == siguiente) {
            if (static_cast<int>(P.size()) + 1 > kMaxCadena) throw "Algo 5 Buffer Overflow";
            // This code names the entry about to be added, which must be the previous string plus
            // its own first element. After a first code 0, code 3 with K = 3 gives the string 0,
            // 0.
            S = P;
            S.push_back(P[0]);
        } else {
            throw "Codigo invalido";
        }
        for (int64_t e : S) {
            s.valores[escritos++] = static_cast<int32_t>(lo + e);
            // Tested after each element, so a string longer than the remaining room is cut at
            // count.
            if (escritos >= n) return;
        }
        int64_t len = static_cast<int64_t>(P.size()) + 1;
        if (len > kMaxCadena || total + len >= 3 * static_cast<int64_t>(n)) throw "Algo 5 Buffer Overflow";
        dicc.push_back({static_cast<int64_t>(pool.size()), static_cast<int32_t>(len)});
        pool.insert(pool.end(), P.begin(), P.end());
        pool.push_back(S[0]);
        total += len;
        ++siguiente;
        // The old string left in S does no harm, as each branch overwrites S.
        P.swap(S);
    }
}

}  // namespace

void TLectorBits::Lee_Serie(TSerieEnteros& s) {
    const int32_t n = s.count;
    if (n < 1) return;
    if (!s.valores) throw "Serie sin espacio para sus valores";
    const bool sig = s.con_signo != 0;
    const int algoritmo = Campo(*this, 3, false);
    const int w1 = Campo(*this, 5, false);
    const int w2 = Campo(*this, 1, false) ? Campo(*this, 5, false) : w1;
    // Widths are stored less one, giving 1 to 32 bits. A stored 7 without a second width makes
    // both fields 8 bits wide.
    const int D = w1 + 1, B = w2 + 1;
    int32_t* out = s.valores;

    switch (algoritmo) {
        case 0:
        case 3: {
            int32_t base = Campo(*this, B, sig);
            // Codings 0 and 3 add each delta to the same base, not to the previous value; 3 makes
            // the deltas signed even in an unsigned series.
            const bool delta_signo = (algoritmo == 3) || sig;
            for (int32_t i = 0; i < n; ++i) out[i] = Suma(base, Campo(*this, D, delta_signo));
            return;
        }
        case 1: {
            const bool ds = Campo(*this, 1, false) != 0;
            const bool e = Campo(*this, 1, false) != 0;
            const int E = e ? Campo(*this, 6, false) : 0;
            out[0] = Campo(*this, B, sig);
            for (int32_t i = 1; i < n; ++i) {
                int ancho = D;
                // With two widths in use, a bit before each delta chooses: 1 for D, 0 for E. A
                // zero E reads no bits and repeats the previous value.
                if (e && Campo(*this, 1, false) == 0) ancho = E;
                out[i] = Suma(out[i - 1], Campo(*this, ancho, ds));
            }
            return;
        }
        case 2: {
            int32_t base = Campo(*this, B, sig);
            int32_t escritos = 0;
            while (escritos < n) {
                const bool repite = Campo(*this, 1, false) != 0;
                int largo = Campo(*this, 3, false);
                // Lengths are stored less one: 0 to 6 mean 1 to 7 values, and 7 calls for a 12-bit
                // length, where 20 means 21.
                if (largo == 7) largo = Campo(*this, 12, false);
                ++largo;
                // Checked before the run is written, so it cannot pass the end of the output.
                if (largo > n - escritos) throw "Serie mal formateada";
                if (repite) {
                    int32_t v = Suma(base, Campo(*this, D, sig));
                    for (int k = 0; k < largo; ++k) out[escritos++] = v;
                } else {
                    for (int k = 0; k < largo; ++k) out[escritos++] = Suma(base, Campo(*this, D, sig));
                }
            }
            return;
        }
        case 4: {
            const bool ds = Campo(*this, 1, false) != 0;
            const int E = Campo(*this, 1, false) ? Campo(*this, 6, false) : 0;
            out[0] = Campo(*this, B, sig);
            // The largest value of the field is the escape to a delta of width E: for D = 4 it is
            // 7 when signed and 15 when unsigned.
            const int64_t escape = ds ? (int64_t(1) << (D - 1)) - 1 : (int64_t(1) << D) - 1;
            for (int32_t i = 1; i < n; ++i) {
                int32_t d = Campo(*this, D, ds);
                // An unsigned 32-bit field of all ones comes back as -1, so it is widened as
                // unsigned to match the escape.
                int64_t d64 = ds ? static_cast<int64_t>(d) : static_cast<int64_t>(static_cast<uint32_t>(d));
                if (d64 == escape) d = Campo(*this, E, ds);
                out[i] = Suma(out[i - 1], d);
            }
            return;
        }
        case 5:
            Serie_Diccionario(*this, s, B, D);
            return;
        case 7: {
            int32_t v = Campo(*this, B, sig);
            for (int32_t i = 0; i < n; ++i) out[i] = v;
            return;
        }
        default:
            throw "Undefined algorithm";
    }
}
