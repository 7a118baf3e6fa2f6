// The route radars over a synthetic on-road route and speed-camera file, the gadget's visibility
// answer and refresh, its beeps through the recording sound thread, and the bar painted into a
// 16-bit bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "elements/colecciones/colecciones.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "engine/tests/prueba_hub.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "viewer/radares/radares_ruta.h"

namespace {

constexpr double kLat0 = 40.0;
constexpr double kLon0 = 1.0;
constexpr double kMetrosGrado = 111194.9;

TPuntoCoord Metros(double norte, double este) {
    TPuntoCoord c;
    TPuntoGrados g(kLon0 + este / (kMetrosGrado * std::cos(kLat0 * M_PI / 180.0)),
                   kLat0 + norte / kMetrosGrado, 0);
    c.Grados_a_Coord(g);
    return c;
}

class Radares : public HubPrueba {
  protected:
    void SetUp() override {
        Crea_Config();
        HubPrueba::SetUp();
        movil = hub->fleet.Movil_Actual();
        ASSERT_NE(movil, nullptr);
        // Northward along the meridian, 3 km of road in legs of 1 km.
        ruta = std::make_unique<TRuta>(nullptr);
        for (int i = 0; i < 4; ++i)
            ruta->Anyade_Punto(Metros(1000.0 * i, 0), ("P" + std::to_string(i)).c_str());
        for (int i = 0; i < 3; ++i) {
            auto* g = new TPolilineaCoords(ruta.get());
            for (int k = 0; k <= 10; ++k) g->Anyade_Punto(Metros(1000.0 * i + 100.0 * k, 0));
            g->Calcula_Distancias(0);
            ruta->Set_Tramo_OnRoad(g, i, false);
        }
        movil->Ini_Navegacion(ruta.get(), 1);
        En_Ruta(1000);
        Sonidos_Grabados().Borra();
    }
    void TearDown() override {
        movil = nullptr;
        hub.reset();
        ruta.reset();
        HubPrueba::TearDown();
        Libera_Config();
    }
    void En_Ruta(float metros) {
        movil->routeDistance = metros;
        movil->routeIndex = std::floor(metros / 1000.0f) + 0.5f;
    }
    // A POI file of the collection; speed cameras when 'radar', else of the category's layer.
    TBalizasPOIs& Fichero(bool radar, const char* categoria = nullptr) {
        auto* f = new TBalizasPOIs(&hub->poiFiles);
        f->radar = radar;
        if (categoria) {
            capas.push_back(std::make_unique<TCapaPolilineas>());
            capas.back()->nombre_raw = categoria;
            f->capa = capas.back().get();
        }
        hub->poiFiles.ficheros.Inserta(f, -1);
        return *f;
    }
    // Direction in steps of 2 degrees, 255 none.
    TBaliza* Punto(TBalizasPOIs& f, double norte, double este, int direccion = 255,
                   const char* nombre = "c") {
        auto* b = new TBaliza(&f);
        b->coord = Metros(norte, este);
        b->Set_Direccion(static_cast<uint8_t>(direccion));
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
        f.Anyade_Baliza(b, -1, false);
        return b;
    }
    TCachePosicion* Caches() { return ruta->Get_Cache_Posicion(true); }

    std::unique_ptr<TRuta> ruta;
    std::vector<std::unique_ptr<TCapaPolilineas>> capas;
    TDatosMovilMovingMap* movil = nullptr;
};

TEST_F(Radares, TheNearestCameraAheadBesideTheRouteFillsSlotZero) {
    TBalizasPOIs& f = Fichero(true);
    Punto(f, 900, 5);                      // behind
    Punto(f, 1400, 60);                    // too far from the road
    TBaliza* lejos = Punto(f, 1800, -10);  // ahead, further
    TBaliza* cerca = Punto(f, 1300, 20);   // ahead, nearest, no direction
    TRadaresRuta r(hub.get());
    r.Calcula_Radares_Ruta();
    TCachePosicion& c = Caches()[0];
    EXPECT_EQ(c.estado, 1);
    EXPECT_EQ(c.elemento, cerca);
    EXPECT_NEAR(c.distancia, 1300, 2);
    // A winner without a speed code takes 50 km/h.
    EXPECT_EQ(cerca->Velocidad_Pasos(), 5);
    EXPECT_EQ(lejos->Velocidad_Pasos(), 0);
}

TEST_F(Radares, ACameraFarBehindIsDroppedAndOneJustBehindKept) {
    TBalizasPOIs& f = Fichero(true);
    TBaliza* primera = Punto(f, 1300, 0);
    TBaliza* segunda = Punto(f, 2500, 0);
    TRadaresRuta r(hub.get());
    r.Calcula_Radares_Ruta();
    ASSERT_EQ(Caches()[0].elemento, primera);
    En_Ruta(1350);  // 50 m past it: kept
    r.Calcula_Radares_Ruta();
    EXPECT_EQ(Caches()[0].estado, 1);
    EXPECT_EQ(Caches()[0].elemento, primera);
    En_Ruta(1450);  // 150 m past it: searched again
    r.Calcula_Radares_Ruta();
    EXPECT_EQ(Caches()[0].estado, 1);
    EXPECT_EQ(Caches()[0].elemento, segunda);
    En_Ruta(2700);
    r.Calcula_Radares_Ruta();
    EXPECT_EQ(Caches()[0].estado, 2);
    EXPECT_EQ(Caches()[0].elemento, nullptr);
    EXPECT_EQ(Caches()[0].distancia, -1.0f);
}

TEST_F(Radares, TheDirectionFilterIgnoresCamerasFacingTheOtherWay) {
    struct Caso {
        int direccion;  // steps of 2 degrees; the road heads north
        bool aceptada;
    };
    for (Caso c : {Caso{0, true}, Caso{255, true}, Caso{40, true}, Caso{45, false}, Caso{90, false},
                   Caso{150, true}}) {
        hub->poiFiles.ficheros.Vacia();
        ruta->Reset_Cache_Posicion();
        TBalizasPOIs& f = Fichero(true);
        TBaliza* b = Punto(f, 1500, 10, c.direccion);
        TRadaresRuta r(hub.get());
        r.Calcula_Radares_Ruta();
        EXPECT_EQ(Caches()[0].elemento == b, c.aceptada) << c.direccion;
    }
}

TEST_F(Radares, CategorySlotsTakeOnlyFilesOfTheirCategory) {
    static_cast<TstringConfig&>(Config()->DistToNext_Poi_Types) = "Fuel,Food";
    Config()->DistToNext_Poi_Types.Lee_Lista();
    TBaliza* camara = Punto(Fichero(true), 1200, 0);
    TBaliza* comida = Punto(Fichero(false, "Food"), 1600, 0);
    Punto(Fichero(false, "Hotels"), 1100, 0);
    TRadaresRuta r(hub.get());
    r.Calcula_Radares_Ruta();
    EXPECT_EQ(Caches()[0].elemento, camara);
    EXPECT_EQ(Caches()[1].estado, 2);
    EXPECT_EQ(Caches()[2].elemento, comida);
    EXPECT_EQ(Caches()[3].estado, 0);  // no third category: never searched
}

TEST_F(Radares, TheBarIsAskedForOnlyWhenTheGadgetOrACategoryIsWanted) {
    Punto(Fichero(true), 1200, 0);
    TRadaresRuta r(hub.get());
    EXPECT_FALSE(r.SpeedRadarBar_Visible(0));
    EXPECT_EQ(Caches()[0].estado, 0);  // nothing refreshed
    Config()->UseSpeedGadget_p = true;
    EXPECT_FALSE(r.SpeedRadarBar_Visible(kEstadoVentanaSinGadget));
    EXPECT_EQ(Caches()[0].estado, 1);  // refreshed all the same
    EXPECT_TRUE(r.SpeedRadarBar_Visible(0));
    Config()->UseSpeedGadget_p = false;
    static_cast<TstringConfig&>(Config()->DistToNext_Poi_Types) = "Fuel";
    Config()->DistToNext_Poi_Types.Lee_Lista();
    EXPECT_FALSE(r.SpeedRadarBar_Visible(0));
    EXPECT_EQ(Caches()[1].estado, 2);
}

// The tick is the system's uptime, so every case starts well past the longest interval.
constexpr uint32_t kTick = 1000000;

struct CasoAviso {
    int velocidad, limite, limite_radar, distancia;
    int modo;       // stored after the call
    int pitidos;    // "blip1.wav" entries of the one list queued
    int intervalo;  // the silence after it, in ms
};

class AvisoVelocidad : public ::testing::TestWithParam<CasoAviso> {
  protected:
    void SetUp() override { Sonidos_Grabados().Borra(); }
};

TEST_P(AvisoVelocidad, BeepsOneListOfAlarmsAndKeepsItsInterval) {
    const CasoAviso& k = GetParam();
    TSpeedGadgetKVX g;
    g.Velocidad = k.velocidad;
    g.Velocidad_Limite = k.limite;
    g.Limite_Radar = k.limite_radar;
    g.Distancia_Radar = k.distancia;
    g.Aviso_Velocidad(kTick);
    EXPECT_EQ(g.Modo_Aviso, k.modo);
    const std::vector<TSonidoPedido> p = Sonidos_Grabados().Pedidos();
    if (k.pitidos == 0) {
        EXPECT_TRUE(p.empty());
        return;
    }
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].tipo, 3);
    EXPECT_EQ(p[0].prioridad, 3);
    ASSERT_EQ(p[0].ficheros.size(), static_cast<size_t>(k.pitidos));
    for (const DString& f : p[0].ficheros) EXPECT_STREQ(TStringNomFitx(f).nom_fitx_ext(), "blip1.wav");
    // Silent up to the end of the interval, one more list just after it.
    g.Aviso_Velocidad(kTick + static_cast<uint32_t>(k.intervalo));
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);
    g.Aviso_Velocidad(kTick + static_cast<uint32_t>(k.intervalo) + 1);
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AvisoVelocidad,
    ::testing::Values(CasoAviso{57, 50, 0, 0, 1, 1, 30000},       // 7 over: one beep, every 30 s
                      CasoAviso{54, 50, 0, 0, 0, 0, 0},           // 4 over rounds to none
                      CasoAviso{112, 50, 0, 0, 1, 5, 30000},      // capped at five
                      CasoAviso{50, 50, 0, 0, 0, 0, 0},           // at the limit
                      CasoAviso{80, 90, 50, 300, 0, 0, 0},        // the larger limit ahead rules: silence
                      CasoAviso{80, 0, 50, 300, 2, 3, 1500},      // limit ahead only: 5 ms a metre
                      CasoAviso{80, 0, 50, 2000, 0, 0, 0},        // 2000 m is outside the window
                      CasoAviso{80, 0, 50, -500, 0, 0, 0},        // so is -500 m
                      CasoAviso{80, 60, 50, 2500, 1, 2, 30000},   // far limit ignored: the road's
                      CasoAviso{80, 60, 50, -499, 2, 2, 0}));     // just passed it: no wait at all

TEST(AvisoVelocidadModo, AChangeOfModeForgetsTheLastBeep) {
    Sonidos_Grabados().Borra();
    TSpeedGadgetKVX g;
    g.Velocidad = 80;
    g.Velocidad_Limite = 60;
    g.Aviso_Velocidad(kTick);
    ASSERT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);
    // A limit ahead appears 100 ms later: mode 2 beeps at once instead of waiting for mode 1's 30 s.
    g.Limite_Radar = 50;
    g.Distancia_Radar = 10;
    g.Aviso_Velocidad(kTick + 100);
    EXPECT_EQ(g.Modo_Aviso, 2);
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 2u);
    // And back to mode 1 once it is passed: again at once.
    g.Distancia_Radar = -600;
    g.Aviso_Velocidad(kTick + 200);
    EXPECT_EQ(g.Modo_Aviso, 1);
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 3u);
}

class Gadget : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dib.Crea(60, 200));
        dc.BeginPaint(dib);
        dc.Clear(TColorIG(0xFFFFFFu));
        fondo = dc.GetPixel(TPointIG(0, 0));
    }
    void TearDown() override { dc.EndPaint(); }
    bool Blanco(int x, int y) { return dc.GetPixel(TPointIG(x, y)) == fondo; }
    int Cambiados() {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 60; ++x) n += Blanco(x, y) ? 0 : 1;
        return n;
    }
    TDibIGrasterizable dib;
    IDC dc;
    TColorIG fondo;
};

TEST_F(Gadget, NothingIsDrawnBelowTenAndTheBarSplitsAtTheLimitsRow) {
    TSpeedGadgetKVX g;
    g.Velocidad = 9;
    g.Velocidad_Limite = 50;
    g.Pinta(dc, TRectIG(0, 0, 40, 200));
    EXPECT_EQ(Cambiados(), 0);

    g.Velocidad = 70;
    g.Pinta(dc, TRectIG(0, 0, 40, 200));
    // 40 at the bottom edge, 80 at the top: the limit's row is 150, the speed's 50.
    EXPECT_EQ(g.Fila(40), 200);
    EXPECT_EQ(g.Fila(80), 0);
    const int fila = g.Fila(50);
    EXPECT_EQ(fila, 150);
    const TColorIG abajo = dc.GetPixel(TPointIG(20, fila + 10));
    const TColorIG arriba = dc.GetPixel(TPointIG(20, fila - 10));
    EXPECT_GT(abajo.Blue(), abajo.Red());
    EXPECT_GT(arriba.Red(), arriba.Blue());
    // Translucent: the white below shows through.
    EXPECT_GT(abajo.Red(), 64);
    // The bar is the middle fifth: columns 16 to 24.
    EXPECT_TRUE(Blanco(30, fila + 10));
    EXPECT_FALSE(Blanco(17, fila + 10));
}

TEST_F(Gadget, WithoutARoadLimitTheBarIsGreyAndACameraGetsItsBox) {
    TSpeedGadgetKVX g;
    g.Velocidad = 60;
    g.Limite_Radar = 90;
    g.Texto_Radar = "300 m";
    g.Pinta(dc, TRectIG(0, 0, 40, 200));
    // 50 at the bottom, 100 at the top.
    EXPECT_EQ(g.Fila(50), 200);
    EXPECT_EQ(g.Fila(100), 0);
    const TColorIG gris = dc.GetPixel(TPointIG(20, 190));
    EXPECT_EQ(gris.Red(), gris.Blue());
    // The camera's box reaches 20 pixels right of the rectangle, around the limit's row.
    const int fila = g.Fila(90);
    EXPECT_FALSE(Blanco(58, fila - 17));
    EXPECT_TRUE(Blanco(58, fila - 25));
}

}  // namespace
