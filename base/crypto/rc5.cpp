/*
 * Expands a key into a table of round words and uses it to encipher or decipher 8-byte blocks,
 * alone or chained. Inicia must run first, and may run again for another key. The CBC methods copy
 * the IV into a local buffer and leave the member as it was, so each call starts a new chain.
 */
#include "base/crypto/rc5.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/crypto/md5.h"

namespace {
// The counts can be whole data words, so they are reduced to 0..31; zero is apart because shifting
// 32 bits by 32 is undefined.
inline uint32_t Rol(uint32_t x, uint32_t n) {
    n &= 31;
    return n ? (x << n) | (x >> (32 - n)) : x;
}
inline uint32_t Ror(uint32_t x, uint32_t n) {
    n &= 31;
    return n ? (x >> n) | (x << (32 - n)) : x;
}
uint32_t Palabra_LE(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Pon_LE(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

void TCryptRC5::Inicia(const unsigned char* llave, int longitud, const unsigned char* iv_dado,
                       int rondas_pedidas) {
    Libera();
    longitud = std::clamp(longitud, 0, 255);
    if (!llave) longitud = 0;
    longitud_llave = longitud;
    rondas = std::clamp(rondas_pedidas, 0, 255);

    if (iv_dado) {
        std::memcpy(iv, iv_dado, 8);
        std::memset(resto_digest, 0, 8);
    } else {
        unsigned char d[16];
        MD5_Calcula(reinterpret_cast<const char*>(llave), longitud, d);
        std::memcpy(iv, d, 8);
        std::memcpy(resto_digest, d + 8, 8);
    }

    // Key words, rounded up and at least 4: 5 bytes give 2, raised to 4, and 17 bytes give 5.
    const int c = std::max((longitud + 3) / 4, 4);
    std::vector<uint32_t> L(static_cast<size_t>(c), 0);
    // Going down from the last byte leaves byte 0 lowest in its word: 01 02 03 04 becomes
    // 0x04030201.
    for (int i = longitud - 1; i >= 0; --i) L[i / 4] = (L[i / 4] << 8) + llave[i];

    const int t = 2 * rondas + 2;
    tabla = new uint32_t[t];
    longitud_tabla = t;
    tabla[0] = 0xB7E15163;
    for (int i = 1; i < t; ++i) tabla[i] = tabla[i - 1] + 0x9E3779B9;
    uint32_t A = 0, B = 0;
    int i = 0, j = 0;
    // Three passes over the longer array: 12 rounds and a 16-byte key give 26 and 4 words, hence
    // 78 steps.
    for (int k = 0; k < 3 * std::max(t, c); ++k) {
        A = tabla[i] = Rol(tabla[i] + A + B, 3);
        B = L[j] = Rol(L[j] + A + B, A + B);
        i = (i + 1) % t;
        j = (j + 1) % c;
    }
    std::fill(L.begin(), L.end(), 0u);
}

void TCryptRC5::Encripta_Bloque(const unsigned char in[8], unsigned char out[8]) const {
    if (!tabla) return;
    uint32_t A = Palabra_LE(in) + tabla[0], B = Palabra_LE(in + 4) + tabla[1];
    for (int k = 1; k <= rondas; ++k) {
        A = Rol(A ^ B, B) + tabla[2 * k];
        B = Rol(B ^ A, A) + tabla[2 * k + 1];
    }
    Pon_LE(out, A);
    Pon_LE(out + 4, B);
}

void TCryptRC5::Desencripta_Bloque(const unsigned char in[8], unsigned char out[8]) const {
    if (!tabla) return;
    uint32_t A = Palabra_LE(in), B = Palabra_LE(in + 4);
    for (int k = rondas; k >= 1; --k) {
        // B was changed last in the round, so it is undone first, with the A that had rotated it.
        B = Ror(B - tabla[2 * k + 1], A) ^ A;
        A = Ror(A - tabla[2 * k], B) ^ B;
    }
    Pon_LE(out, A - tabla[0]);
    Pon_LE(out + 4, B - tabla[1]);
}

bool TCryptRC5::Encripta_CBC(unsigned char* buffer, int longitud) const {
    if (longitud < 0 || longitud % 8 != 0 || longitud_llave == 0 || !tabla) return false;
    if (longitud && !buffer) return false;
    unsigned char previo[8];
    std::memcpy(previo, iv, 8);
    for (int p = 0; p < longitud; p += 8) {
        for (int k = 0; k < 8; ++k) buffer[p + k] ^= previo[k];
        Encripta_Bloque(buffer + p, buffer + p);
        std::memcpy(previo, buffer + p, 8);
    }
    return true;
}

bool TCryptRC5::Desencripta_CBC(unsigned char* buffer, int longitud) const {
    if (longitud < 0 || longitud % 8 != 0 || !tabla) return false;
    if (longitud && !buffer) return false;
    unsigned char previo[8], cifrado[8];
    std::memcpy(previo, iv, 8);
    for (int p = 0; p < longitud; p += 8) {
        // The block is deciphered in place, so its ciphertext is kept aside for chaining the next
        // one.
        std::memcpy(cifrado, buffer + p, 8);
        Desencripta_Bloque(buffer + p, buffer + p);
        for (int k = 0; k < 8; ++k) buffer[p + k] ^= previo[k];
        std::memcpy(previo, cifrado, 8);
    }
    return true;
}

void TCryptRC5::Libera() {
    if (tabla) {
        std::fill(tabla, tabla + longitud_tabla, 0u);
        delete[] tabla;
    }
    // Inicia and the destructor both call Libera; the null pointer prevents a second delete.
    tabla = nullptr;
    longitud_tabla = 0;
}
