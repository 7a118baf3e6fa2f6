#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/numeric/matrices.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "graphics/tests/raster_prueba.h"

namespace {

constexpr uint16_t BLANCO_565 = 0xffff;
constexpr uint16_t MITAD_GRIS = 0x7bef;  // white and black averaged per channel

// ---- blend formulas and colours ----------------------------------------------------------------

TEST(Mezclas565, FormulasOnHandComputedValues) {
    TMezcla565 m;
    Prepara_Mezcla565(m, 0x5678, 128);
    EXPECT_TRUE(m.mitad);
    EXPECT_EQ(Mezcla565(0x1234, m), 0x3456);
    Prepara_Mezcla565(m, BLANCO_565, 127);
    EXPECT_EQ(Mezcla565(0x0000, m), MITAD_GRIS);
    Prepara_Mezcla565(m, BLANCO_565, 200);
    EXPECT_FALSE(m.mitad);
    // red (0xf800*200+1)>>8 = 0xc1c0 -> 0xc000; green 0x627 -> 0x620; blue 24.
    EXPECT_EQ(Mezcla565(0x0000, m), 0xc638);

    EXPECT_EQ(Mezcla565_Suma(BLANCO_565, 0x1234, 255), BLANCO_565);
    EXPECT_EQ(Mezcla565_Suma(BLANCO_565, 0x1234, 0), 0x1234);
    EXPECT_EQ(Mezcla565_Suma(BLANCO_565, 0x0000, 128), MITAD_GRIS);
    EXPECT_EQ(Escala565(BLANCO_565, 128), MITAD_GRIS);
    EXPECT_EQ(Escala565(0x1234, 0), 0);
    EXPECT_EQ(Interpola565(BLANCO_565, 0x0000, 128), MITAD_GRIS);
    EXPECT_EQ(Interpola565(0x1234, 0x4321, 255), 0x1234);
    EXPECT_EQ(Interpola565(0x1234, 0x4321, 0), 0x4321);
    for (uint16_t c : {0x0000, 0x1234, 0xf81f, 0xffff}) {
        EXPECT_EQ(Multiplica565(c, BLANCO_565), c);
        EXPECT_EQ(Multiplica565(BLANCO_565, c), c);
        EXPECT_EQ(Multiplica565(c, 0), 0);
    }
}

TEST_F(RasterTest, ColoursAndPenAlpha) {
    EXPECT_TRUE(r.SetPixel({3, 3}, TColorIG(255, 255, 255).Col16bits_565()));
    TColorIG c = r.GetPixel({3, 3});
    EXPECT_EQ(c.Red(), 248);
    EXPECT_EQ(c.Green(), 252);
    EXPECT_EQ(c.Blue(), 248);
    EXPECT_EQ(c.Alpha(), 0);
    EXPECT_EQ(r.GetPixel({-1, 3}).Palabra(), 0u);
    EXPECT_FALSE(r.SetPixel({W, 0}, 1));

    // Alphas 0 and 255 are opaque; 126..130 average exactly.
    struct Caso {
        int alpha;
        uint16_t esperado;
    } casos[] = {{0, 0x0000}, {255, 0x0000}, {128, MITAD_GRIS}, {127, MITAD_GRIS}, {126, MITAD_GRIS}, {130, MITAD_GRIS}};
    for (const Caso& k : casos) {
        Llena(BLANCO_565);
        r.SetPenColor(TColorIG(0, 0, 0, k.alpha));
        r.SetPenWidth(3);
        r.SetPenStyle(0);
        r.Line({10, 10}, {20, 10});
        EXPECT_EQ(P(15, 10), k.esperado) << "alpha " << k.alpha;
        EXPECT_EQ(P(15, 9), k.esperado) << "alpha " << k.alpha;
    }
}

// ---- spans, styles and fills -------------------------------------------------------------------

TEST_F(RasterTest, SpanEndsAndClip) {
    r.span_color = BLANCO_565;
    r.Span_H(10, 5, 1);  // reversed: 6..10
    r.Span_H(5, 10, 2);  // forward: 5..9
    r.Span_V(3, 8, 5);   // reversed vertical: rows 6..8
    EXPECT_EQ(Mascara(3, 1, 11, 2), Lineas({"...#####.", "..#####.."}));
    EXPECT_EQ(Mascara(3, 5, 3, 8), Lineas({".", "#", "#", "#"}));
    r.SetClipRect({0, 0, 8, 48});
    r.Span_H(-5, 100, 3);
    EXPECT_EQ(Cuenta_Fila(3), 8);
}

TEST_F(RasterTest, DashPatternsRunAcrossCalls) {
    r.SetPenColor(TColorIG(255, 255, 255));
    r.SetPenStyle(RASTER_PS_DOT);  // 0xaa with shift 2: four off, four on
    r.LineFina({0, 5}, {20, 5}, r.pen_color);
    EXPECT_EQ(Mascara(0, 5, 19, 5), "....####....####....\n");
    // Two segments continue the phase as one line would.
    r.SetPenStyle(0);
    r.SetPenStyle(RASTER_PS_DOT);
    r.LineFina({0, 7}, {6, 7}, r.pen_color);
    r.LineFina({6, 7}, {20, 7}, r.pen_color);
    EXPECT_EQ(Mascara(0, 7, 19, 7), "....####....####....\n");
    // Another style and back restarts the counter.
    r.LineFina({0, 11}, {3, 11}, r.pen_color);
    r.SetPenStyle(0);
    r.SetPenStyle(RASTER_PS_DOT);
    r.LineFina({0, 9}, {12, 9}, r.pen_color);
    EXPECT_EQ(Mascara(0, 9, 11, 9), "....####....\n");
    // NULL draws nothing, thin or thick.
    Llena(0);
    r.SetPenStyle(RASTER_PS_NULL);
    r.LineFina({0, 1}, {30, 9}, BLANCO_565);
    r.SetPenWidth(4);
    r.SetPenStyle(RASTER_PS_NULL);
    r.Line({0, 20}, {30, 30});
    EXPECT_EQ(Cuenta(), 0);
}

TEST_F(RasterTest, ThickDashAdvancesOncePerStep) {
    r.SetPenColor(TColorIG(255, 255, 255));
    r.SetPenWidth(3);
    r.SetPenStyle(RASTER_PS_DASH);  // 0xee, shift log2(3)+2 = 3: bit 0 off for 8 steps
    r.Line({0, 10}, {40, 10});
    for (int x = 0; x < 40; ++x) {
        int on = (0xee >> ((x >> 3) & 7)) & 1;
        EXPECT_EQ(Cuenta_Columna(x), on ? 3 : 0) << "column " << x;
    }
}

TEST_F(RasterTest, HatchClearAndTranslucentRect) {
    static const uint8_t rayas[8] = {0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff};
    r.hatch = rayas;
    r.Clear(BLANCO_565);
    EXPECT_EQ(Mascara(0, 0, 3, 3), Lineas({"####", "....", "####", "...."}));
    r.hatch = nullptr;
    Llena(BLANCO_565);
    r.SetBrushColor(TColorIG(0, 0, 0));
    r.SetClipRect({0, 0, 40, 30});
    r.RectangleA({30, 20, 100, 100}, 128);
    EXPECT_EQ(P(30, 20), MITAD_GRIS);
    EXPECT_EQ(P(39, 29), MITAD_GRIS);
    EXPECT_EQ(P(40, 29), BLANCO_565);
    EXPECT_EQ(P(39, 30), BLANCO_565);
    EXPECT_EQ(P(29, 25), BLANCO_565);
}

// A rectangle wholly outside the clip, on any side or across a corner, leaves every pixel: the
// fill, the translucent fill and the gradient alike.
TEST_F(RasterTest, RectanglesOutsideTheClipDrawNothing) {
    const TRectIG clip{10, 8, 40, 30};
    const TRectIG fuera[] = {{50, 10, 60, 20}, {40, 10, 45, 20}, {12, 30, 20, 34}, {12, 35, 20, 44},
                             {0, 10, 10, 20},  {12, 0, 20, 8},   {40, 30, 50, 40}, {-30, -30, -5, -5}};
    for (const TRectIG& f : fuera) {
        SCOPED_TRACE(testing::Message() << f.left << "," << f.top << "," << f.right << "," << f.bottom);
        Llena(0);
        r.SetClipRect(clip);
        r.FillRect(f, BLANCO_565);
        r.SetBrushColor(TColorIG(255, 255, 255));
        r.RectangleA(f, 128);
        r.RectangleGradient(f, 0, TColorIG(255, 255, 255), TColorIG(255, 0, 0));
        r.RectangleGradient(f, 1, TColorIG(255, 255, 255), TColorIG(255, 0, 0));
        int tintados = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) tintados += P(x, y) != 0;
        EXPECT_EQ(tintados, 0);
    }
}

TEST_F(RasterTest, GradientSpreadsOverVisibleRows) {
    r.SetClipRect({0, 0, W, 4});
    r.RectangleGradient({0, 0, 10, 8}, 0, TColorIG(0, 0, 0), TColorIG(0, 255, 0));
    // Four visible rows: green 0, 63.75, 127.5, 191.25 truncated, to six bits.
    const int esperado[4] = {0, 63 >> 2, 127 >> 2, 191 >> 2};
    for (int y = 0; y < 4; ++y) EXPECT_EQ((P(5, y) >> 5) & 63, esperado[y]) << "row " << y;
    EXPECT_EQ(P(5, 4), 0);
}

// ---- circles, ellipses, rounded rectangles -----------------------------------------------------

TEST_F(RasterTest, CirclesFilledAndOutlined) {
    r.SetBrushColor(TColorIG(255, 255, 255));
    r.CircleSolid({5, 5}, 0);
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_EQ(P(5, 5), BLANCO_565);
    Llena(0);
    r.CircleSolid({5, 5}, 3);
    EXPECT_EQ(Mascara(2, 2, 8, 8),
              Lineas({"...#...", ".#####.", "#######", "#######", "#######", ".#####.", "...#..."}));
    Llena(0);
    r.SetPenColor(TColorIG(255, 255, 255));
    r.Circle({5, 5}, 3);
    EXPECT_EQ(Mascara(2, 2, 8, 8),
              Lineas({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}));
    Llena(0);
    r.CircleSolid({-20, 5}, 3);  // centre too far outside
    r.Circle({5, 5}, -1);
    EXPECT_EQ(Cuenta(), 0);
}

TEST_F(RasterTest, AntiAliasedCircleIsSolidInsideAndSoftAtTheRim) {
    r.SetBrushColor(TColorIG(255, 255, 255));
    r.CircleSolidAA({30, 24}, 10);
    // Centred half a pixel left: columns 29 and 30 mirror each other.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(P(x, y), P(59 - x, y)) << x << "," << y;
    EXPECT_EQ(P(30, 24), BLANCO_565);
    EXPECT_EQ(P(25, 20), BLANCO_565);
    int parciales = 0;
    for (uint16_t p : buf) parciales += p != 0 && p != BLANCO_565;
    EXPECT_GT(parciales, 20);
    EXPECT_EQ(P(30, 24 - 12), 0);
    EXPECT_EQ(P(30 + 12, 24), 0);
}

TEST_F(RasterTest, EllipseOutlineAndFill) {
    TRasterizerKVX16s g;
    std::vector<uint16_t> px(100 * 100, 0);
    g.Crea(100, 100, 565, px.data());
    g.SetPenColor(TColorIG(255, 255, 255));
    g.Elipse({50, 50}, 6, 3, false);
    for (TPointIG p : {TPointIG(45, 49), TPointIG(55, 49), TPointIG(50, 46), TPointIG(50, 52)})
        EXPECT_EQ(px[p.x + p.y * 100], BLANCO_565) << p.x << "," << p.y;
    EXPECT_EQ(px[50 + 49 * 100], 0);  // the centre row's middle stays empty
    g.SetBrushColor(TColorIG(255, 0, 0));
    g.Elipse({50, 50}, 6, 3, true);
    EXPECT_EQ(px[50 + 49 * 100], 0xf800);
    EXPECT_EQ(px[45 + 49 * 100], 0xf800);
    EXPECT_EQ(px[55 + 49 * 100], BLANCO_565);  // fill row ends before c.x + x
}

TEST_F(RasterTest, RoundedRectangles) {
    r.SetBrushColor(TColorIG(255, 255, 255));
    r.Rectangle_Arrodonit({0, 0, 10, 8}, 4);
    EXPECT_EQ(Mascara(0, 0, 10, 8), Lineas({"..######...", "##########.", "##########.", "##########.", "##########.",
                                             "##########.", "##########.", "..######...", "..........."}));
    Llena(0);
    r.SetPenColor(TColorIG(255, 255, 255));
    r.Rectangle_Arrodonit_Vacio({0, 0, 10, 8}, 4);
    EXPECT_EQ(Mascara(0, 0, 9, 7), Lineas({".########.", "#........#", "#........#", "#........#", "#........#",
                                            "#........#", "#........#", ".########."}));
}

// ---- lines -------------------------------------------------------------------------------------

TEST_F(RasterTest, ThinLinesExcludeOrIncludeTheirEnd) {
    r.SetPenColor(TColorIG(255, 255, 255));
    r.LineFina({0, 0}, {10, 2}, BLANCO_565);
    EXPECT_EQ(Mascara(0, 0, 10, 2), Lineas({"#####......", ".....#####.", "..........."}));
    Llena(0);
    r.LineFina({0, 0}, {2, 10}, BLANCO_565);
    EXPECT_EQ(Cuenta(), 11);
    EXPECT_EQ(Mascara(0, 0, 2, 10),
              Lineas({"#..", "#..", "#..", "#..", "#..", ".#.", ".#.", ".#.", ".#.", ".#.", "..#"}));
    // Outside the clip: nothing; across it: only what lies inside.
    Llena(0);
    r.LineFina({-10, -10}, {-1, 30}, BLANCO_565);
    EXPECT_EQ(Cuenta(), 0);
    // The end moved onto the last column is excluded like any second end.
    r.LineFina({-10, 5}, {100, 5}, BLANCO_565);
    EXPECT_EQ(Cuenta_Fila(5), W - 1);
    // Far-away ends from outside data are clipped without overflow.
    Llena(0);
    r.LineFina({-2000000000, -2000000000}, {2000000000, 2000000000}, BLANCO_565);
    r.SetPenWidth(5);
    r.Line({-2000000000, 10}, {2000000000, 12});
    EXPECT_GT(Cuenta(), 0);
    EXPECT_EQ(P(10, 10), BLANCO_565);
}

TEST_F(RasterTest, ThickLinesAcrossAndAlong) {
    r.SetPenColor(TColorIG(255, 255, 255));
    r.SetPenWidth(5);
    r.SetPenStyle(0);
    r.Line({10, 10}, {30, 10});
    EXPECT_EQ(Cuenta_Columna(20), 5);
    EXPECT_EQ(P(20, 8), BLANCO_565);
    EXPECT_EQ(P(20, 12), BLANCO_565);
    EXPECT_EQ(P(30, 10), 0);
    EXPECT_EQ(P(10, 10), BLANCO_565);
    Llena(0);
    r.Line({40, 5}, {40, 25});
    EXPECT_EQ(Cuenta_Fila(15), 5);
    EXPECT_EQ(P(38, 25), BLANCO_565);  // vertical runs include the last row
    Llena(0);
    // 45 degrees: vertical spans of round(5 * sqrt 2) = 7.
    r.Line({10, 10}, {30, 30});
    EXPECT_EQ(Cuenta_Columna(20), 7);
    EXPECT_EQ(P(20, 20), BLANCO_565);
    // A shallow slope keeps its width: about 5 pixels measured vertically.
    Llena(0);
    r.Line({5, 20}, {55, 30});
    for (int x = 15; x <= 45; x += 10) EXPECT_EQ(Cuenta_Columna(x), 5) << "column " << x;
}

TEST_F(RasterTest, AntiAliasedLinesShareCoverageBetweenTwoPixels) {
    r.LineAA({0, 0}, {40, 10}, BLANCO_565, 0, -1, nullptr, nullptr);
    for (int x = 1; x < 40; ++x) {
        int verde = 0;
        for (int y = 0; y < H; ++y) verde += (P(x, y) >> 5) & 63;
        EXPECT_NEAR(verde, 63, 2) << "column " << x;
    }
    EXPECT_EQ(P(0, 0), BLANCO_565);
    EXPECT_EQ(P(40, 10), BLANCO_565);
    // Thick anti-aliased lines: a solid core with soft edges.
    Llena(0);
    r.SetPenColor(TColorIG(255, 255, 255));
    r.SetPenWidth(6);
    r.SetPenStyle(0);
    r.LineGruesaAA({5, 10}, {55, 25});
    int solidos = 0, parciales = 0;
    for (int y = 0; y < H; ++y) {
        uint16_t p = P(30, y);
        solidos += p == BLANCO_565;
        parciales += p != 0 && p != BLANCO_565;
    }
    EXPECT_GE(solidos, 4);
    EXPECT_LE(solidos, 6);
    EXPECT_GE(parciales, 1);
    // A translucent pen stays translucent whatever the line mode.
    Llena(BLANCO_565);
    r.SetPenColor(TColorIG(0, 0, 0, 128));
    r.SetPenWidth(9);
    r.SetPenStyle(RASTER_PS_CUERPO);
    r.LineGruesaAA({5, 10}, {55, 25});
    EXPECT_EQ(P(30, 17), MITAD_GRIS);
}

TEST_F(RasterTest, TaperedSegments) {
    r.SetPenColor(TColorIG(255, 255, 255));
    r.SetPenStyle(0);
    r.LineTrapezoid({5, 24}, 9, {55, 24}, 3, 65536, false);
    EXPECT_NEAR(Cuenta_Columna(7), 9, 1);
    EXPECT_NEAR(Cuenta_Columna(53), 3, 1);
    for (int x = 7; x < 53; ++x) EXPECT_GE(Cuenta_Columna(x), Cuenta_Columna(x + 1)) << "column " << x;
    // Either order of the ends gives the same band.
    std::vector<uint16_t> antes = buf;
    Llena(0);
    r.LineTrapezoid({55, 24}, 3, {5, 24}, 9, 65536, false);
    EXPECT_EQ(buf, antes);
    // Widths 1 and 1: a plain thin line.
    Llena(0);
    r.LineTrapezoid({0, 3}, 1, {10, 3}, 1, 65536, false);
    EXPECT_EQ(Cuenta(), 10);
    EXPECT_EQ(Cuenta_Fila(3), 10);
}

TEST_F(RasterTest, PolylinesWithRoundJoins) {
    r.SetPenColor(TColorIG(255, 255, 255));
    r.SetBrushColor(TColorIG(255, 0, 0));
    r.SetPenWidth(8);
    r.SetPenStyle(0);
    const TPointIG pts[3] = {{10, 10}, {40, 10}, {40, 40}};
    r.PolylineDIR(pts, 3, false);
    // Round caps and join: the circle of radius 4 reaches past the corner and the ends.
    EXPECT_EQ(P(44, 10), BLANCO_565);
    EXPECT_EQ(P(6, 10), BLANCO_565);
    EXPECT_EQ(P(40, 44), BLANCO_565);
    EXPECT_EQ(P(20, 20), 0);
    // The brush is put back.
    EXPECT_EQ(r.brush_color, 0xf800);
}

// ---- polygons ----------------------------------------------------------------------------------

TEST_F(RasterTest, PolygonRowsIncludeTheLastRowOnly) {
    const TPointIG rombo[4] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
    EXPECT_EQ(r.Polygon(rombo, 4, BLANCO_565), 1);
    EXPECT_EQ(Mascara(0, 0, 8, 8), Lineas({"....#....", "...###...", "..#####..", ".#######.", "#########",
                                            ".#######.", "..#####..", "...###...", "....#...."}));
    EXPECT_EQ(r.Polygon(rombo, 0, BLANCO_565), 0);
    // Translucent fill.
    Llena(BLANCO_565);
    EXPECT_EQ(r.Polygon(rombo, 4, 0x0000, false, 128), 1);
    EXPECT_EQ(P(4, 4), MITAD_GRIS);
    EXPECT_EQ(P(9, 4), BLANCO_565);
    Llena(0);
    r.Polygon(rombo, 4, BLANCO_565);
    // Two polygons sharing an edge row: the lower end belongs to the next row.
    Llena(0);
    const TPointIG v[3] = {{20, 10}, {30, 20}, {20, 20}};
    r.Polygon(v, 3, BLANCO_565);
    EXPECT_EQ(Cuenta_Fila(20), 11);
    EXPECT_EQ(Cuenta_Fila(21), 0);
}

TEST_F(RasterTest, PolygonCoveringTheSurface) {
    const TPointIG todo[4] = {{-5, -5}, {W + 5, -5}, {W + 5, H + 5}, {-5, H + 5}};
    EXPECT_EQ(r.Polygon(todo, 4, BLANCO_565), 2);
    EXPECT_EQ(Cuenta(), W * H);
    Llena(0);
    r.SetStencilMode(3);
    EXPECT_EQ(r.Polygon(todo, 4, BLANCO_565), 2);
    const TPointIG parte[3] = {{0, 0}, {W, 0}, {0, H}};
    EXPECT_EQ(r.Polygon(parte, 3, BLANCO_565), 1);
    EXPECT_EQ(Cuenta(), 0);
    r.SetStencilMode(0);
    // Covering the top rows only: those are filled at once and the rest drawn row by row.
    const TPointIG casi[4] = {{-5, -5}, {W + 5, -5}, {W + 5, 20}, {-5, 40}};
    EXPECT_EQ(r.Polygon(casi, 4, BLANCO_565), 1);
    EXPECT_EQ(Cuenta_Fila(0), W);
    EXPECT_EQ(Cuenta_Fila(19), W);
    EXPECT_EQ(Cuenta_Fila(30), 33);  // the lower edge crosses row 30 at x = 32
    EXPECT_EQ(Cuenta_Fila(41), 0);
}

TEST_F(RasterTest, AntiAliasedPolygonEdgeAlpha) {
    // Left crossing on row 1 is 10.5 (10752): pixel 10 takes alpha 255 - 128.
    const TPointIG p[5] = {{10, 0}, {20, 0}, {20, 4}, {12, 4}, {11, 2}};
    r.Polygon(p, 5, BLANCO_565, true, 0);
    EXPECT_EQ(P(10, 1), MITAD_GRIS);
    EXPECT_EQ(P(11, 1), BLANCO_565);
    EXPECT_EQ(P(19, 1), BLANCO_565);
    EXPECT_EQ(P(20, 1), 0);  // fraction 0 on the right: nothing blended
    EXPECT_TRUE(r.PolygonAA(p, 5, BLANCO_565));
}

TEST_F(RasterTest, PolyPolygonEvenOddAndColumns) {
    const TPointIG anillos[8] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {8, 8}, {14, 8}, {14, 14}, {8, 14}};
    const int cuentas[2] = {4, 4};
    EXPECT_TRUE(r.PolyPolygon(anillos, cuentas, 2, BLANCO_565));
    EXPECT_EQ(P(4, 4), BLANCO_565);
    EXPECT_EQ(P(11, 11), 0);  // the hole
    EXPECT_EQ(P(8, 11), BLANCO_565);  // spans include their right crossing
    EXPECT_EQ(P(9, 11), 0);
    EXPECT_FALSE(r.PolyPolygon(anillos, cuentas, 0, BLANCO_565));
    // The column filler covers the same pixels as the row filler for a rectangle.
    Llena(0);
    const TPointIG rect[4] = {{30, 5}, {50, 5}, {50, 15}, {30, 15}};
    r.Polygon_Columnas(rect, 4, BLANCO_565);
    std::vector<uint16_t> col = buf;
    Llena(0);
    r.Polygon(rect, 4, BLANCO_565);
    EXPECT_EQ(buf, col);
}

// Even-odd rows worked out edge by edge, each crossing from its own formula (22.10, the slope's
// quotient truncated), not carried from row to row: the row filler must give the same pixels for
// self-crossing rings with many crossings per row, clipped.
std::vector<uint16_t> Referencia_Par_Impar(const std::vector<std::vector<TPointIG>>& anillos, uint16_t color,
                                           const TRectIG& clip, std::vector<uint16_t> px, int ancho) {
    int miny = INT32_MAX, maxy = INT32_MIN;
    for (const auto& a : anillos)
        for (const TPointIG& p : a) miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    for (int y = std::max(miny, clip.top); y <= std::min(maxy, clip.bottom - 1); ++y) {
        const int fin = y == maxy ? y - 1 : y;
        std::vector<int32_t> xs;
        for (const auto& a : anillos)
            for (size_t i = 0; i < a.size(); ++i) {
                TPointIG p = a[i], q = a[(i + 1) % a.size()];
                if (p.y == q.y) continue;
                if (p.y > q.y) std::swap(p, q);
                if (p.y > y || q.y <= fin) continue;
                const int64_t paso = int64_t(q.x - p.x) * 1024 / (q.y - p.y);
                xs.push_back(static_cast<int32_t>(paso * (y - p.y) + int64_t(p.x) * 1024));
            }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int x0 = std::max(xs[i] >> 10, clip.left), x1 = std::min(xs[i + 1] >> 10, clip.right - 1);
            for (int x = x0; x <= x1; ++x) px[size_t(y) * size_t(ancho) + size_t(x)] = color;
        }
    }
    return px;
}

TEST_F(RasterTest, RowFillerMatchesCrossingsWorkedOutEdgeByEdge) {
    uint32_t semilla = 7;
    auto azar = [&](int n) {
        semilla = semilla * 1103515245u + 12345u;
        return static_cast<int>((semilla >> 8) % static_cast<uint32_t>(n));
    };
    const TRectIG clips[2] = {TRectIG(0, 0, W, H), TRectIG(5, 3, 57, 41)};
    for (int caso = 0; caso < 60; ++caso) {
        SCOPED_TRACE(caso);
        const TRectIG clip = clips[caso % 2];
        r.SetClipRect(clip);
        Llena(0);
        // Rings of random corners, partly off the surface, starting below its top row so that
        // the whole-surface shortcut stays out of it.
        std::vector<std::vector<TPointIG>> anillos(1 + azar(3));
        for (auto& a : anillos)
            for (int k = 3 + azar(30); k > 0; --k) a.emplace_back(azar(W + 40) - 20, 1 + azar(H + 20));
        const uint16_t color = static_cast<uint16_t>(1 + azar(65535));
        std::vector<uint16_t> esperado = Referencia_Par_Impar(anillos, color, clip, buf, r.stride);
        if (anillos.size() == 1) {
            r.Polygon(anillos[0].data(), static_cast<int>(anillos[0].size()), color);
        } else {
            std::vector<TPointIG> pts;
            std::vector<int> cuentas;
            for (const auto& a : anillos)
                pts.insert(pts.end(), a.begin(), a.end()), cuentas.push_back(int(a.size()));
            r.PolyPolygon(pts.data(), cuentas.data(), static_cast<int>(cuentas.size()), color);
        }
        ASSERT_EQ(buf, esperado);
    }
}

// Runs of one colour of every length up to past the wide-store threshold, at every alignment,
// write exactly their pixels.
TEST(Llena16, WritesExactlyItsRun) {
    std::vector<uint16_t> b(1200);
    std::vector<int> largos;
    for (int n = 0; n <= 300; ++n) largos.push_back(n);
    for (int n : {511, 512, 513, 1000, 1024}) largos.push_back(n);
    for (int n : largos)
        for (int desde = 0; desde < 20; ++desde) {
            std::fill(b.begin(), b.end(), 0xAAAA);
            Llena16(b.data() + desde, n, 0x1234);
            for (int i = 0; i < int(b.size()); ++i)
                ASSERT_EQ(b[size_t(i)], i >= desde && i < desde + n ? 0x1234 : 0xAAAA)
                    << n << " " << desde << " " << i;
        }
}

// ---- blits -------------------------------------------------------------------------------------

class BlitTest : public RasterTest {
protected:
    BlitTest() : fuente(size_t(10) * 10) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) fuente[size_t(x + y * 10)] = uint16_t(x + 1 + 32 * y);
        src.Crea(10, 10, 565, fuente.data());
    }
    std::vector<uint16_t> fuente;
    TRasterizerKVX src;
};

TEST_F(BlitTest, MirroredCopyWorksOnPixelCorners) {
    Llena(0xaaaa);
    EXPECT_TRUE(r.StretchBlt_Rect({20, 0, 10, 10}, {0, 0, 10, 10}, src, nullptr));
    for (int x = 11; x <= 19; ++x) EXPECT_EQ(P(x, 3), fuente[size_t(20 - x + 30)]) << "column " << x;
    EXPECT_EQ(P(10, 3), 0xaaaa);
    // A plain copy and a doubling.
    EXPECT_TRUE(r.StretchBlt_Rect({30, 0, 40, 10}, {0, 0, 10, 10}, src, nullptr));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(P(30 + x, 7), fuente[size_t(x + 70)]);
    EXPECT_TRUE(r.StretchBlt_Rect({0, 20, 20, 40}, {0, 0, 10, 10}, src, nullptr));
    EXPECT_EQ(P(0, 20), fuente[0]);
    EXPECT_EQ(P(19, 39), fuente[99]);
    EXPECT_EQ(P(7, 25), fuente[size_t(3 + 2 * 10)]);
    EXPECT_FALSE(r.StretchBlt_Rect({0, 0, 0, 10}, {0, 0, 10, 10}, src, nullptr));
    TRasterizerKVX vacio;
    EXPECT_FALSE(r.StretchBlt_Rect({0, 0, 10, 10}, {0, 0, 10, 10}, vacio, nullptr));
}

TEST_F(BlitTest, AlphaPlaneTranslucencyAndMultiply) {
    // Plane: transparent left half, opaque right half, half on row 0 over pre-multiplied pixels.
    std::vector<uint8_t> plano(100, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) plano[size_t(x + y * 10)] = 255;
    for (int x = 5; x < 10; ++x) {
        plano[size_t(x)] = 128;
        fuente[size_t(x)] = 0;  // black pre-multiplied stays black
    }
    Llena(BLANCO_565);
    TMatriz3 id;
    EXPECT_TRUE(r.StretchBlt_Matriz({0, 0, W, H}, {0, 0, 10, 10}, src, id, plano.data(), 255));
    EXPECT_EQ(P(2, 5), BLANCO_565);
    EXPECT_EQ(P(7, 5), fuente[size_t(7 + 50)]);
    EXPECT_EQ(P(7, 0), MITAD_GRIS);
    // Multiply: white leaves the destination, black makes it black.
    std::vector<uint16_t> blanco(100, BLANCO_565), negro(100, 0);
    TRasterizerKVX sb, sn;
    sb.Crea(10, 10, 565, blanco.data());
    sn.Crea(10, 10, 565, negro.data());
    for (int i = 0; i < W * H; ++i) buf[size_t(i)] = uint16_t(i * 37);
    std::vector<uint16_t> antes = buf;
    TMatriz3 t;
    t.Traslacion(vector2D::XY(20, 20));
    EXPECT_TRUE(r.StretchBlt_Matriz({0, 0, W, H}, {0, 0, 10, 10}, sb, t, nullptr, 257));
    EXPECT_EQ(buf, antes);
    EXPECT_TRUE(r.StretchBlt_Matriz({0, 0, W, H}, {0, 0, 10, 10}, sn, t, nullptr, 257));
    EXPECT_EQ(P(25, 25), 0);
    EXPECT_EQ(P(19, 25), antes[size_t(19 + 25 * r.stride)]);
    // Translucent copy of white over black.
    Llena(0);
    EXPECT_TRUE(r.StretchBlt_Matriz({0, 0, W, H}, {0, 0, 10, 10}, sb, t, nullptr, 128));
    EXPECT_EQ(P(25, 25), MITAD_GRIS);
}

TEST_F(BlitTest, TintedMaskAndRotation) {
    // An 8-bit mask (stride in bytes, even): 0 opaque, 255 transparent.
    std::vector<uint8_t> mascara(16 * 4, 255);
    mascara[1 + 16] = 0;
    mascara[2 + 16] = 128;
    TRasterizerKVX m;
    m.Crea(16, 4, 565, reinterpret_cast<uint16_t*>(mascara.data()));
    m.stride = 16;
    m.width = 16;
    m.SetTintColor(TColorIG(255, 255, 255), true);
    TMatriz3Entera id;
    id.Identidad();
    EXPECT_TRUE(r.StretchBlt_Transformado({0, 0, 16, 4}, {0, 0, 16, 4}, m, id, nullptr, 255));
    EXPECT_EQ(P(1, 1), BLANCO_565);
    EXPECT_EQ(P(2, 1), Escala565(BLANCO_565, 127));
    EXPECT_EQ(P(3, 1), 0);
    // A quarter turn: destination (x, y) shows source (y, 9 - x) (pixel corners: u = y, v = 10 - x).
    Llena(0);
    TMatriz3 t;
    t.m[0][0] = 0, t.m[0][1] = -1, t.m[0][2] = 40;
    t.m[1][0] = 1, t.m[1][1] = 0, t.m[1][2] = 0;
    EXPECT_TRUE(r.StretchBlt_Matriz({0, 0, W, H}, {0, 0, 10, 10}, src, t, nullptr, 255));
    for (int y = 1; y < 9; ++y)
        for (int x = 32; x < 40; ++x) ASSERT_EQ(P(x, y), fuente[size_t(y + (40 - x) * 10)]) << x << "," << y;
    // Behind the viewer: false.
    TMatriz3 atras;
    atras.m[2][2] = -1;
    EXPECT_FALSE(r.StretchBlt_Matriz({0, 0, W, H}, {0, 0, 10, 10}, src, atras, nullptr, 255));
}

TEST_F(BlitTest, BilinearMagnificationBlendsNeighbours) {
    std::vector<uint16_t> dos = {0, BLANCO_565, 0, BLANCO_565};
    TRasterizerKVX s;
    s.Crea(2, 2, 565, dos.data());
    r.halftone = true;
    EXPECT_TRUE(r.StretchBlt_Rect({0, 0, 8, 2}, {0, 0, 2, 2}, s, nullptr));
    int intermedios = 0;
    for (int x = 0; x < 8; ++x) intermedios += P(x, 0) != 0 && P(x, 0) != BLANCO_565;
    EXPECT_GE(intermedios, 2);
    r.halftone = false;
    Llena(0);
    r.StretchBlt_Rect({0, 0, 8, 2}, {0, 0, 2, 2}, s, nullptr);
    EXPECT_EQ(Mascara(0, 0, 7, 0), "....####\n");
}

TEST(Matriz3Entera, TransformAndBounds) {
    TMatriz3Entera m;
    m.Identidad();
    EXPECT_EQ(m.Transforma({7, -3}), TPointIG(7, -3));
    TMatriz3 t;
    t.m[0][0] = 0, t.m[0][1] = -1, t.m[0][2] = 10;
    t.m[1][0] = 2, t.m[1][1] = 0, t.m[1][2] = 0;
    ASSERT_TRUE(m.Desde_TMatriz3(t));
    EXPECT_EQ(m.m[1], -65536);
    EXPECT_EQ(m.m[3], 131072);
    EXPECT_EQ(m.Transforma({1, 2}), TPointIG(8, 2));
    EXPECT_EQ(m.Rect_Transformado({0, 0, 4, 3}), TRectIG(7, 0, 10, 8));
}

// Elements the 16.16 integers cannot hold are refused, not converted, and the matrix is kept;
// a blit through such a transform draws nothing.
TEST(Matriz3Entera, RefusesWhatItCannotHold) {
    TMatriz3Entera m;
    m.Identidad();
    const TMatriz3Entera antes = m;
    for (double v : {32768.0, -32768.5, 1e30, std::nan(""), HUGE_VAL}) {
        TMatriz3 t;
        t.m[0][2] = v;
        EXPECT_FALSE(m.Desde_TMatriz3(t)) << v;
        EXPECT_TRUE(std::equal(m.m, m.m + 9, antes.m)) << v;
    }
    TMatriz3 borde;
    borde.m[1][2] = -32768.0;  // exactly INT32_MIN
    ASSERT_TRUE(m.Desde_TMatriz3(borde));
    EXPECT_EQ(m.m[5], INT32_MIN);

    std::vector<uint16_t> dst(64, 0), src(16, 0xFFFF);
    TRasterizerKVX16s r;
    r.Crea(8, 8, 565, dst.data());
    TRasterizerKVX s;
    s.Crea(4, 4, 565, src.data());
    TMatriz3 lejos;
    lejos.Traslacion(vector2D::XY(-1e6, 2));  // its inverse moves the source a million pixels
    EXPECT_FALSE(r.StretchBlt_Matriz(TRectIG(0, 0, 8, 8), TRectIG(0, 0, 4, 4), s, lejos, nullptr, 255));
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), 64);
}

}  // namespace

namespace {

TEST_F(RasterTest, AlphaProfileAcrossThickLines) {
    r.SetPenColor(TColorIG(255, 255, 255));
    r.SetPenWidth(9);
    r.SetPenStyle(RASTER_PS_PERFIL_ALPHA);
    ASSERT_NE(r.perfil, nullptr);
    EXPECT_EQ(r.perfil->n, 32);
    EXPECT_EQ(r.perfil->alpha[15], 240);
    EXPECT_EQ(r.perfil->alpha[16], 240);
    EXPECT_EQ(r.perfil->alpha[14], 225);
    EXPECT_EQ(r.perfil->alpha[0], 15);
    EXPECT_EQ(r.perfil->alpha[31], 15);
    r.Line({5, 20}, {50, 20});
    // Across the line the profile rises to the centre and falls again.
    auto verde = [&](int y) { return (P(25, y) >> 5) & 63; };
    EXPECT_GT(verde(20), verde(17));
    EXPECT_GT(verde(17), 0);
    EXPECT_GT(verde(20), verde(23));
    EXPECT_EQ(verde(14), 0);
    r.SetPenStyle(RASTER_PS_PERFIL_ALPHA_SUAVE);
    EXPECT_EQ(r.perfil->alpha[15], 120);
    EXPECT_EQ(r.perfil->alpha[0], 15);
}

}  // namespace
