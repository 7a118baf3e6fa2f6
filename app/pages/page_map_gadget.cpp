/*
 * Builds its page in code from one map view and a context menu. Commands enter through OnCommand:
 * a request for the menu fills it afresh from the engine and pops it up, a chosen item goes to the
 * application's dispatcher, and an accepted result repaints the page. Centring of the moving map
 * is paused when the menu pops up and resumed by the menu's end command.
 */
#include "app/pages/page_map_gadget.h"

#include "app/controls/gadget_visor2d.h"
#include "app/shell/zelnor_app.h"
#include "settings/config/config.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/menu/menu.h"
#include "ui/engine/engine/ui_engine.h"

namespace {
constexpr int kComandaSalir = 506;
}

TPageMapGadget::TPageMapGadget(TZelnorApp& app) : app_(app), comandas_(std::make_unique<TVectorComandas>()) {
    name = "pageMap";
}

// The menu's items point into the command list: the element tree goes first.
TPageMapGadget::~TPageMapGadget() {
    RemoveAllChildren();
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
    // The context menu in the skin's readable size, on the 4-pixel step.
    auto* m = new TPDAUIEngineElementMenu();
    m->name = "menuContextMenu";
    m->visible = false;
    m->font.size = 16;
    m->padding.left = m->padding.right = m->padding.top = m->padding.bottom = 4;
    m->minimumWidth = 160;
    AddChild(m, nullptr, nullptr);
    menu_ = m;
}

void TPageMapGadget::Muestra_Menu_Contextual(int x, int y) {
    if (!menu_ || !Config_LeeBool("Windows", "UIPageMapCanShowContextMenu", true)) return;
    // Old items go before the list they point into is emptied; the other way round they would hold
    // dangling pointers for a moment.
    menu_->RemoveAllChildren();
    comandas_->Vacia();
    app_.Engine().Menu_Contextual_Mapa(*comandas_);
    app_.BuildCommandItems(menu_, *comandas_, 0, "menuItemClicked", 0, 0, DString(), false);
    for (int i = 0; i < menu_->GetNumChildren(); ++i) menu_->GetChildAt(i)->minimumHeight = 40;
    // Leaving here, before the pause, matters: with no menu popped up, no end command would come
    // to resume the centring.
    if (menu_->CountVisibleChildren() == 0) return;
    app_.Engine().PauseMovingMapCentering(true);
    menu_->Popup(x, y, "showGadgetVisor2DContextMenuEnd");
}

// A menu item was chosen: its command goes to the dispatcher, whose answer comes back as the close
// command carrying the item.
void TPageMapGadget::Elegido(TPDAUIEngineCommand& c) {
    auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
    TItemComanda* it = m ? m->commandItem : nullptr;
    if (!it) return;
    // The close record is a local passed to the dispatcher by address, so Fin_Elegido can judge
    // the result as soon as the call returns.
    TPDAUIEngineCommand fin(m, "menuItemClickedEnd", it);
    TUIArg arg;
    arg.text = m->text3;
    arg.value = m->value2;
    app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro, arg);
    Fin_Elegido(fin);
}

void TPageMapGadget::Fin_Elegido(TPDAUIEngineCommand& c) {
    if (!c.item || !c.handled) return;
    // The program is ending: its loop returns.
    if (engine && engine->shuttingDown) return;
    RefreshControls();
}

void TPageMapGadget::RefreshControls() {
    Invalidate();
}

bool TPageMapGadget::OnMouseWheel(int x, int y, int delta) {
    // The wheel position is made relative to the gadget: with the gadget at left 10, x 50 becomes
    // 40.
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
    } else if (c.command == "showGadgetVisor2DContextMenu" || c.command == "showContextMenu") {
        // A press sent by the gadget is relative to it, so its screen corner is added: with the
        // corner at 20, x 100 pops up at 120. Positions from other senders are taken as they are.
        const int dx = gadget_ && c.sender == gadget_ ? gadget_->screenRect.left : 0;
        const int dy = gadget_ && c.sender == gadget_ ? gadget_->screenRect.top : 0;
        Muestra_Menu_Contextual(c.x + dx, c.y + dy);
    } else if (c.command == "showGadgetVisor2DContextMenuEnd") {
        app_.Engine().PauseMovingMapCentering(false);
    } else if (c.command == "menuItemClicked") {
        Elegido(c);
    } else if (c.command == "menuItemClickedEnd") {
        Fin_Elegido(c);
    } else if (c.command == "WM_CANCEL_MOVINGMAP_DEMO") {
        Invalidate();
    } else {
        // Clears the flag set at the top, so the caller learns that the command was not known
        // here.
        c.handled = false;
    }
}
