#include "ui/elements/list/combobox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

const char kSeleccion[] = "selectedIndexChanged";

int Alto(const TDibIG* b) { return b ? std::abs(b->Height()) : 0; }

}  // namespace

TPDAUIEngineElementComboBox::TPDAUIEngineElementComboBox() {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    tag = "combobox";
    pack = kAlignCenter;
    align = kAlignAuto;
    isFocusable = true;
    borders[kEstadoNormal].width = 1;
    borders[kEstadoNormal].style = kBordeSolid;
    borders[kEstadoNormal].colour = TColorIG(static_cast<uint32_t>(255));
    padding.left = padding.top = padding.right = padding.bottom = static_cast<int>(2.0f * s);
    padding.inner = 0;
    list = new TPDAUIEngineElementListBox();
    // The list shows no look of its own for the focus.
    list->backgrounds[kEstadoFocus] = list->backgrounds[kEstadoNormal];
    list->borders[kEstadoFocus] = list->borders[kEstadoNormal];
    list->onCommand = kSeleccion;
}

TPDAUIEngineElementComboBox::~TPDAUIEngineElementComboBox() { delete list; }

void TPDAUIEngineElementComboBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    list->Load(engine, page, this, nullptr, nullptr);
    const float s = GetPDAUIEngineSkinSettings()->scale;
    int32_t tam_lista = font.size;
    if (flujo) {
        int32_t sel = -1, min_ancho = 0, modo = 0;
        bool imagen = list->showImage;
        *flujo >> value >> sel >> imagen >> beforeShowListCommand >> min_ancho >> tam_lista >> modo >>
            hideImageInSelectedItem;
        if (!flujo->Error_Lectura()) {
            list->selectedIndex = sel;
            list->showImage = imagen;
            list->minimumItemWidth = std::max(0, min_ancho);
            mode = modo == kComboWindow ? kComboWindow : kComboDefault;
        }
    } else if (nodo) {
        value = nodo->GetAttribute("value", value.c_str());
        mode = nodo->GetAttribute("mode", "") == "Window" ? kComboWindow : kComboDefault;
        beforeShowListCommand = nodo->GetAttribute("beforeShowListCommand", beforeShowListCommand.c_str());
        hideImageInSelectedItem = nodo->GetAttributeBool("hideImageInSelectedItem", hideImageInSelectedItem);
        list->selectedIndex = nodo->GetAttributeInt("selectedindex", list->selectedIndex, 1.0f);
        list->showImage = nodo->GetAttributeBool("showImage", list->showImage);
        list->minimumItemWidth = std::max(0, nodo->GetAttributeInt("minimumItemWidth", list->minimumItemWidth, 1.0f));
        tam_lista = nodo->GetAttributeInt("fontListBoxSize", font.size, s);
    }
    list->font = font;
    list->font.size = tam_lista;
    list->font.CreateFont(nullptr);
    list->name = name + "__listbox";
    list->borders[kEstadoNormal] = borders[kEstadoNormal];
    list->borders[kEstadoFocus] = borders[kEstadoFocus];
    list->backgrounds[kEstadoNormal] = backgrounds[kEstadoNormal];
    if (page) {
        bitmapArrow = page->resourceManager.GetBitmap(PDAUIEngineNombreComun("commonComboBoxDown"));
        bitmapArrowPressed = page->resourceManager.GetBitmap(PDAUIEngineNombreComun("commonComboBoxDownPressed"));
    }
}

void TPDAUIEngineElementComboBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << value << static_cast<int32_t>(list->selectedIndex) << list->showImage << beforeShowListCommand
      << static_cast<int32_t>(list->minimumItemWidth) << static_cast<int32_t>(list->font.size)
      << static_cast<int32_t>(mode) << hideImageInSelectedItem;
}

void TPDAUIEngineElementComboBox::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementComboBox*>(&origen);
    if (!o) return;
    list->CopyFrom(*o->list);
    hideImageInSelectedItem = o->hideImageInSelectedItem;
    mode = o->mode;
}

void TPDAUIEngineElementComboBox::Detach() {
    if (list) list->Detach();
    TPDAUIEngineElement::Detach();
}

TPDAUIEngineElement* TPDAUIEngineElementComboBox::FindById(int n) {
    if (id == n) return this;
    return list ? list->FindById(n) : nullptr;
}

int TPDAUIEngineElementComboBox::GetSelectedIndex() const { return list->selectedIndex; }

void TPDAUIEngineElementComboBox::SetSelectedIndex(int i) {
    if (i >= list->NumItems() || i < -1) return;
    list->selectedIndex = i;
    value = i >= 0 ? list->Item(i)->label : DString();
    Invalidate();
}

bool TPDAUIEngineElementComboBox::IsListOpen() { return list && list->IsPopup(); }

void TPDAUIEngineElementComboBox::PaintItem(IDC&, int, int, int, int, int, bool, bool) {}

void TPDAUIEngineElementComboBox::PintaItemLista(void* c, IDC& dc, int l, int t, int r, int b, int i, bool sel,
                                                 bool con_label) {
    if (c) static_cast<TPDAUIEngineElementComboBox*>(c)->PaintItem(dc, l, t, r, b, i, sel, con_label);
}

// ---- layout --------------------------------------------------------------------------------------

int TPDAUIEngineElementComboBox::GetPreferredHeight(int) {
    const int t = engine ? engine->MeasureText(DString("A"), font, 1024, 0).height : 0;
    int h = t + padding.top + 2 * borders[kEstadoNormal].width + padding.bottom;
    if (h < minimumHeight) h = minimumHeight;
    return h > maximumHeight ? maximumHeight : h;
}

int TPDAUIEngineElementComboBox::GetPreferredWidth(int) {
    const int t = engine ? engine->MeasureText(value, font, -1, 0).width : 0;
    int w = t + padding.left + 2 * borders[kEstadoNormal].width + padding.right;
    if (w < minimumWidth) w = minimumWidth;
    return w > maximumWidth ? maximumWidth : w;
}

void TPDAUIEngineElementComboBox::SetBounds(int l, int t, int w, int h) {
    list->padding = padding;
    list->borders[kEstadoNormal] = borders[kEstadoNormal];
    TPDAUIEngineElement::SetBounds(l, t, w, h);
}

void TPDAUIEngineElementComboBox::ShowList() {
    if (!beforeShowListCommand.IsEmpty()) {
        if (IsListOpen()) return;
        // A page fills the list just in time; nobody answering keeps it closed.
        if (!RaiseCommand(beforeShowListCommand.c_str(), 0, 0, false)) return;
    }
    if (mode == kComboWindow) {
        if (engine) engine->ShowComboList(this);
        return;
    }
    TPDAUIEngineElementPage* p = GetPage();
    if (!p || IsListOpen()) return;
    const TRectIG r = GetScreenRECT();
    const int w = r.right - r.left;
    // Each row as tall as the box itself at least: the text's height alone is too small to tap.
    list->minimumItemHeight = std::max(list->minimumItemHeight, r.bottom - r.top);
    list->SetBounds(r.left, r.bottom + 1, w, 100);
    int h = list->GetPreferredHeight(w);
    list->SetBounds(r.left, r.bottom + 1, w, h);
    const int pantalla = GetPDAUIEngineSkinSettings()->height;
    int arriba = r.bottom + 1;
    if (arriba + h > pantalla) {
        // Shortened by whole rows to fit under the combo box, never below four rows (or all of them):
        // then pinned to the bottom of the screen.
        const int fila = list->ItemHeight() + list->padding.inner;
        while (fila > 0 && h > 0 && arriba + h > pantalla) h -= fila;
        const int minimo = std::min(list->GetVisibleItemCount(), 4) * fila;
        if (h < minimo) {
            h = minimo + 2 * list->borders[kEstadoNormal].width + list->padding.top + list->padding.bottom;
            arriba = pantalla - h;
        }
    }
    list->SetBounds(r.left, arriba, w, h);
    list->EnsureVisible(list->selectedIndex);
    p->AddPopup(list);
    p->SetFocus(list, 0);
    Invalidate();
}

// ---- input ---------------------------------------------------------------------------------------

bool TPDAUIEngineElementComboBox::OnPointerDown(int, int, int kind, intptr_t, intptr_t) {
    if (kind != 0 || !enabled) return false;
    pressed = 1;
    if (page) page->SetFocus(this, 0);
    Invalidate();
    if (mode == kComboDefault) {
        // The release goes to the list that opens here; the open list keeps the pressed look.
        ShowList();
        if (IsListOpen()) pressed = 0;
    }
    return true;
}

bool TPDAUIEngineElementComboBox::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (kind != 0 || !enabled) return false;
    pressed = 0;
    if (x >= 0 && x <= width && y >= 0 && y <= height) {
        handled = true;
        Invalidate();
        if (mode == kComboWindow) ShowList();
    }
    return true;
}

bool TPDAUIEngineElementComboBox::OnMouseWheel(int x, int y, int delta) {
    TPDAUIEngineElementPage* p = GetPage();
    if (p && p->popups.Num_Elem() > 0 && mode == kComboDefault) return list->OnMouseWheel(x, y, delta);
    return TPDAUIEngineElement::OnMouseWheel(x, y, delta);
}

bool TPDAUIEngineElementComboBox::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (!enabled) return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
    if (key == 13 || key == 32 || (key == 27 && IsListOpen())) {
        pressed = 1;
        handled = true;
        swallow = false;
        Invalidate();
        return true;
    }
    if (key == 35 || key == 36) {
        const int n = list->NumItems();
        if (n > 0) SetSelectedIndex(key == 35 ? n - 1 : 0);
        handled = true;
        swallow = true;
        Invalidate();
        return true;
    }
    return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
}

bool TPDAUIEngineElementComboBox::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (!enabled) return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
    if (key == 13 || key == 32) {
        pressed = 0;
        handled = true;
        Invalidate();
        ShowList();
        return true;
    }
    if (key == 27 && IsListOpen()) {
        pressed = 0;
        handled = true;
        Invalidate();
        if (mode == kComboDefault) {
            if (TPDAUIEngineElementPage* p = GetPage()) {
                p->CloseAllPopups();
                p->SetFocus(this, 0);
            }
        }
        return true;
    }
    return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
}

void TPDAUIEngineElementComboBox::OnCommand(TPDAUIEngineCommand& c) {
    if (c.command != kSeleccion) return;
    c.handled = true;
    if (TPDAUIEngineElementPage* p = GetPage()) {
        p->SetFocus(this, 0);
        p->CloseAllPopups();
    }
    RaiseCommand(onCommand.c_str(), 0, 0, false);
}

// ---- painting ------------------------------------------------------------------------------------

void TPDAUIEngineElementComboBox::Paint(IDC& dc, int x, int y) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    const int bw = borders[kEstadoNormal].width;
    TRectIG C(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
              R.bottom - bw - padding.bottom);
    const bool abierta = IsListOpen();
    int estado = kEstadoNormal;
    if (!enabled) estado = kEstadoDisabled;
    else if (pressed || abierta) estado = kEstadoPressed;
    else if (HasFocus()) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    TRectIG fondo = R;
    borders[estado == kEstadoPressed ? kEstadoPressed : kEstadoFocus].DeflateRect(fondo);
    backgrounds[estado].Paint(dc, fondo);
    borders[estado].Paint(dc, R);

    int a = align;
    if (a == kAlignAuto) a = GetPDAUIEngineSkinSettings()->rtl ? kAlignEnd : kAlignStart;
    if (a == kAlignEnd) C.Offset(padding.right - padding.left, 0);

    if (list->showImage && !hideImageInSelectedItem) {
        const TPDAUIEngineElementListBox::ListBoxItem* it = list->Item(list->selectedIndex);
        TDibIG* img = it && it->image ? it->image : imageBitmap;
        if (img) {
            const int iw = static_cast<int>(static_cast<float>(img->Width()) * s);
            const int ih = static_cast<int>(static_cast<float>(Alto(img)) * s);
            const int m = static_cast<int>((C.Height() - ih) * 0.5);
            TRectIG ir = a == kAlignEnd ? TRectIG(C.right - m - iw, C.top + m, C.right - m, C.top + m + ih)
                                        : TRectIG(C.left + m, C.top + m, C.left + m + iw, C.top + m + ih);
            if (m < 0) {
                ir.left -= m;
                ir.top -= m;
                ir.right += m;
                ir.bottom += m;
            }
            PintaBitmapSkin(dc, ir, img->Rect(), *img);
            if (a == kAlignEnd) C.right = ir.left - padding.inner;
            else C.left = ir.right + padding.inner;
        }
    }
    TDibIG* flecha = (pressed || abierta) && bitmapArrowPressed ? bitmapArrowPressed : bitmapArrow;
    const int fw = flecha ? static_cast<int>(static_cast<float>(flecha->Width()) * s) : 0;
    if (a == kAlignEnd) C.left += fw + padding.left;
    else C.right -= fw + padding.right;
    if (engine) {
        int flags = 0x40024;
        if (a == kAlignCenter) flags |= 1;
        else if (a == kAlignEnd) flags |= 2;
        engine->DrawText(dc, value, C, font, flags, -1, foregrounds[estado]);
    }
    if (enabled && flecha) {
        const int w = flecha->Width(), h = Alto(flecha);
        const int t = fondo.top + (fondo.Height() - h) / 2;
        const int l = a == kAlignEnd ? fondo.left : fondo.right - w - static_cast<int>(4.0f * s);
        PintaBitmapSkin(dc, TRectIG(l, t, l + w, t + h), flecha->Rect(), *flecha);
    }
}
