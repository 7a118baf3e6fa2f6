// The two small list pages of the data panels: the field chooser, which puts the picked field in
// place of one field of the panel list (command 2464), and the template chooser of a page the
// panel editor adds.
#pragma once
#include <cstdint>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementListBox;

class TPagePolivalentDataSelectorField : public TPDAUIEngineElementPage {
  public:
    // codigo: panel * 256 + the 1-based position in its field list, or 0 for the field's first entry.
    TPagePolivalentDataSelectorField(TZelnorApp& app, int codigo, int32_t campo);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    void FillList();
    // The field ids of the items, in list order.
    int32_t Campo_Item(int i) const;

  private:
    void Acepta();

    TZelnorApp& app_;
    int codigo_;
    int32_t campo_;
    TPDAUIEngineElementListBox* lista_ = nullptr;
    TPDAUIEngineElement* todos_ = nullptr;
};

class TPagePolivalentDataSelectorTemplate : public TPDAUIEngineElementPage {
  public:
    TPagePolivalentDataSelectorTemplate(TZelnorApp& app, int plantilla);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    // The chosen template (1 to 4) after "ok"; the construction one before.
    int Plantilla() const { return plantilla_; }

  private:
    void Refresca_Ok();

    int plantilla_;
    TPDAUIEngineElementListBox* lista_ = nullptr;
    TPDAUIEngineElement* ok_ = nullptr;
};
