#include <gtest/gtest.h>

#include "base/bitmaps/bitmap_ig.h"

namespace {

TEST(BitmapIG, SectionsAndRowSizes) {
    TBitmapIG b;
    b.Libera();  // an empty record: nothing to do
    EXPECT_EQ(b.hdc, nullptr);
    ASSERT_TRUE(b.Crea_DIB(3, -2, 16));
    ASSERT_NE(b.pixels, nullptr);
    EXPECT_EQ(b.BitsSize(), 16);  // 8 bytes a row
    plat::TInfoSuperficie info;
    ASSERT_TRUE(plat::Superficie_Info(b.hbitmap, info));
    EXPECT_EQ(info.bytes_fila, 8);
    EXPECT_EQ(info.alto, -2);
    EXPECT_EQ(plat::Contexto_Superficie(b.hdc), b.hbitmap);
    int n = 0;
    const uint32_t* masks = plat::Superficie_Colores(b.hbitmap, &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[2], 0x001Fu);

    ASSERT_TRUE(b.Crea_DIB(3, 1, 24));
    EXPECT_EQ(b.BitsSize(), 12);
    b.Libera();
    EXPECT_EQ(b.pixels, nullptr);
    EXPECT_EQ(b.ancho, 3);  // size and depth stay
    EXPECT_EQ(b.bits, 24);
}

TEST(BitmapIG, EnsureCreatesOnce) {
    TBitmapIG b;
    ASSERT_TRUE(b.Asegura(4, 4, 16));
    plat::TSuperficie* primera = b.hbitmap;
    static_cast<uint8_t*>(b.pixels)[0] = 0x5A;
    ASSERT_TRUE(b.Asegura(4, 4, 16));
    EXPECT_EQ(b.hbitmap, primera);
    EXPECT_EQ(static_cast<uint8_t*>(b.pixels)[0], 0x5A);
    ASSERT_TRUE(b.Asegura(4, 4, 32));
    EXPECT_EQ(b.bits, 32);
    EXPECT_EQ(static_cast<uint8_t*>(b.pixels)[0], 0);
}

TEST(BitmapIG, ScreenDepthAndFailures) {
    plat::Pon_Bits_Pantalla(24);
    TBitmapIG b;
    ASSERT_TRUE(b.Crea_DIB(2, 2, 0));
    EXPECT_EQ(b.bits, 24);
    plat::Pon_Bits_Pantalla(16);
    EXPECT_FALSE(b.Crea_DIB(0, 2, 16));
    EXPECT_EQ(b.error, plat::ERROR_PARAMETRO);
    EXPECT_EQ(b.hdc, nullptr);
    EXPECT_FALSE(b.Crea_DIB(100000, 100000, 32));

    ASSERT_TRUE(b.Crea_Compatible(nullptr, 5, 3));
    EXPECT_EQ(b.bits, 16);
    EXPECT_EQ(b.pixels, nullptr);
    plat::TInfoSuperficie info;
    ASSERT_TRUE(plat::Superficie_Info(b.hbitmap, info));
    EXPECT_EQ(info.alto, -3);
    EXPECT_EQ(info.pixels, nullptr);
}

TEST(BitmapIG, Masks) {
    uint32_t m[3] = {};
    EXPECT_TRUE(Mascaras_RGB(m, 32));
    EXPECT_EQ(m[0], 0xFF0000u);
    EXPECT_FALSE(Mascaras_RGB(m, 24));
    plat::TInfoDib info;
    info.cab.bits = 24;
    Pon_Mascaras_Cabecera(info);
    EXPECT_EQ(info.cab.compresion, plat::COMPRESION_RGB);
    info.cab.bits = 32;
    Pon_Mascaras_Cabecera(info);
    EXPECT_EQ(info.cab.compresion, plat::COMPRESION_BITFIELDS);
    EXPECT_EQ(info.colores[1], 0x00FF00u);
}

TEST(BitmapIG, ContextsHoldOneSurfaceAtATime) {
    plat::TContexto* dc = plat::Contexto_Crea_Compatible(nullptr);
    ASSERT_NE(dc, nullptr);
    plat::TSuperficie* s = plat::Superficie_Crea_Compatible(dc, 2, 2);
    ASSERT_NE(s, nullptr);
    plat::TSuperficie* defecto = plat::Contexto_Selecciona(dc, s);
    ASSERT_NE(defecto, nullptr);
    EXPECT_FALSE(plat::Superficie_Borra(s));  // still selected
    EXPECT_FALSE(plat::Superficie_Borra(defecto));
    EXPECT_EQ(plat::Contexto_Selecciona(dc, defecto), s);
    EXPECT_TRUE(plat::Superficie_Borra(s));
    EXPECT_TRUE(plat::Contexto_Borra(dc));
    EXPECT_FALSE(plat::Contexto_Borra(plat::Contexto_Pantalla()));
}

}  // namespace
