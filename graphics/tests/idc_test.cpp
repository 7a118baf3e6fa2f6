/*
 * Drives the drawing context through whole frames on a headless 120 x 80 window and on bitmaps,
 * then reads the pixels back. A window frame is painted into an off-screen 16-bit image between
 * BeginPaintDBuffer and EndPaintDBuffer, and only the closing call copies it to the window. The
 * image outlives the frame, so later steps save it or copy it again without repainting. The OpenGL
 * mode, the count of failed copies and the last copy's result are static members of the context
 * class and carry over between tests.
 */
#include "graphics/dc/idc.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/opengl/idc_opengl.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "graphics/tests/gl_falso.h"
#include "graphics/tests/raster_prueba.h"
#include "platform/draw/dibujo.h"
#include "platform/draw/ventana.h"

namespace {

// RGB565 words: red fills the top five bits, blue the low five.
constexpr uint16_t BLANCO = 0xffff, ROJO = 0xf800, AZUL = 0x001f;

// Paints the small scene every frame test uses.
void Pinta_Escena(TRasterizerKVX16s& r) {
    r.Clear(BLANCO);
    // The triangle holds (20, 15): on that row its slanted edge lies at x = 60 - 5 * 50 / 40 = 53.
    const TPointIG tri[3] = {{10, 10}, {60, 10}, {10, 50}};
    r.Polygon(tri, 3, ROJO);
    r.SetBrushColor(TColorIG(0, 0, 255));
    // Spans x 75 to 105 and y 25 to 55, so it touches neither the triangle nor the white points
    // the tests read.
    r.CircleSolid({90, 40}, 15);
}

// Ties a context to a fresh headless window for each test. On failure the window's pixels go to a
// BMP named after the test.
class IDCTest : public ::testing::Test {
protected:
    static constexpr int W = 120, H = 80;
    void SetUp() override {
        v = plat::Ventana_Crea_Headless(W, H);
        // A failure here skips the test body but not TearDown, which therefore checks v before
        // reading pixels.
        ASSERT_NE(v, nullptr);
        dc.Set_hDC_WIN(v);
        dc.SetViewSize(W, H);
    }
    void TearDown() override {
        if (HasFailure() && v) {
            ::mkdir(QUORV_TEST_OUT, 0755);
            int stride = 0;
            const uint16_t* px = plat::Ventana_Pixels(v, &stride);
            Guarda_BMP_565(std::string(QUORV_TEST_OUT) + "/IDCTest_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp",
                           px, W, H, stride);
        }
        // The context still refers to the window's own device context, so it is closed before the
        // window is deleted.
        dc.Cerrar();
        plat::Ventana_Borra(v);
    }
    // Reads the window's memory directly rather than through dc, so it shows only what a copy has
    // delivered. The stride counts 16-bit pixels, not bytes, and the coordinates are not checked.
    uint16_t Ventana(int x, int y) const {
        int stride = 0;
        const uint16_t* px = plat::Ventana_Pixels(v, &stride);
        return px[x + y * stride];
    }

    plat::TVentana* v = nullptr;
    IDC dc;
};

TEST_F(IDCTest, DoubleBufferedFrameReachesTheWindowAndCanBeSaved) {
    EXPECT_FALSE(dc.UsandoPilaPaint());
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    EXPECT_TRUE(dc.UsandoPilaPaint());
    ASSERT_TRUE(dc.UsaRasterizer16());
    EXPECT_TRUE(dc.AdvRenderizer_Enabled());
    EXPECT_FALSE(dc.UsandoOpenGL());
    Pinta_Escena(*dc.GetRasterizer());
    EXPECT_EQ(Ventana(20, 15), 0);  // nothing reaches the window before the end of the frame
    dc.EndPaintDBuffer(nullptr);
    EXPECT_FALSE(dc.UsandoPilaPaint());
    EXPECT_FALSE(dc.UsaRasterizer16());
    EXPECT_TRUE(IDC::ultimo_bitblt_ok);
    EXPECT_EQ(Ventana(20, 15), ROJO);
    EXPECT_EQ(Ventana(90, 40), AZUL);
    EXPECT_EQ(Ventana(110, 5), BLANCO);
    EXPECT_EQ(Ventana(W - 1, H - 1), BLANCO);

    TDibIG out;
    // The frame is already over: saving works from the image the context keeps.
    ASSERT_TRUE(dc.SavePaintDBuffer(out, false));
    EXPECT_EQ(out.Width(), W);
    EXPECT_EQ(out.AHeight(), H);
    EXPECT_EQ(out.Bits_Per_Pixel(), 16);
    TDibIG out24;
    ASSERT_TRUE(dc.SavePaintDBuffer(out24, true));
    EXPECT_EQ(out24.Bits_Per_Pixel(), 24);
    // Five bits widen by a plain shift: 31 << 3 = 248, not 255.
    EXPECT_EQ(out24.GetPixel(20, 15).Red(), 248);
    EXPECT_EQ(out24.GetPixel(20, 15).Blue(), 0);
    EXPECT_EQ(out24.GetPixel(90, 40).Blue(), 248);
}

TEST_F(IDCTest, FramesReuseTheImageUntilTheSizeChanges) {
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    TRasterizerKVX16s* r1 = dc.GetRasterizer();
    uint16_t* px1 = r1->pixels;
    dc.EndPaintDBuffer(nullptr);
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    EXPECT_EQ(dc.GetRasterizer(), r1);
    EXPECT_EQ(dc.GetRasterizer()->pixels, px1);
    dc.EndPaintDBuffer(nullptr);
    // The new view size takes effect at the next BeginPaintDBuffer, which makes a 60 x 40 image.
    dc.SetViewSize(60, 40);
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    EXPECT_EQ(dc.GetRasterizer()->width, 60);
    EXPECT_EQ(dc.GetRasterizer()->height, 40);
    dc.EndPaintDBuffer(nullptr);
}

TEST_F(IDCTest, PartialCopyTakesTheImagesBottomRight) {
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    TRasterizerKVX16s& r = *dc.GetRasterizer();
    r.Clear(BLANCO);
    // With the source offset at (100, 60), this pixel at (110, 70) lands on window (10, 10).
    r.SetPixel({W - 10, H - 10}, ROJO);
    // Outside the copied corner, so window (0, 0) shows the white of source (100, 60) instead. The
    // second frame makes this pixel visible.
    r.SetPixel({0, 0}, AZUL);
    TRectIG parte(0, 0, 20, 20);
    dc.EndPaintDBuffer(&parte);
    // The source offset is (image width - 20, image height - 20).
    EXPECT_EQ(Ventana(10, 10), ROJO);
    EXPECT_EQ(Ventana(0, 0), BLANCO);
    // Beyond the 20 x 20 target the window keeps its initial zero.
    EXPECT_EQ(Ventana(30, 30), 0);
    // A rectangle equal to the image's copies from (0, 0).
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    // Nothing is painted in this second frame, so the colours checked below come from the first
    // one.
    TRectIG todo(0, 0, W, H);
    dc.EndPaintDBuffer(&todo);
    EXPECT_EQ(Ventana(0, 0), AZUL);
    EXPECT_EQ(Ventana(W - 10, H - 10), ROJO);
}

TEST_F(IDCTest, RasterisableBitmapPaint) {
    TDibIGrasterizable dib;
    ASSERT_TRUE(dib.Crea(32, 16));
    TRasterizerKVX16s* r = dib.GetRasterizer();
    ASSERT_NE(r, nullptr);
    dc.BeginPaint(dib);
    EXPECT_EQ(dc.GetRasterizer(), r);
    // A negative size means no view size of its own: the client rectangle becomes that of the
    // bitmap.
    dc.SetViewSize(-1, -1);
    EXPECT_EQ(dc.GetClientRect(), TRectIG(0, 0, 32, 16));
    dc.GetRasterizer()->Clear(ROJO);
    dc.GetRasterizer()->SetPixel({31, 15}, AZUL);
    dc.EndPaint();
    EXPECT_EQ(dib.GetPixelIndex(0, 0), ROJO);
    EXPECT_EQ(dib.GetPixelIndex(31, 15), AZUL);
    // The same size keeps pixels and rasteriser; another size makes them anew.
    ASSERT_TRUE(dib.Crea(32, 16));
    EXPECT_EQ(dib.GetPixelIndex(0, 0), ROJO);
    ASSERT_TRUE(dib.Crea(8, 4));
    // The rasteriser object keeps its address, so r stays usable and now describes the 8 x 4
    // surface.
    EXPECT_EQ(dib.GetRasterizer(), r);
    EXPECT_EQ(r->width, 8);
    EXPECT_EQ(r->height, 4);
}

TEST_F(IDCTest, GeometryQueries) {
    TRasterizerKVX16s r;
    std::vector<uint16_t> px(50 * 30);
    r.Crea(50, 30, 565, px.data());
    dc.BeginPaintRasterizer(&r);
    dc.SetViewSize(-1, -1);
    EXPECT_EQ(dc.GetClientRect(), TRectIG(0, 0, 50, 30));
    dc.SetViewSize(240.5f, 100);
    EXPECT_EQ(dc.GetClientRect(), TRectIG(0, 0, 240, 100));
    dc.SetViewSize(100, 100);
    // The margin widens the view on its sides: -5 is within 6 of the left edge, -7 is not, and 107
    // lies past 100 + 6.
    EXPECT_TRUE(dc.Punto_Visible({-5, 10}, 6));
    EXPECT_FALSE(dc.Punto_Visible({-7, 10}, 6));
    EXPECT_FALSE(dc.Punto_Visible({50, 107}, 6));
    // 96 dots per inch.
    EXPECT_NEAR(dc.Get_PPMM(), 96 / 25.4, 1e-4);
    // A value set here replaces the one derived from the dots per inch, 96 / 25.4 = 3.78.
    dc.pixels_por_mm = 5;
    EXPECT_FLOAT_EQ(dc.Get_PPMM(), 5);
    // Clipping reaches the rasteriser and is removed again.
    dc.SelectClipRect({5, 5, 20, 20});
    TRectIG c;
    EXPECT_TRUE(dc.GetClipRect(c));
    EXPECT_EQ(r.GetClipRect(), TRectIG(5, 5, 20, 20));
    dc.Fin_SelectClipRgn();
    EXPECT_FALSE(dc.GetClipRect(c));
    // Without a clip the rasteriser returns to its whole 50 x 30 surface, not to the 100 x 100
    // view.
    EXPECT_EQ(r.GetClipRect(), TRectIG(0, 0, 50, 30));
    EXPECT_TRUE(dc.SetStencilMode(3));
    EXPECT_EQ(dc.GetStencilMode(), 3);
    EXPECT_TRUE(dc.SetHalftoneMode(true));
    EXPECT_TRUE(r.halftone);
    EXPECT_FALSE(dc.IsPrinter());
    // The rasteriser is the caller's: the context lets go of it before it ends.
    dc.Cerrar();
}

TEST_F(IDCTest, OpenGLDriverChoice) {
    DString err;
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    // This frame was begun with mode 1, so the request is refused with a configuration error; the
    // frames begun with mode 2 get as far as the driver.
    EXPECT_FALSE(dc.BeginOpenGL("", err));
    EXPECT_STREQ(err.c_str(), "OpenGL-IDC config error");
    dc.EndPaintDBuffer(nullptr);
    // The driver runs on the recording stand-in of the GL table.
    TFalsoGL falso;
    // A driver that cannot be made leaves the context on the rasteriser.
    falso.tabla.eglInitialize = [](EGLDisplay, EGLint*, EGLint*) -> EGLBoolean { return EGL_FALSE; };
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 2, true));
    // Cleared so that the text checked next can only come from this attempt.
    err = "";
    EXPECT_FALSE(dc.BeginOpenGL("", err));
    EXPECT_STREQ(err.c_str(), "eglInitialize failed");
    EXPECT_EQ(dc.GetOpenGL(), nullptr);
    EXPECT_TRUE(dc.UsaRasterizer16());
    dc.EndPaintDBuffer(nullptr);
    // With one: made once for the image (16 bits, textures up to 1024), kept for the next frame.
    falso.tabla.eglInitialize = [](EGLDisplay, EGLint*, EGLint*) -> EGLBoolean { return EGL_TRUE; };
    // Emptied so that the counts below cover the two frames of the loop alone.
    falso.Limpia();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 2, true));
        EXPECT_TRUE(dc.BeginOpenGL("", err));
        // Set by the test itself, to see that EndPaintDBuffer clears it.
        dc.gl_activo = true;
        EXPECT_TRUE(dc.UsandoOpenGL());
        EXPECT_EQ(IDC::GetOpenGL_Mode(), 2);
        dc.EndPaintDBuffer(nullptr);
        EXPECT_FALSE(dc.gl_activo);  // the frame ended
    }
    ASSERT_NE(dc.GetOpenGL(), nullptr);
    EXPECT_EQ(dc.GetOpenGL()->max_textura, 1024);
    EXPECT_EQ(falso.Cuenta("eglCreateContext"), 1);
    int frames = 0;
    // glEnable serves other capabilities too, so only the polygon offset is counted: once per
    // frame.
    for (const TLlamadaGL& l : falso.De("glEnable")) frames += l.args[0] == GL_POLYGON_OFFSET_FILL;
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(falso.De("eglChooseConfig").at(0).datos[5], 16);  // buffer size of the image
    // Mode 1 with a driver refuses to save the buffer.
    TDibIG out;
    EXPECT_TRUE(dc.SavePaintDBuffer(out, false));
    IDC::modo_opengl = 1;
    EXPECT_FALSE(dc.SavePaintDBuffer(out, false));
    // The mode is static and would otherwise stay changed for other contexts.
    IDC::modo_opengl = 2;
    dc.Cerrar();
}

TEST_F(IDCTest, DuplicateClosedLeavesTheSourceAlive) {
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    Pinta_Escena(*dc.GetRasterizer());
    dc.EndPaintDBuffer(nullptr);
    IDC dup;
    // The duplicate shares the source's handle without owning it: closing it must leave the
    // window's context and the saved image intact.
    dup.SetDuplicate(dc);
    EXPECT_EQ(dup.Obten_hdc(), dc.Obten_hdc());
    dup.Cerrar();
    EXPECT_EQ(dc.Obten_hdc(), plat::Ventana_Contexto(v));
    TDibIG out;
    ASSERT_TRUE(dc.SavePaintDBuffer(out, false));
    EXPECT_EQ(out.GetPixelIndex(20, 15), ROJO);
    // An empty frame copies the kept image again, which shows that the source can still paint.
    ASSERT_TRUE(dc.BeginPaintDBuffer(dc.Obten_hdc(), v, 1, true));
    dc.EndPaintDBuffer(nullptr);
    EXPECT_EQ(Ventana(20, 15), ROJO);
}

TEST_F(IDCTest, FailedCopyIsCountedAndReported) {
    ASSERT_TRUE(dc.BeginPaintDBuffer(plat::Contexto_Pantalla(), v, 1, true));
    // The counter is static and may already hold failures from other tests, so only its increase
    // is checked.
    const int antes = IDC::fallos_copia;
    dc.EndPaintDBuffer(nullptr);  // the screen context has no surface of ours
    EXPECT_FALSE(IDC::ultimo_bitblt_ok);
    EXPECT_EQ(IDC::fallos_copia, antes + 1);
    IDC vacio;
    TDibIG out;
    // A context that never began a frame has no image to save.
    EXPECT_FALSE(vacio.SavePaintDBuffer(out, false));
}

TEST_F(IDCTest, OverlayAndBuffers) {
    dc.Init_Over1();
    EXPECT_TRUE(dc.UsandoPilaPaint());
    // Setting a mode returns the previous one, so setting the same mode again reveals what
    // Init_Over1 had chosen.
    EXPECT_EQ(plat::Contexto_Pon_ROP2(dc.Obten_hdc(), plat::ROP2_NOT_XOR_PEN), plat::ROP2_NOT_XOR_PEN);
    dc.Fin_Over1();
    EXPECT_FALSE(dc.UsandoPilaPaint());
    EXPECT_EQ(dc.Obten_hdc(), plat::Ventana_Contexto(v));
    dc.Deletea_Over1();
    TMetafileIG meta;
    dc.Init_Over1(meta);
    EXPECT_EQ(dc.Obten_hdc(), meta.dc);
    dc.Fin_Over1();
    EXPECT_EQ(plat::Contexto_Pon_ROP2(meta.dc, plat::ROP2_COPY_PEN), plat::ROP2_COPY_PEN);
    dc.Graba_en_Metafile(meta);
    EXPECT_TRUE(dc.UsandoPilaPaint());
    dc.Fin_Grabacion_Metafile(meta);
    EXPECT_FALSE(dc.UsandoPilaPaint());

    // Growing allocates ten points more than asked: 5 gives 15, and 16 gives 26. The spare points
    // start at zero.
    TPointIG* p = dc.SetBufferPoints(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dc.GetBufferPointsMax(), 15);
    EXPECT_EQ(p[14], TPointIG(0, 0));
    // Requests that fit, and negative ones, return the current buffer unchanged.
    EXPECT_EQ(dc.SetBufferPoints(15), p);
    EXPECT_EQ(dc.SetBufferPoints(-1), p);
    EXPECT_NE(dc.SetBufferPoints(16), nullptr);
    EXPECT_EQ(dc.GetBufferPointsMax(), 26);
    // Adding the ten spare points would overflow an int, so the request yields null.
    EXPECT_EQ(dc.SetBufferPoints(INT32_MAX), nullptr);
    vector3D* w = dc.SetBufferPointsW(3);
    ASSERT_NE(w, nullptr);
    // Index 12 is the last of 3 + 10 vectors; here unused entries hold -1 rather than zero.
    EXPECT_EQ(w[12].x, -1);
    EXPECT_EQ(w[12].z, -1);
    EXPECT_NE(dc.SetBufferAuxW(100), nullptr);
}

}  // namespace
