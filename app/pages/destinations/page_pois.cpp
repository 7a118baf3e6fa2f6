/*
 * Lists the points of interest around a reference point and hands the chosen one on as the page's
 * result. Control runs through commands: the first "load" asks for a reference and then a
 * category, each from a child page whose closing command brings the choice back to OnCommand.
 * Rellena then searches with whatever referencia_ and categoria_ hold and puts the finds in
 * candidatos_. With a list of category numbers, "load" tries two engine positions first and opens
 * the location chooser only when both fail.
 */
#include "app/pages/destinations/page_pois.h"

#include <cstdlib>

#include "app/pages/common/formato_idioma.h"
#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/candidatos.h"
#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "elements/geocode/geocode.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {
// Both are bits of the flags given to Lee_Categorias (4 | 16 = 20); kPOIsAlMomento also goes alone
// to the proximity searches.
constexpr int kPOIsAlMomento = 4;
constexpr int kSoloCapaPOIs = 16;
}  // namespace

// referencia_ is allocated here and afterwards only assigned through, so the other methods
// dereference it without a null check.
TPageMenuPOIS::TPageMenuPOIS(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa,
                             const DString& categorias)
    : TPaginaPOIs(app, titulo, modo, mapa), categorias_(categorias), referencia_(std::make_unique<TGeoCode>()) {
    name = "pageMenuPOIS";
    Lee_Categorias(kPOIsAlMomento | kSoloCapaPOIs);
}

void TPageMenuPOIS::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                         TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuPOIS")) return;
    lblTitle_ = FindElementByName("lblTitle", true);
    boxBodyHeader_ = FindElementByName("boxBodyHeader", true);
    btnReference_ = FindElementByName("btnReference", true);
    btnCategory_ = FindElementByName("btnCategory", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    lblFooter_ = FindElementByName("lblFooter", true);
    btnOk_ = FindElementByName("btnOk", true);
    btnDetails_ = FindElementByName("btnDetails", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!titulo_.IsEmpty()) Pon_Texto(lblTitle_, titulo_);
    // From here Load splits on whether it has run before. A repeated run has fetched new element
    // pointers, so the texts and rows are written again from the fields, without asking the user
    // anything.
    if (cargada_) {
        // A skin, theme or orientation change: what was chosen shows again.
        if (categoria_) {
            DString n;
            categoria_->Nom__Elemento(n);
            Pon_Texto(btnCategory_, n);
        }
        Texto_Referencia();
        Rellena();
        return;
    }
    cargada_ = true;
    if (btnOk_) btnOk_->enabled = false;
    if (app_.Engine().Geocode(*referencia_, 0)) Texto_Referencia();
    Pon_Visible(boxBodyHeader_, true);
}

// The first non-empty of city, street and waypoint name wins: with no city and the street "Mayor"
// the button reads "Mayor". Without names, four geocode types have a text of their own; any other
// type leaves the button as it is.
void TPageMenuPOIS::Texto_Referencia() {
    const TGeoCode& r = *referencia_;
    DString t;
    if (!r.ciudad.IsEmpty()) t = r.ciudad;
    else if (!r.calle.IsEmpty()) t = r.calle;
    else if (!r.nombre_baliza.IsEmpty()) t = r.nombre_baliza;
    else {
        const char* ref = r.tipo_geocode == 0   ? "{J41}"
                          : r.tipo_geocode == 5 ? "{R109}"
                          : r.tipo_geocode == 6 ? "{E235}"
                          : r.tipo_geocode == 7 ? "{L2}"
                                                : nullptr;
        if (!ref) return;
        t = engine ? engine->TranslateText(DString(ref)) : DString(ref);
    }
    Pon_Texto(btnReference_, t);
}

// Runs the search from scratch: old rows and candidates go first, because the by-number branch
// appends to candidatos_.
void TPageMenuPOIS::Rellena() {
    if (!lstItems_) return;
    Vacia_Candidatos(*lstItems_, candidatos_);
    // The search takes its own reference code: geocode type 0 gives 0, type 6 gives 1, and the
    // rest, such as 3, give 2.
    const int tipo_ref = referencia_->tipo_geocode == 0 ? 0 : referencia_->tipo_geocode == 6 ? 1 : 2;
    TAppEngine& m = app_.Engine();
    if (modo_ == kPorNumeros) {
        Vector<DString> numeros;
        // Each number gets its own search and its finds are appended in turn, so "12,7" puts those
        // of 12 before those of 7 in candidatos_.
        categorias_.Separa_En_Palabras(",", numeros, -1, false, 0);
        for (int i = 0; i < numeros.Num_Elem(); ++i) {
            if (!numeros.Hay_Elem(i)) continue;
            Vector<TGeoCode> hallados;
            m.GetProximityPOIS_Numero(kPOIsAlMomento, std::atoi(numeros[i].c_str()), tipo_ref, *referencia_,
                                      mapa_.c_str(), elementos_, hallados);
            for (int k = 0; k < hallados.Num_Elem(); ++k)
                if (hallados.Hay_Elem(k)) candidatos_.Anyade(hallados[k]);
        }
    } else {
        m.GetProximityPOIS(kPOIsAlMomento, categoria_, tipo_ref, *referencia_, mapa_.c_str(), elementos_, candidatos_);
    }
    Muestra_Candidatos(*this, *lstItems_, candidatos_, false, lblFooter_, true, btnCancel_);
}

// The handled byte works both ways: it is read first as a child's result, then set to true, and
// the last branch takes that back for unknown commands.
void TPageMenuPOIS::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // A returning command record carries its result in the handled byte.
    const bool resultado = c.handled;
    c.handled = true;
    TAppEngine& m = app_.Engine();
    if (t == "load") {
        // Only the first "load" starts the questions; a later one must not ask for the reference
        // again.
        if (mostrada_) return;
        mostrada_ = true;
        if (modo_ != kPorNumeros) {
            primera_vez_ = 1;
            RaiseCommand("changeReference", 0, 0, false);
        } else if (m.Geocode(*referencia_, 0) || m.Geocode(*referencia_, 6)) {
            Texto_Referencia();
            Rellena();
        } else {
            RaiseCommand("changeReference", 0, 0, false);
        }
    } else if (t == "changeReference") {
        Empuja(app_.Factory().Destino(app_, "TPageChooseLocation", DString(), 0, DString()), "changeReferenceEnd");
    } else if (t == "changeReferenceEnd") {
        auto* hijo = dynamic_cast<TPaginaConGeocode*>(c.sender);
        // During the first round a cancelled chooser closes the page, as there is nothing to show
        // yet. Later a cancel keeps the earlier reference and its list.
        if (primera_vez_) {
            if (!resultado || !hijo) {
                Close(0);
                return;
            }
            *referencia_ = hijo->Resultado();
            Texto_Referencia();
            RaiseCommand("changeCategory", 0, 0, false);
            return;
        }
        if (!resultado || !hijo) return;
        *referencia_ = hijo->Resultado();
        Texto_Referencia();
        Rellena();
    } else if (t == "changeCategory") {
        if (!raiz_) return;
        Empuja(app_.Factory().ArbolDeDatos(app_, raiz_, TPageArbolDeDatos::kEligeCualquiera, nullptr, true, DString(),
                                           false),
               "changeCategoryEnd");
    } else if (t == "changeCategoryEnd") {
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(c.sender);
        TElementoGPS* elegido = arbol && resultado ? arbol->chosen : nullptr;
        // Kept in a local because the flag is cleared before the cancel branch below needs it.
        const bool primera = primera_vez_ != 0;
        primera_vez_ = 0;
        if (elegido) {
            // The pointer itself is kept for later searches, not a copy, so the tree element has
            // to outlive its use here.
            categoria_ = elegido;
            DString n;
            elegido->Nom__Elemento(n);
            Pon_Texto(btnCategory_, n);
            Rellena();
        } else if (primera) {
            Close(0);
        }
    } else if (t == "listBoxElementSelected") {
    } else if (t == "listboxSelectedIndexChanged") {
        const bool hay = lstItems_ && lstItems_->Item(lstItems_->selectedIndex);
        if (btnOk_) btnOk_->enabled = hay;
        if (btnDetails_) btnDetails_->enabled = hay;
        Invalidate();
    } else if (t == "showDetails" || t == "ok") {
        const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_ ? lstItems_->Item(lstItems_->selectedIndex) : nullptr;
        auto* g = it ? static_cast<TGeoCode*>(it->data) : nullptr;
        if (!g) return;
        if (t == "showDetails") {
            Empuja(app_.Factory().DetallePOI(app_, *g, *referencia_, true), "showDetailsEnd");
            return;
        }
        // The slot may point at the result, which is about to change.
        Suelta_Elemento_Actual(m, resultado_.get());
        *resultado_ = *g;
        // Set after the copy, which would otherwise bring back the row's own type.
        resultado_->tipo_geocode = 3;
        if (Es_Marcador(*resultado_)) return;
        Toma_Resultado(modo_ == kVeAlli || modo_ == kPorNumeros);
    } else if (t == "showDetailsEnd") {
    } else if (t == "cancel") {
        Cancela();
    } else {
        // The empty branches above are there so that their commands count as handled instead of
        // ending here.
        c.handled = false;
    }
}
