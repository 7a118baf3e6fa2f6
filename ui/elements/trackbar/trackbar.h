// TPDAUIEngineElementTrackBar: a slider. A thumb picture (the element's image) is dragged along the
// track, or moved by the arrow keys, to pick an integer between a minimum and a maximum; every change
// raises the element's command. It can show its value as a percentage above the thumb and paint the
// track up to the thumb with its pressed background, as a progress bar.
#pragma once
#include "ui/engine/elements/element.h"

class TDibIG;

class TPDAUIEngineElementTrackBar : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementTrackBar();
    ~TPDAUIEngineElementTrackBar() override = default;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    bool Horizontal() const { return width > height; }
    // The track (inside border and paddings) and the thumb offset along it, relative to the bar.
    TRectIG Pista() const;
    int Desplazamiento() const;
    // "NN %"; 0 % when the range is empty.
    DString TextoPorcentaje() const;

    int32_t value = 0;
    int32_t minimumValue = 0;
    int32_t maximumValue = 100;
    int32_t smallStep = 10;
    bool showValueAsText = false;
    bool showBackgroundPressedAsProgress = false;
    DString imagePressed;
    TDibIG* bitmapPressed = nullptr;  // the page's, not owned
    int pressX = 0;
    int pressY = 0;
    enum { kArmado = 0, kCancelado = -1, kArrastrando = -2 };
    int drag = kArmado;

  private:
    int Recorrido() const;  // track length less thumb length; 0 or less: the thumb cannot move
    int LargoPulgar() const;
    void Acota();
    int ValorDe(int distancia) const;
    int Umbral() const;
};
