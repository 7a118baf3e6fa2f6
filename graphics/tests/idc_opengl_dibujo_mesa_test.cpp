// The OpenGL driver's drawing operations on Mesa's software renderer, headless: each frame is read
// back into a 16-bit picture and checked region by region, one step per channel of tolerance.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/opengl/idc_opengl.h"
#include "graphics/tests/mesa_prueba.h"

namespace {

TColorIG Pixel(const TDibIG& d, int x, int y) {
    TColorIG p;
    p.Lee16bits_565(static_cast<uint16_t>(d.GetPixelIndex(x, y)));
    return p;
}

bool Cerca(TColorIG p, TColorIG c) {
    return std::abs(p.Red() - c.Red()) <= 8 && std::abs(p.Green() - c.Green()) <= 4 &&
           std::abs(p.Blue() - c.Blue()) <= 8;
}

// Every pixel of (x0, y0)-(x1, y1) of a top-down picture within one 565 step of the colour.
::testing::AssertionResult Region_Es(const TDibIG& d, int x0, int y0, int x1, int y1, TColorIG c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            TColorIG p = Pixel(d, x, y);
            if (!Cerca(p, c))
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << p.Red()
                                                     << "," << p.Green() << "," << p.Blue();
        }
    return ::testing::AssertionSuccess();
}

class DibujoGLMesa : public TPruebaMesa {
  protected:
    static constexpr int W = 64, H = 48;
    void SetUp() override {
        TPruebaMesa::SetUp();
        DString error;
        ASSERT_TRUE(gl->SetDC(nullptr, -1, fondo, TRectIG(0, 0, W, H), 1024, error, MODO_GL_PBUFFER, ""))
            << error.c_str();
        gl->SetDepthTest(false);
        gl->Set2D();
        gl->BeginPaint();
        gl->ClearColor(fondo);
    }
    void TearDown() override {
        gl.reset();
        TPruebaMesa::TearDown();
    }
    // Ends the frame and reads it back top-down.
    void Lee(TDibIG& d) {
        gl->EndPaint();
        ASSERT_TRUE(d.Crea(W, -H, 16, 565));
        ASSERT_TRUE(gl->CopiaA_Dib(d));
    }
    TColorIG fondo{0, 0, 0};
    std::unique_ptr<IDCOpenGL> gl = std::make_unique<IDCOpenGL>();
};

// A pixel column of a one-pixel line on the row boundary y: GL may light either row.
bool Columna_Dibujada(const TDibIG& d, int x, int y, TColorIG c) {
    return Cerca(Pixel(d, x, y), c) || Cerca(Pixel(d, x, y - 1), c);
}

TEST_F(DibujoGLMesa, DashedLineDrawsEightPixelsAndLeavesEightOut) {
    const TColorIG rojo(255, 0, 0);
    gl->SetPen(rojo, 1, 2);
    const TPointIG p[2] = {TPointIG(0, 10), TPointIG(64, 10)};
    gl->PolylineDIR(p, 2, nullptr);
    // On a diagonal the same period is measured in Manhattan length: 8 + 8 along x and y together.
    gl->SetPen(rojo, 1, 2);
    const TPointIG q[2] = {TPointIG(0, 20), TPointIG(24, 44)};
    gl->PolylineDIR(q, 2, nullptr);
    TDibIG d;
    Lee(d);
    for (int x = 0; x < 48; ++x) {
        int en = x % 16;
        if (en == 0 || en == 7 || en == 8 || en == 15) continue;  // texel edges
        EXPECT_EQ(Columna_Dibujada(d, x, 10, rojo), en < 8) << x;
    }
    // Diagonal: the Manhattan length runs twice as fast, so 4 steps of x drawn, 4 left out.
    int dibujados = 0, vacios = 0;
    for (int x = 1; x < 24; ++x) {
        int en = x % 8;
        if (en == 0 || en == 3 || en == 4 || en == 7) continue;
        bool algo = false;
        for (int y = 18 + x; y <= 22 + x; ++y) algo = algo || Cerca(Pixel(d, x, y), rojo);
        (en < 4 ? dibujados : vacios) += algo == (en < 4) ? 1 : 0;
    }
    EXPECT_EQ(dibujados, 6);
    EXPECT_EQ(vacios, 6);
}

TEST_F(DibujoGLMesa, ThickLineFillsItsWidthAndTranslucentPenBlends) {
    const TColorIG verde(0, 255, 0);
    gl->SetPen(verde, 10, 0);
    const TPointIG p[2] = {TPointIG(10, 12), TPointIG(50, 12)};
    gl->PolylineDIR(p, 2, nullptr);
    gl->SetPen(TColorIG(255, 255, 255, 128), 10, 0);
    const TPointIG q[2] = {TPointIG(10, 32), TPointIG(50, 32)};
    gl->PolylineDIR(q, 2, nullptr);
    TDibIG d;
    Lee(d);
    EXPECT_TRUE(Region_Es(d, 10, 8, 50, 16, verde));
    EXPECT_TRUE(Region_Es(d, 0, 0, 64, 6, fondo));
    EXPECT_TRUE(Region_Es(d, 0, 18, 64, 26, fondo));
    EXPECT_TRUE(Region_Es(d, 10, 28, 50, 36, TColorIG(128, 128, 128)));
    // Square-ish ends reach half the width beyond the points along the line, not further.
    EXPECT_TRUE(Region_Es(d, 0, 8, 4, 16, fondo));
    EXPECT_TRUE(Region_Es(d, 57, 8, 64, 16, fondo));
}

TEST_F(DibujoGLMesa, ProfiledLineIsSolidInTheMiddleAndFadesToItsEdges) {
    gl->SetPen(TColorIG(255, 255, 255), 20, 1240);
    const TPointIG p[2] = {TPointIG(8, 24), TPointIG(56, 24)};
    gl->PolylineDIR(p, 2, nullptr);
    TDibIG d;
    Lee(d);
    // 1.3 x 20 = 26 pixels across: the middle almost opaque, the rows near the edges faint.
    const int centro = Pixel(d, 32, 24).Green(), borde = Pixel(d, 32, 12).Green();
    EXPECT_GT(centro, 220);
    EXPECT_LT(borde, 90);
    EXPECT_TRUE(Region_Es(d, 20, 0, 44, 9, fondo));
    // Blending and texturing are off again: a pixel drawn now is exact.
    EXPECT_GT(Pixel(d, 32, 20).Green(), borde);
}

TEST_F(DibujoGLMesa, PolygonsAreFilledExactlyWhateverTheirWindingAndConcavity) {
    auto Corto = [](const std::vector<int>& xy) {
        std::vector<GLshort> v;
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            v.insert(v.end(), {GLshort(xy[i]), GLshort(xy[i + 1]), 0});
        return v;
    };
    // A "U": two arms and a notch between them; a convex quadrilateral; a dart with one reflex corner.
    const std::vector<int> u = {4, 4, 12, 4, 12, 30, 20, 30, 20, 4, 28, 4, 28, 40, 4, 40};
    const std::vector<int> quad = {36, 4, 60, 4, 60, 20, 36, 20};
    const std::vector<int> dardo = {36, 26, 60, 26, 48, 34, 60, 44};
    for (bool invertido : {false, true}) {
        gl->ClearColor(fondo);
        gl->SetColor(TColorIG(255, 255, 0, 255));
        std::vector<int> a = u, b = quad, c = dardo;
        // The same outlines in the opposite order.
        auto Invierte = [](std::vector<int>& v) {
            std::vector<int> r;
            for (size_t i = v.size(); i >= 2; i -= 2) r.insert(r.end(), {v[i - 2], v[i - 1]});
            v = r;
        };
        if (invertido) {
            Invierte(a);
            Invierte(b);
            Invierte(c);
        }
        auto va = Corto(a), vb = Corto(b), vc = Corto(c);
        EXPECT_TRUE(gl->PolygonTex(va.data(), 8, nullptr, GL_SHORT));
        EXPECT_FALSE(gl->PolygonTex(vb.data(), 4, nullptr, GL_SHORT));
        EXPECT_TRUE(gl->PolygonTex(vc.data(), 4, nullptr, GL_SHORT));
        // Concave or not, each is cut whole; an outline crossing itself that no ear can be cut
        // from is not (its rest is a fan), drawn off the picture's checked parts.
        EXPECT_TRUE(gl->Poligono_Teselado(va.data(), 8, nullptr, GL_SHORT));
        EXPECT_TRUE(gl->Poligono_Teselado(vb.data(), 4, nullptr, GL_SHORT));
        std::vector<int> lazo = {23, 21, 25, 23, 22, 21, 24, 24, 22, 23, 25, 19, 20, 18};
        for (size_t i = 0; i < lazo.size(); ++i) lazo[i] += i % 2 ? 28 : 40;
        if (invertido) Invierte(lazo);
        auto vl = Corto(lazo);
        EXPECT_FALSE(gl->Poligono_Teselado(vl.data(), 7, nullptr, GL_SHORT));
        gl->Finish();
        TDibIG d;
        ASSERT_TRUE(d.Crea(W, -H, 16, 565));
        ASSERT_TRUE(gl->CopiaA_Dib(d));
        const TColorIG amarillo(255, 255, 0);
        EXPECT_TRUE(Region_Es(d, 5, 5, 11, 39, amarillo)) << invertido;
        EXPECT_TRUE(Region_Es(d, 21, 5, 27, 39, amarillo)) << invertido;
        EXPECT_TRUE(Region_Es(d, 5, 31, 27, 39, amarillo)) << invertido;
        EXPECT_TRUE(Region_Es(d, 13, 5, 19, 29, fondo)) << invertido;  // the notch
        EXPECT_TRUE(Region_Es(d, 37, 5, 59, 19, amarillo)) << invertido;
        // The dart: filled near its tip corner, empty in the notch of the reflex corner.
        EXPECT_TRUE(Region_Es(d, 44, 27, 55, 29, amarillo)) << invertido;
        EXPECT_TRUE(Region_Es(d, 55, 33, 60, 37, fondo)) << invertido;
    }
}

TEST_F(DibujoGLMesa, BitmapQuadKeepsItsOrientationAndTint) {
    TDibIG b;
    ASSERT_TRUE(b.Crea(16, -8, 16, 565));
    const TColorIG rojo(255, 0, 0), azul(0, 0, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) b.SetPixel(x, y, y < 4 ? rojo : azul, 255);
    ASSERT_TRUE(gl->StretchDIBits(TRectIG(8, 8, 40, 24), TRectIG(0, 0, 16, 8), b, nullptr));
    // Only the top half of the source, stretched.
    ASSERT_TRUE(gl->StretchDIBits(TRectIG(44, 8, 60, 40), TRectIG(0, 0, 16, 4), b, nullptr));
    TDibIG vacio;
    EXPECT_FALSE(gl->StretchDIBits(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 4, 4), vacio, nullptr));
    // An alpha mask in the tint's colour: drawn where its transparency is 0, not where it is 255.
    TDibIG mascara;
    ASSERT_TRUE(mascara.Crea(8, -8, 8));  // top-down: turned over for the upload
    mascara.pide_textura_alpha = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) mascara.GetBits()[y * mascara.LineSizeBytes() + x] = x < 4 ? 0 : 255;
    mascara.Modificado();
    const TColorIG verde(0, 255, 0);
    ASSERT_TRUE(gl->StretchDIBits(TRectIG(8, 28, 40, 44), TRectIG(0, 0, 8, 8), mascara, &verde));
    TDibIG d;
    Lee(d);
    EXPECT_TRUE(Region_Es(d, 8, 28, 22, 44, verde));
    EXPECT_TRUE(Region_Es(d, 26, 28, 40, 44, fondo));
    EXPECT_TRUE(Region_Es(d, 9, 9, 39, 15, rojo));
    EXPECT_TRUE(Region_Es(d, 9, 17, 39, 23, azul));
    // (The filter blends the last rows with the row below the source, as a stretched picture does.)
    EXPECT_TRUE(Region_Es(d, 45, 9, 59, 34, rojo));
    EXPECT_TRUE(Region_Es(d, 0, 24, 8, 48, fondo));
}

TEST_F(DibujoGLMesa, MatrixBlitTranslucentAndMultiplying) {
    const TColorIG gris(128, 128, 128);
    gl->ClearColor(gris);
    TDibIG b;
    ASSERT_TRUE(b.Crea(8, -8, 24));
    const TColorIG naranja(255, 128, 0);
    b.SetAllPixels(naranja);
    TMatriz3 m;
    m.Traslacion(vector2D::XY(4, 4));
    TOpcionesStretchGL o;
    o.flags = TOpcionesStretchGL::ALPHA;
    o.alpha = ALPHA_MULTIPLICA;
    o.matriz = &m;
    ASSERT_TRUE(gl->StretchDIBits_Adv(TRectIG(), TRectIG(0, 0, 8, 8), b, o));
    // The integer matrix, translucent.
    TMatriz3 m2;
    m2.Traslacion(vector2D::XY(30, 4));
    TMatriz3Entera e;
    e.Desde_TMatriz3(m2);
    TOpcionesStretchGL o2;
    o2.flags = TOpcionesStretchGL::ALPHA;
    o2.alpha = 128;
    o2.matriz_entera = &e;
    ASSERT_TRUE(gl->StretchDIBits_Adv(TRectIG(), TRectIG(0, 0, 8, 8), b, o2));
    TDibIG d;
    Lee(d);
    EXPECT_TRUE(Region_Es(d, 5, 5, 11, 11, TColorIG(128, 64, 0)));
    EXPECT_TRUE(Region_Es(d, 31, 5, 37, 11, TColorIG(191, 128, 64)));
    EXPECT_TRUE(Region_Es(d, 14, 0, 28, 48, gris));
    EXPECT_TRUE(Region_Es(d, 0, 14, 64, 48, gris));
}

TEST_F(DibujoGLMesa, AClipRectangleHoldsClearsAndWideLinesToItsPixels) {
    // A map gadget's rectangle (10, 20)-(50, 40): its clear and a wide line across it stay inside,
    // the picture around it is kept; once the clip ends both reach the whole surface again.
    const TColorIG azul(0, 0, 255), verde(0, 255, 0), rojo(255, 0, 0);
    gl->ClearColor(azul);
    gl->SelectClipRect(10, 50, 40, 20);
    gl->ClearColor(verde);
    gl->SetPen(rojo, 5, 0);
    const TPointIG p[2] = {TPointIG(0, 20), TPointIG(64, 20)};
    gl->PolylineDIR(p, 2, nullptr);
    // The planes alone end with the 3D rendering; the rectangle still holds.
    gl->DisableClipPlanes();
    gl->PolylineDIR(p, 2, nullptr);
    TDibIG d;
    Lee(d);
    EXPECT_TRUE(Region_Es(d, 0, 0, 64, 20, azul));
    EXPECT_TRUE(Region_Es(d, 0, 40, 64, 48, azul));
    EXPECT_TRUE(Region_Es(d, 0, 20, 10, 40, azul));
    EXPECT_TRUE(Region_Es(d, 50, 20, 64, 40, azul));
    EXPECT_TRUE(Region_Es(d, 10, 20, 50, 22, rojo));
    EXPECT_TRUE(Region_Es(d, 10, 23, 50, 40, verde));
    gl->BeginPaint();
    gl->Fin_Recorte();
    gl->ClearColor(verde);
    gl->PolylineDIR(p, 2, nullptr);
    Lee(d);
    EXPECT_TRUE(Region_Es(d, 0, 23, 64, 48, verde));
    EXPECT_TRUE(Region_Es(d, 0, 18, 64, 22, rojo));
}

}  // namespace
