// Operations that change the view: zoom limits, drags and what they mark, tilt limits, the
// minimum camera distance, the recentring time, autozoom and zoom about a point.
#include <gtest/gtest.h>

#include <cmath>

#include "viewer/tests/vista_prueba.h"

namespace {

TEST_F(VistaPrueba, ZoomStopsAtTheConfiguredLimitsAndFlagsIt) {
    Coloca(vector3D(0, 0, 0), 1.0f, 0, 0, 0);
    struct {
        float factor;
        float escala;
        bool alejado, acercado;
    } casos[] = {
        {100.0f, 50.0f, false, true},  // beyond "Max_Zoom_In"
        {0.5f, 25.0f, false, false},   // back within the range clears the flag
        {1e-9f, 2e-05f, true, false},  // beyond "Max_Zoom_Out"
        {2.0f, 4e-05f, false, false},
    };
    for (const auto& c : casos) {
        dc().Zoom_Factor(c.factor, nullptr);
        EXPECT_FLOAT_EQ(dc().Escala, c.escala) << c.factor;
        EXPECT_EQ(dc().En_Zoom_Max_Alejado, c.alejado) << c.factor;
        EXPECT_EQ(dc().En_Zoom_Max_Acercado, c.acercado) << c.factor;
        EXPECT_DOUBLE_EQ(dc().Escala_Guardada, dc().Escala);
    }
    // Limits from the settings; without the limit both flags clear.
    Config()->Max_Zoom_In = 10.0f;
    dc().Zoom_Factor(1e9f, nullptr);
    EXPECT_FLOAT_EQ(dc().Escala, 10.0f);
    dc().Limita_Zoom = false;
    dc().Zoom_Factor(2.0f, nullptr);
    EXPECT_FALSE(dc().En_Zoom_Max_Acercado);
    EXPECT_FLOAT_EQ(dc().Escala, 20.0f);
}

TEST_F(VistaPrueba, TheCameraComesNoCloserThanTenMetres) {
    Coloca(vector3D(0, 0, 0), 1.0f, 0, 0.5f, 1);
    dc().Limita_Zoom = false;
    dc().Zoom_Factor(1000.0f, nullptr);
    EXPECT_FLOAT_EQ(dc().Distancia, 10.0f);
    // The scale then follows from the distance: (720 / 2) / (tan 30 x 10).
    EXPECT_NEAR(dc().Escala, 360.0 / (std::tan(M_PI / 6) * 10), 1e-3);
    EXPECT_NEAR(vector3D::Distancia(dc().Ojo, dc().Objetivo), 10.0, 1e-4);
}

TEST_F(VistaPrueba, SmallDragsDoNotMarkTheViewAsMoved) {
    Coloca(vector3D(0, 0, 0), 1.0f, 0, 0, 0);
    struct {
        int dx;
        bool movida;
    } casos[] = {{5, false}, {6, true}};
    for (const auto& c : casos) {
        dc().Cambios_Vista = 0;
        dc().Pulsa(TPointIG(100, 100), 0);
        dc().Mueve(TPointIG(100 + c.dx, 100 + c.dx), true, 0, false, GetTickCountAdv());
        EXPECT_EQ(dc().Cambios_Vista != 0, c.movida) << c.dx;
        EXPECT_TRUE(dc().Arrastrando);
        EXPECT_TRUE(dc().Arrastre_En_Curso());
        dc().Cambios_Vista = 0;
        dc().Suelta(TPointIG(100 + c.dx, 100 + c.dx), 3, false);
        EXPECT_FALSE(dc().Arrastrando);
        EXPECT_EQ(dc().Cambios_Vista, 0) << c.dx;  // at the end only offsets above 20 count
    }
    // Three moves of 7 pixels: 21 at the release.
    dc().Pulsa(TPointIG(0, 0), 0);
    for (int i = 1; i <= 3; ++i) dc().Mueve(TPointIG(7 * i, 0), true, 0, false, GetTickCountAdv());
    dc().Cambios_Vista = 0;
    dc().Suelta(TPointIG(21, 0), 3, false);
    EXPECT_EQ(dc().Cambios_Vista, 3);
    // The target moved against the drags: 5 + 6 + 21 px to the right at 1 px/m, 32 m west.
    EXPECT_NEAR(dc().Objetivo.x, -32, 1e-4);
    EXPECT_NEAR(dc().Objetivo.y, 11, 1e-4);  // and the first two went 11 px down: 11 m north
}

TEST_F(VistaPrueba, TiltStaysWithinItsLimitsAndTwoDOnlyTurns) {
    Coloca(vector3D(0, 0, 0), 1.0f, 0, 0.5f, 1);
    dc().Rota_Vista(vector2D::XY(0, 1000), false);  // 3.3 rad by pixels
    EXPECT_FLOAT_EQ(dc().Inclinacion, 1.39f);
    dc().Rota_Vista(vector2D::XY(0, -3000), false);
    EXPECT_FLOAT_EQ(dc().Inclinacion, 0.0f);
    EXPECT_EQ(dc().Cambios_Vista & 12, 12);
    dc().Rota_Vista(vector2D::XY(0.25, 0.5), true);
    EXPECT_FLOAT_EQ(dc().Inclinacion, 0.5f);
    EXPECT_FLOAT_EQ(dc().Rotacion, 0.25f);

    Coloca(vector3D(0, 0, 0), 1.0f, 0, 0, 0);
    dc().Rota_Vista(vector2D::XY(300, 300), false);  // by pixels: the rotation only
    EXPECT_FLOAT_EQ(dc().Rotacion, 1.0f);
    EXPECT_FLOAT_EQ(dc().Inclinacion, 0.0f);
    dc().Rota_Vista(vector2D::XY(1, 1), true);  // by angles: nothing in 2D
    EXPECT_FLOAT_EQ(dc().Rotacion, 1.0f);
}

TEST_F(VistaPrueba, TimeToRecenterSetsWhenTheMovingMapMayRecentre) {
    TTempsUTC ahora;
    ahora.Set_Ahora();
    struct {
        int ajuste;
        double segundos;
    } casos[] = {{10, 10}, {-1, 100000}, {0, 0}, {25, 25}};
    for (const auto& c : casos) {
        Config()->Time_To_Recenter = c.ajuste;
        dc().Marca_Vista_Movida(2);
        EXPECT_NEAR((dc().Hora_Recentrado - ahora).segundos, c.segundos, 1e-3) << c.ajuste;
    }
    dc().Cambios_Vista = 0;
    dc().Marca_Vista_Movida(1);
    EXPECT_EQ(dc().Cambios_Vista, 3);
    dc().Marca_Vista_Movida(8);
    EXPECT_EQ(dc().Cambios_Vista, 11);
}

TEST_F(VistaPrueba, AutozoomFollowsTheSpeed) {
    bool vuelo = true;
    EXPECT_EQ(dc().Escala_Autozoom(10, vuelo, 0), -1.0f);  // only in on-road mode 1
    EXPECT_FALSE(vuelo);
    Config()->OffRoadOnRoadMode = 1;
    struct {
        int modo;
        float v, altura;
        float escala;
        bool vuelo;
    } casos[] = {
        {0, 50 / 3.6f, 0, 1.0f / (2.77778f * 50 * 0.01f), false},  // about 0.72 px/m
        {0, 1.0f, 0, 1.0f, false},                                 // slow: at least 1 m per pixel
        {1, 100 / 3.6f, 0, 1.0f, false},                           // 3D: 1 m per pixel at 100 km/h
        {0, 30.0f, 20000, 1.0f / 200, true},                       // flying high
        {0, -0.6f, 0, -1.0f, false},
    };
    for (const auto& c : casos) {
        dc().Set_Modo_3D(c.modo);
        EXPECT_NEAR(dc().Escala_Autozoom(c.v, vuelo, c.altura), c.escala, 1e-4) << c.v;
        EXPECT_EQ(vuelo, c.vuelo);
    }
    Config()->Autozoom_MovingMap = 0;
    EXPECT_EQ(dc().Escala_Autozoom(10, vuelo, 0), -1.0f);
}

TEST_F(VistaPrueba, ZoomAboutAPointKeepsThatPoint) {
    Coloca(vector3D(5000, 7000, 0), 0.5f, 0.5f, 0, 0);
    const TPointIG p(150, 600);
    vector2D antes, despues;
    ASSERT_TRUE(dc().Pantalla_a_Proy(vector2D::XY(p.x, p.y), antes));
    dc().Zoom_Punto(0.5f, &p, true);
    ASSERT_TRUE(dc().Recalcula_Matrices());
    EXPECT_NEAR(dc().Escala, 1.0f, 1e-5);
    ASSERT_TRUE(dc().Pantalla_a_Proy(vector2D::XY(p.x, p.y), despues));
    // Within the pixel that the truncated zoom rectangle can shift it by.
    EXPECT_NEAR(antes.x, despues.x, 1.0 / dc().Escala);
    EXPECT_NEAR(antes.y, despues.y, 1.0 / dc().Escala);
}

TEST_F(VistaPrueba, CentringOnAPointPlacesTheAnchorAndRepaints) {
    dc().repintados = 0;
    const TPointIG pixel(100, 200);
    const TOpcionesRepinta ya(0, 1, 0);
    ASSERT_TRUE(dc().Centra_En_Punto3D(vector3D(10, 20, 30), &pixel, 2.0f, &ya));
    EXPECT_EQ(dc().Pixel_Ancla, pixel);
    EXPECT_EQ(dc().Objetivo.z, 0);  // flat outside relief mode
    EXPECT_FLOAT_EQ(dc().Escala, 2.0f);
    EXPECT_EQ(dc().repintados, 1);
    EXPECT_TRUE(dc().ultimas_opciones.pinta_ya);
    ASSERT_TRUE(dc().Centra_En_Punto3D(vector3D(10, 20, 30), nullptr, -1, nullptr));
    EXPECT_EQ(dc().Pixel_Ancla, TPointIG(W / 2, H / 2));
    EXPECT_FLOAT_EQ(dc().Escala, 2.0f);
    // The device variant asks its host, unless told not to repaint, and never with the display off.
    IDC_ZazadoROR ror;
    int llamadas = 0;
    bool inmediato = false;
    struct Ctx {
        int* n;
        bool* i;
    } ctx{&llamadas, &inmediato};
    ror.Set_Callback_Repinta(
        [](void* c, bool i) {
            ++*static_cast<Ctx*>(c)->n;
            *static_cast<Ctx*>(c)->i = i;
        },
        &ctx);
    ror.Repinta(nullptr);
    EXPECT_EQ(llamadas, 1);
    EXPECT_FALSE(inmediato);
    const TOpcionesRepinta no(0, 1, 1);
    ror.Repinta(&no);
    EXPECT_EQ(llamadas, 1);
    Avanza(123);
    ror.Repinta(&ya);
    EXPECT_TRUE(inmediato);
    EXPECT_EQ(ror.Tick_Repinta, GetTickCountAdv());
    Set_Pantalla_Encendida([] { return false; });
    ror.Repinta(&ya);
    Set_Pantalla_Encendida(nullptr);
    EXPECT_EQ(llamadas, 2);
}

}  // namespace
