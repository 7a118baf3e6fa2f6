// The writer paired with TLectorBits: fields packed from the low bit of each little-endian 32-bit
// word upward, the short integers and link-id deltas, and an encoder of the packed integer series.
// The map writers and the tests' fixtures use it; the program itself only reads.
#pragma once
#include <cstdint>
#include <vector>

#include "base/bits/lector_bits.h"

class TEscritorBits {
  public:
    // The low n bits of v (0 <= n <= 32).
    void Pon(uint32_t v, int n);
    // A two's complement field of width n.
    void Pon_Con_Signo(int32_t v, int n) { Pon(static_cast<uint32_t>(v), n); }
    // The heading of a series: algorithm, delta width D and base width B (1 to 32 each).
    void Cabecera(int algoritmo, int D, int B);
    // TLectorBits::Lee_Entero_Corto's form; values up to 32767.
    void Pon_Entero_Corto(uint32_t v);
    // TLectorBits::Lee_Delta's form of valor after anterior (24-bit link ids).
    void Pon_Delta(int32_t anterior, int32_t valor);
    // A series of n >= 1 values that Lee_Serie decodes with the same signedness: one value
    // repeated, or a base and fixed-width deltas.
    void Pon_Serie(const int32_t* valores, int n, bool con_signo);
    void Pon_Serie(const std::vector<int32_t>& v, bool con_signo) {
        if (!v.empty()) Pon_Serie(v.data(), static_cast<int>(v.size()), con_signo);
    }

    int64_t Bits() const { return bits_; }
    const std::vector<uint32_t>& Palabras() const { return palabras_; }
    // The words as little-endian bytes (a whole number of words).
    std::vector<uint8_t> Bytes() const;
    TLectorBits Lector() const { return TLectorBits(palabras_.data(), static_cast<int>(palabras_.size())); }

    // Bits needed by v as an unsigned field (at least 1).
    static int Ancho(uint32_t v);
    // Bits needed by v as a two's complement field (at least 1).
    static int Ancho_Con_Signo(int64_t v);

  private:
    std::vector<uint32_t> palabras_;
    int64_t bits_ = 0;
};
