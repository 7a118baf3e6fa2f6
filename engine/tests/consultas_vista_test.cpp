// The data hub's map-view queries on a map view: waypoints picked within the pick tolerance, a
// mobile's home within 9 pixels, routes by point and by straight or on-road leg, catalogue map
// frames by outline, corner and edge (and neither drawn nor picked while frames are off), the
// extent of the open data, and the routes drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tests/vista_hub_prueba.h"
#include "maps/mapa/mapa_vacio.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/mapa/mapa.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

class ConsultasVista : public VistaHub {
  protected:
    // A visible waypoint file of the hub with one nameless waypoint.
    TBaliza* Baliza_En(const TPuntoCoord& p) {
        auto* f = new TBalizas(nullptr);
        f->nombre = "picks.wpt";
        auto* b = new TBaliza(nullptr);
        b->coord = p;
        f->Anyade_Baliza(b, -1, false);
        EXPECT_TRUE(hub->waypointFiles.Anyade_Fichero(f));
        f->Set_Flag(bVisible, true);
        return b;
    }
    // A visible route of the hub through the points.
    TRuta* Ruta(std::initializer_list<TPointIG> puntos) {
        auto* r = new TRuta(nullptr);
        for (const TPointIG& p : puntos) r->Anyade_Punto(En(p.x, p.y), "");
        r->Set_Flag(bVisible, true);
        hub->routes.Anyade_Ruta(r, -1);
        return r;
    }
    // A catalogue entry of a 1000 x 1000 pixel map over the view's square of offsets (-100, -100) to
    // (100, 100), with its outline or without.
    TChartIndex* Entrada(bool contorno) {
        auto* e = new TChartIndex(nullptr);
        EXPECT_TRUE(Calibra_Mapa_Vacio(*e, En(-100, -100), En(100, 100), 1000, 1000, nullptr));
        e->nombre = TStringNomFitx("/maps/a.map");
        if (contorno) e->Poligono_Defecto();
        e->tipo_mapa = kMapaRaster;
        hub->catalogue->Inserta_Mapa(e);
        return e;
    }
};

TEST_F(ConsultasVista, AWaypointIsPickedBelowTheToleranceOfFifteenPixels) {
    EXPECT_FLOAT_EQ(Tolerancia_Pick_Pixels(), 15.0f);
    TBaliza* b = Baliza_En(Centro());
    float d = 0;
    for (int dx : {14, 15}) {
        TBaliza* hallada = hub->Busca_Baliza_En_Pantalla(Px(dx, 0), En(dx, 0), d, dc());
        EXPECT_EQ(hallada, dx < 15 ? b : nullptr) << dx;
        EXPECT_FLOAT_EQ(d, static_cast<float>(dx)) << dx;
    }
    // On its mark: a hit, distance 0.
    EXPECT_EQ(hub->Busca_Baliza_En_Pantalla(Px(3, 3), En(3, 3), d, dc()), b);
    EXPECT_FLOAT_EQ(d, 0);
    // A hidden file is not picked.
    hub->waypointFiles.Fichero(0)->Set_Flag(bVisible, false);
    EXPECT_EQ(hub->Busca_Baliza_En_Pantalla(Px(3, 3), En(3, 3), d, dc()), nullptr);
}

TEST_F(ConsultasVista, AMobilesHomeIsPickedWithinNinePixels) {
    TDatosMovilMovingMap& m = *hub->fleet.Movil(0);
    m.homeWaypoint = new TBaliza(nullptr);
    m.homeWaypoint->coord = Centro();
    float d = 0;
    EXPECT_EQ(hub->Busca_Baliza_En_Pantalla(Px(5, 4), En(5, 4), d, dc()), m.homeWaypoint);
    EXPECT_EQ(hub->Busca_Baliza_En_Pantalla(Px(5, 5), En(5, 5), d, dc()), nullptr);
    EXPECT_EQ(hub->Busca_Baliza_En_Pantalla(Px(-9, 0), En(-9, 0), d, dc()), m.homeWaypoint);
}

TEST_F(ConsultasVista, ARouteByItsPointByAStraightLegAndByAnOnRoadLeg) {
    TRuta* r = Ruta({{-200, 0}, {0, 0}, {200, 100}});
    // The second leg follows a road through the corner (200, 0).
    auto* camino = new TPolilineaCoords();
    for (const TPointIG& p : {TPointIG(0, 0), TPointIG(200, 0), TPointIG(200, 100)})
        camino->Anyade_Punto(En(p.x, p.y));
    r->GetBaliza(1)->polilinea = camino;
    const struct {
        TPointIG tap;
        int punto, tramo;
        float distancia;
    } casos[] = {
        {{2, 1}, 1, -1, 0},       // on the middle point's mark
        {{-100, 0}, -1, 0, 0},    // on the straight leg
        {{-100, 20}, -1, 0, 20},  // beside it, the metres as pixels
        {{200, 50}, -1, 1, 0},    // on the road of the second leg
    };
    for (const auto& c : casos) {
        float d = -5;
        int punto = -7, tramo = -7;
        EXPECT_EQ(
            hub->Busca_Ruta_En_Pantalla(En(c.tap.x, c.tap.y), d, punto, tramo, Px(c.tap.x, c.tap.y), dc()), r)
            << c.tap.x << "," << c.tap.y;
        EXPECT_EQ(punto, c.punto) << c.tap.x << "," << c.tap.y;
        EXPECT_EQ(tramo, c.tramo) << c.tap.x << "," << c.tap.y;
        EXPECT_NEAR(d, c.distancia, 1.0) << c.tap.x << "," << c.tap.y;
    }
    // A hidden route is not looked at.
    r->Set_Flag(bVisible, false);
    float d;
    int punto, tramo;
    EXPECT_EQ(hub->Busca_Ruta_En_Pantalla(En(-100, 0), d, punto, tramo, Px(-100, 0), dc()), nullptr);
    EXPECT_EQ(punto, -1);
    EXPECT_EQ(tramo, -1);
}

TEST_F(ConsultasVista, MapFramesByOutlineCornerAndEdgeAndNoneWhileFramesAreOff) {
    Entrada(false);
    float d;
    int i;
    // 3 pixels inside the left edge; near the top-left corner the corner's distance plus one.
    EXPECT_NE(hub->Busca_Marco_Mapa(Px(-97, 0), d, i, dc()), nullptr);
    EXPECT_EQ(i, 0);
    EXPECT_NEAR(d, 3.0, 1.0);
    // The outline of a second entry, 9 pixels a tap.
    Entrada(true);
    EXPECT_NE(hub->Busca_Marco_Mapa(Px(-100, 5), d, i, dc()), nullptr);
    EXPECT_EQ(i, 1);
    EXPECT_FLOAT_EQ(d, 0);
    // Drawn: the frame's grey on the edge.
    Blanco();
    hub->Pinta_Marcos_Mapas(dc());
    int tintados = 0;
    for (int y = -50; y < 50; ++y) tintados += P(-100, y) != Blanca() || P(-99, y) != Blanca();
    EXPECT_GT(tintados, 90);
    // Frames off: neither picked nor drawn.
    Config()->Pintar_RecuadrosMapas = false;
    EXPECT_EQ(hub->Busca_Marco_Mapa(Px(-97, 0), d, i, dc()), nullptr);
    EXPECT_EQ(i, -1);
    EXPECT_FLOAT_EQ(d, -1.0f);
    Blanco();
    hub->Pinta_Marcos_Mapas(dc());
    for (int y = -50; y < 50; ++y) ASSERT_EQ(P(-100, y), Blanca()) << y;
    // Outside the frames folder neither.
    Config()->Pintar_RecuadrosMapas = true;
    Config()->Dir_Mapas_Marcos = "/other";
    EXPECT_EQ(hub->Busca_Marco_Mapa(Px(-97, 0), d, i, dc()), nullptr);
}

TEST_F(ConsultasVista, TheExtentOfTheOpenData) {
    // One waypoint (its 10 m proximity circle): about 10 km around it.
    Baliza_En(Centro())->radio_proximidad = Float_a_Decimal16(10.0f);
    TRectCoord r;
    hub->Extension_Datos(r, false);
    ASSERT_TRUE(r.valido);
    // The margin goes on as degrees of arc: the east-west side narrows with the latitude.
    const double lado = 2 * 5000 * 6371000.0 / 6300000.0;
    EXPECT_NEAR(r.Height_Metros(), lado, 100);
    EXPECT_NEAR(r.Width_Metros(), lado * std::cos(41.4 * 3.14159265358979323846 / 180), 100);
    EXPECT_TRUE(r.Contains(Centro()));
}

TEST_F(ConsultasVista, TheRestrictedExtentFallsBackToEveryKindWhenItFindsNothing) {
    TConfig& c = *Config();
    c.Centrar_Tracks = false;
    c.Centrar_Waypoints = false;
    c.Centrar_Mapas = false;
    c.Centrar_Relieves = false;
    auto* t = new TVolGPS(nullptr);
    for (int i = 0; i < 5; ++i) {
        auto* p = new TPuntVol();
        p->coord = En(-200 + 100 * i, 50 * i);
        p->tiempo = 1700000000.0 + i;
        t->Inserta_Punt(p, -1, true);
    }
    t->Set_Flag(bVisible, true);
    hub->tracks.Anyade_Vuelo(t, -1);
    TRectCoord r;
    hub->Extension_Datos(r, true);
    ASSERT_TRUE(r.valido);
    EXPECT_TRUE(r.Contains(En(-200, 0)));
    EXPECT_TRUE(r.Contains(En(200, 200)));
    EXPECT_LT(r.Width_Metros(), 1000);
    // With tracks named, the restricted pass takes it at once.
    c.Centrar_Tracks = true;
    TRectCoord s;
    hub->Extension_Datos(s, true);
    EXPECT_TRUE(s.valido);
}

TEST_F(ConsultasVista, RoutesAreDrawnVisibleOnes) {
    TRuta* r = Ruta({{-100, 0}, {100, 0}});
    r->color = TColorIG(0, 0, 255);
    r->grosor = 3;
    hub->Pinta_Rutas(dc());
    EXPECT_EQ(P(50, 0), K(TColorIG(0, 0, 255)));
    Blanco();
    r->Set_Flag(bVisible, false);
    hub->Pinta_Rutas(dc());
    EXPECT_EQ(P(50, 0), Blanca());
}

TEST_F(ConsultasVista, TheWaypointAlertLooksAtThePOIsThenTheWaypointFilesInRoadModeOnly) {
    TConfig& c = *Config();
    c.Waypoint_Alarm = true;
    c.Vehicle_Type = 2;
    auto alarma = [](TBaliza* b) {
        b->radio_proximidad = Float_a_Decimal16(100.0f);
        auto* f = static_cast<TBalizas*>(b->GetPadre());
        f->Recalcula_Rectangulo();
    };
    TBaliza* w = Baliza_En(En(10, 0));
    w->SetPadre(hub->waypointFiles.Fichero(0));
    alarma(w);
    float d = 0;
    EXPECT_EQ(hub->Baliza_Alerta(Centro(), -1.0f, d), w);
    EXPECT_NEAR(d, 10.0, 1.5);
    auto* pois = new TBalizasPOIs(nullptr);
    auto* p = new TBaliza(pois);
    p->coord = En(20, 0);
    pois->Anyade_Baliza(p, -1, false);
    ASSERT_TRUE(hub->poiFiles.Anyade_Fichero(pois));
    alarma(p);
    EXPECT_EQ(hub->Baliza_Alerta(Centro(), -1.0f, d), p);
    // Off the road mode, or with radar alerts off: none.
    c.Vehicle_Type = 0;
    EXPECT_EQ(hub->Baliza_Alerta(Centro(), -1.0f, d), nullptr);
    c.Vehicle_Type = 2;
    c.PlayRADAR_alert = false;
    EXPECT_EQ(hub->Baliza_Alerta(Centro(), -1.0f, d), nullptr);
}

// The open lists of each query mode (the collections' file managers add the files not yet open).
TEST_F(ConsultasVista, TheVisibleChildrenByQueryMode) {
    Baliza_En(Centro());
    TRuta* r = Ruta({{0, 0}, {10, 0}});
    auto* t = new TVolGPS(nullptr);
    hub->tracks.Anyade_Vuelo(t, -1);
    auto hijos = [&](int modo) {
        VectorP<TElementoGPS> l(10, 10, false);
        hub->Hijos_Visibles(l, modo);
        std::vector<TElementoGPS*> v;
        for (int i = 0; i < l.Num_Elem(); ++i)
            if (dynamic_cast<TBalizasBase*>(l.Elem(i))) v.push_back(l.Elem(i));
        return v;
    };
    EXPECT_EQ(hijos(3), (std::vector<TElementoGPS*>{r, hub->waypointFiles.Fichero(0)}));
    EXPECT_EQ(hijos(1), (std::vector<TElementoGPS*>{r}));
    EXPECT_EQ(hijos(0), (std::vector<TElementoGPS*>{t}));
}

}  // namespace
