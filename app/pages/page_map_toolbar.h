// TPageMapToolbar: the commands of one command list as a vertical menu page; choosing an item runs
// its command through the application's dispatcher and closes the page.
#pragma once
#include "app/pages/ruta_menu.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TVectorComandas;
class TPDAUIEngineElementMenu;

class TPageMapToolbar : public TPDAUIEngineElementPage {
  public:
    // The list stays the engine's.
    TPageMapToolbar(TZelnorApp& app, TVectorComandas& lista);
    ~TPageMapToolbar() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TPDAUIEngineElementMenu* Menu() { return menu_; }

  private:
    void Fin_Elegido(TPDAUIEngineCommand& c);
    // The menus were read again: the items are built from the list anew, the focus keeps its row,
    // and a command still running gets its new item.
    void Menus_Recargados();

    TZelnorApp& app_;
    TVectorComandas& lista_;
    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
    TPDAUIEngineElementMenu* menu_ = nullptr;
    TItemComanda* pendiente_ = nullptr;  // the item whose command is running
    TClaveItem clave_pendiente_;
};
