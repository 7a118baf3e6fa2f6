// What the engine interface needs of the viewer, and the hook that makes it. Until the viewer of the
// map view is built into the engine the default is a bare root element: the data hub hangs under it
// and every other call does nothing.
#pragma once
#include <cstdint>

#include "elements/model/elemento_gps.h"
#include "engine/canal/peticiones_api.h"

namespace plat {
class TVentanaUI;
}
class IDatosEngine;

class IVisorEngine {
  public:
    virtual ~IVisorEngine() = default;
    // The element part: the parent of the data hub.
    virtual TElementoGPS* Elemento() = 0;
    // The hub the interface made (null: none).
    virtual void Pon_Datos(IDatosEngine* datos) = 0;
    virtual void Pon_Ventana(plat::TVentanaUI* ventana) = 0;
    // Track replay or simulation running, and its timer step.
    virtual bool En_Play() = 0;
    virtual void Msg_Timer_Play() = 0;
    // The start-up loading thread goes before the hub (shut-down's first step).
    virtual void Borra_Thread_Start() = 0;
    // Message 17698 "WM_QUORVGPS_API" with its two parameters (peticiones_api.h).
    virtual void Ejec_QuorvGPS_API(uint32_t codigo, intptr_t palabra) = 0;
};

// The viewer as the engine makes it until a factory is installed.
class TVisorRaiz : public IVisorEngine {
  public:
    TVisorRaiz() : raiz_(TOG_Visor, nullptr) {}
    TElementoGPS* Elemento() override { return &raiz_; }
    void Pon_Datos(IDatosEngine* datos) override { datos_ = datos; }
    void Pon_Ventana(plat::TVentanaUI* ventana) override { ventana_ = ventana; }
    bool En_Play() override { return false; }
    void Msg_Timer_Play() override {}
    void Borra_Thread_Start() override {}
    // Answered through the channel and the hub.
    void Ejec_QuorvGPS_API(uint32_t codigo, intptr_t palabra) override {
        Ejecuta_Mensaje_API(datos_, api_, codigo, palabra);
    }
    IDatosEngine* Datos() const { return datos_; }
    const TEstadoAPI& Estado_API() const { return api_; }
    plat::TVentanaUI* Ventana() const { return ventana_; }

  private:
    TElementoGPS raiz_;
    IDatosEngine* datos_ = nullptr;
    plat::TVentanaUI* ventana_ = nullptr;
    TEstadoAPI api_;
};

// Null restores the bare root element.
using FabricaVisor = IVisorEngine* (*)();
void Pon_Fabrica_Visor(FabricaVisor f);
// A new viewer, owned by the caller; null when the factory fails.
IVisorEngine* Crea_Visor_Engine();
