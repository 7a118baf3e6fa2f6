// TPageSpeedAlert: the page the speed-limit control pushes while the speed is above the limit (alert
// type 4). Its picture is the program's "symbols/internal/pageSpeedAlertImage.png" when that exists;
// "close" closes it with result 0.
#pragma once
#include <memory>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TPageSpeedAlert;

// What the control keeps of its alert page: the page clears the pointer once its close command came
// or it is deleted, so a control never reaches a page that is gone.
struct TEnlaceAlerta {
    TPageSpeedAlert* pagina = nullptr;
    bool mostrada = false;
};

class TPageSpeedAlert : public TPDAUIEngineElementPage {
  public:
    TPageSpeedAlert(TZelnorApp& app, std::shared_ptr<TEnlaceAlerta> enlace);
    ~TPageSpeedAlert() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TPDAUIEngineElement* Imagen() { return imagen_; }

  private:
    void Suelta();

    TZelnorApp& app_;
    std::shared_ptr<TEnlaceAlerta> enlace_;
    TPDAUIEngineElement* imagen_ = nullptr;
    TPDAUIEngineElement* mensaje_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
};

// The alert picture's path: the program folder's "symbols/internal/pageSpeedAlertImage.png".
DString Ruta_Imagen_Alerta();
