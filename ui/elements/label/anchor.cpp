#include "ui/elements/label/anchor.h"

#include "base/files/fichero_kvx.h"
#include "ui/engine/xml/ui_xml.h"

TPDAUIEngineElementAnchor::TPDAUIEngineElementAnchor() {
    tag = "anchor";
    isFocusable = true;
    foregrounds[kEstadoNormal] = TColorIG(0xFF0000u);  // blue
    foregrounds[kEstadoHover] = TColorIG(0xFF0000u);
}

void TPDAUIEngineElementAnchor::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                     TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementLabel::Load(e, p, padre, nodo, flujo);
    if (flujo) *flujo >> href;
    else if (nodo) href = nodo->GetAttribute("href", href.c_str());
}

void TPDAUIEngineElementAnchor::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementLabel::WriteCompiled(f);
    f << href;
}

void TPDAUIEngineElementAnchor::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElementLabel::CopyFrom(origen);
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementAnchor*>(&origen)) href = o->href;
}

void TPDAUIEngineElementAnchor::Paint(IDC& dc, int x, int y) {
    const bool antes = font.underline;
    if (hover) font.underline = true;
    TPDAUIEngineElementLabel::Paint(dc, x, y);
    font.underline = antes;
}
