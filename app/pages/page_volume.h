// TPageVolume: the sound volume and mute. Opened as a page it has a cancel button; opened by the
// volume keys it is an overlay that the keys reuse and that closes one second after the last one.
#pragma once
#include "ui/elements/page/page.h"

class TZelnorApp;

class TPageVolume : public TPDAUIEngineElementPage {
  public:
    static constexpr int kPaso = 5;
    static constexpr unsigned kEsperaCierre = 1000;

    TPageVolume(TZelnorApp& app, bool auto_cierre);
    ~TPageVolume() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    void VolumeUp();
    void VolumeDown();
    void Update();

  private:
    void Paso(int signo);

    TZelnorApp& app_;
    bool auto_cierre_;
    unsigned ultima_ = 0;
    bool cargada_ = false;
    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* subir_ = nullptr;
    TPDAUIEngineElement* bajar_ = nullptr;
    TPDAUIEngineElement* icono_ = nullptr;
    TPDAUIEngineElement* barra_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
};
