// TPDAUIEngineElementAnchor: a label that looks like a link, blue and underlined while the pointer
// hovers over it, with a stored link target it takes no action on itself.
#pragma once
#include "ui/elements/label/label.h"

class TPDAUIEngineElementAnchor : public TPDAUIEngineElementLabel {
  public:
    TPDAUIEngineElementAnchor();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    DString href;
};
