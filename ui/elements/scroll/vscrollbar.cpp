/*
 * Draws and drives a vertical scroll bar whose state is a position, a page size and a maximum, in
 * pixels of content. Load reads the settings and then lets PreparaModo settle the mode and fetch
 * its bitmaps, on which geometry, hit testing, input and painting all depend. Pointer, wheel and
 * key input change the position, and PushToList hands the range to the element named by forId.
 * Paint is also the clock: held arrows and the glide after a flick advance there, and each step
 * asks for the next repaint.
 */
#include "ui/elements/scroll/vscrollbar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/box/box.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/filters/image_filters.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// The index in this table is the mode number stored in modoPedido, so the order has to follow the
// kScroll constants. A new mode also needs the literal 7 in the lookup and the upper limit tested
// by both stream readers to move.
const char* const kModos[] = {"auto", "default", "simple", "simpleupdown", "iscroll", "images",
                              "defaultSimpleTrackBar"};
// The index is the value of iscrollShadowMode: 0 draws no shadow, and Paint takes the left half of
// the edge bitmap for 1 and the right half for 2.
const char* const kSombras[] = {"none", "black", "white"};

// Resource names in the order of the bitmap constants, because PreparaModo uses one index for both
// the name and the slot in bitmaps. A name moved here would load its picture into another part's
// slot.
const char* const kNombres[TPDAUIEngineElementVScrollBar::kNumBitmaps] = {
    "commonScrollInner",        "commonScrollUp",          "commonScrollUpPressed",
    "commonScrollUpLarge",      "commonScrollUpLargePressed", "commonScrollDown",
    "commonScrollDownPressed",  "commonScrollDownLarge",   "commonScrollDownLargePressed",
    "commonScrollTrackHeader",  "commonScrollTrack",       "commonScrollTrackFooter",
    "commonScrollTrackBack",    "commonScrollTrackSimple", "commonScrollTransparentVerticalBorder"};

DString Nombre_Comun(const char* clave) { return PDAUIEngineNombreComun(clave); }

// A DIB can carry its row order in the sign of its height, hence the absolute value. A missing
// bitmap measures 0, so the geometry works with optional skin parts.
int Alto(const TDibIG* b) { return b ? std::abs(b->Height()) : 0; }
int Ancho(const TDibIG* b) { return b ? b->Width() : 0; }

// Through the skin's blit, so the colour key stays out also on the 16-bit rasteriser.
void Dibuja(IDC& dc, TDibIG* b, const TRectIG& destino) {
    // Null is accepted, so the painting code can pass skin parts that may not have been found.
    if (b) PintaBitmapSkin(dc, destino, b->Rect(), *b);
}

}  // namespace

// The comparison is exact and case-sensitive: "images" gives 5, "Images" gives -1. Null is treated
// as empty text, which also gives -1, and Load takes -1 as a sign to keep the mode it has.
int PDAUIEngineScrollModeDeTexto(const char* t) {
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(t ? t : "", kModos[i]) == 0) return i;
    return -1;
}

// Works like the mode lookup: "white" gives 2, and unknown, empty or null text gives -1, which
// leaves the current shadow mode in place.
int PDAUIEngineSombraDeTexto(const char* t) {
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(t ? t : "", kSombras[i]) == 0) return i;
    return -1;
}

TPDAUIEngineElementVScrollBar::TPDAUIEngineElementVScrollBar() {
    tag = "vscrollbar";
    timerInterval = 40;
    // PreparaModo leaves this width alone for the simple and images modes, and for the other arrow
    // modes when neither arrow bitmap is found.
    minimumWidth = 16;
    onCommandSound = GetPDAUIEngineSkinSettings()->soundClick;
}

float TPDAUIEngineElementVScrollBar::Escala() const { return GetPDAUIEngineSkinSettings()->scale; }

TDibIG* TPDAUIEngineElementVScrollBar::Bitmap(const char* clave) {
    // Before the bar belongs to a page there is no resource manager to ask, so the bitmap counts
    // as missing.
    if (!page) return nullptr;
    return page->resourceManager.GetBitmap(Nombre_Comun(clave));
}

// Settings come either from a compiled stream or from XML attributes. The stream order must stay
// equal to the one in WriteCompiled, since the values carry no names and a swapped pair would be
// read into the wrong fields.
void TPDAUIEngineElementVScrollBar::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                         TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        uint32_t intervalo = 0;
        unsigned char m = 0;
        int32_t pps = 0, sombra = 0;
        *flujo >> scrollTrackVisible >> intervalo >> smothScroll >> autoScroll >> m >> forId >> pps >> sombra >>
            showFloating;
        // The numbers are read into locals and stored after this check, so a short or broken
        // stream cannot leave a half-read interval, mode, speed or shadow. The values streamed
        // straight into members are not covered by it.
        if (!flujo->Error_Lectura()) {
            timerInterval = intervalo;
            // A mode byte above the last constant falls back to auto, so PreparaModo still gets a
            // mode it can resolve.
            modoPedido = m <= kScrollDefaultSimpleTrackBar ? static_cast<int>(m) : static_cast<int>(kScrollAuto);
            autoScrollPixelsPerSecond = pps;
            iscrollShadowMode = sombra >= 0 && sombra <= 2 ? sombra : 0;
        }
    } else if (nodo) {
        scrollTrackVisible = nodo->GetAttributeBool("scrollTrackVisible", scrollTrackVisible);
        autoScroll = nodo->GetAttributeBool("autoScroll", autoScroll);
        const int m = PDAUIEngineScrollModeDeTexto(nodo->GetAttribute("scrollmode", "").c_str());
        // A missing or unknown scrollmode gives -1 and leaves the requested mode as it was.
        if (m >= 0) modoPedido = m;
        forId = nodo->GetAttribute("forId", "");
        autoScrollPixelsPerSecond = nodo->GetAttributeInt("autoScrollPixelsPerSecond", 60, 1.0f);
        const int s = PDAUIEngineSombraDeTexto(nodo->GetAttribute("iscrollShadowMode", "").c_str());
        if (s >= 0) iscrollShadowMode = s;
        showFloating = nodo->GetAttributeBool("showFloating", showFloating);
    }
    // Has to come last: it needs the engine and page that the base Load receives and the mode that
    // has just been read.
    PreparaModo();
}

// Turns the requested mode into the working one. The two are kept apart so that a saved auto
// remains auto and is settled again from the hardware of the machine that loads it.
void TPDAUIEngineElementVScrollBar::PreparaModo() {
    modo = modoPedido;
    // Auto becomes simple up and down arrows when the engine reports a mouse, and the plain simple
    // bar otherwise, also when there is no engine yet.
    if (modo == kScrollAuto)
        modo = engine && (engine->HasHardwareMouse() || engine->HasHardwareMouseTouchScreen()) ? kScrollSimpleUpDown
                                                                                               : kScrollSimple;
    // Cleared first because a mode loads just the parts it uses, and AlturaFlecha, HitTestPart and
    // Paint read a null slot as a part that is absent.
    for (auto& b : bitmaps) b = nullptr;
    const float s = Escala();
    TPDAUIEngineResourceManager* r = page ? &page->resourceManager : nullptr;
    auto carga = [&](std::initializer_list<int> cuales) {
        for (int i : cuales) bitmaps[i] = Bitmap(kNombres[i]);
    };
    auto escalado = [s](int v) { return static_cast<int>(static_cast<float>(v) * s); };
    switch (modo) {
        case kScrollDefault:
        case kScrollDefaultSimpleTrackBar:
            backgrounds[kEstadoNormal].Parse(DString("!") + Nombre_Comun("commonScrollBackground"), r);
            carga({kInner, kUp, kUpP, kDown, kDownP, kHeader, kGrip, kFooter, kBack});
            // The arrow's scaled width sets the bar's width: a 20 pixel bitmap at scale 1.5 asks
            // for 30. The down arrow is preferred and the up arrow is the fallback.
            if (bitmaps[kDown]) minimumWidth = escalado(Ancho(bitmaps[kDown]));
            else if (bitmaps[kUp]) minimumWidth = escalado(Ancho(bitmaps[kUp]));
            break;
        case kScrollSimple:
            backgrounds[kEstadoNormal].Parse(DString("!") + Nombre_Comun("commonScrollBackground"), r);
            carga({kHeader, kGrip, kFooter, kBack});
            break;
        case kScrollSimpleUpDown:
            backgrounds[kEstadoNormal].Parse(DString("!") + Nombre_Comun("commonScrollBackground"), r);
            carga({kUp, kUpP, kUpL, kUpLP, kDown, kDownP, kDownL, kDownLP, kHeader, kGrip, kFooter, kBack, kSimple});
            // The thumb strip stands beside the arrows and is added unscaled, as Paint also draws
            // it unscaled: a 32 pixel arrow at scale 1.5 and an 8 pixel strip ask for 48 + 8 = 56.
            if (bitmaps[kDownL]) minimumWidth = escalado(Ancho(bitmaps[kDownL])) + Ancho(bitmaps[kSimple]);
            else if (bitmaps[kUpL]) minimumWidth = escalado(Ancho(bitmaps[kUpL])) + Ancho(bitmaps[kSimple]);
            break;
        case kScrollIScroll: {
            backgrounds[kEstadoNormal].kind = kFondoNinguno;
            carga({kUpL, kUpLP, kDownL, kDownLP, kGrip, kBack, kEdge});
            // Replaces the interval that came from the layout or the stream, so in this mode a
            // configured value has no effect.
            timerInterval = 50;
            const int w = Ancho(bitmaps[kGrip]);
            // A grip one pixel wide makes the bar ask for no width, the same as a missing grip.
            // The large arrows do not count here, because they are drawn outside the bar's own
            // rectangle.
            minimumWidth = w == 1 ? 0 : w;
            if (GetPDAUIEngineSkinSettings()->rtl)
                for (int i : {kUpL, kUpLP, kDownL, kDownLP})
                    if (bitmaps[i]) {
                        // In a right-to-left skin the arrow column moves to the other side of the
                        // bar, so the artwork is mirrored to match. The flip works on the bitmap
                        // itself, after it is prepared and before its colours are premultiplied.
                        PrepareBitmapForUI(bitmaps[i], nullptr);
                        TPDAUIEngineImageFilterFlipH().Apply(bitmaps[i]);
                        PremultiplyBitmapForUI(bitmaps[i]);
                    }
            break;
        }
        case kScrollImages:
            backgrounds[kEstadoNormal].Parse(DString("=") + Nombre_Comun("commonScrollBackground"), r);
            carga({kUpL, kUpLP, kDownL, kDownLP});
            break;
        default:
            break;
    }
}

// Reads the block written by EscribeBloqueCaja, which is not the layout of WriteCompiled:
// autoScroll comes before smothScroll, the mode takes 32 bits instead of a byte and stands near
// the end, the margin follows, and forId and showFloating are absent. It changes modoPedido alone,
// so PreparaModo must run afterwards for the new mode to take effect.
void TPDAUIEngineElementVScrollBar::LeeBloqueCaja(TFicheroKVX& f) {
    uint32_t intervalo = 0;
    int32_t pps = 0, sombra = 0, m = 0;
    f >> scrollTrackVisible >> intervalo >> autoScroll >> smothScroll >> pps >> sombra >> m;
    margin.Read(f);
    // Checked after the margin, so a failure anywhere in the block leaves the interval, speed,
    // shadow and mode untouched.
    if (f.Error_Lectura()) return;
    timerInterval = intervalo;
    autoScrollPixelsPerSecond = pps;
    iscrollShadowMode = sombra >= 0 && sombra <= 2 ? sombra : 0;
    modoPedido = m >= 0 && m <= kScrollDefaultSimpleTrackBar ? m : kScrollAuto;
}

// The counterpart of LeeBloqueCaja. Order and integer widths have to change in both together, or
// the fields after the changed one are misread.
void TPDAUIEngineElementVScrollBar::EscribeBloqueCaja(TFicheroKVX& f) const {
    f << scrollTrackVisible << static_cast<uint32_t>(timerInterval) << autoScroll << smothScroll
      << static_cast<int32_t>(autoScrollPixelsPerSecond) << static_cast<int32_t>(iscrollShadowMode)
      << static_cast<int32_t>(modoPedido);
    margin.Write(f);
}

void TPDAUIEngineElementVScrollBar::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    // The requested mode is written, not the resolved one. An auto bar saved on a machine with a
    // mouse can thus become a plain simple bar where there is none.
    f << scrollTrackVisible << static_cast<uint32_t>(timerInterval) << smothScroll << autoScroll
      << static_cast<unsigned char>(modoPedido) << forId << static_cast<int32_t>(autoScrollPixelsPerSecond)
      << static_cast<int32_t>(iscrollShadowMode) << showFloating;
}

void TPDAUIEngineElementVScrollBar::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementVScrollBar*>(&origen);
    // An element of another class supplies just the base part.
    if (!o) return;
    maximum = o->maximum;
    pageSize = o->pageSize;
    position = o->position;
    smallStep = o->smallStep;
    modoPedido = o->modoPedido;
    modo = o->modo;
    scrollTrackVisible = o->scrollTrackVisible;
    autoScroll = o->autoScroll;
    smothScroll = o->smothScroll;
    autoScrollPixelsPerSecond = o->autoScrollPixelsPerSecond;
    iscrollShadowMode = o->iscrollShadowMode;
    showFloating = o->showFloating;
    forId = o->forId;
    // The pointers are copied, not the pictures, so both bars draw from the same bitmaps. Together
    // with the copied modo this lets the copy paint without a call to PreparaModo. Drag, press and
    // animation state is not copied here.
    for (int i = 0; i < kNumBitmaps; ++i) bitmaps[i] = o->bitmaps[i];
}

// ---- range ---------------------------------------------------------------------------------------

void TPDAUIEngineElementVScrollBar::SetPosition(int p) {
    // A page size of 0 means that the range has not been set, so no position but 0 makes sense.
    if (pageSize == 0) {
        position = 0;
        return;
    }
    // The lower limit is applied last on purpose. With maximum 1000 and page 400 a request for 900
    // gives 600; with maximum 300 and page 400 the upper limit is -100 and the result is still 0.
    position = std::max(0, std::min(p, maximum - pageSize));
}

// The target is looked up by name on each call and no pointer is kept, so a target that is gone
// simply gives null. The cast also gives null for an element that is not a scroll source.
IFuenteScrollVertical* TPDAUIEngineElementVScrollBar::Lista() {
    if (forId.IsEmpty() || !page) return nullptr;
    TPDAUIEngineElement* e = page->FindElementByName(forId.c_str(), false);
    return dynamic_cast<IFuenteScrollVertical*>(e);
}

void TPDAUIEngineElementVScrollBar::PullFromList() {
    IFuenteScrollVertical* l = Lista();
    int p = 0, m = 0, pos = 0, alto = 0;
    // The bar takes the list's values when the content is longer than the page; in the other cases
    // it keeps the range it had.
    if (!l || !l->LeeRangoScroll(p, m, pos, alto) || m <= p) return;
    pageSize = p;
    maximum = m;
    position = pos;
}

void TPDAUIEngineElementVScrollBar::PushToList() {
    // The whole range goes along with the position, so the target receives the three values of one
    // moment. A bar without a target does nothing here.
    if (IFuenteScrollVertical* l = Lista()) l->PonRangoScroll(pageSize, maximum, position);
}

TRectIG TPDAUIEngineElementVScrollBar::GetScreenRect() {
    TRectIG r = TPDAUIEngineElement::GetScreenRect();
    // Moves the base rectangle down by the scroll position: at position 120 a rectangle from 0 to
    // 300 becomes 120 to 420.
    r.top += position;
    r.bottom += position;
    return r;
}

bool TPDAUIEngineElementVScrollBar::IsScrollInProgress() {
    return arrastrando || arrastreIniciado || animacion != kAnimNinguna;
}

// The coordinates are relative to the bar. In iscroll mode the arrows lie outside its rectangle,
// at negative x or, right to left, beyond width. With width 10, height 300 and arrows of 40 by 40,
// the point (-20, 20) hits the up arrow, while (-20, 150) misses and is left to the content.
bool TPDAUIEngineElementVScrollBar::HitTestPart(int x, int y) {
    if (!visible) return false;
    if (modo != kScrollIScroll) return x >= 0 && x < width && y >= 0 && y < height;
    if (!bitmaps[kUpL]) return false;
    const float s = Escala();
    const int columna = AnchoFlechasGrandes();
    const bool rtl = GetPDAUIEngineSkinSettings()->rtl != 0;
    const bool en_columna = rtl ? (x >= 0 && x <= width + columna) : (x >= -columna && x <= width);
    if (!en_columna) return false;
    if (x >= 0 && x <= width) return true;
    const int arriba = static_cast<int>(static_cast<float>(Alto(bitmaps[kUpL])) * s);
    const int abajo = static_cast<int>(static_cast<float>(Alto(bitmaps[kDownL])) * s);
    return (y >= 0 && y < arriba) || (y > height - abajo && y <= height);
}

// ---- geometry ------------------------------------------------------------------------------------

int TPDAUIEngineElementVScrollBar::AnchoFlechasGrandes() const {
    // Being 0 outside iscroll mode, the result can be added by AnchoColumna without testing the
    // mode again.
    if (modo != kScrollIScroll || !bitmaps[kUpL]) return 0;
    return static_cast<int>(static_cast<float>(Ancho(bitmaps[kUpL])) * Escala());
}

int TPDAUIEngineElementVScrollBar::AnchoColumna() const {
    return width + AnchoFlechasGrandes();
}

// Height that an arrow takes from the track. Default mode draws square arrows, so it equals the
// bar's width; the simple track bar uses the bitmap's unscaled height. The modes that fall through
// to 0 have no arrows at the ends of a track.
int TPDAUIEngineElementVScrollBar::AlturaFlecha(bool arriba) const {
    const TDibIG* b = bitmaps[arriba ? kUp : kDown];
    if (modo == kScrollDefault) return b ? width : 0;
    if (modo == kScrollIScroll) return bitmaps[arriba ? kUpL : kDownL] ? width : 0;
    if (modo == kScrollDefaultSimpleTrackBar) return Alto(b);
    return 0;
}

// Must subtract the same parts as the track rectangle in Paint, or a dragged thumb would drift
// from the pointer. A height of 300 with two 16 pixel arrows, a border of 1 and no padding leaves
// 266.
int TPDAUIEngineElementVScrollBar::LargoPista() const {
    return height - AlturaFlecha(true) - AlturaFlecha(false) - padding.top - padding.bottom -
           2 * borders[kEstadoNormal].width;
}

int TPDAUIEngineElementVScrollBar::LargoPulgar(int pista) const {
    const float s = Escala();
    if (modo == kScrollDefaultSimpleTrackBar)
        return static_cast<int>(static_cast<float>(Alto(bitmaps[kBack])) * s);
    // With nothing to scroll the thumb fills the track.
    if (maximum <= 0) return pista;
    // The thumb's share of the track is the page's share of the content: a track of 266, page 400
    // and maximum 1000 give 106. The product is made in 64 bits because track times page can pass
    // the int range on long content, and the scaled minimum of 20 keeps the thumb large enough to
    // grab.
    const int minimo = static_cast<int>(20.0f * s);
    return std::max(minimo, static_cast<int>(static_cast<int64_t>(pista) * pageSize / maximum));
}

// ---- input ---------------------------------------------------------------------------------------

void TPDAUIEngineElementVScrollBar::Repinta() {
    // The parent is repainted because its content moves with the position, and the iscroll arrows
    // and shadows are drawn outside the bar's own rectangle.
    if (parent) parent->Invalidate();
    else Invalidate();
}

void TPDAUIEngineElementVScrollBar::Animando(bool on) {
    // The page's flag is what PasoAnimacion tests before it moves. Switching off also forgets the
    // kind of animation; switching on does not choose one, so a held arrow can use the flag
    // without starting a glide.
    if (TPDAUIEngineElementPage* p = GetPage()) p->SetAnimating(on);
    if (!on) animacion = kAnimNinguna;
}

// The top (less the box's top padding) of the child next to the position, for a bar without smooth
// steps; the position when there is none.
static int Hijo_Vecino(TPDAUIEngineElement* caja, int posicion, bool abajo) {
    if (!caja || caja->GetLayoutKind() == kNoEsBox) return posicion;
    const int n = caja->GetNumChildren(), t = caja->padding.top;
    // The search relies on children being ordered by top. With tops 0, 50 and 100, no padding and
    // position 50, going down finds 100 and going up finds 0. From position 70, going up gives 50,
    // the start of the child that is partly hidden.
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = caja->GetChildAt(i);
        if (abajo ? c->top > posicion + t : c->top >= posicion + t) {
            if (abajo) return c->top - t;
            return i > 0 ? caja->GetChildAt(i - 1)->top - t : posicion;
        }
    }
    return posicion;
}

// Step of one list item including the gap after it, taken from a parent list box or else from the
// one named by forId. A result of 0 means there is no list, and the callers test for it before
// they divide by it.
int TPDAUIEngineElementVScrollBar::PasoItem() {
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(parent);
    if (!l) l = dynamic_cast<TPDAUIEngineElementListBox*>(Lista());
    return l ? std::max(0, l->ItemHeight() + l->padding.inner) : 0;
}

void TPDAUIEngineElementVScrollBar::Arriba() {
    arribaPulsada = true;
    // Saved before the step, because the timed scrolling in Paint measures from the position at
    // the press.
    posicionPulsacion = position;
    if (smothScroll) {
        // With autoScroll the press itself moves nothing; Paint does the moving for as long as
        // arribaPulsada stays set.
        if (!autoScroll) position = std::max(0, position - smallStep);
    } else if (const int item = PasoItem()) {
        // The arrows' own modes step a list by one item; the large-arrow modes only repaint.
        if (modo == kScrollDefault || modo == kScrollDefaultSimpleTrackBar) position = std::max(0, position - item);
    } else {
        position = std::max(0, Hijo_Vecino(parent, position, false));
    }
}

void TPDAUIEngineElementVScrollBar::Abajo() {
    abajoPulsada = true;
    posicionPulsacion = position;
    // The last valid position, held at 0 when the content is shorter than the page.
    const int fin = std::max(0, maximum - pageSize);
    if (smothScroll) {
        if (!autoScroll) position = std::min(fin, position + smallStep);
    } else if (const int item = PasoItem()) {
        if (modo == kScrollDefault || modo == kScrollDefaultSimpleTrackBar) position = std::min(fin, position + item);
    } else {
        position = std::min(fin, Hijo_Vecino(parent, position, true));
    }
}

void TPDAUIEngineElementVScrollBar::SigueArrastre(int y, bool desde_cero) {
    const int pista = LargoPista();
    const int pulgar = LargoPulgar(pista);
    const int desplazamiento = desde_cero ? 0 : desplazamientoPulsacion;
    const int inicio = desde_cero ? 0 : posicionPulsacion;
    // The press stored y - width as its offset, so this is the distance dragged as a percentage of
    // the thumb's free travel. Pressed at 50 on a bar 16 wide, the offset is 34; at y 130 the
    // distance is 130 - 34 - 16 = 80, which over 266 - 106 = 160 gives 50. With maximum 1000 and
    // page 400 that adds 300 to the starting position. The test for equal lengths prevents a
    // division by zero.
    const int percent = pista == pulgar ? 0 : (y - desplazamiento - width) * 100 / (pista - pulgar);
    int p = inicio + (maximum - pageSize) * percent / 100;
    p = std::max(0, p);
    if (modo == kScrollIScroll) p = std::min(p, std::max(0, maximum - pageSize));
    position = p;
    // A smooth bar keeps the exact position. Otherwise it is rounded down to an item, so 100 with
    // items of 30 becomes 90, or to the start of a child.
    if (smothScroll) return;
    // The thumb snaps: a list to the top of the item under the position.
    if (const int item = PasoItem())
        position = position / item * item;
    else
        position = std::min(std::max(0, maximum - pageSize), Hijo_Vecino(parent, position, false));
}

bool TPDAUIEngineElementVScrollBar::OnPointerDown(int x, int y, int kind, intptr_t, intptr_t) {
    if (kind != 0) return false;
    const unsigned ahora = engine ? engine->GetElapsedMs() : 0;
    auto suena = [this]() {
        if (engine) engine->PlaySound(onCommandSound, 0, 0);
    };
    switch (modo) {
        case kScrollDefault:
        case kScrollDefaultSimpleTrackBar: {
            // With nothing to scroll the press is still consumed, so it does not reach what lies
            // behind the bar.
            if (!(maximum > 0 && maximum > pageSize)) return true;
            // The arrow zones follow the heights from AlturaFlecha: square in default mode, the
            // bitmap's own height in the other.
            const int za = modo == kScrollDefault ? width : Alto(bitmaps[kUp]);
            const int zb = modo == kScrollDefault ? width : Alto(bitmaps[kDown]);
            if (bitmaps[kUp] && y < za) {
                suena();
                Arriba();
            } else if (bitmaps[kDown] && y > height - zb) {
                suena();
                Abajo();
            } else if (scrollTrackVisible) {
                // The width is subtracted here because SigueArrastre subtracts it again from the
                // pointer, so the two cancel and the thumb does not jump at the start of a drag.
                desplazamientoPulsacion = y - width;
                posicionPulsacion = position;
                arrastrando = true;
            }
            break;
        }
        case kScrollSimpleUpDown:
        case kScrollImages:
            // Each half of the bar acts as an arrow, whatever the size of the picture. A press
            // exactly on the middle row does neither.
            if (y < height / 2) {
                suena();
                Arriba();
            } else if (y > height / 2) {
                suena();
                Abajo();
            }
            break;
        case kScrollIScroll: {
            const float s = Escala();
            const bool rtl = GetPDAUIEngineSkinSettings()->rtl != 0;
            const int columna = AnchoFlechasGrandes();
            const bool en_columna = columna > 0 && (rtl ? (x > width && x <= width + columna) : (x < 0 && x >= -columna));
            if (x >= 0 && x <= width) {
                arrastrando = true;
                // A press on the strip goes straight to the matching place, measured from the
                // start of the content and not from the present position.
                SigueArrastre(y, true);
            } else if (en_columna && y < static_cast<int>(static_cast<float>(Alto(bitmaps[kUpL])) * s)) {
                suena();
                // The animating flag stays on while the arrow is held, and OnPointerUp clears it.
                // The repeated steps come from Paint.
                Animando(true);
                position = std::max(0, position - smallStep);
                arribaPulsada = true;
            } else if (en_columna && y > height - static_cast<int>(static_cast<float>(Alto(bitmaps[kDownL])) * s)) {
                suena();
                Animando(true);
                position = std::min(std::max(0, maximum - pageSize), position + smallStep);
                abajoPulsada = true;
            } else if (!en_columna) {
                // A press during a glide just stops it. It is marked as swallowed so that the
                // moves and the release that follow neither drag the content nor start another
                // glide.
                if (animacion != kAnimNinguna) {
                    Animando(false);
                    pulsacionTragada = true;
                } else {
                    // A press on the content is a possible drag until OnPointerMove has seen it
                    // travel far enough.
                    contenidoPulsado = true;
                    pulsacionY = static_cast<float>(y);
                    ultimaY = pulsacionY;
                }
            }
            // Taken after the step or jump above, so the page and item targets computed at release
            // count from where this press left the content.
            posicionInicio = position;
            tiempoPulsacion = tiempoMovimiento = ahora;
            arrastreIniciado = false;
            velocidad = 0.0f;
            PushToList();
            return true;
        }
        default:
            return true;
    }
    Repinta();
    PushToList();
    // The timed scrolling in Paint counts from this moment.
    tiempoPulsacion = ahora;
    return true;
}

bool TPDAUIEngineElementVScrollBar::OnPointerMove(int x, int y, int kind, bool& handled, intptr_t, intptr_t) {
    (void)x, (void)kind;
    if (arrastrando && (modo == kScrollDefault || modo == kScrollIScroll || modo == kScrollDefaultSimpleTrackBar)) {
        // The iscroll strip places the thumb from the pointer's absolute height; the other two
        // modes add the distance dragged since the press.
        SigueArrastre(y, modo == kScrollIScroll);
        handled = true;
        Repinta();
        PushToList();
        return true;
    }
    if (modo != kScrollIScroll) return false;
    handled = true;
    if (!contenidoPulsado || pulsacionTragada) return true;
    const unsigned ahora = engine ? engine->GetElapsedMs() : 0;
    const float fy = static_cast<float>(y);
    // Up to 15 pixels of movement count as an unsteady press. ultimaY is not touched until the
    // drag starts, so the first step catches up: pressed at 200 and now at 180, the content moves
    // the full 20. Once set, the flag stays set even if the pointer comes back.
    if (!arrastreIniciado && std::fabs(fy - pulsacionY) > 15.0f) arrastreIniciado = true;
    if (arrastreIniciado) {
        const float recorrido = ultimaY - fy;
        position = std::max(0, std::min(std::max(0, maximum - pageSize), position + static_cast<int>(recorrido)));
        // Two events can share a millisecond, so at least 1 is used to avoid dividing by zero.
        const unsigned ms = std::max(1u, ahora - tiempoMovimiento);
        // Pixels per millisecond over the last move, positive when the pointer goes up and the
        // content runs towards its end. A release with a mouse starts its glide from this value.
        velocidad = recorrido / static_cast<float>(ms);
        ultimaY = fy;
        tiempoMovimiento = ahora;
        Repinta();
        PushToList();
    }
    return true;
}

bool TPDAUIEngineElementVScrollBar::OnPointerUp(int x, int y, int kind, bool& handled) {
    (void)kind;
    if (modo == kScrollSimple) return false;
    if (modo != kScrollIScroll) {
        if (maximum > 0 && maximum > pageSize) {
            arribaPulsada = abajoPulsada = arrastrando = false;
            desplazamientoPulsacion = 0;
            Repinta();
            PushToList();
        }
        return true;
    }
    handled = true;
    const unsigned ahora = engine ? engine->GetElapsedMs() : 0;
    auto limpia = [this]() {
        arrastrando = contenidoPulsado = pulsacionTragada = false;
        arribaPulsada = abajoPulsada = false;
    };
    // A drag on the strip, or a press that only stopped a glide, ends here without a new glide.
    if (arrastrando || pulsacionTragada) {
        limpia();
        arrastreIniciado = false;
        return true;
    }
    // This release belongs to an arrow, or to a press that hit nothing. Switching the animation
    // off ends the repeated steps.
    if (!contenidoPulsado) {
        limpia();
        Repinta();
        Animando(false);
        return true;
    }
    // Kept in a local because the flags are cleared before the decision about a glide is made.
    const bool empezado = arrastreIniciado;
    limpia();
    arrastreIniciado = false;
    const bool rtl = GetPDAUIEngineSkinSettings()->rtl != 0;
    const bool sobre_tira = rtl ? x <= width : x >= 0;
    // No glide follows a press that never became a drag, a release over the strip or a press
    // longer than half a second; the content stays where it was left.
    if (!empezado || sobre_tira || ahora - tiempoPulsacion > 500) return true;
    const int fin = std::max(0, maximum - pageSize);
    const float s = engine ? engine->skinSettings.scale : Escala();
    int kind_anim = kAnimNinguna;
    if (engine && engine->HasHardwareMouseTouchScreen()) {
        const float recorrido = std::fabs(pulsacionY - static_cast<float>(y));
        const float ms = static_cast<float>(std::max(1u, ahora - tiempoPulsacion));
        // The average speed of the whole press in pixels per millisecond times 10000, the scale
        // that PasoAnimacion divides out again. 100 pixels in 200 ms give 5000.
        const float rapidez = recorrido / ms * 10000.0f;
        const float signo = static_cast<float>(y) < pulsacionY ? 1.0f : -1.0f;
        const int item = PasoItem();
        const int sentido = static_cast<int>(signo);
        // The pointer must also have moved within the last 250 ms, so that a finger which stops
        // before lifting is treated as a slow release.
        if (rapidez > 500.0f && ahora - tiempoMovimiento < 251) {
            if (recorrido < 140.0f * s) {
                // A short flick turns one page. With items of 30, page 300 and start 95, a list
                // goes from 90 by nine items to 360, which keeps one item in view; other content
                // moves a page less 60 pixels.
                kind_anim = kAnimPagina;
                velocidad = signo * std::max(rapidez, 4000.0f);
                // A list moves by the whole items a page holds, less one, from an item's top.
                if (item > 0)
                    posicionDestino = posicionInicio / item * item + sentido * std::max(0, pageSize / item - 1) * item;
                else
                    posicionDestino = posicionInicio + sentido * (pageSize - 60);
            } else {
                // A flick of 140 scaled pixels or more runs to the end or the start of the
                // content.
                kind_anim = kAnimFinal;
                velocidad = signo * std::max(rapidez, 10000.0f);
                posicionDestino = signo > 0 ? fin : 0;
            }
        } else if (item > 0) {
            // A slow release settles on the next item boundary in the direction.
            kind_anim = kAnimAjuste;
            // So low a speed rounds to a step of 0 at ordinary intervals, and PasoAnimacion then
            // uses its smallest step, which gives a gentle settling.
            velocidad = signo * 10.0f;
            // Forward rounds up and backward rounds down: from 100 with items of 30 the targets
            // are 120 and 90.
            posicionDestino = sentido > 0 ? (position + item - 1) / item * item : position / item * item;
        } else {
            kind_anim = kAnimAjuste;
            velocidad = signo * 4000.0f;
            posicionDestino = posicionInicio + sentido * pageSize;
        }
    } else {
        // Truncation drops speeds under 1 pixel per millisecond, so a slow mouse release does not
        // glide. Faster ones are held to 5 either way, and the target lies at most 1000 pixels on.
        if (static_cast<int>(velocidad) == 0) return true;
        velocidad = std::max(-5.0f, std::min(5.0f, velocidad)) * 10000.0f;
        posicionDestino = position + (velocidad > 0 ? 1000 : -1000);
        kind_anim = kAnimFinal;
    }
    // Kept within the range because PasoAnimacion limits its position in the same way and ends
    // when it reaches the target.
    posicionDestino = std::max(0, std::min(fin, posicionDestino));
    animacion = kind_anim;
    // The first step must measure time from the release, not from an earlier glide.
    ultimoPaso = ahora;
    Animando(true);
    animacion = kind_anim;
    Repinta();
    return true;
}

bool TPDAUIEngineElementVScrollBar::OnLongPress(int, int, bool& handled) {
    handled = false;
    return false;
}

bool TPDAUIEngineElementVScrollBar::OnMouseWheel(int, int, int delta) {
    // Returning false reports the wheel as unused when the bar is hidden or there is nothing to
    // scroll.
    if (!visible || pageSize == 0 || pageSize >= maximum) return false;
    int paso = 0;
    if (modo == kScrollDefault || modo == kScrollImages || modo == kScrollDefaultSimpleTrackBar) paso = 2 * smallStep;
    else if (modo == kScrollIScroll) paso = 3 * smallStep;
    else return false;
    // A negative delta moves towards the start. With a small step of 20 the wheel moves 60 in
    // iscroll mode and 40 in the other modes that accept it.
    SetPosition(position + (delta < 0 ? -paso : paso));
    Repinta();
    PushToList();
    return true;
}

bool TPDAUIEngineElementVScrollBar::OnKeyDown(int key, bool& handled, bool& swallow) {
    // Key 38 moves towards the start and key 40 towards the end. Both count as handled even at a
    // limit, where SetPosition leaves the position unchanged.
    if (enabled && (key == 38 || key == 40)) {
        SetPosition(position + (key == 38 ? -smallStep : smallStep));
        handled = true;
        Invalidate();
        PushToList();
        return true;
    }
    return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
}

// ---- painting ------------------------------------------------------------------------------------

void TPDAUIEngineElementVScrollBar::PasoAnimacion() {
    TPDAUIEngineElementPage* p = GetPage();
    if (animacion == kAnimNinguna || !p || !p->IsAnimating() || !engine) return;
    const unsigned ahora = engine->GetElapsedMs();
    // Elapsed milliseconds times speed times scale, brought back to pixels by 0.0001: 40 ms at
    // 4000 and scale 1 move 16 pixels. Using time keeps the glide's speed independent of the
    // repaint rate.
    int paso = static_cast<int>(static_cast<float>(ahora - ultimoPaso) * velocidad * engine->skinSettings.scale *
                                0.0001f);
    ultimoPaso = ahora;
    // A step that rounds to 0 would never reach the target, so at least 1 pixel is moved, or 5 on
    // a mouse touch screen.
    if (paso == 0) paso = (engine->HasHardwareMouseTouchScreen() ? 5 : 1) * (velocidad < 0 ? -1 : 1);
    const int fin = std::max(0, maximum - pageSize);
    int nueva = position + paso;
    // Tested by direction, so a step that would overshoot lands exactly on the target.
    const bool pasa = paso > 0 ? nueva >= posicionDestino : nueva <= posicionDestino;
    if (pasa) nueva = posicionDestino;
    nueva = std::max(0, std::min(fin, nueva));
    position = nueva;
    // Reaching either end of the content also stops the glide.
    if (nueva == 0 || nueva == fin) velocidad = 0.0f;
    if (pasa || velocidad == 0.0f) Animando(false);
    Repinta();
    PushToList();
}

void TPDAUIEngineElementVScrollBar::PintaPulgar(IDC& dc, const TRectIG& pista, int x0, int y0) {
    (void)y0;
    const int largo = pista.Height();
    const int pulgar = std::min(LargoPulgar(largo), largo);
    const int percent = maximum > pageSize ? position * 100 / (maximum - pageSize) : 0;
    // Position 300 of 600 gives 50 percent; on a track of 266 with a thumb of 106 the top lies 159
    // * 50 / 100 = 79 pixels down.
    const int arriba = pista.top + (largo - pulgar - 1) * percent / 100;
    // When the thumb fills the track the free length is -1 and the computed top can fall a pixel
    // above it, hence the limit.
    const TRectIG t(x0, std::max(pista.top, arriba), pista.right, std::max(pista.top, arriba) + pulgar);
    const float s = Escala();
    if (modo == kScrollIScroll) {
        Dibuja(dc, bitmaps[kBack], pista);
        TDibIG* g = bitmaps[kGrip];
        if (!g) return;
        const int cap = static_cast<int>(6.0f * s), h = Alto(g), w = g->Width();
        // A grip of 12 rows or fewer has no middle between its two 6 row caps, so it is stretched
        // whole. A taller one keeps its rounded ends: of 20 rows, 0 to 6 and 14 to 20 form the
        // caps and 6 to 14 stretch.
        if (h <= 12) {
            Dibuja(dc, g, t);
            return;
        }
        PintaBitmapSkin(dc, TRectIG(t.left, t.top, t.right, t.top + cap), TRectIG(0, 0, w, 6), *g);
        PintaBitmapSkin(dc, TRectIG(t.left, t.top + cap, t.right, t.bottom - cap), TRectIG(0, 6, w, h - 6), *g);
        PintaBitmapSkin(dc, TRectIG(t.left, t.bottom - cap, t.right, t.bottom), TRectIG(0, h - 6, w, h), *g);
        return;
    }
    TDibIG* cab = bitmaps[kHeader];
    TDibIG* pie = bitmaps[kFooter];
    TDibIG* grip = bitmaps[kGrip];
    if (modo == kScrollDefaultSimpleTrackBar && !(grip && bitmaps[kBack])) return;
    // Without grip artwork the thumb is a plain rectangle in the foreground colour.
    if (!grip) {
        dc.SetBrush(foregrounds[kEstadoNormal]);
        dc.SetPen(foregrounds[kEstadoNormal], 1, 0);
        dc.Rectangle(t);
        return;
    }
    const int hc = Alto(cab), hp = Alto(pie);
    Dibuja(dc, cab, TRectIG(t.left, t.top, t.right, t.top + hc));
    Dibuja(dc, pie, TRectIG(t.left, t.bottom - hp, t.right, t.bottom));
    // The body fills what the caps leave, and the grip is drawn last, centred over it at its
    // scaled size.
    Dibuja(dc, bitmaps[kBack], TRectIG(t.left, t.top + hc, t.right, t.bottom - hp));
    const int gw = static_cast<int>(static_cast<float>(grip->Width()) * s);
    const int gh = static_cast<int>(static_cast<float>(Alto(grip)) * s);
    const int gl = t.left + t.Width() / 2 - gw / 2, gt = t.top + t.Height() / 2 - gh / 2;
    Dibuja(dc, grip, TRectIG(gl, gt, gl + gw, gt + gh));
}

void TPDAUIEngineElementVScrollBar::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    TRectIG dentro = R;
    borders[kEstadoNormal].DeflateRect(dentro);
    backgrounds[kEstadoNormal].Paint(dc, dentro);
    borders[kEstadoNormal].Paint(dc, R);
    const unsigned ahora = engine ? engine->GetElapsedMs() : 0;
    const float s = engine ? engine->skinSettings.scale : Escala();
    const int fin = std::max(0, maximum - pageSize);

    if (modo == kScrollIScroll) {
        // A held arrow moves once per repaint and speeds up: with a small step of 10 at scale 1.5
        // it moves 15 at first, 30 after two seconds and 45 after five. Repinta asks for the paint
        // that makes the next step.
        if (arribaPulsada || abajoPulsada) {
            const unsigned t = ahora - tiempoPulsacion;
            const int factor = t < 2000 ? 1 : (t < 5000 ? 2 : 3);
            const int d = static_cast<int>(static_cast<float>(smallStep) * s) * factor;
            position = std::max(0, std::min(fin, position + (arribaPulsada ? -d : d)));
            Repinta();
        } else {
            PasoAnimacion();
        }
    } else if (autoScroll && (arribaPulsada || abajoPulsada) && modo != kScrollSimple) {
        const float d = static_cast<float>(autoScrollPixelsPerSecond) * s * static_cast<float>(ahora - tiempoPulsacion) *
                        0.001f;
        // Worked out from the position at the press, not added to the last one, so lost rounding
        // does not pile up: 60 pixels per second for 500 ms at scale 1 give 30.
        position = posicionPulsacion + static_cast<int>(arribaPulsada ? -d : d);
        Repinta();
        PushToList();
    }
    // The timed step above sets no limits and the range may have shrunk since the last paint, so
    // the position is brought back before anything is drawn from it.
    position = std::max(0, std::min(fin, position));

    const int bw = borders[kEstadoNormal].width;
    const int ta = AlturaFlecha(true), tb = AlturaFlecha(false);
    TRectIG pista(R.left + bw, R.top + bw + padding.top + ta, R.right - bw, R.bottom - bw - padding.bottom - tb);
    switch (modo) {
        case kScrollDefault:
        case kScrollDefaultSimpleTrackBar:
            if (bitmaps[kInner]) {
                TPDAUIEngineBackground interior;
                interior.Parse(DString("=") + Nombre_Comun(kNombres[kInner]), page ? &page->resourceManager : nullptr);
                interior.Paint(dc, pista);
            }
            // Uses the same range test as OnPointerDown, so no thumb is shown while a press could
            // not drag it.
            if (scrollTrackVisible && maximum > 0 && maximum > pageSize) PintaPulgar(dc, pista, pista.left, 0);
            // The normal picture stands in when the skin has no pressed one.
            Dibuja(dc, bitmaps[arribaPulsada && bitmaps[kUpP] ? kUpP : kUp], TRectIG(R.left, R.top, R.right, R.top + ta));
            Dibuja(dc, bitmaps[abajoPulsada && bitmaps[kDownP] ? kDownP : kDown],
                   TRectIG(R.left, R.bottom - tb, R.right, R.bottom));
            break;
        case kScrollSimple:
            if (maximum > 0) PintaPulgar(dc, pista, pista.left, 0);
            if (HasFocus()) borders[kEstadoFocus].Paint(dc, R);
            break;
        case kScrollSimpleUpDown: {
            const int ws = Ancho(bitmaps[kSimple]);
            if (maximum > 0 && bitmaps[kSimple]) {
                const int largo = pista.Height();
                const int pulgar = std::min(LargoPulgar(largo), largo);
                const int percent = maximum > pageSize ? position * 100 / (maximum - pageSize) : 0;
                const int arriba = pista.top + (largo - pulgar - 1) * percent / 100;
                Dibuja(dc, bitmaps[kSimple], TRectIG(R.left, arriba, R.left + ws, arriba + pulgar));
            }
            // The arrows meet at the middle row, which is also where OnPointerDown divides the bar
            // into up and down.
            const int mitad = R.top + R.Height() / 2;
            TDibIG* up = bitmaps[arribaPulsada && bitmaps[kUpLP] ? kUpLP : kUpL];
            TDibIG* dn = bitmaps[abajoPulsada && bitmaps[kDownLP] ? kDownLP : kDownL];
            const int wa = static_cast<int>(static_cast<float>(Ancho(up)) * s);
            const int ha = static_cast<int>(static_cast<float>(Alto(up)) * s);
            const int hd = static_cast<int>(static_cast<float>(Alto(dn)) * s);
            Dibuja(dc, up, TRectIG(R.left + ws, mitad - ha, R.left + ws + wa, mitad));
            Dibuja(dc, dn, TRectIG(R.left + ws, mitad, R.left + ws + wa, mitad + hd));
            break;
        }
        case kScrollImages: {
            TDibIG* up = bitmaps[arribaPulsada && bitmaps[kUpLP] ? kUpLP : kUpL];
            TDibIG* dn = bitmaps[abajoPulsada && bitmaps[kDownLP] ? kDownLP : kDownL];
            const int ha = static_cast<int>(static_cast<float>(Alto(up)) * s);
            const int hd = static_cast<int>(static_cast<float>(Alto(dn)) * s);
            Dibuja(dc, up, TRectIG(R.left, R.top, R.right, R.top + ha));
            Dibuja(dc, dn, TRectIG(R.left, R.bottom - hd, R.right, R.bottom));
            break;
        }
        case kScrollIScroll: {
            if (maximum != 0) PintaPulgar(dc, TRectIG(R.left, R.top, R.right, R.bottom), R.left, 0);
            const int columna = AnchoFlechasGrandes();
            const bool rtl = GetPDAUIEngineSkinSettings()->rtl != 0;
            const int cl = rtl ? R.right : R.left - columna;
            // The up arrow is shown once there is content above to return to.
            if (position > 0) {
                TDibIG* up = bitmaps[arribaPulsada && bitmaps[kUpLP] ? kUpLP : kUpL];
                // Limited to half the height so that the two arrows cannot overlap on a short bar.
                const int ha = std::min(static_cast<int>(static_cast<float>(Alto(up)) * s), R.Height() / 2);
                Dibuja(dc, up, TRectIG(cl, R.top, cl + columna, R.top + ha));
            }
            if (position < maximum - height) {
                TDibIG* dn = bitmaps[abajoPulsada && bitmaps[kDownLP] ? kDownLP : kDownL];
                const int hd = std::min(static_cast<int>(static_cast<float>(Alto(dn)) * s), R.Height() / 2);
                Dibuja(dc, dn, TRectIG(cl, R.bottom - hd, cl + columna, R.bottom));
            }
            TDibIG* borde = bitmaps[kEdge];
            if (iscrollShadowMode != 0 && borde && parent) {
                const int bwid = borde->Width(), bh = Alto(borde);
                // The edge bitmap holds both shadows side by side, black on the left and white on
                // the right, and the chosen half is stretched over the parent's width.
                const TRectIG origen = iscrollShadowMode == 1 ? TRectIG(0, 0, bwid / 2, bh) : TRectIG(bwid / 2, 0, bwid, bh);
                const TRectIG caja(x, y, x + parent->width, y + parent->height);
                if (position < fin)
                    PintaBitmapSkin(dc, TRectIG(caja.left, caja.bottom - bh, caja.right, caja.bottom), origen, *borde);
                // The top shadow waits until the content has moved by more than half the shadow's
                // height; the bottom one disappears when the end is reached.
                if (position > bh / 2)
                    PintaBitmapSkin(dc, TRectIG(caja.left, caja.top, caja.right, caja.top + bh), origen, *borde);
            }
            break;
        }
        default:
            break;
    }
}
