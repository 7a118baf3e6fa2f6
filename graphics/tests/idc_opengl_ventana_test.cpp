// The OpenGL driver on a desktop window (mode 1): frames drawn into the window's back buffer, read
// back before they are presented, then presented; a viewport zone holds the drawing in its part.
// These need a display: without one they are skipped; the graphics_gl_window test runs them under
// xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"
#include "platform/draw/ventana.h"

namespace {

constexpr int W = 64, H = 48;

// Presentations seen through the binding table, and whether the last one succeeded.
EGLBoolean (*g_swap_real)(EGLDisplay, EGLSurface) = nullptr;
int g_swaps = 0;
EGLBoolean g_swap_ok = EGL_FALSE;

EGLBoolean Swap_Contado(EGLDisplay d, EGLSurface s) {
    ++g_swaps;
    g_swap_ok = g_swap_real(d, s);
    return g_swap_ok;
}

class IDCOpenGLVentana : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (the graphics_gl_window test brings one)";
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        v = plat::Ventana_Crea("OpenGL window test", W, H);
        ASSERT_NE(v, nullptr) << plat::Ventana_Error();
        DString error;
        ASSERT_TRUE(Carga_OpenGL("", error)) << error.c_str();
        TFuncionesGL* f = Funciones_GL();
        g_swap_real = f->eglSwapBuffers;
        f->eglSwapBuffers = &Swap_Contado;
        g_swaps = 0;
        g_swap_ok = EGL_FALSE;
    }
    void TearDown() override {
        // Every surface on the window goes before the window.
        gl.reset();
        dc.Cerrar();
        if (g_swap_real) Funciones_GL()->eglSwapBuffers = g_swap_real;
        g_swap_real = nullptr;
        if (v) plat::Ventana_Borra(v);
        OpenGL_Libera();
    }
    void Inicia(IDCOpenGL& d, TColorIG fondo) {
        DString error;
        ASSERT_TRUE(d.SetWindow(v, -1, fondo, TRectIG(0, 0, W, H), 1024, error, "")) << error.c_str();
        d.SetDepthTest(false);
        d.Set2D();
    }

    plat::TVentana* v = nullptr;
    std::unique_ptr<IDCOpenGL> gl;
    IDC dc;
};

// A flat rectangle in screen pixels in the current colour.
void Rectangulo(float x0, float y0, float x1, float y1) {
    TFuncionesGL& f = *Funciones_GL();
    const GLfloat p[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glVertexPointer(2, GL_FLOAT, 0, p);
    f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    f.glDisableClientState(GL_VERTEX_ARRAY);
}

// The frame in the window's back buffer, read into a top-down 32-bit picture.
bool Lee_Frame(IDCOpenGL& d, TDibIG& out) {
    return out.Crea(W, -H, 32) && d.CopiaA_Dib(out);
}

// Every pixel of the region (y downwards) within one step of the surface's channels of the colour.
::testing::AssertionResult Region_Es(IDCOpenGL& d, const TDibIG& dib, int x0, int y0, int x1, int y1,
                                     TColorIG c) {
    TFuncionesGL& f = *Funciones_GL();
    int paso[3];
    const EGLint atributos[3] = {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE};
    for (int i = 0; i < 3; ++i) {
        EGLint bits = 8;
        f.eglGetConfigAttrib(d.display, d.config, atributos[i], &bits);
        paso[i] = bits >= 8 ? 1 : 1 << (8 - bits);
    }
    for (int y = y0; y < y1; ++y) {
        const uint8_t* fila = dib.GetBits() + static_cast<int64_t>(y) * dib.LineSizeBytes();
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = fila + x * 4;  // blue, green, red
            if (std::abs(p[2] - c.Red()) > paso[0] || std::abs(p[1] - c.Green()) > paso[1] ||
                std::abs(p[0] - c.Blue()) > paso[2])
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(p[2])
                                                     << "," << int(p[1]) << "," << int(p[0]);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(IDCOpenGLVentana, FlatColourThroughTheDrawingContextIsPresented) {
    const TColorIG fondo(0, 0, 200), colores[2] = {TColorIG(255, 128, 0, 255), TColorIG(40, 220, 90, 255)};
    dc.SetViewSize(W, H);
    IDCOpenGL* primero = nullptr;
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(dc.BeginPaintDBuffer(nullptr, v, 3, true));
        DString error;
        ASSERT_TRUE(dc.BeginOpenGL("", error)) << error.c_str();
        dc.gl_activo = true;
        EXPECT_EQ(IDC::GetOpenGL_Mode(), 1);
        IDCOpenGL* d = dc.GetOpenGL();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->modo, MODO_GL_VENTANA);
        EXPECT_EQ(d->viewport, TRectIG(0, 0, W, H));
        // The window's driver is kept from frame to frame.
        if (frame == 0) primero = d;
        EXPECT_EQ(d, primero);

        d->ClearColor(fondo);
        d->SetColor(colores[frame]);
        Rectangulo(10, 8, 40, 30);
        TDibIG leido;
        ASSERT_TRUE(Lee_Frame(*d, leido));
        EXPECT_TRUE(Region_Es(*d, leido, 10, 8, 40, 30, colores[frame])) << frame;
        EXPECT_TRUE(Region_Es(*d, leido, 0, 0, W, 8, fondo)) << frame;
        EXPECT_TRUE(Region_Es(*d, leido, 0, 30, W, H, fondo)) << frame;
        EXPECT_TRUE(Region_Es(*d, leido, 40, 0, W, H, fondo)) << frame;

        dc.EndPaintDBuffer(nullptr);
        EXPECT_FALSE(dc.gl_activo);
        EXPECT_EQ(g_swaps, frame + 1);
        EXPECT_EQ(g_swap_ok, EGL_TRUE);
    }
    int ancho = 0, alto = 0;
    ASSERT_TRUE(plat::Ventana_Tamano(v, ancho, alto));
    EXPECT_EQ(ancho, W);
    EXPECT_EQ(alto, H);
}

TEST_F(IDCOpenGLVentana, AViewportZoneKeepsTheDrawingInItsRectangleTillItIsRestored) {
    // The whole of the device square, once in a zone (a map gadget below a toolbar, rows from the
    // top) and once after the zone is given back.
    gl = std::make_unique<IDCOpenGL>();
    const TColorIG fondo(0, 0, 200), zona(255, 128, 0, 255), todo(40, 220, 90, 255);
    Inicia(*gl, fondo);
    gl->BeginPaint();
    gl->ClearColor(fondo);
    TFuncionesGL& f = *Funciones_GL();
    f.glMatrixMode(GL_PROJECTION);
    f.glLoadIdentity();
    f.glMatrixMode(GL_MODELVIEW);
    f.glLoadIdentity();
    gl->SetViewport_Zona(TRectIG(10, 8, 40, 30), false);
    gl->SetColor(zona);
    Rectangulo(-1, -1, 1, 1);
    TDibIG leido;
    ASSERT_TRUE(Lee_Frame(*gl, leido));
    EXPECT_TRUE(Region_Es(*gl, leido, 10, 8, 40, 30, zona));
    EXPECT_TRUE(Region_Es(*gl, leido, 0, 0, W, 8, fondo));
    EXPECT_TRUE(Region_Es(*gl, leido, 0, 30, W, H, fondo));
    EXPECT_TRUE(Region_Es(*gl, leido, 0, 0, 10, H, fondo));
    EXPECT_TRUE(Region_Es(*gl, leido, 40, 0, W, H, fondo));
    gl->Restaura_Viewport();
    gl->SetColor(todo);
    Rectangulo(-1, -1, 1, 1);
    ASSERT_TRUE(Lee_Frame(*gl, leido));
    EXPECT_TRUE(Region_Es(*gl, leido, 0, 0, W, H, todo));
    gl->EndPaint();
}

TEST_F(IDCOpenGLVentana, ReleasedSurfaceIsMadeAgainForTheNextFrame) {
    gl = std::make_unique<IDCOpenGL>();
    const TColorIG blanco(255, 255, 255), verde(0, 160, 0);
    Inicia(*gl, blanco);
    EXPECT_EQ(gl->bits_superficie >= 16, true) << gl->bits_superficie;
    gl->BeginPaint();
    gl->EndPaint();
    gl->LiberaSuperficie();
    EXPECT_EQ(gl->surface, nullptr);

    gl->BeginPaint();
    ASSERT_NE(gl->surface, nullptr);
    gl->ClearColor(verde);
    TDibIG leido;
    ASSERT_TRUE(Lee_Frame(*gl, leido));
    EXPECT_TRUE(Region_Es(*gl, leido, 0, 0, W, H, verde));
    gl->EndPaint();
    EXPECT_EQ(g_swaps, 2);
    EXPECT_EQ(g_swap_ok, EGL_TRUE);
}

TEST_F(IDCOpenGLVentana, MinimisedWindowFails) {
    gl = std::make_unique<IDCOpenGL>();
    DString error;
    EXPECT_FALSE(gl->SetWindow(v, 16, TColoresIG::F_Black(), TRectIG(0, 0, 320, 0), 1024, error, ""));
    EXPECT_STREQ(error.c_str(), "Error in IDCOpenGL::SetWindow, minimized window!");
    // Refused before a window surface of no pixels is made.
    EXPECT_EQ(gl->surface, nullptr);
    EXPECT_EQ(gl->context, nullptr);
}

TEST_F(IDCOpenGLVentana, WindowContextKeepsTheTextureNamesItFinds) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(16, 16, 16, 565));
    d.SetAllPixels(TColoresIG::F_Yellow());
    auto otro = std::make_unique<IDCOpenGL>();
    DString error;
    ASSERT_TRUE(otro->SetDC(nullptr, -1, TColoresIG::F_White(), TRectIG(0, 0, 8, 8), 1024, error,
                            MODO_GL_PBUFFER, ""))
        << error.c_str();
    ASSERT_TRUE(otro->BindTextura(d, false, false));
    const uint32_t nombre = d.textura;
    const intptr_t serial = d.textura_hook;

    gl = std::make_unique<IDCOpenGL>();
    Inicia(*gl, TColoresIG::F_White());
    ASSERT_NE(gl->serial_contexto, serial);
    ASSERT_TRUE(gl->BindTextura(d, false, false));
    EXPECT_EQ(d.textura, nombre);
    EXPECT_EQ(d.textura_hook, serial);
    EXPECT_EQ(static_cast<uint32_t>(gl->textura_bound), nombre);
    gl.reset();
    otro.reset();
}

}  // namespace
