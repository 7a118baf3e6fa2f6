#include "app/pages/destinations/page_choose_with_map.h"

#include "app/controls/gadget_visor2d.h"
#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/elementos_pagina.h"
#include "app/pages/page_show_in_map.h"
#include "app/shell/app_engine.h"
#include "app/shell/zelnor_app.h"
#include "platform/window/mensajes.h"
#include "settings/config/config.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kZoomIn = 101, kZoomOut = 102, kCursorTeclas = 130;

}  // namespace

TPageMenuChooseWithMap::TPageMenuChooseWithMap(TZelnorApp& app, const DString& titulo, int modo)
    : TPaginaDestinos(app), titulo_(titulo), modo_(modo) {
    name = "pageMenuChooseWithMap";
}

TPageMenuChooseWithMap::~TPageMenuChooseWithMap() {
    if (estado_puesto_) app_.Engine().Estado_Visor(kEstadoMapaPrincipal);
}

void TPageMenuChooseWithMap::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                  TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuChooseWithMap")) return;
    boxGadgetVisor2D_ = Busca("boxGadgetVisor2D");
    lblTitle_ = Busca("lblTitle");
    lblPosition_ = Busca("lblPosition");
    btnZoomIn_ = Busca("btnZoomIn");
    btnZoomOut_ = Busca("btnZoomOut");
    btnOk_ = Busca("btnOk");
    btnCancel_ = Busca("btnCancel");
    visor_ = Crea_Visor(app_, boxGadgetVisor2D_, "coordSelected", nullptr);
    if (btnOk_) btnOk_->enabled = false;
    if (!titulo_.IsEmpty()) Pon_Texto(lblTitle_, titulo_);
    // In bearing mode the bearing can be taken without a tap.
    app_.Engine().Estado_Visor(modo_ == kRumbo ? kEstadoRumbo : kEstadoElige);
    estado_puesto_ = true;
    if (modo_ == kRumbo && btnOk_) btnOk_->enabled = true;
    // Only without a pointing device does the key cursor come on by itself.
    if (e && !e->HasHardwareMouse() && !e->HasHardwareMouseTouchScreen() && !Cursor()) Conmuta_Cursor();
    const bool ocultos = Config_LeeBool("Windows", "UIPageMapHideZoomButtons", false);
    Pon_Visible(btnZoomIn_, !ocultos);
    Pon_Visible(btnZoomOut_, !ocultos);
}

bool TPageMenuChooseWithMap::Cursor() {
    return app_.Engine().EstadoComanda(kCursorTeclas);
}

void TPageMenuChooseWithMap::Conmuta_Cursor() {
    app_.Engine().EjecutaComanda(kCursorTeclas, nullptr, -1);
}

void TPageMenuChooseWithMap::Paint(IDC& dc, int x, int y) {
    int marcada = 0;
    bool visible = true, activa = true;
    app_.Engine().Estado_Comanda(kZoomIn, nullptr, marcada, visible, activa);
    if (btnZoomIn_) btnZoomIn_->enabled = activa;
    activa = true;
    app_.Engine().Estado_Comanda(kZoomOut, nullptr, marcada, visible, activa);
    if (btnZoomOut_) btnZoomOut_->enabled = activa;
    TPDAUIEngineElementPage::Paint(dc, x, y);
}

bool TPageMenuChooseWithMap::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (key == plat::VK_RETURN) {
        if (Cursor())
            RaiseCommand("coordSelected", 0, 0, false);
        else
            Conmuta_Cursor();
        handled = true;
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

bool TPageMenuChooseWithMap::OnMouseWheel(int x, int y, int delta) {
    return visor_ ? visor_->OnMouseWheel(x, y, delta) : TPDAUIEngineElementPage::OnMouseWheel(x, y, delta);
}

void TPageMenuChooseWithMap::Cierra(int resultado) {
    app_.Engine().Estado_Visor(kEstadoMapaPrincipal);
    estado_puesto_ = false;
    Close(resultado);
}

void TPageMenuChooseWithMap::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") return;
    if (t == "zoomIn" || t == "zoomOut") {
        app_.ExecuteUICommand(t == "zoomIn" ? kZoomIn : kZoomOut, nullptr, -1, DString());
        Invalidate();
    } else if (t == "coordSelected") {
        if (modo_ == kRumbo) {
            if (btnOk_) btnOk_->enabled = true;
            if (lblPosition_) lblPosition_->Invalidate();
            return;
        }
        TGeoCode g;
        if (!app_.Engine().GetSelectedPos(g)) {
            hay_elegido = false;
            if (btnOk_) btnOk_->enabled = false;
            Invalidate();
            return;
        }
        elegido = g;
        DString texto = g.calle;
        if (g.numero != -1) texto << ", " << g.numero;
        const bool antes = lblPosition_ && lblPosition_->visible;
        const bool ahora = !g.calle.IsEmpty() && g.calle != "...";
        Pon_Texto(lblPosition_, texto);
        Pon_Visible(lblPosition_, ahora);
        if (antes != ahora && lblPosition_ && lblPosition_->parent) lblPosition_->parent->Relayout();
        if (btnOk_) btnOk_->enabled = true;
        Invalidate();
    } else if (t == "ok") {
        if (!btnOk_ || !btnOk_->enabled) return;
        elegido.tipo_geocode = 2;
        if (modo_ == kRumbo) {
            double v = 0;
            app_.Engine().Campo_Global(kCampoRumbo, v);
            rumbo = static_cast<int>(v);
        } else if (modo_ == kNavega) {
            app_.Engine().Moving_Map_Goto_Geocode(elegido);
        } else if (modo_ == kCasa) {
            app_.Engine().SetHomePosition(elegido, true);
        }
        hay_elegido = true;
        Cierra(1);
    } else if (t == "cancel") {
        if (Cursor()) {
            Conmuta_Cursor();
            return;
        }
        hay_elegido = false;
        Cierra(0);
    } else {
        c.handled = false;
    }
}
