#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/crypto/crypt_kvx.h"
#include "base/crypto/md5.h"
#include "base/files/nom_fitx.h"
#include "base/crypto/rc5.h"
#include "base/crypto/twofish.h"

namespace {

std::vector<unsigned char> De_Hex(const char* h) {
    std::vector<unsigned char> b(std::strlen(h) / 2);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(std::stoi(std::string(h + 2 * i, 2), nullptr, 16));
    return b;
}

std::string Hex(const unsigned char* b, int n) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string r;
    for (int i = 0; i < n; ++i) {
        r += kHex[b[i] >> 4];
        r += kHex[b[i] & 0xF];
    }
    return r;
}

TEST(MD5, PublishedDigests) {
    struct {
        const char* texto;
        const char* digest;
    } casos[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (auto& c : casos) {
        unsigned char d[16], e[16];
        MD5_Calcula(c.texto, -1, d);
        MD5_Calcula(c.texto, static_cast<int>(std::strlen(c.texto)), e);
        EXPECT_EQ(Hex(d, 16), c.digest) << c.texto;
        EXPECT_EQ(std::memcmp(d, e, 16), 0);
    }
    // Fed in uneven pieces, the digest is the same.
    const char* t = casos[5].texto;
    TContextoMD5 ctx;
    MD5_Inicia(ctx);
    MD5_Anyade(ctx, t, 3);
    MD5_Anyade(ctx, t + 3, 61);
    MD5_Anyade(ctx, t + 64, 16);
    unsigned char d[16];
    MD5_Finaliza(d, ctx);
    EXPECT_EQ(Hex(d, 16), casos[5].digest);
    EXPECT_EQ(ctx.estado[0], 0u);  // cleared

    TCryptKVX md5("MD5");
    DString firma;
    EXPECT_FALSE(md5.Firma(DString("abc"), firma));
    EXPECT_STREQ(firma.c_str(), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Twofish, KnownAnswers) {
    struct {
        const char* llave;
        const char* claro;
        const char* cifrado;
    } casos[] = {
        {"00000000000000000000000000000000", "00000000000000000000000000000000",
         "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"0123456789ABCDEFFEDCBA98765432100011223344556677", "00000000000000000000000000000000",
         "CFD1D2E5A9BE9CDF501F13B892BD2248"},
        {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF",
         "00000000000000000000000000000000", "37527BE0052334B89F0CFCCAE87CFA20"},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
    };
    for (auto& c : casos) {
        auto k = De_Hex(c.llave), p = De_Hex(c.claro);
        TTwofish tf;
        tf.Inicia(k.data(), static_cast<int>(k.size()));
        unsigned char o[16], r[16];
        tf.Encripta_Bloque(p.data(), o);
        EXPECT_EQ(Hex(o, 16), c.cifrado) << c.llave;
        tf.Desencripta_Bloque(o, r);
        EXPECT_EQ(std::memcmp(r, p.data(), 16), 0);
    }
    // The published iterated test: 49 encipherings, each key built from the last two blocks.
    unsigned char llave[32] = {}, claro[16] = {}, cifrado[16];
    for (int i = 0; i < 49; ++i) {
        TTwofish tf;
        tf.Inicia(llave, 16);
        tf.Encripta_Bloque(claro, cifrado);
        std::memcpy(llave, claro, 16);
        std::memcpy(claro, cifrado, 16);
    }
    EXPECT_EQ(Hex(cifrado, 16), "5D9D4EEFFA9151575524F115815A12E0");
}

TEST(Twofish, TextCipherRoundTripsWithFreshVectors) {
    TCryptKVX c("TwoFish");
    c.Carga_Llave("una llave de prueba");
    DString quince("123456789012345"), dieciseis("1234567890123456");
    DString a, b;
    c.Encripta(quince, a);
    EXPECT_EQ(a.strlen(), 64);
    c.Encripta(dieciseis, b);
    EXPECT_EQ(b.strlen(), 96);

    DString x, y;
    c.Encripta(quince, x);
    c.Encripta(quince, y);
    EXPECT_NE(x, y);  // a fresh vector each time
    DString dx, dy;
    ASSERT_TRUE(c.Desencripta(x, dx));
    ASSERT_TRUE(c.Desencripta(y, dy));
    EXPECT_STREQ(dx.c_str(), quince.c_str());
    EXPECT_STREQ(dy.c_str(), quince.c_str());
    DString d16;
    ASSERT_TRUE(c.Desencripta(b, d16));
    EXPECT_STREQ(d16.c_str(), dieciseis.c_str());

    DString vacio, dv;
    c.Encripta(vacio, a);
    EXPECT_EQ(a.strlen(), 64);
    ASSERT_TRUE(c.Desencripta(a, dv));
    EXPECT_TRUE(dv.IsEmpty());

    // A different key does not give the text back.
    TCryptKVX otro("TwoFish");
    otro.Carga_Llave("otra llave");
    DString mal;
    ASSERT_TRUE(otro.Desencripta(x, mal));
    EXPECT_STRNE(mal.c_str(), quince.c_str());

    DString sin_cambio("igual");
    EXPECT_FALSE(c.Desencripta(DString("ABC"), sin_cambio));                        // odd number of digits
    EXPECT_FALSE(c.Desencripta(DString("ZZ"), sin_cambio));                         // not hexadecimal
    EXPECT_TRUE(c.Desencripta(DString(std::string(32, 'A').c_str()), sin_cambio));  // a vector alone
    EXPECT_STREQ(sin_cambio.c_str(), "igual");
    EXPECT_FALSE(c.Desencripta(DString(std::string(40, 'A').c_str()), sin_cambio));  // not whole blocks

    // The checked form tells another key from ours by the padding it leaves.
    DString comprobado;
    ASSERT_TRUE(c.Desencripta_Comprobado(x, comprobado));
    EXPECT_STREQ(comprobado.c_str(), quince.c_str());
    int aceptados = 0;
    for (int i = 0; i < 200; ++i) {
        DString cif, claro;
        c.Encripta(dieciseis, cif);
        if (otro.Desencripta_Comprobado(cif, claro)) ++aceptados;
    }
    EXPECT_LT(aceptados, 10);

    TCryptKVX sin_llave("TwoFish");
    DString out("antes");
    sin_llave.Encripta(quince, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(CryptKVX, NamesChooseTheCipher) {
    TCryptKVX nulo("twofish");  // names are case-sensitive
    nulo.Carga_Llave("k");
    DString out("sin tocar");
    nulo.Encripta(DString("texto"), out);
    EXPECT_STREQ(out.c_str(), "sin tocar");
    EXPECT_FALSE(nulo.Desencripta(DString("00"), out));
    EXPECT_FALSE(nulo.Firma(DString("x"), out));
    TCryptKVX nulo2(nullptr);
    EXPECT_FALSE(nulo2.Desencripta(DString("00"), out));

    // The own scramblers give the text back and change it on the way.
    const char* texto = "Texto con acentos \xC3\xA1 y 0123456789 mas largo que un grupo";
    for (const char* nombre : {"KVX7", "crypt23", "NSM"}) {
        TCryptKVX c(nombre);
        DString cif, claro;
        c.Encripta(DString(texto), cif);
        EXPECT_STRNE(cif.c_str(), texto) << nombre;
        ASSERT_TRUE(c.Desencripta(cif, claro)) << nombre;
        EXPECT_STREQ(claro.c_str(), texto) << nombre;
    }
    // Byte shifts keep the length and never produce a zero byte.
    TCryptKVX c23("crypt23");
    std::string todos;
    for (int i = 1; i < 256; ++i) todos += static_cast<char>(i);
    DString cif;
    c23.Encripta(DString(todos.c_str()), cif);
    EXPECT_EQ(cif.strlen(), 255);
}

TEST(CryptKVX, KVX7ChecksItsDigest) {
    TCryptKVX c("KVX7");
    DString cif, claro("previo");
    c.Encripta(DString("abcdefgh"), cif);
    EXPECT_EQ(cif.strlen(), 16 + 32);
    EXPECT_FALSE(c.Desencripta(DString(std::string(33, 'A').c_str()), claro));
    std::string roto = cif.c_str();
    roto[roto.size() - 1] = roto.back() == '0' ? '1' : '0';
    EXPECT_FALSE(c.Desencripta(DString(roto.c_str()), claro));
    EXPECT_TRUE(claro.IsEmpty());
    std::string minusculas = cif.c_str();
    for (auto& ch : minusculas) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(c.Desencripta(DString(minusculas.c_str()), claro));  // the digest compares case-sensitively
}

void Pon_Palabras(unsigned char* b, uint32_t a, uint32_t c) {
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<unsigned char>(a >> (8 * i));
        b[4 + i] = static_cast<unsigned char>(c >> (8 * i));
    }
}

TEST(RC5, KnownAnswers) {
    // RC5-32/12/16, the published chain: each ciphertext is the next plaintext.
    struct {
        const char* llave;
        uint32_t pa, pb, ca, cb;
    } casos[] = {
        {"00000000000000000000000000000000", 0x00000000, 0x00000000, 0xEEDBA521, 0x6D8F4B15},
        {"915F4619BE41B2516355A50110A9CE91", 0xEEDBA521, 0x6D8F4B15, 0xAC13C0F7, 0x52892B5B},
        {"783348E75AEB0F2FD7B169BB8DC16787", 0xAC13C0F7, 0x52892B5B, 0xB7B3422F, 0x92FC6903},
        {"DC49DB1375A5584F6485B413B5F12BAF", 0xB7B3422F, 0x92FC6903, 0xB278C165, 0xCC97D184},
        {"5269F149D41BA0152497574D7F153125", 0xB278C165, 0xCC97D184, 0x15E444EB, 0x249831DA},
    };
    for (auto& c : casos) {
        auto k = De_Hex(c.llave);
        TCryptRC5 rc5;
        rc5.Inicia(k.data(), 16, nullptr, 12);
        unsigned char p[8], e[8], o[8], r[8];
        Pon_Palabras(p, c.pa, c.pb);
        Pon_Palabras(e, c.ca, c.cb);
        rc5.Encripta_Bloque(p, o);
        EXPECT_EQ(Hex(o, 8), Hex(e, 8)) << c.llave;
        rc5.Desencripta_Bloque(o, r);
        EXPECT_EQ(std::memcmp(r, p, 8), 0);
    }
}

TEST(RC5, CBCBuffers) {
    const unsigned char llave[5] = {'c', 'l', 'a', 'v', 'e'};
    TCryptRC5 rc5;
    rc5.Inicia(llave, 5, nullptr, 12);
    unsigned char d[16];
    MD5_Calcula(reinterpret_cast<const char*>(llave), 5, d);
    EXPECT_EQ(std::memcmp(rc5.iv, d, 8), 0);  // the derived vector
    EXPECT_EQ(std::memcmp(rc5.resto_digest, d + 8, 8), 0);

    // A short key is the same key zero-padded to 16 bytes.
    unsigned char larga[16] = {'c', 'l', 'a', 'v', 'e'};
    TCryptRC5 rc5b;
    rc5b.Inicia(larga, 16, rc5.iv, 12);
    unsigned char a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8], c[8];
    rc5.Encripta_Bloque(a, b);
    rc5b.Encripta_Bloque(a, c);
    EXPECT_EQ(std::memcmp(b, c, 8), 0);

    unsigned char buf[24], copia[24];
    for (int i = 0; i < 24; ++i) buf[i] = static_cast<unsigned char>(i < 16 ? 'x' : i);
    std::memcpy(copia, buf, 24);
    EXPECT_FALSE(rc5.Encripta_CBC(buf, 12));
    EXPECT_EQ(std::memcmp(buf, copia, 24), 0);  // untouched
    ASSERT_TRUE(rc5.Encripta_CBC(buf, 24));
    EXPECT_NE(std::memcmp(buf, buf + 8, 8), 0);  // equal clear blocks differ once chained
    EXPECT_FALSE(rc5.Desencripta_CBC(buf, 20));
    ASSERT_TRUE(rc5.Desencripta_CBC(buf, 24));
    EXPECT_EQ(std::memcmp(buf, copia, 24), 0);

    TCryptRC5 vacia;
    vacia.Inicia(nullptr, 0, nullptr, 12);
    EXPECT_FALSE(vacia.Encripta_CBC(buf, 8));
    TCryptRC5 sin_iniciar;
    EXPECT_FALSE(sin_iniciar.Desencripta_CBC(buf, 8));
}

class FileMd5Test : public ::testing::Test {
  protected:
    void SetUp() override {
        char plantilla[] = "/tmp/quorv_md5_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta_ = plantilla;
    }
    void TearDown() override {
        for (auto& f : ficheros_) unlink(f.c_str());
        rmdir(carpeta_.c_str());
    }
    std::string Crea(const char* nombre, const std::string& datos) {
        std::string r = carpeta_ + "/" + nombre;
        int fd = open(r.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, datos.data(), datos.size()), static_cast<ssize_t>(datos.size()));
        close(fd);
        ficheros_.push_back(r);
        return r;
    }
    std::string carpeta_;
    std::vector<std::string> ficheros_;
};

TEST_F(FileMd5Test, DigestsAppendsAndChecks) {
    std::string datos(10000, 'q');
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(i * 7);
    std::string f = Crea("datos.bin", datos);

    DString digest, sin_prefijo;
    ASSERT_TRUE(TStringNomFitx(f.c_str()).FileMd5(digest, sin_prefijo, FileCheck_Genera, 0, -1));
    unsigned char d[16];
    MD5_Calcula(datos.data(), static_cast<int>(datos.size()), d);
    EXPECT_EQ(std::memcmp(digest.c_str(), d, 16), 0);

    // A prefix and a range: the digest of prefix + bytes [100, 5000).
    std::string esperado = std::string("sal") + datos.substr(100, 4900);
    MD5_Calcula(esperado.data(), static_cast<int>(esperado.size()), d);
    ASSERT_TRUE(TStringNomFitx(f.c_str()).FileMd5(digest, DString("sal"), FileCheck_Genera, 100, 5000));
    EXPECT_EQ(std::memcmp(digest.c_str(), d, 16), 0);

    ASSERT_TRUE(TStringNomFitx(f.c_str()).FileMd5(digest, DString("sal"), FileCheck_Anyade, 0, -1));
    EXPECT_TRUE(TStringNomFitx(f.c_str()).FileMd5(digest, DString("sal"), FileCheck_Verifica, 0, -1));
    EXPECT_FALSE(TStringNomFitx(f.c_str()).FileMd5(digest, DString("otra"), FileCheck_Verifica, 0, -1));

    int fd = open(f.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "!", 1, 1234), 1);
    close(fd);
    EXPECT_FALSE(TStringNomFitx(f.c_str()).FileMd5(digest, DString("sal"), FileCheck_Verifica, 0, -1));

    std::string corto = Crea("corto.bin", "0123456789");
    EXPECT_FALSE(TStringNomFitx(corto.c_str()).FileMd5(digest, sin_prefijo, FileCheck_Verifica, 0, -1));
    EXPECT_FALSE(TStringNomFitx(corto.c_str()).FileMd5(digest, sin_prefijo, FileCheck_Genera, -1, 5));
    EXPECT_FALSE(TStringNomFitx(corto.c_str()).FileMd5(digest, sin_prefijo, FileCheck_Genera, 6, 5));
    EXPECT_FALSE(TStringNomFitx(corto.c_str()).FileMd5(digest, sin_prefijo, FileCheck_Genera, 0, 50));  // past the end
    EXPECT_FALSE(TStringNomFitx((carpeta_ + "/no_existe").c_str()).FileMd5(digest, sin_prefijo, FileCheck_Genera, 0, -1));
}

}  // namespace
