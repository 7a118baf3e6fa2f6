#include "base/crypto/md5.h"

#include <cstring>

namespace {

inline uint32_t Rota(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

void Transforma(uint32_t st[4], const unsigned char b[64]) {
    static const uint32_t K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static const int R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(b[i * 4]) | (uint32_t(b[i * 4 + 1]) << 8) | (uint32_t(b[i * 4 + 2]) << 16) |
               (uint32_t(b[i * 4 + 3]) << 24);
    uint32_t a = st[0], bb = st[1], c = st[2], d = st[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (bb & c) | (~bb & d);
            g = i;
        } else if (i < 32) {
            f = (d & bb) | (~d & c);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = bb ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (bb | ~d);
            g = (7 * i) & 15;
        }
        uint32_t t = d;
        d = c;
        c = bb;
        bb = bb + Rota(a + f + K[i] + x[g], R[i]);
        a = t;
    }
    st[0] += a;
    st[1] += bb;
    st[2] += c;
    st[3] += d;
}

}  // namespace

void MD5_Inicia(TContextoMD5& ctx) {
    ctx.estado[0] = 0x67452301;
    ctx.estado[1] = 0xEFCDAB89;
    ctx.estado[2] = 0x98BADCFE;
    ctx.estado[3] = 0x10325476;
    ctx.cuenta[0] = ctx.cuenta[1] = 0;
    std::memset(ctx.bloque, 0, sizeof ctx.bloque);
}

void MD5_Anyade(TContextoMD5& ctx, const char* datos, unsigned longitud) {
    if (!datos || longitud == 0) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(datos);
    unsigned usado = ctx.cuenta[0] & 63;
    uint32_t antes = ctx.cuenta[0];
    ctx.cuenta[0] += longitud;
    if (ctx.cuenta[0] < antes) ++ctx.cuenta[1];
    if (usado) {
        unsigned falta = 64 - usado;
        if (longitud < falta) {
            std::memcpy(ctx.bloque + usado, p, longitud);
            return;
        }
        std::memcpy(ctx.bloque + usado, p, falta);
        Transforma(ctx.estado, ctx.bloque);
        p += falta;
        longitud -= falta;
    }
    while (longitud >= 64) {
        Transforma(ctx.estado, p);
        p += 64;
        longitud -= 64;
    }
    if (longitud) std::memcpy(ctx.bloque, p, longitud);
}

void MD5_Finaliza(unsigned char digest[16], TContextoMD5& ctx) {
    uint64_t bits = ((uint64_t(ctx.cuenta[1]) << 32) | ctx.cuenta[0]) << 3;
    unsigned usado = ctx.cuenta[0] & 63;
    unsigned char relleno[72] = {0x80};
    unsigned n = (usado < 56) ? 56 - usado : 120 - usado;
    MD5_Anyade(ctx, reinterpret_cast<const char*>(relleno), n);
    unsigned char largo[8];
    for (int i = 0; i < 8; ++i) largo[i] = static_cast<unsigned char>(bits >> (8 * i));
    MD5_Anyade(ctx, reinterpret_cast<const char*>(largo), 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<unsigned char>(ctx.estado[i] >> (8 * j));
    std::memset(&ctx, 0, sizeof ctx);
}

void MD5_Calcula(const char* datos, int longitud, unsigned char digest[16]) {
    TContextoMD5 ctx;
    MD5_Inicia(ctx);
    if (datos) {
        unsigned n =
            longitud < 0 ? static_cast<unsigned>(std::strlen(datos)) : static_cast<unsigned>(longitud);
        MD5_Anyade(ctx, datos, n);
    }
    MD5_Finaliza(digest, ctx);
}
