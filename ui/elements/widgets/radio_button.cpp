/*
 * Lets one of several sibling elements be chosen and draws its indicator and label. A pointer
 * release or a key leads to Select, which clears the siblings, marks this element and raises the
 * command. Load takes the mark and picture scale from a stream or XML, then looks up the skin's
 * pictures. Paint places indicator and label from align and pack, and draws circles where the
 * picture for the current mark is missing.
 */
#include "ui/elements/widgets/radio_button.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// The skin's radio pictures among its common bitmaps.
constexpr int kBitmapRadio = 4, kBitmapRadioMarcado = 5, kBitmapRadioFoco = 6;

}  // namespace

TPDAUIEngineElementRadioButton::TPDAUIEngineElementRadioButton() {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    tag = "radiobutton";
    align = kAlignAuto;
    pack = kAlignCenter;
    padding.inner = static_cast<int>(4.0f * s->scale);
    onCommandSound = s->soundClick;
    isFocusable = true;
}

void TPDAUIEngineElementRadioButton::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        bool c = checked;
        float escala = imageScale;
        *flujo >> c >> escala;
        // Both fields change together or not at all. A scale that is not finite becomes 0, which
        // hands the choice to the skin's scale.
        if (!flujo->Error_Lectura()) checked = c, imageScale = std::isfinite(escala) ? escala : 0.0f;
    } else if (nodo) {
        checked = nodo->GetAttributeBool("checked", checked);
        imageScale = nodo->GetAttributeFloat("imageScale", imageScale);
    }
    // Above 1.5 the skin's scale replaces the element's own for its pictures.
    if (GetPDAUIEngineSkinSettings()->scale > 1.5f) imageScale = 0.0f;
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    TPDAUIEngineResourceManager* r = page ? &page->resourceManager : nullptr;
    // The pictures belong to the skin and are not in the stream, so they are looked up after
    // either kind of load. Without a page or a name the pointer is null.
    auto busca = [r](const DString& n) { return r && !n.IsEmpty() ? r->GetBitmap(n) : nullptr; };
    bitmapUnchecked = busca(s->commonBitmaps[kBitmapRadio]);
    bitmapChecked = busca(s->commonBitmaps[kBitmapRadioMarcado]);
    bitmapFocus = busca(s->commonBitmaps[kBitmapRadioFoco]);
}

void TPDAUIEngineElementRadioButton::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << checked << imageScale;
}

void TPDAUIEngineElementRadioButton::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementRadioButton*>(&origen);
    if (!o) return;
    checked = o->checked;
    imageScale = o->imageScale;
    // The copy points to the same bitmaps as its source; it does not duplicate them.
    bitmapUnchecked = o->bitmapUnchecked;
    bitmapChecked = o->bitmapChecked;
    bitmapFocus = o->bitmapFocus;
}

float TPDAUIEngineElementRadioButton::EscalaImagen() const {
    return imageScale > 0.1f ? imageScale : GetPDAUIEngineSkinSettings()->scale;
}

void TPDAUIEngineElementRadioButton::Select() {
    // A group is the set of radio buttons directly under one parent. The loop clears this button
    // as well, so its own mark must be set after it.
    if (parent)
        for (int i = 0; i < parent->GetNumChildren(); ++i)
            if (auto* r = dynamic_cast<TPDAUIEngineElementRadioButton*>(parent->GetChildAt(i))) r->checked = false;
    checked = true;
    Invalidate();
    // The command comes last, so its handler finds the new choice already in place.
    RaiseCommand(onCommand.c_str(), 0, 0, true);
}

// An enabled button takes the release without looking at its position or kind. Releasing on the
// chosen button raises the command again, unlike the keys below.
bool TPDAUIEngineElementRadioButton::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (!enabled) return TPDAUIEngineElement::OnPointerUp(x, y, kind, handled);
    pressed = 0;
    Select();
    handled = true;
    return true;
}

bool TPDAUIEngineElementRadioButton::OnKeyDown(int key, bool& handled, bool& swallow) {
    // 13 is Enter and 32 is Space. On a button already chosen they go to the base, so it does not
    // swallow them.
    if ((key == 13 || key == 32) && enabled && !checked) {
        Select();
        handled = swallow = true;
        return true;
    }
    return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
}

int TPDAUIEngineElementRadioButton::GetPreferredHeight(int ancho) {
    const int t = engine ? engine->MeasureText(label, font, ancho, 0).height : 0;
    // The line is at least one font size high, so a button without a label still has room for its
    // indicator.
    const int h = std::max(t, font.size) + padding.top + padding.bottom + 2 * borders[kEstadoNormal].width;
    return std::clamp(h, minimumHeight, std::max(minimumHeight, maximumHeight));
}

int TPDAUIEngineElementRadioButton::GetPreferredWidth(int) {
    const int t = engine ? engine->MeasureText(label, font, -1, 0).width : 0;
    // One font size stands for the indicator's width beside the label.
    const int w = t + font.size + padding.left + padding.right + 2 * borders[kEstadoNormal].width;
    // The minimum wins over a smaller maximum, and the bounds stay in the order std::clamp
    // requires.
    return std::clamp(w, minimumWidth, std::max(minimumWidth, maximumWidth));
}

void TPDAUIEngineElementRadioButton::Paint(IDC& dc, int x, int y) {
    const TPDAUIEngineSkinSettings* ajustes = GetPDAUIEngineSkinSettings();
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    const bool foco = HasFocus();
    int estado = kEstadoNormal;
    // Pressed has no look of its own here: disabled comes first, then focus, then hover.
    if (!enabled) estado = kEstadoDisabled;
    else if (foco) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);
    const TColorIG color = foregrounds[estado];

    const float s = EscalaImagen();
    const int bw = borders[kEstadoNormal].width;
    const TRectIG in(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
                     R.bottom - bw - padding.bottom);
    // The unchecked picture sets the indicator's size for both marks, so the label does not shift
    // when the choice changes. A picture 20 high at scale 1.5 gives 30; without one, the inner
    // height is the diameter.
    const int D = bitmapUnchecked ? static_cast<int>(static_cast<float>(std::abs(bitmapUnchecked->Height())) * s)
                                  : in.Height();
    const int r = D / 2;
    int a = align;
    // Automatic alignment follows the reading direction: the indicator goes to the right when the
    // skin runs right to left.
    if (a == kAlignAuto) a = ajustes->rtl ? kAlignEnd : kAlignStart;
    // Stretch and the inverted automatic word place the indicator as Start does.
    if (a != kAlignCenter && a != kAlignEnd) a = kAlignStart;
    TPointIG centro(in.left + r, in.top + in.Height() / 2);
    // The label begins after the indicator and the gap: with the inside starting at 5, a gap of 4
    // and a diameter of 30, it starts at 39.
    TRectIG texto(in.left + padding.inner + D, in.top, in.right, in.bottom);
    int flags = 0;
    if (a == kAlignEnd) {
        // The layout is mirrored: the indicator touches the right inner edge and the label ends
        // before it.
        centro.x = in.right - r;
        texto = TRectIG(R.left, in.top, in.right - padding.inner - D, in.bottom);
        flags |= 0x02;
    }
    if (pack == kAlignCenter) {
        flags |= 0x24;
    } else if (pack == kAlignEnd) {
        // The centre goes one radius above the inner bottom, so the indicator rests on it. The
        // other pack values keep it at mid-height.
        centro.y = in.bottom - r;
        flags |= 0x08;
    }

    auto dibuja = [&](TDibIG* b) {
        const int w = static_cast<int>(static_cast<float>(b->Width()) * s);
        const int h = static_cast<int>(static_cast<float>(std::abs(b->Height())) * s);
        // The far edges are found by adding the full size, so odd sizes lose no pixel: a width of
        // 15 runs from 7 left of the centre to 8 right of it.
        PintaBitmapSkin(dc, TRectIG(centro.x - w / 2, centro.y - h / 2, centro.x - w / 2 + w, centro.y - h / 2 + h),
                                     b->Rect(), *b);
    };
    // The focus picture goes down first, so the mark is drawn over it.
    if ((foco || hover) && bitmapFocus) dibuja(bitmapFocus);
    if (!checked && bitmapUnchecked) {
        dibuja(bitmapUnchecked);
    } else if (checked && bitmapChecked) {
        dibuja(bitmapChecked);
    } else {
        // This branch serves when the picture for the current mark is missing, even if the other
        // one exists. A ring is drawn, and a chosen button gets a dot 3 pixels smaller in radius:
        // 12 inside 15.
        dc.SetPen(color, 1, 0);
        dc.SetBrush(TColoresIG::F_Black());
        dc.Circle(centro, static_cast<float>(r));
        if (checked) {
            dc.SetBrush(color);
            dc.CircleSolid(centro, static_cast<float>(r - 3));
        }
    }
    if (!label.IsEmpty() && engine) engine->DrawText(dc, label, texto, font, flags | 0x40000, -1, color);
}
