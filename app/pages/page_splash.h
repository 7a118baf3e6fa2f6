// TPageSplash: the first page. Its element timer drives the engine's later start-up: the first
// tick runs the application's InitEngine, the next opens the start-up files, and the page closes.
// Slow operations of the start-up show their titles in its status label.
#pragma once
#include <cstdint>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementImageBox;

class TPageSplash : public TPDAUIEngineElementPage {
  public:
    enum : int32_t { kNuevo = 0, kIniciando = 1, kListo = 2, kFicheros = 3, kAbortado = 33 };

    explicit TPageSplash(TZelnorApp& app);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void SetBounds(int x, int y, int w, int h) override;
    void OnTimer() override;
    // A closed splash keeps no pointer into the children its detach frees.
    void Detach() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The status label's text (the slow operations' titles).
    void Estado(const DString& texto);
    int32_t Paso() const { return estado_; }
    // The UI engine's clock when each step ran (tests compare them).
    unsigned Ms_InitEngine() const { return ms_init_; }
    unsigned Ms_Ficheros() const { return ms_ficheros_; }
    // Whether the layout's picture box took a picture, and the display mode it was given: kept past
    // the page's close, when the box is gone.
    bool Con_Imagen() const { return con_imagen_; }
    int32_t Modo_Imagen() const { return modo_imagen_; }

  private:
    TZelnorApp& app_;
    TPDAUIEngineElementImageBox* image_ = nullptr;
    TPDAUIEngineElement* version_ = nullptr;
    TPDAUIEngineElement* status_ = nullptr;
    bool con_imagen_ = false;
    int32_t modo_imagen_ = 0;
    int32_t estado_ = kNuevo;
    unsigned ms_init_ = 0;
    unsigned ms_ficheros_ = 0;
};

// The picture fit of the splash: the box's size for a picture of that aspect in a w by h area.
void Ajuste_Imagen_Splash(int pw, int ph, int w, int h, int& ancho, int& alto);
// The display mode of the splash picture: at its own size when it fits on the screen and the skin is
// not enlarged beyond 1.5, else fitted into its box.
int32_t Modo_Imagen_Splash(float escala, int pw, int ph, int pantalla_w, int pantalla_h);
