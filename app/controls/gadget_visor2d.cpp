/*
 * Connects the map view to the page element that hosts it. SetBounds stores the screen rectangle,
 * and the pointer handlers depend on it because Pantalla adds its corner to their coordinates, so
 * layout has to come before input. Paint clips to the inner rectangle, lets the engine draw and
 * restores the clip. A press, its moves and its release share the moved flag, which decides
 * whether the release is reported as handled.
 */
#include "app/controls/gadget_visor2d.h"

#include <algorithm>

#include <cstdlib>

#include "app/shell/zelnor_app.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "graphics/dc/idc.h"
#include "ui/engine/engine/ui_engine.h"

// One flag for all instances: the next paint that reaches the viewer uses and clears it, while a
// paint with an empty rectangle leaves it set.
uint8_t TGadgetVisor2D::fastPaint = 0;

namespace {

constexpr int kComandaVista3D = 269;

// Up to five integers separated by ";"; the count read (5 means more than four).
int Lee_Numeros(const char* t, int v[4]) {
    // Returns 0 for a bad number, a value beyond 1000 either way or another separator, so "50,75"
    // gives 0 and "50;75" gives 2. By then v may be partly written, so callers must go by the
    // count.
    int n = 0;
    const char* p = t ? t : "";
    while (*p) {
        char* fin = nullptr;
        const long x = std::strtol(p, &fin, 10);
        if (fin == p || x < -1000 || x > 1000) return 0;
        if (n < 4) v[n] = static_cast<int>(x);
        ++n;
        if (n > 4) return n;
        if (*fin == '\0') break;
        if (*fin != ';') return 0;
        p = fin + 1;
    }
    return n;
}

}  // namespace

void Posicion_Coche(const char* texto, bool apaisada, const TRectIG& r, TPointIG& primero, TPointIG& posicion) {
    int v[4] = {50, 50, 50, 50};
    const int n = Lee_Numeros(texto, v);
    int px = 50, py = 50;
    // For "50;75;30;60" in landscape on an 800 by 400 rectangle at the origin, px and py are 30
    // and 60: posicion is (240, 240) and primero (240, 200).
    if (n == 4) {
        px = apaisada ? v[2] : v[0];
        py = apaisada ? v[3] : v[1];
    } else if (n == 2) {
        px = v[0];
        py = v[1];
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    posicion = TPointIG(r.left + px * w / 100, r.top + py * h / 100);
    primero = TPointIG(posicion.x, r.top + h / 2);
}

TGadgetVisor2D::TGadgetVisor2D(TZelnorApp& app) : app_(app) {
    tag = "gadgetvisor2d";
    onContextMenuCommand = "";
    isFocusable = true;
}

void TGadgetVisor2D::SetBounds(int l, int t, int w, int h) {
    TPDAUIEngineElement::SetBounds(l, t, w, h);
    screenRect = GetScreenRect();
    if (screenRect.right - screenRect.left < 1 || screenRect.bottom - screenRect.top < 1) return;
    const bool tres_d = app_.Engine().EstadoComanda(kComandaVista3D);
    const TPDAUIEngineSkinSettings* s = engine ? &engine->skinSettings : nullptr;
    DString texto;
    if (s) {
        if (tres_d) texto = fullScreenMode ? s->carMapPosition3DFullScreen : s->carMapPosition3D;
        else texto = fullScreenMode ? s->carMapPositionFullScreen : s->carMapPosition;
    }
    TPointIG primero, posicion;
    Posicion_Coche(texto.c_str(), s && s->landscape, screenRect, primero, posicion);
    app_.Engine().SetPixelPosMobile(primero, posicion);
}

void TGadgetVisor2D::Paint(IDC& dc, int x, int y) {
    TPDAUIEngineElementCanvas::Paint(dc, x, y);
    const int b = borders[kEstadoNormal].width;
    TRectIG r(left + b + padding.left + x, top + b + padding.top + y, left + width - b - padding.right + x,
              top + height - b - padding.bottom + y);
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (engine) dc.escala_dispositivo = static_cast<int>(engine->skinSettings.scale);
    // The viewer draws the whole view: what lies outside the gadget (the heading line, labels) must
    // not reach the panels around it.
    TRectIG antes(0, 0, 0, 0);
    // The new clip is the overlap with the old one: a gadget from 0 to 300 under a clip from 100
    // to 400 draws from 100 to 300. The old clip is put back afterwards for whatever is painted
    // next.
    const bool recortaba = dc.GetClipRect(antes);
    TRectIG recorte = r;
    if (recortaba) recorte = TRectIG(std::max(r.left, antes.left), std::max(r.top, antes.top),
                                     std::min(r.right, antes.right), std::min(r.bottom, antes.bottom));
    dc.SelectClipRect(recorte);
    app_.Engine().Repinta(dc, r, fastPaint != 0);
    if (recortaba) dc.SelectClipRect(antes);
    else dc.Fin_SelectClipRgn();
    fastPaint = 0;
}

bool TGadgetVisor2D::OnPointerDown(int x, int y, int kind, intptr_t, intptr_t) {
    moved = 0;
    // In this mode a press of kind 0 raises the context-menu command instead, and the engine gets
    // no mouse event for it.
    if (kind == 0 && app_.Engine().Menu_Al_Tocar()) {
        bool h = false;
        OnLongPress(x, y, h);
        return true;
    }
    const TPointIG p = Pantalla(x, y);
    app_.Engine().Punto_Actual(p.x, p.y);
    app_.Engine().Raton(kRatonAbajo, p.x, p.y, kind + 1);
    if (kind == 0) RaiseCommand(onCommand.c_str(), 0, 0, false);
    Invalidate();
    return true;
}

bool TGadgetVisor2D::OnPointerMove(int x, int y, int kind, bool& handled, intptr_t, intptr_t) {
    // There is no threshold: a single move event makes the release count as a drag.
    moved = 1;
    const TPointIG p = Pantalla(x, y);
    app_.Engine().Raton(kRatonMueve, p.x, p.y, kind + 1);
    handled = true;
    Invalidate();
    return true;
}

bool TGadgetVisor2D::OnPointerUp(int x, int y, int kind, bool& handled) {
    const TPointIG p = Pantalla(x, y);
    app_.Engine().Punto_Actual(p.x, p.y);
    app_.Engine().Raton(kRatonArriba, p.x, p.y, kind + 1);
    Invalidate();
    // A drag swallows the click.
    handled = kind == 0 ? moved != 0 : false;
    moved = 0;
    return true;
}

bool TGadgetVisor2D::OnMouseWheel(int x, int y, int delta) {
    moved = 1;
    TPointIG p = Pantalla(x, y);
    if (p.y > height + margin.top) p.y = height / 2;
    app_.Engine().ZoomWheel(-delta, p);
    Invalidate();
    return true;
}

bool TGadgetVisor2D::OnDoubleClick(int x, int y, int) {
    // The setting counts as on when absent; when it is off, false reports the double click as not
    // taken.
    if (!Config_LeeBool("Windows", "UIMouseDblClickZoom", true)) return false;
    const TPointIG p = Pantalla(x, y);
    app_.Engine().Raton(kRatonDoble, p.x, p.y, 1);
    return true;
}

bool TGadgetVisor2D::OnLongPress(int x, int y, bool& handled) {
    pressed = 1;
    const TPointIG p = Pantalla(x, y);
    // A press at screen (0, 0) raises the command without changing the current point. The command
    // gets the element's own coordinates, the engine screen ones.
    if (p.x != 0 || p.y != 0) {
        app_.Engine().Quita_Menu_Al_Tocar();
        app_.Engine().Punto_Actual(p.x, p.y);
    }
    RaiseCommand(onContextMenuCommand.c_str(), x, y, false);
    handled = true;
    pressed = 0;
    return true;
}

bool TGadgetVisor2D::OnNotify(int a, intptr_t b, intptr_t) {
    const char* const* nombres = reinterpret_cast<const char* const*>(b);
    if (a <= 0 || !nombres) return false;
    Vector<TStringNomFitx> ficheros(a, 4, true);
    // Null names are skipped, so the list may hold fewer than a entries.
    for (int i = 0; i < a; ++i)
        if (nombres[i]) ficheros.Anyade(TStringNomFitx(nombres[i]));
    return app_.Engine().Abre_Archivos(ficheros, Pantalla(0, 0));
}
