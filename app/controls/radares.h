// The speed-camera warnings: TUserControlDistNextRadar shows the distance to the next camera as a
// text and a bar that fills, green, amber then red, as it comes closer; TUserControlRadarBar a
// vertical speed scale centred on the road's limit with the current speed's pointer and the
// camera's symbol at its limit, from the viewer's speed gadget.
#pragma once
#include "app/controls/control_app.h"

class TPDAUIEngineElementProgressBar;

class TUserControlDistNextRadar : public TUserControlApp {
  public:
    explicit TUserControlDistNextRadar(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // Nothing while no camera is ahead (a negative distance).
    void Paint(IDC& dc, int x, int y) override;

  private:
    TPDAUIEngineElement* etiqueta_ = nullptr;
    TPDAUIEngineElementProgressBar* barra_ = nullptr;
};

class TUserControlRadarBar : public TUserControlApp {
  public:
    explicit TUserControlRadarBar(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // Nothing while the engine hides the bar or the skin lacks one of the five pictures.
    void Paint(IDC& dc, int x, int y) override;

    // The screen row of a speed in the last paint's mapping, kept inside the scale.
    int ValueToY(double valor) const;
    bool Listo() const { return listo_; }
    // The pointer the last paint drew: 1 at or below the limit, 2 above it; 0 when none.
    int Puntero() const { return puntero_; }

  private:
    TDibIG* base_ = nullptr;
    TDibIG* distancia_ = nullptr;  // loaded, never drawn; the bar needs it all the same
    TDibIG* puntero1_ = nullptr;
    TDibIG* puntero2_ = nullptr;
    TDibIG* radar_ = nullptr;
    bool listo_ = false;
    int centro_ = 0;
    double referencia_ = 0;
    float pixeles_ = 0;
    int arriba_ = 0, abajo_ = 0;
    int puntero_ = 0;
};
