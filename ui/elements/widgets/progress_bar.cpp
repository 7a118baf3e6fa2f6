/*
 * Shows a value as a partly filled bar, a partly uncovered picture or one card of a strip. Load
 * reads the settings from a compiled stream or XML, and Paint clamps the value, cuts a target and
 * a source rectangle for the direction, and draws the picture or a plain rectangle. OnTimer
 * advances the same value for a busy indicator. EscalaImagen is shared by measuring and by the
 * card cut, so both work at one picture scale.
 */
#include "ui/elements/widgets/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// The index in the table is the direction's number, so the names must stay in the order of the
// enum. An unknown or empty word keeps the current direction.
int Direccion(const DString& t, int actual) {
    static const char* const kNombres[] = {"LeftToRight", "RightToLeft", "TopToBottom", "BottomToTop", "ImageCards"};
    for (int i = 0; i < 5; ++i)
        if (t == kNombres[i]) return i;
    return actual;
}

// v × num / den, none for a maximum of 0 or below.
int Parte(int v, int num, int den) {
    // The product is formed in 64 bits and then cut: 30 * 200 / 100 = 60. The share is of the
    // maximum alone, so a minimum above 0 does not start the bar empty.
    if (den <= 0) return 0;
    return static_cast<int>(static_cast<int64_t>(v) * num / den);
}

}  // namespace

TPDAUIEngineElementProgressBar::TPDAUIEngineElementProgressBar() {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    tag = "progressbar";
    borders[kEstadoNormal].width = 0;
    borders[kEstadoNormal].style = kBordeNinguno;
    backgrounds[kEstadoNormal].kind = kFondoNinguno;
    foregrounds[kEstadoNormal] = TColoresIG::F_LtBlue();
    minimumHeight = minimumWidth = static_cast<int>(16.0f * s);
    margin = TPDAUIEngineMargin();
}

void TPDAUIEngineElementProgressBar::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        // All fields are read before any is stored, so a stream that ends early changes none of
        // them.
        int32_t v[6] = {value, minimumValue, maximumValue, direction, increment, imageCardsCount};
        for (int32_t& x : v) *flujo >> x;
        float escala = imageScale;
        *flujo >> escala;
        if (!flujo->Error_Lectura()) {
            value = v[0], minimumValue = v[1], maximumValue = v[2], increment = v[4], imageCardsCount = v[5];
            // A number outside the enum is dropped and the earlier direction stays, as Paint would
            // draw no bar for it.
            if (v[3] >= 0 && v[3] <= kProgresoCartas) direction = v[3];
            // An infinite or not-a-number scale becomes 0, which EscalaImagen takes as a request
            // for the skin's scale.
            imageScale = std::isfinite(escala) ? escala : 0.0f;
        }
    } else if (nodo) {
        value = nodo->GetAttributeInt("value", value, 1.0f);
        minimumValue = nodo->GetAttributeInt("minimumValue", minimumValue, 1.0f);
        maximumValue = nodo->GetAttributeInt("maximumValue", maximumValue, 1.0f);
        direction = Direccion(nodo->GetAttribute("direction", ""), direction);
        increment = nodo->GetAttributeInt("increment", increment, 1.0f);
        imageCardsCount = nodo->GetAttributeInt("imageCardsCount", imageCardsCount, 1.0f);
        imageScale = nodo->GetAttributeFloat("imageScale", imageScale);
    }
    // On a skin scaled above 1.5 the element's own picture scale is set aside, and the skin's
    // applies.
    if (GetPDAUIEngineSkinSettings()->scale > 1.5f) imageScale = 0.0f;
}

void TPDAUIEngineElementProgressBar::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    // The casts fix each number at 32 bits in the file. The order is the one in which Load fills
    // its array, with the direction fourth.
    f << static_cast<int32_t>(value) << static_cast<int32_t>(minimumValue) << static_cast<int32_t>(maximumValue)
      << static_cast<int32_t>(direction) << static_cast<int32_t>(increment) << static_cast<int32_t>(imageCardsCount)
      << imageScale;
}

void TPDAUIEngineElementProgressBar::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementProgressBar*>(&origen);
    if (!o) return;
    value = o->value;
    minimumValue = o->minimumValue;
    maximumValue = o->maximumValue;
    direction = o->direction;
    increment = o->increment;
    imageCardsCount = o->imageCardsCount;
    imageScale = o->imageScale;
}

float TPDAUIEngineElementProgressBar::EscalaImagen() const {
    // Anything up to 0.1, including the default 0, means that no scale of its own was given.
    return imageScale > 0.1f ? imageScale : GetPDAUIEngineSkinSettings()->scale;
}

int TPDAUIEngineElementProgressBar::Carta() const {
    const int cartas = std::clamp(imageCardsCount, 1, 100);
    // Cards share a range of 0 to 100, whatever the maximum: with 5 cards each covers 20, so 45
    // shows card 2. A value of 100 would give 5 and is held at 4. The limit of 100 cards keeps the
    // inner division from giving 0.
    return std::clamp(value / (100 / cartas), 0, cartas - 1);
}

void TPDAUIEngineElementProgressBar::OnTimer() {
    value += increment;
    // The wrap is at 100, not at the maximum. With an increment of 5 the value reaches 100, then
    // 105 becomes 0.
    if (value > 100) value = 0;
    Invalidate();
}

int TPDAUIEngineElementProgressBar::GetPreferredHeight(int ancho) {
    const int bw = borders[kEstadoNormal].width;
    int h;
    if (direction == kProgresoCartas) {
        // A card strip asks for no size of its own, so the clamp below gives it the minimum
        // height.
        h = 0;
    } else if (imageBitmap) {
        h = static_cast<int>(static_cast<float>(std::abs(imageBitmap->Height())) * EscalaImagen()) + 2 * bw;
    } else {
        h = (engine ? engine->MeasureText(label, font, ancho, 0).height : 0) + padding.top + padding.bottom + 2 * bw;
        if (h < minimumHeight) h = minimumHeight;
    }
    // The upper bound is raised to the minimum where needed, since std::clamp requires ordered
    // bounds. The minimum thus wins over a smaller maximum.
    return std::clamp(h, minimumHeight, std::max(minimumHeight, maximumHeight));
}

int TPDAUIEngineElementProgressBar::GetPreferredWidth(int) {
    const int bw = borders[kEstadoNormal].width;
    int w;
    if (direction == kProgresoCartas) {
        w = 0;
    } else if (imageBitmap) {
        w = static_cast<int>(static_cast<float>(imageBitmap->Width()) * EscalaImagen()) + 2 * bw;
    } else {
        w = (engine ? engine->MeasureText(label, font, -1, 0).width : 0) + padding.left + padding.right + 2 * bw;
        if (w < minimumWidth) w = minimumWidth;
    }
    return std::clamp(w, minimumWidth, std::max(minimumWidth, maximumWidth));
}

void TPDAUIEngineElementProgressBar::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    const int estado = HasFocus() ? kEstadoFocus : kEstadoNormal;
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);

    // The clamped value is stored, so the next timer step starts from it. Reversed limits leave it
    // untouched, as they cannot be clamped to.
    if (maximumValue >= minimumValue) value = std::clamp(value, minimumValue, maximumValue);
    const int bw = borders[kEstadoNormal].width;
    const TRectIG in(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
                     R.bottom - bw - padding.bottom);
    const int W = in.Width(), H = in.Height();
    TDibIG* img = imageBitmap;
    const int iw = img ? img->Width() : 0, ih = img ? std::abs(img->Height()) : 0;
    TRectIG barra(0, 0, 0, 0), origen(0, 0, 0, 0);
    switch (direction) {
        case kProgresoIzquierdaDerecha: {
            const int w = std::max(0, Parte(W, value, maximumValue));
            barra = TRectIG(in.left, in.top, in.left + w, in.bottom);
            // The source is cut by the same share as the target, so the picture is uncovered, not
            // squeezed: at 30 of 100, a bar area of 200 shows 60 and a picture of 50 gives 15. A
            // negative share counts as 0.
            origen = TRectIG(0, 0, std::max(0, Parte(iw, value, maximumValue)), ih);
            break;
        }
        case kProgresoDerechaIzquierda: {
            const int w = std::max(0, Parte(W, value, maximumValue));
            barra = TRectIG(in.right - w, in.top, in.right, in.bottom);
            // The bar grows from the right edge, so the part of the picture is taken from its
            // right end too.
            origen = TRectIG(iw - std::max(0, Parte(iw, value, maximumValue)), 0, iw, ih);
            break;
        }
        case kProgresoAbajoArriba: {
            int h = std::max(0, Parte(H, value, maximumValue));
            // The height goes down to a whole number of increments: 47 with an increment of 5
            // gives 45. The test avoids a division by zero.
            if (increment != 0) h = h / increment * increment;
            barra = TRectIG(in.left - 1, in.bottom - h, in.right - 1, in.bottom);
            origen = TRectIG(0, ih - std::max(0, Parte(ih, value, maximumValue)), iw, ih);
            break;
        }
        case kProgresoCartas: {
            barra = in;
            const float s = EscalaImagen();
            // The card's size comes from the area drawn into, not from the picture's width. An
            // area 96 wide at scale 1.5 takes cards of 64, so card 2 starts at 128.
            const int cw = static_cast<int>(static_cast<float>(W) / s), ch = static_cast<int>(static_cast<float>(H) / s);
            const int c = Carta();
            origen = TRectIG(c * cw, 0, c * cw + cw, ch);
            break;
        }
        default:
            return;  // top to bottom draws no bar
    }
    // A share of 0, or an area with no room inside the border and paddings, ends here with just
    // the background and border drawn.
    if (barra.Width() <= 0 || barra.Height() <= 0) return;
    if (img) {
        if (origen.Width() <= 0 || origen.Height() <= 0) return;
        PintaBitmapSkin(dc, barra, origen, *img);
    } else {
        dc.SetPen(foregrounds[kEstadoNormal], 1, 0);
        dc.SetBrush(foregrounds[kEstadoNormal]);
        dc.Rectangle(barra);
    }
}
