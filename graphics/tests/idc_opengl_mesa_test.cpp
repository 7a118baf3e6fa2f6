// The OpenGL driver on Mesa's software renderer, headless: frames drawn into a pbuffer and read
// back into 16-bit pictures, checked region by region with a tolerance of one step per channel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/bitmaps/bitmap_ig.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/tests/mesa_prueba.h"

namespace {

class IDCOpenGLMesa : public TPruebaMesa {
  protected:
    void SetUp() override {
        TPruebaMesa::SetUp();
    }
    void TearDown() override {
        gl.reset();
        TPruebaMesa::TearDown();
    }
    void Inicia(int modo, void* nativo, int ancho, int alto, TColorIG fondo) {
        DString error;
        ASSERT_TRUE(gl->SetDC(nativo, modo == MODO_GL_BITMAP ? 16 : -1, fondo, TRectIG(0, 0, ancho, alto),
                              1024, error, modo, ""))
            << error.c_str();
        // As the drawing context starts a driver.
        gl->SetDepthTest(false);
        gl->Set2D();
    }
    // A flat rectangle in screen pixels through the current colour (and texture, with coordinates).
    void Rectangulo(float x0, float y0, float x1, float y1, bool textura = false) {
        TFuncionesGL& f = *Funciones_GL();
        const GLfloat v[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
        const GLfloat t[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        f.glEnableClientState(GL_VERTEX_ARRAY);
        f.glVertexPointer(2, GL_FLOAT, 0, v);
        if (textura) {
            f.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            f.glTexCoordPointer(2, GL_FLOAT, 0, t);
        }
        f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        f.glDisableClientState(GL_VERTEX_ARRAY);
    }
    std::unique_ptr<IDCOpenGL> gl = std::make_unique<IDCOpenGL>();
};

// Every pixel of the region (x0, y0)-(x1, y1), y downwards, within one 565 step of the colour.
::testing::AssertionResult Region_Es_565(const TDibIG& d, int x0, int y0, int x1, int y1, TColorIG c) {
    for (int yv = y0; yv < y1; ++yv)
        for (int x = x0; x < x1; ++x) {
            int y = d.Height() > 0 ? d.AHeight() - 1 - yv : yv;  // stored row of a bottom-up picture
            // The stored 565 word itself.
            TColorIG p;
            p.Lee16bits_565(static_cast<uint16_t>(d.GetPixelIndex(x, y)));
            if (std::abs(p.Red() - c.Red()) > 8 || std::abs(p.Green() - c.Green()) > 4 ||
                std::abs(p.Blue() - c.Blue()) > 8)
                return ::testing::AssertionFailure() << "pixel (" << x << "," << yv << ") is " << p.Red()
                                                     << "," << p.Green() << "," << p.Blue();
        }
    return ::testing::AssertionSuccess();
}

TEST_F(IDCOpenGLMesa, OffScreenFrameReadsBackIntoA16BitPicture) {
    const TColorIG fondo(0, 0, 200), rojo(255, 0, 0, 255);
    Inicia(MODO_GL_PBUFFER, nullptr, 64, 48, fondo);
    EXPECT_EQ(gl->bits_superficie, 16);
    gl->BeginPaint();
    gl->ClearColor(fondo);
    gl->SetColor(rojo);
    Rectangulo(10, 5, 30, 20);
    gl->EndPaint();

    for (int alto : {-48, 48}) {  // top-down and bottom-up pictures
        TDibIG d;
        ASSERT_TRUE(d.Crea(64, alto, 16, 565));
        ASSERT_TRUE(gl->CopiaA_Dib(d));
        EXPECT_TRUE(Region_Es_565(d, 10, 5, 30, 20, rojo)) << alto;
        EXPECT_TRUE(Region_Es_565(d, 0, 0, 64, 5, fondo)) << alto;
        EXPECT_TRUE(Region_Es_565(d, 0, 20, 64, 48, fondo)) << alto;
        EXPECT_TRUE(Region_Es_565(d, 30, 0, 64, 48, fondo)) << alto;
    }
    TDibIG otro;
    ASSERT_TRUE(otro.Crea(32, 48, 16, 565));
    EXPECT_FALSE(gl->CopiaA_Dib(otro));  // not the frame's size
}

TEST_F(IDCOpenGLMesa, BitmapFrameStartsFromThePictureAndEndsInIt) {
    TBitmapIG bmp;
    ASSERT_TRUE(bmp.Crea_DIB(40, -30, 16));
    const TColorIG verde(0, 160, 0), amarillo(255, 255, 0, 255);
    uint16_t* px = static_cast<uint16_t*>(bmp.pixels);
    for (int i = 0; i < 40 * 30; ++i) px[i] = verde.Col16bits_565();
    Inicia(MODO_GL_BITMAP, bmp.hbitmap, 40, 30, TColoresIG::F_Black());

    // Two frames: the second keeps what the first drew.
    gl->BeginPaint();
    gl->SetColor(amarillo);
    Rectangulo(0, 0, 8, 6);
    gl->EndPaint();
    gl->BeginPaint();
    gl->SetColor(TColorIG(255, 0, 255, 255));
    Rectangulo(32, 24, 40, 30);
    gl->EndPaint();

    TDibIG leido(bmp, false, true);
    EXPECT_TRUE(Region_Es_565(leido, 0, 0, 8, 6, amarillo));
    EXPECT_TRUE(Region_Es_565(leido, 32, 24, 40, 30, TColorIG(255, 0, 255)));
    EXPECT_TRUE(Region_Es_565(leido, 8, 0, 32, 30, verde));
    EXPECT_TRUE(Region_Es_565(leido, 0, 6, 8, 30, verde));
}

TEST_F(IDCOpenGLMesa, TexturedRectangleShowsTheBitmap) {
    Inicia(MODO_GL_PBUFFER, nullptr, 32, 32, TColoresIG::F_Black());
    TDibIG d;
    ASSERT_TRUE(d.Crea(20, 10, 16, 565));
    const TColorIG cian(0, 255, 255);
    d.SetAllPixels(cian);
    gl->BeginPaint();
    ASSERT_TRUE(gl->BindTextura(d, false, false));
    Rectangulo(4, 4, 24, 14, true);
    gl->ResetTexturaBlend();
    gl->EndPaint();
    TDibIG r;
    ASSERT_TRUE(r.Crea(32, -32, 16, 565));
    ASSERT_TRUE(gl->CopiaA_Dib(r));
    EXPECT_TRUE(Region_Es_565(r, 4, 4, 24, 14, cian));
    EXPECT_TRUE(Region_Es_565(r, 0, 16, 32, 32, TColoresIG::F_Black()));
}

TEST_F(IDCOpenGLMesa, TwoDriversShareTheDisplay) {
    auto otro = std::make_unique<IDCOpenGL>();
    DString error;
    ASSERT_TRUE(otro->SetDC(nullptr, -1, TColoresIG::F_White(), TRectIG(0, 0, 16, 16), 1024, error,
                            MODO_GL_PBUFFER, ""));
    otro.reset();  // must not end the display under the other driver
    const TColorIG azul(0, 0, 255, 255);
    Inicia(MODO_GL_PBUFFER, nullptr, 16, 16, TColoresIG::F_White());
    auto tercero = std::make_unique<IDCOpenGL>();
    ASSERT_TRUE(tercero->SetDC(nullptr, -1, TColoresIG::F_White(), TRectIG(0, 0, 16, 16), 1024, error,
                               MODO_GL_PBUFFER, ""));
    tercero.reset();
    gl->BeginPaint();
    gl->SetColor(azul);
    Rectangulo(0, 0, 16, 8);
    gl->EndPaint();
    TDibIG r;
    ASSERT_TRUE(r.Crea(16, -16, 16, 565));
    ASSERT_TRUE(gl->CopiaA_Dib(r));
    EXPECT_TRUE(Region_Es_565(r, 0, 0, 16, 8, azul));
    EXPECT_TRUE(Region_Es_565(r, 0, 8, 16, 16, TColoresIG::F_White()));
}

// A surface of no pixels is refused before EGL makes it: Mesa wrote past a zero-height pbuffer
// when it was cleared. The same driver then sets up at a real size and draws as usual.
TEST_F(IDCOpenGLMesa, EmptySizeIsRefusedBeforeAnySurfaceIsMade) {
    for (const TRectIG& rect : {TRectIG(0, 0, 64, 0), TRectIG(0, 0, 0, 48), TRectIG(0, 10, 64, 4)}) {
        DString error;
        EXPECT_FALSE(gl->SetDC(nullptr, -1, TColoresIG::F_White(), rect, 1024, error, MODO_GL_PBUFFER, ""));
        EXPECT_STREQ(error.c_str(), "Error in IDCOpenGL::SetWindow, minimized window!");
        EXPECT_EQ(gl->surface, nullptr);
        EXPECT_EQ(gl->context, nullptr);
    }
    const TColorIG rojo(255, 0, 0, 255);
    Inicia(MODO_GL_PBUFFER, nullptr, 16, 8, TColoresIG::F_White());
    // A kept off-screen driver is not made again at an empty size either.
    EGLSurface antes = gl->surface;
    EXPECT_FALSE(gl->Redimensiona(TRectIG(0, 0, 16, 0)));
    EXPECT_EQ(gl->surface, antes);
    EXPECT_EQ(gl->viewport, TRectIG(0, 0, 16, 8));
    gl->BeginPaint();
    gl->ClearColor(TColoresIG::F_White());
    gl->SetColor(rojo);
    Rectangulo(0, 0, 8, 8);
    gl->EndPaint();
    TDibIG r;
    ASSERT_TRUE(r.Crea(16, -8, 16, 565));
    ASSERT_TRUE(gl->CopiaA_Dib(r));
    EXPECT_TRUE(Region_Es_565(r, 0, 0, 8, 8, rojo));
    EXPECT_TRUE(Region_Es_565(r, 8, 0, 16, 8, TColoresIG::F_White()));
}

}  // namespace

// The drawing context with the OpenGL driver on its off-screen image.
#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace {

class IDCConOpenGL : public IDCOpenGLMesa {};

TEST_F(IDCConOpenGL, DriversOnTheOffScreenImageHandTheirFrameToIt) {
    const TColorIG verde(0, 160, 0), rojo(255, 0, 0, 255);
    for (int driver : {2, 4}) {
        IDC dc;
        dc.view_ancho = 40;
        dc.view_alto = 30;
        ASSERT_TRUE(dc.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, driver, true));
        // What the rasteriser drew before the GL frame.
        TRasterizerKVX16s* r = dc.GetRasterizer();
        ASSERT_NE(r, nullptr);
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x) r->pixels[int64_t(y) * r->stride + x] = verde.Col16bits_565();
        DString error;
        ASSERT_TRUE(dc.BeginOpenGL("", error)) << error.c_str();
        dc.gl_activo = true;
        ASSERT_TRUE(dc.UsandoOpenGL());
        IDCOpenGL* gl = dc.GetOpenGL();
        if (driver == 4) gl->ClearColor(verde);  // an off-screen buffer starts from its own picture
        gl->SetColor(rojo);
        Rectangulo(10, 10, 20, 15);
        if (driver == 4) dc.SwapOpenGL_To_Rasterizer();
        dc.EndPaintDBuffer(nullptr);
        TDibIG out;
        ASSERT_TRUE(dc.SavePaintDBuffer(out, false));
        EXPECT_TRUE(Region_Es_565(out, 10, 10, 20, 15, rojo)) << driver;
        EXPECT_TRUE(Region_Es_565(out, 0, 0, 40, 10, verde)) << driver;
        EXPECT_TRUE(Region_Es_565(out, 0, 15, 40, 30, verde)) << driver;
        EXPECT_EQ(IDC::GetOpenGL_Mode(), driver == 2 ? 2 : 3);
    }
}

}  // namespace

namespace {

TEST_F(IDCConOpenGL, KeptOffScreenDriverFollowsANewViewSize) {
    IDC dc;
    const TColorIG fondo(0, 0, 160), rojo(255, 0, 0, 255);
    for (int ancho : {40, 64}) {
        dc.view_ancho = static_cast<float>(ancho);
        dc.view_alto = 24;
        ASSERT_TRUE(dc.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 4, true));
        DString error;
        ASSERT_TRUE(dc.BeginOpenGL("", error)) << error.c_str();
        dc.gl_activo = true;
        IDCOpenGL* gl = dc.GetOpenGL();
        EXPECT_EQ(gl->viewport, TRectIG(0, 0, ancho, 24));
        gl->ClearColor(fondo);
        gl->SetColor(rojo);
        Rectangulo(static_cast<float>(ancho - 8), 0, static_cast<float>(ancho), 8);  // top-right corner
        dc.SwapOpenGL_To_Rasterizer();
        dc.EndPaintDBuffer(nullptr);
        TDibIG out;
        ASSERT_TRUE(dc.SavePaintDBuffer(out, false));
        ASSERT_EQ(out.Width(), ancho);
        EXPECT_TRUE(Region_Es_565(out, ancho - 8, 0, ancho, 8, rojo)) << ancho;
        EXPECT_TRUE(Region_Es_565(out, 0, 8, ancho, 24, fondo)) << ancho;
    }
}

}  // namespace
