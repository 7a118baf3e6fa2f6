/*
 * Turns a pointer drag on a bar into a new size for a neighbouring element. OnPointerDown marks
 * the press and stores where the bar was grabbed, OnPointerMove computes the size of the sibling
 * chosen by Redimensionado and lays the parent out again, and OnPointerUp ends the drag. While
 * disabled, the three handlers defer to the base class.
 */
#include "ui/elements/widgets/splitter.h"

#include <algorithm>

#include "graphics/dc/idc.h"
#include "ui/engine/engine/ui_engine.h"

bool GetDCClipRect(IDC& dc, TRectIG& r) {
    // Cleared first, so a call that leaves r untouched also counts as no clip.
    r = TRectIG(0, 0, 0, 0);
    dc.GetClipRect(r);
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

TPDAUIEngineElementSplitter::TPDAUIEngineElementSplitter() {
    tag = "splitter";
    isFocusable = true;
    minimumHeight = 5;
    minimumWidth = 5;
}

void TPDAUIEngineElementSplitter::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    int estado = kEstadoNormal;
    if (pressed) estado = kEstadoPressed;
    else if (HasFocus()) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);
}

TPDAUIEngineElement* TPDAUIEngineElementSplitter::Redimensionado(bool& siguiente) {
    TPDAUIEngineElement* s = GetNextSibling();
    const bool h = Horizontal();
    siguiente = s && (h ? s->minimumHeight : s->minimumWidth) != 0;
    return siguiente ? s : GetPreviousSibling();
}

bool TPDAUIEngineElementSplitter::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    if (!enabled) return TPDAUIEngineElement::OnPointerDown(x, y, kind, e1, e2);
    pressed = 1;
    bool siguiente = false;
    Redimensionado(siguiente);
    const int pos = Horizontal() ? y : x;
    // Coordinates are local to the bar. For the next sibling the offset is measured from the bar's
    // far edge: grabbing a 5 wide bar at 2 stores -3.
    grabOffset = siguiente ? pos - (Horizontal() ? height : width) : pos;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementSplitter::OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) {
    if (!enabled) return TPDAUIEngineElement::OnPointerMove(x, y, kind, handled, e1, e2);
    if (!pressed || !parent) return true;
    bool siguiente = false;
    TPDAUIEngineElement* otro = Redimensionado(siguiente);
    if (!otro) return true;
    const bool h = Horizontal();
    const TRectIG P = parent->GetScreenRect();
    const TRectIG S = GetScreenRect();
    const int pos = h ? y : x;
    const int lejos = h ? P.bottom : P.right, cerca_p = h ? P.top : P.left, cerca_s = h ? S.top : S.left;
    // With a parent from 0 to 400, the bar at 200 and offset -3, a pointer at local 2 gives 400 -
    // 3 - 200 - 2 = 195, the present size; at 12 it gives 185.
    int tam = siguiente ? lejos + grabOffset - cerca_s - pos : cerca_s + pos - grabOffset - cerca_p;
    const int maximo = (h ? P.Height() - height : P.Width() - width);
    // The floor of 1 keeps the next sibling's minimum nonzero, so Redimensionado goes on choosing
    // it.
    tam = std::max(1, std::min(tam, maximo));
    // The base preferred size is clamped between these two values, so making them equal fixes it
    // at tam.
    if (h) otro->minimumHeight = otro->maximumHeight = tam;
    else otro->minimumWidth = otro->maximumWidth = tam;
    parent->Relayout();
    parent->Invalidate();
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, true);
    handled = true;
    return true;
}

bool TPDAUIEngineElementSplitter::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (!enabled) return TPDAUIEngineElement::OnPointerUp(x, y, kind, handled);
    pressed = 0;
    Invalidate();
    handled = true;
    return true;
}
