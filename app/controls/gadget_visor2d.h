// TGadgetVisor2D: the element that shows the engine's map view inside a page. It keeps no map state:
// each paint hands the UI engine's context and the element's inner rectangle to the viewer, pointer
// events, the wheel, double clicks, long presses and dropped files go to the viewer or the engine
// in screen coordinates, and at each layout it tells the engine where the mobile is drawn from the
// skin's car positions.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "ui/elements/canvas/canvas.h"

class TZelnorApp;

// The car position of a skin text inside the view rectangle: "x;y;x;y" are the portrait then the
// landscape position in percent, "x;y" serves both orientations; any other text gives 50;50.
// primero is the position's x at the rectangle's vertical middle.
void Posicion_Coche(const char* texto, bool apaisada, const TRectIG& r, TPointIG& primero, TPointIG& posicion);

class TGadgetVisor2D : public TPDAUIEngineElementCanvas {
  public:
    explicit TGadgetVisor2D(TZelnorApp& app);

    void SetBounds(int left, int top, int width, int height) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnDoubleClick(int x, int y, int kind) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    // Files dropped on the view: a = count, b = the UTF-8 names (const char* const*).
    bool OnNotify(int a, intptr_t b, intptr_t c) override;

    // Set by the map page from its full-screen mode: picks the full-screen car positions.
    uint8_t fullScreenMode = 0;
    uint8_t moved = 0;
    // The view's rectangle on the screen, taken at each layout.
    TRectIG screenRect;
    // Set while a zoom button repeats: the viewer may draw a cheaper picture once.
    static uint8_t fastPaint;

  private:
    TPointIG Pantalla(int x, int y) const { return TPointIG(x + screenRect.left, y + screenRect.top); }
    TZelnorApp& app_;
};
