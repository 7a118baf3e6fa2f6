// Reader of bit fields packed into 32-bit little-endian words, and the decoder of the packed
// integer series of map cells, elevation models and the search and routing indexes.
#pragma once
#include <cstdint>
#include <cstring>

// Output of a series: room for count values, written by the decoder.
struct TSerieEnteros {
    int32_t* valores = nullptr;
    int32_t count = 0;
    uint8_t con_signo = 0;  // base values (and, where the coding says, deltas) are signed fields
};

// Fields are taken from the least significant bit of each word upward; a field that does not fit
// in the rest of a word continues with the low bits of the next one as its upper bits.
// The reader is bounded by the end of its data, which comes from files: a field that does not lie
// wholly within it reads as 0, moves nothing and sets fuera, which callers test after their reads;
// no byte outside the data is ever read. A field width that does not fit a 32-bit value throws a
// plain text, like the decoder's other failures.
struct TLectorBits {
    const uint32_t* word = nullptr;  // current word
    int bit = 0;                     // next bit within it, 0 to 31
    const uint32_t* fin = nullptr;   // one past the last word of the data
    bool fuera = false;              // a read went past the end; stays set

    TLectorBits() = default;
    TLectorBits(const uint32_t* datos, int n_palabras, int bit_inicial = 0)
        : word(datos), bit(bit_inicial), fin(datos + (n_palabras > 0 ? n_palabras : 0)) {}

    // n bits (0 <= n <= 32 - bit) of the current word.
    int Lee_Palabra(int n);
    // n bits (0 <= n <= 32), across a word boundary when needed; with con_signo bit n - 1 is the
    // sign of a two's complement field of width n.
    // Inline: it is the inner step of every cell, block and series decoder.
    inline int Lee(int n, bool con_signo);
    // A 4-bit value v: v <= 7 is the value, v >= 8 the width of the unsigned field holding it.
    int Lee_Entero_Corto();
    // 2-bit code: previous + 1, previous - 1, previous + signed 12 bits, or unsigned 24 bits.
    int Lee_Delta(int anterior);
    // Decodes serie.count values; nothing is read when count < 1. A series that ends before its
    // values throws ERROR_BITS_FIN (with fuera set); the values before the missing field remain.
    void Lee_Serie(TSerieEnteros& serie);

    // Bits left between the reader and the end of its data.
    int64_t Bits_Restantes() const;
};

// Failure texts of the decoder.
constexpr const char* ERROR_BITS_FIN = "Bit reader past the end of its data";
constexpr const char* ERROR_BITS_ANCHO = "Bit field width out of range";

[[noreturn]] void Falla_Ancho_Bits();

// A little-endian word of the data, on any host.
inline uint32_t Palabra_Bits(const uint32_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}

inline int TLectorBits::Lee(int n, bool con_signo) {
    if (n < 0 || n > 32 || bit < 0 || bit > 31) Falla_Ancho_Bits();
    if (n == 0) return 0;
    uint64_t w;
    if (word && fin && fin - word >= 2) {
        // Two whole words ahead: any field lies within them.
        w = (Palabra_Bits(word) | static_cast<uint64_t>(Palabra_Bits(word + 1)) << 32) >> bit;
    } else {
        if (!word || !fin || word >= fin || static_cast<int64_t>(fin - word) * 32 - bit < n) {
            fuera = true;
            return 0;
        }
        // The last word: the field lies within it.
        w = Palabra_Bits(word) >> bit;
    }
    const uint32_t mascara = static_cast<uint32_t>((uint64_t(1) << n) - 1);
    uint32_t v = static_cast<uint32_t>(w) & mascara;
    bit += n;
    word += bit >> 5;
    bit &= 31;
    if (con_signo && n < 32 && (v & (1u << (n - 1)))) v |= ~mascara;
    return static_cast<int>(v);
}
