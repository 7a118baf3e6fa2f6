// TPageSatellites: the GPS reception page. Once a second it shows the signal bars of up to twenty
// satellites, the sky plot, the receiver's state and precision, the position, altitude, date and
// time and the battery, from the data fields and the receiver's satellite sentences.
#pragma once
#include "comms/satelites/mapa_satelites.h"
#include "ui/elements/page/page.h"

class TPDAUIEngineElementImageList;
class TZelnorApp;
class TGadgetMapaSatelites;

class TPageSatellites : public TPDAUIEngineElementPage {
  public:
    static constexpr int kSlots = 20;

    explicit TPageSatellites(TZelnorApp& app);
    ~TPageSatellites() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    void Update();
    const TMapaSatelites& Mapa() const { return mapa_; }
    TGadgetMapaSatelites* Cielo() { return cielo_; }

  private:
    TPDAUIEngineElement* Busca(const char* nombre);
    // The cell of a picture strip that an image element of the page shows.
    void Celda(TPDAUIEngineElement* e, const char* tira, int indice);

    TZelnorApp& app_;
    TMapaSatelites mapa_;
    TGadgetMapaSatelites* cielo_ = nullptr;  // the element tree's
    bool cargada_ = false;
    TPDAUIEngineElement* caja_bateria_ = nullptr;
    TPDAUIEngineElement* barra_bateria_ = nullptr;
    TPDAUIEngineElement* etiqueta_bateria_ = nullptr;
    TPDAUIEngineElement* icono_corriente_ = nullptr;
    TPDAUIEngineElement* caja_rds_ = nullptr;
    TPDAUIEngineElement* barras_[kSlots] = {};
    TPDAUIEngineElement* etiquetas_[kSlots] = {};
    TPDAUIEngineElement* porcentaje_ = nullptr;
    TPDAUIEngineElement* caja_cielo_ = nullptr;
    TPDAUIEngineElement* cielo_caja_ = nullptr;
    TPDAUIEngineElement* icono_estado_ = nullptr;
    TPDAUIEngineElementImageList* estado1_ = nullptr;
    TPDAUIEngineElementImageList* estado2_ = nullptr;
    TPDAUIEngineElement* conectado_ = nullptr;
    TPDAUIEngineElement* precision_ = nullptr;
    TPDAUIEngineElement* nombre1_ = nullptr;
    TPDAUIEngineElement* valor1_ = nullptr;
    TPDAUIEngineElement* nombre2_ = nullptr;
    TPDAUIEngineElement* valor2_ = nullptr;
    TPDAUIEngineElement* hora_ = nullptr;
    TPDAUIEngineElement* dia_ = nullptr;
    TPDAUIEngineElement* altitud_ = nullptr;
    TPDAUIEngineElement* unidad_altitud_ = nullptr;
    TPDAUIEngineElement* conectar_ = nullptr;
    TPDAUIEngineElement* ajustes_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
};

// The precision text of a fix of horizontal dilution hdop: "± " and three times it, cut at its
// decimal point, then "m".
DString Texto_Precision(double hdop);
