/*
 * These tests pin the exact bits and rounding of the packed colour TColorIG and the behaviour of
 * the default colour cycle in TColoresIG. Most cases build a colour, apply one operation and
 * compare the whole 32-bit word, so a stray change to alpha shows up as well. The cycle lives in
 * static members (a count, a cursor and an array of entries) that outlive a test. The fixture
 * therefore resets the count, the cursor, the system colours and the configuration around the
 * tests, and cases that read the cycle load a list first or rely on the count being 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/services/servicios.h"
#include "graphics/colors/color_ig.h"
#include "platform/draw/superficie.h"

namespace {

class ColoresTest : public ::testing::Test {
protected:
    // SystemColours overwrites system colour 15 and the cycle tests leave entries and a moved
    // cursor behind, so without this reset results would depend on the order in which the tests
    // run. The entries themselves are not wiped; a count of 0 is what makes the cycle empty.
    void SetUp() override {
        TColoresIG::num_colores_predeterminados = 0;
        TColoresIG::num_predeterminado_select = 0;
        plat::Colores_Sistema_Defecto();
        Config_Memoria_Vacia();
    }
    // Running the same reset afterwards keeps the changed statics from reaching other suites in
    // the same process.
    void TearDown() override { SetUp(); }
};

// Red sits in the lowest byte, then green, blue and alpha at the top, so (0x12, 0x34, 0x56) packs
// to 0x00563412. Equality takes in alpha too: 0x01000000 and 0 are both black but differ.
TEST_F(ColoresTest, ChannelsAndWordLayout) {
    TColorIG c(0x12, 0x34, 0x56);
    EXPECT_EQ(c.Palabra(), 0x00563412u);
    EXPECT_EQ(c.Alpha(), 0);
    TColorIG d(1, 2, 3, 4);
    EXPECT_EQ(d.Palabra(), 0x04030201u);
    d.SetAlpha(0x80);
    EXPECT_EQ(d.Palabra(), 0x80030201u);
    EXPECT_EQ(TColorIG(0x81020304u).Alpha(), 0x81);
    // Red and blue exchanged, alpha dropped: the byte order of a 24/32-bit pixel.
    EXPECT_EQ(TColorIG(0xAA112233u).Col24inv(), 0x00332211u);
    TColorIG e(0xAA112233u);
    e.Invierte_Rojo_Azul();
    EXPECT_EQ(e.Palabra(), 0x00332211u);
    EXPECT_EQ(TColorIG(), TColorIG(0u));
    EXPECT_NE(TColorIG(0x01000000u), TColorIG(0u));
}

TEST_F(ColoresTest, SixteenBitForms) {
    // The last row shows that packing truncates. For 565, 0x87 >> 3 = 16, 0x46 >> 2 = 17 and 0x0F
    // >> 3 = 1 give 16 << 11 | 17 << 5 | 1 = 0x8221. For 555, green loses three bits instead, 0x46
    // >> 3 = 8, which gives 0x4101.
    struct Caso {
        TColorIG c;
        uint16_t v565, v555;
    } casos[] = {
        {TColoresIG::F_White(), 0xFFFF, 0x7FFF},
        {TColoresIG::F_LtRed(), 0xF800, 0x7C00},
        {TColoresIG::F_LtGreen(), 0x07E0, 0x03E0},
        {TColoresIG::F_LtBlue(), 0x001F, 0x001F},
        {TColorIG(0x87, 0x46, 0x0F), 0x8221, 0x4101},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(k.c.Col16bits_565(), k.v565) << std::hex << k.c.Palabra();
        EXPECT_EQ(k.c.Col16bits(), k.v565);
        EXPECT_EQ(k.c.Col16bits_555(), k.v555);
        EXPECT_EQ(k.c.Col16bits(555), k.v555);
        EXPECT_EQ(k.c.Col16bits(565), k.v565);
    }
    // Starting from alpha 0xFF proves that unpacking clears it. The dropped low bits come back as
    // zeros, so full white returns as 31 << 3 = 248 and 63 << 2 = 252, and 0x8221 returns as
    // (0x80, 0x44, 0x08), not as the (0x87, 0x46, 0x0F) it was packed from.
    TColorIG c(0xFF000000u);
    c.Lee16bits_565(0xFFFF);
    EXPECT_EQ(c.Red(), 248);
    EXPECT_EQ(c.Green(), 252);
    EXPECT_EQ(c.Blue(), 248);
    EXPECT_EQ(c.Alpha(), 0);
    c.Lee16bits(0x8221);
    EXPECT_EQ(c, TColorIG(0x80, 0x44, 0x08));
    // Bit 15 of a 555 pixel is ignored.
    c.Lee16bits_555(0xFFFF);
    EXPECT_EQ(c, TColorIG(248, 248, 248));
    c.Lee16bits_555(0x4121);
    EXPECT_EQ(c, TColorIG(0x80, 0x48, 0x08));
}

TEST_F(ColoresTest, DecodeFromString) {
    // The odd start value shows whether alpha was written: six digits leave it alone, while eight
    // digits deliver the leading pair here, 0x80 = 128. That alpha goes only to the caller, as the
    // colour's own top byte stays 0.
    int alpha = -7;
    TColorIG c;
    c.DecodeFromString("#FF8000", &alpha);
    EXPECT_EQ(c.Palabra(), 0x000080FFu);
    EXPECT_EQ(alpha, -7);
    c.DecodeFromString("80FF8000", &alpha);
    EXPECT_EQ(c.Palabra(), 0x000080FFu);
    EXPECT_EQ(alpha, 128);
    c.DecodeFromString("80ff8000", nullptr);
    EXPECT_EQ(c.Palabra(), 0x000080FFu);
    c.DecodeFromString("  # 00ff10 ", &alpha);
    EXPECT_EQ(c.Palabra(), 0x0010FF00u);
    // A null text is accepted and gives the button face colour, system index 15.
    c.DecodeFromString(nullptr);
    EXPECT_EQ(c, TColoresIG::F_clBtnFace());
    EXPECT_EQ(c.Palabra(), plat::Color_Sistema(15));
    // Short texts read what they hold.
    c.DecodeFromString("FF");
    EXPECT_EQ(c.Palabra(), 0x000000FFu);
}

TEST_F(ColoresTest, ArithmeticClampsAndKeepsAlpha) {
    TColorIG c(100, 200, 10, 77);
    // Results are truncated and capped at 255: 200 * 1.5 = 300 becomes 255, and halving that gives
    // 127, not 127.5 rounded up.
    c.MultiplicaPor(1.5f);
    EXPECT_EQ(c, TColorIG(150, 255, 15, 77));
    c.MultiplicaPor(0.5f);
    EXPECT_EQ(c, TColorIG(75, 127, 7, 77));
    TColorIG s(250, 5, 128, 9);
    s.SumaPor(6);
    EXPECT_EQ(s, TColorIG(255, 11, 134, 9));

    EXPECT_EQ(TColoresIG::F_White().MediaGris(), 254);
    EXPECT_EQ(TColoresIG::F_Black().MediaGris(), 0);
    EXPECT_EQ(TColorIG(128, 128, 128).MediaGris(), 127);
    EXPECT_EQ(TColorIG(128, 128, 128).OppositeBW(), TColoresIG::F_White());
    EXPECT_EQ(TColorIG(200, 200, 200).OppositeBW(), TColoresIG::F_Black());
    // The weights 11, 16 and 5 add up to 32, so the shift by 5 divides exactly and white stays
    // 255, unlike the 254 of MediaGris. For (10, 20, 30) the sum 580 gives 18.
    EXPECT_EQ(TColoresIG::F_White().MediaGrisQuick(), (11 * 255 + 16 * 255 + 5 * 255) >> 5);
    EXPECT_EQ(TColorIG(10, 20, 30).MediaGrisQuick(), (110 + 320 + 150) >> 5);

    EXPECT_EQ(TColorIG(0x80123456u).Negative().Palabra(), 0x80EDCBA9u);
    // Plain white and black both turn to grey, yet white with alpha 1 turns to black and keeps its
    // alpha, so the result depends on the alpha byte as well.
    EXPECT_EQ(TColoresIG::F_White().Negative2(), TColoresIG::F_Gray());
    EXPECT_EQ(TColoresIG::F_Black().Negative2(), TColoresIG::F_Gray());
    EXPECT_EQ(TColorIG(0x01FFFFFFu).Negative2().Palabra(), 0x01000000u);
}

TEST_F(ColoresTest, PreMultiplication) {
    // Premultiplying truncates channel * alpha / 255: 200 * 128 / 255 = 100.4 becomes 100.
    TColorIG c(200, 100, 50, 128);
    c.Set_Premultiplied();
    EXPECT_EQ(c, TColorIG(100, 50, 25, 128));
    c.Cancel_Premultiplied();
    // 100 * 255 / 128 = 199.2: the two rules are not exact inverses.
    EXPECT_EQ(c, TColorIG(199, 99, 49, 128));
    TColorIG opaco(200, 100, 50, 255);
    opaco.Set_Premultiplied();
    EXPECT_EQ(opaco, TColorIG(200, 100, 50, 255));
    // Alpha 0 would mean a division by zero when undoing the product, so the channels must come
    // back untouched. With alpha 1 the quotient overflows a byte (3 * 255 = 765) and has to stop
    // at 255.
    TColorIG nada(200, 100, 50, 0);
    nada.Cancel_Premultiplied();
    EXPECT_EQ(nada, TColorIG(200, 100, 50, 0));
    TColorIG casi(250, 3, 0, 1);
    casi.Cancel_Premultiplied();
    EXPECT_EQ(casi, TColorIG(255, 255, 0, 1));
}

TEST_F(ColoresTest, CompareWithTolerance) {
    TColorIG a(10, 20, 30, 0);
    TColorIG b(10, 20, 30, 1);
    EXPECT_FALSE(Compara_Colores(a, b, 0));
    EXPECT_TRUE(Compara_Colores(a, b, 1));
    EXPECT_TRUE(Compara_Colores(a, a, 0));
    // The tolerance is inclusive and applies per channel, not to the sum: three differences of 5
    // pass with 5, while a single difference of 6 fails. Alpha counts as a channel.
    EXPECT_TRUE(Compara_Colores(a, TColorIG(15, 15, 35), 5));
    EXPECT_FALSE(Compara_Colores(a, TColorIG(16, 20, 30), 5));
}

TEST_F(ColoresTest, SystemColours) {
    TColorIG c;
    // What is stored is a reference, not a colour: the top byte holds 0x80 | 15 = 0x8F. The real
    // colour is looked up only by DescodificaColorSistema, which is why the change to index 15
    // made after this call is still picked up.
    c.LeeColorSistemaWin(15);
    EXPECT_EQ(c.Palabra(), 0x8F000000u);
    DString nombre("antes");
    c.GetColorName(nombre);
    EXPECT_STREQ(nombre.c_str(), "COLOR_BTNFACE");
    ASSERT_TRUE(plat::Pon_Color_Sistema(15, 0x00123456));
    c.DescodificaColorSistema();
    EXPECT_EQ(c.Palabra(), 0x00123456u);
    EXPECT_EQ(TColoresIG::F_clBtnFace().Palabra(), 0x00123456u);
    EXPECT_EQ(TColoresIG::F_clMenuText().Palabra(), plat::Color_Sistema(plat::INDICE_COLOR_SISTEMA | 7));
    EXPECT_EQ(TColoresIG::F_clHighlight().Palabra(), plat::Color_Sistema(13));
    EXPECT_EQ(TColoresIG::F_clHighlightText().Palabra(), plat::Color_Sistema(14));

    struct Caso {
        int n;
        const char* nombre;
    } casos[] = {{4, "COLOR_MENU"},          {5, "COLOR_WINDOW"},       {7, "COLOR_MENUTEXT"},
                 {8, "COLOR_WINDOWTEXT"},    {13, "COLOR_HIGHLIGHT"},   {14, "COLOR_HIGHLIGHTTEXT"},
                 {3, "sin cambio"},          {50, "sin cambio"},        {60, "sin cambio"}};
    // Indices without a name must leave the caller's string as it was, hence the preset text.
    for (const Caso& k : casos) {
        DString s("sin cambio");
        TColorIG m;
        m.LeeColorSistemaWin(k.n);
        m.GetColorName(s);
        EXPECT_STREQ(s.c_str(), k.nombre) << k.n;
    }
    // An index past 50 and a plain colour stay as they are.
    TColorIG lejos;
    lejos.LeeColorSistemaWin(60);
    uint32_t antes = lejos.Palabra();
    lejos.DescodificaColorSistema();
    EXPECT_EQ(lejos.Palabra(), antes);
    TColorIG normal(0x00ABCDEFu);
    normal.DescodificaColorSistema();
    EXPECT_EQ(normal.Palabra(), 0x00ABCDEFu);
}

TEST_F(ColoresTest, RandomColoursFollowTheGenerator) {
    std::srand(1234);
    // Separate declarators fix the order of the three draws, which arguments of a single call
    // would not. The remainder by 255 means a channel reaches 254 at most.
    int r1 = std::rand() % 255, r2 = std::rand() % 255, r3 = std::rand() % 255;
    std::srand(1234);
    TColorIG c(0xFF000000u);
    c.SetRandom();
    EXPECT_EQ(c, TColorIG(r1, r2, r3));
    // The cycle's random colour gives the first value to blue.
    std::srand(1234);
    // The fixture left the count at 0, so the cycle falls back to a random colour and the cursor
    // does not move.
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado(), TColorIG(r3, r2, r1));
    EXPECT_EQ(TColoresIG::num_predeterminado_select, 0);
    for (int i = 0; i < 200; ++i) {
        TColorIG x = TColoresIG::Siguiente_Color_Predeterminado();
        EXPECT_LT(x.Red(), 255);
        EXPECT_LT(x.Green(), 255);
        EXPECT_LT(x.Blue(), 255);
        EXPECT_EQ(x.Alpha(), 0);
    }
}

TEST_F(ColoresTest, DefaultCycleFromTheSetting) {
    Lee_Colores_Predeterminados_Config();
    ASSERT_EQ(TColoresIG::num_colores_predeterminados, 14);
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado(), TColoresIG::F_Black());
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado(), TColoresIG::F_White());
    // Words are in the word's own order: "FF0000" is blue, "0000FF" red.
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado(), TColoresIG::F_LtBlue());
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado(), TColoresIG::F_LtGreen());
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado(), TColoresIG::F_LtRed());
    // Five entries were taken above; these nine use up the fourteen and wrap the cursor to 0.
    for (int i = 5; i < 14; ++i) TColoresIG::Siguiente_Color_Predeterminado();
    EXPECT_EQ(TColoresIG::num_predeterminado_select, 0);
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado(), TColoresIG::F_Black());

    // A "0x" prefix and a blank after the comma are both accepted.
    Config_EscribeString(SECCION_COLORES, CLAVE_COLORES_BASICOS, "0x0000FF, 123456");
    Lee_Colores_Predeterminados_Config();
    EXPECT_EQ(TColoresIG::num_colores_predeterminados, 2);
    EXPECT_EQ(TColoresIG::predeterminados[0], TColoresIG::F_LtRed());
    EXPECT_EQ(TColoresIG::predeterminados[1].Palabra(), 0x123456u);
}

TEST_F(ColoresTest, CycleLimitsAndCursor) {
    // Twenty entries are offered and sixteen kept; they are read as hexadecimal, so the last one
    // kept is 0x10.
    TColoresIG::Lee_Predeterminados("1,2,3,4,5,6,7,8,9,A,B,C,D,E,F,10,11,12,13,14");
    EXPECT_EQ(TColoresIG::num_colores_predeterminados, 16);
    EXPECT_EQ(TColoresIG::predeterminados[15].Palabra(), 0x10u);

    // A shorter re-read keeps the cursor: the stale entry is handed out once, then it wraps.
    TColoresIG::num_predeterminado_select = 5;
    TColoresIG::Lee_Predeterminados("AA,BB");
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado().Palabra(), 6u);
    EXPECT_EQ(TColoresIG::num_predeterminado_select, 0);
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado().Palabra(), 0xAAu);

    TColoresIG::Lee_Predeterminados("");
    EXPECT_EQ(TColoresIG::num_colores_predeterminados, 0);

    // The NoW variant passes over white, but a list holding nothing else must still return, and
    // then gives white.
    TColoresIG::Lee_Predeterminados("FFFFFF,FFFFFF");
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado_NoW(), TColoresIG::F_White());
    TColoresIG::Lee_Predeterminados("FFFFFF,0000FF");
    // Loading a list does not rewind the cursor, so it is set by hand to make the search start at
    // the white entry.
    TColoresIG::num_predeterminado_select = 0;
    EXPECT_EQ(TColoresIG::Siguiente_Color_Predeterminado_NoW(), TColoresIG::F_LtRed());
}

TEST_F(ColoresTest, NamedColours) {
    // The literals are words with red lowest, so 0x004080 for brown means red 0x80, green 0x40 and
    // no blue.
    EXPECT_EQ(TColoresIG::F_Gray().Palabra(), 0x777777u);
    EXPECT_EQ(TColoresIG::F_LtGray().Palabra(), 0x999999u);
    EXPECT_EQ(TColoresIG::F_DarkRed().Palabra(), 0x000077u);
    EXPECT_EQ(TColoresIG::F_DarkGreen().Palabra(), 0x007700u);
    EXPECT_EQ(TColoresIG::F_DarkBlue().Palabra(), 0x770000u);
    EXPECT_EQ(TColoresIG::F_LtCyan().Palabra(), 0xFFFF00u);
    EXPECT_EQ(TColoresIG::F_DarkCyan().Palabra(), 0x777700u);
    EXPECT_EQ(TColoresIG::F_Yellow().Palabra(), 0x00FFFFu);
    EXPECT_EQ(TColoresIG::F_DarkYellow().Palabra(), 0x007777u);
    EXPECT_EQ(TColoresIG::F_Magenta().Palabra(), 0xFF00FFu);
    EXPECT_EQ(TColoresIG::F_Brown().Palabra(), 0x004080u);
}

}  // namespace
