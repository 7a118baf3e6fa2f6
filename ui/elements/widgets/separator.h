// TPDAUIEngineElementSeparator: a thin line drawn with the skin's separator picture, whatever
// background the layout gave it.
#pragma once
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementSeparator : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementSeparator();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
};
