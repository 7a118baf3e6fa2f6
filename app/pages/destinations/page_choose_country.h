// TPageChooseCountry: the countries the loaded maps hold addresses for, the current one ticked;
// OK gives the chosen one to the creator (the address and POI name searches), which makes it the
// engine's default country.
#pragma once
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementListBox;

class TPageChooseCountry : public TPDAUIEngineElementPage {
  public:
    explicit TPageChooseCountry(TZelnorApp& app);
    ~TPageChooseCountry() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    DString chosenCountry;  // empty until OK
    int initialIndex = -1;  // the country current at load, -1 when none

  private:
    TZelnorApp& app_;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
