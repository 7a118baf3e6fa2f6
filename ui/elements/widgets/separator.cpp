/*
 * Gives a separator one fixed look: construction sets defaults at the skin's scale, Load replaces
 * the normal background once the base class has read the element, and Paint draws the normal
 * background and border whatever the state.
 */
#include "ui/elements/widgets/separator.h"

#include "ui/elements/page/page.h"
#include "ui/engine/skin/skin_settings.h"

TPDAUIEngineElementSeparator::TPDAUIEngineElementSeparator() {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    tag = "separator";
    align = kAlignStart;
    pack = kAlignCenter;
    minimumHeight = minimumWidth = static_cast<int>(2.0f * s);
    foregrounds[kEstadoNormal] = TColorIG(0xC1C1C1u);
    margin.right = static_cast<int>(s);
}

void TPDAUIEngineElementSeparator::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                        TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    // Must follow the base Load, which reads the backgrounds from the layout or the compiled
    // record and could overwrite the picture set here.
    TPDAUIEngineBackground& fondo = backgrounds[kEstadoNormal];
    fondo.kind = kFondoBitmap;
    fondo.imageName = "commonSeparatorBackground";
    fondo.bitmap = page ? page->resourceManager.GetBitmap(fondo.imageName) : nullptr;
}

void TPDAUIEngineElementSeparator::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    backgrounds[kEstadoNormal].Paint(dc, R);
    borders[kEstadoNormal].Paint(dc, R);
}
