/*
 * Checks reading and writing of BMP and CBMP files through pictures built byte by byte, nearly all
 * in a scratch folder. Good files are read, compared by pixel and, in some tests, saved and read
 * again. The refusal tests mostly take a sound file, alter a header field or cut its end, and
 * expect the reader to return false. Their cases share one path, so each replaces the last. CBMP
 * comes in versions 1 to 3, which differ in whether they carry a text block, which depths they
 * allow and whether the pre-multiplied flag is stored.
 */
#include <gtest/gtest.h>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/tests/ficheros_prueba.h"

namespace {

using BMP = CarpetaImagenes;

// A 3 x 2 24-bit picture: top row red, green, blue; bottom row white, black, grey.
std::vector<Bytes> Filas_24() {
    // Bytes are blue, green, red and the rows carry no padding; BMP_Prueba gets them top row first
    // whatever the sign of the height.
    return {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {255, 255, 255, 0, 0, 0, 128, 128, 128}};
}

void Comprueba_Filas_24(const TDibIG& d) {
    ASSERT_EQ(d.Width(), 3);
    ASSERT_EQ(d.AHeight(), 2);
    EXPECT_EQ(d.GetPixel(0, 0), TColorIG(255, 0, 0));
    EXPECT_EQ(d.GetPixel(1, 0), TColorIG(0, 255, 0));
    EXPECT_EQ(d.GetPixel(2, 0), TColorIG(0, 0, 255));
    EXPECT_EQ(d.GetPixel(0, 1), TColorIG(255, 255, 255));
    EXPECT_EQ(d.GetPixel(2, 1), TColorIG(128, 128, 128));
}

TEST_F(BMP, BottomUpAndTopDownReadTopDownAndWriteBackTopDown) {
    // A positive height stores the bottom row first and a negative one the top row; both must read
    // as the same top-down picture.
    for (int alto : {2, -2}) {
        std::string ruta = Ruta("a.bmp");
        Escribe(ruta, BMP_Prueba(3, alto, 24, {}, Filas_24()));
        TDibIG d;
        DString error;
        ASSERT_TRUE(d.ReadFile_BMP(ruta.c_str(), &error, nullptr)) << error.c_str();
        EXPECT_LT(d.Height(), 0);
        Comprueba_Filas_24(d);

        std::string copia = Ruta("b.bmp");
        ASSERT_TRUE(d.SaveFile_BMP(copia.c_str(), nullptr));
        Bytes b = Lee(copia);
        ASSERT_GE(b.size(), 54u);
        // The height is the little-endian word at byte 22. The top byte is made unsigned before
        // the shift, since shifting it into the sign bit of an int could overflow.
        int32_t alto_escrito = int32_t(b[22] | (b[23] << 8) | (b[24] << 16) | (uint32_t(b[25]) << 24));
        EXPECT_EQ(alto_escrito, -2);
        // 14 + 40 bytes of headers, then two rows of 9 bytes padded to 12: 54 + 24 = 78.
        EXPECT_EQ(b.size(), 54u + 2 * 12);
        int w, h, bits;
        ASSERT_TRUE(TDibIG::Lee_Cabecera_File_BMP(copia.c_str(), w, h, bits));
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, -2);
        EXPECT_EQ(bits, 24);
        TDibIG e;
        ASSERT_TRUE(e.ReadFile_BMP(copia.c_str(), &error, nullptr));
        Comprueba_Filas_24(e);
    }
}

TEST_F(BMP, CoreHeaderWithPaletteAndTheWrittenPixelOffset) {
    std::vector<uint32_t> paleta(256);
    for (int i = 0; i < 256; ++i) paleta[i] = uint32_t(i) * 0x010101u;
    paleta[7] = 0x0000FF;  // blue; GetPixel hands palette entries over as their raw word
    std::string ruta = Ruta("core.bmp");
    // The last argument asks for the short core header, whose palette entries take three bytes
    // each; the reader still returns them as 32-bit words.
    Escribe(ruta, BMP_Prueba(2, 2, 8, paleta, {{7, 1}, {200, 255}}, true));
    TDibIG d;
    DString error;
    ASSERT_TRUE(d.ReadFile_BMP(ruta.c_str(), &error, nullptr)) << error.c_str();
    EXPECT_EQ(d.Bits_Per_Pixel(), 8);
    EXPECT_LT(d.Height(), 0);
    EXPECT_EQ(d.GetNumColorsPallete(), 256);
    EXPECT_EQ(d.GetPallete()[7], 0x0000FFu);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 7u);
    EXPECT_EQ(d.GetPixel(0, 1), TColorIG(200, 200, 200));
    int w, h, bits;
    ASSERT_TRUE(TDibIG::Lee_Cabecera_File_BMP(ruta.c_str(), w, h, bits));
    EXPECT_EQ(bits, 8);

    // An 8-bit system bitmap is written with its 256 colours before the pixels.
    std::string copia = Ruta("c.bmp");
    ASSERT_TRUE(d.SaveFile_BMP(copia.c_str(), nullptr));
    Bytes b = Lee(copia);
    // Bytes 10 and 11 hold the low half of the pixel offset: 14 + 40 + 256 * 4 = 1078.
    EXPECT_EQ(b[10] | (b[11] << 8), 1078);
    TDibIG e;
    ASSERT_TRUE(e.ReadFile_BMP(copia.c_str(), &error, nullptr));
    EXPECT_EQ(e.GetPallete()[7], 0x0000FFu);
    EXPECT_EQ(e.GetPixelIndex(0, 0), 7u);
}

TEST_F(BMP, Refusals) {
    Bytes bueno = BMP_Prueba(3, 2, 24, {}, Filas_24());
    Bytes lies_size = bueno;
    lies_size[18] = 0xFF;  // a width far beyond the pixels in the file
    lies_size[19] = 0xFF;
    lies_size[20] = 0x0F;
    Bytes rle = BMP_Prueba(2, 2, 8, std::vector<uint32_t>(256), {{0, 0}, {0, 0}});
    rle[30] = 1;  // run-length compression with an image size that is not checked
    rle[34] = 0xFF;
    rle[35] = 0xFF;
    rle[36] = 0xFF;
    Bytes planos = bueno;
    planos[26] = 2;
    // The file holds two palette entries while byte 46 onwards claims 65536, so the table cannot
    // be read.
    Bytes colores = BMP_Prueba(2, 2, 8, std::vector<uint32_t>(2), {{0, 0}, {0, 0}});
    colores[46] = 0x00;  // 65536 colours
    colores[47] = 0x00;
    colores[48] = 0x01;
    struct Caso {
        const char* nombre;
        Bytes datos;
        const char* error;
    } casos[] = {
        {"no BM", Bytes{'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, "Error reading the BMP file. 1"},
        {"short", Bytes(bueno.begin(), bueno.begin() + 16), "Error reading the BMP file. 2"},
        {"header 108", BMP_Prueba(3, 2, 24, {}, Filas_24(), false, 108), "Error reading the BMP file. 3"},
        {"planes", planos, "Error reading the BMP file.Invalid number of planes in DIB"},
        {"size", lies_size, "Error reading the BMP file.Could not read DIB bits"},
        {"truncated", Bytes(bueno.begin(), bueno.end() - 1), "Error reading the BMP file.Could not read DIB bits"},
        {"rle", rle, "Error reading the BMP file. Unsupported BMP compression"},
        {"colours", colores, "Error reading the BMP file.Could not read DIB color table"},
    };
    for (const Caso& k : casos) {
        std::string ruta = Ruta("x.bmp");
        Escribe(ruta, k.datos);
        TDibIG d;
        DString error;
        EXPECT_FALSE(d.ReadFile_BMP(ruta.c_str(), &error, nullptr)) << k.nombre;
        // The exact message is compared, so the case must fail at the intended step and not at an
        // earlier one.
        EXPECT_STREQ(error.c_str(), k.error) << k.nombre;
    }
    TDibIG d;
    DString error;
    EXPECT_FALSE(d.ReadFile_BMP(Ruta("missing.bmp").c_str(), &error, nullptr));
    EXPECT_STREQ(error.c_str(), ("Error: File not found: " + Ruta("missing.bmp")).c_str());
}

TEST(BMPMemory, InformationHeaderWithoutFileHeader) {
    Bytes b = BMP_Prueba(3, 2, 24, {}, Filas_24());
    // The stream starts 14 bytes in, past the file header; passing false tells the reader not to
    // expect one.
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, b.data() + 14, int(b.size() - 14));
    TDibIG d;
    DString error;
    ASSERT_TRUE(d.Read_BMP_FicheroKVX(f, false, &error, nullptr)) << error.c_str();
    Comprueba_Filas_24(d);
}

// ---- CBMP ---------------------------------------------------------------------------------------

using CBMP = CarpetaImagenes;

Bytes Pixels_565(int ancho, int alto, uint16_t base) {
    // Rows are padded to 4 bytes: for width 3, (48 + 31) / 32 * 4 = 8, of which 6 are pixels.
    int fila = ((ancho * 16 + 31) / 32) * 4;
    Bytes p(size_t(fila) * alto, 0);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            // Values run on across rows, so with base 0xF800 and width 3 pixel (2, 1) holds 0xF800
            // + 5 = 0xF805; they are stored low byte first.
            uint16_t v = uint16_t(base + y * ancho + x);
            p[size_t(y) * fila + 2 * x] = uint8_t(v);
            p[size_t(y) * fila + 2 * x + 1] = uint8_t(v >> 8);
        }
    return p;
}

bool Lee_CBMP_Fichero(const std::string& ruta, TDibIG& d, DString* texto) {
    TFicheroKVX f;
    if (!f.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_BINARIO)) return false;
    return d.Lee_CBMP(f, nullptr, texto);
}

TEST_F(CBMP, VersionsOneToThree) {
    Bytes p16 = Pixels_565(3, 2, 0xF800);
    Bytes plano(size_t(4) * 2 / 2 * 2, 0);  // half the 16-bit rows: 4 bytes a row
    plano[1] = 255;
    // Version 1: no text, pre-multiplied.
    Escribe(Ruta("v1.cbmp"), CBMP_Prueba(1, 3, -2, 16, p16, &plano, ""));
    TDibIG d;
    DString texto("old");
    ASSERT_TRUE(Lee_CBMP_Fichero(Ruta("v1.cbmp"), d, &texto));
    EXPECT_TRUE(d.premultiplicado);
    EXPECT_EQ(d.Height(), -2);
    EXPECT_EQ(d.GetPixelIndex(2, 1), 0xF805u);
    ASSERT_NE(d.alphas, nullptr);
    EXPECT_EQ(d.alphas[1], 255);
    // Version 1 has no text block, so the caller's string is left as it was.
    EXPECT_STREQ(texto.c_str(), "old");

    // Version 2: the text block.
    Escribe(Ruta("v2.cbmp"), CBMP_Prueba(2, 3, 2, 16, p16, nullptr, "1|x|16|16|a.png"));
    TDibIG e;
    ASSERT_TRUE(Lee_CBMP_Fichero(Ruta("v2.cbmp"), e, &texto));
    EXPECT_STREQ(texto.c_str(), "1|x|16|16|a.png");
    EXPECT_EQ(e.alphas, nullptr);
    EXPECT_EQ(e.GetPixelIndex(0, 0), 0xF800u);

    // Version 3: any depth, its own pre-multiplied flag.
    Bytes p24 = {1, 2, 3, 4, 5, 6, 0, 0};
    // Each row is 2 * 3 = 6 bytes plus 2 of padding; the second pixel 4, 5, 6 is blue, green, red.
    Escribe(Ruta("v3.cbmp"), CBMP_Prueba(3, 2, -1, 24, p24, nullptr, "", false));
    TDibIG g;
    ASSERT_TRUE(Lee_CBMP_Fichero(Ruta("v3.cbmp"), g, nullptr));
    EXPECT_FALSE(g.premultiplicado);
    EXPECT_EQ(g.Bits_Per_Pixel(), 24);
    EXPECT_EQ(g.GetPixel(1, 0), TColorIG(6, 5, 4));
    // Indexed pictures carry no palette: a grey scale of their depth.
    Escribe(Ruta("v3i.cbmp"), CBMP_Prueba(3, 3, -1, 4, {0x0F, 0x80, 0, 0}, nullptr, "", false));
    TDibIG i4;
    ASSERT_TRUE(Lee_CBMP_Fichero(Ruta("v3i.cbmp"), i4, nullptr));
    // The first pixel of a byte is its high half, so 0x0F, 0x80 gives indexes 0, 15, 8. Index 8 of
    // 16 maps to grey 8 * 255 / 15 = 136.
    EXPECT_EQ(i4.GetNumColorsPallete(), 16);
    EXPECT_EQ(i4.GetPixelIndex(1, 0), 15u);
    EXPECT_EQ(i4.GetPixel(1, 0), TColorIG(255, 255, 255));
    EXPECT_EQ(i4.GetPixel(2, 0), TColorIG(136, 136, 136));
    int w, h, bits;
    ASSERT_TRUE(TDibIG::Lee_Cabecera_File_CBMP(Ruta("v3.cbmp").c_str(), w, h, bits));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(bits, 24);
}

TEST_F(CBMP, AnOpaquePlaneIsDroppedAndOneWithAFirstByteKept) {
    Bytes p16 = Pixels_565(2, 2, 1);
    for (int primero : {0, 7}) {
        Bytes plano(4, 0);
        // An all-zero plane says that every pixel is opaque, so it carries nothing. With 7 in byte
        // 0 alone the plane has to stay, which shows that the search for a nonzero byte includes
        // the first.
        plano[0] = uint8_t(primero);
        Escribe(Ruta("p.cbmp"), CBMP_Prueba(1, 2, -2, 16, p16, &plano, ""));
        TDibIG d;
        ASSERT_TRUE(Lee_CBMP_Fichero(Ruta("p.cbmp"), d, nullptr));
        if (primero == 0) {
            EXPECT_EQ(d.alphas, nullptr);
        } else {
            ASSERT_NE(d.alphas, nullptr);
            EXPECT_EQ(d.alphas[0], 7);
        }
    }
}

TEST_F(CBMP, Refusals) {
    Bytes p16 = Pixels_565(2, 2, 1);
    Bytes bueno = CBMP_Prueba(1, 2, 2, 16, p16, nullptr, "");
    Bytes v4 = CBMP_Prueba(3, 2, 2, 16, p16, nullptr, "");
    v4[20] = 4;
    Bytes magia = bueno;
    magia[0] = 'X';
    // A huge stated picture over a few compressed bytes is refused before it is reserved.
    Bytes enorme = bueno;
    // Width and height both become 65535, which at 16 bits would need over 8 GB.
    enorme[22] = 0xFF;
    enorme[23] = 0xFF;
    enorme[26] = 0xFF;
    enorme[27] = 0xFF;
    // A pixel size that is not the bitmap's.
    Bytes tam = bueno;
    // 2 x 2 pixels at 16 bits take 8 bytes; the header now says 12.
    tam[42] += 4;
    // A compressed size beyond the file.
    Bytes comp = bueno;
    comp[47] = 0x7F;
    // A stream that inflates to less than the pixels.
    Bytes corto = CBMP_Prueba(1, 2, 2, 16, Bytes(4, 0), nullptr, "");
    // Only 4 bytes were packed, but the size field is put at the 8 that the bitmap needs, so the
    // mismatch shows first when inflating.
    corto[42] = 8;
    struct Caso {
        const char* nombre;
        Bytes datos;
    } casos[] = {{"version 4", v4},       {"magic", magia},        {"huge", enorme}, {"size", tam},
                 {"compressed", comp},    {"short stream", corto}, {"truncated", Bytes(bueno.begin(), bueno.end() - 3)}};
    for (const Caso& k : casos) {
        Escribe(Ruta("x.cbmp"), k.datos);
        TDibIG d;
        EXPECT_FALSE(Lee_CBMP_Fichero(Ruta("x.cbmp"), d, nullptr)) << k.nombre;
    }
    int w, h, bits;
    Escribe(Ruta("x.cbmp"), v4);
    EXPECT_FALSE(TDibIG::Lee_Cabecera_File_CBMP(Ruta("x.cbmp").c_str(), w, h, bits));
}

TEST_F(CBMP, WrittenPicturesReadBack) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, -2, 16, 565, nullptr));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) d.SetPixel(x, y, uint32_t(0x1000 + 16 * y + x));
    d.CreaAlphaBuffer();
    // One plane byte per 16-bit word, so half the pixel bytes; this clears the padding at the row
    // ends too.
    std::memset(d.alphas, 0, size_t(d.BitsSize() / 2));
    d.alphas[2] = 200;
    d.premultiplicado = true;
    DString texto("1|sheet|3|2|a.png");
    {
        // The inner scope destroys f before the file is opened again for reading.
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(Ruta("w.cbmp").c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
        ASSERT_TRUE(d.Guarda_CBMP(f, nullptr, &texto));
    }
    EXPECT_EQ(Lee(Ruta("w.cbmp"))[20], 2);  // 16 bits with text
    TDibIG e;
    DString leido;
    ASSERT_TRUE(Lee_CBMP_Fichero(Ruta("w.cbmp"), e, &leido));
    EXPECT_STREQ(leido.c_str(), texto.c_str());
    EXPECT_EQ(e.GetPixelIndex(2, 1), 0x1012u);
    ASSERT_NE(e.alphas, nullptr);
    EXPECT_EQ(e.alphas[2], 200);

    // A picture that is not pre-multiplied keeps that in version 3.
    d.premultiplicado = false;
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(Ruta("w.cbmp").c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
        ASSERT_TRUE(d.Guarda_CBMP(f, nullptr, nullptr));
    }
    // Versions 1 and 2 have no place for the flag, so a picture without pre-multiplication needs
    // version 3. e last held a version 2 picture, so the reader must also set its flag anew.
    EXPECT_EQ(Lee(Ruta("w.cbmp"))[20], 3);
    ASSERT_TRUE(Lee_CBMP_Fichero(Ruta("w.cbmp"), e, nullptr));
    EXPECT_FALSE(e.premultiplicado);
}

}  // namespace
