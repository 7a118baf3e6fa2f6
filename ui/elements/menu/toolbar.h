// TPDAUIEngineElementToolBar: a row of menu items shown as toolbar buttons. When the row is too
// narrow for its items, those that do not fit move, from the row's start, into the sub-menu of a
// "more" button that the toolbar makes for itself as its first child; when it widens they come back
// in their former order.
#pragma once
#include "ui/elements/menu/menu.h"

class TPDAUIEngineElementToolBar : public TPDAUIEngineElementMenu {
  public:
    TPDAUIEngineElementToolBar();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // Lays the row out, moving the items that do not fit into the more button's sub-menu and back.
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(IDC& dc, int x, int y) override;
    // The settings of the sub-menu and the row's items; never the more button, whose place the
    // items it held take again.
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // Removes every child and forgets the more button; the next layout makes a new one.
    virtual void RemoveAllItems();

    TPDAUIEngineElementMenuItem* MoreButton() const { return more_; }
    TPDAUIEngineElementMenu* MoreMenu() const { return more_ ? more_->SubMenu() : nullptr; }

    TPDAUIEngineBackground backgroundSubMenu;
    int paddingSubMenu = 0;
    int marginTopSubMenu = 0;
    int marginLeftSubMenu = 0;

  private:
    void CreaMas();
    TPDAUIEngineElementMenuItem* more_ = nullptr;  // the first child while it exists
};
