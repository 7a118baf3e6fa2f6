/*
 * Shows a command list as a menu page, runs the chosen item through the dispatcher and then
 * closes. The item being run is remembered by pointer and by key, because the menus can be read
 * again while its command runs; the reload rebuilds the menu and looks the item up in the new list
 * by its key. Cancelling closes with 0, the other ways out with 1.
 */
#include "app/pages/page_map_toolbar.h"

#include "app/shell/zelnor_app.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/menu/menu.h"
#include "ui/engine/engine/ui_engine.h"

namespace {
constexpr int kSalir = 506;
}

TPageMapToolbar::TPageMapToolbar(TZelnorApp& app, TVectorComandas& lista) : app_(app), lista_(lista) {
    name = "pageMapToolbar";
}

TPageMapToolbar::~TPageMapToolbar() {
    RemoveAllChildren();
}

void TPageMapToolbar::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // A call with a node or stream is left to the base class; only a call with neither loads the
    // named layout and fills the menu.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageMapToolbar");
    name = "pageMapToolbar";
    titulo_ = FindElementByName("lblTitle", true);
    menu_ = dynamic_cast<TPDAUIEngineElementMenu*>(FindElementByName("mnuMenu", true));
    cancelar_ = FindElementByName("btnCancel", true);
    if (menu_) app_.BuildCommandItems(menu_, lista_, 0, "menuItemClicked", 0, 0, DString(), false);
}

void TPageMapToolbar::Menus_Recargados() {
    if (!menu_) return;
    // The focus keeps its row: the element it was on goes with the old items.
    int foco = -1;
    for (int i = 0; i < menu_->GetNumChildren(); ++i)
        if (menu_->GetChildAt(i) == focused) foco = i;
    menu_->RemoveAllChildren();
    app_.BuildCommandItems(menu_, lista_, 0, "menuItemClicked", 0, 0, DString(), false);
    // A shorter menu can lack the old row: row 5 of a menu now holding 4 items fails the test, as
    // does -1 when no item had the focus, and the menu itself takes it.
    if (foco >= 0 && foco < menu_->GetNumChildren())
        SetFocus(menu_->GetChildAt(foco), 0);
    else
        SetFocus(menu_, 0);
    if (pendiente_) {
        TItemComanda* nuevo = Busca_Clave(&lista_, clave_pendiente_);
        // Needs the old pointer as well as the new one, so pendiente_ is replaced only afterwards.
        Renueva_Pendientes(engine, this, pendiente_, this, nuevo);
        pendiente_ = nuevo;
    }
    Relayout();
    Invalidate();
}

void TPageMapToolbar::Fin_Elegido(TPDAUIEngineCommand& c) {
    TPDAUIEngineCommand r(this, "refreshMenuItems");
    OnCommand(r);
    if (c.item && c.handled) {
        Relayout();
        Invalidate();
    }
    Close(1);
}

void TPageMapToolbar::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // The record's handled flag arrives as the dispatcher's result.
    const bool resultado = c.handled;
    c.handled = true;
    if (t == "load") {
        if (menu_) SetFocus(menu_, 0);
    } else if (t == "menuItemClicked") {
        auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        TItemComanda* it = m ? m->commandItem : nullptr;
        if (!it) return;
        TPDAUIEngineCommand fin(this, "menuItemClickedEnd", it);
        TUIArg arg;
        arg.text = m->text3;
        arg.value = m->value2;
        // Recorded before the dispatch, since a menu reload during the call looks for the item
        // here.
        pendiente_ = it;
        clave_pendiente_ = Clave_De(*it);
        app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro, arg);
        // A reload during the call may have replaced the item, so the record takes the current one
        // instead of the old pointer.
        fin.item = pendiente_;
        Fin_Elegido(fin);
    } else if (t == "menuItemClickedEnd") {
        // Fin_Elegido reads the dispatcher's result from this flag, which was overwritten above.
        c.handled = resultado;
        Fin_Elegido(c);
        c.handled = true;
    } else if (t == "refreshMenuItems") {
        bool cambiado = false;
        if (menu_) app_.BuildRecentFilesMenu(menu_, cambiado);
        if (cambiado) {
            Relayout();
            Invalidate();
        }
    } else if (t == kMenusRecargados) {
        Menus_Recargados();
    } else if (t == "quorvEngine_datosModificados") {
        Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else if (c.item) {
        if (resultado) {
            if (engine && engine->shuttingDown) {
                Close(1);
            } else if (c.item->comanda == kSalir) {
                // A refusal leaves the page open and requests no exit.
                if (app_.Engine().PreparaCierre()) {
                    app_.Engine().Log("----> SHUTDOWN TPageContextMenu::OnLoad");
                    app_.RequestExit();
                    Close(1);
                }
            } else {
                Close(1);
            }
        }
        if (engine && engine->NumPages() > 1) {
            TPDAUIEngineElementPage* abajo = engine->PageAt(engine->NumPages() - 2);
            if (abajo && abajo != this) abajo->OnCommand(c);
        }
        // The page below may have cleared the flag for a command it does not know.
        c.handled = true;
    } else {
        c.handled = false;
    }
}
