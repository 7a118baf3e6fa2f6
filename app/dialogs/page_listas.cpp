#include "app/dialogs/page_listas.h"

#include "app/shell/zelnor_app.h"
#include "elements/campos/val_campo.h"
#include "elements/model/elemento_gps.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/commands/comandas.h"
#include "settings/fields/campos.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kSalir = 506;

// The element a row stands for.
TElementoGPS* Elemento_Fila(TPDAUIEngineElementListBox* l) {
    if (!l) return nullptr;
    const TPDAUIEngineElementListBox::ListBoxItem* it = l->Item(l->selectedIndex);
    return it ? static_cast<TElementoGPS*>(it->data) : nullptr;
}

}  // namespace

// ---- the element list --------------------------------------------------------------------------------

TPageListas::TPageListas(TZelnorApp& app, TElementoGPS* elemento, int tipo_menu, int flags)
    : element(elemento), listFlags(flags), menuKind(tipo_menu), app_(app) {
    name = "pageListas";
}

TPageListas::~TPageListas() = default;

void TPageListas::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageListas");
    name = "pageListas";
    lblTitle_ = FindElementByName("lblTitle", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    ctmContextMenu_ = dynamic_cast<TPDAUIEngineElementMenu*>(FindElementByName("ctmContextMenu", true));
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!lblTitle_ || !lstItems_ || !ctmContextMenu_ || !btnCancel_)
        std::abort();  // the skin's layout is wrong
    ctmContextMenu_->visible = false;
    TranslateLabel();
    RebuildList();
    if (lstItems_->NumItems() == 0 && focusFirstOnShow) SetFocus(btnCancel_, 1);
}

void TPageListas::Fila(TElementoGPS& hijo, TPDAUIEngineElementListBox::ListBoxItem& item,
                       std::map<std::string, TDibIG*>& skin) {
    int indice = -1;
    TStringNomFitx fichero;
    TDibIGyMask* icono = hijo.GetIcon(indice, fichero);
    if (indice >= 0) {
        item.image = resourceManager.GetBitmapCell(DString("toolbar_quorv_zl2"), indice, 32, 32, false);
    } else if (*fichero.nom_total()) {
        // A miss is looked for on disk: once for each file.
        auto [it, nuevo] = skin.try_emplace(fichero.nom_total(), nullptr);
        if (nuevo) it->second = resourceManager.GetBitmap(DString(fichero.nom_total()));
        item.image = it->second;
    }
    // An element's own picture (a waypoint's symbol file) when the skin has none of that name.
    if (!item.image && icono && icono->Width() > 0) item.image = &icono->Dib();
    TCampos campos;
    hijo.Obten_Campos_Listas(campos);
    for (int i = 0; i < campos.Numero(); ++i) {
        TValCampo v;
        if (!hijo.Retorna_Val_Campo_Global1(campos[i].id, v, false, true)) v.texto = DString();
        if (i == 0) {
            item.label = v.texto;
        } else if (i == 1) {
            item.description = v.texto;
        } else {
            item.description << ", " << v.texto;
        }
    }
    item.hasDescription = !item.description.IsEmpty();
    item.data = &hijo;
}

void TPageListas::RebuildList() {
    children.Vacia();
    if (element) element->ObtenHijos_Adv(children, nullptr);
    DString titulo;
    if (element) element->Nom__Elemento(titulo);
    lblTitle_->label = titulo;
    lstItems_->ClearItems();
    if (listFlags >= 0 && listFlags <= 3) btnCancel_->visible = true;
    std::map<std::string, TDibIG*> skin;
    for (int i = 0; i < children.Num_Elem(); ++i) {
        TElementoGPS* hijo = children.Elem(i);
        if (!hijo) continue;
        TPDAUIEngineElementListBox::ListBoxItem item;
        Fila(*hijo, item, skin);
        lstItems_->InsertItem(&item);
    }
    // Two lines a row only when some row has a second line.
    lstItems_->showDescription = false;
    for (int i = 0; i < lstItems_->NumItems(); ++i)
        if (lstItems_->Item(i)->hasDescription) lstItems_->showDescription = true;
    if (lstItems_->NumItems() > 0) {
        lstItems_->selectedIndex = 0;
        lstItems_->EnsureVisible(0);
        SetFocus(lstItems_, 1);
    }
    Relayout();
    Invalidate();
}

void TPageListas::Termina(int resultado, TElementoGPS* elegido, int cierre) {
    if (!contestada_) app_.Engine().EndLists(element, resultado, elegido);
    contestada_ = true;
    Close(cierre);
}

void TPageListas::ShowContextMenu(int x, int y) {
    TElementoGPS* e = element;
    if (lstItems_->Item(lstItems_->selectedIndex)) {
        e = Elemento_Fila(lstItems_);
        // A row whose element the engine no longer holds: the list is stale.
        if (e && !app_.Engine().IsElementKnown(e)) {
            RebuildList();
            return;
        }
        if (e) app_.Engine().Pon_Elemento_Actual(e);
    } else if (e) {
        app_.Engine().Pon_Elemento_Actual(e);
    }
    comandas_.Vacia();
    app_.Engine().Menu_Contextual_Lista(menuKind, e, comandas_);
    ctmContextMenu_->RemoveAllChildren();
    app_.BuildCommandItems(ctmContextMenu_, comandas_, 0, "menuItemClicked", 0, 0, DString(), false);
    // Rows a finger can hit, as tall as the list's own.
    for (int i = 0; i < ctmContextMenu_->GetNumChildren(); ++i)
        if (auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(ctmContextMenu_->GetChildAt(i))) {
            m->minimumHeight = lstItems_->ItemHeight();
            m->padding.left = m->padding.right = lstItems_->paddingItem.left;
        }
    if (ctmContextMenu_->GetNumChildren() > 0) ctmContextMenu_->Popup(x, y, "");
}

void TPageListas::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // A returning command record carries the command's result in its handled byte.
    const bool resultado = c.handled;
    c.handled = true;
    if (t == "load") {
    } else if (t == "listBoxElementSelected") {
        if (!lstItems_->Item(lstItems_->selectedIndex) || listFlags == kExplora) {
            TPDAUIEngineCommand m(this, "showContextMenu", c.x, c.y);
            OnCommand(m);
        } else if (listFlags >= 1 && listFlags <= 3) {
            TElementoGPS* e = Elemento_Fila(lstItems_);
            // The pick answers only with an element the engine still holds.
            if (e && app_.Engine().IsElementKnown(e))
                Termina(1, e, 1);
            else
                Termina(0, nullptr, 0);
        }
    } else if (t == "showContextMenu") {
        ShowContextMenu(c.x, c.y);
    } else if (t == "menuItemClicked") {
        auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        TItemComanda* it = m ? m->commandItem : nullptr;
        if (!it) return;
        TPDAUIEngineCommand fin(m, "menuItemClickedEnd", it);
        app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro);
        OnCommand(fin);
    } else if (t == "menuItemClickedEnd") {
        if (!resultado || !c.item) return;
        if (!ComandaCierraMenu(c.item->comanda))
            RebuildList();
        else
            Termina(0, nullptr, 1);
    } else if (t == "quorvEngine_datosModificados") {
        RebuildList();
    } else if (t == "cancel") {
        Termina(0, nullptr, 0);
    } else {
        c.handled = false;
    }
}

// ---- the context menu as a page ----------------------------------------------------------------------

TPageContextMenu::TPageContextMenu(TZelnorApp& app, TPDAUIEngineElementMenu* m) : menu(m), app_(app) {
    name = "pageContextMenu";
}

TPageContextMenu::~TPageContextMenu() = default;

void TPageContextMenu::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                            TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageContextMenu");
    name = "pageContextMenu";
    lblTitle_ = FindElementByName("lblTitle", true);
    slbSliderBox_ = dynamic_cast<TPDAUIEngineElementSliderBox*>(FindElementByName("slbSliderBox", true));
    boxItems_ = FindElementByName("boxItems", true);
    boxSubItems_ = FindElementByName("boxSubItems", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    lstSubItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstSubItems", true));
    imgSubItemsTitle_ = FindElementByName("imgSubItemsTitle", true);
    lblSubItemsTitle_ = FindElementByName("lblSubItemsTitle", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!slbSliderBox_ || !lstItems_ || !lstSubItems_ || !lblSubItemsTitle_ || !imgSubItemsTitle_)
        std::abort();  // the skin's layout is wrong
    TranslateLabel();
    if (menu) Rellena(*lstItems_, *menu);
    slbSliderBox_->SetCurrentIndex(0);
}

void TPageContextMenu::Rellena(TPDAUIEngineElementListBox& lista, TPDAUIEngineElementMenu& origen) {
    lista.ClearItems();
    for (int i = 0; i < origen.GetNumChildren(); ++i) {
        TPDAUIEngineElement* hijo = origen.GetChildAt(i);
        auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(hijo);
        TItemComanda* it = m ? m->commandItem : nullptr;
        TPDAUIEngineElementListBox::ListBoxItem item;
        item.data = hijo;
        if (it && it->comanda != kComandaSeparador) {
            item.label = Etiqueta_Menu(app_.Engine(), it->Nombre());
            DString nombre = "commonCommand";
            nombre << it->comanda;
            item.image = resourceManager.GetBitmap(nombre);
            const int celda = IDiconComanda(it->comanda);
            if (!item.image && celda >= 0)
                item.image = resourceManager.GetBitmapCell(DString("toolbar_quorv_zl"), celda, 16, 16, false);
            int marcada = 0;
            bool visible = false, activa = false;
            app_.Engine().Estado_Comanda(it->comanda, it->parametro.c_str(), marcada, visible, activa);
            if (it->inverso) marcada = marcada ? 0 : 1;
            item.checked = marcada != 0;
            item.hasCheckBox = app_.Engine().Comanda_Dos_Estados(it->comanda, it->parametro.c_str());
            item.enabled = activa;
            item.hasMoreItems = it->Sub() && it->Sub()->Numero() > 0;
            if (visible) lista.InsertItem(&item);
        } else if (hijo && !it && !hijo->onCommand.IsEmpty()) {
            item.label = hijo->label;
            item.label.Primera_Letra_Mayusculas();
            item.checked = m && m->checked;
            item.hasCheckBox = m && m->showcheck;
            item.enabled = hijo->enabled;
            if (hijo->visible) lista.InsertItem(&item);
        }
    }
    lista.selectedIndex = -1;
    if (focusFirstOnShow) {
        for (int i = 0; i < lista.NumItems(); ++i) {
            if (!lista.Item(i)->enabled) continue;
            lista.selectedIndex = i;
            SetFocus(&lista, 1);
            break;
        }
    }
    TPDAUIEngineCommand r(this, "refreshwindowsize");
    OnCommand(r);
}

void TPageContextMenu::AbreSubNivel() {
    const TPDAUIEngineElementListBox::ListBoxItem* fila = lstItems_->Item(lstItems_->selectedIndex);
    auto* m = fila ? dynamic_cast<TPDAUIEngineElementMenuItem*>(static_cast<TPDAUIEngineElement*>(fila->data))
                   : nullptr;
    TPDAUIEngineElementMenu* sub = m ? m->SubMenu() : nullptr;
    if (!sub) return;
    Rellena(*lstSubItems_, *sub);
    lblSubItemsTitle_->label = fila->label;
    imgSubItemsTitle_->imageBitmap = fila->image;
    slbSliderBox_->SetCurrentIndex(1);
    SetFocus(lstSubItems_, 1);
    Relayout();
}

void TPageContextMenu::Toca(TPDAUIEngineElementListBox& lista) {
    const TPDAUIEngineElementListBox::ListBoxItem* fila = lista.Item(lista.selectedIndex);
    auto* e = fila ? static_cast<TPDAUIEngineElement*>(fila->data) : nullptr;
    if (!e) return;
    auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(e);
    const TItemComanda* it = m ? m->commandItem : nullptr;
    // A command that leaves menus open keeps the page, with the states it changed.
    const bool queda = it && !ComandaCierraMenu(it->comanda);
    bool handled = false;
    e->OnPointerUp(0, 0, 0, handled);
    if (markedForClosing) return;
    auto* origen = dynamic_cast<TPDAUIEngineElementMenu*>(e->parent);
    if (queda && origen) {
        Rellena(lista, *origen);
        Invalidate();
    } else {
        Close(1);
    }
}

void TPageContextMenu::Comando_Con_Item(TPDAUIEngineCommand& c) {
    if (c.handled) {
        if (engine && engine->shuttingDown) {
            Close(1);
        } else if (c.item->comanda == kSalir) {
            if (app_.Engine().PreparaCierre()) {
                app_.Engine().Log("----> SHUTDOWN TPageContextMenu::OnLoad");
                app_.RequestExit();
                Close(1);
            }
        } else {
            Close(1);
        }
    }
    // The page beneath ran the menu's command as well.
    if (engine) {
        for (int i = engine->NumPages() - 1; i > 0; --i) {
            if (engine->PageAt(i) != this) continue;
            if (TPDAUIEngineElementPage* debajo = engine->PageAt(i - 1)) debajo->OnCommand(c);
            break;
        }
    }
    c.handled = true;
}

void TPageContextMenu::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    if (c.item && t != "menuItemClicked") {
        Comando_Con_Item(c);
        return;
    }
    c.handled = true;
    if (t == "load") {
    } else if (t == "menuItemClicked") {
        if (c.sender == lstItems_ && lstItems_->Item(lstItems_->selectedIndex)) {
            const auto* e =
                static_cast<const TPDAUIEngineElement*>(lstItems_->Item(lstItems_->selectedIndex)->data);
            const auto* m = dynamic_cast<const TPDAUIEngineElementMenuItem*>(e);
            const TItemComanda* it = m ? m->commandItem : nullptr;
            if (it && it->Sub() && it->Sub()->Numero() > 0)
                AbreSubNivel();
            else
                Toca(*lstItems_);
        } else if (c.sender == lstSubItems_ && lstSubItems_->Item(lstSubItems_->selectedIndex)) {
            const auto* e = static_cast<const TPDAUIEngineElement*>(
                lstSubItems_->Item(lstSubItems_->selectedIndex)->data);
            const auto* m = dynamic_cast<const TPDAUIEngineElementMenuItem*>(e);
            const TItemComanda* it = m ? m->commandItem : nullptr;
            if (!(it && it->Sub() && it->Sub()->Numero() > 0)) Toca(*lstSubItems_);
        }
    } else if (t == "quorvEngine_datosModificados") {
        Close(1);
    } else if (t == "refreshwindowsize") {
        Relayout();
    } else if (t == "cancel") {
        if (slbSliderBox_->CurrentIndex() == 1) {
            slbSliderBox_->SetCurrentIndex(0);
            SetFocus(lstItems_, 1);
            TPDAUIEngineCommand r(this, "refreshwindowsize");
            OnCommand(r);
            Invalidate();
        } else {
            Close(0);
        }
    } else {
        c.handled = false;
    }
}
