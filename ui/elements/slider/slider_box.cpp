/*
 * Shows one child of a box at a time and slides from the old one to the new one when the shown
 * child changes. Cambia records the old index, sets the new one and may start the timer. The ticks
 * only lead to repaints: Paint works out the offsets from the time elapsed since timerStart. A
 * previousIndex of 0 or more means a change is still to be shown, and StopAnimation clears it.
 */
#include "ui/elements/slider/slider_box.h"

#include <algorithm>

#include "base/files/fichero_kvx.h"
#include "graphics/dc/clip_scope.h"
#include "graphics/dc/idc.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

int Clase(const DString& t, int actual) {
    // The order must match the kSlider values, since the index found is returned as the kind. A
    // text that matches none keeps the current kind.
    static const char* const kNombres[] = {"None", "Horizontal", "HorizontalInverted", "Vertical", "VerticalInverted",
                                           "Fade"};
    for (int i = 0; i < 6; ++i)
        if (t == kNombres[i]) return i;
    return actual;
}

}  // namespace

TPDAUIEngineElementSliderBox::TPDAUIEngineElementSliderBox() {
    tag = "sliderbox";
    timerInterval = 50;
    layout = kLayoutCardHorizontal;
}

void TPDAUIEngineElementSliderBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                        TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        int32_t k = sliderKind, v = sliderVelocity;
        *flujo >> k >> v;
        // After a failed read neither value is taken. A kind out of range is dropped, but the
        // speed read with it still counts.
        if (!flujo->Error_Lectura()) {
            if (k >= kSliderNinguno && k <= kSliderFundido) sliderKind = k;
            sliderVelocity = v;
        }
    } else if (nodo) {
        sliderKind = Clase(nodo->GetAttribute("sliderKind", ""), sliderKind);
        sliderVelocity = nodo->GetAttributeInt("sliderVelocity", sliderVelocity, GetPDAUIEngineSkinSettings()->scale);
    }
    layout = sliderKind == kSliderHorizontal || sliderKind == kSliderHorizontalInvertido ? kLayoutCardHorizontal
                                                                                           : kLayoutCardVertical;
}

void TPDAUIEngineElementSliderBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementBox::WriteCompiled(f);
    f << static_cast<int32_t>(sliderKind) << static_cast<int32_t>(sliderVelocity);
}

void TPDAUIEngineElementSliderBox::StartAnimation() { StartTimer(); }

void TPDAUIEngineElementSliderBox::StopAnimation() {
    StopTimer();
    previousIndex = -1;
}

void TPDAUIEngineElementSliderBox::OnTimer() {
    if (!visible) StopAnimation();
    Invalidate();
}

void TPDAUIEngineElementSliderBox::Cambia(int nuevo, bool atras) {
    // The old index must be saved before it is overwritten, because Paint needs both to draw the
    // slide.
    previousIndex = layoutCardIndex;
    layoutCardIndex = nuevo;
    backwards = atras ? 1 : 0;
    Relayout();
    Invalidate();
    // With kind None no timer starts: the next Paint draws the new child in place and clears
    // previousIndex.
    if (sliderKind != kSliderNinguno && !timerRegistered && sliderVelocity >= 1) StartAnimation();
}

void TPDAUIEngineElementSliderBox::SetCurrentIndex(int indice) {
    // The same child again starts nothing, so no animation of a child over itself.
    if (indice == layoutCardIndex) return;
    Cambia(indice, false);
}

void TPDAUIEngineElementSliderBox::ShowNext() {
    const int n = children.Num_Elem();
    const int actual = layoutCardIndex;
    // Counting from 1 to n - 1 tries the other children once each, wrapping round. With 3 children
    // and the last one current, it tries 0 and then 1; if neither can be shown, nothing changes.
    for (int k = 1; k < n; ++k) {
        const int i = (actual + k) % n;
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible || !c->IsSelectable()) continue;
        // With just two visible children, going from the later one round to child 0 slides
        // backwards, so the pair moves to and fro.
        Cambia(i, CountVisibleChildren() == 2 && i == 0 && i < actual);
        return;
    }
}

void TPDAUIEngineElementSliderBox::ShowPrevious() {
    const int n = children.Num_Elem();
    const int actual = layoutCardIndex;
    for (int k = 1; k < n; ++k) {
        // C++ keeps the sign of a remainder, so n is added before the second one: from child 0 of
        // 3, -1 % 3 gives -1, which becomes 2.
        const int i = ((actual - k) % n + n) % n;
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible || !c->IsSelectable()) continue;
        Cambia(i, true);
        return;
    }
}

void TPDAUIEngineElementSliderBox::ShowById(const char* nombre) {
    int encontrado = -1;
    // The loop runs to the end, so among children with the same name the last one wins.
    for (int i = 0; i < children.Num_Elem(); ++i)
        if (children.Elem(i)->name == (nombre ? nombre : "")) encontrado = i;
    if (encontrado >= 0) SetCurrentIndex(encontrado);
}

TPDAUIEngineElement* TPDAUIEngineElementSliderBox::HitTest(int x, int y) {
    if (x < left || x >= left + width || y < top || y >= top + height) return nullptr;
    if (layoutCardIndex < 0 || layoutCardIndex >= children.Num_Elem()) return nullptr;
    TPDAUIEngineElement* c = children.Elem(layoutCardIndex);
    return c->visible ? c->HitTest(x - left, y - top) : nullptr;
}

void TPDAUIEngineElementSliderBox::PintaHijo(IDC& dc, int i, int x, int y) {
    if (i < 0 || i >= children.Num_Elem()) return;
    TPDAUIEngineElement* c = children.Elem(i);
    if (c->visible) c->Paint(dc, x, y);
}

void TPDAUIEngineElementSliderBox::Paint(IDC& dc, int x, int y) {
    const TRectIG fuera(x + left, y + top, x + left + width, y + top + height);
    int estado = kEstadoNormal;
    if (!enabled) estado = kEstadoDisabled;
    else if (pressed) estado = kEstadoPressed;
    else if (HasFocus()) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    if (estado == kEstadoNormal) {
        TRectIG dentro = fuera;
        borders[kEstadoNormal].DeflateRect(dentro);
        backgrounds[estado].Paint(dc, dentro);
    } else {
        backgrounds[estado].Paint(dc, fuera);
    }
    borders[estado].Paint(dc, fuera);
    const int n = children.Num_Elem();
    if (n == 0) return;
    const int ox = x + left, oy = y + top;
    if (previousIndex < 0) {
        PintaHijo(dc, layoutCardIndex, ox, oy);
        return;
    }
    // A speed of 0 or below never moves: the change shows at once.
    if (sliderVelocity <= 0) {
        if (layoutCardIndex < 0 || layoutCardIndex >= n) layoutCardIndex = n - 1;
        PintaHijo(dc, layoutCardIndex, ox, oy);
        StopAnimation();
        return;
    }
    const bool validos = previousIndex < n && layoutCardIndex >= 0 && layoutCardIndex < n;
    if (!validos || sliderKind < kSliderHorizontal || sliderKind > kSliderFundido) {
        PintaHijo(dc, layoutCardIndex, ox, oy);
        StopAnimation();
        return;
    }
    const unsigned ahora = engine ? static_cast<unsigned>(engine->lastPaintTime) : 0;
    const int64_t pasado = timerStart == 0 ? 0 : static_cast<int64_t>(ahora) - static_cast<int64_t>(timerStart);
    const int bw = borders[kEstadoNormal].width;
    const bool horizontal = sliderKind == kSliderHorizontal || sliderKind == kSliderHorizontalInvertido;
    const int E = horizontal ? width - 2 * bw - padding.left - padding.right : height - 2 * bw - padding.top - padding.bottom;
    // D is the distance still to go. With E = 400 and a speed of 500, 200 ms cover 100 pixels and
    // leave 300; from 800 ms on it is 0.
    const int D = static_cast<int>(std::max<int64_t>(0, E - static_cast<int64_t>(sliderVelocity) * pasado / 1000));
    // Kinds 1 and 3 bring the new child from the far side going forwards; 2, 4 and 5 from the near side.
    const bool directo = (sliderKind == kSliderHorizontal || sliderKind == kSliderVertical) != (backwards != 0);
    // The two offsets lie E apart, so both children move as one strip. With E = 400 and D = 300,
    // directo puts the old child at -100 and the new one at 300; otherwise they stand at 100 and
    // -300.
    const int dp = directo ? D - E : E - D, dc_ = directo ? D : -D;
    {
        TAmbitoClipIG clip(dc, fuera);
        if (horizontal) {
            PintaHijo(dc, previousIndex, ox + dp, oy);
            PintaHijo(dc, layoutCardIndex, ox + dc_, oy);
        } else {
            PintaHijo(dc, previousIndex, ox, oy + dp);
            PintaHijo(dc, layoutCardIndex, ox, oy + dc_);
        }
    }
    // Stopping clears previousIndex, so the repaint asked for here takes the short path that draws
    // just the current child.
    if (D < 1) {
        StopAnimation();
        Invalidate();
    }
}
