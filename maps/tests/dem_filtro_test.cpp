/*
 * Runs the DEM filter over small synthetic height tiles and compares its pixels with grey levels,
 * RGB565 words and contour lines. The fixture builds the shared gradient table before each test
 * and releases it afterwards, so colours can only be looked up in between. A test fills a source
 * bitmap, changes the filter's settings, lets Aplica write a second bitmap and reads that one
 * back. Expected colours come from the same gradient table as the filter's, so these tests check
 * shading and packing, while the table has a test of its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "maps/dem/filtro_dem.h"
#include "maps/dem/hipsometrico.h"

using namespace colores_gradiente;

namespace {

// A top-down 16-bit tile whose samples come from f (column, row).
void Tesela(TDibIG& d, int w, int h, const std::function<int(int, int)>& f, bool msb = false) {
    // The negative height makes row 0 the top one, which the light directions and the neighbour
    // above rely on. A failed assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(d.Crea(w, -h, 16));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Negative heights keep their two's complement bits: -9999 is stored as 0xD8F1. With
            // msb the bytes are swapped, so 100 (0x0064) goes in as 0x6400.
            uint16_t v = static_cast<uint16_t>(f(x, y));
            if (msb) v = static_cast<uint16_t>((v >> 8) | (v << 8));
            d.SetPixel(x, y, v);
        }
}

// The RGB565 word the colouring writes for a colour at a shading level t.
uint16_t Esperado(TColorIG c, int t) {
    // Level 256 would leave a channel unchanged, and the cap matters above it: 255 at level 432
    // gives 430, cut to 255. At level 230 it gives 229, whose top five bits are 28, so pure red
    // becomes 0xE000.
    auto k = [&](int v) { return std::min((t * v) >> 8, 255); };
    return static_cast<uint16_t>(((k(c.Red()) >> 3) << 11) | ((k(c.Green()) >> 2) << 5) | (k(c.Blue()) >> 3));
}

class FiltroDem : public ::testing::Test {
  protected:
    // Each test starts from the default gradient and default settings. The settings must be
    // assigned here because tests write through them with ->.
    void SetUp() override {
        Crea_Hipsometrico();
        Hipsometrico()->Carga_Defecto();
        f.escala_altitud = 200;  // shift 0 at full resolution
        f.sin_datos = -9999;
        f.ajustes = TAjustesDem{};
    }
    void TearDown() override { Libera_Hipsometrico(); }
    // The lock is held over both the table preparation and the lookup. It is released on return,
    // so a test can call this between runs of the filter.
    TColorIG Hip(int v) {
        TCriticalSectionKVXEntra e(Hipsometrico()->Lock());
        Hipsometrico()->Prepara_Tablas();
        return Hipsometrico()->Color_Valor_Entero(v);
    }
    TFiltroDibDem f;
};

}  // namespace

TEST_F(FiltroDem, HypsometricTableAtItsIntegerStops) {
    struct Caso {
        int v;
        TColorIG c;
    } casos[] = {{0, TColorIG(uint32_t(kAzulClaro))},   {-10, TColorIG(uint32_t(kAzulClaro))},
                 {1, TColorIG(uint32_t(kVerdeClaro))},  {5000, TColorIG(uint32_t(kCianClaro))},
                 {-20000, TColorIG(0, 0, 0)},            {3000, TColorIG(uint32_t(kBlanco))}};
    // The integer weights add up to a little under 2^24: channels may fall short by a few levels.
    for (const Caso& c : casos) {
        const TColorIG h = Hip(c.v);
        EXPECT_NEAR(h.Red(), c.c.Red(), 3) << c.v;
        EXPECT_NEAR(h.Green(), c.c.Green(), 3) << c.v;
        EXPECT_NEAR(h.Blue(), c.c.Blue(), 3) << c.v;
    }
    // 500 is none of the stops above, so this one checks a blended colour.
    const TColorIG m = Hip(500);
    EXPECT_NEAR(m.Red(), 127, 2);
    EXPECT_NEAR(m.Green(), 255, 3);
    EXPECT_EQ(m.Blue(), 0);
}

TEST_F(FiltroDem, Quantisation) {
    struct Caso {
        // A positive height below the step gives 2 instead of 0, which keeps low land out of the
        // colour of height 0. Other heights are cut towards zero: -15 with step 10 gives -10, not
        // -20. No-data counts as -1, which a step of 10 cuts to 0.
        int altitud, salto, esperado;
    } casos[] = {{1, 0, 2},  {1, 1, 2},  {1, 10, 2},   {9, 10, 2},     {10, 10, 10}, {19, 10, 10},
                 {0, 10, 0}, {-9999, 0, -1}, {-9999, 10, 0}, {-15, 10, -10}, {250, 0, 250}};
    for (const Caso& c : casos) EXPECT_EQ(f.Cuantiza(c.altitud, c.salto), c.esperado) << c.altitud << "/" << c.salto;
}

// At scale 200 and resolution 1 flat ground has level 232, and each metre of rise per pixel moves
// it by 2. So 10 m gives 252 facing the light and 212 facing away, and 100 m facing it gives 432.
// Steep slopes facing away stop at 64 in grey and at 10 in colour. Without shading the level is
// 230.
TEST_F(FiltroDem, PixelCases) {
    struct Caso {
        const char* que;
        std::function<int(int, int)> alturas;
        int sombreado;
        bool grises;
        bool msb;
        // The expected value at (x, y): a grey level, or the RGB565 word.
        std::function<uint32_t(int, int)> esperado;
    };
    const TColorIG c100 = Hip(100), agua = Hip(-1);
    const Caso casos[] = {
        {"flat grey", [](int, int) { return 100; }, 1, true, false, [](int, int) { return 232u; }},
        {"flat unshaded", [](int, int) { return 100; }, 0, false, false,
         [&](int, int) { return uint32_t(Esperado(c100, 230)); }},
        {"flat shaded", [](int, int) { return 100; }, 1, false, false,
         [&](int, int) { return uint32_t(Esperado(c100, 232)); }},
        {"rising 10 m a row, light from the top", [](int, int y) { return 10 * y; }, 1, true, false,
         [](int, int) { return 252u; }},
        {"rising 10 m a row, light from the bottom", [](int, int y) { return 10 * y; }, 2, true, false,
         [](int, int) { return 212u; }},
        {"rising 10 m a column, light from the left", [](int x, int) { return 10 * x; }, 3, true, false,
         [](int, int) { return 252u; }},
        {"rising 10 m a column, light from the right", [](int x, int) { return 10 * x; }, 4, true, false,
         [](int, int) { return 212u; }},
        {"steep slope floors at 64", [](int, int y) { return 500 * y; }, 2, true, false,
         [](int, int) { return 64u; }},
        {"no-data is water", [](int, int) { return -9999; }, 0, false, false,
         [&](int, int) { return uint32_t(Esperado(agua, 230)); }},
        {"big-endian samples", [](int, int) { return 100; }, 0, false, true,
         [&](int, int) { return uint32_t(Esperado(c100, 230)); }},
        {"steep slope darkens to 10, never black", [](int, int y) { return 1000 * y; }, 2, false, false,
         [&](int x, int y) { return uint32_t(Esperado(Hip(f.Cuantiza(1000 * y, 0)), 10)) + 0 * x; }},
        {"steep slope facing the light saturates", [](int, int y) { return 200 + 100 * y; }, 1, false, false,
         [&](int, int y) { return uint32_t(Esperado(Hip(200 + 100 * y), 432)); }},
    };
    for (const Caso& c : casos) {
        TDibIG o, d;
        Tesela(o, 6, 6, c.alturas, c.msb);
        // The filter is shared by all the cases, so byte order and shading are set each time;
        // otherwise the big-endian case would spoil those after it.
        f.lsb_primero = !c.msb;
        f.ajustes->sombreado = c.sombreado;
        // Variant 2 writes 8-bit grey and variant 1 writes 16-bit colour.
        ASSERT_TRUE(f.Aplica(o, d, nullptr, 1.0, nullptr, c.grises ? 2 : 1, nullptr)) << c.que;
        EXPECT_EQ(d.Bits_Per_Pixel(), c.grises ? 8 : 16) << c.que;
        // The border pixels are compared too: with no neighbours given, they must show the same
        // slope as the interior.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(d.GetPixelIndex(x, y), c.esperado(x, y)) << c.que << " at " << x << "," << y;
    }
}

TEST_F(FiltroDem, ShadingFilterIsGreyWhateverTheVariant) {
    TFiltroDibDemSombras s;
    s.escala_altitud = 200;
    s.ajustes = TAjustesDem{};
    TDibIG o, d;
    Tesela(o, 4, 4, [](int, int y) { return 10 * y; });
    // Variant 1 would give colour in the plain filter; here the result stays grey, with the 252 of
    // a 10 m rise lit from the top.
    ASSERT_TRUE(s.Aplica(o, d, nullptr, 1.0, nullptr, 1, nullptr));
    EXPECT_EQ(d.GetPixelIndex(1, 1), 252u);
    EXPECT_TRUE(d.EsSoloGrises());
    EXPECT_FALSE(s.Necesita_Vecinas(1));
}

TEST_F(FiltroDem, TheResolutionScaleHalvesTheSlope) {
    // Scale 200 at resolution 2: l = 400, nine significant bits, shift 1.
    TDibIG o, d;
    Tesela(o, 4, 4, [](int, int y) { return 10 * y; });
    ASSERT_TRUE(f.Aplica(o, d, nullptr, 2.0, nullptr, 2, nullptr));
    // The 10 m rise now adds 10 instead of 20 to the flat level: 232 + 10 = 242.
    EXPECT_EQ(d.GetPixelIndex(1, 1), 242u);
}

// Neighbours are asked for only when contours are on, the step is above 5 and the variant is the
// coloured one.
TEST_F(FiltroDem, ContoursNeedAStepAboveFive) {
    f.ajustes->curvas = true;
    f.ajustes->salto = 5;
    EXPECT_FALSE(f.Necesita_Vecinas(1));
    f.ajustes->salto = 10;
    EXPECT_TRUE(f.Necesita_Vecinas(1));
    EXPECT_FALSE(f.Necesita_Vecinas(2));
    f.ajustes->curvas = false;
    EXPECT_FALSE(f.Necesita_Vecinas(1));
}

TEST_F(FiltroDem, ContoursWithAndWithoutSameSizeNeighbours) {
    f.ajustes->curvas = true;
    f.ajustes->salto = 10;
    // Without shading both heights keep a visible colour, so a zero word can only be the contour
    // line.
    f.ajustes->sombreado = 0;
    const auto escalon = [](int x, int) { return x < 4 ? 10 : 20; };
    TDibIG o, igual, otra;
    Tesela(o, 8, 8, escalon);
    Tesela(igual, 8, 8, escalon);
    Tesela(otra, 4, 4, escalon);
    struct Caso {
        const char* que;
        TDibIG* vecina;
        bool bordes_negros;
    } casos[] = {{"no neighbours", nullptr, false}, {"same size above and below", &igual, true},
                 {"another size", &otra, false}};
    for (const Caso& c : casos) {
        // Entry 0 is the tile above and entry 1 the one below. A neighbour of another size counts
        // as absent, which leaves rows 0 and 7 without a line.
        TDibIG* vecinas[4] = {c.vecina, c.vecina, nullptr, nullptr};
        TDibIG d;
        ASSERT_TRUE(f.Aplica(o, d, vecinas, 1.0, nullptr, 1, nullptr)) << c.que;
        // The line runs along the upper side of the step: the first column of 20 m.
        for (int y = 1; y < 7; ++y) EXPECT_EQ(d.GetPixelIndex(4, y), 0u) << c.que << " row " << y;
        EXPECT_NE(d.GetPixelIndex(3, 3), 0u) << c.que;
        EXPECT_NE(d.GetPixelIndex(5, 3), 0u) << c.que;
        EXPECT_EQ(d.GetPixelIndex(4, 0) == 0u, c.bordes_negros) << c.que;
        EXPECT_EQ(d.GetPixelIndex(4, 7) == 0u, c.bordes_negros) << c.que;
    }
    // A lower neighbour above draws the tile's top row, but not at the corners of the tested range.
    TDibIG alto, bajo, d;
    Tesela(alto, 8, 8, [](int, int) { return 20; });
    Tesela(bajo, 8, 8, [](int, int) { return 10; });
    TDibIG* vecinas[4] = {&bajo, nullptr, nullptr, nullptr};
    ASSERT_TRUE(f.Aplica(alto, d, vecinas, 1.0, nullptr, 1, nullptr));
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(d.GetPixelIndex(x, 0), 0u) << x;
    EXPECT_NE(d.GetPixelIndex(1, 0), 0u);
    EXPECT_NE(d.GetPixelIndex(0, 0), 0u);
    // Row 1 has 20 m above it inside the tile, so the line stays one pixel thick.
    EXPECT_NE(d.GetPixelIndex(3, 1), 0u);
}

TEST_F(FiltroDem, WithoutAGradientNothingIsColoured) {
    // TearDown releases the table again after this, so a second release has to be harmless.
    Libera_Hipsometrico();
    TDibIG o, d;
    Tesela(o, 2, 2, [](int, int) { return 1; });
    EXPECT_FALSE(f.Aplica(o, d, nullptr, 1.0, nullptr, 1, nullptr));
}
