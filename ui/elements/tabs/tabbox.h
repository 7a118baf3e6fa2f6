// The tab box family: a tab box holds a row of tab buttons and a stack of pages; the button at child
// position i shows the page at child position i. The selected button is shown pressed and only its
// page is visible and laid out.
#pragma once
#include "ui/elements/box/box.h"
#include "ui/elements/button/button.h"

class TPDAUIEngineElementTabBoxButtons : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementTabBoxButtons();
};

class TPDAUIEngineElementTabBoxPages : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementTabBoxPages();
};

class TPDAUIEngineElementTabBoxPage : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementTabBoxPage();
};

class TPDAUIEngineElementTabBoxButton : public TPDAUIEngineElementButton {
  public:
    TPDAUIEngineElementTabBoxButton();
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
};

class TPDAUIEngineElementTabBox : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementTabBox();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // Presses the visible button of that ordinal and shows the page at its child position; an
    // ordinal no visible button has clears them all and hides every page.
    void SelectTab(int ordinal);
    // The ordinal among the visible buttons of the first pressed one; -1 for none.
    int GetSelectedIndex();

    TPDAUIEngineElementTabBoxButtons* buttons = nullptr;  // a child, not owned
    TPDAUIEngineElementTabBoxPages* pages = nullptr;      // a child, not owned
};
