// TPDAUIEngineElementButton: the push button. A plain button raises its command on a release inside
// it, a toggle button ("autoPress") flips its pressed state on every press and raises on release, and
// a repeating button ("raiseMultipleCommandsWhenPressed") raises on every timer tick while held and
// an end command when let go. It shows a per-state picture centred in it and its label.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/engine/elements/element.h"

class TDibIG;

class TPDAUIEngineElementButton : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementButton();
    ~TPDAUIEngineElementButton() override;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnChar(int caracter, bool& handled, bool& swallow, int extra) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTimer() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    void CollectElements(VectorP<TPDAUIEngineElement>&, bool = false) override {}

    // The scale pictures are drawn at.
    float EscalaImagen() const;

    DString imagePressed;
    DString imageFocus;
    DString imageDisabled;
    TDibIG* bitmapPressed = nullptr;   // the page's, not owned
    TDibIG* bitmapFocus = nullptr;     // the page's, not owned
    TDibIG* bitmapDisabled = nullptr;  // the page's, not owned
    DString onMultipleCommandEnd;
    bool autoPress = false;
    bool raiseMultipleCommandsWhenPressed = false;
    int pressedLook = 0;
    bool repetido = false;
    bool wordEllipsis = false;
    float imageScale = 0.0f;
    // Keeps the faces it paints: a paint with the same looks over the same pixels copies the face
    // painted then. The keyboard's character keys, painted again each time their state flips, keep
    // theirs.
    bool keepFaces = false;

  private:
    void CargaImagenes();
    void PintaCara(IDC& dc, const TRectIG& R);
    // A face: what its looks are, the pixels under it and the pixels it left.
    struct TCara {
        std::string aspecto;
        std::vector<uint16_t> antes, despues;
    };
    std::vector<TCara> caras_;
    std::string Aspecto(const TRectIG& R);
    TDibIG* gris_ = nullptr;  // owned grey copy of the normal picture
};
