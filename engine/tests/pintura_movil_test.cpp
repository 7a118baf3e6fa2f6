// A mobile painted on the map view over an RGB565 memory picture: the shipped arrow turned by the
// course, the no-fix mark over it, the cross without a symbol, a remote mobile's stale fix, the
// target line, and the overlays (rings, heading line and its parallels, turning circle, arrows,
// elastic line, selection circle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/files/zip_kvx.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/model/seleccion_elementos.h"
#include "engine/tests/prueba_engine.h"
#include "engine/tests/vista_hub_prueba.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/tests/mesa_prueba.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/draw/dibujo.h"

namespace {

constexpr double kPiPintura = 3.14159265358979323846;

class PinturaMovil : public VistaHub {
  protected:
    void SetUp() override {
        // The shipped symbols of the program folder, their PNG pictures read by its image plug-in.
        VistaHub::SetUp();
        programa_ = plat::Carpeta_Programa();
        TStringNomFitx::Set_this_Path_Exe(QUORV_DIST "/Zelnor");
        Instala_Backend_Zip();
        Mapas_Inicia();
        DString errores;
        PlugIns_Inicia(errores);
        ASSERT_TRUE(errores.IsEmpty()) << errores.c_str();
        Crea_DibCache();
        TConfig& c = *Config();
        c.Nom_Bitmap_MovingMap2 = "A1_red.png";
        c.Usar_Linea_Proa2 = 0;
        c.Usar_Paralelas_Proa2 = 0;
        c.Color_Lineas_Aux_MovingMap = TColorIG(0, 0, 255);
        Coloca(M(), Centro());
    }
    void TearDown() override {
        hub.reset();
        Libera_DibCache();
        PlugIns_Libera();
        Mapas_Libera();
        Restaura_Carpeta_Exe(programa_);
        VistaHub::TearDown();
    }
    TDatosMovilMovingMap& M() { return *hub->fleet.Movil(0); }
    // The mobile at a position with a valid fix of now.
    void Coloca(TDatosMovilMovingMap& m, const TPuntoCoord& p) {
        {
            TThreadBlockElem b(&m.recentFixes, true);
            m.recentFixes.Puntos[7].coord = p;
            m.recentFixes.Puntos[7].tiempo = static_cast<double>(prueba_vista::Hora()) / 1000.0;
        }
        m.hasPosition = 1;
        m.hasData = 1;
        m.lastFix.estado_datos = 1;
        m.lastFix.valido = true;
        m.lastFix.hora.Set_Ahora();
    }
    std::string programa_;
};

const TColorIG kRojoFlecha(220, 0, 0);

TEST_F(PinturaMovil, TheShippedArrowPointsAlongTheCourseAtTheScreenPosition) {
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(M().screenPos.x, C().x);
    EXPECT_EQ(M().screenPos.y, C().y);
    ASSERT_NE(M().symbolIcon, nullptr);
    // North: the tip above the position, nothing to its right.
    EXPECT_EQ(P(0, -8), K(kRojoFlecha));
    EXPECT_EQ(P(12, 0), Blanca());
    // East: the tip to the right.
    Blanco();
    M().bearing = static_cast<float>(kPiPintura / 2);
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(8, 0), K(kRojoFlecha));
    EXPECT_EQ(P(0, -12), Blanca());
    // The view turned by the same angle brings it back up.
    Blanco();
    dc().Set_Rotacion(static_cast<float>(kPiPintura / 2));
    ASSERT_TRUE(dc().Recalcula_Matrices());
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(0, -8), K(kRojoFlecha));
}

// A page's map gadget is a view rectangle inside the drawing surface: the map keeps one scale
// both ways inside it and the mobile stands at the anchor the gadget gives, as on the whole
// surface.
TEST_F(PinturaMovil, AViewRectangleInsideTheSurfaceKeepsTheScaleBothWaysAndTheMobileAtTheAnchor) {
    const struct {
        const char* nombre;
        TRectIG rect;
        TPointIG ancla;
    } casos[] = {
        {"whole surface", TRectIG(0, 0, W, H), TPointIG(W / 2, H * 8 / 10)},
        {"portrait map page", TRectIG(0, 36, 480, 512), TPointIG(240, 416)},
        {"landscape gadget", TRectIG(80, 36, 640, 396), TPointIG(360, 288)},
    };
    // Where the arrow's red lies around its position on the whole surface.
    bool primero = true;
    int ref_x0 = 0, ref_y0 = 0, ref_x1 = 0, ref_y1 = 0;
    double ref_ancho = 0, ref_alto = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        dc().Usa_Rect_Vista_Fijo = true;
        dc().Rect_Vista_Fijo = k.rect;
        ASSERT_TRUE(dc().Centra_En_Coord_Pixel(Centro(), &k.ancla, 1.0f, nullptr));
        ASSERT_TRUE(dc().Recalcula_Matrices());
        // 100 m east and 100 m north of the target are 100 pixels right and up of the anchor.
        vector2D t, e, n;
        const vector3D o = dc().Objetivo;
        ASSERT_TRUE(dc().Proy_a_Pantalla(o, t));
        ASSERT_TRUE(dc().Proy_a_Pantalla(vector3D(o.x + 100, o.y, 0), e));
        ASSERT_TRUE(dc().Proy_a_Pantalla(vector3D(o.x, o.y + 100, 0), n));
        EXPECT_NEAR(t.x, k.ancla.x, 1e-6);
        EXPECT_NEAR(t.y, k.ancla.y, 1e-6);
        EXPECT_NEAR(e.x - t.x, 100, 1e-3);
        EXPECT_NEAR(e.y - t.y, 0, 1e-3);
        EXPECT_NEAR(n.x - t.x, 0, 1e-3);
        EXPECT_NEAR(t.y - n.y, 100, 1e-3);
        // Across the rectangle and down it, the ground per pixel of the whole surface (each way
        // apart: the quick geodesic distance is not conformal).
        TPuntoCoord a, b, c;
        ASSERT_TRUE(dc().Pixel_a_Coord(TPointIG(k.rect.left, k.rect.top), a));
        ASSERT_TRUE(dc().Pixel_a_Coord(TPointIG(k.rect.right, k.rect.top), b));
        ASSERT_TRUE(dc().Pixel_a_Coord(TPointIG(k.rect.left, k.rect.bottom), c));
        const double ancho = TPuntoCoord::Distancia(a, b, 1) / k.rect.Width(),
                     alto = TPuntoCoord::Distancia(a, c, 1) / k.rect.Height();
        if (primero) ref_ancho = ancho, ref_alto = alto;
        EXPECT_NEAR(ancho, ref_ancho, ref_ancho * 1e-4);
        EXPECT_NEAR(alto, ref_alto, ref_alto * 1e-4);

        Blanco();
        ASSERT_TRUE(M().Pinta(dc(), false, false));
        // The target's pixel truncates a position a hair off the anchor's.
        EXPECT_NEAR(M().screenPos.x, k.ancla.x, 1);
        EXPECT_NEAR(M().screenPos.y, k.ancla.y, 1);
        int x0 = W, y0 = H, x1 = -1, y1 = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((dc().GetPixel(TPointIG(x, y)).Palabra() & 0xF8FCF8u) == K(kRojoFlecha)) {
                    x0 = std::min(x0, x - k.ancla.x);
                    y0 = std::min(y0, y - k.ancla.y);
                    x1 = std::max(x1, x - k.ancla.x);
                    y1 = std::max(y1, y - k.ancla.y);
                }
        ASSERT_GE(x1, x0);
        // The arrow straddles its position.
        EXPECT_LT(x0, 0);
        EXPECT_GT(x1, 0);
        EXPECT_LT(y0, 0);
        EXPECT_GT(y1, 0);
        if (primero) {
            ref_x0 = x0, ref_y0 = y0, ref_x1 = x1, ref_y1 = y1;
            primero = false;
        } else {
            EXPECT_NEAR(x0, ref_x0, 1);
            EXPECT_NEAR(y0, ref_y0, 1);
            EXPECT_NEAR(x1, ref_x1, 1);
            EXPECT_NEAR(y1, ref_y1, 1);
        }
    }
}

TEST_F(PinturaMovil, WithoutAFixTheErrorMarkLiesOverTheSymbolOrTheCrossTurnsLightRed) {
    // The ring of "error.png" (radius 13) where the arrow leaves the background.
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(-13, 0), Blanca());
    M().lastFix.estado_datos = 0;
    Blanco();
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(-13, 0), K(TColorIG(220, 0, 0)));
    // No symbol: a cross, light red without a fix, black with one, white inside.
    Config()->Nom_Bitmap_MovingMap2 = "missing.png";
    for (int estado : {0, 1}) {
        Blanco();
        M().lastFix.estado_datos = estado;
        ASSERT_TRUE(M().Pinta(dc(), false, false));
        EXPECT_EQ(M().symbolIcon, nullptr);
        EXPECT_EQ(P(23, 0), K(estado == 0 ? TColoresIG::F_LtRed() : TColoresIG::F_Black())) << estado;
        EXPECT_EQ(P(0, -23), K(estado == 0 ? TColoresIG::F_LtRed() : TColoresIG::F_Black())) << estado;
        EXPECT_EQ(P(10, 0), Blanca()) << estado;
        EXPECT_EQ(P(10, 10), Blanca()) << estado;
    }
}

TEST_F(PinturaMovil, ARemoteMobilesFixOlderThanTenMinutesTurnsToNoFixWithoutTouchingTheFleetsFix) {
    auto* r = new TDatosMovilMovingMap(hub.get(), &hub->fleet);
    r->fleetId = "7";
    {
        TCriticalSectionKVXEntra e(hub->fleet.Cerrojo());
        hub->fleet.mobiles.Inserta(r);
    }
    hub->fleet.currentFix.valido = true;
    for (int segundos : {599, 601}) {
        Coloca(*r, Centro());
        r->lastFix.entero_reserva = 80;
        r->lastFix.hora.Set_Segundos1970(static_cast<double>(prueba_vista::Hora()) / 1000.0 - segundos);
        Blanco();
        ASSERT_TRUE(r->Pinta(dc(), false, false));
        const bool caducado = segundos > 600;
        EXPECT_EQ(r->lastFix.valido, !caducado) << segundos;
        EXPECT_EQ(r->lastFix.entero_reserva, caducado ? 0 : 80) << segundos;
        EXPECT_EQ(P(-13, 0), caducado ? K(TColorIG(220, 0, 0)) : Blanca()) << segundos;
    }
    EXPECT_TRUE(hub->fleet.currentFix.valido);
    // The own mobile never goes stale that way.
    M().lastFix.hora.Set_Segundos1970(1000);
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_TRUE(M().lastFix.valido);
}

TEST_F(PinturaMovil, TheTargetLineNeedsMoreThanTenPixels) {
    Config()->Nom_Bitmap_MovingMap2 = "missing.png";
    TBaliza objetivo(nullptr);
    M().target = &objetivo;
    // The line's pixels off the cross, in the quadrant towards the target.
    auto cuenta = [&](uint32_t color) {
        int n = 0;
        for (int y = 4; y < 9; ++y)
            for (int x = 4; x < 9; ++x) n += P(x, y) == color;
        return n;
    };
    const struct {
        int d;
        int desvio;
        bool linea;
    } casos[] = {{5, 0, false}, {6, 0, true}, {6, 2, true}};
    for (const auto& c : casos) {
        objetivo.coord = En(c.d, c.d);
        M().offCourseCount = c.desvio;
        Blanco();
        ASSERT_TRUE(M().Pinta(dc(), false, false));
        const uint32_t centro = K(c.desvio > 0 ? TColoresIG::F_LtRed() : TColoresIG::F_Black());
        EXPECT_EQ(cuenta(Blanca()), c.linea ? 25 - cuenta(K(TColoresIG::F_Yellow())) - cuenta(centro) : 25)
            << c.d << " " << c.desvio;
        EXPECT_EQ(cuenta(centro) > 0, c.linea) << c.d << " " << c.desvio;
        EXPECT_EQ(cuenta(K(TColoresIG::F_Yellow())) > 0, c.linea) << c.d << " " << c.desvio;
    }
    // Far away: the yellow edge beside the line.
    objetivo.coord = En(100, 0);
    M().offCourseCount = 0;
    Blanco();
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(60, 0), K(TColoresIG::F_Black()));
    int amarillos = 0;
    for (int dy : {-2, -1, 1, 2}) amarillos += P(60, dy) == K(TColoresIG::F_Yellow());
    EXPECT_GT(amarillos, 0);
}

TEST_F(PinturaMovil, DistanceRingsAtFiveTenAndFifteenKilometresAndTheFixedRingCoincidence) {
    Centra(0.01f);  // 100 m a pixel
    Config()->Nom_Bitmap_MovingMap2 = "missing.png";
    TConfig& c = *Config();
    c.Usar_Anillo_Variable2 = 1;
    c.Numero_Anillos_Variable2 = 3;
    c.Radio_Anillo_Variable2 = 5000.0f;
    c.Usar_Anillo_Fijo2 = 1;
    c.Radio_Anillo_Fijo2 = 7000.0f;
    const uint32_t azul = K(TColorIG(0, 0, 255));
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    for (int r : {50, 70, 100, 150}) {
        EXPECT_EQ(P(r, 0), azul) << r;
        EXPECT_EQ(P(0, -r), azul) << r;
    }
    for (int r : {60, 85, 125, 170}) EXPECT_EQ(P(r, 0), Blanca()) << r;
    EXPECT_TRUE(M().Pinta_Anillos_Variables(dc()));
    c.Radio_Anillo_Fijo2 = 10000.0f;
    EXPECT_FALSE(M().Pinta_Anillos_Variables(dc()));
    // Without the fixed ring's radius neither it nor the distance rings are drawn.
    c.Radio_Anillo_Fijo2 = 0.0f;
    Blanco();
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    for (int r : {50, 100, 150}) EXPECT_EQ(P(r, 0), Blanca()) << r;
}

TEST_F(PinturaMovil, HeadingLineModesAndTheParallelsAtTheFixedRing) {
    Centra(0.01f);
    Config()->Nom_Bitmap_MovingMap2 = "missing.png";
    TConfig& c = *Config();
    const uint32_t azul = K(TColorIG(0, 0, 255));
    // Mode 3: 20 minutes at 10 m/s, 12 km ahead.
    c.Usar_Linea_Proa2 = 3;
    c.Tiempo_Linea_Proa = 20;
    M().speed = 10;
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(0, -110), azul);
    EXPECT_EQ(P(0, -125), Blanca());
    EXPECT_NEAR(TPuntoCoord::Distancia(Centro(), M().anchorPosition, 1), 12000.0, 150.0);
    // Mode 2: 5 km; mode 1: 40 pixels; any other mode 2,000 pixels.
    const struct {
        int modo;
        int dentro, fuera;
    } casos[] = {{2, 45, 55}, {1, 38, 42}, {7, 300, -1}};
    c.Distancia_Linea_Proa = 5000;
    c.Pixels_Linea_Proa = 40;
    for (const auto& k : casos) {
        c.Usar_Linea_Proa2 = k.modo;
        Blanco();
        ASSERT_TRUE(M().Pinta(dc(), false, false));
        EXPECT_EQ(P(0, -k.dentro), azul) << k.modo;
        if (k.fuera > 0) {
            EXPECT_EQ(P(0, -k.fuera), Blanca()) << k.modo;
        }
    }
    // The parallels run at the fixed ring's distance on both sides, as long as the line.
    c.Usar_Linea_Proa2 = 1;
    c.Usar_Paralelas_Proa2 = 1;
    c.Usar_Anillo_Fijo2 = 1;
    c.Radio_Anillo_Fijo2 = 2000.0f;
    Blanco();
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(20, -30), azul);
    EXPECT_EQ(P(-20, -30), azul);
    EXPECT_EQ(P(20, -45), Blanca());
    c.Radio_Anillo_Fijo2 = 0.0f;
    Blanco();
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(20, -30), Blanca());
}

TEST_F(PinturaMovil, TurningCircleArrowsElasticLineAndSelection) {
    Config()->Nom_Bitmap_MovingMap2 = "missing.png";
    TConfig& c = *Config();
    const uint32_t azul = K(TColorIG(0, 0, 255));
    // Turning: a ring through the position, centred at the acceleration's radius to the side.
    c.Mostrar_Radio_Giro2 = 1;
    M().speed = 5;
    M().accel = -50;  // 50 pixels at 1 pixel a metre
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(M().accelWanted, 1);
    EXPECT_EQ(P(-99, 0), azul);
    EXPECT_EQ(P(-50, 49), azul);
    for (float v : {0.5f, 5.0f}) {
        M().speed = v;
        M().accel = v > 1 ? 0 : -50;
        Blanco();
        ASSERT_TRUE(M().Pinta(dc(), false, false));
        EXPECT_EQ(P(-99, 0), Blanca()) << v;
        EXPECT_EQ(P(-50, 49), Blanca()) << v;
    }
    c.Mostrar_Radio_Giro2 = 0;
    // The speed arrow: 4 pixels per m/s along the course, only above 2 m/s.
    c.Mostrar_Vectores_Vel_Accel = true;
    for (float v : {1.9f, 10.0f}) {
        M().speed = v;
        Blanco();
        ASSERT_TRUE(M().Pinta(dc(), false, false));
        EXPECT_EQ(P(0, -35), v > 2 ? K(TColoresIG::F_LtCyan()) : Blanca()) << v;
    }
    // The acceleration arrows: 50 pixels per m/s2 ahead and to the side (negative: the left).
    M().speed = 0;
    M().accelComp2 = 1.0f;
    M().accelComp1 = -1.0f;
    Blanco();
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(0, -40), K(TColoresIG::F_LtRed()));
    EXPECT_EQ(P(-40, 0), K(TColoresIG::F_LtRed()));
    c.Mostrar_Vectores_Vel_Accel = false;
    M().accelComp2 = M().accelComp1 = 0;
    // The elastic line waits for its end point.
    c.Elastic_Line = true;
    Blanco();
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(dc().GetPixel(TPointIG(C().x / 2, C().y / 2)).Palabra() & 0xF8FCF8u, Blanca());
    M().elasticEnd = TPointIG(C().x + 60, C().y + 60);
    M().elasticEndSet = 1;
    ASSERT_TRUE(M().Pinta(dc(), false, false));
    EXPECT_EQ(P(40, 40), azul);
    // The selection circle: bit value 2 only.
    for (uint32_t f : {1u, 2u}) {
        Blanco();
        TTElementoGPS_Sels s;
        s.flags = f;
        M().Pinta_Elemento(dc(), nullptr, &s);
        EXPECT_EQ(P(15, 0), f == 2 ? K(TColoresIG::F_LtRed()) : Blanca()) << f;
    }
}

TEST_F(PinturaMovil, NothingIsDrawnWithoutAPositionOrOffTheView) {
    M().hasData = 0;
    EXPECT_FALSE(M().Pinta(dc(), false, false));
    M().hasData = 1;
    M().Set_Flag(bVisible, false);
    EXPECT_FALSE(M().Pinta(dc(), false, false));
    M().Set_Flag(bVisible, true);
    Coloca(M(), En(W, 0));
    EXPECT_FALSE(M().Pinta(dc(), false, false));
    // The fleet hides them all.
    Coloca(M(), Centro());
    hub->fleet.hideMobiles = 1;
    hub->fleet.Pinta_Moviles(dc());
    EXPECT_EQ(P(0, -8), Blanca());
    hub->fleet.hideMobiles = 0;
    hub->fleet.Pinta_Moviles(dc());
    EXPECT_EQ(P(0, -8), K(kRojoFlecha));
}

TEST_F(PinturaMovil, ScreenRotationAndSecondsWithoutData) {
    const struct {
        int pasos;
        float radianes;
    } casos[] = {{0, 0},
                 {1, static_cast<float>(kPiPintura / 2)},
                 {3, static_cast<float>(3 * kPiPintura / 2)},
                 {4, static_cast<float>(3 * kPiPintura / 2)}};
    for (const auto& c : casos) {
        Config()->WindowsScreenRotation = c.pasos;
        EXPECT_FLOAT_EQ(M().Angulo_Pantalla(), c.radianes) << c.pasos;
    }
    M().lastIntakeTick = static_cast<uint32_t>(prueba_vista::Tick());
    Avanza(2999);
    EXPECT_DOUBLE_EQ(M().Segundos_Sin_Datos(), 2.0);
    const TRectIG r = TDatosMovilMovingMap::Rect_Centrado(TPointIG(10, 20), 3, 4);
    EXPECT_EQ(r, TRectIG(7, 16, 13, 24));
}

TEST_F(PinturaMovil, WhatTheViewFollowsAndTheAveragedPosition) {
    TDatosMovilMovingMap& m = M();
    TPuntoCoord p;
    float a = 0, c = 0, f = 0;
    bool b = false;
    int d = 0;
    // 100 m in the last 4 s: 25 m/s, below the 30 m/s of the last fix.
    {
        TThreadBlockElem k(&m.recentFixes, true);
        m.recentFixes.Puntos[6].coord = En(0, 100);
        m.recentFixes.Puntos[6].tiempo = m.recentFixes.Puntos[7].tiempo - 4;
    }
    m.speed = 30;
    m.bearing = 1.0f;
    m.stopped = 1;
    m.viewedTick = 5;
    ASSERT_TRUE(m.GetCoordsView(0, p, a, b, c, d, 0, f));
    EXPECT_EQ(m.viewedTick, 0u);
    EXPECT_LT(TPuntoCoord::Distancia(p, Centro(), 1), 1.0);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_TRUE(b);
    EXPECT_NEAR(c, 25.0f, 0.5f);
    m.sourceKind = 3;
    ASSERT_TRUE(m.GetCoordsView(0, p, a, b, c, d, 0, f));
    EXPECT_FLOAT_EQ(c, 30.0f);
    m.lastFix.estado_datos = 0;
    EXPECT_FALSE(m.GetCoordsView(0, p, a, b, c, d, 0, f));
    // The still averager's mean, else the position shown.
    m.Posicion_Promediada(p);
    EXPECT_LT(TPuntoCoord::Distancia(p, Centro(), 1), 1.0);
    m.stillAverager.sumLon = 2.0 + 2.2;
    m.stillAverager.sumLat = 41.0 + 41.2;
    m.stillAverager.count = 2;
    m.Posicion_Promediada(p);
    EXPECT_NEAR(p.Lon_Grados(), 2.1, 1e-6);
    EXPECT_NEAR(p.Lat_Grados(), 41.1, 1e-6);
}

// ---- the 3D view on Mesa ----------------------------------------------------------------------------

// A second map view drawing through OpenGL on Mesa's software renderer, headless, in the relief mode.
class PinturaMovilMesa : public PinturaMovil {
  protected:
    static void SetUpTestSuite() { Usa_Mesa_Sin_Pantalla(); }
    void SetUp() override {
        PinturaMovil::SetUp();
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        gl = std::make_unique<TVistaPrueba>();
        gl->view_ancho = 160;
        gl->view_alto = 120;
        ASSERT_TRUE(gl->BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
        DString error;
        ASSERT_TRUE(gl->BeginOpenGL("", error)) << error.c_str();
        gl->gl_activo = true;
        gl->Set_Proyeccion(*dc().Get_Proyeccion());
        gl->Set_Modo_3D(2);
        gl->Inclinacion = 0.5f;
        ASSERT_TRUE(gl->Centra_En_Coord_Pixel(Centro(), nullptr, 1.0f, nullptr));
        ASSERT_TRUE(gl->Recalcula_Matrices());
    }
    void TearDown() override {
        gl->Fin_3D_GL();
        gl->Cerrar();
        gl.reset();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
        PinturaMovil::TearDown();
    }
    // One frame with the mobile, read back.
    void Frame(TDibIG& out) {
        gl->Clear(TColorIG(0, 0, 0));
        ASSERT_TRUE(gl->Inicia_3D_GL(0, false));
        ASSERT_TRUE(M().Pinta(*gl, false, false));
        gl->Fin_3D_GL();
        gl->EndPaintDBuffer(nullptr);
        ASSERT_TRUE(gl->SavePaintDBuffer(out, false));
    }
    std::unique_ptr<TVistaPrueba> gl;
};

TEST_F(PinturaMovilMesa, TheShippedThreeDArrowIsDrawnAtTheMobileAlongItsCourse) {
    // The reach of the model's red pixels from the mobile's screen position: up, down, left, right.
    auto alcance = [&](const TDibIG& out, int r[4], int& total, int& cerca) {
        const TPointIG s = M().screenPos;
        r[0] = r[1] = r[2] = r[3] = 0;
        total = cerca = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                TColorIG p;
                p.Lee16bits_565(static_cast<uint16_t>(out.GetPixelIndex(x, y)));
                if (!(p.Red() > 60 && p.Green() < 30 && p.Blue() < 30)) continue;
                ++total;
                if (std::abs(x - s.x) > 25 || std::abs(y - s.y) > 25) continue;
                ++cerca;
                r[0] = std::max(r[0], s.y - y);
                r[1] = std::max(r[1], y - s.y);
                r[2] = std::max(r[2], s.x - x);
                r[3] = std::max(r[3], x - s.x);
            }
    };
    for (int rumbo = 0; rumbo < 2; ++rumbo) {
        if (rumbo == 1) {
            M().bearing = static_cast<float>(kPiPintura / 2);
            ASSERT_TRUE(gl->BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
            DString error;
            ASSERT_TRUE(gl->BeginOpenGL("", error)) << error.c_str();
            gl->gl_activo = true;
        }
        TDibIG out;
        Frame(out);
        ASSERT_NE(M().model3D, nullptr);
        EXPECT_FALSE(M().model3DFailed);
        int r[4], total, cerca;
        alcance(out, r, total, cerca);
        // Drawn around the mobile only, its tip (9 m ahead) reaching further than its tail (6 m).
        EXPECT_GT(cerca, 20) << rumbo;
        EXPECT_EQ(total, cerca) << rumbo;
        if (rumbo == 0)
            EXPECT_GT(r[0], r[1] + 1) << r[0] << " " << r[1];
        else
            EXPECT_GT(r[3], r[2] + 1) << r[3] << " " << r[2];
    }
}

TEST_F(PinturaMovilMesa, AModelThatCannotBeReadIsReportedOnceAndNotTriedAgain) {
    TLogPrueba log;
    Config()->Nom_3DIcon_MovingMap = "missing.3di";
    ASSERT_TRUE(gl->Inicia_3D_GL(0, false));
    for (int vez = 0; vez < 2; ++vez) EXPECT_TRUE(M().Pinta(*gl, false, false)) << vez;
    gl->Fin_3D_GL();
    EXPECT_EQ(M().model3D, nullptr);
    EXPECT_TRUE(M().model3DFailed);
    int avisos = 0;
    for (const auto& l : TLogPrueba::Lineas())
        avisos += l.rfind("MessageBox ", 0) == 0 && l.find("missing.3di") != std::string::npos;
    EXPECT_EQ(avisos, 1);
}

}  // namespace
