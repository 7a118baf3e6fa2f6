/*
 * Draws single pixels through the memory contexts of TBitmapIG and looks for them in the pixel
 * memory, which checks depth, row order, row padding and channel masks together. Bitmaps without
 * accessible pixels are checked by copying them into sections that have them. Other tests cover
 * when a section is kept or remade, what remains after release or failure, and the rules for
 * selecting and deleting surfaces. The screen depth is global state that one test sets and another
 * relies on.
 */
#include "base/bitmaps/bitmap_ig.h"

#include <gtest/gtest.h>

#include "platform/draw/dibujo.h"

namespace {

// One pixel through the context: a line one pixel long.
void Punto(plat::TContexto* dc, int x, int y, uint32_t color) {
    // The line stops before its end point, so x + 1 paints just (x, y); the position has to be set
    // first because LineTo starts from it.
    plat::Contexto_MoveTo(dc, x, y);
    ASSERT_TRUE(plat::Contexto_LineTo(dc, x + 1, y, color));
}

uint32_t Lee_LE(const uint8_t* p, int n) {
    uint32_t v = 0;
    // Read byte by byte, so 3-byte pixels and unaligned addresses work: 33 66 CC gives 0xCC6633. n
    // is at most 4.
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

TEST(BitmapIG, SectionsByDepthOnMemoryContexts) {
    struct Caso {
        int bits;
        // Rows are padded to a multiple of 4 bytes: three 16-bit pixels take 6 and occupy 8, three
        // 24-bit ones take 9 and occupy 12.
        int bytes_fila;  // for a width of 3
        int num_mascaras;
        uint32_t rojo;   // the red mask
        // Drawing colors carry red in the low byte, while the pixels store blue first. In 16 bits
        // the channels keep 5, 6 and 5 bits: 0xC800 + 0x0320 + 0x0006 = 0xCB26.
        uint32_t pixel;  // 0x3366CC (red CC, green 66, blue 33) as stored
    } casos[] = {
        {16, 8, 3, 0xF800, (0xCCu >> 3 << 11) | (0x66u >> 2 << 5) | (0x33u >> 3)},
        {24, 12, 0, 0, 0xCC6633},
        {32, 12, 3, 0xFF0000, 0xCC6633},
    };
    for (const Caso& c : casos) {
        // The sign of the height selects the row order: positive is bottom-up, negative top-down.
        // The size in bytes is the same for both.
        for (int alto : {2, -2}) {
            TBitmapIG b;
            ASSERT_TRUE(b.Crea_DIB(3, alto, c.bits)) << c.bits;
            ASSERT_NE(b.hdc, nullptr);
            ASSERT_NE(b.hbitmap, nullptr);
            ASSERT_NE(b.pixels, nullptr);
            EXPECT_EQ(plat::Contexto_Superficie(b.hdc), b.hbitmap);
            EXPECT_EQ(b.ancho, 3);
            EXPECT_EQ(b.alto, alto);
            EXPECT_EQ(b.bits, c.bits);
            EXPECT_EQ(b.BitsSize(), c.bytes_fila * 2);
            // Starts at -1 so that a count left unwritten cannot pass for the 0 expected at 24
            // bits.
            int n = -1;
            const uint32_t* m = plat::Superficie_Colores(b.hbitmap, &n);
            EXPECT_EQ(n, c.num_mascaras) << c.bits;
            if (n == 3) {
                EXPECT_EQ(m[0], c.rojo);
            }

            // Drawn through the memory context, found in the section's pixels: the top row is the
            // first in memory for a top-down section and the last for a bottom-up one.
            Punto(b.hdc, 2, 0, 0x3366CC);
            const uint8_t* px = static_cast<const uint8_t*>(b.pixels);
            const uint8_t* fila = px + (alto < 0 ? 0 : c.bytes_fila);
            EXPECT_EQ(Lee_LE(fila + 2 * (c.bits / 8), c.bits / 8), c.pixel) << c.bits << " alto " << alto;
            const uint8_t* otra = px + (alto < 0 ? c.bytes_fila : 0);
            // The same column in the other row is still zero, which shows that the pixel landed in
            // one row and that a new section starts blank.
            EXPECT_EQ(Lee_LE(otra + 2 * (c.bits / 8), c.bits / 8), 0u);
        }
    }
}

TEST(BitmapIG, CompatibleBitmapCopiedIntoSections) {
    TBitmapIG fuente;
    ASSERT_TRUE(fuente.Crea_DIB(4, 2, 24));
    TBitmapIG compat;
    // The depth comes from the surface selected in the given context, 24 bits here, and not from
    // the screen. There is no pixel pointer, so the contents are seen through the copies below.
    ASSERT_TRUE(compat.Crea_Compatible(fuente.hdc, 4, 2));
    EXPECT_EQ(compat.pixels, nullptr);
    EXPECT_EQ(compat.bits, 24);
    EXPECT_EQ(compat.ancho, 4);
    EXPECT_EQ(plat::Contexto_Superficie(compat.hdc), compat.hbitmap);
    Punto(compat.hdc, 3, 1, 0x0000FF);
    Punto(compat.hdc, 0, 0, 0xFF0000);

    TBitmapIG d16, d32;
    ASSERT_TRUE(d16.Crea_DIB(4, -2, 16));
    ASSERT_TRUE(d32.Crea_DIB(4, 2, 32));
    ASSERT_TRUE(plat::Contexto_Copia_Bloque(d16.hdc, 0, 0, 4, 2, compat.hdc, 0, 0));
    // Copied from the 16-bit section and not from the original, so the colors have already lost
    // their low bits: FF becomes 1F in five bits and F8 when widened.
    ASSERT_TRUE(plat::Contexto_Copia_Bloque(d32.hdc, 0, 0, 4, 2, d16.hdc, 0, 0));
    auto* p16 = static_cast<const uint16_t*>(d16.pixels);
    EXPECT_EQ(p16[0], 0x001F);      // blue at the top left
    EXPECT_EQ(p16[4 + 3], 0xF800);  // red at the bottom right (top-down: second row)
    EXPECT_EQ(p16[1], 0);
    auto* p32 = static_cast<const uint32_t*>(d32.pixels);
    // Bottom-up: the bottom row first; the five-bit channels widen with zero low bits.
    EXPECT_EQ(p32[3], 0x00F80000u);
    EXPECT_EQ(p32[4], 0x000000F8u);
}

TEST(BitmapIG, AseguraMakesTheSectionOnlyWhenItChanges) {
    TBitmapIG b;
    b.Libera();  // an empty record: nothing to do
    EXPECT_EQ(b.hdc, nullptr);
    EXPECT_EQ(b.bits, 0);

    ASSERT_TRUE(b.Asegura(4, 3, 16));
    plat::TSuperficie* primera = b.hbitmap;
    // The white pixel is a mark: if Asegura remade the section for the same size and depth, it
    // would be lost.
    Punto(b.hdc, 1, 1, 0xFFFFFF);
    ASSERT_TRUE(b.Asegura(4, 3, 16));
    EXPECT_EQ(b.hbitmap, primera);
    // The middle one of three rows is the same in either row order, and 4 pixels of 2 bytes need
    // no padding, so the index is 4 + 1.
    EXPECT_EQ(static_cast<const uint16_t*>(b.pixels)[4 + 1], 0xFFFF);

    ASSERT_TRUE(b.Asegura(4, 3, 32));
    EXPECT_EQ(b.bits, 32);
    EXPECT_EQ(static_cast<const uint32_t*>(b.pixels)[4 + 1], 0u);  // a new, empty section
    EXPECT_EQ(b.BitsSize(), 4 * 4 * 3);

    // Release drops the handles and the pixels but keeps the measurements; BitsSize still gives 0.
    b.Libera();
    EXPECT_EQ(b.hdc, nullptr);
    EXPECT_EQ(b.hbitmap, nullptr);
    EXPECT_EQ(b.pixels, nullptr);
    EXPECT_EQ(b.ancho, 4);
    EXPECT_EQ(b.alto, 3);
    EXPECT_EQ(b.bits, 32);
    EXPECT_EQ(b.BitsSize(), 0);

    // Depth 0: the screen's, stored.
    plat::Pon_Bits_Pantalla(32);
    ASSERT_TRUE(b.Crea_DIB(2, 2, 0));
    EXPECT_EQ(b.bits, 32);
    plat::Pon_Bits_Pantalla(16);
    // The record holds the resolved depth, 32, so asking for 32 succeeds after the screen has
    // changed to 16. The -1 that follows takes the screen's depth anew, as 0 did. The screen stays
    // at 16, the depth CompatibleWithTheScreen expects.
    ASSERT_TRUE(b.Asegura(2, 2, 32));
    ASSERT_TRUE(b.Crea_DIB(2, 2, -1));
    EXPECT_EQ(b.bits, 16);
}

TEST(BitmapIG, MasksAndHeaders) {
    uint32_t m[3] = {1, 2, 3};
    ASSERT_TRUE(Mascaras_RGB(m, 16));
    EXPECT_EQ(m[0], 0xF800u);
    EXPECT_EQ(m[1], 0x07E0u);
    EXPECT_EQ(m[2], 0x001Fu);
    ASSERT_TRUE(Mascaras_RGB(m, 32));
    EXPECT_EQ(m[0], 0xFF0000u);
    EXPECT_EQ(m[1], 0x00FF00u);
    EXPECT_EQ(m[2], 0x0000FFu);
    // Depths without masks are reported by the return value, 24 among them, since its channel
    // layout is fixed.
    for (int bits : {1, 8, 24, 0}) EXPECT_FALSE(Mascaras_RGB(m, bits)) << bits;

    plat::TInfoDib info;
    info.cab.bits = 24;
    Pon_Mascaras_Cabecera(info);
    EXPECT_EQ(info.cab.compresion, plat::COMPRESION_RGB);
    EXPECT_EQ(info.colores[0], 0u);
    info.cab.bits = 32;
    Pon_Mascaras_Cabecera(info);
    EXPECT_EQ(info.cab.compresion, plat::COMPRESION_BITFIELDS);
    EXPECT_EQ(info.colores[1], 0x00FF00u);
}

TEST(BitmapIG, FailuresKeepTheSystemError) {
    TBitmapIG b;
    for (int ancho : {0, -3}) {
        // Cleared before each attempt, so the error found afterwards comes from this call.
        plat::Error_Pon(plat::ERROR_NINGUNO);
        EXPECT_FALSE(b.Crea_DIB(ancho, 2, 16));
        EXPECT_EQ(b.error, plat::ERROR_PARAMETRO);
        EXPECT_EQ(b.hdc, nullptr);
        EXPECT_EQ(b.hbitmap, nullptr);
    }
    EXPECT_FALSE(b.Crea_DIB(3, 2, 7));
    // 2^20 by 2^20 pixels of 4 bytes are 2^42 bytes, a size that does not fit in 32 bits.
    EXPECT_FALSE(b.Crea_DIB(1 << 20, 1 << 20, 32));  // refused before anything is reserved
    EXPECT_EQ(b.error, plat::ERROR_PARAMETRO);
    EXPECT_FALSE(b.Crea_Compatible(nullptr, 0, 5));
    EXPECT_EQ(b.hdc, nullptr);
    EXPECT_FALSE(b.Asegura(3, 2, 5));
}

TEST(BitmapIG, CompatibleWithTheScreen) {
    TBitmapIG b;
    // With no context the screen serves as the model and gives the depth.
    ASSERT_TRUE(b.Crea_Compatible(nullptr, 5, 3));
    EXPECT_EQ(b.bits, 16);
    EXPECT_EQ(b.pixels, nullptr);
    plat::TInfoSuperficie info;
    ASSERT_TRUE(plat::Superficie_Info(b.hbitmap, info));
    // The surface itself reports a negative height: compatible bitmaps are top-down although they
    // were asked for with 3.
    EXPECT_EQ(info.alto, -3);
    EXPECT_EQ(info.pixels, nullptr);
}

TEST(BitmapIG, ContextsHoldOneSurfaceAtATime) {
    plat::TContexto* dc = plat::Contexto_Crea_Compatible(nullptr);
    ASSERT_NE(dc, nullptr);
    plat::TSuperficie* s = plat::Superficie_Crea_Compatible(dc, 2, 2);
    ASSERT_NE(s, nullptr);
    // A new context already holds a default surface, and selecting another returns it. It must be
    // kept, because putting it back is what frees s for deletion.
    plat::TSuperficie* defecto = plat::Contexto_Selecciona(dc, s);
    ASSERT_NE(defecto, nullptr);
    EXPECT_FALSE(plat::Superficie_Borra(s));  // still selected
    // The default surface cannot be deleted even while it is not selected, and the screen's
    // context is refused likewise at the end.
    EXPECT_FALSE(plat::Superficie_Borra(defecto));
    EXPECT_EQ(plat::Contexto_Selecciona(dc, defecto), s);
    EXPECT_TRUE(plat::Superficie_Borra(s));
    EXPECT_TRUE(plat::Contexto_Borra(dc));
    EXPECT_FALSE(plat::Contexto_Borra(plat::Contexto_Pantalla()));
}

}  // namespace
