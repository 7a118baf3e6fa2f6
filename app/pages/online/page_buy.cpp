/*
 * Walks the store's catalogue as a chain of commands handled by OnCommand. The load command
 * downloads the catalogue and shows the root category; OK then enters a category or shows a
 * product, and cancel goes back a step. Slider index 0 is the list and index 1 the product view.
 * Two stacks hold the way back: the category ids with the root, and the titles without it, so the
 * titles are one fewer. List rows and the loaded elements share their order, so a row's index
 * finds its element.
 */
#include "app/pages/online/page_buy.h"

#include <cstdlib>
#include <cstring>

#include "app/shell/zelnor_app.h"
#include "comms/online/elemento_lista.h"
#include "comms/online/proveedores.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/download/download_manager.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr const char* kPrefijoCategoria = "itemsShow:";

// Takes an index from 0 and shifts it by the container's base. An index out of range, such as the
// -1 of no selection, gives null. The cast relies on the list holding only TListElement objects.
TListElement* Fila(VectorP<TElementoGPS>& l, int i) {
    return i >= 0 && i < l.Num_Elem() ? static_cast<TListElement*>(l.Elem(i + l.Base())) : nullptr;
}

}  // namespace

TPageBuy::TPageBuy(TZelnorApp& app) : app_(app), visor_(app), tienda_(nullptr), elementos_(10, 10, true) {
    name = "pageBuy";
}

TPageBuy::~TPageBuy() {
    // The client keeps the viewer for the whole program: this one goes with the page.
    InAppStore::SetVisor(nullptr);
}

void TPageBuy::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                    TFicheroKVX* flujo) {
    // With a node or a stream the base class reads the content. The element lookups below belong
    // to the call that has neither.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageBuy");
    name = "pageBuy";
    // A missing element and one of the wrong kind both end up null and stop the program below, so
    // the other methods use these pointers unchecked.
    lblTitle_ = FindElementByName("lblTitle", true);
    slider_ = dynamic_cast<TPDAUIEngineElementSliderBox*>(FindElementByName("boxSlider", true));
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    imgProductIcon_ = FindElementByName("imgProductIcon", true);
    lblProductTitle_ = FindElementByName("lblProductTitle", true);
    lblProductPrice_ = FindElementByName("lblProductPrice", true);
    lblProductDescription_ = FindElementByName("lblProductDescription", true);
    btnOk_ = FindElementByName("btnOk", true);
    // The skin's layout names the wrong kinds.
    if (!lblTitle_ || !slider_ || !lstItems_ || !imgProductIcon_ || !lblProductTitle_ || !lblProductPrice_ ||
        !lblProductDescription_ || !btnOk_)
        std::abort();
    InAppStore::SetVisor(&visor_);
    elementos_.Vacia();
    categorias_.clear();
    titulos_.clear();
    TranslateLabel();
}

// Without an engine the text comes back untranslated.
DString TPageBuy::Traduce(const char* texto) const {
    return engine ? engine->TranslateText(DString(texto)) : DString(texto);
}

DString TPageBuy::Titulo_Categoria() const {
    DString titulo = Traduce("{U114}");
    for (size_t i = 0; i < titulos_.size(); ++i) titulo << (i == 0 ? ": " : " / ") << titulos_[i];
    return titulo;
}

// Calls OnCommand directly, so the command has been carried out when this returns.
void TPageBuy::Lanza(const char* comando) {
    TPDAUIEngineCommand c(this, comando);
    OnCommand(c);
}

void TPageBuy::Descarga_Catalogo() {
    // Painted from now on, so the page shows under the download's progress.
    Relayout();
    shown = 1;
    DString error;
    if (tienda_.DownloadProductList(error, false, false)) {
        Lanza("itemsShow:0");
        return;
    }
    // A failure without a text of its own still shows a general message.
    if (error.IsEmpty()) error = "{M1}";
    if (engine) engine->ShowErrorMessage(engine->TranslateText(error), DString());
    Close(0);
}

// Puts the id on the stack itself, so callers must not; Cancela has to take the entry off before
// showing a category again. The title for a newly entered category must already be on its stack,
// as the heading is built here.
void TPageBuy::Muestra_Categoria(const char* id) {
    categorias_.push_back(DString(id));
    elementos_.Vacia();
    DString error;
    // No elements is shown as an empty list.
    tienda_.GetProductList(id, elementos_, error);
    lstItems_->ClearItems();
    for (int i = 0; i < elementos_.Num_Elem(); ++i) {
        TPDAUIEngineElementListBox::ListBoxItem item;
        Fila(elementos_, i)->GetTitulo(item.label);
        lstItems_->InsertItem(&item);
    }
    // Nothing is selected in a new list, so OK stays off until a selection command turns it on.
    lstItems_->selectedIndex = -1;
    lstItems_->EnsureVisible(0);
    lblTitle_->label = Titulo_Categoria();
    btnOk_->enabled = false;
    slider_->SetCurrentIndex(0);
    Relayout();
    Invalidate();
}

void TPageBuy::Muestra_Producto() {
    DString resumen, nombre, precio1, precio2, descripcion, imagen, error;
    // Nothing on the page has changed yet, so on failure the user stays in the list.
    if (!tienda_.GetProductInfo(producto_.c_str(), resumen, nombre, precio1, precio2, descripcion, imagen, error)) {
        if (engine) engine->ShowErrorMessage(error.IsEmpty() ? Traduce("{M1}") : error, DString());
        return;
    }
    // Clears the former product's picture, which would otherwise stay until the new one arrives,
    // or for good if there is none.
    imgProductIcon_->image = DString();
    imgProductIcon_->imageBitmap = nullptr;
    lblProductTitle_->label = nombre;
    // Joins the second price and the first with a space. If either is empty, Trim removes the
    // space left at the edge.
    DString precio = precio2;
    precio << " " << precio1;
    precio.Trim();
    lblProductPrice_->label = precio;
    const char* d = descripcion.c_str();
    // Drops at most two leading line breaks and then one tab; a third line break would be kept.
    // The terminating zero stops both steps on an empty text.
    for (int i = 0; i < 2 && *d == '\n'; ++i) ++d;
    if (*d == '\t') ++d;
    lblProductDescription_->label = DString(d);
    // The picture comes later, and from a web address only.
    if (!imagen.IsEmpty() && Es_URL_Web(imagen.c_str()) && engine)
        if (PDAUIEngineDownloadManager* m = engine->GetDownloadManager()) m->GetBitmapAsync(imgProductIcon_, imagen);
    slider_->SetCurrentIndex(1);
    lblTitle_->label = Traduce("{U114}");
    btnOk_->enabled = false;
    Relayout();
    Invalidate();
}

void TPageBuy::Ok() {
    // In the product view OK loads and shows the same product again.
    if (slider_->CurrentIndex() == 1) {
        Lanza("productShow");
        return;
    }
    TListElement* e = Fila(elementos_, lstItems_->selectedIndex);
    if (!e || !lstItems_->Item(lstItems_->selectedIndex)) return;
    if (e->TieneHijos()) {
        DString titulo;
        e->GetTitulo(titulo);
        // Goes on the stack before the command, because showing the category builds the heading
        // from it.
        titulos_.push_back(titulo);
        DString orden(kPrefijoCategoria);
        orden << e->Id();
        Lanza(orden.c_str());
    } else {
        producto_ = e->Id();
        Lanza("productShow");
    }
}

void TPageBuy::Cancela() {
    if (slider_->CurrentIndex() == 1) {
        // The list's title comes back with it: the product view shows the store's name alone.
        slider_->SetCurrentIndex(0);
        lblTitle_->label = Titulo_Categoria();
        Relayout();
        Invalidate();
        return;
    }
    // Only the root is left, so there is no category to go back to and the page closes.
    if (categorias_.size() <= 1) {
        Close(1);
        return;
    }
    // Takes off two ids because showing a category puts its own back. From 0, 7, 12 it drops 12,
    // copies 7 and drops it too, and the command leaves 0, 7. The copy is needed since the removal
    // destroys the stacked string.
    categorias_.pop_back();
    const DString id = categorias_.back();
    categorias_.pop_back();
    if (!titulos_.empty()) titulos_.pop_back();
    DString orden(kPrefijoCategoria);
    orden << id;
    Lanza(orden.c_str());
}

void TPageBuy::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
        Descarga_Catalogo();
    } else if (std::strncmp(t.c_str(), kPrefijoCategoria, std::strlen(kPrefijoCategoria)) == 0) {
        // What follows the prefix is the category id: "itemsShow:7" shows category 7.
        Muestra_Categoria(t.c_str() + std::strlen(kPrefijoCategoria));
    } else if (t == "itemsSelectedIndexChanged") {
        btnOk_->enabled = lstItems_->Item(lstItems_->selectedIndex) != nullptr;
        Invalidate();
    } else if (t == "productShow") {
        Muestra_Producto();
    } else if (t == "ok") {
        Ok();
    } else if (t == "cancel") {
        Cancela();
    } else {
        c.handled = false;
    }
}
