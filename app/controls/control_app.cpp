/*
 * Holds what the application's controls have in common: reading fields and camera data through the
 * engine, finding pictures and labels, and drawing a rotated picture. Several helpers exist as
 * free functions, with a member that forwards to them, so that code outside the class can use them
 * on other elements. Failed lookups come back as neutral values such as "--", 0, -1 or null, and
 * the controls are written around those.
 */
#include "app/controls/control_app.h"

#include <algorithm>

#include "app/shell/zelnor_app.h"
#include "base/numeric/matrices.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "settings/units/unidades.h"
#include "ui/elements/box/box.h"
#include "viewer/radares/radares_ruta.h"

TUserControlApp::TUserControlApp(TZelnorApp& app, const char* tipo) : app_(&app) { tag = tipo; }

TValCampo TUserControlApp::Campo(int campo) {
    TValCampo v;
    if (!app_->Engine().Val_Campo(campo, v, false, false)) {
        // Starts again from a fresh value, so nothing a failed query may have written reaches the
        // caller.
        v = TValCampo();
        v.texto = "--";
    }
    return v;
}

int TUserControlApp::Limite_Camara() {
    const TSpeedGadgetKVX* g = app_->Engine().Gadget_Velocidad();
    // A negative limit also becomes 0, so callers can test for a camera limit with a single "> 0".
    return g && g->Distancia_Radar >= 0 ? std::max(0, g->Limite_Radar) : 0;
}

TValCampo TUserControlApp::Distancia_Camara() {
    TValCampo v;
    v.SetDouble(-1);
    v.texto = "";
    const TSpeedGadgetKVX* g = app_->Engine().Gadget_Velocidad();
    // Distance 0 still counts as a camera ahead; only a negative one means none.
    if (g && g->Distancia_Radar >= 0) {
        v.SetDouble(g->Distancia_Radar);
        v.texto = g->Texto_Radar;
    }
    return v;
}

TPDAUIEngineElement* TUserControlApp::Hijo(const char* nombre) { return FindElementByName(nombre, true); }

TPDAUIEngineElement* TUserControlApp::Etiqueta_Unidades(TPDAUIEngineElement** donde) {
    // The leading :: is needed: the member of the same name hides the free function, and without
    // it the call would not compile.
    return ::Etiqueta_Unidades(*this, donde);
}

TPDAUIEngineElement* Etiqueta_Unidades(TPDAUIEngineElement& e, TPDAUIEngineElement** donde) {
    // A null box, or a parent that is not a box, fails the cast and simply counts as not found, so
    // the table below may hold null entries.
    auto busca = [](TPDAUIEngineElement* caja, const char* nombre) -> TPDAUIEngineElement* {
        auto* b = dynamic_cast<TPDAUIEngineElementBox*>(caja);
        return b ? b->FindElementByName(nombre, false) : nullptr;
    };
    TPDAUIEngineElement* abuelo = e.parent ? e.parent->parent : nullptr;
    const struct {
        TPDAUIEngineElement* caja;
        const char* nombre;
    } orden[] = {{e.parent, "lblPolivalentDataItemUnits"}, {e.parent, "lblUnits"}, {abuelo, "lblUnits"}};
    // The first match in table order wins. donde is written only on a match, so the caller must
    // initialise it.
    for (const auto& o : orden)
        if (TPDAUIEngineElement* u = busca(o.caja, o.nombre)) {
            if (donde) *donde = o.caja;
            return u;
        }
    return nullptr;
}

bool TUserControlApp::Muestra(TPDAUIEngineElement* e, bool visible) {
    if (!e) return false;
    // Compared before the flags are overwritten. The result lets the battery control skip a
    // relayout when nothing changed.
    const bool cambia = e->visible != visible || e->enabled != visible;
    e->visible = visible;
    e->enabled = visible;
    return cambia;
}

TDibIG* Bitmap_Pagina(TPDAUIEngineElement& e, const char* nombre) {
    TPDAUIEngineResourceManager* rm = e.page ? &e.page->resourceManager : e.engine ? &e.engine->resourceManager : nullptr;
    return rm ? rm->GetBitmap(DString(nombre)) : nullptr;
}

TRectIG Contenido_Elemento(const TPDAUIEngineElement& e, int x, int y) {
    // Border and padding come off both sides: 100 wide with border 1 and paddings of 2 leaves 94.
    // Nothing stops the result from turning inside out when the element is smaller than its frame.
    const int b = e.borders[kEstadoNormal].width;
    return TRectIG(x + e.left + b + e.padding.left, y + e.top + b + e.padding.top,
                   x + e.left + e.width - b - e.padding.right, y + e.top + e.height - b - e.padding.bottom);
}

TDibIG* TUserControlApp::Bitmap_Skin(const char* nombre) {
    return Bitmap_Pagina(*this, nombre);
}

TRectIG TUserControlApp::Contenido(int x, int y) const {
    return Contenido_Elemento(*this, x, y);
}

void Pinta_Girado(IDC& dc, TDibIG& dib, const TRectIG& destino, float angulo, bool convierte) {
    // Converts the picture itself, not a copy, so it is done once and later paints find 16 bits.
    // Other users of the same picture see the converted one too.
    if (convierte && dib.Bits_Per_Pixel() != 16) dib.ConvertDIB_16xAlpha(false);
    const TRectIG origen(0, 0, dib.Width(), dib.AHeight());
    const TMatriz3RodAdv giro(destino, origen, angulo);
    // The skin's colour key, as the skin's plain pictures leave it out, becomes transparency too.
    TAdvStetchDIBitsData d;
    d.flags = TAdvStetchDIBitsData::TRANSFORMADA | TAdvStetchDIBitsData::TRANSPARENTE16;
    d.alpha = 255;
    d.transparente16 = GetPDAUIEngineSkinSettings()->transparentColor.Col16bits_565();
    // Only the address is stored, so giro has to live until the draw call returns.
    d.transformada = &giro;
    dc.StretchDIBits_Adv(destino, origen, dib, &d);
}

DString Nombre_Unidad_Corto(int unidad) {
    TUnidades* u = Unidades();
    if (!u || unidad <= 0) return DString();
    return DString(u->Nombre_Unidad(unidad));
}
