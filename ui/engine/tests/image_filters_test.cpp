/*
 * Runs the image filters and the bitmap preparation on tiny bitmaps and compares pixels and alphas
 * with literal values. Filters change the bitmap in place, so each check starts from a freshly
 * filled one. The alpha plane counts transparency: 0 is opaque and 255 fully transparent. Results
 * are cut to 5, 6 and 5 bits by dropping the low ones, so a channel of 127 is stored as 15 in red
 * or blue and 31 in green.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/engine/filters/image_filters.h"

namespace {

// 3 x 2 in the working form: rows of four 16-bit units, the fourth row padding; the alpha plane
// follows the same units.
struct TBitmap3x2 {
    // Both vectors must hold eight values, padding included, since the loop reads eight without
    // checking. A row takes 3 * 2 = 6 bytes, rounded up to 8, so two rows make the 16 expected
    // here.
    TBitmap3x2(const std::vector<uint16_t>& px, const std::vector<uint8_t>& alfa) {
        EXPECT_TRUE(b.Crea(3, -2, 16, 565, nullptr, false));
        b.CreaAlphaBuffer();
        EXPECT_EQ(b.BitsSize(), 16);
        for (int i = 0; i < 8; ++i) U()[i] = px[size_t(i)], b.GetAlphas()[i] = alfa[size_t(i)];
    }
    uint16_t* U() { return reinterpret_cast<uint16_t*>(b.GetBits()); }
    std::vector<uint16_t> Pixeles() { return std::vector<uint16_t>(U(), U() + 8); }
    std::vector<uint8_t> Alfas() { return std::vector<uint8_t>(b.GetAlphas(), b.GetAlphas() + 8); }
    TDibIG b;
};

constexpr uint16_t kGris128 = (16 << 11) | (32 << 5) | 16;

TEST(UIFiltros, TablaSobreTresPorDos) {
    // Units 3 and 7 are row padding. The expected lists cover them too: opacity and invert change
    // them like pixels, while the flip leaves them in place.
    const std::vector<uint16_t> px = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, kGris128, 0xFFFF, 0x1234};
    const std::vector<uint8_t> alfa = {0, 255, 100, 0, 10, 20, 30, 40};
    struct TCaso {
        const char* nombre;
        std::unique_ptr<TPDAUIEngineImageFilter> filtro;
        std::vector<uint16_t> pixeles;
        std::vector<uint8_t> alfas;
    };
    const uint16_t k127 = (15 << 11) | (31 << 5) | 15;
    std::vector<TCaso> casos;
    // Alpha a becomes 128 + a / 2, so 0 gives 128, 100 gives 178 and 255 stays 255.
    casos.push_back({"opacity 50", std::make_unique<TPDAUIEngineImageFilterOpacity>(50), px,
                     {128, 255, 178, 128, 133, 138, 143, 148}});
    casos.push_back({"brightness 0 contrast 0", std::make_unique<TPDAUIEngineImageFilterBrightnessContrast>(0, 0), px, alfa});
    // Adds 127 to each channel and stops at 255: 0x1234 holds 16, 68 and 160, which become 143,
    // 195 and 255, stored as 17, 48 and 31, that is 36383.
    casos.push_back({"brightness 100", std::make_unique<TPDAUIEngineImageFilterBrightnessContrast>(100, 0),
                     {64495, 32751, 31743, 0xFFFF, k127, 0xFFFF, 0xFFFF, 36383}, alfa});
    casos.push_back({"contrast -100", std::make_unique<TPDAUIEngineImageFilterBrightnessContrast>(0, -100),
                     std::vector<uint16_t>(8, k127), alfa});
    // Contrast 100: the distance from 127 times 8; 128 goes to 135, 0 to 0, 248 to 255.
    casos.push_back({"contrast 100", std::make_unique<TPDAUIEngineImageFilterBrightnessContrast>(0, 100),
                     {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, (16 << 11) | (33 << 5) | 16, 0xFFFF, 0x001F}, alfa});
    // A plain average of the channels: red alone gives 248 / 3 = 82, stored as 10, 20 and 10.
    // White unpacks to 248, 252 and 248, whose average of 249 leaves 62 in green, hence 0xFFDF.
    casos.push_back({"grayscale", std::make_unique<TPDAUIEngineImageFilterGrayscale>(),
                     {(10 << 11) | (20 << 5) | 10, (10 << 11) | (21 << 5) | 10, (10 << 11) | (20 << 5) | 10, 0xFFDF,
                      0x0000, kGris128, 0xFFDF, (10 << 11) | (20 << 5) | 10},
                     alfa});
    casos.push_back({"flip", std::make_unique<TPDAUIEngineImageFilterFlipH>(),
                     {0x001F, 0x07E0, 0xF800, 0xFFFF, 0xFFFF, kGris128, 0x0000, 0x1234},
                     {100, 255, 0, 0, 30, 20, 10, 40}});
    casos.push_back({"invert", std::make_unique<TPDAUIEngineImageFilterInvert>(),
                     {0x07FF, 0xF81F, 0xFFE0, 0x0000, 0xFFFF, static_cast<uint16_t>(~kGris128), 0x0000,
                      static_cast<uint16_t>(~0x1234)},
                     alfa});
    // Hue and saturation are replaced and lightness stays: 0x1234 runs from 16 to 160, lightness
    // 88, so its red becomes 176, stored as 22.
    casos.push_back({"hsl 0 100 0", std::make_unique<TPDAUIEngineImageFilterHSL>(0, 100, 0),
                     {0xF800, 0xF800, 0xF800, (31 << 11) | (61 << 5) | 30, 0x0000, 0xF800, (31 << 11) | (61 << 5) | 30,
                      22 << 11},
                     alfa});
    // A last argument of -1 keeps the alphas; the 0 of the next case sets them to 255.
    casos.push_back({"fill red", std::make_unique<TPDAUIEngineImageFilterFill>(255, 0, 0, -1),
                     std::vector<uint16_t>(8, 0xF800), alfa});
    casos.push_back({"fill transparent", std::make_unique<TPDAUIEngineImageFilterFill>(255, 0, 0, 0),
                     std::vector<uint16_t>(8, 0xF800), std::vector<uint8_t>(8, 255)});
    casos.push_back({"tint", std::make_unique<TPDAUIEngineImageFilterColorizeRed>(),
                     {10, 10, 10, 31, 0, 16, 31, 10}, alfa});
    for (auto& c : casos) {
        TBitmap3x2 b(px, alfa);
        c.filtro->Apply(&b.b);
        EXPECT_EQ(b.Pixeles(), c.pixeles) << c.nombre;
        EXPECT_EQ(b.Alfas(), c.alfas) << c.nombre;
        // A null bitmap must be accepted by each filter; reaching the next case is the check.
        c.filtro->Apply(nullptr);
    }
}

TEST(UIFiltros, InvertirDosVecesDevuelveElBitmap) {
    const std::vector<uint16_t> px = {0x1234, 0xABCD, 0x0001, 0xFFFE, 0x7BEF, 0x8410, 0x0F0F, 0xF0F0};
    TBitmap3x2 b(px, std::vector<uint8_t>(8, 7));
    TPDAUIEngineImageFilterInvert f;
    f.Apply(&b.b);
    f.Apply(&b.b);
    EXPECT_EQ(b.Pixeles(), px);
}

TEST(UIFiltros, ConversionesHSL) {
    int h, s, l;
    TPDAUIEngineImageFilterHSL::RgbToHsl(128 | (128 << 8) | (128 << 16), h, s, l);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(l, 128);
    TPDAUIEngineImageFilterHSL::RgbToHsl(255, h, s, l);  // pure red
    // Hue runs to 256, not 360, and pure red lands on that top value, while the grey above reports
    // 0.
    EXPECT_EQ(h, (1280 + 256) / 6);  // a full turn
    EXPECT_EQ(s, 256);
    EXPECT_EQ(TPDAUIEngineImageFilterHSL::HslToRgb(0, 256, 128), 255u);
    // A hue of a full turn is sextant 6: grey of the lightness; one degree less still colours.
    EXPECT_EQ(TPDAUIEngineImageFilterHSL::HslToRgb(256, 256, 100), 100u | (100u << 8) | (100u << 16));
    // 360 degrees reaches the full turn, so even at saturation 100 the grey comes out unchanged.
    TBitmap3x2 gira(std::vector<uint16_t>(8, kGris128), std::vector<uint8_t>(8, 0));
    TPDAUIEngineImageFilterHSL(360, 100, 0).Apply(&gira.b);
    EXPECT_EQ(gira.U()[0], kGris128);
    TBitmap3x2 casi(std::vector<uint16_t>(8, kGris128), std::vector<uint8_t>(8, 0));
    TPDAUIEngineImageFilterHSL(359, 100, 0).Apply(&casi.b);
    EXPECT_NE(casi.U()[0], kGris128);
}

TEST(UIFiltros, PreparacionDelBitmap) {
    EXPECT_EQ(PrepareBitmapForUI(nullptr, "x"), nullptr);
    TBitmap3x2 b({0xF800, 0xF800, 0xF800, 0, 0xF800, 0xF800, 0xF800, 0}, {0, 128, 255, 0, 0, 0, 0, 0});
    b.b.Set_PreMultiplied(true);
    ASSERT_TRUE(b.b.premultiplicado);
    // The same pointer comes back because the bitmap is converted in place, here from
    // premultiplied to straight colour.
    EXPECT_EQ(PrepareBitmapForUI(&b.b, "x"), &b.b);
    EXPECT_FALSE(b.b.premultiplicado);
    EXPECT_EQ(b.b.Bits_Per_Pixel(), 16);
    EXPECT_EQ(b.U()[0], 0xF800);  // the opaque pixel as it was
    PremultiplyBitmapForUI(&b.b);
    EXPECT_TRUE(b.b.premultiplicado);

    // A 32-bit bitmap is also converted in place, so the checks read d32 and ignore the returned
    // pointer.
    TDibIG d32;
    ASSERT_TRUE(d32.Crea(2, -1, 32, 0, nullptr, false));
    d32.SetPixel(0, 0, TColorIG(255, 0, 0), 255);
    d32.SetPixel(1, 0, TColorIG(0, 0, 255), 0);
    PrepareBitmapForUI(&d32, "x");
    EXPECT_EQ(d32.Bits_Per_Pixel(), 16);
    EXPECT_FALSE(d32.premultiplicado);
}

}  // namespace

// A night or grey theme darkens and greys the skin's pictures but keeps their magenta key, or the
// keyed corners of check boxes and arrows would show.
TEST(UIFiltros, LosFiltrosDeColorDejanLaClaveTransparente) {
    // Unless skipped, this key would turn grey: (248 + 0 + 248) / 3 = 165, stored as 20, 41 and
    // 20, and would no longer match as transparent.
    const uint16_t magenta = 0xF81F;
    const std::vector<uint16_t> px = {magenta, 0xFFFF, magenta, 0, 0x07E0, magenta, 0, 0};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TBitmap3x2 b(px, std::vector<uint8_t>(8, 0));
        if (i == 0) TPDAUIEngineImageFilterBrightnessContrast(-50, 0).Apply(&b.b);
        else TPDAUIEngineImageFilterGrayscale().Apply(&b.b);
        const std::vector<uint16_t> r = b.Pixeles();
        EXPECT_EQ(r[0], magenta);
        EXPECT_EQ(r[2], magenta);
        EXPECT_EQ(r[5], magenta);
        // White differs even after the grey filter, which gives 0xFFDF.
        EXPECT_NE(r[1], 0xFFFF);  // the picture itself is filtered
        EXPECT_NE(r[4], 0x07E0);
    }
}
