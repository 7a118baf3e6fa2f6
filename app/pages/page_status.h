// TPageStatus: the device status page. Once a second it shows the battery, the sound volume, the
// screen brightness and the GPS reception as bars with percentages and the track log's record and
// pause state, and opens the battery, volume, brightness and satellites pages.
#pragma once
#include "ui/elements/page/page.h"

class TZelnorApp;

class TPageStatus : public TPDAUIEngineElementPage {
  public:
    explicit TPageStatus(TZelnorApp& app);
    ~TPageStatus() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    void Update();

  private:
    TPDAUIEngineElement* Busca(const char* nombre);
    bool Grabando();

    TZelnorApp& app_;
    bool cargada_ = false;
    TPDAUIEngineElement* caja_bateria_ = nullptr;
    TPDAUIEngineElement* barra_bateria_ = nullptr;
    TPDAUIEngineElement* barra_volumen_ = nullptr;
    TPDAUIEngineElement* barra_brillo_ = nullptr;
    TPDAUIEngineElement* grabar_ = nullptr;
    TPDAUIEngineElement* pausa_ = nullptr;
    TPDAUIEngineElement* barra_satelites_ = nullptr;
    TPDAUIEngineElement* satelites_ = nullptr;
    TPDAUIEngineElement* etiqueta_bateria_ = nullptr;
    TPDAUIEngineElement* etiqueta_volumen_ = nullptr;
    TPDAUIEngineElement* etiqueta_brillo_ = nullptr;
    TPDAUIEngineElement* etiqueta_satelites_ = nullptr;
    TPDAUIEngineElement* silencio_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
    TPDAUIEngineElement* mapa_ = nullptr;
    TPDAUIEngineElement* caja_traza_ = nullptr;
    TPDAUIEngineElement* caja_brillo_ = nullptr;
};
