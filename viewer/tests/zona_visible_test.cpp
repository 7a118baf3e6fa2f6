// The depth limit and clipping planes of the visible area, and the OpenGL 3D begin, layer, end and
// per-object operations on the recording OpenGL table.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw/ventana.h"
#include "viewer/tests/vista_gl_prueba.h"
#include "viewer/view/cielo.h"

namespace {

// A quadrilateral seen from a camera at a height: near edge at y = 0, far edge far away.
void Cuadrilatero(IDCcoord& dc, double lejos) {
    // Corners 0 and 1 form the far edge and 2 and 3 the near one. The tests rely on this order
    // when they read the limited depth from the first two.
    dc.Esquinas_Ampliadas[0] = vector2D::XY(-100, lejos);
    dc.Esquinas_Ampliadas[1] = vector2D::XY(100, lejos);
    dc.Esquinas_Ampliadas[2] = vector2D::XY(100, 0);
    dc.Esquinas_Ampliadas[3] = vector2D::XY(-100, 0);
}

// The limit is 20 x max(100, eye height - ground height): an eye at 50 m gives 2000, one at 500 m
// gives 10000, and the same eye over ground at 300 m gives 20 x 200 = 4000.
TEST_F(VistaPrueba, ADeepViewIsCutAtTwentyTimesTheEyeHeight) {
    struct {
        double altura_ojo, suelo, lejos, profundidad;
    } casos[] = {
        {50, 0, 50000, 2000},  // below 100 m counts as 100
        {500, 0, 50000, 10000},
        {500, 300, 50000, 4000},  // above the ground under it
        {500, 0, 3000, 3000},     // shallower than the limit: unchanged
    };
    for (const auto& c : casos) {
        dc().Set_Modo_3D(1);
        // The eye is written straight into the context without rebuilding the matrices, so the
        // expected depths depend only on these round numbers.
        dc().Ojo = vector3D(0, -200, c.altura_ojo);
        Cuadrilatero(dc(), c.lejos);
        dc().Ajusta_Profundidad(static_cast<float>(c.suelo));
        // The depth counts from the near edge at y = 0, not from the eye at y = -200, so the far
        // corners' y is the depth itself.
        EXPECT_NEAR(dc().Esquinas_Ampliadas[0].y, c.profundidad, 1e-6) << c.altura_ojo;
        EXPECT_NEAR(dc().Esquinas_Ampliadas[1].y, c.profundidad, 1e-6) << c.altura_ojo;
        // The bounding box has to follow the shortened corners.
        EXPECT_NEAR(dc().Caja_Ampliada.ymax, c.profundidad, 1e-6);
        // In mode 1 the clipping planes are 1 and 1000 for all of these depths; only relief mode,
        // tested below, derives them from the view.
        EXPECT_EQ(dc().Plano_Lejano, 1000.0f);
        EXPECT_EQ(dc().Plano_Cercano, 1.0f);
    }
    // Nothing in 2D.
    dc().Set_Modo_3D(0);
    Cuadrilatero(dc(), 50000);
    dc().Ajusta_Profundidad(0);
    EXPECT_EQ(dc().Esquinas_Ampliadas[0].y, 50000);
}

// In the first case the eye is sqrt(50² + 50²) = 70.71 m from the base point, so the near plane is
// 35.36. In the second, half of 2500 m would be 1250, but the target is only 14.14 m away and caps
// it at 11.31. In the third, half of 0.02 m is raised to 0.05.
TEST_F(VistaPrueba, ReliefClippingPlanesFollowTheLimitedDepth) {
    struct {
        vector3D ojo, objetivo, base;
        float distancia;
        float lejano, cercano;
    } casos[] = {
        // Far plane: max(depth 2000, 2 x max(100, 300)); near: half the way to the base point.
        {{0, -200, 50}, {0, 0, 0}, {0, -150, 0}, 300, 2000, 35.3553391f},
        // Near plane never beyond 0.8 x the eye-target distance when that exceeds 10 m.
        {{0, -2000, 1500}, {0, -1990, 1490}, {0, 0, 0}, 300, 30000, 0.8f * 14.1421356f},
        // Never below 0.05 m.
        {{0, 0, 0.02}, {0, 0, 0.01}, {0, 0, 0}, 5, 2000, 0.05f},
    };
    for (const auto& c : casos) {
        dc().Set_Modo_3D(2);
        dc().Ojo = c.ojo;
        dc().Objetivo = c.objetivo;
        dc().Distancia = c.distancia;
        dc().Punto_Base3D = c.base;
        // The far edge lies beyond every limit, so the depth is always the cut one: 2000, 20 x
        // 1500 = 30000, and 2000 again for an eye almost on the ground.
        Cuadrilatero(dc(), 1e6);
        dc().Ajusta_Profundidad(0);
        EXPECT_NEAR(dc().Plano_Lejano, c.lejano, 1e-2) << c.ojo.z;
        EXPECT_NEAR(dc().Plano_Cercano, c.cercano, 1e-4) << c.ojo.z;
    }
}

TEST_F(VistaPrueba, WithoutAProjectionTheVisibleAreaIsNotComputed) {
    Coloca(vector3D(0, 0, 0), 1.0f, 0, 0.8f, 1);
    // A marker value: it must still be there after both calls have refused.
    dc().Esquinas_Visibles[0] = vector2D::XY(7, 7);
    EXPECT_FALSE(dc().Calcula_Zona_Visible());
    EXPECT_FALSE(dc().Ajusta_Zona_Visible_Alturas(0, 100));
    EXPECT_EQ(dc().Esquinas_Visibles[0].x, 7);
}

// A map context with an OpenGL driver on the recording table.
class Vista3DGL : public VistaGLPrueba<VistaPrueba> {
  protected:
    // Goes through the recorded calls in order and lets the last one win: 1 for enabled, 0 for
    // disabled, -1 if the capability was never switched. Calls without arguments are passed over
    // before their first argument is read.
    int Estado(GLenum cap) const {
        int e = -1;
        for (const TLlamadaGL& l : falso.llamadas)
            if (!l.args.empty() && l.args[0] == cap) {
                if (l.nombre == "glEnable") e = 1;
                if (l.nombre == "glDisable") e = 0;
            }
        return e;
    }
};

TEST_F(Vista3DGL, LayersStartThreeDRenderingSlightlyInFrontOfEachOther) {
    gl_->Set_Modo_3D(1);
    gl_->Inclinacion = 0.8f;
    gl_->Centra_En_Punto3D(vector3D(0, 0, 0), nullptr, 1.0f, nullptr);
    ASSERT_TRUE(gl_->Recalcula_Matrices());
    // Kept from before the layer starts, as the reference for the shifted matrix loaded into the
    // driver.
    const double p22 = gl_->Matriz_Proyeccion.m[2][2];
    ASSERT_TRUE(gl_->Inicia_3D_Capa(2));
    EXPECT_TRUE(gl_->GL3D_Activo);
    EXPECT_TRUE(gl_->Transformacion_GL);
    // Each layer number is worth -0.03, so layer 2 gives -0.06 and layer 3, further down, -0.09.
    EXPECT_FLOAT_EQ(gl_->Desfase_Profundidad_GL, -0.06f);
    EXPECT_EQ(falso.Cuenta("glPushMatrix"), 1);
    // The projection loaded has its depth row moved by the offset.
    std::vector<TLlamadaGL> cargas = falso.De("glLoadMatrixf");
    ASSERT_FALSE(cargas.empty());
    bool vista = false;
    // Element 10 of the 16 loaded values is the third diagonal one, m[2][2], in row or column
    // order alike. The offset is subtracted from it, so it grows by 0.06; the tolerance allows for
    // the conversion to float.
    for (const TLlamadaGL& l : cargas)
        if (l.datos.size() == 16 && std::fabs(l.datos[10] - (p22 + 0.06)) < 1e-5) vista = true;
    EXPECT_TRUE(vista);
    // The same layer again changes nothing; another layer pops and restarts.
    falso.Limpia();
    ASSERT_TRUE(gl_->Inicia_3D_Capa(2));
    EXPECT_TRUE(falso.llamadas.empty());
    ASSERT_TRUE(gl_->Inicia_3D_Capa(3));
    EXPECT_EQ(falso.Cuenta("glPopMatrix"), 1);
    EXPECT_EQ(falso.Cuenta("glPushMatrix"), 1);
    EXPECT_FLOAT_EQ(gl_->Desfase_Profundidad_GL, -0.09f);
    // While the driver applies the matrices, conversions go through the total matrix.
    vector2D p;
    EXPECT_TRUE(gl_->Proy_a_Pantalla(vector3D(0, 0, 0), p));
    // The target projects to the middle column of the 200 pixel wide context.
    EXPECT_NEAR(p.x, 100, 0.5);
    gl_->Fin_3D_GL();
    EXPECT_FALSE(gl_->GL3D_Activo);
    EXPECT_FALSE(gl_->Transformacion_GL);
    // One pop came from the change to layer 3 and one from this end. Together they match the two
    // pushes, the first of which was recorded before the list was cleared.
    EXPECT_EQ(falso.Cuenta("glPopMatrix"), 2);
}

TEST_F(Vista3DGL, FogOnlyWithAHorizon) {
    // The first row meets all three conditions for fog; each of the others breaks just one: the
    // tilt, the caller's permission or the setting.
    struct {
        float inclinacion;
        bool permitida;
        int ajuste;
        int niebla;
    } casos[] = {{1.0f, true, 1, 1}, {0.05f, true, 1, 0}, {1.0f, false, 1, 0}, {1.0f, true, 0, 0}};
    for (const auto& c : casos) {
        Config()->Use_3D_Fog = c.ajuste;
        gl_->Set_Modo_3D(1);
        gl_->Inclinacion = c.inclinacion;
        gl_->Centra_En_Punto3D(vector3D(0, 0, 0), nullptr, 1.0f, nullptr);
        ASSERT_TRUE(gl_->Recalcula_Matrices());
        gl_->Color_Horizonte = TColorIG(10, 20, 30);
        // Cleared so that Estado sees only what this start does. Where fog is off it must be
        // disabled explicitly, since an untouched state would read -1.
        falso.Limpia();
        ASSERT_TRUE(gl_->Inicia_3D_GL(0, c.permitida));
        EXPECT_EQ(Estado(GL_FOG), c.niebla) << c.inclinacion << " " << c.permitida << " " << c.ajuste;
        if (c.niebla) {
            for (const TLlamadaGL& l : falso.De("glFogf")) {
                if (l.args[0] == GL_FOG_START) {
                    // Fog begins halfway to the far plane and is complete at it: with a far plane
                    // of 1000, from 500 to 1000.
                    EXPECT_FLOAT_EQ(l.args[1], gl_->Plano_Lejano / 2);
                }
                if (l.args[0] == GL_FOG_END) {
                    EXPECT_FLOAT_EQ(l.args[1], gl_->Plano_Lejano);
                }
            }
        }
        gl_->Fin_3D_GL();
    }
}

TEST_F(Vista3DGL, PerObjectTransformsNestOneLevelAndRestore) {
    gl_->Set_Modo_3D(1);
    gl_->Inclinacion = 0.5f;
    gl_->Centra_En_Punto3D(vector3D(0, 0, 0), nullptr, 1.0f, nullptr);
    ASSERT_TRUE(gl_->Recalcula_Matrices());
    ASSERT_TRUE(gl_->Inicia_3D_GL(0, false));
    // A copy taken before the object's transform, to check what is put back after it.
    const TMatriz4 total = gl_->proyeccion;
    TMatriz3 m;
    m.Traslacion(vector2D::XY(10, 0));
    falso.Limpia();
    gl_->Inicia_Transformacion_Objeto(m, 0, 0, 1);
    EXPECT_EQ(falso.Cuenta("glPushMatrix"), 1);
    vector2D a, b;
    // Asked while the transform is active, so the object's own (0, 0, 0) stands for the world
    // point 10 m to the east.
    ASSERT_TRUE(gl_->Proy_a_Pantalla(vector3D(0, 0, 0), a));
    gl_->Fin_Transformacion_Objeto();
    EXPECT_EQ(falso.Cuenta("glPopMatrix"), 1);
    ASSERT_TRUE(gl_->Proy_a_Pantalla(vector3D(10, 0, 0), b));
    // The object's origin was drawn where the world point (10, 0) is.
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    // Exact equality: the total matrix must come back bit for bit, or rounding would build up from
    // one object to the next.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(gl_->proyeccion.m[i][j], total.m[i][j]);
}

TEST_F(Vista3DGL, AThreeDPointSymbolGoesToTheDriverAtItsScale) {
    gl_->Set_Modo_3D(1);
    gl_->Inclinacion = 0.5f;
    gl_->Centra_En_Punto3D(vector3D(0, 0, 0), nullptr, 2.0f, nullptr);
    ASSERT_TRUE(gl_->Recalcula_Matrices());
    TDibIG icono;
    ASSERT_TRUE(icono.Crea(8, 8, 32));
    falso.Limpia();
    Pinta_Punto_3D(*gl_, vector3D(10.7, -3.2, 4.9), icono, 0);
    const std::vector<TLlamadaGL> t = falso.De("glTranslatef");
    ASSERT_FALSE(t.empty());
    // Truncation goes towards zero, so -3.2 becomes -3 and not -4.
    EXPECT_EQ(t[0].args, (std::vector<double>{10, -3, 4}));  // truncated to whole metres
    const std::vector<TLlamadaGL> e = falso.De("glScalef");
    ASSERT_FALSE(e.empty());
    // The symbol is scaled by the inverse of the row's scale, to offset the enlargement by the
    // view.
    EXPECT_NEAR(e[0].args[0], 1 / gl_->Escala_Fila(0), 1e-4);
    // Nothing without a driver.
    Pinta_Punto_3D(dc(), vector3D(0, 0, 0), icono, 0);
}

TEST_F(VistaPrueba, AWindowGivesTheContextItsSizeAndThePanTool) {
    plat::TVentana* v = plat::Ventana_Crea_Headless(120, 90);
    ASSERT_NE(v, nullptr);
    IDC_ZazadoROR ror;
    // Starts with another tool, so that the change to panning can only come from Set_Ventana.
    ror.modo_configurado = HERRAMIENTA_CAJA_ZOOM;
    ror.Set_Ventana(v);
    EXPECT_EQ(ror.modo_configurado, HERRAMIENTA_PANEO);
    // The size is read from the window by this separate call.
    ror.Actualiza_Tamano_Ventana();
    EXPECT_EQ(ror.view_ancho, 120);
    EXPECT_EQ(ror.view_alto, 90);
    EXPECT_EQ(ror.Rect_Vista(), TRectIG(0, 0, 120, 90));
    // The context is closed before the window it was given is deleted.
    ror.Cerrar();
    plat::Ventana_Borra(v);
}

TEST_F(VistaPrueba, WithoutADriverThreeDRenderingDoesNothing) {
    EXPECT_FALSE(dc().Inicia_3D_GL(0, true));
    EXPECT_FALSE(dc().Inicia_3D_Capa(1));
    // An end without a start must be accepted and leave the flag clear.
    dc().Fin_3D_GL();
    EXPECT_FALSE(dc().GL3D_Activo);
    // Per-object transforms fall back to the plane matrix.
    Coloca(vector3D(0, 0, 0), 1.0f, 0, 0, 0);
    TMatriz3 m;
    m.Traslacion(vector2D::XY(5, 0));
    vector2D a, b;
    // Moves the object's origin 5 m to the east without any driver matrix, so it must fall on the
    // same pixel as the world point (5, 0) does once the transform has ended.
    dc().Inicia_Transformacion_Objeto(m, 0, 0, 1);
    ASSERT_TRUE(dc().Proy_a_Pantalla(vector3D(0, 0, 0), a));
    dc().Fin_Transformacion_Objeto();
    ASSERT_TRUE(dc().Proy_a_Pantalla(vector3D(5, 0, 0), b));
    EXPECT_NEAR(a.x, b.x, 1e-9);
}

}  // namespace
