#include "app/pages/destinations/page_my_destinations.h"

#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_message_box.h"
#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "elements/geocode/lista_geocodes.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/elements/widgets/radio_button.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kComandaGestor = 2519;

DString Texto_De(TPDAUIEngineElement* e) {
    if (auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(e)) return t->text;
    return DString();
}

void Marca(TPDAUIEngineElementListBox* l, int i) {
    if (!l) return;
    l->selectedIndex = i;
    if (i >= 0) l->EnsureVisible(i);
}

bool Hay_Marcado(TPDAUIEngineElementListBox* l) {
    return l && l->Item(l->selectedIndex) != nullptr;
}

void Enfoca_Inicial(TPDAUIEngineElementPage& p, TPDAUIEngineElementListBox* l, TPDAUIEngineElement* cancelar) {
    if (!p.focusFirstOnShow) return;
    if (l && l->NumItems() > 0)
        p.SetFocus(l, 1);
    else if (cancelar)
        p.SetFocus(cancelar, 1);
}

}  // namespace

bool Guarda_Destino_Nuevo(TZelnorApp& app, TPDAUIEngine* e, int tipo, const TGeoCode& lugar, bool casa,
                          const DString& nombre, DString& error, TGeoCode** nuevo) {
    TListaGeoCodes* l = app.Engine().GetMyDestinations(tipo);
    if (!l) return false;
    auto* g = new TGeoCode(lugar);
    if (casa) {
        g->nombre_lugar = e ? e->TranslateText(DString("{R109}")) : DString("{R109}");
        l->Anyade_Home(g);
    } else {
        // A favourite, whatever its name: only the flag makes a home.
        g->nombre_lugar = nombre;
        if (g->tipo_geocode == kGeoCodeCasa) g->tipo_geocode = kGeoCodeFavorito;
        l->geocodes.Inserta(g);
    }
    if (nuevo) *nuevo = g;
    return app.Engine().SaveMyDestinations(tipo, error);
}

// ---- the favourites ---------------------------------------------------------------------------------

TPageMenuMyDestinations::TPageMenuMyDestinations(TZelnorApp& app, int modo)
    : TPaginaListaDestinos(app, "pageMenuMyDestinations", modo) {}

TPageMenuMyDestinations::~TPageMenuMyDestinations() = default;

void TPageMenuMyDestinations::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                   TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Lista(e, p, padre, nodo, flujo)) return;
    txtFilter_ = Busca("txtFilter");
    Rellena(Texto_De(txtFilter_));
    Enfoca_Inicial(*this, lstItems_, btnCancel_);
    Botones();
}

void TPageMenuMyDestinations::Botones() {
    if (btnOk_) btnOk_->enabled = Hay_Marcado(lstItems_);
    Invalidate();
}

void TPageMenuMyDestinations::Rellena(const DString& texto) {
    lugares_.Vacia();
    if (!lstItems_) return;
    lstItems_->ClearItems();
    const DString filtro = Filtro_Destinos(texto);
    if (TListaGeoCodes* l = app_.Engine().GetMyDestinations(tipo_lista_)) {
        l->SortBy(0);
        for (int i = 0; i < l->Num_GeoCodes(); ++i) {
            TGeoCode* g = l->GeoCode(i);
            if (!g || !Pasa_Filtro_Destino(*g, filtro)) continue;
            auto* copia = new TGeoCode(*g);
            lugares_.Inserta(copia);
            Anyade_Fila_Destino(engine, *lstItems_, *copia, lugares_.Num_Elem() - 1);
        }
    }
    Marca(lstItems_, lstItems_->NumItems() > 0 ? 0 : -1);
    Pon_Cuenta(lblInfo_, lstItems_->GetVisibleItemCount());
    Relayout();
    Invalidate();
}

void TPageMenuMyDestinations::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") return;
    if (t == "listBoxElementSelectedIndexChanged") {
        Botones();
    } else if (t == "refresh") {
        Rellena(Texto_De(txtFilter_));
        Botones();
    } else if (t == "edit") {
        TPDAUIEngineCommand fin(this, "refresh");
        app_.ExecuteUICommand(kComandaGestor, &fin, -1, DString());
    } else if (t == "ok") {
        if (!Hay_Marcado(lstItems_)) return;
        const int i = lstItems_->Item(lstItems_->selectedIndex)->tag;
        if (!lugares_.Hay_Elem(i)) return;
        TGeoCode g = *lugares_.Elem(i);
        g.tipo_geocode = kGeoCodeFavorito;
        Toma_Elegido(g, modo_ == kNavega);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- the manager --------------------------------------------------------------------------------------

TPageMenuMyDestinationsManager::TPageMenuMyDestinationsManager(TZelnorApp& app, int modo)
    : TPaginaDestinos(app), modo_(modo) {
    name = "pageMenuMyDestinationsManager";
}

void TPageMenuMyDestinationsManager::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuMyDestinationsManager")) return;
    lblTitle_ = Busca("lblTitle");
    txtFilter_ = Busca("txtFilter");
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(Busca("lstItems"));
    lblInfo_ = Busca("lblInfo");
    btnAdd_ = Busca("btnAdd");
    btnGo_ = Busca("btnGo");
    btnDelete_ = Busca("btnDelete");
    btnRename_ = Busca("btnRename");
    btnCancel_ = Busca("btnCancel");
    Rellena(Texto_De(txtFilter_), nullptr, -1);
    Enfoca_Inicial(*this, lstItems_, btnCancel_);
}

TGeoCode* TPageMenuMyDestinationsManager::Entrada_Marcada(int* posicion) {
    if (!Hay_Marcado(lstItems_)) return nullptr;
    TListaGeoCodes* l = app_.Engine().GetMyDestinations(tipo_lista_);
    const int i = lstItems_->Item(lstItems_->selectedIndex)->tag;
    if (posicion) *posicion = i;
    return l ? l->GeoCode(i) : nullptr;
}

void TPageMenuMyDestinationsManager::Rellena(const DString& texto, const TGeoCode* lugar, int n) {
    if (!lstItems_) return;
    lstItems_->ClearItems();
    lstItems_->selectedIndex = -1;
    const DString filtro = Filtro_Destinos(texto);
    int marcado = -1;
    if (TListaGeoCodes* l = app_.Engine().GetMyDestinations(tipo_lista_)) {
        int por_lugar = -1, por_posicion = -1;
        for (int i = 0; i < l->Num_GeoCodes(); ++i) {
            TGeoCode* g = l->GeoCode(i);
            if (!g || !Pasa_Filtro_Destino(*g, filtro)) continue;
            Anyade_Fila_Destino(engine, *lstItems_, *g, i);
            const int fila = lstItems_->NumItems() - 1;
            if (lugar && por_lugar < 0 && *g == *lugar) por_lugar = fila;
            if (n >= 0 && por_posicion < 0 && i == n) por_posicion = fila;
        }
        marcado = por_lugar >= 0 ? por_lugar : por_posicion;
    }
    const int filas = lstItems_->NumItems();
    if (filas > 0 && marcado < 0) marcado = n >= 0 ? (n < filas ? n : filas - 1) : 0;
    if (filas == 0) marcado = -1;
    Marca(lstItems_, marcado);
    RaiseCommand("refreshButtons", 0, 0, false);
    Pon_Cuenta(lblInfo_, lstItems_->GetVisibleItemCount());
    Relayout();
    Invalidate();
}

void TPageMenuMyDestinationsManager::Rellena_Actual(const TGeoCode* lugar, int n) {
    Rellena(Texto_De(txtFilter_), lugar, n);
}

bool TPageMenuMyDestinationsManager::Guarda() {
    DString error;
    if (app_.Engine().SaveMyDestinations(tipo_lista_, error)) return true;
    if (engine) engine->ShowErrorMessage(error, lblTitle_ ? lblTitle_->label : DString());
    return false;
}

void TPageMenuMyDestinationsManager::OnCommand(TPDAUIEngineCommand& c) {
    const bool resultado = c.handled;
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") {
        if (modo_ == kPonCasa) RaiseCommand("add", 0, 0, false);
    } else if (t == "refreshButtons") {
        const bool hay = Hay_Marcado(lstItems_);
        Pon_Visible(btnAdd_, true);
        Pon_Visible(btnCancel_, true);
        Pon_Visible(btnGo_, hay);
        Pon_Visible(btnDelete_, hay);
        Pon_Visible(btnRename_, hay);
        Relayout();
        Invalidate();
    } else if (t == "refresh") {
        Rellena_Actual(nullptr, -1);
    } else if (t == "add") {
        TPDAUIEngineElementPage* p =
            app_.Factory().Destino(app_, "TPageChooseLocation", DString(), 0, DString());
        if (!p) {
            if (modo_ == kPonCasa) Close(0);
            return;
        }
        p->endCommand.command = "chooseLocationEnd";
        if (engine) engine->ShowPage(p, nullptr);
    } else if (t == "chooseLocationEnd") {
        TGeoCode lugar;
        if (!resultado || !app_.Factory().Lugar_Elegido(dynamic_cast<TPDAUIEngineElementPage*>(c.sender), lugar)) {
            if (modo_ == kPonCasa) Close(0);
            return;
        }
        // A place whose position cannot be worked out is kept neither as a destination nor as home.
        if (!app_.Engine().ReCalcula_Coord_Geocode(lugar)) {
            if (modo_ == kPonCasa) Close(0);
            return;
        }
        if (modo_ == kGestiona) {
            auto* p = new TPageMenuMyDestinationsManagerNew(app_, lugar, TPageMenuMyDestinationsManagerNew::kPregunta);
            p->endCommand.command = "addEnd";
            if (engine) engine->ShowPage(p, nullptr);
            return;
        }
        DString error;
        if (!Guarda_Destino_Nuevo(app_, engine, tipo_lista_, lugar, true, DString(), error)) {
            if (engine) engine->ShowErrorMessage(error, lblTitle_ ? lblTitle_->label : DString());
            return;
        }
        Close(1);
    } else if (t == "addEnd") {
        auto* p = dynamic_cast<TPageMenuMyDestinationsManagerNew*>(c.sender);
        if (!resultado || !p) {
            RaiseCommand("add", 0, 0, false);
            return;
        }
        DString error;
        TGeoCode* nuevo = nullptr;
        if (!Guarda_Destino_Nuevo(app_, engine, tipo_lista_, p->lugar, p->es_casa, p->nombre, error, &nuevo)) {
            if (engine) engine->ShowErrorMessage(error, lblTitle_ ? lblTitle_->label : DString());
            return;
        }
        Rellena_Actual(nuevo, -1);
    } else if (t == "delete") {
        if (!Entrada_Marcada()) return;
        app_.ShowMessageBox("{R150}", lblTitle_ ? lblTitle_->label.c_str() : "", 4100, 0, nullptr, "deleteEnd");
    } else if (t == "deleteEnd") {
        auto* caja = dynamic_cast<TPageMessageBox*>(c.sender);
        int posicion = -1;
        if (!caja || caja->answer != TPageMessageBox::kSi || !Entrada_Marcada(&posicion)) return;
        const int fila = lstItems_->selectedIndex;
        if (TListaGeoCodes* l = app_.Engine().GetMyDestinations(tipo_lista_)) l->geocodes.Elimina(posicion);
        if (Guarda()) Rellena_Actual(nullptr, fila);
    } else if (t == "rename") {
        TGeoCode* g = Entrada_Marcada();
        if (!g || !engine) return;
        auto* p = app_.Factory().InputBox(app_, engine->skinSettings.applicationName,
                                          engine->TranslateText(DString("{R147}")), g->nombre_lugar, nullptr,
                                          TPageInputBox::kLetras, true, false);
        if (!p) return;
        if (auto* caja = dynamic_cast<TPageInputBox*>(p)) caja->answersEngine = false;
        p->endCommand.command = "renameEnd";
        engine->ShowPage(p, nullptr);
    } else if (t == "renameEnd") {
        auto* p = dynamic_cast<TPageInputBox*>(c.sender);
        TGeoCode* g = Entrada_Marcada();
        if (!resultado || !p || !g) return;
        g->nombre_lugar = p->value;
        const TGeoCode mismo(*g);
        if (Guarda()) Rellena_Actual(&mismo, -1);
    } else if (t == "go") {
        TGeoCode* g = Entrada_Marcada();
        if (!g) return;
        const TGeoCode copia(*g);
        app_.Engine().Moving_Map_Goto_Geocode(copia);
        if (engine) engine->CloseAllPagesButFirst();
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- the new entry -------------------------------------------------------------------------------------

TPageMenuMyDestinationsManagerNew::TPageMenuMyDestinationsManagerNew(TZelnorApp& app, const TGeoCode& l, int modo)
    : TPaginaDestinos(app), lugar(l), modo_(modo) {
    name = "pageMenuMyDestinationsManagerNew";
}

TPageMenuMyDestinationsManagerNew::~TPageMenuMyDestinationsManagerNew() = default;

void TPageMenuMyDestinationsManagerNew::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                             TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuMyDestinationsManagerNew")) return;
    rdbIsHome_ = Busca("rdbIsHome");
    rdbIsOther_ = Busca("rdbIsOther");
    boxName_ = Busca("boxName");
    txtName_ = Busca("txtName");
    btnOk_ = Busca("btnOk");
    btnCancel_ = Busca("btnCancel");
}

bool TPageMenuMyDestinationsManagerNew::Casa_Marcada() const {
    auto* r = dynamic_cast<TPDAUIEngineElementRadioButton*>(rdbIsHome_);
    return r && r->checked;
}

DString TPageMenuMyDestinationsManagerNew::Nombre_Escrito() const {
    DString n = Texto_De(txtName_);
    n.Trim();
    return n;
}

void TPageMenuMyDestinationsManagerNew::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") {
        DString propuesta;
        if (!lugar.calle.IsEmpty()) {
            propuesta = lugar.calle;
            if (lugar.numero > 0) propuesta << ", " << lugar.numero;
            if (!lugar.ciudad.IsEmpty()) propuesta << ", " << lugar.ciudad;
        } else if (!lugar.ciudad.IsEmpty()) {
            propuesta = lugar.ciudad;
        } else {
            propuesta = lugar.nombre_poi;
        }
        if (auto* tb = dynamic_cast<TPDAUIEngineElementTextBox*>(txtName_)) tb->text = propuesta;
        if (auto* r = dynamic_cast<TPDAUIEngineElementRadioButton*>(rdbIsOther_)) r->Select();
    } else if (t == "radioButtonChanged") {
        const bool casa = Casa_Marcada();
        Pon_Visible(boxName_, !casa);
        if (btnOk_) btnOk_->enabled = casa || !Nombre_Escrito().IsEmpty();
        if (!casa && txtName_) SetFocus(txtName_, 1);
        Relayout();
        Invalidate();
    } else if (t == "refreshButtons") {
        if (btnOk_) btnOk_->enabled = Casa_Marcada() || !Nombre_Escrito().IsEmpty();
        Invalidate();
    } else if (t == "ok") {
        es_casa = Casa_Marcada();
        nombre = es_casa ? DString(kNombreCasa) : Nombre_Escrito();
        if (!es_casa && nombre.IsEmpty()) return;
        if (modo_ == kGuarda) {
            DString error;
            if (!Guarda_Destino_Nuevo(app_, engine, tipo_lista_, lugar, es_casa, nombre, error) && engine)
                engine->ShowErrorMessage(error, DString());
        }
        Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
