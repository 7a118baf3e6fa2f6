// Primitives of the drawing context on the rasteriser and on the device context, by their pixels.
#include <cmath>
#include <cstring>

#include "base/numeric/matrices.h"
#include "graphics/icons/dib_ig_mask.h"
#include "graphics/tests/idc_prueba.h"

namespace {
const TColorIG kRojo(0x0000FFu), kAzul(0xFF0000u), kNegro(0u), kVerde(0x00FF00u);
}

INSTANTIATE_TEST_SUITE_P(Fondos, IDCAmbos, ::testing::Values(Fondo::Rasterizer, Fondo::Contexto),
                         [](const auto& i) { return std::string(Nombre_Fondo(i.param)); });

TEST_P(IDCAmbos, PixelesLineasYCruz) {
    dc().SetPixel(3, 4, kRojo);
    EXPECT_EQ(l->P(3, 4), Lienzo_IDC::C(kRojo));
    dc().SetPen(kAzul, 1, 0);
    dc().MoveTo(10, 10);
    dc().LineTo(30, 10);
    EXPECT_EQ(l->P(20, 10), Lienzo_IDC::C(kAzul));
    EXPECT_EQ(dc().punto_actual, TPointIG(30, 10));
    dc().MoveTo16(vector2D::XY(10.7, 20.2));
    dc().LineTo16(vector2D::XY(30.9, 20.8));
    EXPECT_EQ(l->P(20, 20), Lienzo_IDC::C(kAzul));
    dc().Cruz(TPointIG(60, 40), 5);
    EXPECT_EQ(l->P(56, 40), Lienzo_IDC::C(kAzul));
    EXPECT_EQ(l->P(60, 36), Lienzo_IDC::C(kAzul));
    EXPECT_TRUE(l->Blanco(56, 36));
}

TEST_P(IDCAmbos, PoligonosRectangulosYCirculos) {
    dc().SetPen(kNegro, 1, 0);
    dc().SetBrush(kRojo);
    const TPointIG tri[3] = {{5, 5}, {45, 5}, {5, 45}};
    EXPECT_TRUE(dc().Polygon(tri, 3, false));
    EXPECT_EQ(l->P(12, 12), Lienzo_IDC::C(kRojo));
    EXPECT_TRUE(l->Blanco(40, 40));
    dc().SetBrush(kAzul);
    dc().Rectangle(TRectIG(60, 5, 80, 25));
    EXPECT_EQ(l->P(70, 15), Lienzo_IDC::C(kAzul));
    EXPECT_TRUE(l->Blanco(81, 15));
    dc().SetBrush(kVerde);
    dc().CircleSolid(TPointIG(100, 50), 10.f);
    EXPECT_EQ(l->P(100, 50), Lienzo_IDC::C(kVerde));
    EXPECT_TRUE(l->Blanco(100, 62));
    const int antes = l->Tintados(TRectIG(0, 60, 40, 80));
    dc().CircleSolid(TPointIG(20, 70), 1.0f);  // too small to draw
    EXPECT_EQ(l->Tintados(TRectIG(0, 60, 40, 80)), antes);
    dc().SetPen(kNegro, 1, 0);
    dc().Circle(TPointIG(20, 70), 8.f);
    EXPECT_TRUE(l->Blanco(20, 70));
    EXPECT_GT(l->Tintados(TRectIG(10, 60, 30, 80)), 20);
}

TEST_P(IDCAmbos, RectangulosConAlphaEnAmbosYDegradadoSoloEnElRasterizer) {
    dc().SetBrush(kNegro);
    dc().RectangleA(TRectIG(0, 0, 20, 20), 128);
    dc().RectangleGradient(TRectIG(30, 0, 50, 40), true, kRojo, kAzul);
    if (l->fondo == Fondo::Contexto) {
        // The device context mixes the brush into each pixel: half black over white.
        EXPECT_EQ(l->P(10, 10), 0x7F7F7Fu & 0xF8FCF8u);
        EXPECT_EQ(l->Tintados(TRectIG(0, 0, 20, 20)), 400);
        EXPECT_EQ(l->Tintados(TRectIG(20, 0, 60, 40)), 0);
        return;
    }
    const uint32_t gris = l->P(10, 10);
    EXPECT_NE(gris, Lienzo_IDC::C(kNegro));
    EXPECT_FALSE(l->Blanco(10, 10));
    EXPECT_EQ(l->P(40, 0), Lienzo_IDC::C(kRojo));
    EXPECT_EQ(l->P(40, 39), Lienzo_IDC::C(kAzul) & 0xF8FCF8u);
}

TEST_P(IDCAmbos, EstilosEspecialesDeLinea) {
    const TPointIG h[2] = {{10, 40}, {110, 40}};
    // Style 6, width 10: a pen-coloured border around a brush-coloured core of width 7.
    dc().SetBrush(kRojo);
    dc().SetPen(kNegro, 10, 6);
    EXPECT_EQ(dc().estilo_linea_especial, 6);
    dc().Polyline(h, 2, nullptr, 10, false);
    EXPECT_EQ(dc().estilo_linea_especial, 6);
    EXPECT_EQ(l->P(60, 40), Lienzo_IDC::C(kRojo));
    EXPECT_EQ(l->P(60, 44), Lienzo_IDC::C(kNegro));
    EXPECT_TRUE(l->Blanco(60, 47));
    // Style 6 with width 2 is a plain line in the pen colour.
    dc().SetPen(kNegro, 1, 6);
    const TPointIG v[2] = {{5, 5}, {5, 30}};
    dc().Polyline(v, 2, nullptr, 2, false);
    EXPECT_FALSE(l->Blanco(5, 15));
    EXPECT_NE(l->P(5, 15), Lienzo_IDC::C(kRojo));
}

TEST_P(IDCAmbos, TicksDeEstilo9) {
    // A segment of 30 by 0 with width 4: one tick across the line at its start.
    dc().SetBrush(kRojo);
    dc().SetPen(kNegro, 4, 9);
    const TPointIG s[2] = {{20, 40}, {50, 40}};
    dc().Polyline(s, 2, nullptr, 4, false);
    EXPECT_FALSE(l->Blanco(20, 37));
    EXPECT_FALSE(l->Blanco(20, 43));
    EXPECT_TRUE(l->Blanco(40, 37));
    EXPECT_TRUE(l->Blanco(35, 43));
    // A one-point polyline draws nothing.
    const int n = l->Tintados(TRectIG(0, 0, Lienzo_IDC::W, Lienzo_IDC::H));
    dc().Polyline(s, 1, nullptr, 4, false);
    EXPECT_EQ(l->Tintados(TRectIG(0, 0, Lienzo_IDC::W, Lienzo_IDC::H)), n);
}

TEST_P(IDCAmbos, FlechasYCotas) {
    dc().SetPen(kNegro, 1, 0);
    dc().SetBrush(kNegro);
    // Placement 1 on a segment of length 100 with head 20: the tip 40 pixels before the end.
    dc().Flecha(TPointIG(10, 20), TPointIG(110, 20), 20, 0, true, 1, 0, 0.4f);
    EXPECT_FALSE(l->Blanco(65, 20));
    EXPECT_TRUE(l->Blanco(72, 20));
    EXPECT_TRUE(l->Blanco(30, 20));
    // A zero-length arrow only draws its zero-length line.
    const int n = l->Tintados(TRectIG(0, 40, Lienzo_IDC::W, Lienzo_IDC::H));
    dc().Flecha(TPointIG(60, 60), TPointIG(60, 60), 20, 0, true, 0, 0, 0.4f);
    EXPECT_LE(l->Tintados(TRectIG(0, 40, Lienzo_IDC::W, Lienzo_IDC::H)), n + 1);
    // A dimension line: two extension lines and a double arrow offset to one side.
    dc().UseFontCallbacks(false);
    dc().CotaLineal(TPointIG(20, 75), TPointIG(100, 75), 6, 0, false, "", 10, true);
    EXPECT_FALSE(l->Blanco(20, 70));
    EXPECT_FALSE(l->Blanco(60, 65));
}

TEST_P(IDCAmbos, PolyPolygonYBrochas) {
    dc().SetBrush(kRojo);
    dc().SetPen(kNegro, 1, 0);
    const TPointIG p[8] = {{5, 5}, {25, 5}, {25, 25}, {5, 25}, {35, 5}, {55, 5}, {55, 25}, {35, 25}};
    const int c[2] = {4, 4};
    dc().PolyPolygon(p, c, 2);
    EXPECT_EQ(l->P(15, 15), Lienzo_IDC::C(kRojo));
    if (l->fondo == Fondo::Contexto) {
        // Every polygon after the first in white; the brush is left white.
        EXPECT_TRUE(l->Blanco(45, 15));
        EXPECT_EQ(dc().GetBrushColor().Palabra() & 0xFFFFFF, 0xFFFFFFu);
    } else {
        EXPECT_EQ(l->P(45, 15), Lienzo_IDC::C(kRojo));
    }
}

TEST_P(IDCAmbos, MapasDeBitsConTransparenciaYMascara) {
    // A 16-bit top-down bitmap with a transparency plane: the right column transparent.
    TDibIG dib;
    ASSERT_TRUE(dib.Crea(2, -2, 16, 565, nullptr, l->fondo == Fondo::Contexto));
    dib.SetAllPixels(kRojo);
    dib.CreaAlphaBuffer();
    uint8_t* a = dib.GetAlphas();
    std::memset(a, 0, size_t(dib.BitsSize() / 2));
    a[1] = a[dib.BytesFilaAlphas() + 1] = 255;
    EXPECT_TRUE(dc().StretchDIBits(TRectIG(10, 10, 30, 30), TRectIG(0, 0, 2, 2), dib, 0));
    EXPECT_EQ(l->P(12, 12), Lienzo_IDC::C(kRojo));
    if (l->fondo == Fondo::Rasterizer)
        EXPECT_TRUE(l->Blanco(25, 25));  // the plane keeps the background
    else
        EXPECT_EQ(l->P(25, 25), Lienzo_IDC::C(kRojo));  // a plain copy on the device context

    // A 24-bit bitmap with a transparent colour: the blue pixel is left out.
    TDibIG d24;
    ASSERT_TRUE(d24.Crea(2, -1, 24, 0, nullptr, false));
    d24.SetAllPixels(kVerde);
    d24.SetPixel(1, 0, kAzul, 255);
    const TColorIG clave = kAzul;
    if (l->fondo == Fondo::Rasterizer) {
        // The rasteriser takes it as 16 bits; the colour is not its business.
        EXPECT_TRUE(dc().StretchDIBits_Transparent(TRectIG(40, 10, 60, 20), TRectIG(0, 0, 2, 1), d24, nullptr));
        EXPECT_EQ(d24.Bits_Per_Pixel(), 16);
        EXPECT_EQ(l->P(45, 15), Lienzo_IDC::C(kVerde));
    } else {
        EXPECT_TRUE(dc().StretchDIBits_Transparent(TRectIG(40, 10, 60, 20), TRectIG(0, 0, 2, 1), d24, &clave));
        EXPECT_EQ(l->P(45, 15), Lienzo_IDC::C(kVerde));
        EXPECT_TRUE(l->Blanco(55, 15));
    }
}

// A keyed picture one to one: every pixel of the key leaves the background, every other pixel is the
// picture's, over runs of eight wholly keyed, wholly drawn and mixed, and a tail shorter than eight.
TEST(IDCBitmaps, AKeyedPictureOneToOneLeavesExactlyItsKeyedPixels) {
    Lienzo_IDC l(Fondo::Rasterizer);
    constexpr int w = 37, h = 3;
    TDibIG dib;
    ASSERT_TRUE(dib.Crea(w, -h, 16, 565, nullptr, false));
    const uint16_t clave = TColorIG(0x0000FFu).Col16bits_565();
    auto clavada = [](int x, int y) { return x < 8 || (x >= 16 && (x + y) % 3 == 0) || x == w - 1; };
    std::vector<uint16_t> esperado;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColorIG c = clavada(x, y) ? TColorIG(0x0000FFu) : TColorIG(uint8_t(40 + x), uint8_t(90 + 5 * y), 30);
            dib.SetPixel(x, y, c, 255);
            esperado.push_back(clavada(x, y) ? 0xFFFF : c.Col16bits_565());
        }
    TAdvStetchDIBitsData d;
    d.flags = TAdvStetchDIBitsData::TRANSPARENTE16;
    d.transparente16 = clave;
    ASSERT_TRUE(l.dc.StretchDIBits_Adv(TRectIG(3, 5, 3 + w, 5 + h), TRectIG(0, 0, w, h), dib, &d));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(l.dc.GetPixel(TPointIG(3 + x, 5 + y)).Col16bits_565(), esperado[size_t(y * w + x)])
                << x << "," << y;
}

TEST(IDCBitmaps, AlphaGlobalYValorTransparente16) {
    Lienzo_IDC l(Fondo::Rasterizer);
    TDibIG dib;
    ASSERT_TRUE(dib.Crea(2, -1, 16, 565, nullptr, false));
    dib.SetAllPixels(TColorIG(0u));
    dib.SetPixel(1, 0, TColorIG(0x0000FFu), 255);
    TAdvStetchDIBitsData d;
    d.flags = TAdvStetchDIBitsData::ALPHA;
    d.alpha = 128;
    d.flags |= TAdvStetchDIBitsData::TRANSPARENTE16;
    d.transparente16 = TColorIG(0x0000FFu).Col16bits_565();
    ASSERT_TRUE(l.dc.StretchDIBits_Adv(TRectIG(0, 0, 20, 10), TRectIG(0, 0, 2, 1), dib, &d));
    const TColorIG mitad = l.dc.GetPixel(TPointIG(5, 5));
    EXPECT_GT(mitad.Red(), 60);  // half black over white
    EXPECT_LT(mitad.Red(), 200);
    // The transparent value is left out: the background stays (within the blend's rounding).
    const TColorIG fondo = l.dc.GetPixel(TPointIG(15, 5));
    EXPECT_GE(fondo.Red(), 0xE0);
    EXPECT_GE(fondo.Green(), 0xE0);
    EXPECT_GE(fondo.Blue(), 0xE0);
}

TEST(IDCHelpers, RectaPorDosPuntos) {
    const Recta_Por_Dos_Puntos h(0, 10, 5, 5);
    EXPECT_EQ(h.m, 0);
    EXPECT_EQ(h.b, 0);
    const Recta_Por_Dos_Puntos r(1, 3, 2, 6);  // y = 2x
    EXPECT_DOUBLE_EQ(r.m, 2);
    EXPECT_DOUBLE_EQ(r.b, 0);
    const Recta_Por_Dos_Puntos_Fija f(1, 3, 2, 6);
    EXPECT_EQ(f.m, int64_t(2) << 20);
    EXPECT_EQ(f.b, 0);
    const Recta_Por_Dos_Puntos_Fija g(0, 10, 5, 5);
    EXPECT_EQ(g.m, 0);
}

TEST(IDCHelpers, PuntosDeCirculoPorRadio) {
    Lienzo_IDC l(Fondo::Contexto);
    struct {
        float r;
        int puntos;
    } casos[] = {{15, 17}, {16, 33}, {300, 33}, {301, 129}, {601, 257}};
    for (const auto& c : casos) {
        l.dc.Circle(TPointIG(0, 0), c.r);
        EXPECT_GE(l.dc.GetBufferPointsMax(), c.puntos) << c.r;
    }
}

TEST(IDCBitmaps, IconoConMascaraEnElRasterizer) {
    Lienzo_IDC l(Fondo::Rasterizer);
    TDibIGyMask icono;
    ASSERT_TRUE(icono.Crea(2, 1, 16, true));
    icono.Dib().SetYDirection(false);
    icono.Dib().SetAllPixels(TColorIG(0x0000FFu));
    if (!icono.Dib().GetAlphas()) icono.Dib().CreaAlphaBuffer();
    uint8_t* a = icono.Dib().GetAlphas();
    ASSERT_NE(a, nullptr);
    a[0] = 0;
    a[1] = 255;  // the right pixel transparent
    ASSERT_TRUE(l.dc.StretchDIBits_Mask(TRectIG(0, 0, 20, 10), TRectIG(0, 0, 2, 1), icono));
    EXPECT_EQ(l.P(5, 5), Lienzo_IDC::C(TColorIG(0x0000FFu)));
    EXPECT_TRUE(l.Blanco(15, 5));
}
