// TPageMapGadget: the page a "pageMap" frame holds until the map page exists: one map view gadget
// filling the frame, made in code without a layout. It serves what the main page hands its map page
// (the bound window messages and the broadcasts), keeps the view painting while the viewer animates,
// and answers the close button as the map page does.
#pragma once
#include <memory>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TGadgetVisor2D;
class TPDAUIEngineElementMenu;
class TVectorComandas;

class TPageMapGadget : public TPDAUIEngineElementPage {
  public:
    explicit TPageMapGadget(TZelnorApp& app);
    ~TPageMapGadget() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    // The map page is always animating: in continuous-repaint mode the loop keeps painting it.
    bool IsAnimating() override { return true; }
    void RefreshControls();

    TGadgetVisor2D* Gadget() { return gadget_; }
    // The map's context menu, filled at each long press.
    TPDAUIEngineElementMenu* ContextMenu() { return menu_; }

  private:
    void Muestra_Menu_Contextual(int x, int y);
    void Elegido(TPDAUIEngineCommand& c);
    void Fin_Elegido(TPDAUIEngineCommand& c);

    TZelnorApp& app_;
    TGadgetVisor2D* gadget_ = nullptr;        // a child of the page
    TPDAUIEngineElementMenu* menu_ = nullptr;  // a child of the page
    // The commands the context menu's items point into.
    std::unique_ptr<TVectorComandas> comandas_;
};
