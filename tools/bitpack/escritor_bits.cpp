/*
 * Packs fields into 32-bit words from the low bit upward. Everything goes through Pon, the one
 * place where the words and the bit count change. The short integer, delta and series forms each
 * write a tag or header first, which tells a reader the width of what follows. Nothing is padded
 * between fields, so the next one starts at the very next bit, and the unused high bits of the
 * last word stay zero.
 */
#include "tools/bitpack/escritor_bits.h"

#include <algorithm>
#include <stdexcept>

void TEscritorBits::Pon(uint32_t v, int n) {
    if (n < 0 || n > 32) throw std::invalid_argument("bit field width out of range");
    for (int i = 0; i < n; ++i) {
        if (bits_ % 32 == 0) palabras_.push_back(0);
        if ((v >> i) & 1u) palabras_.back() |= 1u << (bits_ % 32);
        ++bits_;
    }
}

void TEscritorBits::Cabecera(int algoritmo, int D, int B) {
    Pon(static_cast<uint32_t>(algoritmo), 3);
    Pon(static_cast<uint32_t>(D - 1), 5);
    if (B == D) {
        Pon(0, 1);
    } else {
        Pon(1, 1);
        Pon(static_cast<uint32_t>(B - 1), 5);
    }
}

void TEscritorBits::Pon_Entero_Corto(uint32_t v) {
    if (v <= 7) {
        Pon(v, 4);
        return;
    }
    // Tags 0 to 7 are the value itself and 8 to 15 are a width, so no width below 8 can be
    // written: 8 takes 4 + 8 bits and 32767 takes 4 + 15.
    const int n = std::max(8, Ancho(v));
    if (n > 15) throw std::invalid_argument("short integer too large");
    Pon(static_cast<uint32_t>(n), 4);
    Pon(v, n);
}

void TEscritorBits::Pon_Delta(int32_t anterior, int32_t valor) {
    const uint32_t a = static_cast<uint32_t>(anterior) & 0xFFFFFFu;
    const uint32_t v = static_cast<uint32_t>(valor) & 0xFFFFFFu;
    // The difference does not wrap at 24 bits: 0 after 0xFFFFFF takes the full form.
    const int64_t d = static_cast<int64_t>(v) - static_cast<int64_t>(a);
    if (d == 1) {
        Pon(0, 2);
    } else if (d == -1) {
        Pon(1, 2);
    } else if (d >= -2048 && d <= 2047) {
        Pon(2, 2);
        Pon_Con_Signo(static_cast<int32_t>(d), 12);
    } else {
        Pon(3, 2);
        Pon(v, 24);
    }
}

int TEscritorBits::Ancho(uint32_t v) {
    int n = 1;
    while (n < 32 && (v >> n) != 0) ++n;
    return n;
}

int TEscritorBits::Ancho_Con_Signo(int64_t v) {
    for (int n = 1; n < 64; ++n) {
        const int64_t lo = -(int64_t(1) << (n - 1)), hi = (int64_t(1) << (n - 1)) - 1;
        if (v >= lo && v <= hi) return n;
    }
    return 64;
}

void TEscritorBits::Pon_Serie(const int32_t* v, int n, bool con_signo) {
    if (n < 1) return;
    // Unsigned series compare as the 32-bit words they are read as.
    auto clave = [&](int32_t x) -> int64_t {
        return con_signo ? static_cast<int64_t>(x) : static_cast<int64_t>(static_cast<uint32_t>(x));
    };
    int64_t lo = clave(v[0]), hi = lo;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, clave(v[i]));
        hi = std::max(hi, clave(v[i]));
    }
    const int B = con_signo ? std::min(32, Ancho_Con_Signo(lo)) : Ancho(static_cast<uint32_t>(lo));
    if (lo == hi) {
        // No deltas follow here, so the delta width of 1 only fills its header field.
        Cabecera(7, 1, B);
        Pon(static_cast<uint32_t>(lo), B);
        return;
    }
    // Deltas from the smallest value; the reader adds them with 32-bit wrap, so a width of 32 is
    // always enough.
    const int64_t rango = hi - lo;
    // Signed deltas need room for a sign bit although they are never negative: values from -2048
    // to 2047 span 4095 and take 13 bits, not 12.
    int D = con_signo ? Ancho_Con_Signo(rango) : Ancho(static_cast<uint32_t>(rango));
    if (D > 32 || (!con_signo && rango > 0xFFFFFFFFll)) D = 32;
    Cabecera(0, D, B);
    Pon(static_cast<uint32_t>(lo), B);
    for (int i = 0; i < n; ++i) Pon(static_cast<uint32_t>(clave(v[i]) - lo), D);
}

std::vector<uint8_t> TEscritorBits::Bytes() const {
    std::vector<uint8_t> b;
    b.reserve(palabras_.size() * 4);
    for (uint32_t w : palabras_)
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(w >> (8 * k)));
    return b;
}
