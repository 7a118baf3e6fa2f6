/*
 * Finds places by typed name and, when one entry stands for several places, lets the user pick
 * among them. Each Rellena of the search page sends the text, category and map to the geocoder,
 * which returns entries and the characters the keyboard may offer next. "ok" goes straight to
 * "okEnd" for an entry with one place, or through the details page for others. "okEnd" then
 * completes resultado_ with an exact search and hands it on. The place-name form is the same class
 * with lugares_ set, which leaves out country and category.
 */
#include "app/pages/destinations/page_pois_nombre.h"

#include "app/dialogs/page_input_box.h"
#include "app/pages/common/formato_idioma.h"
#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/candidatos.h"
#include "app/pages/destinations/page_choose_country.h"
#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "elements/capas/capa_polilineas.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// The first three are bits combined for Lee_Categorias: 4 | 16 | 32 = 52.
constexpr int kPOIsAlMomento = 4;
constexpr int kSoloCapaPOIs = 16;
constexpr int kSinCategoriasRouting = 32;
// Goes in the argument where the searches while typing pass 0.
constexpr int kBusquedaExacta = 1;
constexpr int kLimite = 10;
// The bit of GetAdvGeocodingCaps that decides whether the country box is shown.
constexpr int kCapacidadPaises = 2;

// Without an engine the untranslated key is used as the format text.
DString Pie(TPDAUIEngine* e, int n) {
    return Formatea_Texto_Idioma(e ? e->TranslateText(DString("{E224}")) : DString("{E224}"), n);
}

// The category number a chosen tree element stands for: a layer's id, a POI's category.
int Numero_Categoria(TElementoGPS* e) {
    // A null element fails both casts and gives 0, so Rellena can call this before a category is
    // chosen. A category of zero or less also gives 0.
    if (auto* c = dynamic_cast<TCapaPolilineas*>(e)) return c->id;
    if (auto* g = dynamic_cast<TGeoCode*>(e)) return g->categoria_poi > 0 ? g->categoria_poi : 0;
    return 0;
}

}  // namespace

// ---- the search by name ------------------------------------------------------------------------------

TPageMenuPOISByName::TPageMenuPOISByName(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa)
    : TPageMenuPOISByName(app, titulo, modo, mapa, false) {}

// Both forms are built here. The place-name form skips reading the categories, since none of its
// commands opens the tree.
TPageMenuPOISByName::TPageMenuPOISByName(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa,
                                         bool lugares)
    : TPaginaPOIs(app, titulo, modo, mapa), lugares_(lugares) {
    name = lugares_ ? "pageMenuPOISBdVosk" : "pageMenuPOISByName";
    if (!lugares_) Lee_Categorias(kPOIsAlMomento | kSoloCapaPOIs | kSinCategoriasRouting);
}

void TPageMenuPOISByName::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, lugares_ ? "pageMenuPOISBdVosk" : "pageMenuPOISByName"))
        return;
    lblTitle_ = FindElementByName("lblTitle", true);
    txtName_ = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName("txtName", true));
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    lblFooter_ = FindElementByName("lblFooter", true);
    teclado_ = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(FindElementByName("kbbKeyboardBox", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnDetails_ = FindElementByName("btnDetails", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    // The place-name form stops here, so its country and category pointers stay null and the title
    // keeps the layout's text.
    if (lugares_) {
        if (btnDetails_) btnDetails_->enabled = false;
        return;
    }
    btnCountry_ = FindElementByName("btnCountry", true);
    boxCountry_ = FindElementByName("boxCountry", true);
    btnCategory_ = FindElementByName("btnCategory", true);
    TAppEngine& m = app_.Engine();
    if (m.GetAdvGeocodingCaps() & kCapacidadPaises) {
        Vector<DString> paises;
        int actual = -1;
        m.GetCountryList(paises, actual);
        // An index outside the list falls back to the first country: 7 among 5 countries becomes
        // 0. The Hay_Elem test below covers a list without even that one and leaves the button
        // blank.
        if (actual < 0 || actual >= paises.Num_Elem()) actual = 0;
        Pon_Texto(btnCountry_, paises.Hay_Elem(actual) ? paises[actual] : DString());
        Pon_Visible(boxCountry_, true);
    } else {
        Pon_Visible(boxCountry_, false);
    }
    if (!titulo_.IsEmpty()) Pon_Texto(lblTitle_, titulo_);
}

// Plays a full key press, down and up, into the text box. The backspace character and the "back"
// command both come through here, so they edit the text in the same way.
void TPageMenuPOISByName::Tecla(int vk) {
    if (!txtName_) return;
    bool handled = false, swallow = false;
    txtName_->OnKeyDown(vk, handled, swallow);
    txtName_->OnKeyUp(vk, handled, 0);
}

// Typed characters go to the text box whichever element has the focus; 8 is backspace and has to
// go in as a key, not as text. The list is not refilled here but when "searchElements" arrives.
// The place-name form leaves the character to the base page.
bool TPageMenuPOISByName::OnChar(int caracter, bool& handled, bool& swallow, int extra) {
    if (lugares_ || !txtName_) return TPDAUIEngineElementPage::OnChar(caracter, handled, swallow, extra);
    if (caracter == 8) Tecla(8);
    else txtName_->OnChar(caracter, handled, swallow, extra);
    handled = true;
    return true;
}

void TPageMenuPOISByName::Rellena() {
    if (!lstItems_) return;
    Vacia_Candidatos(*lstItems_, candidatos_);
    // The query is a TGeoCode in which only the filled fields count here: name, map file and
    // category number, with the city left empty.
    TGeoCode consulta;
    consulta.ciudad = DString();
    consulta.nombre_poi = txtName_ ? txtName_->text : DString();
    consulta.fichero = mapa_;
    consulta.categoria_poi = Numero_Categoria(categoria_);
    VectorP<TGeoCode> hallados(10, 10, true);
    DString siguientes;
    // When nothing is found, "*" replaces whatever the search left in siguientes before it reaches
    // the keyboard.
    if (app_.Engine().Geocode_a_Coords(consulta, hallados, 0, kLimite, siguientes) == 0) siguientes = "*";
    // The keys stay (the one tapped is handling its tap); only their states follow the names.
    if (teclado_) teclado_->SetAllowedChars(siguientes);
    for (int i = 0; i < hallados.Num_Elem(); ++i) {
        if (!hallados.Hay_Elem(i)) continue;
        // Copied because hallados ends with this method, while the rows still need their places
        // afterwards.
        TGeoCode copia(*hallados.Elem(i));
        // categoria_ is never set in the place-name form, so this writes 0 over the category the
        // search returned.
        if (lugares_) copia.categoria_poi = consulta.categoria_poi;
        candidatos_.Anyade(copia);
    }
    // The back key works only while there is text to delete.
    if (teclado_ && teclado_->keyBack) teclado_->keyBack->enabled = txtName_ && !txtName_->text.IsEmpty();
    Muestra_Candidatos(*this, *lstItems_, candidatos_, true, lblFooter_, false, btnCancel_);
}

void TPageMenuPOISByName::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // A returning command record carries its result in the handled byte.
    const bool resultado = c.handled;
    c.handled = true;
    TAppEngine& m = app_.Engine();
    // The casts bring the three keys to one common pointer type, which the braced list needs to be
    // looped over.
    auto apaga_flechas = [&] {
        if (!teclado_) return;
        for (TPDAUIEngineElement* k : {static_cast<TPDAUIEngineElement*>(teclado_->keyLeft),
                                       static_cast<TPDAUIEngineElement*>(teclado_->keyRight),
                                       static_cast<TPDAUIEngineElement*>(teclado_->keyBack)})
            if (k) k->enabled = false;
    };
    if (t == "load") {
        if (lugares_) {
            apaga_flechas();
            SetFocus(txtName_, 1);
            return;
        }
        // The category comes before any search on this form; the first list is filled when
        // "changeCategoryEnd" arrives, or at once when there is no category tree.
        RaiseCommand("changeCategory", 0, 0, false);
        apaga_flechas();
    } else if (!lugares_ && t == "changeCountry") {
        Empuja(app_.Factory().Destino(app_, "TPageChooseCountry", DString(), 0, DString()), "changeCountryEnd");
    } else if (!lugares_ && t == "changeCountryEnd") {
        // The chooser keeps its choice in a field of its own, as the address search reads it.
        auto* elegida = dynamic_cast<TPageChooseCountry*>(c.sender);
        // The tests run in this order so that the engine is asked only with a real choice. If it
        // refuses the country, button and list stay as they were.
        if (!resultado || !elegida || !m.SetDefaultCountry(elegida->chosenCountry)) return;
        Pon_Texto(btnCountry_, elegida->chosenCountry);
        Rellena();
        SetFocus(txtName_, 1);
    } else if (!lugares_ && t == "changeCategory") {
        if (!raiz_) {
            // Without categories the search runs over every POI.
            categoria_pedida_ = 1;
            Rellena();
            SetFocus(txtName_, 1);
            return;
        }
        Empuja(app_.Factory().ArbolDeDatos(app_, raiz_, TPageArbolDeDatos::kEligeCualquiera, nullptr, true,
                                           lblTitle_ ? lblTitle_->label : DString(), false),
               "changeCategoryEnd");
    } else if (!lugares_ && t == "changeCategoryEnd") {
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(c.sender);
        TElementoGPS* elegido = arbol && resultado ? arbol->chosen : nullptr;
        // A cancel of the first category question closes the page. Once categoria_pedida_ is set,
        // a cancel only returns the focus to the text and keeps the earlier category.
        if (elegido) {
            categoria_ = elegido;
            DString n;
            elegido->Nom__Elemento(n);
            Pon_Texto(btnCategory_, n);
            Rellena();
        } else if (!categoria_pedida_) {
            Close(0);
            return;
        }
        SetFocus(txtName_, 1);
        // Set after the test above; set before it, the first cancel would no longer close the
        // page.
        categoria_pedida_ = 1;
    } else if (t == "space") {
        // The named keys are tried first. Other commands are offered to Teclea_Comando, whose call
        // in the condition does the work, so its branch is empty.
        if (txtName_) txtName_->InsertText(DString(" "));
    } else if (t == "back") {
        Tecla(8);
    } else if (Teclea_Comando(txtName_, t)) {
    } else if (t == "searchElements") {
        Rellena();
    } else if (t == "listboxSelectedIndexChanged") {
        const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_ ? lstItems_->Item(lstItems_->selectedIndex) : nullptr;
        if (!it || !it->data) {
            if (btnOk_) btnOk_->enabled = false;
            if (btnDetails_) btnDetails_->enabled = false;
        } else {
            // The row is copied at each selection, so "showDetails" can use resultado_ without
            // going back to the list. The current element is released first, while resultado_
            // still holds its old content.
            Suelta_Elemento_Actual(m, resultado_.get());
            *resultado_ = *static_cast<TGeoCode*>(it->data);
            if (btnOk_) btnOk_->enabled = true;
            // Details are for a single place: an entry with a count of 3 has to go through "ok"
            // and its list of places first.
            if (btnDetails_) btnDetails_->enabled = resultado_->cuenta_poi == 1;
        }
        Invalidate();
    } else if (t == "showDetails") {
        TGeoCode vacio;
        Empuja(app_.Factory().DetallePOI(app_, *resultado_, vacio, false), "showDetailsEnd");
    } else if (t == "showDetailsEnd") {
    } else if (t == "quorvEngine_datosModificados") {
        if (teclado_) teclado_->RefreshView();
    } else if (t == "ok") {
        const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_ ? lstItems_->Item(lstItems_->selectedIndex) : nullptr;
        // The row is read again rather than trusting resultado_, which an earlier "okEnd" may have
        // replaced since the selection.
        if (!it || !it->data) return;
        Suelta_Elemento_Actual(m, resultado_.get());
        *resultado_ = *static_cast<TGeoCode*>(it->data);
        if (lugares_) resultado_->tipo_geocode = 3;
        if (Es_Marcador(*resultado_)) return;
        // A count of 1 raises "okEnd" directly, with this page as its source. Another count, say
        // 3, opens the details page, which comes back with the same command.
        if (resultado_->cuenta_poi == 1) {
            RaiseCommand("okEnd", 0, 0, false);
            return;
        }
        Empuja(new TPageMenuPOISByNameDetails(app_, *resultado_), "okEnd");
    } else if (t == "okEnd") {
        // The sender tells the two ways apart. From the details page its result counts, and a
        // cancel there leaves this page open; otherwise the cast fails and resultado_ stands as
        // "ok" set it.
        if (auto* d = dynamic_cast<TPageMenuPOISByNameDetails*>(c.sender)) {
            if (!resultado) return;
            Suelta_Elemento_Actual(m, resultado_.get());
            *resultado_ = d->Resultado();
        }
        // The exact search completes the entry with what the index knows of it.
        VectorP<TGeoCode> hallados(10, 10, true);
        DString siguientes;
        // resultado_ is the query and the finds go to a separate vector, so an exact search
        // without a match leaves the entry untouched.
        if (m.Geocode_a_Coords(*resultado_, hallados, kBusquedaExacta, kLimite, siguientes) > 0 &&
            hallados.Num_Elem() > 0 && hallados.Hay_Elem(0)) {
            Suelta_Elemento_Actual(m, resultado_.get());
            *resultado_ = *hallados.Elem(0);
        }
        // Has to follow the copy above, as the found entry brings its own type.
        resultado_->tipo_geocode = 3;
        Toma_Resultado(modo_ == kVeAlli);
    } else if (t == "cancel") {
        Cancela();
    } else {
        c.handled = false;
    }
}

// ---- the places of one entry -------------------------------------------------------------------------

TPageMenuPOISByNameDetails::TPageMenuPOISByNameDetails(TZelnorApp& app, TGeoCode entrada)
    : app_(app), entrada_(entrada), elegido_(entrada) {
    // entrada_ stays as the query for the places, while elegido_ starts as the same entry and
    // follows the selected row.
    name = "pageMenuPOISByNameDetails";
}

void TPageMenuPOISByNameDetails::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                      TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuPOISByNameDetails")) return;
    btnOk_ = FindElementByName("btnOk", true);
    btnDetails_ = FindElementByName("btnDetails", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    lblTitle_ = FindElementByName("lblTitle", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    lblFooter_ = FindElementByName("lblFooter", true);
}

void TPageMenuPOISByNameDetails::Rellena() {
    if (!lstItems_) return;
    lstItems_->ClearItems();
    lstItems_->selectedIndex = -1;
    candidatos_.Vacia();
    TGeoCode consulta(entrada_);
    // The position is emptied in the copy only, so the search goes by the entry's other fields and
    // entrada_ keeps its own.
    consulta.posicion.Vacia();
    VectorP<TGeoCode> hallados(10, 10, true);
    DString siguientes;
    // Room for every place of the entry.
    const int limite = (consulta.cuenta_poi > 0 ? consulta.cuenta_poi : 0) + 10;
    TAppEngine& m = app_.Engine();
    if (m.Geocode_a_Coords(consulta, hallados, 0, limite, siguientes) != 0) {
        for (int i = 0; i < hallados.Num_Elem(); ++i) {
            if (!hallados.Hay_Elem(i)) continue;
            TGeoCode copia(*hallados.Elem(i));
            TGeoCode donde;
            // The city is taken from the place's coordinates; if that lookup fails, the one the
            // search gave stays.
            if (m.Coords_a_Geocode(copia.posicion, 0, donde, 16)) copia.ciudad = donde.ciudad;
            candidatos_.Anyade(copia);
        }
    }
    // The rows are built in a second pass, once candidatos_ has stopped growing, because their
    // data is read back later as TGeoCode pointers.
    for (int i = 0; i < candidatos_.Num_Elem(); ++i) {
        TGeoCode& g = candidatos_[i];
        TPDAUIEngineElementListBox::ListBoxItem fila;
        Fila_Candidato(g, false, fila);
        // The places share one entry, so the city is what tells their rows apart.
        if (!g.ciudad.IsEmpty()) fila.label << " - " << g.ciudad;
        lstItems_->InsertItem(&fila);
    }
    Pon_Texto(lblFooter_, Pie(engine, lstItems_->NumItems()));
    if (lstItems_->NumItems() > 0) lstItems_->selectedIndex = 0;
    if (focusFirstOnShow) SetFocus(lstItems_->NumItems() > 0 ? static_cast<TPDAUIEngineElement*>(lstItems_) : btnCancel_, 1);
    // Raised by hand so that elegido_ and the buttons follow the row preselected above, or the
    // buttons go off when there are no rows.
    RaiseCommand("listboxSelectedIndexChanged", 0, 0, false);
    Relayout();
    Invalidate();
}

void TPageMenuPOISByNameDetails::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
        Rellena();
    } else if (t == "listboxSelectedIndexChanged") {
        const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_ ? lstItems_->Item(lstItems_->selectedIndex) : nullptr;
        const bool hay = it && it->data;
        // Without a valid row elegido_ keeps its last value, so Resultado() has a place to give at
        // any time.
        if (hay) elegido_ = *static_cast<TGeoCode*>(it->data);
        if (btnOk_) btnOk_->enabled = hay;
        if (btnDetails_) btnDetails_->enabled = hay;
        Invalidate();
    } else if (t == "showDetails") {
        TGeoCode vacio;
        Empuja_Hijo(*this, app_.Factory().DetallePOI(app_, elegido_, vacio, false), "showDetailsEnd");
    } else if (t == "showDetailsEnd") {
    } else if (t == "ok") {
        // The value reaches the search page as the result of "okEnd": 1 makes it read Resultado(),
        // 0 leaves its list as it was.
        Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
