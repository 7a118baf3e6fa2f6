// The main menu pages over the engine's menu tree. TPageMenu shows a level as a grid of icons, page
// by page (at most four pages a level: what lies past them cannot be reached), with sub-menus, a
// breadcrumb caption, the on-road/off-road switch at the main level and the ways back. The partner
// edition's TPageMenuDorvex adds a bar of small buttons with the top-level items; TPageMenuRaw shows
// one level as a plain list, a page per level. A chosen command goes to the dispatcher.
#pragma once
#include <utility>
#include <vector>

#include "app/pages/ruta_menu.h"
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TItemComanda;
class TVectorComandas;
class TZelnorApp;

// The main menu list the mode in force shows: on-road when "OffRoadOnRoadMode" is set, else the sea
// list for vehicle type 3 (when sea counts), else off-road; null when the engine has none.
TVectorComandas* Lista_Menu_Principal(TZelnorApp& app, bool con_mar);
// The pages a level of n items takes with m icons a page: every page of several holds m - 1 items
// and the next-page icon, and no level has more than four.
int Paginas_Menu(int n, int m);
// The picture name of an item: its own icon attribute, else "pageMenuIcon" and its command.
DString Icono_Menu(const TItemComanda& item);
// The menu page the map's "showMenu" opens for a skin: the partner edition's when its name holds
// "dorvex", the plain list when it holds "android", else the main menu.
TPDAUIEngineElementPage* Pagina_Menu_Skin(TZelnorApp& app, const DString& skin);

// What both icon menus share: the stack of levels shown, with each level's title and the item chosen
// on it, and the way back one level.
class TPaginaNivelesMenu : public TPDAUIEngineElementPage {
  protected:
    virtual void Muestra_Nivel(TVectorComandas* lista, TItemComanda* foco) = 0;
    virtual void Ejecuta(int comanda) = 0;
    // Back one level, to the item chosen there; the route steps' level recalculates on the way out
    // when a command ran from it; with no level left the menu closes.
    void Atras();
    // Leaving the route steps' level after a command ran from it recalculates the route.
    bool Recalcula_Al_Salir() const;
    // A menu reload freed every item and sub-list: the levels and the chosen items are found again
    // by their ways down from the main list, the levels cut at the first that is gone, and a page the
    // last command opened gets the new item to bring back. False when no level is left.
    bool Renueva_Niveles(TVectorComandas* principal);
    // The way down to the level shown; empty at the main list or with no level.
    TRutaMenu Ruta_Nivel() const;
    void Empuja_Nivel(TVectorComandas* lista, TRutaMenu ruta);
    void Vacia_Niveles();
    // An item chosen on the list the way leads to.
    void Empuja_Elegido(TItemComanda* it, TRutaMenu desde);
    // The chosen item's command runs: its close command carries the item.
    void Entrega_Elegido();
    TItemComanda* Saca_Elegido();
    void Vacia_Elegidos();

    std::vector<TVectorComandas*> niveles_;
    std::vector<TRutaMenu> rutas_niveles_;  // one a level
    std::vector<DString> titulos_;
    std::vector<TItemComanda*> elegidos_;    // null for one a reload took away
    std::vector<TRutaMenu> rutas_elegidos_;  // one a chosen item
    // The item whose command ran last: a page that command opened brings it back when it closes.
    TItemComanda* entregado_ = nullptr;
    TRutaMenu ruta_entregado_;
    int pagina_ = -1;
    bool tras_comanda_ = false;
};

class TPageMenu : public TPaginaNivelesMenu {
  public:
    TPageMenu(TZelnorApp& app, int submenu_inicial);
    ~TPageMenu() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    int Pagina() const { return pagina_; }
    int Num_Paginas() const { return paginas_; }
    int Iconos_Por_Pagina() const { return por_pagina_; }
    int Niveles() const { return static_cast<int>(niveles_.size()); }
    // The item a grid element stands for; null for the next-page icon and padding.
    TItemComanda* Item_De(const TPDAUIEngineElement* e) const;

  private:
    void Rellena_Item(const DString& etiqueta, const DString& icono, const DString& icono_marcado, const char* comando,
                      TItemComanda* item, TPDAUIEngineElement* e);
    void Elige(TPDAUIEngineCommand& c);
    void Fin_Comanda(TPDAUIEngineCommand& c);
    void Muestra_Nivel(TVectorComandas* lista, TItemComanda* foco) override;
    void Ejecuta(int comanda) override;
    bool Modo_Carretera() const;
    // The same levels and page from the new lists; the menu closes when its first level is gone.
    void Menus_Recargados();

    TZelnorApp& app_;
    int submenu_inicial_;
    bool plano_ = false;
    std::vector<std::pair<TPDAUIEngineElement*, TItemComanda*>> items_;
    int por_pagina_ = 6;
    int paginas_ = 0;
    TVectorComandas* principal_ = nullptr;
    bool cargada_ = false;

    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* caption_ = nullptr;
    TPDAUIEngineElement* cabecera_ = nullptr;
    TPDAUIEngineElement* fondo_on_ = nullptr;
    TPDAUIEngineElement* fondo_off_ = nullptr;
    TPDAUIEngineElement* fondo_ = nullptr;
    TPDAUIEngineElement* on_road_ = nullptr;
    TPDAUIEngineElement* off_road_ = nullptr;
    TPDAUIEngineElement* salir_ = nullptr;
    TPDAUIEngineElement* items_caja_ = nullptr;
    TPDAUIEngineElement* plantilla_principal_ = nullptr;
    TPDAUIEngineElement* plantilla_ = nullptr;
    TPDAUIEngineElement* sub_caja_ = nullptr;
    TPDAUIEngineElement* plantilla_sub_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
    TPDAUIEngineElement* mapa_ = nullptr;
    TPDAUIEngineElement* botones_ = nullptr;
};

class TPageMenuDorvex : public TPaginaNivelesMenu {
  public:
    TPageMenuDorvex(TZelnorApp& app, int submenu_inicial);
    ~TPageMenuDorvex() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    int Pagina() const { return pagina_; }
    int Num_Paginas() const { return paginas_; }
    int Niveles() const { return static_cast<int>(niveles_.size()); }
    TItemComanda* Item_De(const TPDAUIEngineElement* e) const;

  private:
    void Barra_Inferior(TVectorComandas& lista, const DString* seleccion);
    void Rellena_Item(const DString& etiqueta, const DString& icono, const DString& icono_marcado, TItemComanda* item,
                      TPDAUIEngineElement* e);
    TDibIG* Bitmap_Modo(const DString& nombre);
    void Elige(TPDAUIEngineCommand& c);
    void Fin_Comanda(TPDAUIEngineCommand& c);
    void Cambia_Modo(bool carretera);
    void Muestra_Nivel(TVectorComandas* lista, TItemComanda* foco) override;
    void Ejecuta(int comanda) override;
    // The bar and the open levels from the new lists; a grid whose level is gone is emptied.
    void Menus_Recargados();

    TZelnorApp& app_;
    int submenu_inicial_;
    std::vector<std::pair<TPDAUIEngineElement*, TItemComanda*>> items_;
    int por_pagina_ = 6;
    int paginas_ = 0;
    bool cargada_ = false;
    TRutaMenu ruta_barra_;  // the way to the bottom bar's list

    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* items_caja_ = nullptr;
    TPDAUIEngineElement* plantilla_ = nullptr;
    TPDAUIEngineElement* plantilla_siguiente_ = nullptr;
    TPDAUIEngineElement* plantilla_inferior_ = nullptr;
    TPDAUIEngineElement* botones_ = nullptr;
    TPDAUIEngineElement* atras_ = nullptr;
};

class TPageMenuRaw : public TPDAUIEngineElementPage {
  public:
    // The way leads from the main list to the item; without one the item is taken for one of the
    // main list's.
    TPageMenuRaw(TZelnorApp& app, TItemComanda* item, TRutaMenu ruta = {});
    ~TPageMenuRaw() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

  private:
    void Rellena_Lista();
    // The item and the rows found again in the new lists, the selection kept on its item; the page
    // closes when its sub-menu is gone.
    void Menus_Recargados();

    TZelnorApp& app_;
    TItemComanda* item_;
    TRutaMenu ruta_;
    bool perdida_ = false;  // a reload took the sub-menu away
    TVectorComandas* lista_ = nullptr;
    std::vector<TClaveItem> claves_filas_;  // one a row
    TItemComanda* pendiente_ = nullptr;     // the item whose command is running
    TClaveItem clave_pendiente_;
    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* caption_ = nullptr;
    TPDAUIEngineElement* lista_caja_ = nullptr;
};
