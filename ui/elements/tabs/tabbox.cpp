/*
 * Ties a row of buttons to a stack of pages so that pressing a button shows its page. The pressed
 * flag of the visible buttons is the selection itself: SelectTab sets it, and GetSelectedIndex
 * reads it back for WriteCompiled. Tab numbers count visible buttons only.
 */
#include "ui/elements/tabs/tabbox.h"

#include "base/files/fichero_kvx.h"
#include "ui/engine/xml/ui_xml.h"

TPDAUIEngineElementTabBoxButtons::TPDAUIEngineElementTabBoxButtons() {
    tag = "tabboxbuttons";
    layout = kLayoutHorizontal;
}

TPDAUIEngineElementTabBoxPages::TPDAUIEngineElementTabBoxPages() {
    tag = "tabboxpages";
    layout = kLayoutCardHorizontal;
    flex = 1;
}

TPDAUIEngineElementTabBoxPage::TPDAUIEngineElementTabBoxPage() { tag = "tabboxpage"; }

TPDAUIEngineElementTabBoxButton::TPDAUIEngineElementTabBoxButton() {
    tag = "tabboxbutton";
    autoPress = true;
    isFocusable = false;
}

bool TPDAUIEngineElementTabBoxButton::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    const bool r = TPDAUIEngineElementButton::OnPointerDown(x, y, kind, e1, e2);
    if (!enabled || kind != 0) return r;
    auto* fila = dynamic_cast<TPDAUIEngineElementTabBoxButtons*>(parent);
    auto* caja = fila ? dynamic_cast<TPDAUIEngineElementTabBox*>(fila->parent) : nullptr;
    if (!caja) return r;
    // This runs after the base handler because SelectTab then sets the pressed flags of the whole
    // row.
    caja->SelectTab(fila->IndexOfVisibleChild(this));
    caja->Relayout();
    caja->Invalidate();
    return r;
}

TPDAUIEngineElementTabBox::TPDAUIEngineElementTabBox() {
    tag = "tabbox";
    flex = 1;
}

void TPDAUIEngineElementTabBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                     TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    buttons = nullptr;
    pages = nullptr;
    // The base Load must have made the children by now. Unless there are exactly two, both
    // pointers stay null and SelectTab does nothing.
    if (children.Num_Elem() == 2) {
        buttons = dynamic_cast<TPDAUIEngineElementTabBoxButtons*>(children.Elem(0));
        pages = dynamic_cast<TPDAUIEngineElementTabBoxPages*>(children.Elem(1));
    }
    int32_t sel = 0;
    if (flujo) {
        *flujo >> sel;
        if (flujo->Error_Lectura()) sel = 0;
    } else if (nodo) {
        sel = nodo->GetAttributeInt("selectedIndex", 0, 1.0f);
    }
    SelectTab(sel);
}

void TPDAUIEngineElementTabBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementBox::WriteCompiled(f);
    f << static_cast<int32_t>(GetSelectedIndex());
}

void TPDAUIEngineElementTabBox::SelectTab(int n) {
    if (!buttons) return;
    int posicion = -1, k = 0;
    for (int i = 0; i < buttons->GetNumChildren(); ++i) {
        TPDAUIEngineElement* b = buttons->GetChildAt(i);
        if (!b->visible) continue;
        // The tab number n skips hidden buttons, but the page is found by the button's place among
        // all of them. With the second of three buttons hidden, tab 1 is button 2 and shows page
        // 2. A number that matches no visible button releases them all and hides every page.
        const bool este = k++ == n;
        b->pressed = este ? 1 : 0;
        if (este) posicion = i;
    }
    if (!pages) return;
    for (int i = 0; i < pages->GetNumChildren(); ++i) pages->GetChildAt(i)->visible = i == posicion;
    // The stack lays out (and the focus reaches) only its card: it is the shown page.
    if (posicion >= 0 && posicion < pages->GetNumChildren()) pages->layoutCardIndex = posicion;
}

int TPDAUIEngineElementTabBox::GetSelectedIndex() {
    if (!buttons) return -1;
    int k = 0;
    for (int i = 0; i < buttons->GetNumChildren(); ++i) {
        TPDAUIEngineElement* b = buttons->GetChildAt(i);
        if (!b->visible) continue;
        // Returns the same numbering SelectTab takes: button 2 gives 1 when button 1 is hidden.
        if (b->pressed) return k;
        ++k;
    }
    return -1;
}
