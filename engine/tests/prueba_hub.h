// A data hub under a root element over empty settings, the built datum file and the element,
// exchange and map subsystems started; the headless message boxes and the engine's service table
// are cleared around each case.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_engine.h"
#include "geodesy/datums.h"
#include "maps/mapas_inicio.h"
#include "platform/caja_mensaje.h"

class HubPrueba : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Config_Memoria_Vacia();
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Elementos_Inicia();
        Intercambio_Inicia();
        Mapas_Inicia();
        plat::Vacia_Cajas_Sistema();
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
    }
    void TearDown() override {
        ServiciosEngine() = TServiciosEngine();
        hub.reset();
        raiz.reset();
        Mapas_Libera();
        Intercambio_Libera();
        Elementos_Libera();
        plat::Vacia_Cajas_Sistema();
        CarpetaPrueba::TearDown();
    }
    static TPuntoCoord En(double lon, double lat) {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(lon, lat));
        return c;
    }
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
};
