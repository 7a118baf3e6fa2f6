// The map screen's scale corner: TUserControlMapScale draws the scale bar the engine computes for
// the view (a distance text over a black, chequered bar); TUserControlMapStatus the engine's busy
// state, status text or background task with a progress bar; TUserControlMapScaleOrStatus holds one
// of each in a slider box and slides to the status while it has a text.
#pragma once
#include "app/controls/control_app.h"

class TPDAUIEngineElementProgressBar;
class TPDAUIEngineElementSliderBox;

class TUserControlMapScale : public TUserControlApp {
  public:
    explicit TUserControlMapScale(TZelnorApp& app);
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    // Nothing at all while "Vistas"/"Map_Scale_Roler" is 0 for the current profile.
    void Paint(IDC& dc, int x, int y) override;

    // The bar of the last paint (empty when none was drawn).
    TRectIG Barra() const { return barra_; }

  private:
    TRectIG barra_{0, 0, 0, 0};
};

class TUserControlMapStatus : public TUserControlApp {
  public:
    explicit TUserControlMapStatus(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // The label and the bar from the engine's state (2205), status (2206) and task (2103); true when
    // the label has a text.
    bool Update();

  private:
    TPDAUIEngineElement* etiqueta_ = nullptr;
    TPDAUIEngineElementProgressBar* barra_ = nullptr;
};

class TUserControlMapScaleOrStatus : public TUserControlApp {
  public:
    explicit TUserControlMapScaleOrStatus(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;

  private:
    TPDAUIEngineElementSliderBox* deslizante_ = nullptr;
    TUserControlMapStatus* estado_ = nullptr;
};
