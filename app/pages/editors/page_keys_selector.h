// TPageKeysSelector: which command each editable key definition of the keys manager runs. One row
// per editable definition (its title and a combo box of the offered commands, filled only when
// opened); OK stores the chosen commands in the manager's definitions, so they act at once, and
// saves the whole key-definition file "ZlKeys.cxml" of the program folder.
#pragma once
#include <vector>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineKeysManager;
class TPDAUIEngineElementBox;

class TPageKeysSelector : public TPDAUIEngineElementPage {
  public:
    // The text of a key definition's command that runs an engine command.
    static constexpr const char* kPrefijoComanda = "QuorvEngCommand:";

    explicit TPageKeysSelector(TZelnorApp& app);
    ~TPageKeysSelector() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The offered command ids in list order (-1: no command).
    std::vector<int> availableCommands;
    bool modified = false;

  private:
    void FillList();
    void Rellena_Combo(TPDAUIEngineElement* combo);
    void Guarda();
    DString Nombre(int comanda);
    TPDAUIEngineKeysManager* Teclas();

    TZelnorApp& app_;
    TPDAUIEngineElementBox* repetidor_ = nullptr;
    TPDAUIEngineElement* plantilla_ = nullptr;
    TPDAUIEngineElement* ok_ = nullptr;
};
