/*
 * Maps an integer between two limits to a thumb's place on a track and back again. Load takes the
 * fields from a compiled stream or from XML, and WriteCompiled writes that stream in the order
 * Load reads it. Pista, LargoPulgar and Recorrido give the geometry; on it Desplazamiento turns
 * the value into pixels for painting, and ValorDe turns pixels into a value for dragging. The
 * pointer handlers share pressed, drag and the press point: down arms the gesture, move starts or
 * cancels the drag, and up ends it.
 */
#include "ui/elements/trackbar/trackbar.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/clip_scope.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// A bitmap height can be negative, where the sign tells the row order, so sizes are taken from its
// absolute value. A null bitmap counts as 0 high.
int Alto(const TDibIG* b) { return b ? std::abs(b->Height()) : 0; }
// The result is cut, not rounded: at scale 1.5, 16 gives 24 and 5 gives 7.
int Escalado(int v) { return static_cast<int>(static_cast<float>(v) * GetPDAUIEngineSkinSettings()->scale); }

}  // namespace

TPDAUIEngineElementTrackBar::TPDAUIEngineElementTrackBar() {
    tag = "trackbar";
    for (auto& f : foregrounds) f = TColorIG(173, 216, 230);
    minimumHeight = minimumWidth = Escalado(16);
    isFocusable = true;
}

void TPDAUIEngineElementTrackBar::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // The base must read first, because WriteCompiled puts the base's record ahead of these fields
    // in the stream.
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        // The four numbers are read into locals that start from the current values, so a failed
        // read leaves the fields as they were.
        int32_t v = value, mn = minimumValue, mx = maximumValue, paso = smallStep;
        *flujo >> v >> mn >> mx >> paso >> showValueAsText >> showBackgroundPressedAsProgress >> imagePressed;
        if (!flujo->Error_Lectura()) {
            value = v;
            minimumValue = mn;
            maximumValue = mx;
            smallStep = paso;
        }
    } else if (nodo) {
        value = nodo->GetAttributeInt("value", value, 1.0f);
        minimumValue = nodo->GetAttributeInt("minimumValue", minimumValue, 1.0f);
        maximumValue = nodo->GetAttributeInt("maximumValue", maximumValue, 1.0f);
        smallStep = nodo->GetAttributeInt("smallStep", smallStep, 1.0f);
        showValueAsText = nodo->GetAttributeBool("showValueAsText", showValueAsText);
        showBackgroundPressedAsProgress = nodo->GetAttributeBool("showBackgroundPressedAsProgress", showBackgroundPressedAsProgress);
        imagePressed = nodo->GetAttribute("imagePressed", imagePressed.c_str());
    }
    // The picture belongs to the page's resource manager. Without a page or a name the pointer is
    // null, and Paint keeps the normal thumb while the bar is pressed.
    bitmapPressed = page && !imagePressed.IsEmpty() ? page->resourceManager.GetBitmap(imagePressed) : nullptr;
}

void TPDAUIEngineElementTrackBar::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    // The order and the types here are the stream format: a field added here must be added at the
    // same place in Load.
    f << value << minimumValue << maximumValue << smallStep << showValueAsText << showBackgroundPressedAsProgress
      << imagePressed;
}

void TPDAUIEngineElementTrackBar::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    // A source of another element class has none of these fields, so then just the base part is
    // copied.
    const auto* o = dynamic_cast<const TPDAUIEngineElementTrackBar*>(&origen);
    if (!o) return;
    value = o->value;
    minimumValue = o->minimumValue;
    maximumValue = o->maximumValue;
    smallStep = o->smallStep;
    showValueAsText = o->showValueAsText;
    showBackgroundPressedAsProgress = o->showBackgroundPressedAsProgress;
    imagePressed = o->imagePressed;
    bitmapPressed = o->bitmapPressed;
}

// ---- geometry ------------------------------------------------------------------------------------

TRectIG TPDAUIEngineElementTrackBar::Pista() const {
    // The normal state's border is used whatever the state, so the track does not shift on focus
    // or press. With width 200, border 1 and side paddings of 4 it runs from 5 to 195.
    const int bw = borders[kEstadoNormal].width;
    return TRectIG(bw + padding.left, bw + padding.top, width - bw - padding.right, height - bw - padding.bottom);
}

int TPDAUIEngineElementTrackBar::LargoPulgar() const {
    // Without a thumb picture the length is 0, and the travel is the whole track.
    if (!imageBitmap) return 0;
    return Horizontal() ? Escalado(imageBitmap->Width()) : Escalado(Alto(imageBitmap));
}

int TPDAUIEngineElementTrackBar::Recorrido() const {
    const TRectIG p = Pista();
    return (Horizontal() ? p.Width() : p.Height()) - LargoPulgar();
}

int TPDAUIEngineElementTrackBar::Desplazamiento() const {
    const int recorrido = Recorrido();
    // The subtraction is done in 64 bits, as the distance between two 32-bit limits can exceed
    // what an int holds.
    const int64_t rango = int64_t(maximumValue) - minimumValue;
    // An empty range, or a thumb as long as the track, leaves the thumb at the start.
    if (rango <= 0 || recorrido <= 0) return 0;
    // A value outside the limits puts the thumb at the nearer end. For 25 in 0 to 100 and a travel
    // of 170 pixels the offset is 25 * 170 / 100 = 42.
    const int64_t v = std::clamp<int64_t>(value, minimumValue, maximumValue) - minimumValue;
    return static_cast<int>(v * recorrido / rango);
}

// The inverse of Desplazamiento, but both divisions cut: 42 pixels of 170 over 0 to 100 give 24,
// not the 25 that placed the thumb there.
int TPDAUIEngineElementTrackBar::ValorDe(int distancia) const {
    const int recorrido = Recorrido();
    const int64_t rango = int64_t(maximumValue) - minimumValue;
    if (rango <= 0 || recorrido <= 0) return minimumValue;
    const int64_t v = minimumValue + int64_t(distancia) * rango / recorrido;
    // A pointer beyond either end of the track gives the limit at that end.
    return static_cast<int>(std::clamp<int64_t>(v, minimumValue, maximumValue));
}

DString TPDAUIEngineElementTrackBar::TextoPorcentaje() const {
    const int64_t rango = int64_t(maximumValue) - minimumValue;
    int64_t p = 0;
    // The fraction is cut, so 100 appears just at the maximum: 7 in 5 to 8 gives 2 * 100 / 3 = 66.
    if (rango > 0) p = (std::clamp<int64_t>(value, minimumValue, maximumValue) - minimumValue) * 100 / rango;
    return DString((std::to_string(p) + " %").c_str());
}

void TPDAUIEngineElementTrackBar::Acota() {
    // std::clamp requires its lower bound not to exceed the upper one, so reversed limits are
    // handled apart and yield the minimum.
    if (maximumValue >= minimumValue) value = std::clamp(value, minimumValue, maximumValue);
    else value = minimumValue;
}

int TPDAUIEngineElementTrackBar::Umbral() const {
    // The distance that separates a tap from a drag grows with the scale: 30 pixels at 1.0, 45 at
    // 1.5. The global settings serve an element that has no engine yet.
    const float s = engine ? engine->skinSettings.scale : GetPDAUIEngineSkinSettings()->scale;
    return static_cast<int>(30.0f * s);
}

int TPDAUIEngineElementTrackBar::GetPreferredHeight(int ancho) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    const int bw = borders[kEstadoNormal].width;
    const TPDAUIEngineBackground& fondo = backgrounds[kEstadoNormal];
    int h;
    // A background with a picture sets the height by itself; label and vertical paddings count
    // just in the other branch.
    if (fondo.kind != kFondoNinguno && fondo.kind != kFondoColor && fondo.bitmap) {
        h = static_cast<int>(static_cast<float>(Alto(fondo.bitmap)) * s) + 2 * bw;
    } else {
        const int t = engine && !label.IsEmpty() ? engine->MeasureText(label, font, ancho, 0).height : 0;
        h = t + padding.top + padding.bottom + 2 * bw;
    }
    // This is the same amount by which Paint lowers the track to make room for the percentage.
    if (showValueAsText) h += font.size + padding.inner;
    h = std::max(h, minimumHeight);
    if (imageBitmap && Alto(imageBitmap) >= h) h = Alto(imageBitmap);
    // The maximum is applied last, so it wins over both the minimum and the thumb's height.
    return std::min(h, maximumHeight);
}

int TPDAUIEngineElementTrackBar::GetPreferredWidth(int alto) {
    (void)alto;
    const float s = GetPDAUIEngineSkinSettings()->scale;
    const int bw = borders[kEstadoNormal].width;
    const TPDAUIEngineBackground& fondo = backgrounds[kEstadoNormal];
    int w;
    if (fondo.kind != kFondoNinguno && fondo.kind != kFondoColor && fondo.bitmap) {
        w = static_cast<int>(static_cast<float>(fondo.bitmap->Width()) * s) + 2 * bw;
    } else {
        const int t = engine && !label.IsEmpty() ? engine->MeasureText(label, font, -1, 0).width : 0;
        w = t + padding.left + padding.right + 2 * bw;
    }
    w = std::max(w, minimumWidth);
    if (imageBitmap && imageBitmap->Width() >= w) w = imageBitmap->Width();
    return std::min(w, maximumWidth);
}

// ---- input ---------------------------------------------------------------------------------------

bool TPDAUIEngineElementTrackBar::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    if (!enabled || kind != 0) return TPDAUIEngineElement::OnPointerDown(x, y, kind, e1, e2);
    // A press does not move the value. It arms the gesture and keeps its origin, from which move
    // and up measure their distances.
    pressed = 1;
    drag = kArmado;
    pressX = x;
    pressY = y;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementTrackBar::OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) {
    if (!enabled || !pressed || handled || kind != 0)
        return TPDAUIEngineElement::OnPointerMove(x, y, kind, handled, e1, e2);
    // A cancelled gesture stays with the bar until the release: its moves are answered with true
    // but change nothing.
    if (drag == kCancelado) return true;
    if (drag == kArmado) {
        // Leaving the bar by more than 5 pixels up or down gives up a drag that has not begun.
        // Once dragging, the vertical position no longer matters.
        if (y < -5 || y > height + 5) {
            drag = kCancelado;
            return true;
        }
        // At scale 1.0 a sideways shift of 30 pixels is still a tap, and 31 starts the drag. After
        // that this test is skipped, so small moves count too.
        if (std::abs(x - pressX) <= Umbral()) {
            Invalidate();
            return true;
        }
    }
    drag = kArrastrando;
    // The thumb's left edge goes to the pointer: with the track starting at 5, x = 47 is a
    // distance of 42.
    value = ValorDe(x - Pista().left);
    handled = true;
    // When the command returns false, the handler leaves without touching a member again. Keep any
    // work on the element's state above this call.
    if (!Lanza_Comando(onCommand.c_str(), 0, 0, true)) return true;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementTrackBar::OnPointerUp(int x, int y, int kind, bool& handled) {
    // A release the bar does not own belongs to its parent, and raises nothing here.
    if (!enabled || !pressed || handled || kind != 0) return TPDAUIEngineElement::OnPointerUp(x, y, kind, handled);
    handled = true;
    pressed = 0;
    // A drag has already raised its command on each move, so just a release without one raises it
    // here, with the value unchanged. This must be worked out before drag is reset.
    const bool toque = drag != kArrastrando && std::abs(y - pressY) <= Umbral();
    drag = kArmado;
    if (toque && !Lanza_Comando(onCommand.c_str(), 0, 0, true)) return true;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementTrackBar::OnKeyDown(int key, bool& handled, bool& swallow) {
    // 37 and 39 are the virtual key codes of the left and right arrows.
    if (!enabled || (key != 37 && key != 39)) return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
    // Adding in 64 bits keeps a value near the integer limits from wrapping before it is bounded.
    const int64_t v = int64_t(value) + (key == 37 ? -int64_t(smallStep) : int64_t(smallStep));
    // The step stops at the limit it moves towards: in 0 to 100, 95 plus 10 gives 100 and 3 less
    // 10 gives 0. The command is raised even when the value was already there.
    value = static_cast<int32_t>(key == 37 ? std::max<int64_t>(v, minimumValue) : std::min<int64_t>(v, maximumValue));
    handled = true;
    if (!Lanza_Comando(onCommand.c_str(), 0, 0, true)) return true;
    Invalidate();
    return true;
}

// ---- painting ------------------------------------------------------------------------------------

void TPDAUIEngineElementTrackBar::Paint(IDC& dc, int x, int y) {
    // Painting writes to the value: one set out of range by Load or from outside is brought back
    // here.
    Acota();
    const int ox = x + left, oy = y + top;
    const TRectIG R(ox, oy, ox + width, oy + height);
    TRectIG pista = Pista();
    pista.Offset(ox, oy);
    const bool horizontal = Horizontal();
    const int pulgar_w = imageBitmap ? Escalado(imageBitmap->Width()) : 0;
    const int pulgar_h = imageBitmap ? Escalado(Alto(imageBitmap)) : 0;
    const int d = Desplazamiento();
    if (showValueAsText && imageBitmap && horizontal && engine) {
        const DString t = TextoPorcentaje();
        const TSizeIG m = engine->MeasureText(t, font, 100, 0);
        // The text is centred on the thumb, then held inside the track. If it is wider than the
        // track, the outer max makes it start at the left edge.
        int l = pista.left + d + pulgar_w / 2 - m.width / 2;
        l = std::max(pista.left, std::min(l, pista.right - m.width));
        TRectIG tr(l, pista.top, l + m.width, pista.top + m.height);
        const TColorIG c = HasFocus() && enabled ? foregrounds[kEstadoFocus] : foregrounds[kEstadoNormal];
        engine->DrawText(dc, t, tr, font, 0x20, -1, c);
        // Lowering the track here puts the progress and the thumb below the text, so this must
        // come before both are placed.
        pista.top += font.size + padding.inner;
    }
    // Disabled wins over pressed, pressed over focus, focus over hover. Pressed is passed over
    // when its background serves as the progress picture.
    int estado = kEstadoNormal;
    if (!enabled) estado = kEstadoDisabled;
    else if (pressed && !showBackgroundPressedAsProgress) estado = kEstadoPressed;
    else if (HasFocus()) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);

    const TPDAUIEngineBackground& progreso = backgrounds[kEstadoPressed];
    if (showBackgroundPressedAsProgress && progreso.bitmap && horizontal) {
        // The progress is painted over the whole track but clipped at the thumb's middle, so the
        // picture is uncovered, not squeezed. An offset of 42 with a thumb 20 wide shows 52
        // pixels.
        const TRectIG r(pista.left, pista.top, pista.left + d + pulgar_w / 2, pista.bottom);
        TAmbitoClipIG clip(dc, r);
        progreso.Paint(dc, pista);
    }
    if (!imageBitmap) return;
    // The pressed picture is drawn into the normal thumb's rectangle, so the thumb keeps its size
    // and travel while held.
    TDibIG* img = pressed && bitmapPressed ? bitmapPressed : imageBitmap;
    TRectIG t;
    if (!horizontal) {
        t = TRectIG(pista.left, pista.top + d, pista.left + pulgar_w, pista.top + d + pulgar_h);
    } else {
        // A thumb taller than the bar is raised by half the excess: 50 on a bar 40 high starts 5
        // pixels above the track.
        const int arriba = pulgar_h > height ? pista.top - (pulgar_h - height) / 2 : pista.top;
        t = TRectIG(pista.left + d, arriba, pista.left + d + pulgar_w, arriba + pulgar_h);
    }
    PintaBitmapSkin(dc, t, img->Rect(), *img);
}
