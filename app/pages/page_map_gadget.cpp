#include "app/pages/page_map_gadget.h"

#include "app/controls/gadget_visor2d.h"
#include "app/shell/zelnor_app.h"
#include "ui/engine/engine/ui_engine.h"

namespace {
constexpr int kComandaSalir = 506;
}

TPageMapGadget::TPageMapGadget(TZelnorApp& app) : app_(app) {
    name = "pageMap";
}

void TPageMapGadget::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
    name = "pageMap";
    gadget_ = nullptr;
    // A reload detaches the children: the gadget is made again each time.
    auto* g = new TGadgetVisor2D(app_);
    g->name = "gadgetVisor2D";
    g->flex = 1;
    g->onContextMenuCommand = "showGadgetVisor2DContextMenu";
    AddChild(g, nullptr, nullptr);
    gadget_ = g;
}

void TPageMapGadget::RefreshControls() {
    Invalidate();
}

bool TPageMapGadget::OnMouseWheel(int x, int y, int delta) {
    if (gadget_) return gadget_->OnMouseWheel(x - gadget_->left, y - gadget_->top, delta);
    return false;
}

void TPageMapGadget::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "WM_CLOSE") {
        app_.Engine().SetVideoPowerOnIfOff();
        app_.ExecuteUICommand(kComandaSalir, nullptr, -1, DString());
    } else if (c.command == "WM_KVX_RELOADMENU") {
        app_.Engine().ReloadMenus();
    } else if (c.command == "refresh" || c.command == "quorvEngine_datosModificados" ||
               c.command == "WM_ACTU_FRAME_GRAFICAS" || c.command == "WM_ACTU_PINTA_POLIVALENTE") {
        RefreshControls();
    } else if (c.command == "WM_CANCEL_MOVINGMAP_DEMO") {
        Invalidate();
    } else {
        c.handled = false;
    }
}
