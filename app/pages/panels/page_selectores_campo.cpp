#include "app/pages/panels/page_selectores_campo.h"

#include <cstdint>

#include "app/shell/listas_campos.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "settings/fields/campos.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// The item data carries the field id itself.
void* Dato(int32_t campo) { return reinterpret_cast<void*>(static_cast<intptr_t>(campo)); }
int32_t De_Dato(const void* d) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(d)); }

}  // namespace

TPagePolivalentDataSelectorField::TPagePolivalentDataSelectorField(TZelnorApp& app, int codigo, int32_t campo)
    : app_(app), codigo_(codigo), campo_(campo) {
    name = "pagePolivalentDataSelectorField";
}

void TPagePolivalentDataSelectorField::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                            TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pagePolivalentDataSelectorField");
    name = "pagePolivalentDataSelectorField";
    lista_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    todos_ = FindElementByName("btnShowHideAll", true);
    FillList();
    // A field outside the short list: the whole list, with the field selected.
    if (lista_ && lista_->selectedIndex < 0 && todos_) {
        todos_->pressed = todos_->pressed ? 0 : 1;
        FillList();
    }
}

int32_t TPagePolivalentDataSelectorField::Campo_Item(int i) const {
    const auto* it = lista_ ? lista_->Item(i) : nullptr;
    return it ? De_Dato(it->data) : 0;
}

void TPagePolivalentDataSelectorField::FillList() {
    if (!lista_) return;
    TCampos ofrecidos;
    ofrecidos.Set_Campos_Disponibles_MovingMap(todos_ && todos_->pressed ? 3 : 1);
    const int32_t guarda = lista_->selectedIndex >= 0 ? Campo_Item(lista_->selectedIndex) : campo_;
    lista_->ClearItems();
    lista_->selectedIndex = -1;
    for (int i = 0; i < ofrecidos.Numero(); ++i) {
        TPDAUIEngineElementListBox::ListBoxItem it;
        const TEnumCampo id = ofrecidos[i].id;
        Nombre_Campo(id, it.label);
        it.data = Dato(id);
        lista_->InsertItem(&it);
        if (id == guarda) lista_->selectedIndex = lista_->NumItems() - 1;
    }
    Relayout();
    if (lista_->selectedIndex >= 0) lista_->EnsureVisible(lista_->selectedIndex);
}

void TPagePolivalentDataSelectorField::Acepta() {
    if (!lista_ || lista_->selectedIndex < 0) {
        Close(0);
        return;
    }
    DString lista;
    if (!Reemplaza_Campo(Lee_Lista_Paneles().c_str(), codigo_, campo_, Campo_Item(lista_->selectedIndex), lista)) {
        Close(0);
        return;
    }
    Escribe_Lista_Paneles(lista);
    app_.BroadcastDataModified();
    Close(1);
}

void TPagePolivalentDataSelectorField::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
    } else if (c.command == "showHideall") {
        FillList();
        Invalidate();
    } else if (c.command == "ok") {
        Acepta();
    } else if (c.command == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}

TPagePolivalentDataSelectorTemplate::TPagePolivalentDataSelectorTemplate(TZelnorApp&, int plantilla)
    : plantilla_(plantilla) {
    name = "pagePolivalentDataSelectorTemplate";
}

void TPagePolivalentDataSelectorTemplate::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                                               TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                                               TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pagePolivalentDataSelectorTemplate");
    name = "pagePolivalentDataSelectorTemplate";
    lista_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    ok_ = FindElementByName("btnOk", true);
    if (lista_) {
        const DString palabra = engine ? engine->TranslateText("{H410}") : DString("{H410}");
        lista_->ClearItems();
        // Template 0 is the map page's data bar's; a page takes one of the other four.
        for (int n = 1; n <= 4; ++n) {
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label << palabra << " " << n;
            DString imagen("pagePolivalentDataTemplate");
            imagen << n;
            it.image = resourceManager.GetBitmap(imagen);
            lista_->InsertItem(&it);
        }
        lista_->selectedIndex = plantilla_ >= 1 && plantilla_ <= 4 ? plantilla_ - 1 : -1;
    }
    Refresca_Ok();
}

void TPagePolivalentDataSelectorTemplate::Refresca_Ok() {
    if (ok_) ok_->enabled = lista_ && lista_->selectedIndex >= 0;
    Invalidate();
}

void TPagePolivalentDataSelectorTemplate::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
    } else if (c.command == "listboxSelectedIndexChanged") {
        Refresca_Ok();
    } else if (c.command == "ok") {
        // Without a selection the page stays: there is no template to answer.
        if (!lista_ || lista_->selectedIndex < 0) return;
        plantilla_ = lista_->selectedIndex + 1;
        Close(1);
    } else if (c.command == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
