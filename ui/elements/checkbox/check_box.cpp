#include "ui/elements/checkbox/check_box.h"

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

// The skin's check mark and check-box frame among its common bitmaps.
constexpr int kBitmapCheck = 0, kBitmapCheckBox = 1;
// How many box ancestors are asked whether they scroll kinetically.
constexpr int kAncestrosScroll = 4;
constexpr int kModoIscroll = 4;

}  // namespace

TPDAUIEngineElementCheckBox::TPDAUIEngineElementCheckBox() {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    tag = "checkbox";
    align = kAlignAuto;
    pack = kAlignCenter;
    padding.inner = static_cast<int>(4.0f * s->scale);
    padding.left = padding.top = padding.right = padding.bottom = static_cast<int>(2.0f * s->scale);
    onCommandSound = s->soundClick;
    isFocusable = true;
    image = s->commonBitmaps[kBitmapCheckBox];
}

void TPDAUIEngineElementCheckBox::CargaImagenes() {
    TPDAUIEngineResourceManager* r = page ? &page->resourceManager : nullptr;
    auto busca = [r](const DString& n) { return r && !n.IsEmpty() ? r->GetBitmap(n) : nullptr; };
    imageBitmap = busca(image);
    bitmapFocus = busca(imageFocus);
    bitmapHover = busca(imageHover);
    bitmapCheck = busca(imageCheck);
}

void TPDAUIEngineElementCheckBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        int32_t lineas = maxLines;
        *flujo >> imageCheck >> imageFocus >> imageHover >> checked >> wordBreak >> wordEllipsis >>
            onlyUncheckOnImageClick >> imageScale >> lineas;
        if (!flujo->Error_Lectura()) maxLines = lineas;
    } else if (nodo) {
        checked = nodo->GetAttributeBool("checked", checked);
        imageFocus = nodo->GetAttribute("imageFocus", imageFocus.c_str());
        imageHover = nodo->GetAttribute("imageHover", imageHover.c_str());
        imageCheck = nodo->GetAttribute("imageCheck", imageCheck.c_str());
        wordBreak = nodo->GetAttributeBool("wordBreak", wordBreak);
        wordEllipsis = nodo->GetAttributeBool("wordEllipsis", wordEllipsis);
        onlyUncheckOnImageClick = nodo->GetAttributeBool("onlyUncheckOnImageClick", onlyUncheckOnImageClick);
        imageScale = nodo->GetAttributeFloat("imageScale", imageScale);
        maxLines = nodo->GetAttributeInt("maxLines", maxLines, 1.0f);
    }
    // Names a layout leaves out follow the frame picture and the skin's check mark.
    if (imageFocus.IsEmpty() && !image.IsEmpty()) (imageFocus = image) += "Focus";
    if (imageHover.IsEmpty() && !image.IsEmpty()) (imageHover = image) += "Hover";
    if (imageCheck.IsEmpty()) imageCheck = GetPDAUIEngineSkinSettings()->commonBitmaps[kBitmapCheck];
    imageScale = PDAUIEngineEscalaImagen(imageScale);
    if (GetPDAUIEngineSkinSettings()->scale > 1.5f) imageScale = 0.0f;
    CargaImagenes();
}

void TPDAUIEngineElementCheckBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << imageCheck << imageFocus << imageHover << checked << wordBreak << wordEllipsis << onlyUncheckOnImageClick
      << imageScale << static_cast<int32_t>(maxLines);
}

void TPDAUIEngineElementCheckBox::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementCheckBox*>(&origen);
    if (!o) return;
    checked = o->checked;
    imageCheck = o->imageCheck;
    bitmapCheck = o->bitmapCheck;
    imageFocus = o->imageFocus;
    bitmapFocus = o->bitmapFocus;
    imageHover = o->imageHover;
    bitmapHover = o->bitmapHover;
    wordBreak = o->wordBreak;
    wordEllipsis = o->wordEllipsis;
    onlyUncheckOnImageClick = o->onlyUncheckOnImageClick;
    imageScale = o->imageScale;
    maxLines = o->maxLines;
}

float TPDAUIEngineElementCheckBox::EscalaImagen() const {
    return imageScale > 0.1f ? imageScale : GetPDAUIEngineSkinSettings()->scale;
}

int TPDAUIEngineElementCheckBox::TamanoCaja() {
    if (imageBitmap) boxSize = static_cast<int>(static_cast<float>(std::abs(imageBitmap->Height())) * EscalaImagen());
    else boxSize = std::max(minimumHeight, font.size);
    return boxSize;
}

int TPDAUIEngineElementCheckBox::Alineacion() const {
    int a = align;
    if (a == kAlignAuto) a = GetPDAUIEngineSkinSettings()->rtl ? kAlignEnd : kAlignStart;
    return a == kAlignCenter || a == kAlignEnd ? a : kAlignStart;
}

int TPDAUIEngineElementCheckBox::GetPreferredHeight(int w) {
    const int caja = TamanoCaja();
    const int bw = borders[kEstadoNormal].width;
    const int flags = wordBreak ? 0x10 : 0;
    int h = 0;
    if (engine) {
        if (label.IsEmpty()) h = engine->MeasureText(DString("a"), font, w, flags).height;
        else h = engine->MeasureText(label, font, w - padding.right - 2 * bw - padding.inner - caja - padding.left, flags).height;
        if (maxLines == -1) h = std::max(h, font.size);
        else h = std::min(h, engine->GetLineHeight(font, label, maxLines, w - padding.right - 2 * bw - padding.left));
    }
    h += padding.bottom + 2 * bw + padding.top;
    return std::clamp(h, minimumHeight, std::max(minimumHeight, maximumHeight));
}

int TPDAUIEngineElementCheckBox::GetPreferredWidth(int) {
    const int caja = TamanoCaja();
    const int t = engine ? engine->MeasureText(label, font, -1, 0).width : 0;
    const int w = padding.right + 2 * borders[kEstadoNormal].width + padding.left + t + caja + padding.inner;
    return std::clamp(w, minimumWidth, std::max(minimumWidth, maximumWidth));
}

bool TPDAUIEngineElementCheckBox::MuestraPulsado() {
    TPDAUIEngineElement* a = parent;
    for (int k = 0; a && k < kAncestrosScroll; a = a->parent) {
        if (a->GetLayoutKind() == kNoEsBox) continue;
        ++k;
        if (a->GetLayoutKind() == kLayoutVerticalScroll) {
            TPDAUIEngineElement* barra = a->GetVScrollBar();
            if (barra && barra->GetScrollMode() == kModoIscroll) return false;
        }
    }
    return true;
}

void TPDAUIEngineElementCheckBox::Paint(IDC& dc, int x, int y) {
    const TPDAUIEngineSkinSettings* ajustes = GetPDAUIEngineSkinSettings();
    const int bw = borders[kEstadoNormal].width;
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    const TRectIG C(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
                    R.bottom - bw - padding.bottom);
    const bool foco = HasFocus();
    int estado = kEstadoNormal;
    if (!enabled) estado = kEstadoDisabled;
    else if (foco) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);

    const int caja = boxSize;
    const int si = static_cast<int>(ajustes->scale);
    const int a = Alineacion();
    TRectIG q, texto;
    if (a == kAlignEnd) {
        q = TRectIG(C.right - caja, C.top, C.right, C.top + caja);
        texto = TRectIG(C.left, C.top, C.right - caja - padding.inner, C.bottom);
    } else {
        q = TRectIG(C.left + si, C.top, C.left + caja + si, C.top + caja);
        texto = TRectIG(C.left + caja + padding.inner, C.top, C.right, C.bottom);
    }
    int flags;
    if (pack == kAlignCenter) {
        const int d = C.Height() / 2 - caja / 2;
        q.top += d, q.bottom += d;
        flags = wordBreak ? 0x14 : (a == kAlignEnd ? 0x4 : 0x24);
    } else if (pack == kAlignEnd) {
        const int d = C.Height() - caja;
        q.top += d, q.bottom += d;
        flags = wordBreak ? 0x18 : (a == kAlignEnd ? 0x8 : 0x28);
    } else {
        flags = wordBreak ? 0x10 : (a == kAlignEnd ? 0 : 0x20);
    }
    if (a == kAlignEnd) flags |= 0x2;
    if (wordEllipsis) flags |= 0x40000;

    const TColorIG tinta = foregrounds[estado];
    dc.SetPen(tinta, std::max(1, si), 0);

    if (!imageBitmap) {
        dc.Rectangle_Arrodonit_Vacio(q, static_cast<int>(2.0f * ajustes->scale));
    } else {
        TDibIG* marco = imageBitmap;
        if (foco && bitmapFocus) marco = bitmapFocus;
        else if (hover && bitmapHover) marco = bitmapHover;
        else if (hover && bitmapFocus) marco = bitmapFocus;
        PintaBitmapSkin(dc, q, marco->Rect(), *marco);
    }
    bool marcado = checked;
    if (pressed && MuestraPulsado()) marcado = !marcado;
    if (marcado) {
        if (bitmapCheck) {
            PintaBitmapSkin(dc, q, bitmapCheck->Rect(), *bitmapCheck);
        } else {
            dc.Line(q.left, q.top, q.right - 1, q.bottom - 1);
            dc.Line(q.right - 1, q.top, q.left, q.bottom - 1);
        }
    }
    if (!label.IsEmpty() && engine) engine->DrawText(dc, label, texto, font, flags, maxLines, tinta);
}

void TPDAUIEngineElementCheckBox::Cambia() {
    checked = !checked;
    Invalidate();
    RaiseCommand(onCommand.c_str(), 0, 0, true);
}

bool TPDAUIEngineElementCheckBox::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    if (!enabled || kind != 0) return TPDAUIEngineElement::OnPointerDown(x, y, kind, e1, e2);
    pressed = 1;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementCheckBox::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (!enabled || kind != 0) return TPDAUIEngineElement::OnPointerUp(x, y, kind, handled);
    pressed = 0;
    handled = true;
    bool cuenta = x >= 0 && x <= width && y >= 0 && y <= height;
    if (cuenta && onlyUncheckOnImageClick && checked) {
        if (Alineacion() == kAlignEnd) cuenta = x >= width - boxSize - padding.inner - padding.right;
        else cuenta = x <= boxSize + padding.inner + padding.left;
    }
    if (cuenta) Cambia();
    else Invalidate();
    return true;
}

bool TPDAUIEngineElementCheckBox::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (enabled && (key == 13 || key == 32)) {
        pressed = 1;
        Invalidate();
        handled = true;
        return true;
    }
    return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
}

bool TPDAUIEngineElementCheckBox::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (enabled && (key == 13 || key == 32)) {
        pressed = 0;
        handled = true;
        Cambia();
        return true;
    }
    return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
}
