// TPageToolbarButtonsSelector: the buttons of the map page's toolbar for the present driving mode.
// The toolbar's commands come first (ticked, in order, with move buttons), then the other commands
// that may go on it (unticked); OK writes the list back to its menu file. A toolbar command that is
// not offered keeps its place, unseen, and is written back.
#pragma once
#include <map>
#include <vector>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementBox;

class TPageToolbarButtonsSelector : public TPDAUIEngineElementPage {
  public:
    explicit TPageToolbarButtonsSelector(TZelnorApp& app);
    ~TPageToolbarButtonsSelector() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    // Left and right on a focused check box move its command.
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The commands that may be put on the toolbar, in row order.
    static const std::vector<int>& Ofrecidas();
    // The command a row, its check box or a move button stands for; 0 for anything else.
    int Comanda_De(const TPDAUIEngineElement* e) const;

    std::vector<int> toolbar;  // the toolbar's command ids in order
    bool modified = false;

  private:
    void FillList(int foco);
    TPDAUIEngineElement* MakeRow(int comanda, bool marcada, bool arriba, bool abajo);
    void Guarda();

    TZelnorApp& app_;
    TPDAUIEngineElementBox* filas_ = nullptr;
    TPDAUIEngineElement* plantilla_ = nullptr;
    TPDAUIEngineElement* ok_ = nullptr;
    std::map<const TPDAUIEngineElement*, int> comandas_;
};
