// Pointer input on the headless map page: taps against drags, element point drags, the middle
// button, the double-click zoom, the tap hint per profile and the order of the hit test.
#include <cmath>
#include <string>
#include <vector>

#include "engine/datos/datos_quorvgps.h"
#include "geodesy/proyeccion.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "geodesy/polyline/polilinea.h"
#include "settings/config/config.h"
#include "elements/contenedor/contenedor.h"
#include "elements/waypoints/balizas.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

constexpr int kCx = 400, kCy = 240;

class PunteroTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        mapa_ = visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", true, -1);
        ASSERT_NE(mapa_, nullptr);
        ASSERT_TRUE(hub_->mapSet.HayMapas());
        // The view: UTM 31N at one pixel per metre over a point of the demo road.
        TProyeccion utm;
        DString error;
        ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        visor_->Dc_Pocket.Set_Proyeccion(utm);
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(2.2, 41.41));
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        ASSERT_TRUE(visor_->Dc_Pocket.Centra_En_Coord_Pixel(c, nullptr, 1.0f, &sin_repintar));
        // A paint puts the maps in their display order, which the hit test walks.
        host_->Pinta();
        // A track of three points 10 px apart through the view centre.
        track_ = new TVolGPS(&hub_->tracks);
        hub_->tracks.Anyade_Vuelo(track_, -1);
        track_->Set_Flag(0x04, true);
        for (int i = 0; i < 3; ++i) {
            auto* p = new TPuntVol();
            p->x_pantalla = kCx - 10 + 10 * i;
            p->y_pantalla = kCy;
            ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(p->x_pantalla, p->y_pantalla), p->coord));
            track_->Inserta_Punt(p, -1, false);
        }
    }
    void Toque(int x, int y, int dx, int dy) {
        visor_->MouseDown(x, y, 1, 0);
        visor_->MouseUp(x + dx, y + dy, 1);
    }
    TElementoGPS* mapa_ = nullptr;
    TVolGPS* track_ = nullptr;
};

TEST_F(PunteroTest, TheHitTestWalksRoutePointWaypointTrackPointAndMapInItsOrder) {
    // A waypoint and a vertical route's middle point on the track's middle point, over the map.
    TPuntoCoord centro, arriba, abajo;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx, kCy), centro));
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx, kCy - 200), arriba));
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx, kCy + 200), abajo));
    auto* fichero = new TBalizas(nullptr);
    fichero->nombre = "picks.wpt";
    auto* baliza = new TBaliza(nullptr);
    baliza->coord = centro;
    fichero->Anyade_Baliza(baliza, -1, false);
    ASSERT_TRUE(hub_->waypointFiles.Anyade_Fichero(fichero));
    fichero->Set_Flag(bVisible, true);
    auto* ruta = new TRuta(nullptr);
    for (const TPuntoCoord& c : {arriba, centro, abajo}) ruta->Anyade_Punto(c, "");
    ruta->Set_Flag(bVisible, true);
    hub_->routes.Anyade_Ruta(ruta, -1);

    const TPointIG aqui(kCx, kCy);
    int32_t par[2] = {7, 7};
    auto busca = [&](bool toque) { return visor_->Objeto_En_Punto(aqui, par, toque); };
    // The plain map: the waypoints first, the routes' points among them (the routes come first).
    EXPECT_EQ(busca(false), ruta->GetBaliza(1));
    EXPECT_EQ(par[0], -1);
    EXPECT_EQ(par[1], -1);
    // Selecting a route's first point looks at the routes first: the route, with the point's index.
    visor_->Estado = ESTADO_PRIMER_PUNTO_RUTA;
    EXPECT_EQ(busca(false), ruta);
    EXPECT_EQ(par[0], 1);
    EXPECT_EQ(par[1], 0);
    visor_->Estado = ESTADO_NORMAL;
    // On a leg, away from the points, the route with -1 - the leg's index.
    EXPECT_EQ(visor_->Objeto_En_Punto(TPointIG(kCx, kCy + 100), par, false), ruta);
    EXPECT_EQ(par[0], -2);
    EXPECT_EQ(par[1], -1);
    // A tap search goes straight to the maps, unless a tap plays attachments.
    EXPECT_EQ(busca(true), mapa_);
    Config_EscribeInt("TiempoReal", "OnClickPlayAttached", 1);
    EXPECT_EQ(busca(true), ruta->GetBaliza(1));
    Config_EscribeInt("TiempoReal", "OnClickPlayAttached", 0);
    // Without the route the file's waypoint, then the track's point, then the map.
    ruta->Set_Flag(bVisible, false);
    EXPECT_EQ(busca(false), baliza);
    fichero->Set_Flag(bVisible, false);
    EXPECT_EQ(busca(false), track_);
    EXPECT_EQ(par[0], 1);
    EXPECT_EQ(par[1], 0);
    int sub = -5;
    EXPECT_EQ(visor_->Objeto_En_Punto(TPointIG(kCx + 10, kCy), sub), track_);
    EXPECT_EQ(sub, 2);
    EXPECT_EQ(visor_->Objeto_En_Punto(TPointIG(kCx + 200, kCy + 100), par, false), mapa_);

    // A press selects what lies under it (a tap search) and announces nothing twice.
    visor_->MouseDown(kCx, kCy, 1, 0);
    EXPECT_EQ(hub_->currentElement, mapa_);
    EXPECT_EQ(visor_->Puntero_Abajo, 1);
    visor_->MouseUp(kCx, kCy, 1);
    EXPECT_EQ(visor_->Puntero_Abajo, 0);
    EXPECT_FALSE(visor_->SetFocus_Objeto_Coords(TPointIG(kCx, kCy), true));

    // Picking a point takes the pressed coordinate and places the address found there on it.
    visor_->Estado = ESTADO_ELIGE_PUNTO;
    TPuntoCoord elegida;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx + 50, kCy + 30), elegida));
    visor_->MouseDown(kCx + 50, kCy + 30, 1, 0);
    visor_->MouseUp(kCx + 50, kCy + 30, 1);
    EXPECT_LT(TPuntoCoord::Distancia(visor_->Coord_Elegida, elegida, 0), 0.01);
    EXPECT_LT(TPuntoCoord::Distancia(visor_->Geocode_Seleccion.posicion, elegida, 0), 0.01);
    visor_->Estado = ESTADO_NORMAL;
}

TEST_F(PunteroTest, AReleaseIsATapUpToTenPixelsOnThePlainMapAndEightElsewhere) {
    Config_EscribeString("Windows", "Hint_Mode_Coordinates", "1,1,1,1,1,1,1,1");
    struct Caso {
        int estado, dx, dy;
        bool toque;
    };
    for (const Caso& c :
         {Caso{ESTADO_NORMAL, 5, 5, true}, Caso{ESTADO_NORMAL, 6, 5, false},
          Caso{ESTADO_NORMAL, -10, 0, true}, Caso{ESTADO_PRIMER_PUNTO_RUTA, 4, 4, true},
          Caso{ESTADO_PRIMER_PUNTO_RUTA, 5, 4, false}, Caso{ESTADO_PRIMER_PUNTO_RUTA, 0, -9, false}}) {
        visor_->Estado = c.estado;
        Toque(kCx + 100, kCy + 60, c.dx, c.dy);
        EXPECT_EQ(!visor_->Texto_Pista.IsEmpty(), c.toque) << c.estado << " " << c.dx << "," << c.dy;
    }
}

TEST_F(PunteroTest, ADraggedPointStaysWithinTenPixelsAndMovesAtEleven) {
    visor_->Estado = ESTADO_EDITA_PUNTOS;
    hub_->currentElement = track_;
    const TPuntoCoord antes = track_->Puntos[1].coord;

    visor_->MouseDown(kCx, kCy, 1, 0);
    EXPECT_EQ(visor_->Elemento_Arrastrado, track_);
    EXPECT_EQ(visor_->Subindice_Arrastrado, 1);
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], 1);
    visor_->MouseMove(kCx + 10, kCy + 10, 1, 0);
    EXPECT_EQ(visor_->Pos_Arrastre.x, kCx + 10);
    visor_->MouseUp(kCx + 10, kCy + 10, 1);
    EXPECT_EQ(visor_->Elemento_Arrastrado, nullptr);
    EXPECT_EQ(visor_->Subindice_Arrastrado, -1);
    EXPECT_LT(TPuntoCoord::Distancia(track_->Puntos[1].coord, antes, 0), 1e-6);

    visor_->MouseDown(kCx, kCy, 1, 0);
    visor_->MouseUp(kCx + 11, kCy, 1);
    TPuntoCoord esperado;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx + 11, kCy), esperado));
    EXPECT_LT(TPuntoCoord::Distancia(track_->Puntos[1].coord, esperado, 0), 0.01);
    EXPECT_GT(TPuntoCoord::Distancia(track_->Puntos[1].coord, antes, 0), 1.0);
}

TEST_F(PunteroTest, TheMiddleButtonTiltsOnlyInFull3DAndNeverTouchesThePress) {
    bool pulsado = false;
    TPointIG ultimo;
    uint32_t tick = 0;
    const TPointIG p(123, 45);
    visor_->Dc_Pocket.Set_Modo_3D(0);
    visor_->MouseDown(p.x, p.y, 16, 0);
    visor_->Dc_Pocket.Estado_Arrastre(pulsado, ultimo, tick);
    EXPECT_FALSE(ultimo.x == p.x && ultimo.y == p.y);  // no gesture started
    EXPECT_EQ(visor_->Puntero_Abajo, 0);

    visor_->Dc_Pocket.Set_Modo_3D(2);
    visor_->MouseDown(p.x, p.y, 16, 0);
    visor_->Dc_Pocket.Estado_Arrastre(pulsado, ultimo, tick);
    EXPECT_EQ(ultimo.x, p.x);  // the tilt gesture starts there
    EXPECT_EQ(ultimo.y, p.y);
    EXPECT_EQ(visor_->Puntero_Abajo, 0);
    const TPointIG pulsacion = visor_->Pos_Pulsado;
    visor_->MouseUp(p.x + 50, p.y, 16);  // nothing was pressed for the viewer
    EXPECT_EQ(visor_->Pos_Pulsado.x, pulsacion.x);
    EXPECT_EQ(visor_->Puntero_Abajo, 0);
    visor_->Dc_Pocket.Set_Modo_3D(0);
}

TEST_F(PunteroTest, ADoubleClickZoomsInByTheFactorAroundThePoint) {
    // Escala grows as the view zooms in.
    const float antes = visor_->Dc_Pocket.Escala;
    TPuntoCoord bajo;
    const TPointIG p(kCx + 120, kCy - 80);
    ASSERT_TRUE(visor_->Pantalla_A_Coord(p, bajo));
    visor_->MouseDblClick(p.x, p.y);
    EXPECT_NEAR(visor_->Dc_Pocket.Escala / antes, 1.0 / 0.65, 0.02);
    // The place under the pointer stays there.
    TPointIG despues;
    ASSERT_TRUE(visor_->Dc_Pocket.Coord_a_Pixel(bajo, despues));
    EXPECT_LE(std::abs(despues.x - p.x) + std::abs(despues.y - p.y), 2);
    // Wheel steps the other way zoom out.
    visor_->Zoom_Rueda(1.0f, &p, 0.65f);
    EXPECT_NEAR(visor_->Dc_Pocket.Escala / antes, 1.0, 0.02);
}

// The engine's wheel reaches the viewer: each notch zooms about the pointer's point, one way and
// back the other.
TEST_F(PunteroTest, TheWheelThroughTheEngineZoomsAboutThePointerBothWays) {
    IVisorEngine& motor = *visor_;
    const TPointIG p(kCx - 90, kCy + 60);
    TPuntoCoord bajo;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(p, bajo));
    const float antes = visor_->Dc_Pocket.Escala;
    for (const int pasos : {120, -120}) {
        const float previa = visor_->Dc_Pocket.Escala;
        motor.ZoomWheel(pasos, p, -1.0);
        EXPECT_GT(std::fabs(visor_->Dc_Pocket.Escala / previa - 1.0f), 0.1f) << pasos;
        TPointIG despues;
        ASSERT_TRUE(visor_->Dc_Pocket.Coord_a_Pixel(bajo, despues));
        EXPECT_LE(std::abs(despues.x - p.x) + std::abs(despues.y - p.y), 2) << pasos;
    }
    EXPECT_NEAR(visor_->Dc_Pocket.Escala / antes, 1.0, 0.02);
}

TEST_F(PunteroTest, AnEditClickFliesToTheNewPointOnlyWhenAsked) {
    Config()->Smooth_Camera_Pannings = false;
    visor_->Estado = ESTADO_EDITA_PUNTOS;
    hub_->currentElement = track_;
    visor_->Subindice_Seleccionado[0] = 2;
    visor_->Subindice_Seleccionado[1] = 0;
    for (const bool vuela : {false, true}) {
        // The map's opening flew to it: that flight is over.
        visor_->Transicion.En_Marcha = 0;
        visor_->Elemento_Seguido = nullptr;
        Config()->Recenter_Screen_Adding_WPT = vuela;
        const int antes = track_->Puntos.Num_Elem();
        Toque(kCx + 150, kCy + 100, 0, 0);
        EXPECT_EQ(track_->Puntos.Num_Elem(), antes + 1) << vuela;
        EXPECT_EQ(visor_->Transicion.En_Marcha != 0, vuela);
        EXPECT_EQ(visor_->Elemento_Seguido == &visor_->Transicion, vuela);
    }
    TPuntoCoord punto = track_->Puntos[track_->Puntos.Num_Elem() - 1].coord;
    EXPECT_LT(TPuntoCoord::Distancia(visor_->Transicion.Coord_Objetivo, punto, 0), 0.01);
}

// The edit click hands the element the whole selected pair and keeps what it returns: a track
// counts the points added before its first in the high half.
TEST_F(PunteroTest, AnEditClickKeepsTheWholePairTheTrackReturns) {
    Config()->Recenter_Screen_Adding_WPT = false;
    visor_->Estado = ESTADO_EDITA_PUNTOS;
    hub_->currentElement = track_;
    visor_->Subindice_Seleccionado[0] = -1;
    visor_->Subindice_Seleccionado[1] = 0;
    Toque(kCx + 150, kCy + 100, 0, 0);
    ASSERT_EQ(track_->Puntos.Num_Elem(), 4);
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], 0);
    EXPECT_EQ(visor_->Subindice_Seleccionado[1], 1);
    Toque(kCx - 150, kCy + 100, 0, 0);
    ASSERT_EQ(track_->Puntos.Num_Elem(), 5);
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], 1);
    EXPECT_EQ(visor_->Subindice_Seleccionado[1], 1);
}

// What the attachment player was asked to play.
struct TPeticionPlay {
    TContenedor* contenedor;
    int tipo, indice;
};
std::vector<TPeticionPlay> g_pedidos;
bool Graba_Play(TVisor_QuorvGPS_Comun&, TContenedor* c, int tipo, DString*, int indice) {
    g_pedidos.push_back({c, tipo, indice});
    return true;
}

TEST_F(PunteroTest, ATapPlaysTheTappedWaypointsAttachmentsEachTimeOnlyWhenAsked) {
    const TPointIG aqui(kCx + 100, kCy - 60);
    auto* fichero = new TBalizas(nullptr);
    fichero->nombre = "sounds.wpt";
    auto* baliza = new TBaliza(nullptr);
    ASSERT_TRUE(visor_->Pantalla_A_Coord(aqui, baliza->coord));
    baliza->CreateContenedor();
    fichero->Anyade_Baliza(baliza, -1, false);
    ASSERT_TRUE(hub_->waypointFiles.Anyade_Fichero(fichero));
    fichero->Set_Flag(bVisible, true);
    Pon_Reproductor_Adjuntos(Graba_Play);
    for (const int veces : {0, 1, 2}) {
        Config_EscribeInt("TiempoReal", "OnClickPlayAttached", veces ? 1 : 0);
        g_pedidos.clear();
        Toque(aqui.x, aqui.y, 0, 0);
        if (!veces) {
            // A plain tap does not look for waypoints: nothing plays.
            EXPECT_TRUE(g_pedidos.empty());
            continue;
        }
        ASSERT_EQ(g_pedidos.size(), 1u) << veces;
        EXPECT_EQ(g_pedidos[0].contenedor, baliza->GetContenedor(-1));
        EXPECT_EQ(g_pedidos[0].tipo, 7);
        EXPECT_EQ(g_pedidos[0].indice, -1);
    }
    Pon_Reproductor_Adjuntos(nullptr);
    Config_EscribeInt("TiempoReal", "OnClickPlayAttached", 0);
}

// A per-profile setting with 1 in the current profile's slot only, or everywhere else only.
std::string Solo_Perfil(int slot, bool dentro) {
    std::string t;
    for (int i = 0; i < 8; ++i) {
        if (i) t += ",";
        t += (i == slot) == dentro ? "1" : "0";
    }
    return t;
}

TEST_F(PunteroTest, TheTapHintFollowsTheCurrentProfilesSettings) {
    TPuntoCoord c;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx, kCy), c));
    DString coordenada;
    c.Coord_a_String(coordenada, false, -1);
    // The current profile's slot: the one whose value the setting reads.
    int slot = -1;
    for (int i = 0; i < 8 && slot < 0; ++i) {
        Config_EscribeString("Windows", "Hint_Mode_Coordinates", Solo_Perfil(i, true).c_str());
        if (Config()->Hint_Mode_Coordinates.GetValor() == 1) slot = i;
    }
    ASSERT_GE(slot, 0);
    struct Caso {
        bool activo, coordenadas, con_coordenada;
    };
    for (const Caso& k : {Caso{true, true, true}, Caso{true, false, false}, Caso{false, true, false}}) {
        Config_EscribeString("Windows", "Hint_Mode_Enabled", Solo_Perfil(slot, k.activo).c_str());
        Config_EscribeString("Windows", "Hint_Mode_Coordinates", Solo_Perfil(slot, k.coordenadas).c_str());
        DString texto("old");
        visor_->Construye_Pista(texto, c);
        const bool tiene = std::string(texto.c_str()).find(coordenada.c_str()) != std::string::npos;
        EXPECT_EQ(tiene, k.con_coordenada) << k.activo << " " << k.coordenadas << ": " << texto.c_str();
    }
    // Nothing in full 3D.
    visor_->Dc_Pocket.Set_Modo_3D(2);
    Config_EscribeString("Windows", "Hint_Mode_Enabled", "1,1,1,1,1,1,1,1");
    DString texto;
    visor_->Construye_Pista(texto, c);
    EXPECT_TRUE(texto.IsEmpty());
    visor_->Dc_Pocket.Set_Modo_3D(0);
}

// The hint gets the whole pair of what was picked: a route's leg shows that leg's summary rather
// than the route's length.
TEST_F(PunteroTest, APickedRouteLegHintsItsLeg) {
    TPuntoCoord arriba, abajo;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx + 100, kCy - 200), arriba));
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx + 100, kCy + 200), abajo));
    auto* ruta = new TRuta(nullptr);
    ruta->nombre = "leg.rte";
    ruta->Anyade_Punto(arriba, "");
    ruta->Anyade_Punto(abajo, "");
    ruta->Set_Flag(bVisible, true);
    hub_->routes.Anyade_Ruta(ruta, -1);
    Config_EscribeString("Windows", "Hint_Mode_Enabled", "1,1,1,1,1,1,1,1");
    Config_EscribeString("Windows", "Hint_Mode_Standard", "1,1,1,1,1,1,1,1");
    Config_EscribeString("Windows", "Hint_Mode_Coordinates", "0,0,0,0,0,0,0,0");
    // A press while moving elements picks routes too (it is not a tap search).
    visor_->Estado = ESTADO_MUEVE_ELEMENTO;
    visor_->MouseDown(kCx + 100, kCy + 100, 1, 0);
    visor_->MouseUp(kCx + 100, kCy + 100, 1);
    visor_->Estado = ESTADO_NORMAL;
    ASSERT_EQ(hub_->currentElement, ruta);
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], -1);  // the first leg
    EXPECT_EQ(visor_->Subindice_Seleccionado[1], -1);
    TPuntoCoord q;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(kCx + 100, kCy + 100), q));
    DString texto;
    visor_->Construye_Pista(texto, q);
    const std::string t = texto.c_str();
    EXPECT_EQ(t.rfind("leg.rte\r\n", 0), 0u) << t;
}

// A tap on a road of the demo vector map selects the map with the road's feature and cell, the
// hint names the road, and the point-editing view draws the road highlighted.
TEST_F(VisorTest, ATapOnAVectorRoadSelectsItsFeatureAndTheEditingViewHighlightsIt) {
    auto* mapa = dynamic_cast<TMapa*>(
        visor_->Abre_Fichero(TStringNomFitx(Demo("monaco.mpvf").c_str()), 0, "", true, -1));
    ASSERT_NE(mapa, nullptr);
    ASSERT_NE(mapa->Get_Vectorial(), nullptr);
    TProyeccion utm;
    DString error;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,32,N,", error)) << error.c_str();
    visor_->Dc_Pocket.Set_Proyeccion(utm);
    TPuntoCoord centro;
    centro.Grados_a_Coord(TPuntoGrados(7.42474, 43.73908));  // at Avenue de la Costa
    const TOpcionesRepinta sin_repintar(0, 0, 1);
    // The opening flies the view to the map; once it has landed, a paint at 1 px/m caches the cells
    // of the finest level, which the hit test reads.
    for (int i = 0; i < 5; ++i) {
        host_->Avanza_Reloj(1000);
        host_->Latido();
        host_->Pinta();
    }
    ASSERT_TRUE(visor_->Dc_Pocket.Centra_En_Coord_Pixel(centro, nullptr, 1.0f, &sin_repintar));
    host_->Pinta();
    const float mpp = visor_->Dc_Pocket.Pixels_Por_Metro();
    // The road under the centre, and the screen point on it.
    IMapaVectorial* v = mapa->Get_Vectorial();
    TBusquedaPuntoCercano b;
    ASSERT_TRUE(v->Busca_Objeto_Cercano(centro, b, 10 * mpp, mpp));
    TPointIG sobre;
    ASSERT_TRUE(visor_->Dc_Pocket.Coord_a_Pixel(b.Punto, sobre));
    DString nombre;
    mapa->Hint_Elemento(nombre, b.Vertice, nullptr, b.Segmento);
    // The avenue meets another there: either one's name, not a layer's.
    EXPECT_EQ(std::string(nombre.c_str()).rfind("Avenue ", 0), 0u) << nombre.c_str();
    int32_t par[2] = {0, 0};
    EXPECT_EQ(visor_->Objeto_En_Punto(sobre, par, true), mapa);
    EXPECT_EQ(par[0], b.Vertice);
    EXPECT_EQ(par[1], b.Segmento);
    // The tap selects the map with that pair; the hint starts with the road's text.
    Config_EscribeString("Windows", "Hint_Mode_Enabled", "1,1,1,1,1,1,1,1");
    Config_EscribeString("Windows", "Hint_Mode_Standard", "1,1,1,1,1,1,1,1");
    visor_->MouseDown(sobre.x, sobre.y, 1, 0);
    visor_->MouseUp(sobre.x, sobre.y, 1);
    EXPECT_EQ(hub_->currentElement, mapa);
    EXPECT_EQ(visor_->Subindice_Seleccionado[0], b.Vertice);
    EXPECT_EQ(visor_->Subindice_Seleccionado[1], b.Segmento);
    EXPECT_EQ(std::string(visor_->Texto_Pista.c_str()).rfind(nombre.c_str(), 0), 0u)
        << visor_->Texto_Pista.c_str();
    // Light red around the point only while the selection is drawn: in the point-editing view.
    auto rojos = [&] {
        host_->Pinta();
        int n = 0;
        for (int y = sobre.y - 3; y <= sobre.y + 3; ++y)
            for (int x = sobre.x - 3; x <= sobre.x + 3; ++x) n += host_->Pixel(x, y) == 0xF800;
        return n;
    };
    visor_->Texto_Pista = "";
    EXPECT_EQ(rojos(), 0);
    visor_->Elemento_Resaltado = mapa;
    visor_->Estado = ESTADO_EDITA_PUNTOS;
    EXPECT_GT(rojos(), 0);
    visor_->Estado = ESTADO_NORMAL;
}

}  // namespace

namespace {

// The rotate tool chosen by its command stays the tool of the presses that follow: a drag turns
// the view about its target and pans nothing; chosen again, the pan tool is back and a drag pans.
TEST_F(PunteroTest, ADragWithTheRotateToolTurnsTheViewAndTheToolLastsUntilChosenAgain) {
    IDC_ZazadoROR& dc = visor_->Dc_Pocket;
    auto arrastra = [&] {
        visor_->MouseDown(kCx - 100, kCy - 60, 1, 0);
        for (int i = 1; i <= 10; ++i) visor_->MouseMove(kCx - 100 + 20 * i, kCy - 60, 1, 0);
        visor_->MouseUp(kCx + 100, kCy - 60, 1);
    };
    ASSERT_EQ(visor_->Ejecuta_Comanda(142, 0, "", -1), 1);
    const vector3D objetivo = dc.Objetivo;
    const float rotacion = dc.Get_Rotacion();
    arrastra();
    EXPECT_GT(std::fabs(dc.Get_Rotacion() - rotacion), 0.05f) << "the drag did not turn the view";
    EXPECT_NEAR(dc.Objetivo.x, objetivo.x, 1e-6);
    EXPECT_NEAR(dc.Objetivo.y, objetivo.y, 1e-6);
    // A second drag turns it again: the tool outlives the first gesture.
    const float tras_uno = dc.Get_Rotacion();
    arrastra();
    EXPECT_GT(std::fabs(dc.Get_Rotacion() - tras_uno), 0.05f) << "the second drag did not turn the view";
    ASSERT_EQ(visor_->Ejecuta_Comanda(142, 0, "", -1), 1);
    const float girada = dc.Get_Rotacion();
    const vector3D antes = dc.Objetivo;
    arrastra();
    EXPECT_FLOAT_EQ(dc.Get_Rotacion(), girada);
    EXPECT_GT(std::hypot(dc.Objetivo.x - antes.x, dc.Objetivo.y - antes.y), 1.0) << "the pan tool did not pan";
}

}  // namespace
