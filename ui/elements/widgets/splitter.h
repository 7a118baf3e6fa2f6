// TPDAUIEngineElementSplitter: a bar between two siblings that the pointer drags to resize one of
// them. A splitter wider than tall moves up and down, any other left and right.
#pragma once
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementSplitter : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementSplitter();

    int GetPreferredHeight(int) override { return minimumHeight; }
    int GetPreferredWidth(int) override { return minimumWidth; }
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;

    bool Horizontal() const { return width > height; }
    // The sibling a drag resizes: the next one when it has a minimum size, else the previous one;
    // siguiente tells which.
    TPDAUIEngineElement* Redimensionado(bool& siguiente);

    int grabOffset = 0;
};

// The drawing context's clip rectangle; true when none is set (all four edges 0).
bool GetDCClipRect(IDC& dc, TRectIG& r);
