#include "engine/datos/datos_engine_hub.h"

#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/visor_datos.h"
#include "engine/hooks/visor_engine.h"
#include "elements/ficheros/registro_formatos.h"

namespace {

// The type the file-format registry gives an exchange file.
constexpr int kTipoIntercambio = 49;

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
    bool Abre_Fichero(const TStringNomFitx& fichero, DString& error) override {
        int tipo = Tipo_Fichero_Por_Extension(fichero, -1, -1);
        // An exchange file (GPX, KML) opens as its waypoints: reading each kind of element it holds
        // is the map viewer's.
        if (tipo == kTipoIntercambio) tipo = TOG_Balizas;
        if (tipo < 0) {
            error = "Unknown file type: ";
            error << fichero.nom_total();
            return false;
        }
        return hub_.Crea_Lee_Anyade(tipo, fichero, nullptr, error, false) != nullptr;
    }
    void Ejecuta_Comando_Texto(const DString& comando, DString& respuesta) override {
        hub_.Ejecuta_Comando_Texto(comando.c_str(), respuesta);
    }
    void Ejecuta_Accion_Texto(int accion, const DString& texto) override {
        hub_.Ejecuta_Accion_Texto(accion, texto.c_str());
    }
    void Ejecuta_Texto_Flota(const DString& comando, DString& respuesta) override {
        hub_.fleet.Respuesta_Comando(comando.c_str(), respuesta);
    }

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
