// The viewer's route cameras over the headless map page: with a route along the demo drive and a
// speed camera on it, the drive's sentences, position by position, bring the camera closer in the
// route's camera slot, and the engine's bar answer follows the gadget setting.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "elements/colecciones/colecciones.h"
#include "elements/waypoints/baliza.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/movil/fijos_nmea.h"
#include "engine/movil/movil_moving_map.h"
#include "geodesy/polyline/polilinea.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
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
    TDatosMovilMovingMap* movil = hub_->fleet.Movil_Actual();
    ASSERT_NE(movil, nullptr);
    movil->Ini_Navegacion(ruta.get(), 0);

    const std::vector<std::string> s = Sentencias_Fichero(Demo("demo_drive.nmea"));
    std::vector<int> distancias;
    for (size_t i = 0; i < s.size() && i < 2 * 36; ++i) {
        visor_->LeeNuevoPunto_NMEA(s[i].c_str());
        const TCachePosicion& c = ruta->Get_Cache_Posicion(true)[0];
        if (i % 2 == 1 && i > 20 && c.estado == 1 && c.elemento == camara)
            distancias.push_back(static_cast<int>(c.distancia - movil->routeDistance));
    }
    ASSERT_GE(distancias.size(), 5u);
    EXPECT_TRUE(visor_->Barra_Radares);
    EXPECT_TRUE(EngineInterface() && EngineInterface()->SpeedRadarBar_Visible());
    // The camera ahead comes closer with every position.
    EXPECT_GT(distancias.front(), 0);
    for (size_t k = 1; k < distancias.size(); ++k) EXPECT_LE(distancias[k], distancias[k - 1]) << k;
    EXPECT_LT(distancias.back(), distancias.front());
    // Without the gadget setting and without POI categories the bar is not shown.
    Config()->UseSpeedGadget_p = false;
    visor_->LeeNuevoPunto_NMEA(s[2 * 36].c_str());
    visor_->LeeNuevoPunto_NMEA(s[2 * 36 + 1].c_str());
    EXPECT_FALSE(visor_->Barra_Radares);
    movil->Ini_Navegacion(nullptr, 0);
}

}  // namespace
