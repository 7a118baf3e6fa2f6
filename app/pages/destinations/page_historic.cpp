#include "app/pages/destinations/page_historic.h"

#include "app/pages/destinations/destinos_comun.h"
#include "app/shell/app_engine.h"
#include "app/shell/zelnor_app.h"
#include "elements/geocode/lista_geocodes.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// Pieces joined by ", ", the empty ones skipped.
void Une(DString& texto, const DString& pieza) {
    if (pieza.IsEmpty()) return;
    if (!texto.IsEmpty()) texto << ", ";
    texto << pieza;
}

DString Numero_De(const TGeoCode& g) {
    DString n;
    if (g.numero >= 0) n << g.numero;
    return n;
}

DString Posicion_De(const TGeoCode& g) {
    DString p;
    if (g.posicion.Rellenado()) g.posicion.Coord_a_String(p, false, -1);
    return p;
}

}  // namespace

TPageMenuHistoric::TPageMenuHistoric(TZelnorApp& app, int modo)
    : TPaginaListaDestinos(app, "pageMenuHistoric", modo) {}

TPageMenuHistoric::~TPageMenuHistoric() = default;

void TPageMenuHistoric::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                             TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Lista(e, p, padre, nodo, flujo)) return;
    lblTitle_ = Busca("lblTitle");
    Rellena();
    if (focusFirstOnShow) {
        if (lstItems_ && lstItems_->NumItems() > 0) {
            lstItems_->selectedIndex = 0;
            SetFocus(lstItems_, 1);
        } else if (btnCancel_) {
            SetFocus(btnCancel_, 1);
        }
    }
    if (btnOk_) btnOk_->enabled = lstItems_ && lstItems_->Item(lstItems_->selectedIndex);
}

void TPageMenuHistoric::Textos_Reciente(TPDAUIEngine* e, TGeoCode& g, DString& titulo, DString& subtitulo) {
    const DString casa = e ? e->TranslateText(DString("{R109}")) : DString("{R109}");
    if (g.tipo_geocode != kGeoCodeCasa && (g.nombre_lugar == "HOME" || g.nombre_lugar == casa)) g.nombre_lugar = "";
    titulo = "";
    subtitulo = "";
    if (!g.nombre_lugar.IsEmpty()) {
        titulo = g.nombre_lugar;
        Une(subtitulo, g.pais);
        Une(subtitulo, g.ciudad);
        DString calle = g.calle;
        if (!calle.IsEmpty() && g.numero >= 0) calle << ", " << g.numero;
        Une(subtitulo, calle);
    } else if (!g.nombre_poi.IsEmpty()) {
        titulo = g.nombre_poi;
        subtitulo = Posicion_De(g);
    } else if (!g.calle.IsEmpty()) {
        titulo = g.calle;
        if (g.numero >= 0) titulo << ", " << g.numero;
        Une(subtitulo, g.pais);
        Une(subtitulo, g.ciudad);
    } else if (!g.ciudad.IsEmpty()) {
        titulo = g.ciudad;
        subtitulo = Numero_De(g);
        if (subtitulo == "0") subtitulo = e ? e->TranslateText(DString("{H575}")) : DString("{H575}");
    } else if (!g.pais.IsEmpty()) {
        titulo = g.pais;
        subtitulo = Numero_De(g);
    } else {
        titulo = Posicion_De(g);
    }
    if (g.tipo_geocode == kGeoCodeCasa) titulo = casa;
}

void TPageMenuHistoric::Rellena() {
    if (!lstItems_) return;
    lstItems_->ClearItems();
    lstItems_->selectedIndex = -1;
    TDibIG* dibujo = engine ? engine->resourceManager.GetBitmap(DString("commonHistoric")) : nullptr;
    if (TListaGeoCodes* l = app_.Engine().GetListaBalizasHistorics()) {
        for (int i = 0; i < l->Num_GeoCodes(); ++i) {
            TGeoCode* g = l->GeoCode(i);
            if (!g) continue;
            TPDAUIEngineElementListBox::ListBoxItem it;
            Textos_Reciente(engine, *g, it.label, it.description);
            it.hasDescription = true;
            it.image = dibujo;
            it.tag = i;
            lstItems_->InsertItem(&it);
        }
    }
    if (lstItems_->NumItems() > 0) {
        lstItems_->selectedIndex = 0;
        SetFocus(lstItems_, 1);
    }
    Pon_Cuenta(lblInfo_, lstItems_->GetVisibleItemCount());
}

void TPageMenuHistoric::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") return;
    if (t == "listBoxElementSelected") {
        if (btnOk_) btnOk_->enabled = lstItems_ && lstItems_->Item(lstItems_->selectedIndex);
        Invalidate();
    } else if (t == "ok") {
        if (!lstItems_ || !lstItems_->Item(lstItems_->selectedIndex)) return;
        TListaGeoCodes* l = app_.Engine().GetListaBalizasHistorics();
        TGeoCode* g = l ? l->GeoCode(lstItems_->Item(lstItems_->selectedIndex)->tag) : nullptr;
        if (!g) return;
        if (modo_ != kNavega && modo_ != kElige) return;
        Toma_Elegido(*g, modo_ == kNavega);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
