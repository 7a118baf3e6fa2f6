// TPDAUIEngineElementCheckBox: a square check picture at one side with the label beside it; a click,
// Enter or Space flips the checked state and raises the command. While pressed it shows the state a
// release would give, except inside a kinetic list, where a press may become a drag.
#pragma once
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementCheckBox : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementCheckBox();

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    float EscalaImagen() const;
    // The side of the check square, stored in boxSize.
    int TamanoCaja();
    // The alignment that places the square: Auto read for the skin's direction, Stretch and the
    // inverted automatic word as Start.
    int Alineacion() const;
    // Whether the press shows the state a release would give (not inside a kinetic list).
    bool MuestraPulsado();

    bool checked = false;
    DString imageFocus;
    DString imageHover;
    DString imageCheck;
    TDibIG* bitmapFocus = nullptr;  // the page's, not owned
    TDibIG* bitmapHover = nullptr;  // the page's, not owned
    TDibIG* bitmapCheck = nullptr;  // the page's, not owned
    bool wordBreak = true;
    bool wordEllipsis = false;
    bool onlyUncheckOnImageClick = false;
    int boxSize = 32;
    float imageScale = 0.0f;
    int maxLines = -1;

  private:
    void CargaImagenes();
    void Cambia();
};
