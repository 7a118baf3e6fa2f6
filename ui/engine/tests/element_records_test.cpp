/*
 * Checks the value records that give an element its look and keys: backgrounds, borders, paddings,
 * margins and shortcuts. Tables of texts go through Parse, and the resulting fields are compared
 * or the record is painted on a fresh canvas whose raw pixels are read back. The last part writes
 * records to a memory file at one skin scale and reads them at another. That scale is global
 * state, so the fixture resets it around each test, and a test that needs another scale must set
 * it before it parses, writes or reads. Pictures must be registered in the fixture's resources
 * before a text that names them is parsed.
 */
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

// RGB565 packs five bits of red, six of green and five of blue from the top, so magenta is red and
// blue together: 0xF800 | 0x001F = 0xF81F.
constexpr uint16_t kBlanco = 0xFFFF, kRojo = 0xF800, kVerde = 0x07E0, kAzul = 0x001F, kMagenta = 0xF81F;

// A 32 x 32 RGB565 surface painted through the rasteriser, white to start with.
class Lienzo {
  public:
    // Painting stays open from here to the destructor, so pixels are read while the context is
    // still bound to the surface. Brush and pen are both white, so that Tintados starts from 0.
    Lienzo() {
        EXPECT_TRUE(dib.Crea(32, 32));
        dc.BeginPaint(dib);
        dc.SetBrush(TColoresIG::F_White());
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.Rectangle(TRectIG(0, 0, 32, 32));
    }
    // Ends painting while the surface still exists: the members are destroyed after this body
    // runs.
    ~Lienzo() { dc.EndPaint(); }
    // The row length comes in bytes and may include padding, so it is halved to step in 16-bit
    // pixels instead of assuming 32. Coordinates are not checked and must lie in 0..31.
    uint16_t P(int x, int y) {
        return reinterpret_cast<const uint16_t*>(dib.GetBits())[y * (dib.LineSizeBytes() / 2) + x];
    }
    // Counts pixels that are no longer white, so anything painted in white goes unnoticed; the
    // cases that use it paint in other colours.
    int Tintados() {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) n += P(x, y) != kBlanco;
        return n;
    }
    // Declared before the context so that it is destroyed after it.
    TDibIGrasterizable dib;
    IDC dc;
};

TColorIG De565(uint16_t v) {
    TColorIG c;
    c.Lee16bits_565(v);
    return c;
}

// A top-down 16-bit bitmap from rows of 565 values.
void Rellena(TDibIG& b, int w, int h, const std::vector<uint16_t>& px) {
    // The negative height asks for top-down rows, which makes row 0 of px the top of the picture.
    // px must hold w * h values, row by row. A failed ASSERT here leaves only this helper; the
    // calling test carries on.
    ASSERT_TRUE(b.Crea(w, -h, 16, 565, nullptr, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, De565(px[size_t(y * w + x)]), 255);
}

void Lisa(TDibIG& b, int w, int h, uint16_t v) { Rellena(b, w, h, std::vector<uint16_t>(size_t(w * h), v)); }

class UIRegistros : public ::testing::Test {
  protected:
    // The scale lives in global settings and some tests change it, so it is reset before and
    // after; otherwise a result would depend on which test ran earlier.
    UIRegistros() { ResetPDAUIEngineSkinSettings(); }
    ~UIRegistros() override { ResetPDAUIEngineSkinSettings(); }
    // Parses into a new record, so fields the text does not set show their defaults. A picture
    // that was not registered leaves the bitmap null but keeps the kind and the name.
    TPDAUIEngineBackground Fondo(const char* t) {
        TPDAUIEngineBackground f;
        f.Parse(t, &recursos);
        return f;
    }
    TRecursosPrueba recursos;
};

TEST_F(UIRegistros, TextosDeFondo) {
    Lisa(recursos.Nuevo("bar.bmp"), 40, 20, kRojo);
    Lisa(recursos.Nuevo("frame.bmp"), 24, 24, kRojo);
    Lisa(recursos.Nuevo("tn_ok.bmp"), 4, 6, kRojo);
    struct TCaso {
        const char* texto;
        int kind;
        const char* nombre;
        int sx, sy, sw, sh, cap;
        bool bitmap;
    };
    // Doubled signs must win over single ones: "%%bar.bmp" gives 8 and "%bar.bmp" gives 7, with
    // the whole prefix gone from the name. A rectangle with three numbers still gives kind 3 but
    // leaves the source at zero. For "-", the cap is 16 with no rectangle, 8 with four numbers and
    // the fifth number when there is one. The "_" form drops the first character, which is why the
    // picture is registered as "tn_ok.bmp".
    const TCaso kCasos[] = {
        {"None", 0, "", 0, 0, 0, 0, 0, false},
        {"-bar.bmp", 5, "bar.bmp", 0, 0, 40, 20, 16, true},
        {"-bar.bmp(0 0 40 20)", 5, "bar.bmp", 0, 0, 40, 20, 8, true},
        {"-bar.bmp(1 2 30 10 6)", 5, "bar.bmp", 1, 2, 30, 10, 6, true},
        {"=frame.bmp", 4, "frame.bmp", 0, 0, 16, 16, 0, true},
        {"=frame.bmp(1 2 8 9)", 4, "frame.bmp", 1, 2, 8, 9, 0, true},
        {"bar.bmp(3 4 5 6)", 3, "bar.bmp", 3, 4, 5, 6, 0, true},
        {"bar.bmp(3 4 5)", 3, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"bar.bmp", 2, "bar.bmp", 0, 0, 40, 20, 0, true},
        {"btn_ok.bmp", 13, "tn_ok.bmp", 0, 0, 0, 0, 0, true},  // "_" makes a vertical three-slice
        {"!bar.bmp", 6, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"%%bar.bmp", 8, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"%bar.bmp", 7, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"$bar.bmp", 9, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"??bar.bmp", 11, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"?bar.bmp", 10, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"\\bar.bmp", 12, "bar.bmp", 0, 0, 0, 0, 0, true},
        {"missing.bmp", 2, "missing.bmp", 0, 0, 0, 0, 0, false},
    };
    for (const auto& c : kCasos) {
        const TPDAUIEngineBackground f = Fondo(c.texto);
        EXPECT_EQ(f.kind, c.kind) << c.texto;
        EXPECT_EQ(f.imageName, c.nombre) << c.texto;
        EXPECT_EQ(f.sourceX, c.sx) << c.texto;
        EXPECT_EQ(f.sourceY, c.sy) << c.texto;
        EXPECT_EQ(f.sourceWidth, c.sw) << c.texto;
        EXPECT_EQ(f.sourceHeight, c.sh) << c.texto;
        EXPECT_EQ(f.capSize, c.cap) << c.texto;
        EXPECT_EQ(f.bitmap != nullptr, c.bitmap) << c.texto;
    }
    // Six digits mean an opaque colour; with eight, the first two are the alpha, so "#80112233" is
    // alpha 0x80 over 11 22 33.
    TPDAUIEngineBackground r = Fondo("#FF0000");
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.colour, TColorIG(255, 0, 0));
    EXPECT_EQ(r.alpha, 255);
    r = Fondo("#80112233");
    EXPECT_EQ(r.alpha, 0x80);
    EXPECT_EQ(r.colour, TColorIG(0x11, 0x22, 0x33));
    r.Parse("", &recursos);  // empty keeps what the record has
    EXPECT_EQ(r.kind, 1);
    TPDAUIEngineBackground sin;
    // Parsing without a resource manager is allowed and just leaves the bitmap null.
    sin.Parse("bar.bmp", nullptr);
    EXPECT_EQ(sin.bitmap, nullptr);
}

TEST_F(UIRegistros, PintaLasClasesDeFondo) {
    // 4 x 4: magenta top-left pixel, red top row, green rest, blue bottom row.
    std::vector<uint16_t> px(16, kVerde);
    for (int x = 0; x < 4; ++x) px[size_t(x)] = kRojo, px[size_t(12 + x)] = kAzul;
    // Must follow the loop, which paints this pixel red. Magenta acts as the transparent colour:
    // the cases below expect white canvas wherever this pixel lands, such as (1, 1) once "b" is
    // stretched to 8 x 8.
    px[0] = kMagenta;
    Rellena(recursos.Nuevo("b"), 4, 4, px);
    // 24 x 24 frame: red corners (10 x 10 each), blue elsewhere.
    std::vector<uint16_t> marco(24 * 24, kAzul);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x < 10 || x >= 14) && (y < 10 || y >= 14)) marco[size_t(y * 24 + x)] = kRojo;
    Rellena(recursos.Nuevo("m"), 24, 24, marco);
    // 6 wide, 4 high bar: red first 4 columns, green the last 2.
    std::vector<uint16_t> barra(24, kRojo);
    // With a cap of 2, these two green columns are the right end: drawn 20 wide they land
    // unstretched on x 18 and 19, while the red middle columns fill the space between the caps.
    for (int y = 0; y < 4; ++y) barra[size_t(y * 6 + 4)] = barra[size_t(y * 6 + 5)] = kVerde;
    Rellena(recursos.Nuevo("bar"), 6, 4, barra);
    // 2 wide, 5 high: red, red, green, blue, blue rows.
    std::vector<uint16_t> vertical = {kRojo, kRojo, kRojo, kRojo, kVerde, kVerde, kAzul, kAzul, kAzul, kAzul};
    Rellena(recursos.Nuevo("v"), 2, 5, vertical);

    struct TPixel {
        int x, y;
        uint16_t v;
    };
    struct TCaso {
        const char* texto;
        TRectIG r;
        std::vector<TPixel> pixeles;
    };
    // The probes sit on both sides of an edge. "!b" repeats every 4 pixels, so the transparent
    // corner returns at x 4 and the last tile is cut at 10. "$b" centres the picture: (16 - 4) / 2
    // = 6, so it covers 6 to 9. "?b" puts it bottom left, from y 16 - 4 = 12. "=m" keeps its
    // 10-pixel corners, so in 30 pixels the right one starts at x 20.
    const std::vector<TCaso> kCasos = {
        {"#FF0000", TRectIG(4, 4, 12, 12), {{5, 5, kRojo}, {11, 11, kRojo}, {20, 20, kBlanco}}},
        {"b", TRectIG(0, 0, 8, 8), {{1, 1, kBlanco}, {3, 0, kRojo}, {4, 4, kVerde}, {4, 7, kAzul}, {9, 9, kBlanco}}},
        {"b(1 1 2 2)", TRectIG(0, 0, 8, 8), {{1, 1, kVerde}, {6, 6, kVerde}}},
        {"!b", TRectIG(0, 0, 10, 10), {{0, 0, kBlanco}, {4, 0, kBlanco}, {5, 0, kRojo}, {8, 8, kBlanco}, {9, 9, kVerde}, {10, 0, kBlanco}}},
        {"%b", TRectIG(2, 2, 30, 30), {{2, 2, kBlanco}, {3, 2, kRojo}, {5, 5, kAzul}, {6, 6, kBlanco}}},
        {"$b", TRectIG(0, 0, 16, 16), {{6, 6, kBlanco}, {7, 6, kRojo}, {6, 9, kAzul}, {5, 5, kBlanco}}},
        {"?b", TRectIG(0, 0, 16, 16), {{0, 12, kBlanco}, {1, 12, kRojo}, {0, 15, kAzul}, {0, 11, kBlanco}}},
        {"\\b", TRectIG(0, 0, 8, 8), {{3, 0, kRojo}, {7, 1, kVerde}, {7, 7, kAzul}, {2, 7, kAzul}}},
        {"=m", TRectIG(0, 0, 30, 30), {{0, 0, kRojo}, {9, 9, kRojo}, {10, 10, kAzul}, {29, 29, kRojo}, {20, 29, kRojo}}},
        {"-bar(0 0 6 4 2)", TRectIG(0, 0, 20, 4), {{0, 0, kRojo}, {3, 0, kRojo}, {10, 2, kRojo}, {18, 1, kVerde}, {19, 3, kVerde}, {5, 5, kBlanco}}},
        {"_v", TRectIG(0, 0, 4, 20), {{0, 0, kRojo}, {1, 10, kVerde}, {0, 19, kAzul}, {2, 10, kBlanco}}},
    };
    for (const auto& c : kCasos) {
        Lienzo l;
        Fondo(c.texto).Paint(l.dc, c.r);
        for (const auto& p : c.pixeles)
            EXPECT_EQ(l.P(p.x, p.y), p.v) << c.texto << " at " << p.x << "," << p.y;
    }
    Lienzo blend;
    Fondo("#80FF0000").Paint(blend.dc, TRectIG(0, 0, 4, 4));
    // Only bounds are checked, not an exact mix, so rounding in the blend does not matter. The
    // shift by 11 leaves the five red bits, whose maximum is 31.
    const uint16_t mezcla = blend.P(1, 1);
    EXPECT_NE(mezcla, kBlanco);
    EXPECT_NE(mezcla, kRojo);
    EXPECT_EQ(mezcla >> 11, 31);  // red stays full over white
}

TEST_F(UIRegistros, FondosDegeneradosNoPintan) {
    recursos.Nuevo("vacio");  // never created: 0 x 0
    Lisa(recursos.Nuevo("bar"), 6, 4, kRojo);
    Lisa(recursos.Nuevo("_dos"), 4, 2, kRojo);
    Lisa(recursos.Nuevo("=n"), 24, 24, kRojo);
    struct TCaso {
        const char* texto;
        TRectIG r;
    };
    // Among the reasons to paint nothing: a picture of 0 x 0, two caps of 8 in a source 6 wide, a
    // target with no width (left 5, right 5), a text of "None" and a name that is not registered.
    const TCaso kCasos[] = {
        {"!vacio", TRectIG(0, 0, 20, 20)},          {"-bar(0 0 6 4 8)", TRectIG(0, 0, 20, 4)},
        {"_dos", TRectIG(0, 0, 20, 20)},            {"=n", TRectIG(0, 0, 1, 20)},
        {"bar", TRectIG(0, 0, 0, 20)},              {"#FF0000", TRectIG(5, 5, 5, 9)},
        {"None", TRectIG(0, 0, 20, 20)},            {"missing", TRectIG(0, 0, 20, 20)},
    };
    for (const auto& c : kCasos) {
        Lienzo l;
        Fondo(c.texto).Paint(l.dc, c.r);
        EXPECT_EQ(l.Tintados(), 0) << c.texto;
    }
}

TEST_F(UIRegistros, TextosDeBorde) {
    // Set before parsing because Parse applies the scale: "Round 1 FF0000 6" becomes width 2 and
    // radius 12.
    GetPDAUIEngineSkinSettings()->scale = 2.0f;
    struct TCaso {
        const char* texto;
        int style, width, radius, top, left, right, bottom;
    };
    // An unknown style word such as "Fancy" falls back to style 1, the same as "Solid". A side the
    // style does not draw reports 0, and BottomOutset reports twice its width, 2 * 4 = 8, since it
    // draws two lines.
    const TCaso kCasos[] = {
        {"Solid 2 000000", 1, 4, 4, 4, 4, 4, 4},    {"Round 1 FF0000 6", 2, 2, 12, 2, 2, 2, 2},
        {"Fancy 1 000000", 1, 2, 4, 2, 2, 2, 2},    {"BottomOutset 2 000000", 10, 4, 4, 0, 0, 0, 8},
        {"LeftRightTop 1 000000", 12, 2, 4, 2, 2, 2, 0}, {"RightBottom 1 000000", 13, 2, 4, 0, 0, 2, 2},
        {"Top 3 000000", 6, 6, 4, 6, 0, 0, 0},
    };
    for (const auto& c : kCasos) {
        TPDAUIEngineBorder b;
        b.Parse(c.texto);
        EXPECT_EQ(b.style, c.style) << c.texto;
        EXPECT_EQ(b.width, c.width) << c.texto;
        EXPECT_EQ(b.radius, c.radius) << c.texto;
        EXPECT_EQ(b.GetTopWidth(), c.top) << c.texto;
        EXPECT_EQ(b.GetLeftWidth(), c.left) << c.texto;
        EXPECT_EQ(b.GetRightWidth(), c.right) << c.texto;
        EXPECT_EQ(b.GetBottomWidth(), c.bottom) << c.texto;
    }
    TPDAUIEngineBorder b;
    b.Parse("Solid 2");  // two words: unchanged
    EXPECT_EQ(b.style, 0);
    b.Parse("Solid 1 80FF0000");
    EXPECT_EQ(b.alpha, 0x80);
    EXPECT_EQ(b.colour2, TColorIG(0, 255, 255));  // the negative of red
    // "None" clears the style alone; the width stays at 2, left by "Solid 1" at scale 2.
    b.Parse("None");
    EXPECT_EQ(b.style, 0);
    EXPECT_EQ(b.width, 2);
}

TEST_F(UIRegistros, DeflateRect) {
    struct TCaso {
        const char* texto;
        TRectIG esperado;
    };
    // The inset is not simply the width, so do not derive one from the other: "Solid 2" moves each
    // side by 1, "Solid 5" by 3 and "Solid 7" by nothing, while "LeftRightTop 3" moves only the
    // top, by 2.
    const TCaso kCasos[] = {
        {"Solid 2 000000", TRectIG(11, 11, 29, 29)}, {"Solid 7 000000", TRectIG(10, 10, 30, 30)},
        {"Solid 5 000000", TRectIG(13, 13, 27, 27)}, {"LeftTop 2 000000", TRectIG(10, 10, 30, 30)},
        {"LeftRightTop 3 000000", TRectIG(10, 12, 30, 30)}, {"Bottom 6 000000", TRectIG(10, 10, 30, 26)},
        {"LeftBottom 1 000000", TRectIG(11, 10, 30, 29)},
    };
    for (const auto& c : kCasos) {
        TPDAUIEngineBorder b;
        b.Parse(c.texto);
        // Built anew for each case because DeflateRect changes it in place.
        TRectIG r(10, 10, 30, 30);
        b.DeflateRect(r);
        EXPECT_EQ(r.left, c.esperado.left) << c.texto;
        EXPECT_EQ(r.top, c.esperado.top) << c.texto;
        EXPECT_EQ(r.right, c.esperado.right) << c.texto;
        EXPECT_EQ(r.bottom, c.esperado.bottom) << c.texto;
    }
}

TEST_F(UIRegistros, PintaLosEstilosDeBorde) {
    struct TPixel {
        int x, y;
        uint16_t v;
    };
    // Two-colour styles are probed on both colours: Outset uses the first on the left and top and
    // the second on the right and bottom, while Groove nests them, the first at x 4 and the second
    // at x 5.
    struct TCaso {
        const char* texto;
        std::vector<TPixel> pixeles;
    };
    // Each into (4, 4, 28, 28); the right and bottom lines of the side styles fall on x 28 and y 28.
    const std::vector<TCaso> kCasos = {
        {"Solid 2 FF0000", {{4, 10, kRojo}, {5, 10, kRojo}, {6, 10, kBlanco}, {10, 4, kRojo}, {16, 16, kBlanco}}},
        {"Round 1 FF0000 6", {{16, 4, kRojo}, {4, 4, kBlanco}, {16, 16, kBlanco}}},
        {"Outset 1 FF0000 00FF00", {{4, 10, kRojo}, {10, 4, kRojo}, {27, 10, kVerde}, {10, 27, kVerde}}},
        {"Dotted 1 FF0000", {{10, 4, kRojo}, {16, 16, kBlanco}}},
        {"Groove 2 FF0000 00FF00", {{4, 10, kRojo}, {5, 10, kVerde}, {6, 10, kBlanco}}},
        {"Top 2 FF0000", {{10, 4, kRojo}, {10, 5, kRojo}, {10, 6, kBlanco}, {4, 10, kBlanco}}},
        {"Left 2 FF0000", {{4, 10, kRojo}, {5, 10, kRojo}, {6, 10, kBlanco}, {10, 4, kBlanco}}},
        {"Right 2 FF0000", {{27, 10, kRojo}, {26, 10, kBlanco}, {10, 4, kBlanco}}},
        {"Bottom 2 FF0000", {{10, 27, kRojo}, {10, 26, kBlanco}, {4, 10, kBlanco}}},
        {"BottomOutset 1 FF0000 00FF00", {{10, 27, kRojo}, {10, 26, kVerde}, {10, 25, kBlanco}}},
        {"LeftRightBottom 1 FF0000", {{4, 10, kRojo}, {28, 10, kRojo}, {10, 28, kRojo}, {10, 27, kBlanco}, {10, 4, kBlanco}}},
        {"LeftRightTop 1 FF0000", {{4, 10, kRojo}, {10, 4, kRojo}, {16, 16, kBlanco}}},
        {"RightBottom 1 FF0000", {{28, 10, kRojo}, {10, 28, kRojo}, {10, 4, kBlanco}, {4, 10, kBlanco}, {16, 16, kBlanco}}},
        {"LeftBottom 1 FF0000", {{4, 10, kRojo}, {10, 28, kRojo}, {10, 4, kBlanco}, {28, 10, kBlanco}}},
        {"LeftTop 1 FF0000", {{4, 10, kRojo}, {10, 4, kRojo}, {16, 16, kBlanco}}},
    };
    for (const auto& c : kCasos) {
        TPDAUIEngineBorder b;
        b.Parse(c.texto);
        Lienzo l;
        b.Paint(l.dc, TRectIG(4, 4, 28, 28));
        for (const auto& p : c.pixeles)
            EXPECT_EQ(l.P(p.x, p.y), p.v) << c.texto << " at " << p.x << "," << p.y;
        EXPECT_GT(l.Tintados(), 0) << c.texto;
    }
    TPDAUIEngineBorder ninguno;
    Lienzo l;
    ninguno.Paint(l.dc, TRectIG(4, 4, 28, 28));
    EXPECT_EQ(l.Tintados(), 0);
}

// A skin may give any width; past the rectangle's size nothing more lands inside it, and painting
// such a border ends at once with the picture, inside the rectangle, of a merely wide one.
TEST_F(UIRegistros, BordeDeAnchoEnormeTermina) {
    for (const char* estilo : {"Solid", "Round", "Outset", "Groove", "Top", "Left", "Right", "Bottom", "BottomOutset",
                               "LeftRightBottom", "LeftRightTop", "RightBottom", "LeftBottom", "LeftTop"}) {
        TPDAUIEngineBorder ancho, enorme;
        // 1000 already exceeds the 24 x 14 rectangle, so a larger width can add nothing inside it
        // and the two pictures must agree.
        ancho.Parse(DString(estilo) + " 1000 FF0000 00FF00");
        enorme.Parse(DString(estilo) + " 2000000000 FF0000 00FF00");
        ASSERT_EQ(enorme.width, 65536) << estilo;  // held at the layouts' longest length
        Lienzo a, e;
        ancho.Paint(a.dc, TRectIG(4, 6, 28, 20));
        enorme.Paint(e.dc, TRectIG(4, 6, 28, 20));
        // Without this, two blank canvases would pass the comparison below, which looks only
        // inside the rectangle.
        EXPECT_GT(e.Tintados(), 0) << estilo;
        for (int y = 6; y < 20; ++y)
            for (int x = 4; x < 28; ++x) ASSERT_EQ(e.P(x, y), a.P(x, y)) << estilo << " at " << x << "," << y;
    }
}

TEST_F(UIRegistros, Atajos) {
    struct TCaso {
        const char* texto;
        bool ctrl, alt, shift;
        int key;
    };
    // Keys are Windows virtual-key codes: letters are their capital's ASCII code, F1 is 112, so
    // F11 is 122, and numpad 7 is 96 + 7 = 103. A number may be hexadecimal or decimal, and upper
    // or lower case does not matter in the modifiers or VK names. The text is kept exactly as
    // written.
    const TCaso kCasos[] = {
        {"CTRL+S", true, false, false, 83},         {"ctrl+shift+vk_f1", true, false, true, 112},
        {"0x41", false, false, false, 65},          {"A", false, false, false, 65},
        {"alt+VK_NUMPAD7", false, true, false, 103}, {"VK_F11", false, false, false, 122},
        {"VK_RETURN", false, false, false, 13},     {"Shift+27", false, false, true, 27},
        {"", false, false, false, 0},
    };
    for (const auto& c : kCasos) {
        TPDAUIEngineShortcut s;
        s.Parse(c.texto);
        EXPECT_EQ(s.ctrl, c.ctrl) << c.texto;
        EXPECT_EQ(s.alt, c.alt) << c.texto;
        EXPECT_EQ(s.shift, c.shift) << c.texto;
        EXPECT_EQ(s.key, c.key) << c.texto;
        EXPECT_EQ(s.text, c.texto);
    }
}

}  // namespace

#include "base/files/fichero_kvx_datos.h"

namespace {

// Writes with one scale and reads back with another, through a memory file.
template <class R>
R Ida_Y_Vuelta(const R& r, float escribe, float lee, int* bytes = nullptr) {
    // Write divides pixel sizes by the scale and Read multiplies them, so each must see its own
    // value. The scale stays at lee on return.
    GetPDAUIEngineSkinSettings()->scale = escribe;
    TFicheroKVXdatos f(ABRE_ESCRITURA | ABRE_BINARIO, 100);
    r.Write(f);
    int n = 0;
    // The closed file hands over its buffer, which this function must release with delete[]; that
    // waits until Read is done, since g was opened on it.
    char* datos = f.Cierra_Retornando_Ptr(n);
    if (bytes) *bytes = n;
    GetPDAUIEngineSkinSettings()->scale = lee;
    TFicheroKVXdatos g(ABRE_LECTURA | ABRE_BINARIO, datos, n);
    R otro;
    otro.Read(g);
    delete[] datos;
    return otro;
}

TEST_F(UIRegistros, FormaCompilada) {
    TPDAUIEngineBorder b;
    b.Parse("Round 3 80FF0000 5");
    int n = 0;
    const TPDAUIEngineBorder b2 = Ida_Y_Vuelta(b, 2.0f, 2.0f, &n);
    // Style, width, alpha and radius take one byte each and the two colours four each: 12 bytes.
    EXPECT_EQ(n, 1 + 1 + 4 + 4 + 1 + 1);
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b2.width, 2);  // 3 / 2 stored as 1, read back as 2
    EXPECT_EQ(b2.style, kBordeRound);
    EXPECT_EQ(b2.colour, b.colour);
    EXPECT_EQ(b2.colour2, b.colour2);
    EXPECT_EQ(b2.alpha, 0x80);
    // The radius loses its half as the width does: 5 / 2 is stored as 2 and read back as 4.
    EXPECT_EQ(b2.radius, 4);

    TPDAUIEnginePadding p;
    p.left = 200;  // beyond a signed byte
    p.top = -3;
    p.inner = 6;
    const TPDAUIEnginePadding p2 = Ida_Y_Vuelta(p, 1.0f, 1.5f, &n);
    EXPECT_EQ(n, 5);
    // 200 does not fit a signed byte and wraps to -56, so it cannot come back as 200 * 1.5 = 300.
    // The top gives -3 * 1.5 = -4.5, cut towards zero to -4.
    EXPECT_NE(p2.left, 300);
    EXPECT_EQ(p2.top, -4);
    EXPECT_EQ(p2.inner, 9);
    TPDAUIEngineMargin m;
    m.bottom = 10;
    EXPECT_EQ(Ida_Y_Vuelta(m, 2.0f, 1.0f, &n).bottom, 5);
    EXPECT_EQ(n, 4);

    struct TNombre {
        const char* escrito;
        const char* leido;
    };
    // Each ".bmp" in the name is replaced, not just the last one, and the match is case-sensitive,
    // so "UP.BMP" stays.
    const TNombre kNombres[] = {{"icons\\btn.bmp", "icons\\btn.cbmp"}, {"bg.bmp.bmp", "bg.cbmp.cbmp"},
                                {"UP.BMP", "UP.BMP"}};
    for (const auto& c : kNombres) {
        TPDAUIEngineBackground f;
        f.kind = kFondoTresHorizontal;
        f.imageName = c.escrito;
        f.alpha = 9;
        f.sourceX = -1;
        f.sourceWidth = 100000;
        f.capSize = 7;
        f.offsetX = 3;
        const TPDAUIEngineBackground g = Ida_Y_Vuelta(f, 2.0f, 2.0f);
        EXPECT_EQ(g.imageName, c.leido);
        EXPECT_EQ(f.imageName, c.escrito);  // the record keeps its own name
        EXPECT_EQ(g.kind, kFondoTresHorizontal);
        EXPECT_EQ(g.alpha, 9);
        EXPECT_EQ(g.sourceX, -1);
        EXPECT_EQ(g.sourceWidth, 100000);  // source values are not scaled
        EXPECT_EQ(g.capSize, 7);
        // The offset is not part of the compiled form, so the 3 set above comes back as the
        // default 0. The bitmap is also null, as Read gets no resources to look it up in.
        EXPECT_EQ(g.offsetX, 0);
        EXPECT_EQ(g.bitmap, nullptr);
    }

    TPDAUIEngineShortcut s;
    s.Parse("ctrl+VK_F2");
    const TPDAUIEngineShortcut s2 = Ida_Y_Vuelta(s, 1.0f, 1.0f);
    EXPECT_TRUE(s2.ctrl);
    EXPECT_EQ(s2.key, 113);
    EXPECT_EQ(s2.text, "ctrl+VK_F2");
}

}  // namespace
