// RC5-32 block cipher (32-bit words, r rounds) in CBC mode over byte buffers, used to decipher the
// enciphered blocks of data files.
#pragma once
#include <cstdint>

struct TCryptRC5 {
    unsigned char iv[8] = {};
    unsigned char resto_digest[8] = {};  // the tail of the key digest when the IV was derived
    int32_t rondas = 0;
    int32_t longitud_llave = 0;
    uint32_t* tabla = nullptr;  // 2r + 2 round keys, owned
    int32_t longitud_tabla = 0;

    TCryptRC5() = default;
    TCryptRC5(const TCryptRC5&) = delete;
    TCryptRC5& operator=(const TCryptRC5&) = delete;
    ~TCryptRC5() { Libera(); }

    // The key length is clamped to 0..255; without an IV the first 8 bytes of the key's MD5 are it.
    // Keys shorter than 16 bytes are extended with zero bytes to 16. Rounds are clamped to 0..255.
    void Inicia(const unsigned char* llave, int longitud, const unsigned char* iv_dado, int rondas_pedidas);
    void Encripta_Bloque(const unsigned char in[8], unsigned char out[8]) const;
    void Desencripta_Bloque(const unsigned char in[8], unsigned char out[8]) const;
    // In place; false (buffer untouched) for a length that is not whole blocks, before Inicia, and
    // for enciphering with an empty key.
    bool Encripta_CBC(unsigned char* buffer, int longitud) const;
    bool Desencripta_CBC(unsigned char* buffer, int longitud) const;
    void Libera();
};
