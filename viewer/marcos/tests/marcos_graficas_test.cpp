// The profile strips over a data hub with a 10 km track: the zoom levels, the window at both ends
// of the track and without a mobile, the ideal height, the re-rendering throttle on an injected
// tick, the position marker and its absence on the mobile's own track, and the route frame's
// choice of the followed route.
#include <gtest/gtest.h>

#include <memory>

#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "geodesy/datums.h"
#include "graphics/dc/idc.h"
#include "platform/clock.h"
#include "platform/window/ventana_ui.h"
#include "settings/config/config.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "elements/waypoints/baliza.h"
#include "viewer/marcos/marcos_graficas.h"

namespace {

constexpr double kInicio = 1700000000.0;

uint64_t& Tick() {
    static uint64_t t = 1000000;
    return t;
}
uint64_t Fuente_Tick() {
    return Tick();
}

class MarcosGraficas : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Config_Memoria_Vacia();
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Elementos_Inicia();
        Intercambio_Inicia();
        plat::Set_Fuente_Tick(&Fuente_Tick);
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        ASSERT_TRUE(pantalla.Crea(400, 60));
        dc.BeginPaint(pantalla);
    }
    void TearDown() override {
        dc.EndPaint();
        hub.reset();
        raiz.reset();
        plat::Set_Fuente_Tick(nullptr);
        Intercambio_Libera();
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }
    // A track of n + 1 points 100 m apart northwards, 10 s apart, rising and falling; in the hub.
    TVolGPS* Track(int n) {
        auto* v = new TVolGPS();
        for (int i = 0; i <= n; ++i) v->Inserta_Punt(Punto(i), -1, false);
        v->Recalcula();
        EXPECT_TRUE(hub->Anyade_Objeto(v));
        return v;
    }
    static TPuntVol* Punto(int i) {
        auto* p = new TPuntVol();
        p->coord.Grados_a_Coord(TPuntoGrados(2.5, 41.4 + i * 100.0 / 111200.0));
        p->coord.altura = 200.0f + static_cast<float>(i % 5);
        p->tiempo = kInicio + 10.0 * i;
        return p;
    }
    // The own mobile at a distance along its line, with a position.
    TDatosMovilMovingMap* Movil(float distancia) {
        TDatosMovilMovingMap* m = hub->fleet.Movil(0);
        EXPECT_NE(m, nullptr);
        m->hasPosition = 1;
        m->routeDistance = distancia;
        return m;
    }
    void Repinta(TFrameGraficasInferior& f, float factor = 1) {
        f.Repinta(dc, TRectIG(0, 0, 400, 60), false, factor);
    }
    // The distance along the track of a window time.
    static double Distancia_En(TVolGPS& v, double t) {
        return v.Distancia_Vertice(v.Vertice_En_Tiempo(t, true));
    }
    // Light-red pixels (the marker's colour) in a column.
    int Rojos(int x) {
        int n = 0;
        for (int y = 0; y < 60; ++y) {
            const TColorIG c = dc.GetPixel(TPointIG(x, y));
            if (c.Red() > 240 && c.Green() < 10 && c.Blue() < 10) ++n;
        }
        return n;
    }

    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
    TDibIGrasterizable pantalla;
    IDC dc;
};

TEST_F(MarcosGraficas, ZoomLevelsAndTheIdealHeight) {
    TFrameGraficasInferior_Track f;
    f.Init(hub.get());
    EXPECT_EQ(f.AlturaIdeal(), 60);
    f.Track_Fijo = Track(100);
    Repinta(f, 2.0f);
    EXPECT_EQ(f.AlturaIdeal(), 60);
    EXPECT_FALSE(f.ZoomFora());  // 1 is not above 1.3
    for (float z : {2.0f, 4.0f, 8.0f, 16.0f}) {
        ASSERT_TRUE(f.ZoomDins());
        EXPECT_FLOAT_EQ(f.Zoom, z);
    }
    EXPECT_FALSE(f.CanZoomDins());
    EXPECT_FALSE(f.ZoomDins());
    for (float z : {8.0f, 4.0f, 2.0f, 1.0f}) {
        ASSERT_TRUE(f.ZoomFora());
        EXPECT_FLOAT_EQ(f.Zoom, z);
    }
    EXPECT_FALSE(f.ZoomFora());
}

TEST_F(MarcosGraficas, TheWindowStopsAtBothEndsAndCentresOnTenKilometresWithoutAMobile) {
    struct Caso {
        int puntos;
        float posicion;  // below 0: no mobile position
        double desde, hasta;
        bool izq, der;
    } casos[] = {{100, 1000, 0, 5000, true, false},
                 {100, 9800, 5000, 10000, false, true},
                 {200, -1, 5000, 15000, false, false}};
    for (const Caso& c : casos) {
        hub->tracks.Vacia();
        TFrameGraficasInferior_Track f;
        f.Init(hub.get());
        TVolGPS* v = Track(c.puntos);
        f.Track_Fijo = v;
        if (c.posicion >= 0) Movil(c.posicion);
        Repinta(f);
        ASSERT_TRUE(f.ZoomDins());
        EXPECT_NEAR(Distancia_En(*v, f.Ventana_X[0]), c.desde, 150) << c.posicion;  // points 100 m apart
        EXPECT_NEAR(Distancia_En(*v, f.Ventana_X[1]), c.hasta, 150) << c.posicion;
        EXPECT_EQ(f.En_Tope_Izq, c.izq) << c.posicion;
        EXPECT_EQ(f.En_Tope_Der, c.der) << c.posicion;
        EXPECT_FLOAT_EQ(f.Posicion_Actual, c.posicion >= 0 ? c.posicion : 10000.0f);
        if (c.posicion >= 0) hub->fleet.Movil(0)->hasPosition = 0;
    }
}

TEST_F(MarcosGraficas, AMarkerNearTheLeftQuarterAtTheStartDoesNotRenderAgain) {
    TFrameGraficasInferior_Track f;
    f.Init(hub.get());
    f.Track_Fijo = Track(100);
    Movil(500);
    Repinta(f);
    ASSERT_TRUE(f.ZoomDins());
    const uint32_t pintado = f.Tick_Pintado;
    Tick() += 50;
    Repinta(f);  // the window touches the start: the marker in the left quarter changes nothing
    EXPECT_TRUE(f.En_Tope_Izq);
    EXPECT_EQ(f.Tick_Pintado, pintado);
}

intptr_t Proc_Ventana(void*, plat::TVentanaUI* v, uint32_t m, intptr_t a, intptr_t b) {
    return v->Proc_Defecto(m, a, b);
}

// Graph-update messages queued on the window.
int Mensajes_Graficas(plat::TVentanaUI& v) {
    int n = 0;
    plat::TMensaje m;
    while (v.Peek(m, true))
        if (m.mensaje == kMensajeActuGraficas) ++n;
    return n;
}

TEST_F(MarcosGraficas, AWindowThatFollowsThePositionAsksTheMainWindowForARepaint) {
    plat::TOpcionesVentanaUI o;
    std::unique_ptr<plat::TVentanaUI> v(plat::TVentanaUI::Crea(o, "main", &Proc_Ventana, nullptr));
    ASSERT_TRUE(v);
    hub->Pon_Ventana_Principal(v.get());
    TFrameGraficasInferior_Track f;
    f.Init(hub.get());
    f.Track_Fijo = Track(100);
    TDatosMovilMovingMap* m = Movil(5000);
    Repinta(f);
    ASSERT_TRUE(f.ZoomDins());  // the window 2500 to 7500 m, the position in its middle
    Repinta(f);
    EXPECT_EQ(Mensajes_Graficas(*v), 0);
    // Into the right quarter: the picture is rendered again around the position and the map page
    // is asked once to show it, however many paints come before it does.
    m->routeDistance = 7000;
    Tick() += 100000;
    Repinta(f);
    EXPECT_EQ(f.Tick_Pintado, static_cast<uint32_t>(Tick()));
    m->routeDistance = 9000;
    Tick() += 100000;
    Repinta(f);
    EXPECT_EQ(Mensajes_Graficas(*v), 1);
    // At the end of the track the window cannot follow: nothing is asked.
    m->routeDistance = 9900;
    Tick() += 100000;
    Repinta(f);
    Repinta(f);
    EXPECT_TRUE(f.En_Tope_Der);
    EXPECT_EQ(Mensajes_Graficas(*v), 0);
    hub->Pon_Ventana_Principal(nullptr);
}

TEST_F(MarcosGraficas, ARenderingIsNotRepeatedWithinFiveTimesItsDuration) {
    TFrameGraficasInferior_Track f;
    f.Init(hub.get());
    TVolGPS* v = Track(100);
    f.Track_Fijo = v;
    Repinta(f);
    // The last rendering took 400 ms; the track grows and its rebuild is due.
    f.Duracion_Pintado = 400;
    f.Tick_Pintado = static_cast<uint32_t>(Tick());
    auto crece = [&] {
        v->Inserta_Punt(Punto(v->Num_Vertices()), -1, false);
        v->Recalcula();
        f.Hora_Reconstruccion.Set_Segundos1970(f.Hora_Reconstruccion.Segundos1970() - 10);
    };
    crece();
    Tick() += 1999;
    Repinta(f);
    EXPECT_EQ(f.Tick_Pintado, static_cast<uint32_t>(Tick() - 1999));
    crece();
    Tick() += 2;
    Repinta(f);
    EXPECT_EQ(f.Tick_Pintado, static_cast<uint32_t>(Tick()));
    // A growth held back, and then the track stops growing: the first repaint after the hold draws
    // it at its new length, not the shorter profile rendered before.
    const uint32_t antes = f.Tick_Pintado;
    f.Duracion_Pintado = 400;
    crece();
    Tick() += 1000;
    Repinta(f);
    EXPECT_EQ(f.Tick_Pintado, antes);
    Tick() += 1001;
    Repinta(f);
    EXPECT_EQ(f.Tick_Pintado, static_cast<uint32_t>(Tick()));
    EXPECT_FLOAT_EQ(f.Grafica->Eje_X.Extension_X, v->Distancia_Vertice(v->Num_Vertices() - 1));
}

TEST_F(MarcosGraficas, ThePositionIsMarkedExceptOnTheMobilesOwnTrack) {
    TVolGPS* v = Track(100);
    TDatosMovilMovingMap* m = Movil(3000);
    {
        TFrameGraficasInferior_Track f;
        f.Init(hub.get());
        f.Track_Fijo = v;
        Repinta(f);
        const int c = static_cast<int>(f.Grafica->Columna_De_X(3000));
        EXPECT_GE(Rojos(c), 55);
        EXPECT_LT(Rojos(c + 6), 5);
    }
    {
        // A fresh screen, and the mobile records into the plotted track.
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.SetBrush(TColoresIG::F_White());
        dc.Rectangle(TRectIG(0, 0, 400, 60));
        m->trackLog = v;
        TFrameGraficasInferior_Track f;
        f.Init(hub.get());
        Repinta(f);
        ASSERT_EQ(f.Elemento, v);
        ASSERT_NE(f.Grafica, nullptr);
        const int c = static_cast<int>(f.Grafica->Columna_De_X(3000));
        EXPECT_LT(Rojos(c), 5);
        m->trackLog = nullptr;
    }
}

TEST_F(MarcosGraficas, TheRouteFramePlotsTheFollowedRouteElseTheFirstRoute) {
    auto ruta = [&](int n) {
        auto* r = new TRuta(nullptr);
        for (int i = 0; i < n; ++i) {
            auto* b = new TBaliza(r);
            b->CoordPtr(0)->Grados_a_Coord(TPuntoGrados(2.5, 41.4 + i * 0.01));
            r->Anyade_Baliza(b, -1, false);
        }
        EXPECT_TRUE(hub->Anyade_Objeto(r));
        return r;
    };
    TRuta* primera = ruta(3);
    TRuta* seguida = ruta(4);
    TFrameGraficasInferior_Ruta f;
    f.Init(hub.get());
    EXPECT_TRUE(f.Recalcula_Ruta_Grafica());
    EXPECT_EQ(f.Elemento, primera);
    EXPECT_FALSE(f.Recalcula_Ruta_Grafica());
    TDatosMovilMovingMap* m = Movil(0);
    m->route = seguida;
    EXPECT_TRUE(f.Recalcula_Ruta_Grafica());
    EXPECT_EQ(f.Elemento, seguida);
    // A route that changes its point count is plotted afresh.
    auto* b = new TBaliza(seguida);
    b->CoordPtr(0)->Grados_a_Coord(TPuntoGrados(2.6, 41.5));
    seguida->Anyade_Baliza(b, -1, false);
    EXPECT_TRUE(f.Recalcula_Ruta_Grafica());
    EXPECT_EQ(f.Puntos_Ruta, seguida->Num_Vertices());
    // A mobile that follows nothing leaves nothing to plot.
    m->route = nullptr;
    EXPECT_FALSE(f.Recalcula_Ruta_Grafica());
    EXPECT_EQ(f.Elemento, nullptr);
    EXPECT_EQ(f.Grafica, nullptr);
}

}  // namespace
