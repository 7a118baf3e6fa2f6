// TPageListas lists the children of a GPS element, with their icons and list fields, for the engine's
// lists request and the viewer's data list: in pick mode a tap answers the engine with the child, in
// browse mode it opens the child's context menu, whose commands run through the dispatcher.
// TPageContextMenu shows the items of a menu as a full-page list, with one level of sub-items on a
// second card, for the menus the UI engine shows as a window.
#pragma once
#include <map>
#include <string>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/page/page.h"

class TAppEngine;
class TDibIG;
class TElementoGPS;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementSliderBox;
class TZelnorApp;

class TPageListas : public TPDAUIEngineElementPage {
  public:
    // Menu kinds of the context menu.
    enum : int { kMenuListaEngine = 0, kMenuListaElemento = 2, kMenuListaDatos = 4 };
    // List flags: 0 browses, 1 to 3 pick an element for the engine.
    enum : int { kExplora = 0 };

    TPageListas(TZelnorApp& app, TElementoGPS* elemento, int tipo_menu, int flags);
    ~TPageListas() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The children again, with their rows, the first one highlighted.
    void RebuildList();

    TElementoGPS* element;
    VectorP<TElementoGPS> children{10, 10, false};
    int listFlags;
    int menuKind;

  private:
    void ShowContextMenu(int x, int y);
    // A child's row: its icon, the first list field as label and the others as description. The
    // skin's answer for each icon file is asked once a rebuild (rows share their few symbols).
    void Fila(TElementoGPS& hijo, TPDAUIEngineElementListBox::ListBoxItem& item,
              std::map<std::string, TDibIG*>& skin);
    void Termina(int resultado, TElementoGPS* elegido, int cierre);

    TZelnorApp& app_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElementMenu* ctmContextMenu_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
    TVectorComandas comandas_;
    bool contestada_ = false;
};

class TPageContextMenu : public TPDAUIEngineElementPage {
  public:
    TPageContextMenu(TZelnorApp& app, TPDAUIEngineElementMenu* menu);
    ~TPageContextMenu() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TPDAUIEngineElementMenu* menu;

  private:
    // The rows of a menu's children (data: the child each row stands for).
    void Rellena(TPDAUIEngineElementListBox& lista, TPDAUIEngineElementMenu& origen);
    void AbreSubNivel();
    // A tap on the row's menu element, which raises the element's own command.
    void Toca(TPDAUIEngineElementListBox& lista);
    void Comando_Con_Item(TPDAUIEngineCommand& c);

    TZelnorApp& app_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementSliderBox* slbSliderBox_ = nullptr;
    TPDAUIEngineElement* boxItems_ = nullptr;
    TPDAUIEngineElement* boxSubItems_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElementListBox* lstSubItems_ = nullptr;
    TPDAUIEngineElement* imgSubItemsTitle_ = nullptr;
    TPDAUIEngineElement* lblSubItemsTitle_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

// The label a menu shows for a command's name: language references replaced, "&" marks removed and
// the first letter capitalised.
DString Etiqueta_Menu(TAppEngine& engine, DString nombre);
