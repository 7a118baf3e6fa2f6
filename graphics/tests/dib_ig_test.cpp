/*
 * Pins down the behaviour of TDibIG: row sizes, storage, pixel packing from 1 to 32 bits,
 * palettes, alpha, system sections, copies and texture state. Cases write through one method and
 * check through another or in the raw bytes, so that matching errors in a setter and its getter
 * cannot cancel out. Storage is either ordinary memory or a system section, requested with the
 * last argument of Crea or obtained with SetNative. The sign of the height travels with the
 * bitmap, while AHeight gives its magnitude. The texture and log hooks are global, take functions
 * without captures, and are reset to null by the cases that set them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "base/bitmaps/bitmap_ig.h"
#include "base/services/servicios.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/tests/dib_prueba.h"
#include "platform/threads.h"

namespace {

TEST(DibIG, RowSizes) {
    // Rows are rounded up to whole bytes and then to a multiple of four: 33 pixels of 1 bit need 5
    // bytes and take 8, 3 pixels of 24 bits need 9 and take 12. Width 0 gives 0.
    struct Caso {
        int ancho, bits, bytes;
    } casos[] = {{1, 24, 4}, {3, 1, 4}, {33, 1, 8}, {3, 16, 8}, {3, 24, 12}, {5, 4, 4}, {9, 4, 8},
                 {17, 2, 8}, {1, 32, 4}, {7, 8, 8}, {0, 8, 0}};
    for (const Caso& k : casos) EXPECT_EQ(TDibIG::ScanBytes(k.ancho, k.bits), k.bytes) << k.ancho << "x" << k.bits;
}

TEST(DibIG, CreateKeepsOrRebuildsStorage) {
    TDibIG d;
    EXPECT_TRUE(d.Es_Vacio());
    // An empty bitmap already counts 100 bytes, the base of the memory figures below.
    EXPECT_EQ(d.MemoriaUsada(), 100);
    ASSERT_TRUE(d.Crea(4, 3, 24));
    EXPECT_EQ(d.Width(), 4);
    EXPECT_EQ(d.Height(), 3);
    EXPECT_EQ(d.AHeight(), 3);
    EXPECT_EQ(d.BitsSize(), 36);
    // Without a palette the count is 123 while the pointer is null, so the count alone does not
    // show that there are entries to read.
    EXPECT_EQ(d.GetNumColorsPallete(), 123);
    EXPECT_EQ(d.GetPallete(), nullptr);
    d.SetPixel(1, 2, TColorIG(10, 20, 30), -1);
    // Asking again for the same size and depth keeps the storage and its pixels; the caller cannot
    // count on a cleared bitmap.
    ASSERT_TRUE(d.Crea(4, 3, 24));
    EXPECT_EQ(d.GetPixel(1, 2), TColorIG(10, 20, 30));
    ASSERT_TRUE(d.Crea(4, -3, 24));
    EXPECT_EQ(d.Height(), -3);
    EXPECT_EQ(d.AHeight(), 3);
    // Memory is counted here as two bytes per pixel, 24 in all, and not as the 36 bytes of
    // BitsSize.
    EXPECT_EQ(d.MemoriaUsada(), 100 + 4 * 3 * 2);

    // Sizes are checked before anything is reserved.
    TDibIG m;
    // Refused in turn: a zero width, a zero height, a depth of 3 bits, a negative width (only the
    // height may carry a sign), 40,000,000,000 bytes of pixels, and a palette far beyond what 8
    // bits can index.
    EXPECT_FALSE(m.Crea(0, 4, 8));
    EXPECT_FALSE(m.Crea(4, 0, 8));
    EXPECT_FALSE(m.Crea(4, 4, 3));
    EXPECT_FALSE(m.Crea(-4, 4, 8));
    EXPECT_FALSE(m.Crea(100000, 100000, 32));
    EXPECT_FALSE(m.Crea(4, 4, 8, 1 << 20));
    EXPECT_TRUE(m.Es_Vacio());
}

// The leftmost pixel takes the highest bits of its byte. At 1 bit, x = 9 is the second pixel of
// byte 1, so its mask is 0x40; at 2 bits, x = 1 with value 3 is shifted by 4 and gives 0x30.
TEST(DibIG, PaletteDepthsPackPixels) {
    struct Caso {
        int bits;
        int x;
        uint32_t valor;
        uint8_t byte0, byte1;
    } casos[] = {
        {1, 0, 1, 0x80, 0x00}, {1, 7, 1, 0x01, 0x00}, {1, 9, 1, 0x00, 0x40}, {2, 1, 3, 0x30, 0x00},
        {2, 4, 2, 0x00, 0x80}, {4, 0, 0xA, 0xA0, 0x00}, {4, 1, 0x5, 0x05, 0x00}, {8, 1, 0xC3, 0x00, 0xC3},
    };
    for (const Caso& k : casos) {
        TDibIG d;
        ASSERT_TRUE(d.Crea(16, 2, k.bits, 1 << k.bits));
        d.SetAllBytes8(0);
        d.SetPixel(k.x, 1, k.valor);
        // Row 1 starts one padded row after the first byte.
        const uint8_t* fila = d.GetBits() + TDibIG::ScanBytes(16, k.bits);
        EXPECT_EQ(fila[0], k.byte0) << k.bits << "," << k.x;
        EXPECT_EQ(fila[1], k.byte1) << k.bits << "," << k.x;
        EXPECT_EQ(d.GetPixelIndex(k.x, 1), k.valor);
        // The same column of row 0 shows that the write stayed in its own row.
        EXPECT_EQ(d.GetPixelIndex(k.x, 0), 0u);
    }
}

TEST(DibIG, PalettePixelsAndIndices) {
    // Entries are blue, green, red, 0: 0x0000FF is blue, 0xFF0000 red.
    const uint32_t pal[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    TDibIG d;
    ASSERT_TRUE(d.Crea(5, 2, 2, 4, pal));
    EXPECT_EQ(d.GetNumColorsPallete(), 4);
    // The unsigned overload stores an index as it is; the one with a colour and an alpha looks the
    // colour up first.
    d.SetPixel(2, 1, 3u);
    // GetPixel answers the entry's colour: the last entry is blue.
    EXPECT_EQ(d.GetPixel(2, 1), TColorIG(0, 0, 255));
    // Colour setters go through the nearest entry.
    d.SetPixel(0, 0, TColorIG(250, 3, 2), -1);  // red
    EXPECT_EQ(d.GetPixelIndex(0, 0), 1u);
    EXPECT_EQ(d.IndexColorPal(TColorIG(0x00FF00u), false), 2);
    // An exact search that finds nothing answers 0, the same as a match on entry 0, so the result
    // alone does not tell them apart.
    EXPECT_EQ(d.IndexColorPal(TColorIG(1, 240, 1), false), 0);
    EXPECT_EQ(d.IndexColorPal(TColorIG(1, 240, 1), true), 2);
    EXPECT_EQ(d.IndexColorPal(TColorIG(1, 2, 200), true), 3);
    // The exact match compares colours too, whatever the colour's alpha.
    EXPECT_EQ(d.IndexColorPal(TColorIG(0, 0, 255), false), 3);
    EXPECT_EQ(d.IndexColorPal(TColorIG(255, 0, 0, 255), false), 1);
    // A fill paints every pixel of a sub-byte depth.
    d.SetAllPixels(TColorIG(0, 0, 250));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(d.GetPixelIndex(x, 1), 3u) << x;
    d.SetAllIndexs(2);
    EXPECT_EQ(d.GetPixelIndex(4, 0), 2u);
    TColorIG todos;
    // True only when the whole bitmap has one colour, which is returned through the palette: index
    // 2 is green. The single pixel changed below is enough to make it false.
    EXPECT_TRUE(d.GetAllPixelsColor(todos));
    EXPECT_EQ(todos.Palabra(), 0x00FF00u);
    d.SetPixel(4, 1, 0u);
    EXPECT_FALSE(d.GetAllPixelsColor(todos));

    d.SetColorIndex(3, TColorIG(1, 2, 3));
    EXPECT_EQ(d.GetPallete()[3], 0x010203u);
    // Entry 3 is now (1, 2, 3), and the palette has red and green entries too.
    EXPECT_FALSE(d.EsSoloGrises());
    TDibIG g;
    ASSERT_TRUE(g.Crea(2, 2, 8, 256));
    g.Crea_Paleta_Grises();
    // Each grey entry repeats its own index in the three channels: 200 is 0xC8.
    EXPECT_EQ(g.GetPallete()[200], 0xC8C8C8u);
    EXPECT_TRUE(g.EsSoloGrises());

    // Without a palette any non-zero colour is index 1.
    TDibIG s;
    ASSERT_TRUE(s.Crea(2, 2, 1));
    EXPECT_EQ(s.IndexColorPal(TColorIG(0x000001u), true), 1);
    EXPECT_EQ(s.IndexColorPal(TColorIG(), true), 0);
}

// What SetPixel wrote, GetPixel answers, at every depth (colours a 565 pixel holds exactly, and
// palettes that hold them).
TEST(DibIG, GetPixelAnswersWhatSetPixelWrote) {
    // To survive a 565 pixel unchanged, red and blue must be multiples of 8 and green a multiple
    // of 4: 200 = 25 * 8, 100 = 25 * 4.
    const TColorIG colores[] = {TColorIG(248, 0, 0), TColorIG(0, 252, 0), TColorIG(0, 0, 248),
                                TColorIG(200, 100, 8), TColorIG(8, 4, 248), TColorIG(248, 252, 248)};
    const uint32_t pal[256] = {};  // as many entries as the deepest palette takes
    for (int bits : {1, 2, 4, 8, 16, 24, 32}) {
        TDibIG d;
        // Number of test colours that the palette can hold: 2 at 1 bit, 4 at 2 bits, all 6 at 4
        // and 8 bits. Deeper pixels have no palette, so it is 0.
        const int n = bits <= 8 ? (1 << bits < 6 ? 1 << bits : 6) : 0;
        // The fourth argument of Crea is the number of palette entries up to 8 bits, and the pixel
        // format at 16.
        ASSERT_TRUE(bits <= 8 ? d.Crea(6, 2, bits, 1 << bits, pal) : d.Crea(6, 2, bits, bits == 16 ? 565 : 0))
            << bits;
        for (int i = 0; i < n; ++i) d.SetColorIndex(i, colores[i]);
        const int cuantos = bits <= 8 ? n : 6;
        for (int i = 0; i < cuantos; ++i) d.SetPixel(i, 1, colores[i], 255);
        for (int i = 0; i < cuantos; ++i) {
            TColorIG c = d.GetPixel(i, 1);
            // The top byte is masked off because a 32-bit pixel also returns the alpha of 255
            // written above.
            EXPECT_EQ(c.Palabra() & 0xFFFFFFu, colores[i].Palabra()) << bits << " bits, colour " << i;
        }
    }
}

TEST(DibIG, SixteenBitPixelsAndPlane) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, -2, 16, 565));
    EXPECT_EQ(d.GetPixelFormat(), 565);
    d.SetAllPixels(TColoresIG::F_Black());
    // A 16-bit pixel has no room for alpha, so it lives in a separate plane with its own row
    // length, BytesFilaAlphas.
    d.CreaAlphaBuffer();
    ASSERT_NE(d.alphas, nullptr);
    EXPECT_TRUE(d.Tiene_Alphas());
    d.SetPixel(2, 1, 0xF800u);
    TColorIG c = d.GetPixel(2, 1);
    // The pixel's top five bits are red.
    EXPECT_EQ(c.Red(), 248);
    EXPECT_EQ(c.Blue(), 0);
    d.SetPixel(1, 1, TColoresIG::F_LtRed(), 77);
    EXPECT_EQ(d.GetPixelIndex(1, 1), 0xF800u);
    EXPECT_EQ(d.alphas[1 * d.BytesFilaAlphas() + 1], 77);
    d.alphas[0] = 9;
    d.SetPixel(0, 0, TColoresIG::F_White(), -1);
    // Alpha -1 means "leave the plane as it is": the colour changes and the 9 stays.
    EXPECT_EQ(d.alphas[0], 9);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 0xFFFFu);
    // Padding is not counted: 3 x 2 pixels give 6 bytes of alpha and 12 of colour, although a row
    // takes 8.
    EXPECT_EQ(d.MemoriaUsada(), 100 + 6 + 12);
}

TEST(DibIG, TrueColourPixelsAndBounds) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 2, 32));
    d.SetAllPixels(TColorIG(0x11223344u));
    // A 32-bit fill stores the colour word as it is.
    EXPECT_EQ(d.GetPixelIndex(1, 1), 0x11223344u);
    d.SetPixel(0, 1, TColorIG(1, 2, 3), -1);
    // At 32 bits an alpha of -1 writes 255 over the 0x11 of the fill, unlike the separate plane of
    // 16-bit bitmaps.
    EXPECT_EQ(d.GetPixelIndex(0, 1), BGRA(3, 2, 1, 255));
    EXPECT_EQ(d.GetPixel(0, 1), TColorIG(1, 2, 3));
    d.SetAllAlphas(7);
    // Only the alpha byte changes; the colour under it stays.
    EXPECT_EQ(d.GetPixelIndex(0, 1), BGRA(3, 2, 1, 7));
    EXPECT_TRUE(d.Tiene_Alphas());

    TDibIG t;
    ASSERT_TRUE(t.Crea(3, 1, 24));
    t.SetAllBytes8(0);
    t.SetAllPixels(TColorIG(10, 20, 30));
    // Bytes go blue, green, red, so byte 0 is the blue of the first pixel and byte 8 the red of
    // the third.
    EXPECT_EQ(t.GetBits()[0], 30);
    EXPECT_EQ(t.GetBits()[8], 10);
    // Reads outside the bitmap answer a default colour and writes outside it are ignored; neither
    // reports an error.
    EXPECT_EQ(t.GetPixel(-1, 0), TColorIG());
    EXPECT_EQ(t.GetPixel(3, 0), TColorIG());
    EXPECT_EQ(t.GetPixel(0, 1), TColorIG());
    t.SetPixel(3, 0, TColoresIG::F_White(), -1);
    t.SetPixel(0, -1, TColoresIG::F_White(), -1);
    EXPECT_EQ(t.GetBits()[9], 0);  // padding after the row stays untouched
    for (int x = 0; x < 3; ++x) EXPECT_EQ(t.GetPixel(x, 0), TColorIG(10, 20, 30));
    EXPECT_FALSE(t.Tiene_Alphas());
}

TEST(DibIG, StateQueries) {
    TDibIG a;
    ASSERT_TRUE(a.Crea(1, 1, 8, 2));
    // 1 x 1 does not count as a power of two. 2 x -4 does, so the sign of the height plays no
    // part.
    EXPECT_FALSE(a.IsPower2());
    ASSERT_TRUE(a.Crea(2, -4, 8, 2));
    EXPECT_TRUE(a.IsPower2());
    EXPECT_EQ(a.Rect(), TRectIG(0, 0, 2, 4));
    EXPECT_TRUE(a.Es_Ok(1));
    EXPECT_TRUE(a.Es_Ok(2));
    EXPECT_FALSE(a.Es_Ok(0));
    EXPECT_EQ(a.GetRGBOrder(), 0);
    EXPECT_EQ(a.GetPixelFormat(), 888);
    // Changes only the reported row length: BitsSize stays at 4 rows of 4 bytes. -1 goes back to
    // the computed length.
    a.Modifica_Bytes_Fila(12);
    EXPECT_EQ(a.LineSizeBytes(), 12);
    EXPECT_EQ(a.BitsSize(), 16);
    a.Modifica_Bytes_Fila(-1);
    EXPECT_EQ(a.LineSizeBytes(), 4);

    // A bitmap whose pixels went to a texture keeps its size and counts as good for textures.
    TDibIG t;
    t.textura = 5;
    t.textura_ancho = 64;
    t.textura_alto = -32;
    t.textura_bytes = 1000;
    // With no pixels in memory, size and sign come from the texture fields, and the memory figure
    // is 100 plus textura_bytes.
    EXPECT_EQ(t.Width(), 64);
    EXPECT_EQ(t.Height(), -32);
    EXPECT_TRUE(t.Es_Ok(2));
    EXPECT_FALSE(t.Es_Ok(1));
    EXPECT_TRUE(t.IsPower2());
    EXPECT_EQ(t.MemoriaUsada(), 1100);
    t.Deletea();
    EXPECT_EQ(t.textura, 0u);
    EXPECT_EQ(t.Width(), 0);
    EXPECT_TRUE(t.Es_Vacio(2));
}

TEST(DibIG, TextureDeletionGoesThroughTheBackEnd) {
    // Static for the capture-less hook; zeroed here since the case may run again in one process.
    static int borradas;
    borradas = 0;
    SetBorraTexturaDib([](TDibIG& d) { borradas += static_cast<int>(d.textura); });
    {
        TDibIG d;
        d.textura = 3;
        d.textura_hook = 11;
    }
    // Destroying the bitmap called the hook once with textura still set; textura_hook, 11, is not
    // part of the sum.
    EXPECT_EQ(borradas, 3);
    TDibIG e;
    e.textura_hook = 4;
    e.Deletea_Textura();
    // e has no textura, so the sum stays at 3; the field itself must return to 0.
    EXPECT_EQ(e.textura_hook, 0);
    EXPECT_EQ(borradas, 3);
    SetBorraTexturaDib(nullptr);
}

TEST(DibIG, SystemModeSections) {
    TDibIG g;
    ASSERT_TRUE(g.Crea(3, 2, 8, 0, nullptr, true));
    EXPECT_TRUE(g.Es_Sistema());
    EXPECT_EQ(g.Usage(), 0);
    ASSERT_NE(g.GetInfo(), nullptr);
    // Three 8-bit pixels take a row of 4 bytes, and there are two rows.
    EXPECT_EQ(g.GetInfo()->tam_imagen, 8u);
    // No entry count was given, so the section gets the full 256 for its depth.
    EXPECT_EQ(g.GetInfo()->colores_usados, 256u);
    EXPECT_EQ(g.GetNumColorsPallete(), 256);
    // Without a palette the entries are the raw index values, not a ramp to 255.
    EXPECT_EQ(g.GetPallete()[3], 0x030303u);
    EXPECT_EQ(g.GetRGBOrder(), 123);
    EXPECT_EQ(g.MemoriaUsada(), 100 + 8);
    // Sections come zeroed.
    EXPECT_EQ(g.GetPixelIndex(2, 1), 0u);

    const uint32_t pal[2] = {0xFF123456u, 0x00ABCDEFu};
    TDibIG p;
    ASSERT_TRUE(p.Crea(9, 1, 1, 2, pal, true));
    EXPECT_EQ(p.GetNumColorsPallete(), 2);
    // The top byte of a palette entry is cleared on the way in: 0xFF123456 becomes 0x00123456.
    EXPECT_EQ(p.GetPallete()[0], 0x00123456u);
    EXPECT_EQ(p.GetPallete()[1], 0x00ABCDEFu);

    TDibIG s;
    ASSERT_TRUE(s.Crea(3, -2, 16, 565, nullptr, true));
    EXPECT_EQ(s.GetInfo()->compresion, plat::COMPRESION_BITFIELDS);
    EXPECT_EQ(s.GetPixelFormat(), 565);
    EXPECT_EQ(s.GetRGBOrder(), 321);
    plat::TContexto* dc = s.Get_memDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // The context is made once, and later calls return the same one, with the bitmap's surface
    // selected in it.
    EXPECT_EQ(s.Get_memDC(nullptr), dc);
    EXPECT_EQ(plat::Contexto_Superficie(dc), s.Get_HBITMAP());
    s.SetPixel(2, 1, TColoresIG::F_White(), -1);
    plat::TInfoSuperficie info;
    ASSERT_TRUE(plat::Superficie_Info(s.Get_HBITMAP(), info));
    EXPECT_EQ(info.bytes_fila, 8);
    // Row 1 starts at byte 8 and pixel 2 at 4 bytes into it. Finding the white pixel in the
    // surface's memory proves that SetPixel writes straight into the section.
    EXPECT_EQ(static_cast<uint8_t*>(info.pixels)[8 + 4], 0xFF);
    s.Deletea();
    EXPECT_TRUE(s.Es_Vacio());
}

TEST(DibIG, RefusedSectionIsLogged) {
    // Static so that the hook, a lambda without captures, can reach it.
    static DString linea;
    linea = "";
    SetRegistraComun([](const char* t, bool) { linea = t; });
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 2, 8));
    EXPECT_FALSE(d.Crea(100000, 100000, 32, 0, nullptr, true));
    SetRegistraComun(nullptr);
    // d held a good 2 x 2 bitmap, and the refused request leaves it empty.
    EXPECT_TRUE(d.Es_Vacio());
    // Only the first 31 characters are compared, since the amount of free memory after them
    // varies.
    EXPECT_EQ(linea.strncmp("Error creating TDibIG: 87 free:", 31), 0) << linea.c_str();
    EXPECT_EQ(linea.Ultimo_Caracter(), 'b');
}

TEST(DibIG, CopySwapAndNative) {
    TDibIG a;
    ASSERT_TRUE(a.Crea(3, -2, 16, 565));
    a.SetAllPixels(TColorIG(0, 0, 0));
    a.SetPixel(1, 1, 0x1234u);
    a.CreaAlphaBuffer();
    // The plane is cleared by hand so that the 200 written next is the only alpha set.
    std::memset(a.alphas, 0, 6);
    a.SetPixel(2, 0, TColoresIG::F_White(), 200);
    a.premultiplicado = true;

    TDibIG b;
    ASSERT_TRUE(b.Asigna(a));
    EXPECT_EQ(b.Height(), -2);
    EXPECT_EQ(b.GetPixelIndex(1, 1), 0x1234u);
    ASSERT_NE(b.alphas, nullptr);
    EXPECT_EQ(b.alphas[2], 200);
    // Asigna copies the premultiplied flag along with pixels, alphas and height sign, whereas Swap
    // below exchanges the contents and not the flag.
    EXPECT_TRUE(b.premultiplicado);

    TDibIG c;
    ASSERT_TRUE(c.Crea(1, 1, 8, 2));
    c.premultiplicado = false;
    c.Swap(b);
    EXPECT_EQ(c.Width(), 3);
    EXPECT_EQ(c.alphas[2], 200);
    EXPECT_FALSE(c.premultiplicado);  // the flag stays with each bitmap
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.alphas, nullptr);

    // Moving to a system section must keep pixels, alpha plane and row order.
    c.SetNative();
    EXPECT_TRUE(c.Es_Sistema());
    EXPECT_EQ(c.GetPixelIndex(1, 1), 0x1234u);
    EXPECT_EQ(c.alphas[2], 200);
    EXPECT_EQ(c.Height(), -2);

    // A palette of the other follows even into storage of the same size.
    const uint32_t p1[2] = {1, 2};
    const uint32_t p2[2] = {3, 4};
    TDibIG x, y;
    ASSERT_TRUE(x.Crea(2, 2, 1, 2, p1));
    ASSERT_TRUE(y.Crea(2, 2, 1, 2, p2));
    ASSERT_TRUE(y.Asigna(x));
    EXPECT_EQ(y.GetPallete()[1], 2u);
}

TEST(DibIG, FromSystemBitmapRecord) {
    TBitmapIG bmp;
    ASSERT_TRUE(bmp.Crea_DIB(4, 2, 16));
    auto* px = static_cast<uint16_t*>(bmp.pixels);
    // A row is 4 words long, so word 5 is the pixel (1, 1).
    px[5] = 0xBEEF;
    TDibIG d(bmp, false, false);
    EXPECT_EQ(d.Width(), 4);
    EXPECT_EQ(d.Height(), -2);
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    EXPECT_EQ(d.GetPixelIndex(1, 1), 0xBEEFu);
    ASSERT_TRUE(d.Crea_de_Bitmap(bmp, false, true));
    // The last argument decides the sign of the height over the same pixels: true gives 2, false
    // gave -2.
    EXPECT_EQ(d.Height(), 2);
    // With the middle argument true the call succeeds but leaves the bitmap empty.
    ASSERT_TRUE(d.Crea_de_Bitmap(bmp, true, true));
    EXPECT_TRUE(d.Es_Vacio());
    TBitmapIG vacio;
    // Given some content first, so that its loss shows: an empty source is a success that empties
    // the target.
    d.Crea(1, 1, 8);
    ASSERT_TRUE(d.Crea_de_Bitmap(vacio, false, false));
    EXPECT_TRUE(d.Es_Vacio());
}

TEST(DibIG, ChangeListener) {
    struct Oyente : TDibIGModifyEvent {
        int veces = 0;
        TDibIG* ultimo = nullptr;
        void Modificado(TDibIG& d) override {
            ++veces;
            ultimo = &d;
        }
    } oyente;
    TDibIG d;
    // With no listener set, the notification does nothing; the count of 1 below comes from the
    // second call alone.
    d.Modificado();
    d.listener = &oyente;
    d.Modificado();
    EXPECT_EQ(oyente.veces, 1);
    EXPECT_EQ(oyente.ultimo, &d);
}

TEST(DibIG, UserInterfaceThread) {
    // The thread id is global to the process, so the old one is kept and put back at the end.
    uint32_t antes = plat::Get_Hilo_GUI();
    plat::Set_Hilo_GUI(plat::Hilo_IdActual());
    EXPECT_TRUE(Es_Thread_GUI());
    // Starts as true, so a false can only come from the second thread, and join makes sure that it
    // has been written before it is read.
    std::atomic<bool> otro{true};
    std::thread t([&] { otro = Es_Thread_GUI(); });
    t.join();
    EXPECT_FALSE(otro);
    plat::Set_Hilo_GUI(antes);
}

}  // namespace
