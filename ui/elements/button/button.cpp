#include "ui/elements/button/button.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

TPDAUIEngineElementButton::TPDAUIEngineElementButton() {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    tag = "button";
    isFocusable = true;
    font.bold = true;
    pack = kAlignCenter;
    align = kAlignCenter;
    timerInterval = 50;
    onCommandSound = s->soundButton;
    padding.top = padding.bottom = static_cast<int>(4.0f * s->scale);
    padding.left = padding.right = static_cast<int>(2.0f * s->scale);
}

TPDAUIEngineElementButton::~TPDAUIEngineElementButton() { delete gris_; }

void TPDAUIEngineElementButton::CargaImagenes() {
    TPDAUIEngineResourceManager* r = page ? &page->resourceManager : nullptr;
    auto busca = [r](const DString& n) { return r && !n.IsEmpty() ? r->GetBitmap(n) : nullptr; };
    bitmapPressed = busca(imagePressed);
    bitmapFocus = busca(imageFocus);
    bitmapDisabled = busca(imageDisabled);
    delete gris_;
    gris_ = nullptr;
}

void TPDAUIEngineElementButton::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                     TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        *flujo >> imagePressed >> imageFocus >> imageDisabled >> autoPress >> raiseMultipleCommandsWhenPressed >>
            onMultipleCommandEnd >> imageScale >> wordEllipsis;
    } else if (nodo) {
        imagePressed = nodo->GetAttribute("imagePressed", imagePressed.c_str());
        imageFocus = nodo->GetAttribute("imageFocus", imageFocus.c_str());
        imageDisabled = nodo->GetAttribute("imageDisabled", imageDisabled.c_str());
        onMultipleCommandEnd = nodo->GetAttribute("onMultipleCommandEnd", onMultipleCommandEnd.c_str());
        autoPress = nodo->GetAttributeBool("autoPress", autoPress);
        raiseMultipleCommandsWhenPressed =
            nodo->GetAttributeBool("raiseMultipleCommandsWhenPressed", raiseMultipleCommandsWhenPressed);
        wordEllipsis = nodo->GetAttributeBool("wordEllipsis", wordEllipsis);
        imageScale = nodo->GetAttributeFloat("imageScale", imageScale);
    }
    imageScale = PDAUIEngineEscalaImagen(imageScale);
    if (GetPDAUIEngineSkinSettings()->scale > 1.5f) imageScale = 0.0f;
    CargaImagenes();
}

void TPDAUIEngineElementButton::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << imagePressed << imageFocus << imageDisabled << autoPress << raiseMultipleCommandsWhenPressed
      << onMultipleCommandEnd << imageScale << wordEllipsis;
}

void TPDAUIEngineElementButton::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementButton*>(&origen);
    if (!o) return;
    imagePressed = o->imagePressed;
    imageFocus = o->imageFocus;
    imageDisabled = o->imageDisabled;
    bitmapPressed = o->bitmapPressed;
    bitmapFocus = o->bitmapFocus;
    bitmapDisabled = o->bitmapDisabled;
    autoPress = o->autoPress;
    raiseMultipleCommandsWhenPressed = o->raiseMultipleCommandsWhenPressed;
    pressed = o->pressed;
    pressedLook = o->pressedLook;
    onMultipleCommandEnd = o->onMultipleCommandEnd;
    imageScale = o->imageScale;
    wordEllipsis = o->wordEllipsis;
}

float TPDAUIEngineElementButton::EscalaImagen() const {
    return imageScale > 0.1f ? imageScale : GetPDAUIEngineSkinSettings()->scale;
}

int TPDAUIEngineElementButton::GetPreferredHeight(int ancho) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    const TPDAUIEngineBackground& fondo = backgrounds[kEstadoNormal];
    int h;
    if (fondo.kind == kFondoBitmap && fondo.bitmap) {
        h = static_cast<int>(static_cast<float>(std::abs(fondo.bitmap->Height())) * s);
    } else if (imageBitmap) {
        h = static_cast<int>(static_cast<float>(std::abs(imageBitmap->Height())) * EscalaImagen());
    } else {
        const int t = engine ? engine->MeasureText(label, font, ancho, 0).height : 0;
        h = t + 2 * borders[kEstadoNormal].width + padding.top + padding.bottom;
    }
    if (h < minimumHeight) h = minimumHeight;
    return h > maximumHeight ? maximumHeight : h;
}

int TPDAUIEngineElementButton::GetPreferredWidth(int) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    const TPDAUIEngineBackground& fondo = backgrounds[kEstadoNormal];
    int imagen = 0;
    if (fondo.kind == kFondoBitmap && fondo.bitmap)
        imagen = static_cast<int>(static_cast<float>(fondo.bitmap->Width()) * s);
    else if (imageBitmap)
        imagen = static_cast<int>(static_cast<float>(imageBitmap->Width()) * EscalaImagen());
    const int t = engine ? engine->MeasureText(label, font, -1, 0).width : 0;
    int w = std::max(imagen, t + padding.left + 2 * borders[kEstadoNormal].width + padding.right);
    if (w < minimumWidth) w = minimumWidth;
    return w > maximumWidth ? maximumWidth : w;
}

namespace {

void Anyade_Bytes(std::string& s, const void* p, size_t n) {
    s.append(static_cast<const char*>(p), n);
}
template <class T>
void Anyade_Valor(std::string& s, const T& v) {
    Anyade_Bytes(s, &v, sizeof v);
}

// The pixels of r, row by row.
void Lee_Pixeles(TRasterizerKVX16s& rz, const TRectIG& r, std::vector<uint16_t>& out) {
    const size_t w = size_t(r.right - r.left);
    out.resize(w * size_t(r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&out[size_t(y - r.top) * w], rz.Pixel(r.left, y), w * sizeof(uint16_t));
}

bool Pixeles_Iguales(TRasterizerKVX16s& rz, const TRectIG& r, const std::vector<uint16_t>& v) {
    const size_t w = size_t(r.right - r.left);
    if (v.size() != w * size_t(r.bottom - r.top)) return false;
    for (int y = r.top; y < r.bottom; ++y)
        if (std::memcmp(&v[size_t(y - r.top) * w], rz.Pixel(r.left, y), w * sizeof(uint16_t)) != 0) return false;
    return true;
}

void Pon_Pixeles(TRasterizerKVX16s& rz, const TRectIG& r, const std::vector<uint16_t>& v) {
    const size_t w = size_t(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(rz.Pixel(r.left, y), &v[size_t(y - r.top) * w], w * sizeof(uint16_t));
}

}  // namespace

// Everything a face's pixels follow from besides the pixels under it; empty when a face with these
// looks is not kept (a picture background, or a label that may reach past the text's room).
std::string TPDAUIEngineElementButton::Aspecto(const TRectIG& R) {
    const bool foco = HasFocus();
    int estado = kEstadoNormal;
    if (!enabled) estado = kEstadoDisabled;
    else if (pressed || pressedLook) estado = kEstadoPressed;
    else if (foco) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    std::string a;
    a.reserve(256 + label.strlen() + font.faceName.strlen());
    for (int e : {estado, int(kEstadoFocus)}) {
        const TPDAUIEngineBackground& b = backgrounds[e];
        if (b.kind != kFondoNinguno && b.kind != kFondoColor) return std::string();
        Anyade_Valor(a, b.kind);
        Anyade_Valor(a, b.colour.Palabra());
        Anyade_Valor(a, b.alpha);
    }
    const TPDAUIEngineBorder& o = borders[estado];
    for (int v : {o.width, o.style, o.alpha, o.radius, borders[kEstadoNormal].width}) Anyade_Valor(a, v);
    Anyade_Valor(a, o.colour.Palabra());
    Anyade_Valor(a, o.colour2.Palabra());
    for (int i = 0; i < kNumEstados; ++i) Anyade_Valor(a, foregrounds[i].Palabra());
    const int32_t v[] = {estado, foco, pressed, pressedLook, hover, enabled, R.Width(), R.Height(), align, pack,
                         wordEllipsis, GetPDAUIEngineSkinSettings()->rtl, padding.left, padding.top, padding.right,
                         padding.bottom, font.size, font.bold, font.italic, font.underline, font.upperCase,
                         font.lowerCase, font.simplify, font.bordered, font.shadowed, font.richText,
                         font.orientation};
    Anyade_Bytes(a, v, sizeof v);
    const void* punteros[] = {engine, font.stockFont, imageBitmap, bitmapPressed, bitmapFocus, bitmapDisabled, gris_};
    Anyade_Bytes(a, punteros, sizeof punteros);
    Anyade_Valor(a, EscalaImagen());
    a += font.faceName.c_str();
    a += '\0';
    a += label.c_str();
    return a;
}

void TPDAUIEngineElementButton::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    TRasterizerKVX16s* rz = keepFaces && !dc.UsandoOpenGL() ? dc.GetRasterizer() : nullptr;
    // A face is kept only where the whole of it lies inside the clip.
    if (!rz || !rz->pixels || R.left < rz->clip->left || R.top < rz->clip->top || R.right > rz->clip->right ||
        R.bottom > rz->clip->bottom || R.right <= R.left || R.bottom <= R.top) {
        PintaCara(dc, R);
        return;
    }
    std::string aspecto = Aspecto(R);
    if (aspecto.empty()) {
        PintaCara(dc, R);
        return;
    }
    // The drawing modes of the context change what the same calls leave.
    const int32_t modos[] = {rz->stencil_mode, rz->formato, rz->tint, rz->tint_color, rz->halftone};
    Anyade_Bytes(aspecto, modos, sizeof modos);
    for (const TCara& c : caras_)
        if (c.aspecto == aspecto && Pixeles_Iguales(*rz, R, c.antes)) {
            Pon_Pixeles(*rz, R, c.despues);
            return;
        }
    TCara c;
    c.aspecto = std::move(aspecto);
    Lee_Pixeles(*rz, R, c.antes);
    PintaCara(dc, R);
    // A label measured wider or taller than its room may have drawn past the face: not kept.
    const int bw = borders[kEstadoNormal].width;
    const TRectIG texto_r(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
                          R.bottom - bw - padding.bottom);
    if (!label.IsEmpty() && engine) {
        DString t(label);
        if (font.upperCase) t.A_Mayusculas();
        else if (font.lowerCase) t.A_Minusculas();
        const TSizeIG m = engine->MeasureText(t, font, 10000, 0);
        if (m.width > texto_r.Width() || m.height > texto_r.Height()) return;
    }
    Lee_Pixeles(*rz, R, c.despues);
    // A key has few looks (on, off, pressed): the oldest face gives way.
    constexpr size_t kCaras = 3;
    if (caras_.size() >= kCaras) caras_.erase(caras_.begin());
    caras_.push_back(std::move(c));
}

void TPDAUIEngineElementButton::PintaCara(IDC& dc, const TRectIG& R) {
    const int bw = borders[kEstadoNormal].width;
    TRectIG texto_r(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
                    R.bottom - bw - padding.bottom);
    int a = align;
    if (a == kAlignAuto) a = GetPDAUIEngineSkinSettings()->rtl ? kAlignEnd : kAlignStart;
    int flags = a == kAlignCenter ? 0x1 : (a == kAlignEnd ? 0x2 : 0);
    if (pack == kAlignCenter) flags |= 0x24;
    else if (pack == kAlignEnd) flags |= 0x28;
    if (wordEllipsis) flags |= 0x40000;

    const bool foco = HasFocus();
    int estado = kEstadoNormal;
    if (!enabled) estado = kEstadoDisabled;
    else if (pressed || pressedLook) estado = kEstadoPressed;
    else if (foco) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    if (estado == kEstadoPressed && foco) backgrounds[kEstadoFocus].Paint(dc, R);
    TRectIG dentro = R;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);

    TDibIG* img = nullptr;
    if (!enabled) {
        if (bitmapDisabled) img = bitmapDisabled;
        else if (pressed && bitmapPressed) img = bitmapPressed;
        else if (imageBitmap) {
            if (!gris_) {
                gris_ = new TDibIG();
                if (!imageBitmap->ConvertDIB_Grises(*gris_)) {
                    delete gris_;
                    gris_ = nullptr;
                }
            }
            img = gris_;
        }
    } else if (!pressed && !pressedLook) {
        img = foco && bitmapFocus ? bitmapFocus : imageBitmap;
    } else {
        img = bitmapPressed ? bitmapPressed : imageBitmap;
    }
    if (img) {
        const float s = EscalaImagen();
        const int w = static_cast<int>(static_cast<float>(img->Width()) * s);
        const int h = static_cast<int>(static_cast<float>(std::abs(img->Height())) * s);
        const int l = R.left + R.Width() / 2 - w / 2, t = R.top + R.Height() / 2 - h / 2;
        PintaBitmapSkin(dc, TRectIG(l, t, l + w, t + h), img->Rect(), *img);
    }

    DString t(label);
    if (font.upperCase) t.A_Mayusculas();
    else if (font.lowerCase) t.A_Minusculas();
    if (t.IsEmpty() || font.size <= 2 || !engine) return;
    int color = kEstadoNormal;
    if (!enabled) color = kEstadoDisabled;
    else if (pressed) color = kEstadoPressed;
    else if (foco) color = kEstadoFocus;
    else if (hover) color = kEstadoHover;
    engine->DrawText(dc, t, texto_r, font, flags, -1, foregrounds[color]);
}

bool TPDAUIEngineElementButton::OnPointerMove(int, int, int, bool&, intptr_t, intptr_t) { return false; }

bool TPDAUIEngineElementButton::OnLongPress(int, int, bool&) { return false; }

bool TPDAUIEngineElementButton::OnPointerDown(int, int, int kind, intptr_t, intptr_t) {
    if (kind != 0 || !enabled) return false;
    if (autoPress) {
        pressed = pressed ? 0 : 1;
    } else if (raiseMultipleCommandsWhenPressed) {
        repetido = false;
        if (!timerRegistered) {
            pressed = 1;
            StartTimer();
        }
    } else {
        pressed = 1;
    }
    Invalidate();
    return true;
}

bool TPDAUIEngineElementButton::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (kind != 0) return false;
    if (!enabled) {
        pressed = 0;
        StopTimer();
        Invalidate();
        return false;
    }
    handled = true;
    if (autoPress) return RaiseCommand(onCommand.c_str(), 0, 0, true);
    if (raiseMultipleCommandsWhenPressed) {
        pressed = 0;
        StopTimer();
        const bool repetia = repetido;
        repetido = false;
        if (!repetia && !Lanza_Comando(onCommand.c_str(), 0, 0, true)) return true;
        if (!onMultipleCommandEnd.IsEmpty() && !Lanza_Comando(onMultipleCommandEnd.c_str(), 0, 0, false))
            return true;
        Invalidate();
        return true;
    }
    pressed = 0;
    Invalidate();
    if (x >= 0 && x <= width && y >= 0 && y <= height) return RaiseCommand(onCommand.c_str(), 0, 0, true);
    return false;
}

void TPDAUIEngineElementButton::OnTimer() {
    if (!raiseMultipleCommandsWhenPressed || autoPress) return;
    if (enabled) {
        repetido = true;
        RaiseCommand(onCommand.c_str(), 0, 0, false);
    } else {
        pressed = 0;
        StopTimer();
        Invalidate();
    }
}

bool TPDAUIEngineElementButton::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (key == 13 || key == 32) {
        pressed = 1;
        Invalidate();
        handled = true;
        return true;
    }
    return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
}

bool TPDAUIEngineElementButton::OnChar(int c, bool& handled, bool& swallow, int extra) {
    if (c == 13 || c == 32) {
        handled = true;
        return true;
    }
    return TPDAUIEngineElement::OnChar(c, handled, swallow, extra);
}

bool TPDAUIEngineElementButton::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (key == 13 || key == 32) {
        pressed = 0;
        Invalidate();
        handled = true;
        RaiseCommand(onCommand.c_str(), 0, 0, true);
        return true;
    }
    return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
}

void TPDAUIEngineElementButton::OnActivate() { OnPointerDown(0, 0, 0, 0, 0); }

void TPDAUIEngineElementButton::OnDeactivate() {
    bool h = false;
    OnPointerUp(0, 0, 0, h);
}
