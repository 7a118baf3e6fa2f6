// Digests, base64 and OAuth signing: published vectors, and the openssl tool as the judge.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "comms/web/firma_oauth.h"
#include "comms/web/tests/servidor_prueba.h"

namespace {
// Turns each pair of hex digits into a byte. Writing the limit as i + 1 keeps an empty string from
// wrapping below zero and ignores an odd last digit.
std::string Bytes_Hex(const std::string& hex) {
    std::string r;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        r += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return r;
}
// The digest works on 32-bit words and takes the length in bits apart from them, because the last
// word may be only partly filled: "abc" is 24 bits of a 32-bit word. The array comes from
// Texto_A_Palabras and the caller frees it with delete[].
std::string SHA1_Hex(const std::string& d) {
    int n = 0;
    uint32_t* w =
        Texto_A_Palabras(reinterpret_cast<const uint8_t*>(d.data()), static_cast<int>(d.size()), 0, n);
    uint32_t h[5];
    SHA1_Palabras(w, n, static_cast<int64_t>(d.size()) * 8, h);
    delete[] w;
    char b[41];
    std::snprintf(b, sizeof b, "%08X%08X%08X%08X%08X", h[0], h[1], h[2], h[3], h[4]);
    return b;
}
std::string B64(const std::string& d) {
    DString s;
    Base64_Bytes(reinterpret_cast<const uint8_t*>(d.data()), static_cast<int>(d.size()), s);
    return s.c_str();
}
std::string HMAC(const std::string& k, const std::string& d) {
    DString s;
    // The key is passed as a C string and so ends at its first zero byte; the keys used in these
    // tests contain none. The data has its own length and may hold any byte.
    HMAC_SHA1_Base64(k.c_str(), reinterpret_cast<const uint8_t*>(d.data()), static_cast<int>(d.size()), s);
    return s.c_str();
}
}  // namespace

TEST(Digests, PublishedVectors) {
    EXPECT_EQ(SHA1_Hex("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(SHA1_Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(SHA1_Hex(std::string(1000000, 'a')), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    std::string rep;
    // Ten times 64 characters make 640 bytes, exactly ten SHA-1 blocks, so the padding needs a
    // block of its own.
    for (int i = 0; i < 10; ++i) rep += "0123456701234567012345670123456701234567012345670123456701234567";
    EXPECT_EQ(SHA1_Hex(rep), "DEA356A2CDDD90C7A7ECEDC5EBB563934F460452");
    EXPECT_EQ(SHA1_Hex(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    // A bit length that ends inside a word counts only those bits.
    int n = 0;
    uint32_t* w = Texto_A_Palabras(reinterpret_cast<const uint8_t*>("abcX"), 4, 3, n);
    EXPECT_EQ(n, 3);
    // The first byte goes into the top of the word: "a" is 0x61 at the high end and "X" is 0x58 at
    // the low end.
    EXPECT_EQ(w[0], 0x61626358u);
    uint32_t h[5];
    // 24 bits cover "abc" and leave out the "X", so the digest must begin like the one for "abc"
    // above.
    SHA1_Palabras(w, n, 24, h);
    delete[] w;
    EXPECT_EQ(h[0], 0xA9993E36u);

    struct {
        const char* entrada;
        const char* b64;
    } b64[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
               {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
    for (auto& c : b64) EXPECT_EQ(B64(c.entrada), c.b64);
    // Words are encoded whole: two of them are eight bytes, "foobar" and two zeros, which is why
    // the text ends in "AAA=" and not in "Zm9vYmFy".
    uint32_t palabras[2] = {0x666F6F62u, 0x61720000u};
    DString s;
    Base64_Palabras(palabras, 2, s);
    EXPECT_STREQ(s.c_str(), "Zm9vYmFyAAA=");

    struct {
        std::string clave, datos, hex;
    } hmac[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {Bytes_Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (auto& c : hmac) {
        std::string r = HMAC(c.clave, c.datos);
        // The published digests are in hex, so they are turned into bytes and then base64 to
        // compare them with the function's result.
        EXPECT_EQ(r, B64(Bytes_Hex(c.hex)));
        // A digest has 20 bytes: six groups of three give 24 characters, and the two bytes left
        // over give three more and one "=".
        EXPECT_EQ(r.size(), 28u);
        EXPECT_EQ(r.back(), '=');
    }
}

TEST(Digests, AgreeWithOpenssl) {
    TCarpetaTemporal dir;
    // The fixed seed gives the same keys and data on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Letters and digits only, because the key is placed between single quotes in a shell command.
    // The 62 used below leaves out the string's terminator.
    const char alfabeto[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // 63, 64 and 65 surround the SHA-1 block size of 64 bytes; an HMAC key longer than a block is
    // hashed first.
    std::vector<int> largos = {1, 20, 63, 64, 65, 100, 200};
    for (int i = 0; i < 8; ++i) largos.push_back(1 + static_cast<int>(rng() % 150));
    for (int largo : largos) {
        std::string k;
        for (int i = 0; i < largo; ++i) k += alfabeto[rng() % 62];
        std::string d;
        int nd = static_cast<int>(rng() % 300);
        // The data may contain any byte, zero included, or be empty; it reaches openssl through a
        // file, not through the command line.
        for (int i = 0; i < nd; ++i) d += static_cast<char>(rng() % 256);
        dir.Escribe("d", d);
        int estado = 0;
        std::string o = Ejecuta_Orden(
            "openssl dgst -sha1 -hmac '" + k + "' -binary '" + dir.Ruta("d") + "' | base64", &estado);
        ASSERT_EQ(estado, 0) << "the openssl tool is needed to judge the digests";
        while (!o.empty() && o.back() == '\n') o.pop_back();
        EXPECT_EQ(HMAC(k, d), o) << "key length " << largo;
    }
}

TEST(OAuth, BaseEncoding) {
    DString t("GET?https://api.example/0/metadata/dropbox/a%20b?list=true&x=~");
    TFirmaOAuth::Codifica_Base(t);
    // The "%20" already in the address is encoded again as "%2520", both "?" become "&", and "~"
    // becomes "%7E".
    EXPECT_STREQ(t.c_str(),
                 "GET&https%3A%2F%2Fapi.example%2F0%2Fmetadata%2Fdropbox%2Fa%2520b&list%3Dtrue%26x%3D%7E");
    DString u("\xC3\xA9-._");
    u.SetCodepage(65001);
    TFirmaOAuth::Codifica_Base(u);
    // In UTF-8, code page 65001, the two bytes of the accented letter pass through unchanged; in
    // code page 1252 below, the same letter is the single byte E9 and is percent-encoded.
    EXPECT_STREQ(u.c_str(), "\xC3\xA9-._");
    DString l("\xE9");
    l.SetCodepage(1252);
    TFirmaOAuth::Codifica_Base(l);
    EXPECT_STREQ(l.c_str(), "%E9");
}

TEST(OAuth, ParametersInOrderAndTheSignatureAgreesWithOpenssl) {
    TFirmaOAuth f("q3tz8nwr2vx0peg", "m4fs9ydk0ucj7tb");
    DString r("https://api.example/0/token?");
    f.Firma(r, "GET");
    // Without a token the request gets neither a signature method nor a signature.
    std::regex sin_token(
        "https://api\\.example/0/token\\?oauth_consumer_key=q3tz8nwr2vx0peg&oauth_nonce=[0-9A-Z]{16}"
        "&oauth_timestamp=[0-9]{10}&oauth_version=1\\.0");
    EXPECT_TRUE(std::regex_match(r.c_str(), sin_token)) << r.c_str();

    f.Pon_Token("tok123", "sec/456");
    // Firma appends its parameters directly, so the text must already end in "?" or, as here after
    // a query, in "&".
    DString q("https://api.example/0/metadata/dropbox/My%20Maps?list=true&");
    f.Firma(q, "GET");
    std::cmatch m;
    // The first group is everything before the signature, which is what was signed; the second is
    // the signature as it stands in the address.
    std::regex con_token(
        "(https://api\\.example/0/metadata/dropbox/My%20Maps\\?list=true&oauth_consumer_key=q3tz8nwr2vx0peg"
        "&oauth_nonce=[0-9A-Z]{16}&oauth_signature_method=HMAC-SHA1&oauth_timestamp=[0-9]{10}&oauth_token="
        "tok123"
        "&oauth_version=1\\.0)&oauth_signature=([A-Za-z0-9%/]+)");
    ASSERT_TRUE(std::regex_match(q.c_str(), m, con_token)) << q.c_str();
    // The signature recomputed by openssl over the documented base text and key.
    DString base("GET?");
    // "GET?" and the signed address are encoded together, so that the "?" after the method becomes
    // the "&" separator.
    base << m[1].str().c_str();
    TFirmaOAuth::Codifica_Base(base);
    EXPECT_NE(std::string(base.c_str()).find("My%2520Maps"), std::string::npos);
    TCarpetaTemporal dir;
    dir.Escribe("base", base.c_str());
    int estado = 0;
    std::string o = Ejecuta_Orden(
        "openssl dgst -sha1 -hmac 'm4fs9ydk0ucj7tb&sec/456' -binary '" + dir.Ruta("base") + "' | base64",
        &estado);
    ASSERT_EQ(estado, 0);
    while (!o.empty() && o.back() == '\n') o.pop_back();
    DString esperado(o.c_str());
    // The signature in the address is percent-encoded base64, so the result from openssl gets the
    // same encoding before the comparison.
    esperado.Codifica_String_url(true, true);
    EXPECT_EQ(m[2].str(), esperado.c_str());

    // The header form carries the same parameters, and a new nonce each time.
    DString h1 = f.Cabecera_Autorizacion(DString("https://api.example/x?"), "GET");
    DString h2 = f.Cabecera_Autorizacion(DString("https://api.example/x?"), "GET");
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the header.
    EXPECT_EQ(std::string(h1.c_str())
                  .rfind("Authorization: OAuth oauth_consumer_key=\"q3tz8nwr2vx0peg\", oauth_nonce=\"", 0),
              0u);
    EXPECT_NE(std::string(h1.c_str()).find("oauth_token=\"tok123\""), std::string::npos);
    EXPECT_NE(std::string(h1.c_str()).find("oauth_signature=\""), std::string::npos);
    // Both calls can fall within the same second and so share a timestamp; the nonce is what has
    // to make them differ.
    EXPECT_NE(std::string(h1.c_str()), std::string(h2.c_str()));
}
