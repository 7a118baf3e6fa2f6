#include "ui/elements/canvas/canvas.h"

#include "ui/elements/page/page.h"

void TPDAUIEngineElementCanvas::Paint(IDC& dc, int x, int y) {
    const TRectIG r(x + left, y + top, x + left + width, y + top + height);
    int estado = kEstadoNormal;
    if (!enabled) estado = kEstadoDisabled;
    else if (pressed) estado = kEstadoPressed;
    else if (HasFocus()) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    TRectIG dentro = r;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, r);
}
