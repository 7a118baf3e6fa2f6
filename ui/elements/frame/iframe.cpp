#include "ui/elements/frame/iframe.h"

#include "base/files/fichero_kvx.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

TPDAUIEngineElementHtmlLabel::TPDAUIEngineElementHtmlLabel() {
    tag = "htmllabel";
    layout = kLayoutText;
    align = kAlignEnd;
    pack = kAlignStart;
}

TPDAUIEngineElementIFrame::TPDAUIEngineElementIFrame() {
    tag = "iframe";
    borders[kEstadoNormal].width = 0;
    borders[kEstadoNormal].style = kBordeNinguno;
    flex = 1;
    layout = kLayoutVertical;
}

TPDAUIEngineElementIFrame::~TPDAUIEngineElementIFrame() { hosted = nullptr; }

void TPDAUIEngineElementIFrame::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                     TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    if (flujo) *flujo >> innerPageName;
    else if (nodo) innerPageName = nodo->GetAttribute("innerPageName", innerPageName.c_str());
}

void TPDAUIEngineElementIFrame::WriteCompiled(TFicheroKVX& f) {
    VectorP<TPDAUIEngineElement> guardados(10, 10, false);
    for (int i = 0; i < children.Num_Elem(); ++i) guardados.Inserta(children.Elem(i));
    children.Vacia(false);
    TPDAUIEngineElementBox::WriteCompiled(f);
    for (int i = 0; i < guardados.Num_Elem(); ++i) children.Inserta(guardados.Elem(i));
    f << innerPageName;
}

void TPDAUIEngineElementIFrame::AddChild(TPDAUIEngineElement* hijo, TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    RemoveInnerPages();
    if (hijo) hijo->parent = this;
    TPDAUIEngineElementBox::AddChild(hijo, nodo, flujo);
    hosted = dynamic_cast<TPDAUIEngineElementPage*>(hijo);
    if (hosted) {
        hosted->shown = 1;
        hosted->flex = 1;
        hosted->parent = this;
    }
}

void TPDAUIEngineElementIFrame::InsertChild(TPDAUIEngineElement* hijo, int indice, TPDAUIEngineXml* nodo,
                                            TFicheroKVX* flujo) {
    TPDAUIEngineElementBox::InsertChild(hijo, indice, nodo, flujo);
    hosted = dynamic_cast<TPDAUIEngineElementPage*>(hijo);
    if (hosted) hosted->parent = this;
}

void TPDAUIEngineElementIFrame::RemoveChild(TPDAUIEngineElement* hijo) {
    if (!hijo || IndexOfChild(hijo) < 0) return;
    if (hijo != hosted) {
        TPDAUIEngineElementBox::RemoveChild(hijo);
        return;
    }
    TPDAUIEngineElementPage* p = hosted;
    hosted = nullptr;
    if (!p->endCommand.command.IsEmpty()) {
        TPDAUIEngineCommand c = p->endCommand;
        c.sender = p;
        c.handled = p->result != 0;
        OnCommand(c);
    }
    p->Detach();
    p->engine = nullptr;
    p->page = nullptr;
    p->parent = nullptr;
    children.Elimina_Ptr(p);  // the children own and delete it
    // The outer page's references may have pointed into the removed page.
    if (TPDAUIEngineElementPage* fuera = GetPage()) {
        fuera->focused = nullptr;
        fuera->pointerTarget = nullptr;
        for (auto*& r : fuera->tracking) r = nullptr;
        fuera->keyDownTarget = nullptr;
    }
}

void TPDAUIEngineElementIFrame::RemoveInnerPages() {
    while (children.Num_Elem() > 0) RemoveChild(children.Elem(0));
}

void TPDAUIEngineElementIFrame::Paint(IDC& dc, int x, int y) {
    TPDAUIEngineElementBox::Paint(dc, x, y);
    if (hosted && hosted->markedForClosing) {
        RemoveChild(hosted);
        Relayout();
        if (engine) engine->Repaint(0);
    }
}
