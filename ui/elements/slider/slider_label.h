// TPDAUIEngineElementSliderLabel: a one-line label whose text, when wider than the label, scrolls to
// its end and back with a pause at each end, timed by the frame time.
#pragma once
#include "ui/elements/label/label.h"

enum : int { kFaseInicio = 44, kFaseIda = 6, kFaseFinal = 66, kFaseVuelta = 4 };

class TPDAUIEngineElementSliderLabel : public TPDAUIEngineElementLabel {
  public:
    TPDAUIEngineElementSliderLabel();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    void OnTimer() override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // How far the text is moved left at this frame for that overflow, stepping the phases.
    int Desplazamiento(int sobra, unsigned ahora);

    int sliderVelocity = 2000;
    int phase = kFaseInicio;
    unsigned phaseStart = 0;
};
