// TPDAUIEngineElementSliderBox: a box of cards that shows one child at a time and, when the shown
// child changes, slides the new one in over the old one at a speed in pixels per second, driven by
// the frame time, not the frame count.
#pragma once
#include "ui/elements/box/box.h"

enum : int {
    kSliderNinguno = 0,
    kSliderHorizontal = 1,
    kSliderHorizontalInvertido = 2,
    kSliderVertical = 3,
    kSliderVerticalInvertido = 4,
    kSliderFundido = 5,
};

class TPDAUIEngineElementSliderBox : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementSliderBox();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    // Only the shown child, and only inside the box; never the box itself.
    TPDAUIEngineElement* HitTest(int x, int y) override;
    void OnTimer() override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    virtual void StartAnimation();
    virtual void StopAnimation();

    void SetCurrentIndex(int indice);
    void ShowNext();
    void ShowPrevious();
    void ShowById(const char* nombre);
    int CurrentIndex() const { return layoutCardIndex; }

    int previousIndex = -1;
    int sliderVelocity = 500;
    int sliderKind = kSliderHorizontal;
    uint8_t backwards = 0;

  private:
    // Makes the found child current after a search: relayout, repaint and the animation.
    void Cambia(int nuevo, bool atras);
    void PintaHijo(IDC& dc, int i, int x, int y);
};
