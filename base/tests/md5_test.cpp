/*
 * Checks MD5 against published digests, then checks that feeding a message in pieces through a
 * context matches the one-call digest. Both tests compare digests as lowercase hex.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/crypto/md5.h"

namespace {

std::string Hex(const unsigned char d[16]) {
    // Two digits per byte plus the final null; each snprintf overwrites the null left by the one
    // before.
    char buf[33];
    for (int i = 0; i < 16; ++i) std::snprintf(buf + 2 * i, 3, "%02x", d[i]);
    return buf;
}

TEST(MD5, KnownDigests) {
    // The test suite of RFC 1321.
    const std::pair<const char*, const char*> casos[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    unsigned char d[16];
    for (const auto& [texto, esperado] : casos) {
        // A length of -1 makes the function measure the null-terminated text itself.
        MD5_Calcula(texto, -1, d);
        EXPECT_EQ(Hex(d), esperado) << texto;
    }
}

TEST(MD5, PiecesGiveTheDigestOfTheWhole) {
    std::string texto(1000, '\0');
    for (size_t i = 0; i < texto.size(); ++i) texto[i] = static_cast<char>(i * 7);
    unsigned char entero[16], trozos[16];
    MD5_Calcula(texto.data(), static_cast<int>(texto.size()), entero);
    MD5_Contexto ctx;
    MD5_Inicia(ctx);
    // Pieces of 1, 3, 7, 15 and so on straddle the 64-byte blocks at varying offsets; the last is
    // cut to the 498 bytes left.
    for (size_t i = 0, n = 1; i < texto.size(); i += n, n = n * 2 + 1)
        MD5_Anyade(ctx, texto.data() + i, static_cast<unsigned>(std::min(n, texto.size() - i)));
    MD5_Finaliza(trozos, ctx);
    EXPECT_EQ(Hex(trozos), Hex(entero));
    // Finishing must also clear the state held in the context.
    EXPECT_EQ(ctx.estado[0], 0u);
}

}  // namespace
