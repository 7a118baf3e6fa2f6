// The repeater: a scrolling box of items whose selected index follows the focused item, and the
// repeater item, the focusable box used as one item. The application fills it (copies of a template
// item) and reads or sets the selection.
#pragma once
#include <cstdint>

#include "ui/elements/box/box.h"

class TPDAUIEngineElementRepeaterItem : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementRepeaterItem();
};

class TPDAUIEngineElementRepeater : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementRepeater();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // The focused item becomes the selection; the selected item is drawn in its focus look.
    void Paint(IDC& dc, int x, int y) override;
    // A press on the repeater itself, between items, does nothing.
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    int GetSelectedIndex() const;
    void SetSelectedIndex(int indice);

    int32_t selectedIndex = -1;
};
