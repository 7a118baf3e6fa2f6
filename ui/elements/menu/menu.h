// TPDAUIEngineElementMenu and TPDAUIEngineElementMenuItem: the popup menus. A menu is a column of
// items (and separators) shown as a popup of its page; an item shows its label, an optional picture
// and check mark, and may hold a sub-menu as its first child, which a release opens beside it. The
// toolbar is a menu whose items lie in a row. Choosing an item raises its command; closing a menu
// delivers its hide command to the page.
#pragma once
#include "ui/elements/box/box.h"

class TDibIG;
class TItemComanda;

// Display modes of a menu.
enum : int { kMenuDefault = 0, kMenuWindow = 1 };

class TPDAUIEngineElementMenu : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementMenu();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    const DString* GetHideCommand() override { return &onHideCommand; }

    // Shows the menu at (x, y) of the screen, moved and cut to stay on the screen and the page, with
    // the hide command; in Window mode the application shows it instead.
    void Popup(int x, int y, const char* oculta);

    DString onHideCommand;
    bool showImages = true;
    int mode = kMenuDefault;

  protected:
    // The menu's own part of a compiled record or a layout node.
    void LeeMenu(TPDAUIEngineXml* nodo, TFicheroKVX* flujo);
};

class TPDAUIEngineElementMenuItem : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementMenuItem();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    TPDAUIEngineElement* HitTest(int x, int y) override;
    bool OnPointerEnter(int, int, int) override { return true; }
    bool OnPointerMove(int, int, int, bool&, intptr_t, intptr_t) override { return true; }
    bool OnPointerLeave(int, int, int) override { return true; }
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void OnTimer() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // The sub-menu: the first child when it is a menu, else null.
    TPDAUIEngineElementMenu* SubMenu() const;
    // Whether the sub-menu is open (one of the page's popups).
    bool SubMenuAbierto();
    // Opens the sub-menu beside the item; y is the release point's height within the item.
    void AbreSubMenu(int y);
    // The scale pictures are drawn at.
    float EscalaImagen() const;

    bool inToolbar = false;
    int checked = 1;
    bool showcheck = true;
    bool showImage = true;
    bool showLabel = true;
    DString imagePressed;
    DString imageDisabled;
    TDibIG* bitmapPressed = nullptr;   // the page's, not owned
    TDibIG* bitmapDisabled = nullptr;  // the page's, not owned
    TDibIG* bitmapCheck = nullptr;     // the page's, not owned
    bool raiseMultipleCommandsWhenPressed = false;
    bool repetido = false;
    float imageScale = 0.0f;
    // What an item built from a command list carries back to the page that handles its command:
    // the command item (the list's, not owned) and the builder's two values and text.
    TItemComanda* commandItem = nullptr;
    int value = 0;
    int value2 = 0;
    DString text3;

  private:
    void CargaImagenes();
    void RecalculaToolbar();
};
