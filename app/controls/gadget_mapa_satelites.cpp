/*
 * Plots satellites as numbered marks around the centre of the element. Load fetches the satellite
 * picture from a resource cache, and Pon_Mapa supplies the satellite list, which is read afresh on
 * each paint. Paint lays down the canvas and the centred background first, then places each mark
 * through Punto. Without a list it stops after the background.
 */
#include "app/controls/gadget_mapa_satelites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "comms/satelites/mapa_satelites.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

const TColorIG kUsado(0x4B, 0x57, 0xB3);
const TColorIG kBlanco(0xFF, 0xFF, 0xFF);
const TColorIG kNegro(0, 0, 0);

}  // namespace

TGadgetMapaSatelites::TGadgetMapaSatelites(TZelnorApp& app) : app_(app) { tag = "canvas"; }

void TGadgetMapaSatelites::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementCanvas::Load(e, p, padre, nodo, flujo);
    (void)app_;
    // The page's cache is preferred, the engine's serves when there is no page, and with neither
    // the marks are drawn without a picture.
    TPDAUIEngineResourceManager* rm = page ? &page->resourceManager : engine ? &engine->resourceManager : nullptr;
    satelite_ = rm ? rm->GetBitmap(DString("pageSatellitesSkySatellite")) : nullptr;
}

TPointIG TGadgetMapaSatelites::Punto(int cx, int cy, int r, double elevacion, double azimut) {
    // Turns a bearing, clockwise from north, into an angle counterclockwise from east; y is
    // subtracted because it grows downwards on screen. With r = 97, elevation 30 and azimut 90 the
    // angle is 0 and the distance 60 * 90 / 90 = 60, so the point lies 60 to the right of the
    // centre.
    const double a = M_PI / 2 - azimut * M_PI / 180;
    const double d = (90 - elevacion) * (r - 7) / 90;
    return TPointIG(cx + static_cast<int>(std::cos(a) * d), cy - static_cast<int>(std::sin(a) * d));
}

void TGadgetMapaSatelites::Paint(IDC& dc, int x, int y) {
    TPDAUIEngineElementCanvas::Paint(dc, x, y);
    const TRectIG r(x + left, y + top, x + left + width, y + top + height);
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    const float escala = s ? s->scale : 1.0f;
    if (imageBitmap && imageBitmap->Width() > 0) {
        const int w = static_cast<int>(imageBitmap->Width() * escala);
        const int h = static_cast<int>(imageBitmap->AHeight() * escala);
        const int l = r.left + (r.Width() - w) / 2, t = r.top + (r.Height() - h) / 2;
        PintaBitmapSkin(dc, TRectIG(l, t, l + w, t + h), imageBitmap->Rect(), *imageBitmap);
    }
    if (!mapa_ || !engine) return;
    const int b = borders[kEstadoNormal].width;
    const int ancho = r.Width() - 2 * b - padding.left - padding.right;
    const int alto = r.Height() - 2 * b - padding.top - padding.bottom;
    // The shorter inner side sets the radius, so the plot stays round.
    const int radio = std::min(ancho, alto) / 2;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < mapa_->Num_Satelites(); ++i) {
        const TInfoSatelite* sat = &mapa_->Satelite(i);
        if (!sat) continue;
        const TPointIG p = Punto(cx, cy, radio, sat->elevacion, sat->azimut);
        char texto[16];
        // Single digits get a leading zero: 7 becomes 07, 12 stays 12.
        std::snprintf(texto, sizeof texto, sat->numero >= 0 && sat->numero < 10 ? "0%d" : "%d",
                      static_cast<int>(sat->numero));
        const DString etiqueta(texto);
        const TSizeIG m = engine->MeasureText(etiqueta, font, 100, 0);
        const int l = p.x - m.width / 2, t = p.y - m.height / 2;
        TRectIG caja(l, t, l + m.width + 3, t + m.height);
        // Drawn before the number, which it would otherwise cover.
        if (satelite_ && satelite_->Width() > 0)
            PintaBitmapSkin(dc, TRectIG(l, t, l + satelite_->Width(), t + satelite_->AHeight()), satelite_->Rect(),
                            *satelite_);
        if (sat->usado) {
            dc.SetPen(kUsado, 1, 0);
            dc.SetBrush(kUsado);
            dc.Rectangle(caja);
            engine->DrawText(dc, etiqueta, caja, font, 0, 1, kBlanco);
        } else {
            engine->DrawText(dc, etiqueta, caja, font, 0, 1, kNegro);
        }
    }
}
