// The view navigation commands over the headless map page: each row sets a context, then checks
// the command's state record and what running it did to the view, the settings and the host.
#include <algorithm>
#include <cmath>
#include <functional>

#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_comandas.h"

namespace {

class CmdVistaTest : public ComandasTest {
  protected:
    IDC_ZazadoROR& Dc() { return visor_->Dc_Pocket; }
};

TEST_F(CmdVistaTest, ZoomsToolsAndRotationsActOnTheView) {
    TMapa* mapa = Abre_Mapa();
    ASSERT_NE(mapa, nullptr);
    TConfig& cfg = *Config();
    float antes = 0;
    auto escala_1 = [&] {
        Dc().Escala = 1.0f;
        antes = 1.0f;
    };
    const TEstadoVisto plano{0, 0, 1, 1};
    Corre({
        // 2 m per map pixel: one map pixel per screen pixel is 0.5 pixels per metre.
        {"zoom 100% on a 2 m/px map", 120, "", -1,
         [&] {
             mapa->pixels_por_metro = 0.5f;
             escala_1();
         },
         plano, [&] { EXPECT_NEAR(Dc().Escala, 0.5f, 0.5f * 0.006f); }},
        {"zoom 200% on the same map", 119, "", -1, escala_1, plano,
         [&] { EXPECT_NEAR(Dc().Escala, 1.0f, 0.006f); }},
        // Held keys: 1 - n x speed / 1000, no less than 0.5.
        {"zoom in held 200", 101, "", 200, escala_1, plano,
         [&] { EXPECT_NEAR(Dc().Escala, antes / 0.8f, 1e-4); }},
        {"zoom in held 600", 101, "", 600, escala_1, plano,
         [&] { EXPECT_NEAR(Dc().Escala, antes / 0.5f, 1e-4); }},
        {"zoom out held 200", 102, "", 200, escala_1, plano,
         [&] { EXPECT_NEAR(Dc().Escala, antes * 0.8f, 1e-4); }},
        {"zoom in one step", 1324, "", -1, escala_1, plano, [&] { EXPECT_NEAR(Dc().Escala, 1.25f, 1e-4); }},
        // 104 twice: the second returns to the pan tool.
        {"zoom box", 104, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(Dc().modo_configurado, HERRAMIENTA_CAJA_ZOOM); }},
        {"zoom box again", 104, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [&] { EXPECT_EQ(Dc().modo_configurado, HERRAMIENTA_PANEO); }},
        {"pan or rotate from pan", 192, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(Dc().modo_configurado, HERRAMIENTA_ROTA); }},
        {"rotate tool off", 142, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [&] { EXPECT_EQ(Dc().modo_configurado, HERRAMIENTA_PANEO); }},
        // Track-up off and the map turned by 0.5 rad: it stays off and the view turns back north.
        {"track-up at 0.5 rad", 221, "", -1,
         [&] {
             cfg.TrackUp_MovingMap = 0;
             Dc().Rotacion = 0.5f;
         },
         TEstadoVisto{1, 0, 1, 1},
         [&] {
             EXPECT_EQ(cfg.TrackUp_MovingMap.GetValor(), 0);
             EXPECT_NEAR(visor_->Rotacion_Destino, 0.01f, 1e-6);
             EXPECT_FLOAT_EQ(visor_->Velocidad_Rotacion, -0.05f);
             EXPECT_TRUE(Dc().Arrastrando);
         }},
        {"track-up north", 221, "", -1, [&] { Dc().Rotacion = 0; }, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(cfg.TrackUp_MovingMap.GetValor(), 1); }},
        {"rotate left held 600", 145, "", 600, [&] { Dc().Rotacion = 0; }, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_NEAR(Dc().Rotacion, 0.2617994f * 600 * 0.0033333f, 1e-5); }},
        {"panorama, 2D", 191, "", -1, [&] { Dc().Rotacion = 0.25f; }, TEstadoVisto{0, 0, 0, 0},
         [&] { EXPECT_NEAR(visor_->Rotacion_Destino, 0.25f + 6.2831853f, 1e-5); }},
        // The typed rotation opens the input in degrees and waits for answer 28.
        {"rotation in degrees", 116, "", -1, [&] { Dc().Rotacion = 0.5f; }, plano,
         [&] {
             ASSERT_EQ(textos_.size(), 1u);
             EXPECT_EQ(textos_[0].inicial.substr(0, 6), "28.647");
             EXPECT_EQ(visor_->DlgStat, 28);
         }},
        {"home without a home", 185, "", -1, [] {}, plano,
         [&] {
             ASSERT_EQ(host_->Cajas().size(), 1u);
             EXPECT_NE(host_->Cajas()[0].find("No home destination"), std::string::npos);
         }},
        {"properties of the view centre", 140, "", -1, [] {}, plano,
         [&] {
             EXPECT_EQ(propiedades_, std::vector<int>{4});
             EXPECT_EQ(visor_->DlgStat, 13);
             EXPECT_TRUE(visor_->Coord_Propiedades.Rellenado());
         }},
        {"flag 143", 143, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(Estado(143).marcada, 1); }},
        {"zoom to everything, what it includes", 106, "3", -1, [&] { cfg.Centrar_Mapas = true; },
         TEstadoVisto{1, 1, 1, 1}, [&] { EXPECT_EQ(Dc().Rotacion, 0.0f); }},
        {"transparency with one map", 335, "", -1, [] {}, TEstadoVisto{0, 0, 1, 0},
         [&] { EXPECT_EQ(mapa->opacidad, 128); }},
    });
    EXPECT_EQ(Estado(106), (TEstadoVisto{2, 0, 1, 1}));
}

TEST_F(CmdVistaTest, TheEmptyViewDisablesItsCommandsAndTheLimitsDisableTheZooms) {
    // No map and no position source: the view is empty.
    EXPECT_EQ(Estado(130), (TEstadoVisto{1, 0, 1, 0}));
    EXPECT_EQ(Estado(101), (TEstadoVisto{0, 0, 1, 0}));
    EXPECT_EQ(Estado(1324), (TEstadoVisto{0, 0, 1, 1}));
    EXPECT_EQ(Estado(2521), (TEstadoVisto{0, 0, 1, 1}));
    EXPECT_EQ(Ejecuta(130), 1);
    EXPECT_FALSE(visor_->Cursor_Teclas.activo);
    ASSERT_NE(Abre_Mapa(), nullptr);
    visor_->Dc_Pocket.En_Zoom_Max_Acercado = true;
    EXPECT_EQ(Estado(101).activa, 0);
    EXPECT_EQ(Estado(102).activa, 1);
}

TEST_F(CmdVistaTest, TheKeyboardCursorStaysInsideTheViewAndScrollsTheMap) {
    ASSERT_NE(Abre_Mapa(), nullptr);
    IDC_ZazadoROR& dc = Dc();
    Corre({
        {"cursor on", 130, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] {
             EXPECT_TRUE(visor_->Cursor_Teclas.activo);
             const TRectIG r = dc.Rect_Vista();
             EXPECT_EQ(visor_->Punto_Cursor.x, (r.left + r.right) / 2);
         }},
    });
    TPointIG p;
    ASSERT_TRUE(visor_->Cursor_Flechas(p));
    // Up (key 38) leaves the cursor at row 5: it comes back to row 15 and the map scrolls by 10.
    visor_->Cursor_Teclas.punto.y = 10;
    const double y0 = dc.Objetivo.y;
    EXPECT_EQ(Ejecuta(132), 1);
    EXPECT_EQ(visor_->Punto_Cursor.y, 15);
    EXPECT_NEAR(dc.Objetivo.y - y0, 10.0 / dc.Escala, 1e-6 / dc.Escala);
    // The engine interface's key release is the same step without a count.
    hub_->currentElement = nullptr;
    visor_->CursorFlechas_KeyUp(40, 0);
    EXPECT_EQ(visor_->Punto_Cursor.y, 20);
    EXPECT_EQ(Ejecuta(130), 1);
    EXPECT_FALSE(visor_->Cursor_Flechas(p));

    // Without the cursor the keys scroll a quarter page, or rotate with the rotate tool.
    const double x0 = dc.Objetivo.x;
    EXPECT_EQ(Ejecuta(135), 1);
    EXPECT_NEAR(dc.Objetivo.x - x0, dc.Rect_Vista().Width() * 0.25 / dc.Escala, 1.0 / dc.Escala);
    dc.modo_configurado = HERRAMIENTA_ROTA;
    dc.Rotacion = 0;
    EXPECT_EQ(Ejecuta(134), 1);
    EXPECT_NEAR(dc.Rotacion, -45.0f / 300, 1e-5);
    EXPECT_EQ(visor_->Paso_Tecla(13, -1), 0);
}

TEST_F(CmdVistaTest, TheThreeDParametersCycleAndFollowTheirTexts) {
    TConfig& cfg = *Config();
    cfg._3DRenderMode = 0;
    std::vector<int> ciclo;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Ejecuta(1310), 1);
        ciclo.push_back(cfg._3DRenderMode.GetValor());
    }
    EXPECT_EQ(ciclo, (std::vector<int>{2, 3, 4, 5, 0}));
    cfg._3DRenderMode = 1;
    Ejecuta(1310);
    EXPECT_EQ(cfg._3DRenderMode.GetValor(), 2);
    Ejecuta(1310, "4");
    EXPECT_EQ(cfg._3DRenderMode.GetValor(), 4);

    Ejecuta(1315, "1.5");
    EXPECT_FLOAT_EQ(cfg.Z_Proportion.GetValor(), 1.5f);
    Ejecuta(1315, "");
    EXPECT_FLOAT_EQ(cfg.Z_Proportion.GetValor(), 1.5f);
    visor_->Dc_Pocket.Set_Modo_3D(2);
    EXPECT_EQ(Estado(1315), (TEstadoVisto{2, 0, 1, 1}));
    EXPECT_EQ(Estado(1315, "1.5"), (TEstadoVisto{1, 1, 1, 1}));
    EXPECT_EQ(Estado(1315, "2"), (TEstadoVisto{1, 0, 1, 1}));
    const int sombra = cfg.Shading.GetValor();
    EXPECT_EQ(Estado(1306), (TEstadoVisto{1, sombra, 1, 1}));
    Ejecuta(1306);
    EXPECT_EQ(cfg.Shading.GetValor(), sombra ? 0 : 1);
    EXPECT_EQ(Estado(1336), (TEstadoVisto{1, 0, 1, 1}));
    EXPECT_EQ(Estado(190), (TEstadoVisto{0, 0, 1, 1}));
    visor_->Dc_Pocket.Set_Modo_3D(0);
    EXPECT_EQ(Estado(1309), (TEstadoVisto{1, 0, 1, 0}));
    EXPECT_EQ(Estado(1315).visible, 0);
}

TEST_F(CmdVistaTest, TheFitScaleIsTheLargerSideOverTheView) {
    ASSERT_NE(Abre_Mapa(), nullptr);
    IDC_ZazadoROR& dc = Dc();
    const TRectIG v = dc.Rect_Vista();
    auto esquinas = [&] {
        dc.Recalcula_Matrices();
        TPuntoCoord a, b;
        EXPECT_TRUE(dc.Pixel_a_Coord(TPointIG(v.left, v.top), a));
        EXPECT_TRUE(dc.Pixel_a_Coord(TPointIG(v.right, v.bottom), b));
        TRectCoord r;
        r.Set_Esquinas(a, b);
        return r;
    };
    // What fills the view now needs half the units per pixel once the view is twice as close.
    const float lejos = visor_->Escala_Ajuste(esquinas(), dc, 1e-6f);
    dc.Zoom_Factor(2.0f, nullptr);
    EXPECT_NEAR(visor_->Escala_Ajuste(esquinas(), dc, 1e-6f), lejos / 2, lejos * 0.01);
    // A point grows to the minimum extent on each side.
    TPuntoCoord a;
    ASSERT_TRUE(dc.Pixel_a_Coord(TPointIG(v.left, v.top), a));
    TRectCoord punto;
    punto.Set_Esquinas(a, a);
    EXPECT_NEAR(visor_->Escala_Ajuste(punto, dc, 100.0f), std::max(200.0 / v.Width(), 200.0 / v.Height()),
                1e-3);
    // Without a projection there is nothing to fit.
    IDC_ZazadoROR sin_proyeccion;
    EXPECT_FLOAT_EQ(visor_->Escala_Ajuste(punto, sin_proyeccion, 1.0f), 1e-7f);
}

}  // namespace
