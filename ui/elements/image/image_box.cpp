#include "ui/elements/image/image_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

thread_local std::vector<TPDAUIEngineElementImageBox*>* g_cajas_compiladas = nullptr;

// A finite scale, else none (the skin's).
float Escala_Leida(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Large-scale skins always draw with their own factor.
float Escala_Cargada(float v) {
    return GetPDAUIEngineSkinSettings()->scale > 1.5f ? 0.0f : v;
}

// The element's bounds less its normal border and its paddings.
TRectIG Contenido_Caja(const TPDAUIEngineElement& e, int x, int y) {
    const int bw = e.borders[kEstadoNormal].width;
    return TRectIG(x + e.left + bw + e.padding.left, y + e.top + bw + e.padding.top,
                   x + e.left + e.width - bw - e.padding.right, y + e.top + e.height - bw - e.padding.bottom);
}

// A picture that has pixels to draw; a bitmap 0 wide or high draws nothing.
bool Dibujable(const TDibIG* b) {
    return b && b->Width() > 0 && b->Height() != 0;
}

int Extension(float v, float escala) {
    return static_cast<int>(v * escala);
}

// The look of the picture and zoom boxes: the pressed, focus and hover looks only when focusable.
int Estado_Focusable(TPDAUIEngineElement& e) {
    if (!e.enabled) return kEstadoDisabled;
    if (e.pressed && e.isFocusable) return kEstadoPressed;
    if (e.HasFocus() && e.isFocusable) return kEstadoFocus;
    if (e.hover && e.isFocusable) return kEstadoHover;
    return kEstadoNormal;
}

void Fondo_Dentro(TPDAUIEngineElement& e, IDC& dc, const TRectIG& r, int estado) {
    TRectIG dentro = r;
    e.borders[estado].DeflateRect(dentro);
    e.backgrounds[estado].Paint(dc, dentro);
    e.borders[estado].Paint(dc, r);
}

}  // namespace

// ---- ImageBox ------------------------------------------------------------------------------------

std::vector<TPDAUIEngineElementImageBox*>* Recoge_Cajas_Imagen(std::vector<TPDAUIEngineElementImageBox*>* lista) {
    std::vector<TPDAUIEngineElementImageBox*>* antes = g_cajas_compiladas;
    g_cajas_compiladas = lista;
    return antes;
}

TPDAUIEngineElementImageBox::TPDAUIEngineElementImageBox() {
    tag = "imagebox";
    pack = kAlignStretch;
    align = kAlignStretch;
}

float TPDAUIEngineElementImageBox::Escala(float escala_imagen) {
    return escala_imagen > 0.1f ? escala_imagen : GetPDAUIEngineSkinSettings()->scale;
}

void TPDAUIEngineElementImageBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        bool aspecto = maintainAspect, maximiza = maximizeImageSize;
        float escala = imageScale;
        *flujo >> aspecto >> escala >> maximiza;
        if (!flujo->Error_Lectura()) {
            maintainAspect = aspecto;
            imageScale = Escala_Leida(escala);
            maximizeImageSize = maximiza;
        }
        if (g_cajas_compiladas) g_cajas_compiladas->push_back(this);
    } else if (nodo) {
        maintainAspect = nodo->GetAttributeBool("maintainAspect", maintainAspect);
        imageScale = Escala_Leida(nodo->GetAttributeFloat("imageScale", imageScale));
        maximizeImageSize = nodo->GetAttributeBool("maximizeImageSize", maximizeImageSize);
        displayMode[0] = displayMode[1] = nodo->GetAttributeInt("displayMode", displayMode[0], 1.0f);
    }
    imageScale = Escala_Cargada(imageScale);
}

void TPDAUIEngineElementImageBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << maintainAspect << imageScale << maximizeImageSize;
    if (g_cajas_compiladas) g_cajas_compiladas->push_back(this);
}

void TPDAUIEngineElementImageBox::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementImageBox*>(&origen);
    if (!o) return;
    maintainAspect = o->maintainAspect;
    imageScale = o->imageScale;
    maximizeImageSize = o->maximizeImageSize;
    displayMode[0] = o->displayMode[0];
    displayMode[1] = o->displayMode[1];
}

int32_t TPDAUIEngineElementImageBox::Modo() const {
    return displayMode[GetPDAUIEngineSkinSettings()->landscape ? 1 : 0];
}

TRectIG TPDAUIEngineElementImageBox::Contenido(int x, int y) const {
    return Contenido_Caja(*this, x, y);
}

int TPDAUIEngineElementImageBox::Preferido(int extension, float escala, int inicio, int fin, int minimo,
                                           int maximo) const {
    const int bw = borders[kEstadoNormal].width;
    const int insets = inicio + 2 * bw + fin;
    int v = std::max(minimo, insets);
    if (Dibujable(imageBitmap)) v = std::max(minimo, insets + Extension(static_cast<float>(extension), escala));
    return std::min(v, maximo);
}

int TPDAUIEngineElementImageBox::GetPreferredHeight(int) {
    const int h = imageBitmap ? std::abs(imageBitmap->Height()) : 0;
    return Preferido(h, Escala(imageScale), padding.top, padding.bottom, minimumHeight, maximumHeight);
}

int TPDAUIEngineElementImageBox::GetPreferredWidth(int) {
    const int w = imageBitmap ? imageBitmap->Width() : 0;
    return Preferido(w, Escala(imageScale), padding.left, padding.right, minimumWidth, maximumWidth);
}

void TPDAUIEngineElementImageBox::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    Fondo_Dentro(*this, dc, R, Estado_Focusable(*this));
    if (!Dibujable(imageBitmap)) return;
    TDibIG& bmp = *imageBitmap;
    const int iw = bmp.Width(), ih = std::abs(bmp.Height());
    const TRectIG c = Contenido(x, y);
    const int cw = c.Width(), ch = c.Height();
    const float aspecto = static_cast<float>(iw) / static_cast<float>(ih);
    int px = c.left, py = c.top, w, h;
    const int32_t modo = Modo();
    if (modo == kModoAjusta || modo == kModoNatural) {
        const float s = Escala(imageScale);
        w = modo == kModoAjusta ? cw : Extension(static_cast<float>(iw), s);
        h = modo == kModoAjusta ? ch : Extension(static_cast<float>(ih), s);
        // The picture keeps its shape: the side that overflows decides.
        if (modo == kModoAjusta || w > cw || h > ch) {
            const float k = std::min(static_cast<float>(std::min(w, cw)) / static_cast<float>(iw),
                                     static_cast<float>(std::min(h, ch)) / static_cast<float>(ih));
            w = static_cast<int>(static_cast<float>(iw) * k);
            h = static_cast<int>(static_cast<float>(ih) * k);
        }
        px = c.left + (cw - w) / 2;
        py = c.top + (ch - h) / 2;
    } else if (maximizeImageSize) {
        h = ch;
        w = static_cast<int>(static_cast<float>(h) * aspecto);
        if (w > cw) {
            w = cw;
            h = static_cast<int>(static_cast<float>(w) / aspecto);
        }
        if (align == kAlignEnd) px = c.right - w;
        else if (align == kAlignCenter) px = c.left + (cw - w) / 2;
        if (pack == kAlignEnd) py = c.bottom - h;
        else if (pack == kAlignCenter) py = c.top + (ch - h) / 2;
    } else {
        const float s = Escala(imageScale);
        const int nw = Extension(static_cast<float>(iw), s), nh = Extension(static_cast<float>(ih), s);
        w = nw;
        h = nh;
        if (h > ch) {
            h = ch;
            if (maintainAspect) w = static_cast<int>(static_cast<float>(h) * aspecto);
        }
        if (w > cw) {
            w = cw;
            if (maintainAspect) h = static_cast<int>(static_cast<float>(w) / aspecto);
        }
        if (align == kAlignEnd) px = c.right - w;
        else if (align == kAlignCenter || (align == kAlignStretch && maintainAspect)) px = c.left + (cw - w) / 2;
        switch (pack) {
            case kAlignStart: h = nh; break;
            case kAlignCenter:
                h = nh;
                py = c.top + (ch - nh) / 2;
                break;
            case kAlignEnd:
                h = nh;
                py = c.bottom - nh;
                break;
            case kAlignStretch:
                if (maintainAspect) py = c.top + (ch - h) / 2;
                break;
            default: break;
        }
    }
    PintaBitmapSkin(dc, TRectIG(px, py, px + w, py + h), TRectIG(0, 0, iw, ih), bmp);
}

// ---- ImageList -----------------------------------------------------------------------------------

TPDAUIEngineElementImageList::TPDAUIEngineElementImageList() {
    tag = "imagelist";
    timerInterval = 50;
    pack = kAlignCenter;
    align = kAlignCenter;
}

void TPDAUIEngineElementImageList::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                        TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementImageBox::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        int32_t indice = selectedIndex;
        float escala = frameScale;
        *flujo >> indice >> escala;
        if (!flujo->Error_Lectura()) {
            selectedIndex = std::max(indice, 0);
            frameScale = Escala_Leida(escala);
        }
    } else if (nodo) {
        selectedIndex = std::max(nodo->GetAttributeInt("selectedIndex", selectedIndex, 1.0f), 0);
        frameScale = Escala_Leida(nodo->GetAttributeFloat("imageScale", frameScale));
    }
    frameScale = Escala_Cargada(frameScale);
}

void TPDAUIEngineElementImageList::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementImageBox::WriteCompiled(f);
    f << selectedIndex << frameScale;
}

void TPDAUIEngineElementImageList::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElementImageBox::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementImageList*>(&origen);
    if (!o) return;
    selectedIndex = o->selectedIndex;
    frameScale = o->frameScale;
}

// The frames are squares as high as the strip.
int TPDAUIEngineElementImageList::GetPreferredHeight(int) {
    const int h = imageBitmap ? std::abs(imageBitmap->Height()) : 0;
    return Preferido(h, Escala(frameScale), padding.top, padding.bottom, minimumHeight, maximumHeight);
}

int TPDAUIEngineElementImageList::GetPreferredWidth(int) {
    const int h = imageBitmap ? std::abs(imageBitmap->Height()) : 0;
    return Preferido(h, Escala(frameScale), padding.left, padding.right, minimumWidth, maximumWidth);
}

void TPDAUIEngineElementImageList::SetSelectedIndex(int indice) {
    // A negative index is the first frame: asking for it again is no change and no repaint.
    indice = std::max(indice, 0);
    if (indice == selectedIndex) return;
    selectedIndex = indice;
    Invalidate();
}

void TPDAUIEngineElementImageList::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    backgrounds[kEstadoNormal].Paint(dc, R);
    borders[kEstadoNormal].Paint(dc, R);
    if (!Dibujable(imageBitmap)) return;
    const int s = std::abs(imageBitmap->Height());
    const int lado = Extension(static_cast<float>(s), Escala(frameScale));
    const TRectIG c = Contenido(x, y);
    const int px = c.left + (c.Width() - lado) / 2, py = c.top + (c.Height() - lado) / 2;
    // Frame indices beyond the strip give a source outside the bitmap, which draws nothing.
    const int64_t x0 = int64_t(selectedIndex) * s;
    if (x0 >= imageBitmap->Width()) return;
    const int sx = static_cast<int>(x0);
    PintaBitmapSkin(dc, TRectIG(px, py, px + lado, py + lado), TRectIG(sx, 0, sx + s, s), *imageBitmap);
}

// ---- ImageAnimatedBox ----------------------------------------------------------------------------

TPDAUIEngineElementImageAnimatedBox::TPDAUIEngineElementImageAnimatedBox() {
    tag = "imageanimatedbox";
    timerInterval = 50;
    pack = kAlignCenter;
    align = kAlignCenter;
}

void TPDAUIEngineElementImageAnimatedBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                                               TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                                               TFicheroKVX* flujo) {
    TPDAUIEngineElementImageBox::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        bool repite = repeat;
        int32_t cuadros = frames;
        float escala = frameScale;
        *flujo >> repite >> cuadros >> escala;
        if (!flujo->Error_Lectura()) {
            repeat = repite;
            frames = cuadros;
            frameScale = Escala_Leida(escala);
        }
    } else if (nodo) {
        repeat = nodo->GetAttributeBool("repeat", repeat);
        frames = nodo->GetAttributeInt("frames", frames, 1.0f);
        frameScale = Escala_Leida(nodo->GetAttributeFloat("imageScale", frameScale));
    }
    frameScale = Escala_Cargada(frameScale);
}

void TPDAUIEngineElementImageAnimatedBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementImageBox::WriteCompiled(f);
    f << repeat << frames << frameScale;
}

void TPDAUIEngineElementImageAnimatedBox::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElementImageBox::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementImageAnimatedBox*>(&origen);
    if (!o) return;
    repeat = o->repeat;
    frames = o->frames;
    frameScale = o->frameScale;
}

int TPDAUIEngineElementImageAnimatedBox::GetPreferredHeight(int) {
    const int h = imageBitmap ? std::abs(imageBitmap->Height()) : 0;
    return Preferido(h, Escala(frameScale), padding.top, padding.bottom, minimumHeight, maximumHeight);
}

int TPDAUIEngineElementImageAnimatedBox::GetPreferredWidth(int) {
    const int h = imageBitmap ? std::abs(imageBitmap->Height()) : 0;
    return Preferido(h, Escala(frameScale), padding.left, padding.right, minimumWidth, maximumWidth);
}

void TPDAUIEngineElementImageAnimatedBox::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    backgrounds[kEstadoNormal].Paint(dc, R);
    borders[kEstadoNormal].Paint(dc, R);
    if (!Dibujable(imageBitmap)) return;
    const float escala_skin = GetPDAUIEngineSkinSettings()->scale;
    const int lado = std::abs(imageBitmap->Height());
    int fw = lado, fh = lado;
    if (escala_skin > 0.0f) {
        fh = std::min(fh, static_cast<int>(static_cast<float>(maximumHeight) / escala_skin));
        fw = std::min(fw, static_cast<int>(static_cast<float>(maximumWidth) / escala_skin));
    }
    const int64_t x0 = int64_t(std::max(currentFrame, 0)) * fw + 1;
    if (fw > 0 && fh > 0 && x0 < imageBitmap->Width()) {
        TRectIG c = Contenido(x, y);
        c.Offset(-1, -1);
        const int sx = static_cast<int>(x0);
        // The last frame's source ends one column past the strip; the blit reads only what lies inside.
        PintaBitmapSkin(dc, c, TRectIG(sx, 0, sx + fw, fh), *imageBitmap);
    }
    if (timerInterval != 0 && !timerRegistered) StartTimer();
}

void TPDAUIEngineElementImageAnimatedBox::OnTimer() {
    // A count of frames of 0 or below cycles as one frame.
    const int n = std::max<int32_t>(frames, 1);
    currentFrame = currentFrame + 1 >= n ? 0 : currentFrame + 1;
    Invalidate();
}

// ---- ImageZoomeableBox ---------------------------------------------------------------------------

TPDAUIEngineElementImageZoomeableBox::TPDAUIEngineElementImageZoomeableBox() {
    tag = "imagezoomeablebox";
    pack = kAlignStretch;
    align = kAlignStretch;
}

TRectIG TPDAUIEngineElementImageZoomeableBox::RectanguloImagen(int x, int y) const {
    const TRectIG c = Contenido_Caja(*this, x, y);
    if (!Dibujable(imageBitmap)) return TRectIG(c.left, c.top, c.left, c.top);
    const int w = static_cast<int>(imageBitmap->Width() * zoom), h = static_cast<int>(std::abs(imageBitmap->Height()) * zoom);
    const int px = c.left + (c.Width() - w) / 2 + offsetX, py = c.top + (c.Height() - h) / 2 + offsetY;
    return TRectIG(px, py, px + w, py + h);
}

void TPDAUIEngineElementImageZoomeableBox::Normaliza() {
    zoom = std::clamp(zoom, kZoomMinimo, kZoomMaximo);
    if (Dibujable(imageBitmap)) {
        // Both axes alike: a smaller picture is kept inside the box, a larger one leaves no gap.
        auto eje = [](int32_t& desfase, int inicio, int fin, int c_inicio, int c_fin) {
            const int tam = fin - inicio, c_tam = c_fin - c_inicio;
            if (tam < c_tam) {
                if (inicio < c_inicio) desfase = tam / 2 - c_tam / 2;
                else if (fin > c_fin) desfase = c_tam / 2 - tam / 2;
            } else if (fin < c_fin) {
                desfase += c_fin - fin;
            } else if (inicio > c_inicio) {
                desfase -= inicio - c_inicio;
            }
        };
        const TRectIG c = Contenido_Caja(*this, -left, -top);
        const TRectIG r = RectanguloImagen(-left, -top);
        eje(offsetX, r.left, r.right, c.left, c.right);
        eje(offsetY, r.top, r.bottom, c.top, c.bottom);
    }
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, true);
}

void TPDAUIEngineElementImageZoomeableBox::ZoomToFit() {
    if (!Dibujable(imageBitmap)) return;
    const TRectIG c = Contenido_Caja(*this, 0, 0);
    const double iw = imageBitmap->Width(), ih = std::abs(imageBitmap->Height());
    zoom = c.Width() / iw;
    if (ih * zoom > c.Height()) zoom = c.Height() / ih;
    offsetX = offsetY = 0;
    Normaliza();
    Invalidate();
}

void TPDAUIEngineElementImageZoomeableBox::ZoomActualSize() {
    if (!Dibujable(imageBitmap)) return;
    zoom = 1.0;
    offsetX = offsetY = 0;
    Normaliza();
    Invalidate();
}

void TPDAUIEngineElementImageZoomeableBox::ZoomIn() {
    if (!Dibujable(imageBitmap)) return;
    zoom += 0.05;
    Normaliza();
    Invalidate();
}

void TPDAUIEngineElementImageZoomeableBox::ZoomOut() {
    if (!Dibujable(imageBitmap)) return;
    zoom -= 0.05;
    Normaliza();
    Invalidate();
}

void TPDAUIEngineElementImageZoomeableBox::Paint(IDC& dc, int x, int y) {
    ScrollIntoView();
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    Fondo_Dentro(*this, dc, R, Estado_Focusable(*this));
    if (!Dibujable(imageBitmap)) return;
    const TRectIG c = Contenido_Caja(*this, x, y);
    const TRectIG r = RectanguloImagen(x, y);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // The part of the picture inside the box, and the bitmap part it shows.
    const TRectIG d(std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                    std::min(r.bottom, c.bottom));
    if (d.Width() <= 0 || d.Height() <= 0) return;
    const int iw = imageBitmap->Width(), ih = std::abs(imageBitmap->Height());
    const double kx = static_cast<double>(iw) / r.Width(), ky = static_cast<double>(ih) / r.Height();
    const int sl = std::clamp(static_cast<int>(std::floor((d.left - r.left) * kx)), 0, iw);
    const int st = std::clamp(static_cast<int>(std::floor((d.top - r.top) * ky)), 0, ih);
    const int sr = std::clamp(static_cast<int>(std::ceil((d.right - r.left) * kx)), 0, iw);
    const int sb = std::clamp(static_cast<int>(std::ceil((d.bottom - r.top) * ky)), 0, ih);
    if (sr <= sl || sb <= st) return;
    // The destination of whole source pixels, so the scale stays that of the zoom.
    const TRectIG dd(r.left + static_cast<int>(std::lround(sl / kx)), r.top + static_cast<int>(std::lround(st / ky)),
                     r.left + static_cast<int>(std::lround(sr / kx)), r.top + static_cast<int>(std::lround(sb / ky)));
    PintaBitmapSkin(dc, dd, TRectIG(sl, st, sr, sb), *imageBitmap);
}

bool TPDAUIEngineElementImageZoomeableBox::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    if (pressed) return TPDAUIEngineElement::OnPointerDown(x, y, kind, e1, e2);
    if (isFocusable && page) TPDAUIEngineElement::OnPointerDown(x, y, kind, e1, e2);
    pressed = 1;
    lastX = x;
    lastY = y;
    return true;
}

bool TPDAUIEngineElementImageZoomeableBox::OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1,
                                                         intptr_t e2) {
    if (!pressed) return TPDAUIEngineElement::OnPointerMove(x, y, kind, handled, e1, e2);
    offsetX += x - lastX;
    offsetY += y - lastY;
    lastX = x;
    lastY = y;
    handled = true;
    Normaliza();
    Invalidate();
    return true;
}

bool TPDAUIEngineElementImageZoomeableBox::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (handled) return TPDAUIEngineElement::OnPointerUp(x, y, kind, handled);
    pressed = 0;
    handled = true;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementImageZoomeableBox::OnMouseWheel(int x, int y, int delta) {
    if (!Dibujable(imageBitmap)) return TPDAUIEngineElement::OnMouseWheel(x, y, delta);
    const double paso = zoom < 1.0 ? 0.1 : 0.3;
    if (delta < 0) zoom -= paso;
    else if (delta > 0) zoom += paso;
    Normaliza();
    Invalidate();
    return true;
}

bool TPDAUIEngineElementImageZoomeableBox::OnDoubleClick(int x, int y, int kind) {
    if (!Dibujable(imageBitmap)) return TPDAUIEngineElement::OnDoubleClick(x, y, kind);
    zoom -= 0.3;
    Normaliza();
    Invalidate();
    return true;
}
