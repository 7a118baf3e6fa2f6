// TPDAUIEngineElementRadioButton: a labelled round indicator; selecting it checks it and clears the
// other radio buttons of its box.
#pragma once
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementRadioButton : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementRadioButton();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    // Checks this one and clears the other radio buttons of the parent, then raises the command.
    void Select();
    float EscalaImagen() const;

    bool checked = false;
    TDibIG* bitmapUnchecked = nullptr;  // the page's, not owned
    TDibIG* bitmapChecked = nullptr;    // the page's, not owned
    TDibIG* bitmapFocus = nullptr;      // the page's, not owned
    float imageScale = 0.0f;
};
