#include "engine/datos/datos_engine_hub.h"

#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/visor_datos.h"
#include "engine/hooks/visor_engine.h"

namespace {

class THubEngine : public IDatosEngine {
  public:
    explicit THubEngine(TElementoGPS* padre) : hub_(padre) {}
    // A viewer that also answers the hub's questions is handed to it; the bare root element does
    // not, and the hub then forwards nothing.
    void Pon_Visor(IVisorEngine* visor) override { hub_.Set_Visor(dynamic_cast<IVisorDatos*>(visor)); }
    void Pon_Nombres_Colecciones() override { hub_.Pon_Nombres_Colecciones(); }
    void Pon_Ventana_Principal(plat::TVentanaUI* ventana) override { hub_.Pon_Ventana_Principal(ventana); }
    int64_t Memoria_Usada() override { return hub_.Memoria_Usada(); }
    int64_t Memoria_Mapas() override { return hub_.mapSet.Memoria_Usada(); }
    // The fleet keeps the current mobile's counters, maxima and chronometer in the settings.
    void Guarda_Acumulados() override { hub_.fleet.Guarda_Acumulados(); }

    TDatos_QuorvGPS_Pocket& Hub() { return hub_; }

  private:
    TDatos_QuorvGPS_Pocket hub_;
};

}  // namespace

IDatosEngine* Crea_Hub_Engine(TElementoGPS* padre) {
    return new THubEngine(padre);
}

TDatos_QuorvGPS* Hub_Engine(IDatosEngine* datos) {
    auto* h = dynamic_cast<THubEngine*>(datos);
    return h ? &h->Hub() : nullptr;
}
