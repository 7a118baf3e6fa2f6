// TPDAUIEngineElementCanvas: the plain drawing surface; it paints only its state background and
// border. Elements that draw their own content derive from it and paint on top.
#pragma once
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementCanvas : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementCanvas() { tag = "canvas"; }
    void Paint(IDC& dc, int x, int y) override;
};
