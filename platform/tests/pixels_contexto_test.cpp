#include "platform/draw/pixels_contexto.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace plat;

// A memory context with a section of its own.
struct Seccion {
    TContexto* dc = nullptr;
    TSuperficie* s = nullptr;
    TSuperficie* antes = nullptr;
    uint8_t* px = nullptr;
    Seccion(int ancho, int alto, int bits, const uint32_t* masks = nullptr, const uint32_t* paleta = nullptr,
            int n_paleta = 0) {
        TInfoDib info;
        info.cab.ancho = ancho;
        info.cab.alto = alto;
        info.cab.bits = static_cast<uint16_t>(bits);
        if (masks) {
            info.cab.compresion = COMPRESION_BITFIELDS;
            std::memcpy(info.colores, masks, 3 * sizeof(uint32_t));
        }
        if (paleta) {
            info.cab.colores_usados = static_cast<uint32_t>(n_paleta);
            std::memcpy(info.colores, paleta, static_cast<size_t>(n_paleta) * sizeof(uint32_t));
        }
        void* p = nullptr;
        dc = Contexto_Crea_Compatible(nullptr);
        s = Superficie_Crea_Seccion(nullptr, info, 0, &p);
        px = static_cast<uint8_t*>(p);
        if (s) antes = Contexto_Selecciona(dc, s);
    }
    ~Seccion() {
        if (antes) Contexto_Selecciona(dc, antes);
        Contexto_Borra(dc);
        if (s) Superficie_Borra(s);
    }
};

const uint32_t k565[3] = {0xF800, 0x07E0, 0x001F};

TEST(PixelsContexto, LayoutsByDepth) {
    struct Caso {
        int bits;
        const uint32_t* masks;
        uint32_t color;  // 0x00BBGGRR
        uint32_t leido;  // read back
        uint32_t pixel;  // as stored, little-endian
        int bytes;
    } casos[] = {
        {16, k565, 0x0000FF, 0x0000FF, 0xF800, 2},
        {16, k565, 0xFFFFFF, 0xFFFFFF, 0xFFFF, 2},
        // Red 0x20, green 0x40, blue 0x80 become 4, 16 and 16, and read back with their bits repeated.
        {16, k565, 0x804020, 0x844121, (4u << 11) | (16u << 5) | 16u, 2},
        {16, nullptr, 0x00FF00, 0x00FF00, 0x03E0, 2},    // 5-5-5 without masks
        {24, nullptr, 0x123456, 0x123456, 0x563412, 3},  // bytes blue, green, red
        {32, nullptr, 0x123456, 0x123456, 0x00563412, 4},
    };
    for (const Caso& c : casos) {
        for (int alto : {2, -2}) {
            Seccion s(3, alto, c.bits, c.masks);
            ASSERT_NE(s.s, nullptr);
            EXPECT_EQ(Contexto_Pon_Pixel(s.dc, 1, 0, c.color), c.leido) << c.bits;
            EXPECT_EQ(Contexto_Lee_Pixel(s.dc, 1, 0), c.leido) << c.bits;
            // Row 0 is the top row: the first in memory top-down, the last bottom-up.
            int bpr = static_cast<int>(Bytes_Fila_Dib(3, c.bits));
            const uint8_t* p = s.px + (alto < 0 ? 0 : bpr) + c.bytes;
            uint32_t v = 0;
            for (int i = 0; i < c.bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
            EXPECT_EQ(v, c.pixel) << c.bits << " alto " << alto;
            EXPECT_EQ(Contexto_Lee_Pixel(s.dc, 0, 0), 0u);
            EXPECT_EQ(Contexto_Lee_Pixel(s.dc, 3, 0), COLOR_INVALIDO);
            EXPECT_EQ(Contexto_Lee_Pixel(s.dc, 0, 2), COLOR_INVALIDO);
            EXPECT_EQ(Contexto_Pon_Pixel(s.dc, -1, 0, 0), COLOR_INVALIDO);
        }
    }
}

TEST(PixelsContexto, PalettesTakeTheNearestEntry) {
    const uint32_t paleta[4] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF};  // 0x00RRGGBB entries
    Seccion s(5, 1, 2, nullptr, paleta, 4);
    ASSERT_NE(s.s, nullptr);
    EXPECT_EQ(Contexto_Pon_Pixel(s.dc, 1, 0, 0x0000E0), 0x0000FFu);  // reddish: the red entry
    EXPECT_EQ(Contexto_Pon_Pixel(s.dc, 4, 0, 0xF0F0F0), 0xFFFFFFu);
    // Index 1 at pixel 1 (bits 5-4 of the first byte), index 3 at pixel 4 (bits 7-6 of the second).
    EXPECT_EQ(s.px[0], 0x10);
    EXPECT_EQ(s.px[1], 0xC0);

    // The default object of a context has no pixels.
    TContexto* dc = Contexto_Crea_Compatible(nullptr);
    EXPECT_EQ(Contexto_Lee_Pixel(dc, 0, 0), COLOR_INVALIDO);
    EXPECT_FALSE(Contexto_Copia_Bloque(dc, 0, 0, 1, 1, s.dc, 0, 0));
    Contexto_Borra(dc);
}

TEST(PixelsContexto, BlockCopiesConvertAndClip) {
    // A compatible bitmap of a 32-bit context, then into 16- and 24-bit sections.
    Seccion fuente(4, 3, 32);
    TSuperficie* compat = Superficie_Crea_Compatible(fuente.dc, 4, 3);
    ASSERT_NE(compat, nullptr);
    TInfoSuperficie info;
    ASSERT_TRUE(Superficie_Info(compat, info));
    EXPECT_EQ(info.bits, 32);
    EXPECT_EQ(info.pixels, nullptr);
    TContexto* dc = Contexto_Crea_Compatible(fuente.dc);
    TSuperficie* antes = Contexto_Selecciona(dc, compat);
    const uint32_t colores[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Contexto_Pon_Pixel(dc, x, y, colores[(x + y) % 3]), colores[(x + y) % 3]);

    Seccion d16(4, 3, 16, k565);
    ASSERT_TRUE(Contexto_Copia_Bloque(d16.dc, 0, 0, 4, 3, dc, 0, 0));
    const uint16_t colores565[3] = {0xF800, 0x07E0, 0x001F};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Bottom-up: row y is stored at 2 - y.
            uint16_t v =
                static_cast<uint16_t>(d16.px[(2 - y) * 8 + 2 * x] | (d16.px[(2 - y) * 8 + 2 * x + 1] << 8));
            EXPECT_EQ(v, colores565[(x + y) % 3]) << x << "," << y;
        }

    // Clipped on every side: the block starts left of and above the source and runs past the target.
    Seccion d24(3, -2, 24);
    ASSERT_TRUE(Contexto_Copia_Bloque(d24.dc, 1, 0, 10, 10, dc, -1, 1));
    // Destination (1,0) takes source (-1,1): outside, so the copy starts at destination (2,0) from
    // source (0,1), which is green (0+1 mod 3 = 1).
    EXPECT_EQ(Contexto_Lee_Pixel(d24.dc, 1, 0), 0u);
    EXPECT_EQ(Contexto_Lee_Pixel(d24.dc, 2, 0), 0x00FF00u);
    EXPECT_EQ(Contexto_Lee_Pixel(d24.dc, 2, 1), 0xFF0000u);  // source (0,2)
    EXPECT_EQ(d24.px[6], 0x00);
    EXPECT_EQ(d24.px[7], 0xFF);
    EXPECT_EQ(d24.px[8], 0x00);
    EXPECT_TRUE(Contexto_Copia_Bloque(d24.dc, 5, 5, 2, 2, dc, 0, 0));  // nothing left after clipping

    Contexto_Selecciona(dc, antes);
    Contexto_Borra(dc);
    Superficie_Borra(compat);
}

TEST(PixelsContexto, OverlappingCopyWithinOneSurface) {
    for (int bits : {4, 32}) {
        const uint32_t paleta[16] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
        Seccion s(4, 4, bits, nullptr, bits == 4 ? paleta : nullptr, 16);
        for (int y = 0; y < 4; ++y) Contexto_Pon_Pixel(s.dc, 0, y, y == 0 ? 0 : (0xFFu << (8 * (y - 1))));
        // One row down: each row must get the one that was above it before the copy.
        ASSERT_TRUE(Contexto_Copia_Bloque(s.dc, 0, 1, 4, 3, s.dc, 0, 0));
        EXPECT_EQ(Contexto_Lee_Pixel(s.dc, 0, 1), 0u) << bits;
        EXPECT_EQ(Contexto_Lee_Pixel(s.dc, 0, 2), 0x0000FFu) << bits;
        EXPECT_EQ(Contexto_Lee_Pixel(s.dc, 0, 3), 0x00FF00u) << bits;
    }
}

}  // namespace
