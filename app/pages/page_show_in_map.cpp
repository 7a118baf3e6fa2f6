#include "app/pages/page_show_in_map.h"

#include "app/controls/gadget_visor2d.h"
#include "app/controls/grafica.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "elements/geocode/geocode.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/menu/menu.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kZoomIn = 101, kZoomOut = 102, kVerElemento = 123, kCursor = 130;

}  // namespace

TGadgetVisor2D* Crea_Visor(TZelnorApp& app, TPDAUIEngineElement* caja, const char* comando, const char* contexto) {
    auto* b = dynamic_cast<TPDAUIEngineElementBox*>(caja);
    if (!b) return nullptr;
    auto* g = new TGadgetVisor2D(app);
    g->name = "gadgetVisor2D";
    g->onCommand = comando;
    if (contexto) g->onContextMenuCommand = contexto;
    g->flex = 1;
    b->AddChild(g, nullptr, nullptr);
    return g;
}

// ---- an element on a map of its own ------------------------------------------------------------------

TPageShowInMap::TPageShowInMap(TZelnorApp& app, TElementoGPS* e)
    : app_(app), elemento_(e), comandas_(std::make_unique<TVectorComandas>()) {
    name = "pageShowInMap";
    if (auto* g = dynamic_cast<TGeoCode*>(e); g && !app_.Engine().IsElementKnown(e)) {
        copia_ = std::make_unique<TGeoCode>(*g);
        elemento_ = copia_.get();
    }
}

// The menu's items point into the command list: the element tree goes first.
TPageShowInMap::~TPageShowInMap() {
    RemoveAllChildren();
}

void TPageShowInMap::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageShowInMap");
    name = "pageShowInMap";
    caja_visor_ = FindElementByName("boxGadgetVisor2D", true);
    zoom_in_ = FindElementByName("btnZoomIn", true);
    zoom_out_ = FindElementByName("btnZoomOut", true);
    cancelar_ = FindElementByName("btnCancel", true);
    menu_ = dynamic_cast<TPDAUIEngineElementMenu*>(FindElementByName("ctmContextMenu", true));
    // A tap on the map raises nothing that acts.
    visor_ = Crea_Visor(app_, caja_visor_, "asd", "showContextMenu");
    TAppEngine& m = app_.Engine();
    m.Estado_Visor(kEstadoMapaPagina);
    m.EjecutaComanda_En(kVerElemento, elemento_, nullptr, -1);
    if (engine && !engine->HasHardwareMouse() && !engine->HasHardwareMouseTouchScreen() && !Cursor())
        Conmuta_Cursor();
    const bool ocultos = Config_LeeBool("Windows", "UIPageMapHideZoomButtons", false);
    Pon_Visible(zoom_in_, !ocultos);
    Pon_Visible(zoom_out_, !ocultos);
}

bool TPageShowInMap::Cursor() {
    return app_.Engine().EstadoComanda(kCursor);
}
void TPageShowInMap::Conmuta_Cursor() {
    app_.Engine().EjecutaComanda(kCursor, nullptr, -1);
}

void TPageShowInMap::Paint(IDC& dc, int x, int y) {
    int marcada = 0;
    bool visible = false, activa = false;
    app_.Engine().Estado_Comanda(kZoomIn, "", marcada, visible, activa);
    if (zoom_in_) zoom_in_->enabled = activa;
    app_.Engine().Estado_Comanda(kZoomOut, "", marcada, visible, activa);
    if (zoom_out_) zoom_out_->enabled = activa;
    TPDAUIEngineElementPage::Paint(dc, x, y);
    // The map view has its size only now: the element is brought into view once more.
    if (zoom_pendiente_) {
        zoom_pendiente_ = 0;
        app_.Engine().EjecutaComanda_En(kVerElemento, elemento_, nullptr, -1);
    }
}

bool TPageShowInMap::OnMouseWheel(int x, int y, int delta) {
    if (popups.Num_Elem() > 0 || !visor_) return false;
    return visor_->OnMouseWheel(x, y, delta);
}

bool TPageShowInMap::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (key == 13 && !Cursor()) {
        Conmuta_Cursor();
        handled = true;
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

// Closed with the main map back, and the properties request answered unless respuesta is -1.
void TPageShowInMap::Cierra(int resultado, int respuesta) {
    Close(resultado);
    app_.Engine().Estado_Visor(kEstadoMapaPrincipal);
    if (respuesta >= 0) app_.Engine().EndProperties(elemento_, respuesta);
}

void TPageShowInMap::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    TAppEngine& m = app_.Engine();
    if (t == "load") {
    } else if (t == "zoomIn" || t == "zoomOut") {
        app_.ExecuteUICommand(t == "zoomIn" ? kZoomIn : kZoomOut, nullptr, c.elapsed, DString());
        Invalidate();
    } else if (t == "showContextMenu") {
        if (!menu_) return;
        comandas_->Vacia();
        m.Menu_Contextual_Mapa(*comandas_);
        menu_->RemoveAllChildren();
        app_.BuildCommandItems(menu_, *comandas_, 0, "menuItemClicked", 0, 0, DString(), false);
        if (menu_->CountVisibleChildren() == 0) return;
        m.PauseMovingMapCentering(true);
        // At the viewer's current point: the screen point the press left there.
        const TPointIG punto = m.Punto_Cursor();
        menu_->Popup(punto.x, punto.y, "showContextMenuEnd");
    } else if (t == "showContextMenuEnd") {
        m.PauseMovingMapCentering(false);
    } else if (t == "menuItemClicked") {
        auto* mi = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        TItemComanda* it = mi ? mi->commandItem : nullptr;
        if (!it) return;
        TPDAUIEngineCommand fin(this, "menuItemClickedEnd", it);
        TUIArg arg;
        arg.text = mi->text3;
        arg.value = mi->value2;
        fin.handled = app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro, arg);
        if (engine && !engine->shuttingDown && fin.handled) Invalidate();
    } else if (t == "menuItemClickedEnd") {
        if (c.handled) Invalidate();
        c.handled = true;
    } else if (t == "gotoMap") {
        m.Estado_Visor(kEstadoMapaPrincipal);
        if (engine) engine->CloseAllPagesButFirst();
        m.EndProperties(elemento_, 2);
    } else if (t == "ok") {
        Cierra(1, -1);
    } else if (t == "cancel") {
        if (Cursor()) Conmuta_Cursor();
        else Cierra(0, 0);
    } else {
        c.handled = false;
    }
}

// ---- where I am ------------------------------------------------------------------------------------------

TPageWhereIAm::TPageWhereIAm(TZelnorApp& app) : app_(app) { name = "pageWhereIAm"; }

TPageWhereIAm::~TPageWhereIAm() {
    if (estado_puesto_) app_.Engine().Estado_Visor(kEstadoMapaPrincipal);
}

void TPageWhereIAm::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                         TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageWhereIAm");
    name = "pageWhereIAm";
    caja_visor_ = FindElementByName("boxVisor2D", true);
    direccion_ = FindElementByName("lblCurrentAddress", true);
    coordenadas_ = FindElementByName("lblCoordinates", true);
    visor_ = Crea_Visor(app_, caja_visor_, "coordSelected", nullptr);
    app_.Engine().Estado_Visor(kEstadoMapaPagina);
    estado_puesto_ = true;
}

void TPageWhereIAm::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
        TGeoCode g;
        if (!app_.Engine().Geocode(g, 0)) return;
        DString corto;
        g.A_StrTot(corto, false);
        Pon_Texto(coordenadas_, corto);
        if (direccion_) direccion_->label << g.pais << g.ciudad << g.calle;
    } else if (c.command == "cancel") {
        // The main map comes back when the page closes, not when it is deleted.
        app_.Engine().Estado_Visor(kEstadoMapaPrincipal);
        estado_puesto_ = false;
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- a track's profile graph -------------------------------------------------------------------------------

TPageTrackGraph::TPageTrackGraph(TZelnorApp& app, TTrackRutaBase* track) : app_(app), track_(track) {
    name = "pageTrackGraph";
}

void TPageTrackGraph::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageTrackGraph");
    name = "pageTrackGraph";
    titulo_ = FindElementByName("lblTitle", true);
    caja_ = FindElementByName("boxContainer", true);
    if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(caja_)) {
        auto* g = new TUserControlGraph(app_, TUserControlGraph::kTrack, track_, mostrar_);
        g->flex = 1;
        b->AddChild(g, nullptr, nullptr);
    }
}

void TPageTrackGraph::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
    } else if (c.command == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
