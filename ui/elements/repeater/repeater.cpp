/*
 * Builds a vertically scrolling box that keeps the index of one chosen child. Paint settles that
 * index: it looks for the focused child, marks the child to highlight and stores the result before
 * the box draws itself. Load, WriteCompiled and CopyFrom carry the index after the box's own data.
 */
#include "ui/elements/repeater/repeater.h"

#include "base/files/fichero_kvx.h"

TPDAUIEngineElementRepeaterItem::TPDAUIEngineElementRepeaterItem() {
    tag = "repeateritem";
    borders[kEstadoNormal].style = kBordeNinguno;
    borders[kEstadoFocus].style = kBordeNinguno;
    backgrounds[kEstadoNormal].kind = kFondoColor;
    backgrounds[kEstadoNormal].colour = TColoresIG::F_White();
    isFocusable = true;
}

TPDAUIEngineElementRepeater::TPDAUIEngineElementRepeater() {
    tag = "repeater";
    layout = kLayoutVerticalScroll;
    borders[kEstadoNormal].style = kBordeNinguno;
    borders[kEstadoFocus].style = kBordeNinguno;
    backgrounds[kEstadoNormal].kind = kFondoColor;
    backgrounds[kEstadoNormal].colour = TColoresIG::F_White();
    flex = 1;
}

void TPDAUIEngineElementRepeater::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        // Read through a local so that a failed read keeps the old index. The XML path reads no
        // index.
        int32_t sel = -1;
        *flujo >> sel;
        if (!flujo->Error_Lectura()) selectedIndex = sel;
    }
}

void TPDAUIEngineElementRepeater::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementBox::WriteCompiled(f);
    f << selectedIndex;
}

void TPDAUIEngineElementRepeater::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElementBox::CopyFrom(origen);
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementRepeater*>(&origen)) selectedIndex = o->selectedIndex;
}

int TPDAUIEngineElementRepeater::GetSelectedIndex() const {
    // The stored index can outlive the children it was set for: index 5 with three children reads
    // as -1.
    return selectedIndex >= 0 && selectedIndex < children.Num_Elem() ? selectedIndex : -1;
}

void TPDAUIEngineElementRepeater::SetSelectedIndex(int i) {
    // An index past the end picks the last child. With no children, index 0 becomes n - 1, which
    // is -1, no selection.
    const int n = children.Num_Elem();
    if (i < 0) selectedIndex = -1;
    else if (i >= n) selectedIndex = n - 1;
    else selectedIndex = i;
}

bool TPDAUIEngineElementRepeater::OnPointerDown(int, int, int, intptr_t, intptr_t) { return true; }

void TPDAUIEngineElementRepeater::Paint(IDC& dc, int x, int y) {
    int sel = selectedIndex;
    const int n = children.Num_Elem();
    // Without a focused child the stored index stands.
    for (int i = 0; i < n; ++i)
        if (children.Elem(i)->HasFocus()) sel = i;
    for (int i = 0; i < n; ++i)
        if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(children.Elem(i))) caja->highlighted = i == sel;
    selectedIndex = sel;
    TPDAUIEngineElementBox::Paint(dc, x, y);
}
