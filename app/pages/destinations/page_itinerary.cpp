#include "app/pages/destinations/page_itinerary.h"

#include "app/dialogs/page_message_box.h"
#include "app/pages/destinations/destinos_comun.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "elements/geocode/lista_geocodes.h"
#include "ui/elements/repeater/repeater.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kComandaVerEnMapa = 157;
constexpr int kTiempoSinCalcular = -1;
constexpr int kTiempoSinRuta = -2;

TPDAUIEngineElement* Hijo(TPDAUIEngineElement* item, const char* nombre) {
    auto* b = dynamic_cast<TPDAUIEngineElementBox*>(item);
    return b ? b->FindElementByName(nombre, false) : nullptr;
}

void Pon(TPDAUIEngineElement* e, DString texto) {
    texto.Trim();
    if (e) e->label = texto;
}

void Activa(TPDAUIEngineElement* e, bool si) {
    if (e) e->enabled = si;
}

}  // namespace

TPageMenuItinerary::TPageMenuItinerary(TZelnorApp& app) : TPaginaDestinos(app) {
    name = "pageMenuItinerary";
}

TPageMenuItinerary::~TPageMenuItinerary() = default;

TListaGeoCodes* TPageMenuItinerary::Lista() {
    return app_.Engine().GetMyDestinations(tipo_lista_);
}

void TPageMenuItinerary::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                              TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuItinerary")) return;
    lblTitle_ = Busca("lblTitle");
    btnAdd_ = Busca("btnAdd");
    btnGo_ = Busca("btnGo");
    btnCancel_ = Busca("btnCancel");
    btnZoom_ = Busca("btnZoom");
    btnRemove_ = Busca("btnRemove");
    rptRepeater_ = dynamic_cast<TPDAUIEngineElementRepeater*>(Busca("rptRepeater"));
    if (TPDAUIEngineElement* t = Busca("rpiRepeaterItem"); t && rptRepeater_) {
        plantilla_.reset(t->Clone());
        rptRepeater_->RemoveChild(t);
    }
    Rellena(-1);
    timerInterval = kRefresco;
    StartTimer();
}

void TPageMenuItinerary::Textos_Parada(TPDAUIEngine* e, TListaGeoCodes& l, int i, DString& titulo,
                                        DString& descripcion, DString& distancia) {
    TGeoCode* g = l.GeoCode(i);
    titulo = descripcion = distancia = "";
    if (!g) return;
    if (g->tipo_geocode == kGeoCodeCasa) {
        titulo = e ? e->TranslateText(DString("{R109}")) : DString("{R109}");
    } else {
        titulo << (i + 1) << " " << g->nombre_lugar;
        titulo.Trim();
        if (!g->ciudad.IsEmpty()) titulo << " " << g->ciudad;
    }
    if (!g->ciudad.IsEmpty()) {
        descripcion << " " << g->calle;
        if (g->numero > 0) descripcion << ", " << g->numero;
    } else if (!g->nombre_poi.IsEmpty()) {
        descripcion << " " << g->nombre_poi;
    }
    DString d, t;
    l.FormateaDistancia(i, d);
    if (g->tiempo == kTiempoSinCalcular) {
        distancia << " " << (e ? e->TranslateText(DString("{H344}")) : DString("{H344}")) << " " << d;
    } else if (g->tiempo == kTiempoSinRuta) {
        distancia << " " << (e ? e->TranslateText(DString("{H345}")) : DString("{H345}")) << " ";
    } else {
        l.FormateaTiempo(i, t);
        distancia << " " << d << ", " << t;
    }
    titulo.Trim();
    descripcion.Trim();
    distancia.Trim();
}

int TPageMenuItinerary::Seleccion() const {
    return rptRepeater_ ? rptRepeater_->GetSelectedIndex() : -1;
}

void TPageMenuItinerary::Rellena(int seleccion) {
    if (!rptRepeater_ || !plantilla_) return;
    int pos = 0, ext = 0;
    bool vis = false;
    rptRepeater_->GetVScroll(pos, ext, vis);
    rptRepeater_->RemoveAllChildren();
    rptRepeater_->selectedIndex = -1;
    if (TListaGeoCodes* l = Lista()) {
        for (int i = 0; i < l->Num_GeoCodes(); ++i) {
            TPDAUIEngineElement* item = plantilla_->Clone();
            if (!item) continue;
            item->id = i;
            item->visible = true;
            DString titulo, descripcion, distancia;
            Textos_Parada(engine, *l, i, titulo, descripcion, distancia);
            TPDAUIEngineElement* lt = Hijo(item, "lblElementTitle");
            Pon(lt, titulo);
            if (lt) lt->imageBitmap = l->GeoCode(i)->CalculaSimbolo();
            Pon(Hijo(item, "lblElementDescription"), descripcion);
            Pon(Hijo(item, "lblElementDistance"), distancia);
            if (TPDAUIEngineElement* b = Hijo(item, "btnMoveUp")) b->id = i;
            if (TPDAUIEngineElement* b = Hijo(item, "btnMoveDown")) b->id = i;
            rptRepeater_->AddChild(item, nullptr, nullptr);
            item->ResolveFont();
        }
    }
    rptRepeater_->SetSelectedIndex(seleccion);
    RaiseCommand("refreshButtons", 0, 0, false);
    Relayout();
    rptRepeater_->SetVScrollPosition(pos);
    Invalidate();
}

void TPageMenuItinerary::OnTimer() {
    Rellena(Seleccion());
}

void TPageMenuItinerary::Informa(const DString& error) {
    app_.ShowMessageBox(error.c_str(), lblTitle_ ? lblTitle_->label.c_str() : "", 4096, 0, nullptr, nullptr);
}

bool TPageMenuItinerary::Guarda_Y_Recalcula() {
    DString error;
    if (app_.Engine().SaveMyDestinations(tipo_lista_, error)) app_.Engine().RefreshItinerary(false, error);
    else if (error.IsEmpty()) error = "?";
    if (error.IsEmpty()) return true;
    Informa(error);
    return false;
}

void TPageMenuItinerary::OnCommand(TPDAUIEngineCommand& c) {
    const bool resultado = c.handled;
    c.handled = true;
    const DString& t = c.command;
    TListaGeoCodes* l = Lista();
    const int n = l ? l->Num_GeoCodes() : 0;
    if (t == "load") return;
    if (t == "refreshButtons") {
        const bool hay = n > 0;
        Activa(btnAdd_, true);
        Activa(btnGo_, hay);
        Activa(btnRemove_, hay && Seleccion() >= 0);
        Activa(btnZoom_, hay);
        for (int i = 0; rptRepeater_ && i < rptRepeater_->children.Num_Elem(); ++i) {
            TPDAUIEngineElement* item = rptRepeater_->children.Elem(i);
            Activa(Hijo(item, "btnMoveUp"), i > 0);
            Activa(Hijo(item, "btnMoveDown"), i < n - 1);
        }
        Invalidate();
    } else if (t == "refresh" || t == "quorvEngine_datosModificados") {
        Rellena(-1);
    } else if (t == "add") {
        // Hide-current (bit 1): the stops start from the present position anyway.
        TPDAUIEngineElementPage* p =
            app_.Factory().Destino(app_, "TPageChooseLocation", DString(), 2, DString());
        if (!p) return;
        p->endCommand.command = "addEnd";
        if (engine) engine->ShowPage(p, nullptr);
    } else if (t == "addEnd") {
        TGeoCode lugar;
        if (!resultado || !l || !app_.Factory().Lugar_Elegido(dynamic_cast<TPDAUIEngineElementPage*>(c.sender), lugar))
            return;
        // A place whose position cannot be worked out is no stop to drive to.
        if (!app_.Engine().ReCalcula_Coord_Geocode(lugar)) return;
        l->geocodes.Inserta(new TGeoCode(lugar));
        DString error;
        app_.Engine().RefreshItinerary(false, error);
        if (!error.IsEmpty()) {
            Informa(error);
            return;
        }
        Rellena(l->Num_GeoCodes() - 1);
    } else if (t == "delete") {
        if (Seleccion() < 0) return;
        app_.ShowMessageBox("{R150}", lblTitle_ ? lblTitle_->label.c_str() : "", 4100, 0, nullptr, "deleteEnd");
    } else if (t == "deleteEnd") {
        auto* caja = dynamic_cast<TPageMessageBox*>(c.sender);
        const int i = Seleccion();
        if (!caja || caja->answer != TPageMessageBox::kSi || !l || i < 0 || i >= n) return;
        l->geocodes.Elimina(i);
        if (Guarda_Y_Recalcula()) Rellena(i < l->Num_GeoCodes() ? i : l->Num_GeoCodes() - 1);
    } else if (t == "moveUp" || t == "moveDown") {
        const int i = c.sender ? c.sender->id : -1;
        const int j = t == "moveUp" ? i - 1 : i + 1;
        if (!l || i < 0 || i >= n || j < 0 || j >= n) return;
        l->geocodes.Mueve(i, j);
        if (Guarda_Y_Recalcula()) Rellena(j);
    } else if (t == "zoom") {
        const int i = Seleccion();
        if (!l || !l->GeoCode(i)) return;
        // The hub's slot points at a copy only while the command runs: the map page copies a
        // geocode the hub does not know, and the slot is cleared before the copy goes.
        auto copia = std::make_unique<TGeoCode>(*l->GeoCode(i));
        app_.Engine().Pon_Elemento_Actual(copia.get());
        app_.ExecuteUICommand(kComandaVerEnMapa, nullptr, -1, DString());
        app_.Engine().Pon_Elemento_Actual(nullptr);
    } else if (t == "go") {
        DString error;
        app_.Engine().RefreshItinerary(true, error);
        if (!error.IsEmpty()) {
            Informa(error);
            return;
        }
        app_.Engine().Moving_Map_Goto_Itinerary();
        if (engine) engine->CloseAllPagesButFirst();
    } else if (t == "cancel") {
        DString error;
        app_.Engine().RefreshItinerary(true, error);
        Close(0);
    } else {
        c.handled = false;
    }
}
