// MD5 digest (RFC 1321).
#pragma once
#include <cstdint>

struct MD5_Contexto {
    uint32_t estado[4];
    uint32_t cuenta[2];  // bytes hashed so far: low and high word
    unsigned char bloque[64];
};

void MD5_Inicia(MD5_Contexto& ctx);
void MD5_Anyade(MD5_Contexto& ctx, const char* datos, unsigned longitud);
// Pads, writes the 16-byte digest and clears the context.
void MD5_Finaliza(unsigned char digest[16], MD5_Contexto& ctx);
// The three steps in one call; a negative length means a zero-terminated text.
void MD5_Calcula(const char* datos, int longitud, unsigned char digest[16]);
