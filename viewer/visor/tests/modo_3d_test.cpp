// The 3D modes and the camera flight over the demo map: the 3D command's cycle for each
// Mode3Dbutton with and without an elevation model, entering full 3D with the eye under the
// terrain, leaving it, flights on the host's clock, the recentring anchor and rotation, and a flat
// 3D frame with its sky.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/numeric/numeros.h"
#include "elements/waypoints/baliza.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/conjunto/tests/prueba_conjunto.h"
#include "maps/mapa/mapa.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/relieve_prueba.h"

namespace {

constexpr int kAncho3D = 800, kAlto3D = 480;

class Modo3DTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1),
                  nullptr);
        ASSERT_NE(dc().Get_Proyeccion(), nullptr);
        Pon_Escala(1.0f);
    }
    IDC_ZazadoROR& dc() { return visor_->Dc_Pocket; }
    void Pon_Escala(float s) {
        dc().Escala = s;
        dc().Distancia_Desde_Escala();
        dc().Coloca_Camara();
        dc().Actualiza_Matrices();
    }
    // The coordinate at an offset in projected metres from the view's target.
    TPuntoCoord En(double dx, double dy) {
        TPuntoCoord c;
        EXPECT_TRUE(dc().Proy_a_Coord_Vista(dc().Objetivo + vector3D(dx, dy, 0), c));
        return c;
    }
};

}  // namespace

TEST_F(Modo3DTest, TheCommandCyclesAsMode3DbuttonSaysWithAndWithoutAModel) {
    struct Caso {
        int boton;
        bool modelo;
        int modo;
        const char* texto;
        int modo_despues;
        float velocidad;  // of the tilt animation that starts
    };
    const Caso casos[] = {
        {1, false, 0, "", 1, 1},
        {1, false, 1, "", 1, -1},
        {1, false, 2, "", 2, -1},
        {1, false, 0, "2", 1, 1},
        {2, false, 0, "", 0, 0},
        {2, false, 1, "", 1, -1},
        {3, false, 0, "", 1, 1},
        {4, false, 0, "", 1, 1},
        {4, false, 1, "", 1, -1},
        {1, true, 0, "", 1, 1},
        {1, true, 1, "", 2, 0},
        {1, true, 2, "", 2, -1},
        {1, true, 0, "2", 2, 1},
        {2, true, 0, "", 2, 1},
        {3, true, 0, "", 2, 1},
        {4, true, 1, "", 1, -1},
        {4, true, 0, "", 1, 1},
        {1, true, 1, "0", 1, -1},
        {1, true, 2, "1", 1, 0},
        // A raster map is no elevation data: full 3D is not entered without a model.
        {1, false, 1, "2", 1, 0},
    };
    for (const Caso& k : casos) {
        const std::string nombre = std::to_string(k.boton) + (k.modelo ? " model " : " none ") +
                                   std::to_string(k.modo) + " '" + k.texto + "'";
        hub_->elevationModels.Vacia();
        if (k.modelo) Instala_Relieve(*hub_, dc(), 0);
        Config()->Mode3Dbutton = k.boton;
        dc().Set_Modo_3D(k.modo);
        dc().Inclinacion = k.modo ? 0.8f : 0.0f;
        visor_->Velocidad_Inclinacion = 0;
        visor_->Cambia_Modo_3D(k.texto);
        EXPECT_EQ(dc().Modo_3D(), k.modo_despues) << nombre;
        EXPECT_FLOAT_EQ(visor_->Velocidad_Inclinacion, k.velocidad) << nombre;
        if (k.velocidad > 0) {
            EXPECT_FLOAT_EQ(dc().Inclinacion, 0.0f) << nombre;
            EXPECT_EQ(Config()->Preferred_3Dmode.GetValor(), k.modo_despues) << nombre;
        }
    }
    // The tilt animation going down ends in 2D; going up it stops tilted.
    uint8_t repinta = 0;
    Config()->Mode3Dbutton = 4;
    dc().Set_Modo_3D(1);
    dc().Inclinacion = 0.8f;
    visor_->Velocidad_Inclinacion = 0;
    visor_->Cambia_Modo_3D("");
    visor_->Paso_Animacion_Visor(2000, repinta);
    EXPECT_EQ(dc().Modo_3D(), 0);
    visor_->Cambia_Modo_3D("");
    EXPECT_EQ(dc().Modo_3D(), 1);
    visor_->Paso_Animacion_Visor(2000, repinta);
    EXPECT_GT(dc().Inclinacion, 0.5f);
    EXPECT_EQ(dc().Modo_3D(), 1);
}

// 112 and 269 switch the 3D view as the command's text says and are checked while it is shown;
// the engine's questions reach the viewer.
TEST_F(Modo3DTest, TheSwitchCommandsAndTheEngineForwards) {
    auto estado = [&](int id) {
        int estilo = -1, marcada = -1;
        uint8_t visible = 0, activa = 0;
        visor_->Estado_Comanda(id, estilo, marcada, visible, activa, "");
        return std::to_string(estilo) + "/" + std::to_string(marcada);
    };
    Config()->Mode3Dbutton = 1;
    dc().Set_Modo_3D(0);
    visor_->Velocidad_Inclinacion = 0;
    EXPECT_EQ(estado(112), "1/0");
    EXPECT_EQ(visor_->Ejecuta_Comanda(112, 0, "1", -1), 1);
    EXPECT_EQ(dc().Modo_3D(), 1);
    EXPECT_EQ(estado(269), "1/1");
    // What the map page's buttons and toast read follows the switch both ways.
    ASSERT_NE(EngineInterface(), nullptr);
    EXPECT_EQ(EngineInterface()->Get3DMode(), 1);
    // Tilted over a model, "0" starts the tilt down: no longer 3D as shown, though still animating.
    Instala_Relieve(*hub_, dc(), 0);
    dc().Inclinacion = 0.8f;
    visor_->Velocidad_Inclinacion = 0;
    EXPECT_EQ(visor_->Ejecuta_Comanda(269, 0, "0", -1), 1);
    EXPECT_EQ(estado(112), "1/0");
    EXPECT_EQ(EngineInterface()->Get3DMode(), 0);

    TQuorvGPSEngineInterface* e = EngineInterface();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsReal3DPosible());  // an elevation model is loaded
    e->PauseMovingMapCentering(true);
    EXPECT_TRUE(visor_->Centrado_Pausado);
    e->PauseMovingMapCentering(false);
    EXPECT_FALSE(visor_->Centrado_Pausado);
    // No map, no model and on-road: no relief.
    hub_->mapSet.Vacia();
    hub_->elevationModels.Vacia();
    Config()->OffRoadOnRoadMode = 1;
    EXPECT_FALSE(e->IsReal3DPosible());
}

TEST_F(Modo3DTest, ACataloguedModelThatCannotBeOpenedIsNoReliefAndLeavesTheCatalogue) {
    ASSERT_NE(hub_->catalogue, nullptr);
    const std::string fichero = carpeta_ + "/roto.cdem";
    {
        std::ofstream f(fichero);
        f << "not a model";
    }
    // An entry over the view's centre, finer than a second one.
    for (float celda : {25.0f, 5.0f}) {
        auto* d = new TDemIndex(hub_->catalogue.get());
        d->nombre = TStringNomFitx((celda < 10 ? fichero : carpeta_ + "/otro.cdem").c_str());
        d->proyeccion.Copia(dc().Get_Proyeccion());
        d->celda_x = d->celda_y = celda;
        d->esquina1 = vector2D::XY(dc().Objetivo.x - 5000, dc().Objetivo.y - 5000);
        d->esquina2 = vector2D::XY(dc().Objetivo.x + 5000, dc().Objetivo.y + 5000);
        hub_->catalogue->Inserta_Dem(d);
    }
    ASSERT_EQ(hub_->catalogue->Num_Dems(), 2);
    // The finest is tried, fails and goes; the answer is no relief rather than a model.
    EXPECT_FALSE(visor_->Relieve_Disponible());
    ASSERT_EQ(hub_->catalogue->Num_Dems(), 1);
    EXPECT_STRNE(hub_->catalogue->Dem(0)->nombre.nom_total(), fichero.c_str());
    EXPECT_EQ(hub_->elevationModels.Num_Combinados(), 0);
}

TEST_F(Modo3DTest, FullThreeDLiftsTheEyeAboveTheTerrainAndLeavingItBringsItDown) {
    TRelieveSintetico* r = Instala_Relieve(*hub_, dc(), 500);
    Config()->Mode3Dbutton = 1;
    dc().Set_Modo_3D(1);
    dc().Inclinacion = 0.8f;
    dc().Distancia = 300;
    dc().Coloca_Camara();
    ASSERT_LT(dc().Ojo.z, 500);
    visor_->Cambia_Modo_3D("");
    EXPECT_EQ(dc().Modo_3D(), 2);
    EXPECT_EQ(Config()->Preferred_3Dmode.GetValor(), 2);
    // Eye and target rose together, and the eye stays above the ground under it.
    EXPECT_GT(dc().Objetivo.z, 200);
    TPuntoCoord ojo;
    ASSERT_TRUE(dc().Proy_a_Coord_Vista(dc().Ojo, ojo));
    EXPECT_GT(dc().Ojo.z, r->Altura(ojo, 0));
    EXPECT_GT(dc().Ojo.z, 500);

    // Leaving full 3D for flat 3D: the eye comes down to 0 and the target with it.
    const double sobre = dc().Ojo.z - dc().Objetivo.z;
    visor_->Sale_3D(false);
    EXPECT_EQ(dc().Modo_3D(), 1);
    EXPECT_EQ(Config()->Preferred_3Dmode.GetValor(), 1);
    EXPECT_DOUBLE_EQ(dc().Ojo.z, 0.0);
    EXPECT_NEAR(dc().Objetivo.z, -sobre, 1e-6);
    visor_->Sale_3D(true);
    EXPECT_EQ(dc().Modo_3D(), 0);
    EXPECT_EQ(Config()->Preferred_3Dmode.GetValor(), 0);
}

TEST_F(Modo3DTest, FlightsStartOnlyWhenLongEnoughAndLastAtMostSevenSeconds) {
    TTransicionador3D& t = visor_->Transicion;
    // 2 m and 2 pixels: 6.7 ms, no flight.
    EXPECT_FALSE(t.Inicia(dc(), nullptr, En(2, 0), 0, -1, -10));
    EXPECT_EQ(t.En_Marcha, 0);
    // Under a metre: none either, whatever the duration.
    EXPECT_FALSE(t.Inicia(dc(), nullptr, En(0.5, 0), 1000, -1, -10));
    // 500 pixels: 1667 ms.
    ASSERT_TRUE(t.Inicia(dc(), nullptr, En(500, 0), 0, -1, -10));
    EXPECT_EQ(t.Duracion, 1666);
    EXPECT_EQ(t.Tipo_Zoom, 0);
    // A given duration is kept.
    ASSERT_TRUE(t.Inicia(dc(), nullptr, En(500, 0), 1234, -1, -10));
    EXPECT_EQ(t.Duracion, 1234);
    // 100 km away: capped at 7 s, and the camera rises on the way.
    ASSERT_TRUE(t.Inicia(dc(), nullptr, En(100000, 0), 0, -1, -10));
    EXPECT_EQ(t.Duracion, 7000);
    EXPECT_EQ(t.Tipo_Zoom, 3);
    // A target behind the tilted camera does not project: 7 s as well.
    dc().Set_Modo_3D(1);
    dc().Inclinacion = 1.3f;
    dc().Coloca_Camara();
    dc().Actualiza_Matrices();
    const TPuntoCoord detras = En(0, -20000);
    vector2D s;
    ASSERT_FALSE(dc().Coord_a_Pantalla(detras, s));
    ASSERT_TRUE(t.Inicia(dc(), nullptr, detras, 0, -1, -10));
    EXPECT_EQ(t.Duracion, 7000);
}

TEST_F(Modo3DTest, AFlightReachesItsTargetOnTheHostsClock) {
    TTransicionador3D& t = visor_->Transicion;
    const TPuntoCoord destino = En(500, 300);
    vector3D objetivo;
    ASSERT_TRUE(dc().Coord_a_Proy(destino, objetivo));
    ASSERT_TRUE(t.Inicia(dc(), nullptr, destino, 0, -1, 0.3f));
    std::vector<double> restante;
    int paso = 0, pasos = 0;
    while ((paso = t.Paso(dc())) == 1 && pasos < 1000) {
        vector3D v;
        ASSERT_TRUE(dc().Coord_a_Proy(t.Posicion, v));
        restante.push_back(vector3D::Distancia_XY(v, objetivo));
        host_->Avanza_Reloj(20);
        ++pasos;
    }
    EXPECT_EQ(paso, 2);
    EXPECT_EQ(t.En_Marcha, 0);
    EXPECT_EQ(t.Paso(dc()), 0);
    // About the flight's duration in steps of 20 ms, always closer to the target.
    EXPECT_GE(pasos, t.Duracion / 20 - 2);
    EXPECT_LE(pasos, t.Duracion / 20 + 2);
    for (size_t i = 1; i < restante.size(); ++i) EXPECT_LE(restante[i], restante[i - 1] + 1e-6) << i;
    // It speeds up, then brakes: the middle steps are the longest.
    ASSERT_GT(restante.size(), 10u);
    const double primero = restante[0] - restante[1],
                 medio = restante[restante.size() / 2 - 1] - restante[restante.size() / 2];
    EXPECT_GT(medio, primero);
    vector3D fin;
    ASSERT_TRUE(dc().Coord_a_Proy(t.Posicion, fin));
    EXPECT_LT(vector3D::Distancia_XY(fin, objetivo), 0.5);
    // What the view follows: the place, the heading, the running flag.
    TPuntoCoord p;
    float rumbo = 0, velocidad = 0, escala = -1;
    bool gira = true;
    int clase = -1;
    EXPECT_FALSE(t.GetCoordsView(1, p, rumbo, gira, velocidad, clase, 0, escala));
    EXPECT_FLOAT_EQ(rumbo, 0.3f);
    EXPECT_FALSE(gira);
    EXPECT_FLOAT_EQ(escala, -1.0f);

    // A flight with a target scale reaches that scale.
    ASSERT_TRUE(t.Inicia(dc(), nullptr, En(400, 0), 0, 4.0f, -10));
    EXPECT_EQ(t.Tipo_Zoom, 1);
    while (t.Paso(dc()) == 1) host_->Avanza_Reloj(20);
    EXPECT_NEAR(t.Escala_Actual, 4.0f, 0.01f);
    EXPECT_FLOAT_EQ(TTransicionador3D::Interpola(10, 20, 250, 1000), 12.5f);
}

// A flight to a place: none over an empty view or for a hop too short; otherwise the view follows
// the flight on the timer step until it lands on the target, then follows nothing.
TEST_F(Modo3DTest, AFlightToAPlaceIsFollowedOnTheTimerStepUntilItLands) {
    Config()->Smooth_Camera_Pannings = false;
    EXPECT_FALSE(visor_->Vuela_A(En(2, 0), -1.0f, -10.0f));
    EXPECT_EQ(visor_->Transicion.En_Marcha, 0);
    EXPECT_EQ(visor_->Elemento_Seguido, nullptr);

    const TPuntoCoord destino = En(600, -250);
    visor_->Transicion.Clase_Respuesta = 0;
    dc().Cambios_Vista = 1;
    ASSERT_TRUE(visor_->Vuela_A(destino, -1.0f, -10.0f));
    EXPECT_EQ(visor_->Transicion.Clase_Respuesta, 2);
    EXPECT_EQ(visor_->Elemento_Seguido, &visor_->Transicion);
    EXPECT_EQ(dc().Cambios_Vista, 0);
    EXPECT_TRUE(visor_->Modo_CPU100());
    uint8_t repinta = 0;
    int pasos = 0;
    for (; pasos < 400 && visor_->Transicion.En_Marcha; ++pasos) {
        host_->Avanza_Reloj(20);
        visor_->Paso_Animacion_Visor(20, repinta);
    }
    EXPECT_EQ(visor_->Transicion.En_Marcha, 0);
    EXPECT_GT(pasos, 10);
    EXPECT_EQ(visor_->Elemento_Seguido, nullptr);
    TPuntoCoord centro;
    float escala = 0;
    ASSERT_TRUE(dc().Centro_Vista(centro, escala));
    EXPECT_LT(TPuntoCoord::Distancia(centro, destino, 0), 1.0);
}

// Animated zooms fly to the centre at the scale that fits; a still one shows the place at once.
TEST_F(Modo3DTest, AnimatedZoomsFlyToTheCentreAtTheFittingScale) {
    Config()->Smooth_Camera_Pannings = false;
    TRectCoord r;
    r.Set_Esquinas(En(2000, -400), En(2600, 0));
    TPuntoCoord medio;
    ASSERT_TRUE(r.Center(medio));
    const float fit = 1.0f / visor_->Escala_Ajuste(r, dc(), 0);
    uint8_t repinta = 0;
    auto aterriza = [&] {
        for (int i = 0; i < 400 && visor_->Transicion.En_Marcha; ++i) {
            host_->Avanza_Reloj(20);
            visor_->Paso_Animacion_Visor(20, repinta);
        }
        TPuntoCoord centro;
        float escala = 0;
        EXPECT_TRUE(dc().Centro_Vista(centro, escala));
        EXPECT_LT(TPuntoCoord::Distancia(centro, medio, 0), 1.0);
    };
    visor_->Zoom_A_Rectangulo(r, 100, true);
    EXPECT_EQ(visor_->Transicion.En_Marcha, 1);
    EXPECT_NEAR(visor_->Transicion.Escala_Objetivo, fit, fit * 1e-4f);
    aterriza();
    EXPECT_NEAR(dc().Escala, fit, fit * 0.01f);

    // An element's zoom with the moving map's centring off turns it on for the flight.
    Pon_Escala(1.0f);
    dc().Centra_En_Coord_Escala(En(-3000, 0), 1.0f);
    Config()->CenterMode_MovingMap = 0;
    TBalizas lista(nullptr, 0);
    for (const TPuntoCoord& c : {r.Esquina_InfIzq(), r.Esquina_SupDer()}) {
        auto* b = new TBaliza(&lista);
        b->coord = c;
        lista.Anyade_Baliza(b, -1, false);
    }
    ASSERT_TRUE(visor_->Zoom_A_Elemento(&lista, -1.0f, 0.0f, true));
    EXPECT_EQ(Config()->CenterMode_MovingMap.GetValor(), 3);
    EXPECT_EQ(visor_->Transicion.En_Marcha, 1);
    aterriza();
    // Not animated: there at once.
    dc().Centra_En_Coord_Escala(En(-3000, 0), 1.0f);
    ASSERT_TRUE(visor_->Zoom_A_Elemento(&lista, -1.0f, 0.0f, false));
    EXPECT_EQ(visor_->Transicion.En_Marcha, 0);
    aterriza();
}

TEST_F(Modo3DTest, FollowingAnElementFliesThereFirst) {
    TBalizas lista(nullptr, 0);
    auto* b = new TBaliza(&lista);
    b->coord = En(800, 0);
    lista.Anyade_Baliza(b, -1, false);
    ASSERT_TRUE(hub_->Anyade_Fichero_Balizas(&lista));
    visor_->Duracion_Pintado = 10;
    visor_->Sigue_Elemento(b, true, -1);
    EXPECT_EQ(visor_->Elemento_Seguido, &visor_->Transicion);
    EXPECT_EQ(visor_->Elemento_Tras_Transicion, b);
    EXPECT_EQ(visor_->Transicion.Clase_Respuesta, 2);
    uint8_t repinta = 0;
    for (int i = 0; i < 200 && visor_->Transicion.En_Marcha; ++i) {
        host_->Avanza_Reloj(50);
        visor_->Paso_Animacion_Visor(50, repinta);
    }
    EXPECT_EQ(visor_->Transicion.En_Marcha, 0);
    EXPECT_EQ(visor_->Elemento_Seguido, b);
    // A slow paint jumps instead.
    visor_->Duracion_Pintado = 800;
    visor_->Sigue_Elemento(b, true, -1);
    EXPECT_EQ(visor_->Elemento_Seguido, b);
    EXPECT_EQ(visor_->Transicion.En_Marcha, 0);
    hub_->waypointFiles.Saca_Hijo(lista);
}

TEST_F(Modo3DTest, TheRecentringAnchorAndTheTurnTowardsTheHeading) {
    Config()->Smooth_Camera_Pannings = false;
    Config()->CenterMode_MovingMap = 2;
    Config()->TrackUp_MovingMap = 1;
    TTransicionador3D& t = visor_->Transicion;
    visor_->Pos_Movil_Pantalla[0] = TPointIG(400, 240);
    visor_->Pos_Movil_Pantalla[1] = TPointIG(400, 380);
    visor_->Elemento_Seguido = &t;
    dc().Cambios_Vista = 0;
    struct Caso {
        int clase;
        int ancla;
    };
    for (const Caso& k : {Caso{0, 1}, Caso{2, 0}}) {
        t.En_Marcha = 1;
        t.Tipo_Zoom = 0;
        t.Rumbo = -10.0f;
        t.Clase_Respuesta = k.clase;
        t.Posicion = En(300, 200);
        ASSERT_TRUE(visor_->Recenter_CamaraExaclava()) << k.clase;
        dc().Actualiza_Matrices();
        TPointIG q;
        ASSERT_TRUE(dc().Coord_a_Pixel(t.Posicion, q));
        EXPECT_NEAR(q.x, visor_->Pos_Movil_Pantalla[k.ancla].x, 1) << k.clase;
        EXPECT_NEAR(q.y, visor_->Pos_Movil_Pantalla[k.ancla].y, 1) << k.clase;
    }
    // Paused by an outside application: nothing.
    visor_->Centrado_Pausado = true;
    EXPECT_FALSE(visor_->Recenter_CamaraExaclava());
    visor_->Centrado_Pausado = false;
    // Track-up: the view turns towards the heading at MapRotatingSpeed per second.
    dc().Set_Rotacion(0);
    t.Rumbo = 0.5f;
    dc().Animacion.inicio = GetTickCountAdv() - 400;
    ASSERT_TRUE(visor_->Recenter_CamaraExaclava());
    EXPECT_NEAR(dc().Rotacion, -0.2f, 1e-4f);
    // A user's move holds the recentring until the recentring time.
    dc().Marca_Vista_Movida(1);
    EXPECT_FALSE(visor_->Recenter_CamaraExaclava());
    // Another centring mode in 2D: only when the element leaves the middle of the view.
    dc().Cambios_Vista = 0;
    Config()->CenterMode_MovingMap = 1;
    t.Rumbo = -10.0f;
    dc().Set_Rotacion(0);
    dc().Actualiza_Matrices();
    TPuntoCoord centro;
    dc().Coord_Objetivo(centro);
    t.Posicion = En(10, 10);
    EXPECT_FALSE(visor_->Recenter_CamaraExaclava());
    t.Posicion = En(390, 0);
    EXPECT_TRUE(visor_->Recenter_CamaraExaclava());
    t.En_Marcha = 0;
    visor_->Elemento_Seguido = nullptr;
}

TEST_F(Modo3DTest, AFlat3DFrameShowsTheSkyAboveTheHorizon) {
    // At the map's own scale, every cell read at once.
    TMapa* mapa = hub_->mapSet.GetMapa(0);
    ASSERT_NE(mapa, nullptr);
    Pon_Escala(static_cast<float>(mapa->Pixels_Por_Metro(0)));
    dc().Lecturas_Completas = 1;
    dc().Set_Modo_3D(1);
    dc().Inclinacion = 1.2f;
    dc().Coloca_Camara();
    host_->Pinta();
    const int horizonte = dc().Fila_Horizonte;
    ASSERT_GT(horizonte, 10);
    ASSERT_LT(horizonte, kAlto3D / 2);
    // Above the horizon every row is one colour; below it the demo world shows.
    for (int y = 0; y < horizonte - 1; y += 3) {
        const uint16_t c = host_->Pixel(0, y);
        for (int x = 0; x < kAncho3D; x += 37) ASSERT_EQ(host_->Pixel(x, y), c) << x << " " << y;
    }
    int probados = 0;
    for (int y = horizonte + 60; y < kAlto3D; y += 17) {
        for (int x = 5; x < kAncho3D; x += 29) {
            TPuntoCoord c;
            if (!dc().Pixel_a_Coord(TPointIG(x, y), c) || !Uniforme_Demo(c.Lon_Grados(), c.Lat_Grados()))
                continue;
            const uint16_t v = host_->Pixel(x, y);
            const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            const uint32_t rgb =
                (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
            EXPECT_LE(Diferencia_Color(rgb, Color_Demo(c.Lon_Grados(), c.Lat_Grados())), 24) << x << " " << y;
            ++probados;
        }
    }
    EXPECT_GT(probados, 20);
    DString error;
    const std::string png = carpeta_ + "/plano3d.png";
    if (const char* d = std::getenv("QUORV_TEST_PNG")) host_->Guarda_PNG(d, error);
    ASSERT_TRUE(host_->Guarda_PNG(png, error)) << error.c_str();
    const std::string orden = "pngcheck -q '" + png + "' > /dev/null";
    EXPECT_EQ(std::system(orden.c_str()), 0) << orden;
}

namespace {
using VistaVaciaTest = VisorTest;
}  // namespace

TEST_F(VistaVaciaTest, NoFlightStartsOverAnEmptyView) {
    ASSERT_TRUE(visor_->Vista_Vacia());
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(2.2, 41.41));
    EXPECT_FALSE(visor_->Vuela_A(c, -1.0f, -10.0f));
    EXPECT_EQ(visor_->Transicion.En_Marcha, 0);
    EXPECT_EQ(visor_->Elemento_Seguido, nullptr);
}
