#include "app/pages/destinations/page_choose_country.h"

#include <cstdlib>

#include "app/pages/destinations/destinos_comun.h"
#include "app/shell/zelnor_app.h"
#include "base/containers/vector_templates.h"
#include "ui/elements/list/listbox.h"

TPageChooseCountry::TPageChooseCountry(TZelnorApp& app) : app_(app) {
    name = "pageChooseCountry";
}

TPageChooseCountry::~TPageChooseCountry() = default;

void TPageChooseCountry::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                              TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageChooseCountry")) return;
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!lstItems_ || !btnOk_ || !btnCancel_) std::abort();  // the skin's layout is wrong
    initialIndex = -1;
    Vector<DString> paises(10, 10, true);
    int actual = -1;
    app_.Engine().GetCountryList(paises, actual);
    lstItems_->ClearItems();
    for (int i = 0; i < paises.Num_Elem(); ++i) {
        TPDAUIEngineElementListBox::ListBoxItem item;
        item.label = *paises.Elem(i);
        item.hasCheckBox = true;
        item.checked = i == actual;
        lstItems_->InsertItem(&item);
    }
    if (actual >= 0 && actual < paises.Num_Elem()) initialIndex = actual;
    lstItems_->selectedIndex = initialIndex;
    btnOk_->enabled = false;
    TranslateLabel();
    Relayout();
    if (initialIndex >= 0) lstItems_->EnsureVisible(initialIndex);
}

void TPageChooseCountry::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    const int fila = lstItems_ ? lstItems_->selectedIndex : -1;
    const bool hay = lstItems_ && lstItems_->Item(fila) != nullptr;
    if (t == "load") {
        if (hay) lstItems_->EnsureVisible(fila);
        Invalidate();
    } else if (t == "listBoxElementSelectedIndexChanged") {
        btnOk_->enabled = hay && fila != initialIndex;
        for (int i = 0; i < lstItems_->NumItems(); ++i) lstItems_->Item(i)->checked = i == fila;
        Invalidate();
    } else if (t == "ok") {
        if (!hay) return;
        chosenCountry = lstItems_->Item(fila)->label;
        Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
