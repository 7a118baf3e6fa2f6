// TPDAUIEngineElementHtmlLabel: a box whose children flow like the words of a paragraph.
// TPDAUIEngineElementIFrame: hosts a whole page inside another page. The page that owns the frame
// makes the page innerPageName names and adds it as the frame's only child; the inner page's
// commands go up through the frame, and an inner page that closes itself leaves at the next paint.
#pragma once
#include "ui/elements/box/box.h"

class TPDAUIEngineElementHtmlLabel : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementHtmlLabel();
};

class TPDAUIEngineElementIFrame : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementIFrame();
    ~TPDAUIEngineElementIFrame() override;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    // The box record without the hosted page, which the owning page makes again.
    void WriteCompiled(TFicheroKVX& flujo) override;
    // A page added replaces the hosted one (which is removed first) and is shown in the frame.
    void AddChild(TPDAUIEngineElement* hijo, TPDAUIEngineXml* nodo, TFicheroKVX* flujo) override;
    void InsertChild(TPDAUIEngineElement* hijo, int indice, TPDAUIEngineXml* nodo, TFicheroKVX* flujo) override;
    // The hosted page hands its end command up, is detached and deleted, and the outer page forgets
    // its references into it; any other child is removed as a box removes it.
    void RemoveChild(TPDAUIEngineElement* hijo) override;
    void RemoveInnerPages();

    TPDAUIEngineElementPage* HostedPage() const { return hosted; }

    DString innerPageName;

  private:
    TPDAUIEngineElementPage* hosted = nullptr;  // a child
};
