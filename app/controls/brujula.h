// TUserControlCompass: the current heading (field 47) as a rotating rose with the cardinal letters
// and the target arrow, as a needle over a fixed dial, or as a heading tape that scrolls and wraps
// round, chosen by the control's size and the skin's pictures.
#pragma once
#include "app/controls/control_app.h"

class TUserControlCompass : public TUserControlApp {
  public:
    enum TEstilo { kNinguno, kRosa, kEsfera, kCinta };

    explicit TUserControlCompass(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    // Repaints when the heading turned more than 5 degrees or the last paint is over 750 ms old;
    // only while the control's page is on top.
    void OnTimer() override;

    // The style the last paint drew (kNinguno before any, or when the skin has no picture for it).
    TEstilo Estilo() const { return estilo_; }
    int Rumbo_Pintado() const { return rumbo_; }
    // Where the last rose paint put each cardinal letter's centre (N, E, S, W) and with what size.
    TPointIG Letra(int i) const { return letras_[i]; }
    int Tam_Letras() const { return tam_letras_; }
    // The tape's left edge of the last tape paint, before the clip to the window.
    int Cinta_Izquierda() const { return cinta_izq_; }

  private:
    void Pinta_Rosa(IDC& dc, const TRectIG& c, int x, int y, float a);
    void Pinta_Esfera(IDC& dc, const TRectIG& c, float a);
    void Pinta_Cinta(IDC& dc, const TRectIG& c, float a);

    TDibIG* rosa_ = nullptr;
    TDibIG* cinta_ = nullptr;
    TDibIG* cinta_encima_ = nullptr;
    TDibIG* cinta_encima_ancha_ = nullptr;
    TDibIG* flecha_ = nullptr;
    TDibIG* flecha2_ = nullptr;  // loaded, never drawn
    TDibIG* esfera_ = nullptr;
    TDibIG* aguja_ = nullptr;
    int rumbo_ = 0;
    int ticks_ = 0;
    TEstilo estilo_ = kNinguno;
    TPointIG letras_[4];
    int tam_letras_ = 0;
    int cinta_izq_ = 0;
};
