/*
 * Both controls work out their picture anew on each paint, from the values the application and the
 * viewer's speed gadget give at that moment. Load finds the child elements or skin pictures once,
 * and Paint leaves out a missing child or, in the camera bar, draws nothing when a picture is
 * missing. The camera bar's Paint first stores the scale of its rectangle and then places the
 * pointer and the camera symbol through ValueToY, so a row asked for later follows the last scale
 * stored.
 */
#include "app/controls/radares.h"

#include <algorithm>

#include "app/shell/zelnor_app.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/engine/ui_engine.h"
#include "viewer/radares/radares_ruta.h"

// ---- distance to the next camera -------------------------------------------------------------------

TUserControlDistNextRadar::TUserControlDistNextRadar(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolDistNextRadar") {}

void TUserControlDistNextRadar::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                     TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    etiqueta_ = Hijo("lblTitle");
    // The cast gives null when the child is absent or of another kind, and Paint then goes on
    // without the bar.
    barra_ = dynamic_cast<TPDAUIEngineElementProgressBar*>(Hijo("pgbProgressbar"));
}

void TUserControlDistNextRadar::Paint(IDC& dc, int x, int y) {
    const TValCampo v = Distancia_Camara();
    const double d = v.AsDouble();
    if (barra_) {
        barra_->minimumValue = 0;
        barra_->maximumValue = 1000;
        TValCampo resto;
        resto.valor = 1000 - d;
        // The bar fills as the distance shrinks: 300 gives 700, and anything beyond 1000 leaves it
        // empty.
        barra_->value = std::clamp(resto.AsInteger(), 0, 1000);
    }
    if (etiqueta_) etiqueta_->label = v.texto;
    if (d < 0) return;
    if (barra_) {
        // Red is in the low byte. The limits are exclusive: 199 is red, 200 already amber and 500
        // green.
        const TColorIG color(d < 200 ? 0x1402FD : d < 500 ? 0x00E2FD : 0x06FD05);
        for (auto& f : barra_->foregrounds) f = color;
    }
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

// ---- camera bar ------------------------------------------------------------------------------------

TUserControlRadarBar::TUserControlRadarBar(TZelnorApp& app) : TUserControlApp(app, "usercontrol/usercontrolRadarBar") {}

void TUserControlRadarBar::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    base_ = Bitmap_Skin("userControlRadaBarBase");
    distancia_ = Bitmap_Skin("userControlRadaBarDist");
    puntero1_ = Bitmap_Skin("userControlRadaBarPointer1");
    puntero2_ = Bitmap_Skin("userControlRadaBarPointer2");
    radar_ = Bitmap_Skin("userControlRadaBarRadar");
    listo_ = base_ && distancia_ && puntero1_ && puntero2_ && radar_;
}

// On a scale from row 0 to row 200 with a road limit of 50, a speed of 70 lies 40 pixels above the
// centre, at row 60. The max keeps the clamp's bounds in order if the rectangle is upside down.
int TUserControlRadarBar::ValueToY(double valor) const {
    const int y = static_cast<int>(centro_ - (valor - referencia_) * pixeles_);
    return std::clamp(y, arriba_, std::max(arriba_, abajo_));
}

void TUserControlRadarBar::Paint(IDC& dc, int x, int y) {
    // Cleared before the early return, so that Puntero gives 0 when nothing is drawn.
    puntero_ = 0;
    const TSpeedGadgetKVX* g = App().Engine().Gadget_Velocidad();
    if (!listo_ || !g || !App().Engine().Barra_Radares_Visible()) return;
    const TRectIG c = Contenido(x, y);
    arriba_ = c.top;
    abajo_ = c.bottom;
    centro_ = (arriba_ + abajo_) / 2;
    referencia_ = g->Velocidad_Limite;
    // A hundredth of the height per unit, so the scale runs from 50 below the limit to 50 above
    // it. ValueToY needs this set first.
    pixeles_ = static_cast<float>(abajo_ - arriba_) * 0.01f;
    const int izquierda = c.left;
    TPDAUIEngineBackground& fondo = backgrounds[kEstadoNormal];
    fondo.kind = kFondoNueve;
    fondo.bitmap = base_;
    fondo.Paint(dc, TRectIG(izquierda, arriba_, izquierda + base_->Width(), abajo_));
    TDibIG* p = g->Velocidad_Limite < g->Velocidad ? puntero2_ : puntero1_;
    puntero_ = p == puntero2_ ? 2 : 1;
    const int py = ValueToY(g->Velocidad) - p->AHeight() / 2;
    PintaBitmapSkin(dc, TRectIG(izquierda - 6, py, izquierda + p->Width(), py + p->AHeight()), p->Rect(), *p);
    const int ry = ValueToY(g->Limite_Radar) - radar_->AHeight() / 2;
    const TRectIG simbolo(izquierda + 16 - radar_->Width(), ry, izquierda + 16, ry + radar_->AHeight());
    PintaBitmapSkin(dc, simbolo, radar_->Rect(), *radar_);
    // Only the text is skipped here; the bar, pointer and symbol are already drawn.
    if (!engine || g->Texto_Radar.IsEmpty()) return;
    TRectIG texto(simbolo.right, simbolo.top, simbolo.right + 40, simbolo.top + 40);
    const TColorIG amarillo(0x00FFFF);
    engine->DrawText(dc, g->Texto_Radar, texto, font, 16, -1, TColorIG(0x000000), &amarillo);
}
