// The MD5 digest (RFC 1321).
#pragma once
#include <cstdint>

struct TContextoMD5 {
    uint32_t estado[4];
    uint32_t cuenta[2];  // bytes hashed so far: low and high 32-bit words
    unsigned char bloque[64];
};

void MD5_Inicia(TContextoMD5& ctx);
void MD5_Anyade(TContextoMD5& ctx, const char* datos, unsigned longitud);
// Pads, writes the 16-byte digest and clears the context.
void MD5_Finaliza(unsigned char digest[16], TContextoMD5& ctx);
// The three steps at once; a negative length means a zero-terminated text.
void MD5_Calcula(const char* datos, int longitud, unsigned char digest[16]);
