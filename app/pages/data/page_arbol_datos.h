// TPageArbolDeDatos: a subtree of the GPS elements as an indented list. Every element is a row
// with its icon and name (waypoints a second line); rows expand and collapse, loadable elements
// carry a check box that loads or unloads them, a filter text hides the rows whose name does not
// hold it (their parents stay), and the selected element's context-menu commands are buttons. It
// browses the open data and chooses one element for a caller or the engine's lists dialog.
//
// The tree's state lives in the elements: their loaded bit (0x4) is the tick and their expanded
// bit (0x8) says which branches a rebuild opens again; the selection path (the names from the
// root, each after a "/") restores the selection.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/pages/data/botones_comandas.h"
#include "base/strings/bmstring.h"
#include "base/strings/dstring.h"
#include "elements/model/tipo_objeto.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/page/page.h"

class TElementoGPS;
class TPDAUIEngineElementMenu;
class TZelnorApp;

// How deep the tree opens: a file nested deeper shows its rows down to this level only.
constexpr int kNivelMaximoArbol = 64;

class TPageArbolDeDatos : public TPDAUIEngineElementPage {
  public:
    // 0 browse (check boxes, no OK), 1 choose any element, 2 choose a loaded element.
    enum : int { kExplora = 0, kEligeCualquiera = 1, kEligeCargado = 2 };
    // The element bits the tree reads and writes.
    static constexpr uint32_t kCargado = 0x4;
    static constexpr uint32_t kExpandido = 0x8;
    static constexpr uint32_t kMarcado = 0x40;

    // The type list, when given, ends with -1 and is copied.
    TPageArbolDeDatos(TZelnorApp& app, TElementoGPS* raiz, int modo, const TTipoObjetoGPS* tipos, bool con_ok,
                      const DString& titulo, bool fila_raiz);
    ~TPageArbolDeDatos() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    // The element's command buttons fitted into the button bar's width before the page lays out.
    void SetBounds(int l, int t, int w, int h) override;

    // Inserts the rows of the element's children below its row and answers how many were inserted;
    // the visible ones are added to cuenta.
    int ExpandChildren(TElementoGPS* e, int& cuenta);
    // Removes the rows below the element's row; how many.
    int CollapseChildren(TElementoGPS* e);
    // The selected row's element while the viewer still knows it; else none.
    TElementoGPS* GetSelectedElement();
    TPDAUIEngineElementListBox* Lista() { return lstItems_; }

    TElementoGPS* root;
    int mode;
    bool showOk;
    uint32_t contextMenuFlags = 2;
    int childrenOption = 0;
    DString title;
    bool rootRow;
    bool buttonBar = true;
    bool contextButtons = true;
    DString filter;
    DString selectionPath;
    TElementoGPS* chosen = nullptr;
    // Whether an answer to the engine's lists dialog is owed (the engine opened the page).
    bool answersEngine = false;

  private:
    // What every level of one expansion shares: the filter prepared once, the waypoints' second line.
    struct TExpansion {
        explicit TExpansion(const DString& filtro);
        DString patron;  // upper-cased; the search below points into it
        BMString bm;
        bool filtra = false;
        int campo_descripcion;
        // Whether the upper-cased name holds the pattern. Plain ASCII names are upper-cased into
        // one reused buffer, the rest through the text's own case rules.
        bool Coincide(const DString& nombre) const;
        mutable std::string mayusculas;
    };
    // The children of the element whose row is at fila (-1: none, the list's top) at the level.
    int Expande(TElementoGPS* e, int fila, int nivel, int& cuenta, const TExpansion& x);
    // A row's name, element and level.
    void Fila(TElementoGPS& e, TPDAUIEngineElementListBox::ListBoxItem& item, int nivel, bool raiz);
    // Its icon and, for a waypoint, its second line (the field; 0 for none).
    void Completa_Fila(TElementoGPS& e, TPDAUIEngineElementListBox::ListBoxItem& item, int campo_descripcion);
    int Fila_De(const TElementoGPS* e) const;
    void Restaura_Seleccion();
    void Actualiza_Info();
    void Anyade_Fila_Raiz(bool con_imagen);
    void Reconstruye();
    void Selecciona(int indice);
    void Cambia_Marca();
    void Menu_Contextual(int x, int y);
    void Botones_Comandas();
    bool Tipo_Permitido(const TElementoGPS& e) const;
    void Elige();
    void Termina(int resultado, TElementoGPS* elegido);

    TZelnorApp& app_;
    std::vector<TTipoObjetoGPS> tipos_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* lblInfo_ = nullptr;
    TPDAUIEngineElementMenu* ctmContextMenu_ = nullptr;
    TPDAUIEngineElementBox* boxButtons_ = nullptr;
    TPDAUIEngineElement* btnItemButtonTemplate_ = nullptr;
    // The button bar's layout as the skin gives it, before a row too long makes it flow.
    int layout_botones_ = 0;
    TPDAUIEngineElement* btnCancel_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TVectorComandas comandas_;
    // The open context menu's items point into a list of their own: the buttons' list is rebuilt
    // while the menu is up (a selection, a data change), which would leave them pointing at freed items.
    TVectorComandas comandas_menu_;
    // The command item each context button stands for.
    TItemsBotones items_;
    bool marcando_ = false;
    bool restaurando_ = false;
    int profundidad_ = 0;
    bool contestada_ = false;
};
