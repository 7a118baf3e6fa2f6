#include "ui/elements/label/label.h"

#include <utility>

#include "base/files/fichero_kvx.h"
#include "graphics/dc/idc.h"
#include "ui/elements/box/box.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

int Bits_Alineacion(int a) {
    if (a == kAlignCenter) return 0x1;
    if (a == kAlignEnd) return 0x2;
    if (a == kAlignStretch) return 0x800000;
    return 0;
}

int Bits_Pack(int p) {
    if (p == kAlignStart) return 0x20;
    if (p == kAlignCenter) return 0x24;
    if (p == kAlignEnd) return 0x28;
    return 0;
}

DString En_Caja(const DString& t, const TPDAUIEngineFontSpec& f) {
    DString r(t);
    if (f.upperCase) r.A_Mayusculas();
    else if (f.lowerCase) r.A_Minusculas();
    return r;
}

}  // namespace

TPDAUIEngineElementLabel::TPDAUIEngineElementLabel() {
    tag = "label";
    pack = kAlignCenter;
    align = kAlignAuto;
    padding.inner = PDAUIEngineEscala(1, GetPDAUIEngineSkinSettings()->scale);
}

void TPDAUIEngineElementLabel::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                    TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        int32_t lineas = maxLines;
        *flujo >> wordBreak >> wordEllipsis >> wordReverse >> forId >> lineas >> showImage;
        if (!flujo->Error_Lectura()) maxLines = lineas;
    } else if (nodo) {
        wordBreak = nodo->GetAttributeBool("wordBreak", false);
        wordEllipsis = nodo->GetAttributeBool("wordEllipsis", false);
        wordReverse = nodo->GetAttributeBool("wordReverse", false);
        forId = nodo->GetAttribute("for", "");
        maxLines = nodo->GetAttributeInt("maxLines", -1, 1.0f);
        showImage = nodo->GetAttributeBool("showImage", true);
    }
    if (GetPDAUIEngineSkinSettings()->rtl && align == kAlignAuto && !(engine && engine->compilingSkins))
        std::swap(padding.left, padding.right);
}

void TPDAUIEngineElementLabel::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << wordBreak << wordEllipsis << wordReverse << forId << static_cast<int32_t>(maxLines) << showImage;
}

void TPDAUIEngineElementLabel::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementLabel*>(&origen);
    if (!o) return;
    wordBreak = o->wordBreak;
    wordEllipsis = o->wordEllipsis;
    wordReverse = o->wordReverse;
    forId = o->forId;
    showImage = o->showImage;
    maxLines = o->maxLines;
}

int TPDAUIEngineElementLabel::Flags(int a) const {
    int f = Bits_Alineacion(a) | Bits_Pack(pack);
    if (wordBreak) f = (f | 0x10) & ~0x20;
    if (wordEllipsis) f |= 0x40000;
    return f;
}

int TPDAUIEngineElementLabel::GetPreferredHeight(int ancho) {
    const int bw = borders[kEstadoNormal].width;
    const DString texto = label.IsEmpty() ? DString("A") : label;
    const int interior = ancho - 2 * bw - padding.right - padding.left;
    int h = 0;
    if (engine) {
        h = engine->MeasureText(texto, font, wordBreak ? interior : 1024, Flags(align)).height;
        if (maxLines != -1) {
            const int tope = engine->GetLineHeight(font, label, maxLines, interior);
            if (h >= tope) h = tope;
        }
    }
    int r = h + padding.top + 2 * bw + padding.bottom;
    if (r < minimumHeight) r = minimumHeight;
    return r > maximumHeight ? maximumHeight : r;
}

int TPDAUIEngineElementLabel::GetPreferredWidth(int) {
    const int bw = borders[kEstadoNormal].width;
    int w = engine ? engine->MeasureText(En_Caja(label, font), font, -1, wordBreak ? 0x10 : 0).width : 0;
    if (imageBitmap) w += font.size + padding.inner;
    w += padding.left + 2 * bw + padding.right;
    if (w < minimumWidth) w = minimumWidth;
    return w > maximumWidth ? maximumWidth : w;
}

void TPDAUIEngineElementLabel::Paint(IDC& dc, int x, int y) {
    const TRectIG fuera(x + left, y + top, x + left + width, y + top + height);
    int estado = kEstadoNormal;
    if (HasFocus()) estado = kEstadoFocus;
    else if (!enabled) estado = kEstadoDisabled;
    else if (hover && isFocusable) estado = kEstadoHover;
    backgrounds[estado].Paint(dc, fuera);
    borders[estado].Paint(dc, fuera);

    const int bw = borders[kEstadoNormal].width;
    TRectIG contenido(fuera.left + bw + padding.left, fuera.top + bw + padding.top,
                      fuera.right - bw - padding.right, fuera.bottom - bw - padding.bottom);
    const bool rtl = GetPDAUIEngineSkinSettings()->rtl != 0;
    int a = align;
    if (a == kAlignAuto) a = rtl ? kAlignEnd : kAlignStart;
    else if (a == kAlignAutoInvert) a = rtl ? kAlignStart : kAlignEnd;

    TRectIG texto_r = contenido;
    if (imageBitmap && showImage) {
        const int lado = contenido.Height();
        TRectIG img = contenido;
        if (a == kAlignStart) {
            img.right = img.left + lado;
            texto_r.left = img.right + padding.inner;
        } else if (a == kAlignEnd) {
            img.left = img.right - lado;
            texto_r.right = img.left - padding.inner;
        }
        const TRectIG dst(img.left + 1, img.top + 1, img.right - 1, img.bottom - 1);
        PintaBitmapSkin(dc, dst, imageBitmap->Rect(), *imageBitmap);
    }
    const DString t = En_Caja(label, font);
    if (t.IsEmpty() || !engine) return;
    if (wordReverse) {
        if (a == kAlignStart) a = kAlignEnd;
        else if (a == kAlignEnd) a = kAlignStart;
    }
    engine->DrawText(dc, t, texto_r, font, Flags(a), maxLines, foregrounds[estado]);
}

bool TPDAUIEngineElementLabel::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    const bool r = TPDAUIEngineElement::OnPointerDown(x, y, kind, e1, e2);
    pressed = 1;
    return r;
}

bool TPDAUIEngineElementLabel::OnPointerUp(int x, int y, int kind, bool& handled) {
    pressed = 0;
    if (enabled && !forId.IsEmpty()) {
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(page);
        TPDAUIEngineElement* destino = caja ? caja->FindElementByName(forId.c_str(), false) : nullptr;
        if (destino) {
            page->SetFocus(destino, 0);
            return true;
        }
        if (!onCommand.IsEmpty()) return RaiseCommand(onCommand.c_str(), 0, 0, false);
        return false;
    }
    if (enabled && !onCommand.IsEmpty()) {
        Invalidate();
        return RaiseCommand(onCommand.c_str(), 0, 0, false);
    }
    return TPDAUIEngineElement::OnPointerUp(x, y, kind, handled);
}

bool TPDAUIEngineElementLabel::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (key == 13 && enabled && !onCommand.IsEmpty()) return RaiseCommand(onCommand.c_str(), 0, 0, false);
    return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
}
