/*
 * Moves a text that is too wide for its label to and fro. Paint measures the text, starts or stops
 * the timer by whether it overflows, and asks Desplazamiento for the shift; each tick on a visible
 * label asks for another Paint. The phase and its start time persist between frames. Here
 * sliderVelocity is the length of one pass in milliseconds, not pixels per second.
 */
#include "ui/elements/slider/slider_label.h"

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/clip_scope.h"
#include "graphics/dc/idc.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

TPDAUIEngineElementSliderLabel::TPDAUIEngineElementSliderLabel() {
    tag = "sliderlabel";
    timerInterval = 50;
    wordBreak = false;
    wordEllipsis = false;
}

void TPDAUIEngineElementSliderLabel::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementLabel::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        int32_t v = sliderVelocity;
        *flujo >> v;
        if (!flujo->Error_Lectura()) sliderVelocity = v;
    } else if (nodo) {
        sliderVelocity = nodo->GetAttributeInt("sliderVelocity", sliderVelocity, GetPDAUIEngineSkinSettings()->scale);
    }
}

void TPDAUIEngineElementSliderLabel::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementLabel::WriteCompiled(f);
    f << static_cast<int32_t>(sliderVelocity);
}

void TPDAUIEngineElementSliderLabel::OnTimer() {
    if (visible) Invalidate();
    else StopTimer();
}

int TPDAUIEngineElementSliderLabel::Desplazamiento(int sobra, unsigned ahora) {
    // A speed of 0 or below would never end a scroll: the text stays at its start.
    if (sliderVelocity <= 0) return 0;
    // A phaseStart of 0 means that no phase has been timed yet.
    if (phaseStart == 0) phaseStart = timerStart ? timerStart : ahora;
    const int64_t t = static_cast<int64_t>(ahora) - static_cast<int64_t>(phaseStart);
    const int64_t v = sliderVelocity;
    // A round is a pause of v / 2, a pass of v, another pause and the pass back: about 6 seconds
    // for 2000. Each phase is timed from the frame that ended the last, so a late frame lengthens
    // the round and skips no phase.
    switch (phase) {
        case kFaseIda:
            if (t > v) {
                phase = kFaseFinal;
                phaseStart = ahora;
                return sobra;
            }
            // With an overflow of 100 and v = 2000, 500 ms into the pass the shift is 25 pixels.
            return static_cast<int>(t * sobra / v);
        case kFaseFinal:
            if (t > v / 2) phase = kFaseVuelta, phaseStart = ahora;
            return sobra;
        case kFaseVuelta:
            if (t > v) {
                phase = kFaseInicio;
                phaseStart = ahora;
                return 0;
            }
            return sobra - static_cast<int>(t * sobra / v);
        default:
            if (t > v / 2) phase = kFaseIda, phaseStart = ahora;
            return 0;
    }
}

void TPDAUIEngineElementSliderLabel::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    const int estado = HasFocus() ? kEstadoFocus : kEstadoNormal;
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);
    // The text area uses the normal border in both states, so gaining focus does not move the
    // text.
    const int bw = borders[kEstadoNormal].width;
    TRectIG T(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
              R.bottom - bw - padding.bottom);
    if (imageBitmap) {
        const int lado = T.Height();
        PintaBitmapSkin(dc, TRectIG(T.left + 1, T.top + 1, T.left + lado - 1, T.bottom - 1), imageBitmap->Rect(),
                                     *imageBitmap);
        T.left += lado + padding.inner;
    }
    if (!engine) return;
    const int ancho = engine->MeasureText(label, font, 1024, 0x20).width;
    const int sobra = ancho - T.Width();
    int desplazamiento = 0;
    if (sobra > 0) {
        if (timerInterval && !timerRegistered && sliderVelocity > 0) StartTimer();
        desplazamiento = Desplazamiento(sobra, static_cast<unsigned>(engine->lastPaintTime));
    } else if (timerRegistered) {
        StopTimer();
    }
    if (label.IsEmpty()) return;
    TAmbitoClipIG clip(dc, T);
    // The rectangle holds the whole text and the clip cuts what falls outside T. A text of 260 in
    // an area of 200 overflows by 60, so at the far end r begins 60 pixels before T.left.
    TRectIG r(T.left - desplazamiento, T.top, T.left - desplazamiento + std::max(ancho, T.Width()), T.bottom);
    int flags = 0x24;
    if (wordEllipsis) flags |= 0x40000;
    engine->DrawText(dc, label, r, font, flags, -1, foregrounds[estado]);
}
