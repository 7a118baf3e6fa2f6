/*
 * Checks bitmap conversions between pixel depths against values worked out by hand. The tests
 * build small pictures, convert them in place or into another bitmap, and compare pixels, so a
 * change in rounding or field order shows at once. Opacity has two forms: 32-bit pixels carry
 * alpha, where 255 is opaque, while 16-bit pictures may carry a separate plane, where 0 is opaque,
 * and conversions turn one into the other as 255 minus the value. The premultiplicado flag records
 * whether colours are already scaled by opacity. The last test covers the global lock that
 * conversions take.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "graphics/bitmaps/dib_ig.h"
#include "graphics/tests/dib_prueba.h"
#include "platform/threads.h"

namespace {

// A 2 x 1 16-bit picture of two raw 565 pixels, with a plane when given.
void Crea16(TDibIG& d, uint16_t a, uint16_t b, int alto = 1) {
    // An ASSERT here ends only the helper, not the calling test. No plane is made; a test that
    // wants one calls CreaAlphaBuffer afterwards.
    ASSERT_TRUE(d.Crea(2, alto, 16, 565));
    for (int y = 0; y < (alto < 0 ? -alto : alto); ++y) {
        d.SetPixel(0, y, uint32_t(a));
        d.SetPixel(1, y, uint32_t(b));
    }
}

TEST(Conversiones, SixteenToTwentyFourInBothFormats) {
    TDibIG d;
    Crea16(d, 0xFFFF, 0x8221, -1);
    ASSERT_TRUE(d.ConvertDIB_Bits(24, 565));
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);
    EXPECT_EQ(d.Height(), -1);
    // Fields are shifted up and the low bits stay zero, so white becomes 31 << 3 = 248 and 63 << 2
    // = 252, not 255. In 0x8221 the fields are 16, 17 and 1, giving 0x80, 0x44 and 0x08.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0xF8FCF8u);
    EXPECT_EQ(d.GetPixel(1, 0), TColorIG(0x80, 0x44, 0x08));

    TDibIG e;
    Crea16(e, 0x7FFF, 0x4121);
    ASSERT_TRUE(e.ConvertDIB_16_24(555));
    EXPECT_EQ(e.GetPixel(0, 0), TColorIG(248, 248, 248));
    EXPECT_EQ(e.GetPixel(1, 0), TColorIG(0x80, 0x48, 0x08));
}

TEST(Conversiones, SixteenToThirtyTwoUndoesPreMultiplication) {
    TDibIG d;
    Crea16(d, 0xFFFF, 0x7BEF);
    d.CreaAlphaBuffer();
    d.alphas[0] = 0;
    d.alphas[1] = 128;
    ASSERT_TRUE(d.ConvertDIB_Bits(32, 565));
    // The opacity now lives in the pixels, so the plane is released.
    EXPECT_EQ(d.alphas, nullptr);
    // 248 * 256 / 255 = 248 and 252 * 256 / 255 = 252.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), BGRA(248, 252, 248, 255));
    // 0x7BEF: red 120, green 124, blue 120 over opacity 127.
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), BGRA(241, 249, 241, 127));

    // A value that would pass 255 is clamped, not wrapped.
    TDibIG e;
    Crea16(e, 0xFFFF, 0xFFFF);
    e.CreaAlphaBuffer();
    e.alphas[0] = 128;
    e.alphas[1] = 255;
    ASSERT_TRUE(e.ConvertDIB_16_32(565));
    // 248 * 256 / 127 would be 499. At opacity 0 there is nothing to divide by, so the colour
    // passes unchanged.
    EXPECT_EQ(Pixel_Crudo(e, 0, 0), BGRA(255, 255, 255, 127));
    EXPECT_EQ(Pixel_Crudo(e, 1, 0), BGRA(248, 252, 248, 0));

    // Into another bitmap: alpha 0, the source untouched.
    TDibIG f, g;
    Crea16(f, 0xF800, 0x001F);
    ASSERT_TRUE(f.ConvertDIB_16_32b(g, 555));
    EXPECT_EQ(f.Bits_Per_Pixel(), 16);
    EXPECT_EQ(Pixel_Crudo(g, 0, 0), BGRA(0, 0, 248, 0));
    EXPECT_EQ(Pixel_Crudo(g, 1, 0), BGRA(248, 0, 0, 0));
    // An other of the wrong size is made anew rather than overrun.
    TDibIG pequenyo;
    ASSERT_TRUE(pequenyo.Crea(1, 1, 32));
    ASSERT_TRUE(f.ConvertDIB_16_32b(pequenyo, 565));
    EXPECT_EQ(pequenyo.Width(), 2);
}

TEST(Conversiones, TwentyFourAndThirtyTwo) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 1, 24));
    d.SetPixel(0, 0, TColorIG(0xFF, 0x80, 0x10), -1);
    d.SetPixel(1, 0, TColorIG(0x0F, 0xFF, 0xF0), -1);
    TDibIG c;
    ASSERT_TRUE(c.Asigna(d));
    ASSERT_TRUE(c.ConvertDIB_24_16(-1));
    // Each field keeps its top bits: 0xFF, 0x80, 0x10 become 31, 32 and 2, packed as 0xFC02.
    // Passing -1 gives the 565 layout.
    EXPECT_EQ(Pixel_Crudo(c, 0, 0), 0xFC02u);
    EXPECT_EQ(Pixel_Crudo(c, 1, 0), 0x0FFEu);
    ASSERT_TRUE(c.Asigna(d));
    ASSERT_TRUE(c.ConvertDIB_Bits(16, 555));
    EXPECT_EQ(Pixel_Crudo(c, 0, 0), 0x7E02u);
    EXPECT_EQ(Pixel_Crudo(c, 1, 0), 0x07FEu);

    ASSERT_TRUE(d.ConvertDIB_Bits(32, 565));
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), BGRA(0x10, 0x80, 0xFF, 255));
    ASSERT_TRUE(d.ConvertDIB_Bits(16, 565));
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0xFC02u);

    TDibIG t;
    ASSERT_TRUE(t.Crea(3, 1, 32));
    Pon_Crudos(t, {BGRA(10, 20, 30, 0), BGRA(10, 20, 30, 255), BGRA(100, 0, 200, 128)});
    TDibIG sin_fondo;
    ASSERT_TRUE(sin_fondo.Asigna(t));
    ASSERT_TRUE(sin_fondo.ConvertDIB_Bits(24, 565));
    // Without a background the alpha is simply dropped, and even the fully transparent pixel keeps
    // its colour 30, 20, 10.
    EXPECT_EQ(Pixel_Crudo(sin_fondo, 0, 0), 0x1E140Au);
    TColorIG blanco = TColoresIG::F_White();
    ASSERT_TRUE(t.ConvertDIB_32_24(&blanco));
    EXPECT_EQ(t.GetPixel(0, 0), TColoresIG::F_White());
    EXPECT_EQ(Pixel_Crudo(t, 1, 0), 0x1E140Au);
    // (128 * 100 + 128 * 255) >> 8 = 177; (128 * 0 + 128 * 255) >> 8 = 127; (128 * 200 + 128 * 255) >> 8 = 227.
    EXPECT_EQ(Pixel_Crudo(t, 2, 0), 0xE37FB1u);
}

TEST(Conversiones, PalettePictures) {
    const uint32_t pal[16] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    TDibIG p4;
    ASSERT_TRUE(p4.Crea(3, -2, 4, 16, pal));
    p4.SetAllIndexs(0);
    p4.SetPixel(0, 0, 1u);
    p4.SetPixel(1, 0, 3u);
    p4.SetPixel(2, 1, 4u);
    TDibIG p8;
    ASSERT_TRUE(p8.Crea(3, -2, 8, 16, pal));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) p8.SetPixel(x, y, p4.GetPixelIndex(x, y));

    for (TDibIG* d : {&p4, &p8}) {
        TDibIG c;
        ASSERT_TRUE(c.Asigna(*d));
        ASSERT_TRUE(c.ConvertDIB_Bits(32, 565));
        EXPECT_EQ(c.Height(), -2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel_Crudo(c, x, y) >> 24, 255u) << x << "," << y;
        // Entry 1 holds blue 255: the 32-bit pixel's first byte.
        EXPECT_EQ(Pixel_Crudo(c, 0, 0), BGRA(255, 0, 0, 255));
        EXPECT_EQ(Pixel_Crudo(c, 1, 0), BGRA(0, 0, 255, 255));
        EXPECT_EQ(Pixel_Crudo(c, 2, 1), BGRA(128, 128, 128, 255));
    }

    TDibIG c16, c24;
    ASSERT_TRUE(p4.ConvertDIB_Bits(16, c16));
    EXPECT_EQ(p4.Bits_Per_Pixel(), 4);
    EXPECT_EQ(Pixel_Crudo(c16, 0, 0), 0x001Fu);
    EXPECT_EQ(Pixel_Crudo(c16, 1, 0), 0xF800u);
    EXPECT_EQ(Pixel_Crudo(c16, 2, 1), 0x8410u);
    ASSERT_TRUE(p4.ConvierteDIB_Pal_24o16(c16, 16, 555));
    EXPECT_EQ(Pixel_Crudo(c16, 1, 0), 0x7C00u);
    ASSERT_TRUE(p8.ConvierteDIB_Pal_24o16(c24, 24, 565));
    EXPECT_EQ(Pixel_Crudo(c24, 0, 0), 0x0000FFu);
    EXPECT_EQ(c24.GetPixel(1, 0), TColorIG(255, 0, 0));

    // In place through the dispatcher; an index past the palette reads as black.
    TDibIG corta;
    const uint32_t dos[2] = {0xFFFFFF, 0x00FF00};
    ASSERT_TRUE(corta.Crea(2, 1, 8, 2, dos));
    corta.SetPixel(0, 0, 1u);
    corta.SetPixel(1, 0, 9u);
    ASSERT_TRUE(corta.ConvertDIB_Bits(24, 565));
    EXPECT_EQ(Pixel_Crudo(corta, 0, 0), 0x00FF00u);
    EXPECT_EQ(Pixel_Crudo(corta, 1, 0), 0u);
}

TEST(Conversiones, DispatcherEdgeCases) {
    TDibIG d;
    Crea16(d, 0xFFFF, 0x07E0);
    // A refused conversion must leave depth and pixels as they were.
    EXPECT_FALSE(d.ConvertDIB_Bits(8, 565));
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0xFFFFu);
    ASSERT_TRUE(d.ConvertDIB_Bits(16, 565));
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0xFFFFu);
    // 565 to 555 in place drops the lowest green bit.
    ASSERT_TRUE(d.ConvertDIB_Bits(16, 555));
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0x7FFFu);
    // Green 63 becomes 31, which in 555 sits at 31 << 5 = 0x03E0.
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), 0x03E0u);
    TDibIG vacio;
    EXPECT_FALSE(vacio.ConvertDIB_Bits(24, 565));

    TDibIG t, otro;
    ASSERT_TRUE(t.Crea(1, 1, 32));
    Pon_Crudos(t, {BGRA(1, 2, 3, 4)});
    ASSERT_TRUE(t.ConvertDIB_Bits(32, otro));
    EXPECT_EQ(Pixel_Crudo(otro, 0, 0), BGRA(1, 2, 3, 4));
    // otro still holds the 32-bit copy; it is made again at 24 bits while the source keeps its own
    // depth.
    ASSERT_TRUE(t.ConvertDIB_Bits(24, otro));
    EXPECT_EQ(otro.Bits_Per_Pixel(), 24);
    EXPECT_EQ(t.Bits_Per_Pixel(), 32);
    EXPECT_EQ(Pixel_Crudo(otro, 0, 0), 0x030201u);
}

TEST(Conversiones, RedBlueExchange) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 1, 32));
    Pon_Crudos(d, {BGRA(1, 2, 3, 4), BGRA(5, 6, 7, 8)});
    d.Invierte_Rojo_Azul();
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), BGRA(7, 6, 5, 8));
    TDibIG e;
    Crea16(e, 0x1234, 0x5678);
    e.Invierte_Rojo_Azul();
    EXPECT_EQ(Pixel_Crudo(e, 0, 0), 0x1234u);
}

TEST(Conversiones, PreMultiplicationOfThirtyTwoBits) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, 1, 32));
    Pon_Crudos(d, {BGRA(50, 100, 200, 128), BGRA(50, 100, 200, 255), BGRA(50, 100, 200, 0)});
    d.Set_PreMultiplied();
    EXPECT_TRUE(d.premultiplicado);
    // 200 * 128 / 255 = 100; alpha 255 leaves the colour exact and alpha 0 turns it black.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), BGRA(25, 50, 100, 128));
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), BGRA(50, 100, 200, 255));
    EXPECT_EQ(Pixel_Crudo(d, 2, 0), BGRA(0, 0, 0, 0));
    d.Set_PreMultiplied();  // only once
    // The flag stops a second scaling, which would take 100 down to 50.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), BGRA(25, 50, 100, 128));
    d.Cancel_PreMultiplied();
    EXPECT_FALSE(d.premultiplicado);
    // 100 * 255 / 128 = 199: the truncation is not recovered, so a round trip can lose one per
    // channel.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), BGRA(49, 99, 199, 128));
    d.Cancel_PreMultiplied();  // without the flag nothing changes
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), BGRA(49, 99, 199, 128));
}

TEST(Conversiones, PreMultiplicationOfSixteenBitsWithPlane) {
    TDibIG d;
    Crea16(d, 0xFFFF, 0xFFFF);
    d.CreaAlphaBuffer();
    d.alphas[0] = 128;
    d.alphas[1] = 0;
    d.Set_PreMultiplied();
    // Plane 128 is opacity 127, which takes 31, 63, 31 down to 15, 31, 15. Cancelling gives 15 *
    // 256 / 127 = 30 and 31 * 256 / 127 = 62, hence 0xF7DE.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0x7BEFu);
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), 0xFFFFu);
    d.Cancel_PreMultiplied();
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0xF7DEu);
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), 0xFFFFu);

    // Cancelling colours that were never multiplied clamps each field at its full value.
    TDibIG e;
    Crea16(e, 0xFFFF, 0x0841);
    e.CreaAlphaBuffer();
    e.alphas[0] = 128;
    e.alphas[1] = 128;
    // Set by hand, as Cancel_PreMultiplied does nothing without the flag.
    e.premultiplicado = true;
    e.Cancel_PreMultiplied();
    EXPECT_EQ(Pixel_Crudo(e, 0, 0), 0xFFFFu);
    // Fields 1, 2, 1 double to 2, 4, 2; white would reach 62 and stops at 31.
    EXPECT_EQ(Pixel_Crudo(e, 1, 0), 0x1082u);

    // Without a plane a 16-bit picture is left alone, but the flag is set.
    TDibIG f;
    Crea16(f, 0xFFFF, 0x1234);
    f.Set_PreMultiplied();
    EXPECT_TRUE(f.premultiplicado);
    EXPECT_EQ(Pixel_Crudo(f, 1, 0), 0x1234u);
}

TEST(Conversiones, RasteriserFormWithPlane) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, -1, 32));
    Pon_Crudos(d, {BGRA(50, 100, 200, 128), BGRA(255, 255, 255, 255), BGRA(255, 255, 255, 0)});
    ASSERT_TRUE(d.ConvertDIB_16xAlpha(true));
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    EXPECT_EQ(d.Height(), -1);
    EXPECT_TRUE(d.premultiplicado);
    ASSERT_NE(d.alphas, nullptr);
    // The plane is 255 minus alpha: 128, 255 and 0 become 127, 0 and 255.
    EXPECT_EQ(d.alphas[0], 127);
    EXPECT_EQ(d.alphas[1], 0);
    EXPECT_EQ(d.alphas[2], 255);
    // (100, 50, 25) after pre-multiplication, packed as 565.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0x6183u);
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), 0xFFFFu);
    EXPECT_EQ(Pixel_Crudo(d, 2, 0), 0x0000u);
    // Back out of the pre-multiplied form in place.
    ASSERT_TRUE(d.ConvertDIB_16xAlpha(false));
    EXPECT_FALSE(d.premultiplicado);
    // The packed fields 12, 12, 3 are scaled by 256 / 128 to 24, 24, 6; the original red 200 would
    // have been 25, so precision lost in packing stays lost.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), (24u << 11) | (24u << 5) | 6u);

    TDibIG t;
    ASSERT_TRUE(t.Crea(1, 1, 24));
    t.SetPixel(0, 0, TColoresIG::F_LtRed(), -1);
    ASSERT_TRUE(t.ConvertDIB_16xAlpha(true));
    EXPECT_EQ(t.Bits_Per_Pixel(), 16);
    EXPECT_EQ(t.alphas, nullptr);
    EXPECT_EQ(Pixel_Crudo(t, 0, 0), 0xF800u);
}

TEST(Conversiones, GlobalLockSerialisesConversions) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(8, 8, 24));
    std::atomic<bool> hecho{false};
    Cerrojo_Global_Dibs().Entra();
    // Held again by the same thread: the lock is recursive.
    {
        TDibIG propio;
        ASSERT_TRUE(propio.Crea(2, 2, 24));
        EXPECT_TRUE(propio.ConvertDIB_16xAlpha(true));
    }
    std::thread t([&] {
        d.ConvertDIB_Bits(16, 565);
        hecho = true;
    });
    // The pause gives the thread time to reach the lock. If it starts late the check still holds,
    // because it cannot finish before Sale.
    plat::Duerme(50);
    EXPECT_FALSE(hecho);
    // The lock must be released before join, or both threads would wait for each other. After
    // join, d can be read without it, since t has finished.
    Cerrojo_Global_Dibs().Sale();
    t.join();
    EXPECT_TRUE(hecho);
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
}

}  // namespace
