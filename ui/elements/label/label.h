// TPDAUIEngineElementLabel: one text, optionally with a small image beside it, inside the element's
// background and border. It measures itself from its text, wraps or cuts it as its attributes say,
// and on release raises its command or hands the focus to the element its "for" names.
#pragma once
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementLabel : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementLabel();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // The text flags of the attributes: alignment, pack, word break and ellipsis.
    int Flags(int alineacion) const;

    bool wordBreak = false;
    bool wordEllipsis = false;
    bool wordReverse = false;
    DString forId;  // "for"
    bool showImage = true;
    int maxLines = -1;
};
