/*
 * Keeps a stack of pages, shows and closes them with optional animated transitions, and paints the
 * stack into the drawing context dc. ShowPage pushes a page, loads it and lays it out; ClosePage
 * accepts the top page alone and then passes its end command to the page beneath. A transition
 * hangs pictures on the two upper pages and repaints in a loop, and PintaPila draws those pictures
 * according to the clock. skinSettings holds the screen size and scale that layout, transitions
 * and painting share, and OnSizeChanged updates them before it lays pages out again. Sound,
 * brightness, translation and similar services go through callbacks that may be absent.
 */
#include "ui/engine/engine/ui_engine.h"

#include <algorithm>
#include <cstdlib>

#include "base/containers/vector_errors.h"
#include "base/files/nom_fitx.h"
#include "base/numeric/matrices.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/clip_scope.h"
#include "graphics/dc/transformaciones.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/png_escritura.h"
#include "settings/store/var_config.h"
#include "ui/elements/page/page.h"
#include "ui/engine/elements/element.h"

namespace {

// The on-screen keyboard's layouts, separated by vertical bars; the inverted question mark is a
// UTF-8 character.
constexpr const char* kKeyboardLayouts =
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN|#7894561230-+|"
    "!0123456789-.,;=?\xC2\xBF!\"()\\/%$#@_+";

// How long the transitions last, in ms, and the frame a repaint is assumed to take.
constexpr int kDuracionTransicion = 175;
// Added to the elapsed time in the transition loops, so that a frame shows the position due when
// it reaches the screen and the first one has already moved.
constexpr int kMarco = 16;

// The veil laid over the pages beneath a dialogue: near black at alpha 127 of 255, about half
// opaque.
const TColorIG kColorVelo(10, 10, 10);
constexpr int kAlphaVelo = 127;

// The screen rectangle moved horizontally.
TRectIG Desplazado(const TRectIG& r, int dx) { return TRectIG(r.left + dx, r.top, r.right + dx, r.bottom); }

// A transition's two pictures: the screen as it is now into a, and into b what pinta draws off
// screen at the screen's size (24 bits); false when either cannot be made.
template <class F>
bool Capturas_Transicion(IDC& dc, const TRectIG& pantalla, TDibIG& a, TDibIG& b, F pinta) {
    // The screen must be in a before pinta runs, because the entry fade uses a as the background
    // of b.
    if (!dc.SavePaintDBuffer(a, true)) return false;
    IDCdir d;
    d.SetViewSize(static_cast<float>(pantalla.right), static_cast<float>(pantalla.bottom));
    if (!d.BeginPaintDib(pantalla, nullptr, 16, -1)) return false;
    pinta(d);
    return d.EndPaintDib(b, false) && b.ConvertDIB_Bits(24);
}

}  // namespace

// reloj_ must be set before Reloj() gives startTick, the zero point for GetElapsedMs. The skin
// settings are registered through a global pointer, which the destructor takes back.
TPDAUIEngine::TPDAUIEngine(FuncionRelojUI reloj, void* dato_reloj)
    : keysManager(this),
      keyboardLayouts(kKeyboardLayouts),
      downloadManager(std::make_unique<PDAUIEngineDownloadManager>(this)),
      reloj_(reloj),
      dato_reloj_(dato_reloj) {
    SetPDAUIEngineSkinSettings(&skinSettings);
    resourceManager.SetEngine(this);
    dc.view_ancho = dc.view_alto = 100.0f;
    startTick = Reloj();
    lastPaintTime = lastTickTime = 0;
    fontManager.SetImageResolver(&Bitmap_Fuentes, this);
}

// Downloads are cancelled first, while the engine's members still exist. The global skin settings
// and the font callbacks are cleared when they still point at this engine, so another engine that
// has registered itself since keeps its own. The queue is emptied under its lock, which is
// released before the members are destroyed.
TPDAUIEngine::~TPDAUIEngine() {
    if (downloadManager) downloadManager->Cancel();
    if (GetPDAUIEngineSkinSettings() == &skinSettings) SetPDAUIEngineSkinSettings(nullptr);
    if (IDC::GetFontFunctionCallbacks().usuario == this) IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr);
    TCriticalSectionKVXEntra l(queueLock);
    commandQueue.Vacia();
}

unsigned TPDAUIEngine::DefaultReloj() { return GetTickCountAdv(); }

// A clock reading below startTick gives 0 instead of a huge unsigned difference: with a start of
// 1000, a reading of 990 gives 0 and 1250 gives 250.
unsigned TPDAUIEngine::GetElapsedMs() {
    const unsigned ahora = Reloj();
    return ahora < startTick ? 0 : ahora - startTick;
}

// Null when the stack is empty, which callers have to test.
TPDAUIEngineElementPage* TPDAUIEngine::TopPage() {
    const int n = pages.Num_Elem();
    return n ? pages.Elem(n - 1) : nullptr;
}

// ---- showing and closing pages -------------------------------------------------------------------

namespace {
// The page whose "load" command runs now: it is shown from its load on, but not laid out yet.
TPDAUIEngineElementPage* g_cargando = nullptr;
}  // namespace

// With a host the page becomes part of that element and never enters the stack, so it gets no
// transition from here and ClosePage does not accept it. Without one it is pushed as the new top
// page. Both ways return page->result as it stands after the load command, without waiting for the
// page to close.
uint8_t TPDAUIEngine::ShowPage(TPDAUIEngineElementPage* page, TPDAUIEngineElement* host) {
    if (host) {
        if (!page) Error_Vectores_DG_x(16, "", pages.Num_Elem(), -1, pages.Capacidad(), pages.Incremento());
        // Shown from its "load" on: what that command paints is the page's.
        page->shown = 1;
        TPDAUIEngineCommand load(nullptr, "load");
        page->OnCommand(load);
        page->flex = 1;
        page->parent = host;
        // A frame hosts the page as its child, so that it is laid out, painted and hit.
        if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(host))
            if (caja->IndexOfChild(page) < 0) caja->AddChild(page, nullptr, nullptr);
        // The host's whole page is laid out again, since the new child can change the space its
        // neighbours get.
        if (TPDAUIEngineElementPage* p = host->GetPage()) p->Relayout();
        Repaint(1);
        return page->result;
    }
    if (!page) Error_Vectores_DG_x(16, "", pages.Num_Elem(), -1, pages.Capacidad(), pages.Incremento());
    // Pushed before Load and the load command, so that TopPage() already answers with this page
    // while they run.
    pages.Inserta(page);
    page->Load(this, nullptr, nullptr, nullptr);
    if (page->focusFirstOnShow) page->FocusNext();
    page->shown = 1;
    TPDAUIEngineCommand load(nullptr, "load");
    // The load command may itself show another page, which sets g_cargando in turn; putting the
    // former value back keeps the outer page marked as loading.
    TPDAUIEngineElementPage* antes = g_cargando;
    g_cargando = page;
    page->OnCommand(load);
    g_cargando = antes;

    // The scale is applied and the fraction dropped: scale 1.5 gives a margin of 15 pixels.
    const int margen = static_cast<int>(skinSettings.scale * 10.0f);
    const int sw = skinSettings.width, sh = skinSettings.height;
    if (!page->fullScreen) {
        // The test adds one margin but the cut takes two. On a screen 320 wide with a margin of
        // 10, a maximum width of 310 is left alone, while 311 moves the page to left 10 and makes
        // it 300 wide. Minimum and maximum get the same value, so the layout has no other width to
        // choose.
        if (page->maximumWidth + margen > sw) {
            page->left = margen;
            page->width = page->minimumWidth = page->maximumWidth = sw - 2 * margen;
        }
        if (page->maximumHeight + margen > sh) {
            page->top = margen;
            page->height = page->minimumHeight = page->maximumHeight = sh - 2 * margen;
        }
    }
    // Laid out before the transition, which paints the page into a picture.
    page->Relayout();
    // At least two pages are needed, because the transition reads the page just below the top.
    if (skinSettings.transitionsEnabled && pages.Num_Elem() > 1 && page->transitionKind != 0) TransicionEntrada(page);
    Repaint(1);
    return page->result;
}

// Both pictures are made before anything moves; if that fails the page simply appears without
// animation. Positions and alphas come from the clock and not from a frame count, so slow painting
// shows fewer steps but does not stretch the duration.
void TPDAUIEngine::TransicionEntrada(TPDAUIEngineElementPage* page) {
    TPDAUIEngineElementPage* debajo = pages.Elem(pages.Num_Elem() - 2);
    const int sw = skinSettings.width, sh = skinSettings.height;
    const TRectIG pantalla(0, 0, sw, sh);
    auto a = std::make_unique<TDibIG>();
    auto b = std::make_unique<TDibIG>();
    const bool hechas = Capturas_Transicion(dc, pantalla, *a, *b, [&](IDCdir& d) {
        // For the fade, b holds the finished scene: the present screen, the veil and the page on
        // top. Raising its alpha to 255 therefore ends on a picture that already includes the
        // dimming.
        if (page->transitionKind == 2) {
            d.StretchDIBits(pantalla, pantalla, *a, 0xCC0020);
            d.SetBrush(kColorVelo);
            d.RectangleA(pantalla, kAlphaVelo);
        }
        page->Paint(d, 0, 0);
    });
    if (!hechas) return;
    const int t0 = static_cast<int>(GetElapsedMs());
    if (page->transitionKind == 1) {
        // The slide covers a quarter of the screen. With a width of 800 the new page starts 200
        // pixels to the right and fades in, while the one below moves from 0 to -200 and fades
        // out.
        const int paso = sw / 4;
        debajo->transitionSnapshot = a.get();
        debajo->snapshotSource = debajo->snapshotDestination = pantalla;
        debajo->snapshotAlpha = 255;
        page->transitionSnapshot = b.get();
        page->snapshotSource = pantalla;
        page->snapshotDestination = Desplazado(pantalla, paso);
        page->snapshotAlpha = 0;
        while (page->snapshotDestination.left > 0) {
            const int d = static_cast<int>(GetElapsedMs()) - t0 + kMarco;
            // With paso 200, d = 16 gives 200 - 18 = 182 and d = 91 gives 200 - 104 = 96. From d =
            // 175 on it is 0, which ends the loop.
            const int izq = std::max(paso - d * paso / kDuracionTransicion, 0);
            page->snapshotDestination.left = izq;
            page->snapshotDestination.right = izq + sw;
            page->snapshotAlpha = std::clamp(d * 255 / kDuracionTransicion, 0, 255);
            debajo->snapshotDestination.left = izq - paso;
            debajo->snapshotDestination.right = debajo->snapshotDestination.left + sw;
            // Not limited here: a late last frame with d = 200 gives 255 - 291 = -36, which
            // PintaSnapshot brings back to 0.
            debajo->snapshotAlpha = 255 - d * 255 / kDuracionTransicion;
            Repaint(1);
        }
    } else if (page->transitionKind == 2) {
        page->transitionSnapshot = b.get();
        page->snapshotSource = page->snapshotDestination = pantalla;
        page->snapshotAlpha = 0;
        // Ends when the alpha reaches 255, at 159 ms of elapsed time, because the assumed frame of
        // 16 ms is added.
        while (page->snapshotAlpha < 255) {
            page->snapshotAlpha =
                std::min((static_cast<int>(GetElapsedMs()) - t0 + kMarco) * 255 / kDuracionTransicion, 255);
            Repaint(1);
        }
    }
    // a and b are freed on return, so neither page may keep a pointer to them; from here on
    // PintaPila paints the live pages again.
    debajo->transitionSnapshot = nullptr;
    page->transitionSnapshot = nullptr;
}

uint8_t TPDAUIEngine::ShowPageModal(TPDAUIEngineElementPage* page) {
    // A box asked for by the top page's own "load" finds that page not laid out yet.
    if (TPDAUIEngineElementPage* top = TopPage(); top && (!top->shown || top == g_cargando)) top->Relayout();
    if (!page) Error_Vectores_DG_x(16, "", pages.Num_Elem(), -1, pages.Capacidad(), pages.Incremento());
    // CloseMarkedPages does not delete modal pages. That is what lets this method read
    // page->result after the loop, and it leaves the page for the caller to delete.
    page->modal = 1;
    // Taken before the push, so the loop receives the depth of the stack without this page.
    const int profundidad = pages.Num_Elem();
    ShowPage(page, nullptr);
    RunModalLoop(profundidad);
    if (shuttingDown && callbacks.modalExit) {
        // Closes and deletes the pages stacked above this one before telling the host that the
        // modal loop is over. It also stops when a single page is left.
        while (TPDAUIEngineElementPage* top = TopPage()) {
            if (top == page) break;
            // A page that refuses to close would be taken again and again.
            if (!ClosePage(top, true)) break;
            if (pages.Num_Elem() <= 1) break;
        }
        callbacks.modalExit(callbacks.usuario);
    }
    // A loop ended by the shutdown leaves the page stacked; the caller may delete it once we
    // return, so the stack lets go of it now.
    if (shuttingDown) {
        // Detached and then removed until no entry for it remains, so the stack holds no pointer
        // to a page the caller may free.
        page->Detach();
        while (pages.Elimina_Ptr(page)) {
        }
    }
    return page->result;
}

// Returns false and changes nothing for an empty stack, a null page, a page that is not on top or
// one whose closeRefused is set. Otherwise the exit animation runs while the page is still
// stacked, then the page is removed, its end command is delivered and it is deleted if borra is
// set.
bool TPDAUIEngine::ClosePage(TPDAUIEngineElementPage* page, bool borra) {
    TPDAUIEngineElementPage* top = TopPage();
    // By identity: a page of the same name below the top (one being animated in, say) is another page.
    if (!top || !page || page->closeRefused || top != page) return false;
    if (skinSettings.transitionsEnabled && pages.Num_Elem() > 1 && page->transitionKind != 0) TransicionSalida(page);
    page->Detach();
    while (pages.Elimina_Ptr(page)) {
    }
    // Sent after the removal, so TopPage() is the page underneath, and before the deletion,
    // because c refers to a member of the closing page. handled tells the receiver whether the
    // page ended with a non-zero result. If the receiver leaves taken false, the host's command
    // hook gets the command.
    if (!shuttingDown && !page->endCommand.command.IsEmpty() && pages.Num_Elem() > 0) {
        TPDAUIEngineCommand& c = page->endCommand;
        if (!c.sender) c.sender = page;
        c.taken = true;
        c.handled = page->result != 0;
        TopPage()->OnCommand(c);
        if (!c.taken && callbacks.commandHook) {
            DString salida;
            uint8_t b = 0;
            callbacks.commandHook(callbacks.usuario, c.command, salida, c.elapsed, b);
        }
    }
    if (borra) delete page;
    if (!shuttingDown) {
        // The stack is asked again because the end command may have changed it. The uncovered page
        // is reloaded if it needs it, otherwise repainted.
        if (TPDAUIEngineElementPage* nuevo = TopPage()) {
            if (nuevo->MustReload()) nuevo->Reload();
            else Repaint(0);
        }
    }
    return true;
}

// The entry played backwards: a is the screen with the closing page, b the page below painted off
// screen. If the pictures cannot be made, it returns with the page's closing mark untouched.
void TPDAUIEngine::TransicionSalida(TPDAUIEngineElementPage* page) {
    TPDAUIEngineElementPage* debajo = pages.Elem(pages.Num_Elem() - 2);
    const int sw = skinSettings.width, sh = skinSettings.height;
    const TRectIG pantalla(0, 0, sw, sh);
    auto a = std::make_unique<TDibIG>();
    auto b = std::make_unique<TDibIG>();
    if (!Capturas_Transicion(dc, pantalla, *a, *b, [&](IDCdir& d) { debajo->Paint(d, 0, 0); })) return;
    // PintaPila passes over marked pages when it looks for the top one, so the mark is lifted
    // while the page is animated and set again at the end.
    page->markedForClosing = 0;
    const int t0 = static_cast<int>(GetElapsedMs());
    if (page->transitionKind == 1) {
        const int paso = sw / 4;
        debajo->transitionSnapshot = b.get();
        debajo->snapshotSource = pantalla;
        debajo->snapshotDestination = Desplazado(pantalla, -sw);
        debajo->snapshotAlpha = 255;
        page->transitionSnapshot = a.get();
        page->snapshotSource = page->snapshotDestination = pantalla;
        page->snapshotAlpha = 255;
        while (page->snapshotDestination.left < paso) {
            const int d = static_cast<int>(GetElapsedMs()) - t0 + kMarco;
            // With a width of 800, paso is 200: d = 16 puts the page at 18 and the one below at
            // -182. At d = 175 they stand at 200 and 0 and the loop ends.
            const int izq = std::min(d * paso / kDuracionTransicion, sw);
            page->snapshotDestination.left = izq;
            page->snapshotDestination.right = izq + sw;
            page->snapshotAlpha = std::max(255 - d * 255 / kDuracionTransicion, 0);
            debajo->snapshotDestination.left = izq - paso;
            debajo->snapshotDestination.right = izq + sw - paso;
            Repaint(1);
        }
    } else if (page->transitionKind == 2) {
        const uint8_t sin_velo = page->noDimming;
        // The picture in a already contains the veil. Without this PintaPila would dim the live
        // page below as well, and the darkness would stay until the end instead of fading with the
        // picture. The former value is restored after the loop.
        page->noDimming = 1;
        page->transitionSnapshot = a.get();
        page->snapshotSource = page->snapshotDestination = pantalla;
        page->snapshotAlpha = 255;
        while (page->snapshotAlpha > 0) {
            page->snapshotAlpha =
                std::max(255 - (static_cast<int>(GetElapsedMs()) - t0 + kMarco) * 255 / kDuracionTransicion, 0);
            Repaint(1);
        }
        page->noDimming = sin_velo;
    }
    // Cleared before a and b are freed on return.
    debajo->transitionSnapshot = nullptr;
    page->transitionSnapshot = nullptr;
    page->markedForClosing = 1;
}

// Works from the top down and stops at the first unmarked page, so a marked page beneath it waits
// until the one above has gone. Modal pages are taken off the stack but not deleted, since
// ShowPageModal still reads them.
int TPDAUIEngine::CloseMarkedPages() {
    while (TPDAUIEngineElementPage* top = TopPage()) {
        if (!top->markedForClosing) break;
        if (!ClosePage(top, !top->modal)) break;
        Repaint(1);
    }
    if (shuttingDown) {
        // On shutdown the pages go whether marked or not, except the first. A refused close ends
        // the loop, which would otherwise meet the same top page for ever.
        while (pages.Num_Elem() > 1) {
            TPDAUIEngineElementPage* top = TopPage();
            if (!ClosePage(top, !top->modal)) break;
        }
        Repaint(0);
    }
    return 0;
}

// Pages are asked to close through Close and stay in the stack during this loop's own work; those
// already marked are not asked twice.
void TPDAUIEngine::CloseAllPagesButFirst() {
    for (int i = 1; i < pages.Num_Elem(); ++i) {
        TPDAUIEngineElementPage* p = pages.Elem(i);
        if (!p->markedForClosing) p->Close(0);
    }
}

// ---- painting ------------------------------------------------------------------------------------

void TPDAUIEngine::PintaSnapshot(TPDAUIEngineElementPage* p) {
    TMatriz3RodAdv m(p->snapshotDestination, p->snapshotSource, 0.0f);
    TAdvStetchDIBitsData d;
    d.flags = TAdvStetchDIBitsData::ALPHA | TAdvStetchDIBitsData::TRANSFORMADA;
    // The sliding entry can leave an alpha below 0, which would become a huge value as unsigned.
    d.alpha = static_cast<unsigned>(std::clamp(p->snapshotAlpha, 0, 255));
    d.transformada = &m;
    dc.StretchDIBits_Adv(p->snapshotDestination, p->snapshotSource, *p->transitionSnapshot, &d);
}

// Without zones the whole stack is painted once; with them it is painted once per zone under a
// clip. The touch feedback and the trace come afterwards, so they lie over the pages.
void TPDAUIEngine::PaintPages() {
    painting = 1;
    // Brings any multiple of 90 degrees, negative ones too, into 0 to 3 quarter turns: -90 gives
    // -1, then 3, and 450 gives 5, then 1.
    dc.cuartos_giro = ((skinSettings.rotation / 90) % 4 + 4) % 4;
    lastPaintTime = static_cast<int>(GetElapsedMs());
    if (zonasPintura.empty()) {
        PintaPila();
    } else {
        // A line cut by a clip leaves out the pixel at the cut: each zone is painted a little wider
        // than it is and goes to the window at once, before the next one's edge can reach it, so
        // that it shows what a whole paint shows.
        for (const TRectIG& z : zonasPintura) {
            zonaActual = z;
            {
                // The inner block ends the clip before the zone is sent to the window.
                TAmbitoClipIG clip(dc, TRectIG(z.left - kMargenZona, z.top - kMargenZona, z.right + kMargenZona,
                                               z.bottom + kMargenZona));
                PintaPila();
            }
            dc.Repon_Zona_DBuffer(z);
        }
    }
    ++paintCounter;
    if (feedbackShown) PintaFeedback();
    if (touchTrace) PintaTraza();
    // With the pointer held down, slow painting could hold back the ticks; one is run from here
    // when more than 400 ms have passed since the last.
    if (pointerDown && static_cast<int>(GetElapsedMs()) - lastTickTime > 400) Tick();
    painting = 0;
}

// False means there is no limit to respect: a whole paint is running or the context has no clip.
// Otherwise r is the clip cut down to the zone itself, without the margin PaintPages added: zone
// 100 to 200 and clip 150 to 260 give 150 to 200.
bool TPDAUIEngine::ZonaDePintura(const IDC& d, TRectIG& r) const {
    if (zonasPintura.empty() || !d.GetClipRect(r)) return false;
    r = TRectIG(std::max(r.left, zonaActual.left), std::max(r.top, zonaActual.top),
                std::min(r.right, zonaActual.right), std::min(r.bottom, zonaActual.bottom));
    return true;
}

// Chooses the range of pages to draw, then draws it from the bottom up. b is the highest
// full-screen page, which hides what is below it, and i the highest visible page not marked for
// closing; both fall back to 0. With a full-screen page 0 and dialogues 1 and 2, b = 0 and i = 2,
// so it draws page 0, the veil, page 1 and page 2.
void TPDAUIEngine::PintaPila() {
    const int n = pages.Num_Elem();
    if (n > 0) {
        int b = 0, i = 0;
        for (int k = n - 1; k >= 0; --k)
            if (pages.Elem(k)->fullScreen) {
                b = k;
                break;
            }
        for (int k = n - 1; k >= 0; --k)
            if (pages.Elem(k)->visible && !pages.Elem(k)->markedForClosing) {
                i = k;
                break;
            }
        int primero = std::min(i, b);
        if (skinSettings.transitionsEnabled) {
            // An animated page needs its neighbour below drawn too, even when it is full screen
            // and would otherwise be the first one drawn.
            if (pages.Elem(i)->transitionSnapshot) primero = std::max(i - 1, 0);
            // Takes in the page just above, which is hidden or marked for closing, and makes it
            // the last one drawn.
            if (i < n - 1) i = i + 1;
        }
        bool velado = false;
        const TRectIG pantalla(0, 0, skinSettings.width, skinSettings.height);
        for (int j = primero; j <= i; ++j) {
            TPDAUIEngineElementPage* p = pages.Elem(j);
            if (j == i) {
                // Reloading is done for the last page of the range; pages below that need it are
                // left out of this paint.
                if ((p->MustReload() || p->reloadPending) && !p->markedForClosing) p->Reload();
                // The bottom page is painted even before it is marked as shown.
                if (p->shown || j == 0) {
                    if (p->transitionSnapshot) {
                        PintaSnapshot(p);
                    } else {
                        p->Paint(dc, 0, 0);
                        for (int k = 0; k < p->popups.Num_Elem(); ++k) p->popups.Elem(k)->Paint(dc, 0, 0);
                    }
                    p->lastPaintTime = static_cast<int>(GetElapsedMs());
                }
            } else {
                // Skipping the page also skips its snapshot and its veil, so a page further up may
                // lay the veil instead.
                if (p->MustReload()) continue;
                if (p->shown && p->visible) p->Paint(dc, 0, 0);
                if (p->transitionSnapshot) {
                    PintaSnapshot(p);
                } else if (!pages.Elem(j + 1)->noDimming && !velado) {
                    // The veil is laid once per pass, above the first page whose upper neighbour
                    // allows dimming. Several dialogues therefore do not darken the screen step by
                    // step.
                    dc.SetBrush(kColorVelo);
                    dc.RectangleA(pantalla, kAlphaVelo);
                    velado = true;
                }
            }
        }
    }
}

// The table of names and commonBitmaps share their index, so their order must match. An unknown
// name gives null.
TDibIG* TPDAUIEngine::BitmapComun(const char* clave) {
    for (int k = 0; k < TPDAUIEngineSkinSettings::kNumBitmapsComunes; ++k)
        if (DString(clave) == TPDAUIEngineSkinSettings::kNombresBitmapsComunes[k])
            return resourceManager.GetBitmap(skinSettings.commonBitmaps[k]);
    return nullptr;
}

void TPDAUIEngine::PintaFeedback() {
    TDibIG* tira = BitmapComun("commonContextMenuAnimation");
    if (!tira) return;
    const int marco = FeedbackFrame(static_cast<int>(GetElapsedMs()) - feedbackStart);
    // The bitmap is a horizontal strip of 64-pixel squares: frame 3 is taken from x = 192 to 256.
    const TRectIG origen(64 * marco, 0, 64 * marco + 64, 64);
    const int lado = static_cast<int>(64 * skinSettings.scale);
    const int d = static_cast<int>(32 * skinSettings.scale);
    // Centred on the point pressed: with scale 1.5 the side is 96 and the half 48, so a press at x
    // = 100 covers 52 to 148.
    const TRectIG destino(pressX - d, pressY - d, pressX - d + lado, pressY - d + lado);
    dc.StretchDIBits_Transparent(destino, origen, *tira, &skinSettings.transparentColor);
}

// Draws a cross for each recorded point; the newest is pure red with arms twice as long, so the
// end of the movement stands out.
void TPDAUIEngine::PintaTraza() {
    const int n = touchPoints.Num_Elem();
    for (int k = 0; k < n; ++k) {
        const TPointIG& p = *touchPoints.Elem(k);
        const bool ultimo = k == n - 1;
        dc.SetPen(ultimo ? TColorIG(255, 0, 0) : TColorIG(255, 126, 126), 1, 0);
        const int brazo = ultimo ? 20 : 10;
        dc.Line(p.x - brazo, p.y, p.x + brazo, p.y);
        dc.Line(p.x, p.y - brazo, p.x, p.y + brazo);
    }
}

// ---- window, sizes and the rest of the slots -----------------------------------------------------

void TPDAUIEngine::OnSizeChanged(int x, int y, int ancho, int alto) {
    // A size of 0 by 0 is ignored and the former layout stays; a single zero side still goes
    // through.
    if (ancho == 0 && alto == 0) return;
    if (forcedWidth) ancho = forcedWidth;
    if (forcedHeight) alto = forcedHeight;
    TPDAUIEngineSkinSettings& s = skinSettings;
    s.x = x;
    s.y = y;
    s.width = ancho;
    s.height = alto;
    s.landscape = alto < ancho;
    // While skins are being compiled the scale stays as it was set, whatever the window measures.
    if (!compilingSkins) {
        if (s.autoScalePPI) {
            if (ancho < 241 || alto < 241) s.scale = 1.0f;
            else s.scale = std::clamp(s.ppiDefault > 0 ? s.ppi / s.ppiDefault : 1.0f, 1.0f, 2.5f);
        }
        // Comes second, so it wins when both automatic scales are on. The shorter side counts: 480
        // by 800 gives 2.0, a shorter side of 1080 gives 4.5, cut to 2.5, and one of 160 is raised
        // to 1.0.
        if (s.autoScaleRes) s.scale = std::clamp(static_cast<float>(std::min(ancho, alto)) / 240.0f, 1.0f, 2.5f);
    }
    for (int k = 0; k < pages.Num_Elem(); ++k) {
        TPDAUIEngineElementPage* p = pages.Elem(k);
        if (!p->fullScreen) continue;
        p->width = ancho;
        p->height = alto;
        p->Relayout();
    }
    if (TPDAUIEngineElementPage* top = TopPage()) {
        // Makes ClosePage refuse this page while it is reloaded and laid out, so that top remains
        // valid until the flag is cleared below.
        top->closeRefused = 1;
        if (top->popups.Num_Elem() > 0) {
            top->popups.Vacia(false);
            Repaint(0);
        }
        if (top->MustReload()) top->Reload();
        top->Relayout();
        Repaint(0);
        top->closeRefused = 0;
    }
    // A second pass, so that the command reaches each full-screen page when all of them already
    // have the new size.
    for (int k = 0; k < pages.Num_Elem(); ++k) {
        TPDAUIEngineElementPage* p = pages.Elem(k);
        if (!p->fullScreen) continue;
        TPDAUIEngineCommand c(nullptr, "pageSizeChanged");
        p->OnCommand(c);
    }
    SaveWindowPlacement();
    // Asked for again, since the commands just sent may have changed the stack.
    if (TPDAUIEngineElementPage* top = TopPage())
        if (top->focused) top->focused->ScrollIntoView();
}

// A second call does nothing. The pages are not closed here; CloseMarkedPages and ShowPageModal
// see the flag and take them down.
void TPDAUIEngine::ShutDown() {
    if (shuttingDown) return;
    ClearFonts();
    shuttingDown = 1;
    Repaint(0);
}

// Sets the flag alone: no fonts are cleared and no repaint is asked for, and a later ShutDown
// returns at once.
void TPDAUIEngine::Abort() { shuttingDown = 1; }

void TPDAUIEngine::Anota_Fallo_Carga(const DString& texto) { RegistraComun(texto.c_str()); }

// Each of these services is optional for the host: without its callback a getter answers 0 and a
// setter or a show request does nothing.
int TPDAUIEngine::GetSoundVolume() { return callbacks.getVolume ? callbacks.getVolume(callbacks.usuario) : 0; }
void TPDAUIEngine::SetSoundVolume(int v) {
    if (callbacks.setVolume) callbacks.setVolume(callbacks.usuario, v);
}
int TPDAUIEngine::GetSoundMute() { return callbacks.getMute ? callbacks.getMute(callbacks.usuario) : 0; }
void TPDAUIEngine::SetSoundMute(int m) {
    if (callbacks.setMute) callbacks.setMute(callbacks.usuario, m);
}
int TPDAUIEngine::GetBrightness() { return callbacks.getBrightness ? callbacks.getBrightness(callbacks.usuario) : 0; }
void TPDAUIEngine::SetBrightness(int n) {
    if (callbacks.setBrightness) callbacks.setBrightness(callbacks.usuario, n);
}
void TPDAUIEngine::ShowTextInput(TPDAUIEngineElement* e) {
    if (callbacks.showTextInput) callbacks.showTextInput(callbacks.usuario, e);
}
void TPDAUIEngine::ShowComboList(TPDAUIEngineElement* e) {
    if (callbacks.showComboList) callbacks.showComboList(callbacks.usuario, e);
}
void TPDAUIEngine::ShowContextMenuWindow(intptr_t menu, int x, int y) {
    if (callbacks.showContextMenu) callbacks.showContextMenu(callbacks.usuario, menu, x, y);
}

// Names that begin with "sound" are also silenced by soundsEnabled; other names obey the mute
// alone. The file is looked for in soundsPath, with the skin's sound extension in place of the
// name's own.
void TPDAUIEngine::PlaySound(const DString& nombre, int, int flags) {
    if (nombre.IsEmpty() || !callbacks.playSound) return;
    if (nombre.strncmp("sound", 5) == 0 && !soundsEnabled) return;
    if (GetSoundMute()) return;
    TStringNomFitx fichero;
    fichero.Set_Path_y_Fitx(soundsPath.c_str(), nombre.c_str());
    fichero.Cambia_Ext(skinSettings.soundExtension.c_str());
    callbacks.playSound(callbacks.usuario, fichero.d_str(), flags);
}

void TPDAUIEngine::RegisterNativeMessageCommand(uint32_t, const DString&, TPDAUIEngineElement*) {}
void TPDAUIEngine::UnregisterNativeMessageCommand(uint32_t, TPDAUIEngineElement*) {}

// A null angle is reported to the host as 0.
int TPDAUIEngine::OnScreenOrientationChanged(int* grados, int valor) {
    if (callbacks.orientationChanged) callbacks.orientationChanged(callbacks.usuario, grados ? *grados : 0, valor);
    return 0;
}

// Repaints first, so the saved picture shows the present state. When the first save fails, the
// second way is tried for names ending in png; for others the result is false.
bool TPDAUIEngine::SaveScreenToFile(const char* fichero) {
    Repaint(1);
    TDibIGformat copia;
    if (!dc.SavePaintDBuffer(copia, true)) return false;
    DString error;
    if (copia.Guarda(fichero, &error)) return true;
    // The picture plug-in writes PNG when one is loaded; without it the graphics library does.
    if (!TStringNomFitx(fichero).es_extension("png")) return false;
    return Guarda_PNG(copia, fichero, &error);
}

// Reports the size in skinSettings, which is the forced one when forcedWidth or forcedHeight is
// set.
void TPDAUIEngine::SaveWindowPlacement() {
    if (callbacks.saveWindowPlacement)
        callbacks.saveWindowPlacement(callbacks.usuario, windowMode, skinSettings.x, skinSettings.y,
                                      skinSettings.width, skinSettings.height);
}

bool TPDAUIEngine::LoadFont(const DString& fichero) { return fontManager.LoadFont(fichero, tempPath); }
void TPDAUIEngine::AdjustFontSize(TPDAUIEngineFontSpec& f) { fontManager.AdjustFontSize(f); }
// The font manager expects the font before the text, the reverse of the order used by this method
// and the measuring and drawing ones below.
TSizeIG TPDAUIEngine::MeasureText(const DString& t, const TPDAUIEngineFontSpec& f, int ancho, int flags) {
    return fontManager.MeasureText(f, t, ancho, flags);
}
int TPDAUIEngine::MeasureTextInRect(const DString& t, const TPDAUIEngineFontSpec& f, const TRectIG& r, int flags,
                                    int limite) {
    return fontManager.MeasureTextInRect(f, t, r, flags, limite);
}
void TPDAUIEngine::DrawText(IDC& d, const DString& t, TRectIG& r, const TPDAUIEngineFontSpec& f, int flags,
                            int limite, TColorIG color, const TColorIG* fondo) {
    fontManager.DrawText(d, f, color, fondo, t, r, flags, limite);
}
int TPDAUIEngine::GetLineHeight(const TPDAUIEngineFontSpec& f, const DString& t, int lineas, int ancho) {
    return fontManager.GetLineHeight(f, t, lineas, ancho);
}
void TPDAUIEngine::ClearFonts() { fontManager.Clear(); }

// Draws text for a context in the top page's font. The font is copied, so the size and angle given
// here do not alter the page; a size of 0 or less keeps the page's. Without a page it returns
// false and draws nothing.
bool TPDAUIEngine::Texto_Callback(void* usuario, IDC& d, TColorIG color, const TColorIG* fondo, const DString& t,
                                  TRectIG& rect,
                                  int formato, int tam, int angulo, int, const DString&) {
    auto* e = static_cast<TPDAUIEngine*>(usuario);
    TPDAUIEngineElementPage* top = e->TopPage();
    if (!top) return false;
    TPDAUIEngineFontSpec f = top->font;
    if (tam > 0) f.size = tam;
    f.orientation = static_cast<int16_t>(angulo);
    e->DrawText(d, t, rect, f, formato, -1, color, fondo);
    return true;
}

// Starts from the same font and size rule as Texto_Callback, so measured and drawn text agree. A
// width of -1 reports that there is no page to take a font from.
TSizeIG TPDAUIEngine::Mide_Callback(void* usuario, const DString& t, int, int tam, int) {
    auto* e = static_cast<TPDAUIEngine*>(usuario);
    TPDAUIEngineElementPage* top = e->TopPage();
    if (!top) return TSizeIG(-1, 0);
    TPDAUIEngineFontSpec f = top->font;
    if (tam > 0) f.size = tam;
    return e->MeasureText(t, f, -1, 0);
}

int TPDAUIEngine::Cambia_Callback(void*, int, const DString&, int, bool, int) { return 0; }

// The callbacks belong to the IDC class and not to one context. Removing them here does not check
// whose they are, as the destructor does.
void TPDAUIEngine::SetFontCallbacks(bool instala) {
    if (instala) IDC::SetFontFunctionCallbacks(&Texto_Callback, &Mide_Callback, &Cambia_Callback, this);
    else IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr);
}

TDibIG* TPDAUIEngine::Bitmap_Fuentes(void* dato, const DString& nombre) {
    auto* e = static_cast<TPDAUIEngine*>(dato);
    // The top page's own bitmap is looked up, but the engine's is the one used.
    if (TPDAUIEngineElementPage* top = e->TopPage()) (void)top->resourceManager.GetBitmap(nombre);
    return e->resourceManager.GetBitmap(nombre);
}

DString TPDAUIEngine::TranslateText(const DString& texto) {
    DString copia(texto);
    TranslateTextInPlace(copia);
    return copia;
}

// Without a translator the text stays as it is.
void TPDAUIEngine::TranslateTextInPlace(DString& texto) {
    if (callbacks.translate) callbacks.translate(callbacks.usuario, texto);
}

// Counts the engine object, the fonts and the pages; bitmaps held by the engine's resource manager
// are not added.
size_t TPDAUIEngine::GetDebugMemoryUsed() {
    size_t n = sizeof(*this) + fontManager.GetMemoryUsed();
    for (int k = 0; k < pages.Num_Elem(); ++k) n += pages.Elem(k)->GetMemoryUsed();
    return n;
}

// Asks the pages from the top down, and the first non-zero answer decides: positive means yes,
// negative no, and 0 passes the question to the page below. The search ends at a full-screen page,
// as those beneath are covered. If no page decides, the setting does, and text that does not start
// with a number counts as 0.
bool TPDAUIEngine::IsOpenGlRequired() {
    for (int k = pages.Num_Elem() - 1; k >= 0; --k) {
        TPDAUIEngineElementPage* p = pages.Elem(k);
        if (p->shown && p->visible && !p->markedForClosing) {
            const int r = p->WantsOpenGL();
            if (r > 0) return true;
            if (r < 0) return false;
        }
        if (p->fullScreen) break;
    }
    if (!skinSettings.openGLSetting) return false;
    DString v;
    skinSettings.openGLSetting->GetValorStr(v);
    return std::atoi(v.c_str()) != 0;
}

// The manager receives the address of this method's own copy, so a key it changes there does not
// reach the caller.
bool TPDAUIEngine::OnKeyDown(int key) { return keysManager.OnKeyDown(&key); }
bool TPDAUIEngine::OnChar(int c) { return keysManager.OnChar(&c); }
bool TPDAUIEngine::OnKeyUp(int key) { return keysManager.OnKeyUp(&key); }
