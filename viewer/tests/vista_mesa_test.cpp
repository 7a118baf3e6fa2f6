// The view's matrices loaded into Mesa's OpenGL ES 1 (software, headless) draw a point where the
// context says it falls on the screen.
#include <gtest/gtest.h>

#include "graphics/opengl/idc_opengl.h"
#include "graphics/tests/mesa_prueba.h"
#include "viewer/tests/vista_prueba.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QUORV_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QUORV_LSAN 1
#endif
#endif

namespace {

// Mesa keeps allocations for the life of the process once its driver is loaded: what is made
// while it is in use is left out of the leak check, the rest of the tests keep it.
void Sin_Control_Fugas(bool sin) {
#ifdef QUORV_LSAN
    if (sin)
        __lsan_disable();
    else
        __lsan_enable();
#else
    (void)sin;
#endif
}

class VistaMesa : public VistaPrueba {
  protected:
    static void SetUpTestSuite() { Usa_Mesa_Sin_Pantalla(); }
    void SetUp() override {
        VistaPrueba::SetUp();
        Sin_Control_Fugas(true);
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
    }
    void TearDown() override {
        gl.reset();
        OpenGL_Libera();
        Sin_Control_Fugas(false);
        VistaPrueba::TearDown();
    }
    std::unique_ptr<IDCOpenGL> gl = std::make_unique<IDCOpenGL>();
};

TEST_F(VistaMesa, TheSameMatricesDrawAPointWhereTheContextPlacesIt) {
    const struct {
        int modo;
        float rotacion, inclinacion;
        TPointIG ancla;
    } casos[] = {{1, 0.3f, 0.8f, {0, 0}}, {2, -0.7f, 1.0f, {300, 500}}, {0, 0.5f, 0, {0, 0}}};
    DString error;
    ASSERT_TRUE(
        gl->SetDC(nullptr, -1, TColorIG(0, 0, 0), TRectIG(0, 0, W, H), 1024, error, MODO_GL_PBUFFER, ""))
        << error.c_str();
    TFuncionesGL& f = *Funciones_GL();
    for (const auto& c : casos) {
        Coloca(vector3D(20000, 30000, 0), 2.0f, c.rotacion, c.inclinacion, c.modo);
        if (c.ancla.x) {
            dc().Set_Pixel_Ancla(c.ancla);
            ASSERT_TRUE(dc().Recalcula_Matrices());
        }
        const vector3D puntos[] = {dc().Objetivo + vector3D(30, 40, c.modo == 2 ? 25 : 0),
                                   dc().Objetivo + vector3D(-60, 10, 0), dc().Objetivo + vector3D(5, -45, 0)};
        for (const vector3D& p : puntos) {
            vector2D esperado;
            ASSERT_TRUE(dc().Proy_a_Pantalla(p, esperado));
            gl->BeginPaint();
            gl->ClearColor(TColorIG(0, 0, 0));
            GLfloat m[16];
            f.glMatrixMode(GL_PROJECTION);
            dc().Matriz_Proyeccion.A_Floats_GL(m);
            f.glLoadMatrixf(m);
            f.glMatrixMode(GL_MODELVIEW);
            // Projected metres are large: the view matrix is applied in doubles to the point's
            // offset from the target, as painters hand points relative to an origin.
            TMatriz4 vista = dc().Matriz_Vista, t;
            vista *= t.Traslacion(dc().Objetivo);
            vista.A_Floats_GL(m);
            f.glLoadMatrixf(m);
            f.glDisable(GL_DEPTH_TEST);
            f.glColor4f(1, 0, 0, 1);
            const vector3D d = p - dc().Objetivo;
            const GLfloat v[3] = {static_cast<GLfloat>(d.x), static_cast<GLfloat>(d.y),
                                  static_cast<GLfloat>(d.z)};
            f.glEnableClientState(GL_VERTEX_ARRAY);
            f.glVertexPointer(3, GL_FLOAT, 0, v);
            f.glDrawArrays(GL_POINTS, 0, 1);
            f.glDisableClientState(GL_VERTEX_ARRAY);
            gl->EndPaint();
            TDibIG dib;
            ASSERT_TRUE(dib.Crea(W, -H, 16, 565));
            ASSERT_TRUE(gl->CopiaA_Dib(dib));
            int n = 0;
            double sx = 0, sy = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    TColorIG px;
                    px.Lee16bits_565(static_cast<uint16_t>(dib.GetPixelIndex(x, y)));
                    if (px.Red() > 128) {
                        ++n;
                        sx += x + 0.5;
                        sy += y + 0.5;
                    }
                }
            ASSERT_GE(n, 1) << c.modo;
            EXPECT_NEAR(sx / n, esperado.x, 1.0) << c.modo;
            EXPECT_NEAR(sy / n, esperado.y, 1.0) << c.modo;
        }
    }
}

}  // namespace
