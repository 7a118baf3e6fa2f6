// The Twofish block cipher (128-bit blocks, 16 rounds, 128-, 192- or 256-bit keys).
#pragma once
#include <cstdint>

class TTwofish {
  public:
    // Key of 16, 24 or 32 bytes; other lengths are zero-padded to the next of these (at most 32
    // bytes are used).
    void Inicia(const unsigned char* llave, int longitud);
    void Encripta_Bloque(const unsigned char in[16], unsigned char out[16]) const;
    void Desencripta_Bloque(const unsigned char in[16], unsigned char out[16]) const;
    // Forgets the key schedule.
    void Libera();
    ~TTwofish() { Libera(); }

  private:
    uint32_t K_[40] = {};
    uint32_t S_[4][256] = {};  // key-dependent S-boxes folded with the MDS matrix
};
