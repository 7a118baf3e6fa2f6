/*
 * Leads the user from the providers to a provider's folders, a file's details and its download.
 * The steps are commands that OnCommand handles, and many of them are launched by the page itself
 * through Lanza. The name of the slider box shown decides what OK and cancel do. The chosen
 * provider, the chosen result and the folder stack carry the choices from one step to the next, so
 * a provider must be picked before results are asked for and a result before its details. Rows
 * follow the order of the loaded elements, which lets a selected index find its element.
 */
#include "app/pages/online/page_remote_data.h"

#include <cstdlib>
#include <cstring>

#include "app/shell/zelnor_app.h"
#include "comms/online/elemento_lista.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kEstiloAceptarSinEspera = 0x1000;  // OK, pushed without waiting
constexpr const char* kPrefijoFiltro = "updateProviderData:";

// Compares only as many characters as the prefix has, so the command may carry an argument after
// it.
bool Empieza(const DString& t, const char* prefijo) {
    return std::strncmp(t.c_str(), prefijo, std::strlen(prefijo)) == 0;
}

// Takes an index from 0 and adds the container's base. An index out of range gives null, which Ok
// and the filter command test for. The cast relies on the list holding only TListElement objects.
TListElement* Fila(VectorP<TElementoGPS>& l, int i) {
    return i >= 0 && i < l.Num_Elem() ? static_cast<TListElement*>(l.Elem(i + l.Base())) : nullptr;
}

}  // namespace

TPageRemoteDataDownloader::TPageRemoteDataDownloader(TZelnorApp& app)
    : app_(app), visor_(app), proveedores_(10, 10, true), resultados_(10, 10, true) {
    name = "pageRemoteDataDownloader";
}

TPageRemoteDataDownloader::~TPageRemoteDataDownloader() = default;

void TPageRemoteDataDownloader::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                     TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // Content given as a node or a stream goes to the base class; the elements are looked up only
    // in the call without either.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageRemoteDataDownloader");
    name = "pageRemoteDataDownloader";
    // A failed lookup and a failed cast both leave null, which the check below turns into a stop.
    // The methods that fill the boxes therefore use the pointers without testing them.
    lblSubtitle_ = FindElementByName("lblSubtitle", true);
    slider_ = dynamic_cast<TPDAUIEngineElementSliderBox*>(FindElementByName("boxSlider", true));
    lstProviders_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItemsProviders", true));
    lstResults_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItemsProviderDefaultList", true));
    lstFilters_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItemsProviderFilters", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnShowFilters_ = FindElementByName("btnShowFilters", true);
    lblDetailTitle_ = FindElementByName("lblDetailTitle", true);
    lblDetailDetails_ = FindElementByName("lblDetailDetails", true);
    // The skin's layout names the wrong kinds.
    if (!lblSubtitle_ || !slider_ || !lstProviders_ || !lstResults_ || !lstFilters_ || !btnOk_ || !btnShowFilters_ ||
        !lblDetailTitle_ || !lblDetailDetails_)
        std::abort();
    // The client is declared after the viewer and so destroyed before it, which means the viewer
    // outlives the client that uses it. Keep that order of the members.
    cliente_.SetVisor(&visor_);
    TranslateLabel();
}

// Before Load there is no slider and the name is empty, which matches no box in Ok or Cancela.
DString TPageRemoteDataDownloader::Caja_Mostrada() const {
    if (!slider_) return DString();
    const int i = slider_->CurrentIndex();
    TPDAUIEngineElement* hijo = slider_->GetChildAt(i);
    return hijo ? hijo->name : DString();
}

// Runs the command at once, with a command object of its own. The caller's command and its text
// stay unchanged, so pointers into that text remain valid.
void TPageRemoteDataDownloader::Lanza(const char* comando) {
    TPDAUIEngineCommand c(this, comando);
    OnCommand(c);
}

// Tells whether the list has an item at its selected index; a null list counts as having none.
bool TPageRemoteDataDownloader::Seleccion(TPDAUIEngineElementListBox* l) const {
    return l && l->Item(l->selectedIndex) != nullptr;
}

// Changes the box and the subtitle together. Detalle does the two separately, as it sets its
// subtitle only once the details have come.
void TPageRemoteDataDownloader::Caja(const char* nombre, const char* subtitulo) {
    slider_->ShowById(nombre);
    lblSubtitle_->label = engine ? engine->TranslateText(DString(subtitulo)) : DString(subtitulo);
}

void TPageRemoteDataDownloader::Mensaje(const DString& texto) {
    app_.ShowMessageBox(texto.c_str(), "", kEstiloAceptarSinEspera, 0, nullptr, nullptr);
}

// Fills the list from the providers already loaded, without a new request, so coming back from the
// results is quick and keeps the same order.
void TPageRemoteDataDownloader::Lista_Proveedores() {
    Caja("boxProviders", "{H549}");
    lstProviders_->ClearItems();
    for (int i = 0; i < proveedores_.Num_Elem(); ++i) {
        TPDAUIEngineElementListBox::ListBoxItem item;
        Fila(proveedores_, i)->GetTitulo(item.label);
        lstProviders_->InsertItem(&item);
    }
    // Clearing the selection also means that OK must go off; it comes on again with the next
    // selection.
    lstProviders_->selectedIndex = -1;
    lstProviders_->EnsureVisible(0);
    btnOk_->enabled = false;
    btnShowFilters_->visible = false;
    Invalidate();
    Relayout();
}

// Shows what the last request left in the results. It asks for nothing itself, so returning from
// the details or the filters shows the same results again.
void TPageRemoteDataDownloader::Lista_Resultados() {
    Caja("boxProviderDefaultList", "{H551}");
    lstResults_->ClearItems();
    TDibIG* carpeta = resourceManager.GetBitmap(DString("commonFolder"));
    TDibIG* fichero = resourceManager.GetBitmap(DString("commonFile"));
    for (int i = 0; i < resultados_.Num_Elem(); ++i) {
        TListElement* r = Fila(resultados_, i);
        TPDAUIEngineElementListBox::ListBoxItem item;
        r->GetTitulo(item.label);
        // A result with children gets the folder picture and any other the file picture. Ok makes
        // the same test to choose between entering it and showing its details.
        item.image = r->TieneHijos() ? carpeta : fichero;
        lstResults_->InsertItem(&item);
    }
    lstResults_->selectedIndex = -1;
    lstResults_->EnsureVisible(0);
    btnOk_->enabled = false;
    Invalidate();
    Relayout();
}

// Replaces the results with those of one folder and then shows them. The folder stack is not
// touched here: Ok and Cancela bring it up to date before they call. An empty folder name stands
// for the provider's root.
void TPageRemoteDataDownloader::Pide_Resultados(const DString& carpeta, const char* filtro) {
    resultados_.Vacia();
    DString error;
    // A failed request shows what the client left in the list, often nothing.
    cliente_.GetDataFromProvider(proveedor_.c_str(), carpeta.c_str(), resultados_, flag_, error, filtro);
    Lanza("showProviderDefaultList");
}

// Needs the provider and the result chosen in Ok. Whether it worked is judged by the error text
// alone, and the labels are filled only when that is empty.
void TPageRemoteDataDownloader::Detalle() {
    slider_->ShowById("boxDetail");
    DString titulo, texto, error;
    cliente_.GetDataDetails(proveedor_.c_str(), resultado_.c_str(), titulo, texto, error);
    if (!error.IsEmpty()) {
        Mensaje(error);
        return;
    }
    lblSubtitle_->label = engine ? engine->TranslateText(DString("{H54}")) : DString("{H54}");
    lblDetailTitle_->label = titulo;
    lblDetailDetails_->label = texto;
    btnShowFilters_->visible = false;
    // A result's details leave nothing to choose, so OK is off in this box.
    btnOk_->enabled = false;
    slider_->Invalidate();
    slider_->Relayout();
}

// Fetches the result last chosen in Ok, from the current provider. Either outcome is reported with
// one of two fixed messages, and the box shown does not change.
void TPageRemoteDataDownloader::Descarga() {
    DString error;
    const bool ok = cliente_.DownloadFile(proveedor_.c_str(), resultado_.c_str(), error);
    const DString texto(ok ? "{H557}" : "{E293}");
    Mensaje(engine ? engine->TranslateText(texto) : texto);
}

void TPageRemoteDataDownloader::Ok() {
    // The box is read once at the start, because the commands launched below switch to another
    // one.
    const DString caja = Caja_Mostrada();
    if (caja == "boxProviders") {
        TListElement* p = Fila(proveedores_, lstProviders_->selectedIndex);
        if (!Seleccion(lstProviders_) || !p) return;
        proveedor_ = p->Id();
        // A new provider starts a new path holding only the root, so folders of the former
        // provider cannot be returned to.
        ruta_.clear();
        ruta_.push_back(DString());
        Pide_Resultados(DString(), "");
    } else if (caja == "boxProviderDefaultList") {
        TListElement* r = Fila(resultados_, lstResults_->selectedIndex);
        if (!Seleccion(lstResults_) || !r) return;
        if (r->TieneHijos()) {
            // Entering folder "a" from the root makes the path "", "a", and then "b" makes it "",
            // "a", "b". Only folders are added; a file's id goes to the chosen result, so leaving
            // its details needs no step back in the path.
            ruta_.push_back(r->Id());
            Pide_Resultados(ruta_.back(), "");
        } else {
            resultado_ = r->Id();
            Lanza("showDetail");
        }
    }
}

void TPageRemoteDataDownloader::Cancela() {
    const DString caja = Caja_Mostrada();
    if (caja == "boxProviders") {
        Close(0);
    } else if (caja == "boxProviderDefaultList") {
        // Leaves the current folder and asks for the one above: "", "a", "b" becomes "", "a" and
        // "a" is requested. From the root the path becomes empty, which leads back to the
        // providers. One removal is enough, because requesting a folder does not add it to the
        // path.
        if (!ruta_.empty()) ruta_.pop_back();
        if (ruta_.empty()) Lanza("showProviders");
        else Pide_Resultados(ruta_.back(), "");
    } else if (caja == "boxProviderFilters" || caja == "boxDetail") {
        // Both boxes were opened on top of the results, so the results still held are listed again
        // without a request.
        Lanza("showProviderDefaultList");
    }
}

void TPageRemoteDataDownloader::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // Set first, since several branches return early or launch further commands; only the last
    // branch takes it back.
    c.handled = true;
    if (t == "load") {
        Relayout();
        // Empties the list before the request, so that loading again does not add to the former
        // providers.
        proveedores_.Vacia();
        DString error;
        if (cliente_.GetDataProviders(proveedores_, error)) {
            Lanza("showProviders");
            return;
        }
        // A failure without a text gets a general message, and the page closes because it has
        // nothing to browse.
        if (error.IsEmpty()) error = "{M1}";
        if (engine) engine->ShowErrorMessage(engine->TranslateText(error), DString());
        Close(0);
    } else if (t == "showProviders") {
        Lista_Proveedores();
    } else if (t == "providersSelectedIndexChanged") {
        btnOk_->enabled = Seleccion(lstProviders_);
        Invalidate();
    } else if (t == "showProviderDefaultList") {
        Lista_Resultados();
    } else if (t == "providerDefaultListSelectedIndexChanged") {
        // OK follows the selection, so it is off whenever the selection is lost.
        btnOk_->enabled = Seleccion(lstResults_);
        Invalidate();
    } else if (t == "showFilters") {
        Caja("boxProviderFilters", "{H535}");
        lstFilters_->ClearItems();
        for (int i = 0; i < 5; ++i) {
            TPDAUIEngineElementListBox::ListBoxItem item;
            item.label = "filter";
            item.label << i;
            lstFilters_->InsertItem(&item);
        }
        lstFilters_->selectedIndex = -1;
        btnOk_->enabled = false;
        btnShowFilters_->visible = false;
        Invalidate();
        Relayout();
    } else if (t == "providerFiltersListSelectedIndexChanged") {
        btnOk_->enabled = Seleccion(lstFilters_);
        Invalidate();
    } else if (Empieza(t, "showFilter:")) {
    } else if (t == "showDetail") {
        Detalle();
    } else if (t == "ok") {
        Ok();
    } else if (Empieza(t, kPrefijoFiltro)) {
        // The provider comes from the selection in the providers' list, which is kept while other
        // boxes are shown, as only refilling that list clears it.
        TListElement* p = Fila(proveedores_, lstProviders_->selectedIndex);
        if (!Seleccion(lstProviders_) || !p) return;
        proveedor_ = p->Id();
        // The rest of the command is the filter, so "updateProviderData:x" asks for the provider's
        // root with filter "x".
        Pide_Resultados(DString(), t.c_str() + std::strlen(kPrefijoFiltro));
    } else if (t == "cancel") {
        Cancela();
    } else if (t == "download") {
        Descarga();
    } else {
        c.handled = false;
    }
}
