// The viewer's route cameras over the headless map page: with a route along the demo drive and a
// speed camera on it, the drive's sentences, position by position, bring the camera closer in the
// route's camera slot, and the engine's bar answer follows the gadget setting.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "elements/campos/val_campo.h"
#include "elements/colecciones/colecciones.h"
#include "elements/waypoints/baliza.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/movil/fijos_nmea.h"
#include "engine/movil/movil_moving_map.h"
#include "geodesy/polyline/polilinea.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "viewer/radares/radares_ruta.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

TEST_F(VisorTest, TheRouteCamerasAndTheSpeedBarFollowTheDrivesPositions) {
    std::vector<TDatosGPSActual> fijos;
    {
        std::ifstream in(Demo("demo_drive.nmea"));
        Lee_Fijos_NMEA(in, fijos);
    }
    ASSERT_GT(fijos.size(), 60u);
    // The route: the drive's first minute in one leg through every fix.
    auto ruta = std::make_unique<TRuta>(nullptr);
    ruta->Anyade_Punto(fijos[0].punto, "start");
    ruta->Anyade_Punto(fijos[60].punto, "end");
    auto* tramo = new TPolilineaCoords(ruta.get());
    for (size_t i = 0; i <= 60; ++i) tramo->Anyade_Punto(fijos[i].punto);
    tramo->Calcula_Distancias(0);
    ruta->Set_Tramo_OnRoad(tramo, 0, false);
    // A camera on the road at the fortieth second, limited to 30.
    auto* camaras = new TBalizasPOIs(&hub_->poiFiles);
    camaras->radar = true;
    hub_->poiFiles.ficheros.Inserta(camaras, -1);
    auto* camara = new TBaliza(camaras);
    camara->coord = fijos[40].punto;
    camara->Set_Direccion(255);
    camara->SetSubString(TBaliza::TEXTO_NOMBRE, "30");
    camaras->Anyade_Baliza(camara, -1, false);
    Config()->UseSpeedGadget_p = true;
    // Its limit in the user's speed unit: the default five steps of 10 km/h the search gives it.
    TValCampo v;
    TParamsRetValCampo p;
    camara->Set_Velocidad_Pasos(5);
    ASSERT_TRUE(camara->Retorna_Val_Campo_Global2(728, v, p));
    camara->Set_Velocidad_Pasos(0);
    const int limite_camara = static_cast<int>(v.valor);
    ASSERT_GT(limite_camara, 0);
    TDatosMovilMovingMap* movil = hub_->fleet.Movil_Actual();
    ASSERT_NE(movil, nullptr);
    movil->Ini_Navegacion(ruta.get(), 0);

    const std::vector<std::string> s = Sentencias_Fichero(Demo("demo_drive.nmea"));
    std::vector<int> distancias;
    bool barra_vista = false, barra_motor = false;
    for (size_t i = 0; i < s.size() && i < 2 * 36; ++i) {
        visor_->LeeNuevoPunto_NMEA(s[i].c_str());
        const TCachePosicion& c = ruta->Get_Cache_Posicion(true)[0];
        if (i % 2 == 1 && i > 20 && c.estado == 1 && c.elemento == camara) {
            distancias.push_back(static_cast<int>(c.distancia - movil->routeDistance));
            // The gadget's camera is the camera slot's, not the mobile's next manoeuvre (its
            // fields 351 and 352): the distance along the route and the camera's own limit.
            const TSpeedGadgetKVX& g = visor_->Radares.Gadget_Velocidad;
            EXPECT_EQ(g.Distancia_Radar, distancias.back()) << i;
            EXPECT_EQ(g.Limite_Radar, limite_camara) << i;
            EXPECT_NE(std::string(g.Texto_Radar.c_str()).find(' '), std::string::npos)
                << g.Texto_Radar.c_str();
            // Halfway, the gadget setting goes off: the bar is no longer shown (no POI category
            // is listed either), and the camera controls still follow the camera.
            if (distancias.size() == 4) {
                barra_vista = visor_->Barra_Radares;
                barra_motor = EngineInterface() && EngineInterface()->SpeedRadarBar_Visible();
                Config()->UseSpeedGadget_p = false;
            }
        }
    }
    ASSERT_GE(distancias.size(), 8u);
    EXPECT_TRUE(barra_vista);
    EXPECT_TRUE(barra_motor);
    EXPECT_FALSE(visor_->Barra_Radares);
    // The camera ahead comes closer with every position, and is passed.
    EXPECT_GT(distancias.front(), 0);
    for (size_t k = 1; k < distancias.size(); ++k) EXPECT_LE(distancias[k], distancias[k - 1]) << k;
    EXPECT_LT(distancias.back(), 0);
    // Once it lies more than 100 m behind, no camera is ahead.
    EXPECT_EQ(ruta->Get_Cache_Posicion(true)[0].estado, 2);
    EXPECT_EQ(visor_->Radares.Gadget_Velocidad.Distancia_Radar, -1);
    movil->Ini_Navegacion(nullptr, 0);
}

}  // namespace
