#include "ui/engine/window/ui_engine_wince.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "graphics/bitmaps/dib_ig.h"
#include "ui/elements/page/page.h"
#include "ui/elements/scroll/vscrollbar.h"

using namespace plat;

namespace {

constexpr uintptr_t kTimerTick = 6;
constexpr unsigned kIntervaloTick = 50;
// Messages of the device's shell that the window answers without effect.
constexpr uint32_t kMensajeShell1 = 976;
constexpr uint32_t kMensajeShell2 = 977;

TPDAUIEngineWinCE* g_motor = nullptr;
const TShellVentanaUI* g_shell = nullptr;

void Aborta_Proceso(int codigo) {
    RegistraComun("The user interface aborts the process");
    std::fflush(nullptr);
    _exit(codigo);
}
FuncionAbortaUI g_aborta = &Aborta_Proceso;
ProcAplicacionUI g_proc_app = nullptr;
void* g_dato_proc_app = nullptr;

void Shell_Dialogo(TVentanaUI* v) {
    if (g_shell && g_shell->initDialog) g_shell->initDialog(v, 16);
}
void Shell_Pantalla(TVentanaUI* v, int flags) {
    if (g_shell && g_shell->fullScreen) g_shell->fullScreen(v, flags);
}

}  // namespace

void SetShellVentanaUI(const TShellVentanaUI* shell) { g_shell = shell; }
void SetFuncionAbortaUI(FuncionAbortaUI f) { g_aborta = f ? f : &Aborta_Proceso; }
void SetProcAplicacionUI(ProcAplicacionUI f, void* dato) {
    g_proc_app = f;
    g_dato_proc_app = dato;
}

unsigned TPDAUIEngineWinCE::Reloj_Ventana(void* dato) { return static_cast<TRelojVentana*>(dato)->Ahora(); }

TPDAUIEngineWinCE::TPDAUIEngineWinCE(const TOpcionesVentanaUI* instancia, const char* clase, const char* titulo,
                                     int modo, int inicio, float escala, int ancho, int alto, int x, int y,
                                     int modo_teclado, const char*, const char*)
    : TPDAUIEngine(&Reloj_Ventana,
                   instancia && instancia->reloj ? instancia->reloj : Reloj_Sistema_Ventanas()),
      startFlag(inicio),
      reloj_ventana_(instancia && instancia->reloj ? instancia->reloj : Reloj_Sistema_Ventanas()) {
    (void)clase;
    forcedWidth = ancho;
    forcedHeight = alto;
    forcedX = x;
    forcedY = y;
    keyboardMode = modo_teclado;
    windowMode = 0;
    previousWindowMode = 0;
    forcedScale = static_cast<int>(escala);
    g_motor = this;

    TOpcionesVentanaUI o = instancia ? *instancia : TOpcionesVentanaUI();
    o.reloj = reloj_ventana_;
    if (ancho > 0) o.ancho = ancho;
    if (alto > 0) o.alto = alto;
    window_.reset(TVentanaUI::Crea(o, titulo, &MainWndProc, this));
    if (!window_) {
        RegistraComun("The main window cannot be made");
        return;
    }
    unscaledWidth = o.ancho;
    unscaledHeight = o.alto;
    if (escala == 0.0f) {
        skinSettings.scale = std::max(Escala_Densidad(), 1.0f);
    } else if (escala == -1.0f) {
        skinSettings.scale = 1.0f;
        skinSettings.autoScalePPI = 1;
    } else if (escala == -2.0f) {
        skinSettings.scale = 1.0f;
        skinSettings.autoScaleRes = 1;
    } else {
        skinSettings.scale = escala;
    }
    skinSettings.ppi = window_->Dpi();
    // As a new window is told its place and size.
    int wx, wy, ww, wh;
    window_->Rect(wx, wy, ww, wh);
    HandleWindowMessage(window_.get(), WM_MOVE, 0, Punto_Mensaje(wx, wy));
    HandleWindowMessage(window_.get(), WM_SIZE, 0, Punto_Mensaje(ww, wh));
    SetWindowMode(modo == 4 ? 2 : modo, false);
    window_->SetTimer(kTimerTick, kIntervaloTick);
}

TPDAUIEngineWinCE::~TPDAUIEngineWinCE() {
    TRelojTierra::SetCallbackRelojTierra(nullptr, nullptr);
    if (window_) {
        window_->KillTimer(kTimerTick);
        window_->Destruye();
        window_.reset();
    }
    bindings_.Vacia();
    if (g_motor == this) g_motor = nullptr;
}

float TPDAUIEngineWinCE::Escala_Densidad() { return window_ ? window_->Dpi() / 96.0f : 1.0f; }

intptr_t TPDAUIEngineWinCE::MainWndProc(void* dato, TVentanaUI* v, uint32_t m, intptr_t p1, intptr_t p2) {
    auto* e = static_cast<TPDAUIEngineWinCE*>(dato);
    return e ? e->HandleWindowMessage(v, m, p1, p2) : v->Proc_Defecto(m, p1, p2);
}

intptr_t TPDAUIEngineWinCE::HandleWindowMessage(TVentanaUI* v, uint32_t m, intptr_t p1, intptr_t p2) {
    if (g_proc_app && g_proc_app(g_dato_proc_app, m, p1, p2)) return 0;
    const int x = X_Mensaje(p2), y = Y_Mensaje(p2);
    switch (m) {
        case WM_DESTROY:
            ShutDown();
            v->PostQuit(0);
            return 0;
        case WM_MOVE: {
            int wx, wy, ww, wh;
            v->Rect(wx, wy, ww, wh);
            skinSettings.x = wx;
            skinSettings.y = wy;
            return 0;
        }
        case WM_SIZE: {
            // As at construction, the scale from the density is never below 1.0; the automatic
            // scales (-1.0 and -2.0 given) force nothing.
            skinSettings.scale = forcedScale > 0 ? static_cast<float>(forcedScale) : std::max(Escala_Densidad(), 1.0f);
            int wx, wy, ww, wh;
            v->Rect(wx, wy, ww, wh);
            OnSizeChanged(wx, wy, ww, wh);
            return 0;
        }
        case WM_ACTIVATE: {
            const int estado = static_cast<int>(p1 & 0xFFFF);
            if (estado == WA_INACTIVE) return 0;
            if (estado == WA_ACTIVE) {
                if (windowMode == 4 || windowMode == 0) SetWindowMode(previousWindowMode, true);
                else if (windowMode == 1) SetWindowMode(1, true);
            }
            if (windowMode == 3 || windowMode == 5) {
                const int modo = windowMode;
                windowMode = 0;
                SetWindowMode(modo, false);
            }
            return 0;
        }
        case WM_ERASEBKGND:
        case WM_COMMAND:
        case kMensajeShell1:
        case kMensajeShell2:
            return 0;
        case WM_PAINT:
            Pinta();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return OnKeyDown(static_cast<int>(p1));
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            // The manager keeps its records under the code as it translates it (remapped, rotated).
            int k = static_cast<int>(p1);
            keysManager.TranslateKey(&k);
            if (!keysManager.IsPressed(k)) OnKeyDown(static_cast<int>(p1));
            return OnKeyUp(static_cast<int>(p1));
        }
        case WM_CHAR:
            return OnChar(static_cast<int>(p1));
        case WM_TIMER:
            if (static_cast<uintptr_t>(p1) == kTimerTick) Tick();
            return 0;
        case WM_MOUSEMOVE: {
            if (swallowClick) return 1;
            const int kind = (p1 & MK_MBUTTON) ? 15 : (p1 & MK_RBUTTON) ? 1 : (p1 & MK_LBUTTON) ? 0 : -1;
            OnPointerMove(x, y, kind, 0, 0);
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (callbacks.wakeUpClick && callbacks.wakeUpClick(callbacks.usuario)) {
                swallowClick = 1;
                return 1;
            }
            OnPointerDown(x, y, 0, 0, 0);
            return 0;
        case WM_LBUTTONUP:
            if (swallowClick) {
                swallowClick = 0;
                return 1;
            }
            OnPointerUp(x, y, 0);
            return 0;
        case WM_RBUTTONDOWN:
            OnPointerDown(x, y, 1, 0, 0);
            return 0;
        case WM_RBUTTONUP:
            OnPointerUp(x, y, 1);
            return 0;
        case WM_MBUTTONDOWN:
            OnPointerDown(x, y, 15, 0, 0);
            return 0;
        case WM_MBUTTONUP:
            OnPointerUp(x, y, 15);
            return 1;
        case WM_MOUSEWHEEL: {
            int wx, wy, ww, wh;
            v->Rect(wx, wy, ww, wh);
            OnMouseWheel(x - wx, y - wy, static_cast<int16_t>((static_cast<uint32_t>(p1) >> 16) & 0xFFFF));
            return 0;
        }
        default:
            break;
    }
    bool atendido = false;
    if (pages.Num_Elem() > 0) {
        // A handler may unregister itself or another during the dispatch: removals only clear the
        // binding's target until the outermost dispatch ends, so no binding is skipped or freed
        // under us; bindings added meanwhile wait for the next message.
        ++despachando_;
        const int n = bindings_.Num_Elem();
        for (int i = 0; i < n && i < bindings_.Num_Elem(); ++i) {
            NativeMessageCommand* b = bindings_.Elem(i);
            if (b->message != m || !b->target) continue;
            TPDAUIEngineCommand c(nullptr, b->command.c_str(), static_cast<int>(p2), static_cast<int>(p1));
            c.handled = false;
            b->target->OnCommand(c);
            atendido = true;
        }
        if (--despachando_ == 0) {
            for (int i = bindings_.Num_Elem() - 1; i >= 0; --i)
                if (!bindings_.Elem(i)->target) bindings_.Elimina(i);
        }
    }
    return atendido ? 0 : v->Proc_Defecto(m, p1, p2);
}

bool TPDAUIEngineWinCE::Pinta_Por_Zonas() {
    TPDAUIEngineElementPage* top = TopPage();
    if (siguienteCompleto_ || !top || !top->pintaPorZonas || top->markedForClosing || top->reloadPending ||
        top->MustReload() || top != cimaPintada_ || pages.Num_Elem() != paginasPintadas_)
        return false;
    if (feedbackShown || touchTrace || skinSettings.rotation % 360 != 0 || IsOpenGlRequired()) return false;
    for (int i = 0; i < pages.Num_Elem(); ++i)
        if (pages.Elem(i)->transitionSnapshot) return false;
    return true;
}

void TPDAUIEngineWinCE::Pinta() {
    if (!window_) return;
    int wx, wy, w, h;
    window_->Rect(wx, wy, w, h);
    TVentana* superficie = window_->Superficie();
    std::vector<plat::TZonaVentana> zonas;
    const bool por_zonas = window_->Toma_Zonas(zonas) && !busyDrawing && Pinta_Por_Zonas();
    if (busyDrawing) {
        siguienteCompleto_ = true;
        IDC d;
        d.Set_hDC_WIN(superficie);
        d.SetViewSize(static_cast<float>(w), static_cast<float>(h));
        TRectIG r(0, 0, 32, 32);
        r.Offset(w / 2 - 16, h / 2 - 16);
        d.Rectangle(r);
        if (TDibIG* reloj = resourceManager.GetBitmap("commonSandClock")) d.StretchDIBits(r, reloj->Rect(), *reloj, 0xCC0020);
        window_->Presenta();
        return;
    }
    dc.Set_hDC_WIN(superficie);
    dc.SetViewSize(static_cast<float>(skinSettings.width), static_cast<float>(skinSettings.height));
    dc.BeginPaintDBuffer(dc.Obten_hdc(), window_->Nativa() ? window_->Nativa() : superficie, doubleBufferValue, true);
    bool por_gl = false;
    if (IsOpenGlRequired()) {
        DString error;
        por_gl = dc.BeginOpenGL(nullptr, error);
        if (por_gl) dc.gl_activo = true;
    }
    zonasPintura.clear();
    if (por_zonas)
        for (const plat::TZonaVentana& z : zonas) zonasPintura.push_back(TRectIG(z.x0, z.y0, z.x1, z.y1));
    PaintPages();
    if (por_zonas) {
        dc.EndPaintDBuffer_Zonas();
        zonasPintura.clear();
        window_->Presenta(zonas);
        return;
    }
    const TRectIG r(0, 0, w, h);
    dc.EndPaintDBuffer(&r);
    cimaPintada_ = TopPage();
    paginasPintadas_ = pages.Num_Elem();
    siguienteCompleto_ = por_gl;
    // A frame drawn through OpenGL on the desktop window was presented by EGL already.
    if (!por_gl || !window_->Nativa()) window_->Presenta();
}

namespace {
// The shortest interval between two frames of the continuous repaint (about 30 a second).
constexpr unsigned kMsFrameContinuo = 33;
}  // namespace

int TPDAUIEngineWinCE::RunModalLoop(int profundidad) {
    if (!window_) return 1;
    if (pages.Num_Elem() == 1) SetWindowMode(windowMode, true);
    // Tested before the first wait: once shutting down the window may be gone, and with it every
    // message that could end the wait.
    while (pages.Num_Elem() > profundidad && !shuttingDown) {
        TPDAUIEngineElementPage* top = TopPage();
        const bool animando =
            top ? ((continuousRepaint && top->IsAnimating()) || top->animating != 0) : continuousRepaint != 0;
        TMensaje msg;
        if (pointerDown || animando) {
            if (window_->Peek(msg, true)) {
                window_->Dispatch(msg);
                continue;
            }
            // An animating page repaints while the loop is idle, but at most one frame per
            // kMsFrameContinuo: the rest of the interval waits for messages instead of spinning.
            const unsigned ahora = reloj_ventana_ ? reloj_ventana_->Ahora() : 0;
            const unsigned pasado = ahora - ultimoFrameContinuo_;
            if (!pointerDown && reloj_ventana_ && hayFrameContinuo_ && pasado < kMsFrameContinuo) {
                if (window_->Get_Con_Limite(msg, kMsFrameContinuo - pasado)) window_->Dispatch(msg);
                continue;
            }
            ultimoFrameContinuo_ = ahora;
            hayFrameContinuo_ = true;
            Repaint(1);
        } else {
            window_->Get(msg);
            window_->Dispatch(msg);
        }
    }
    return 1;
}

bool TPDAUIEngineWinCE::ShowErrorMessage(const DString& mensaje, const DString& titulo) {
    Reservado15(mensaje, titulo);
    ultimo_error_ = mensaje;
    if (!window_) return false;
    return window_->Caja_Mensaje(mensaje.c_str(), titulo.c_str()) != 0;
}

void TPDAUIEngineWinCE::Repaint(int tipo) {
    if (!window_) return;
    window_->Invalida();
    if (tipo == 1 || tipo == 2) {
        reloj_ventana_->Repintado_Inmediato();
        if (!painting) window_->Actualiza();
    }
}

namespace {

// The screen rectangle an element paints in, as the boxes place it (a scrolled box moves its
// children and clips them to itself); false for an element the page does not place (a popup, the
// page itself, an element out of the page).
// With a part, only that rectangle of the element (relative to its top-left, cut to the element).
bool Zona_Elemento(TPDAUIEngineElement* e, TPDAUIEngineElementPage* top, const TRectIG& pantalla, TRectIG& r,
                   const TRectIG* parte = nullptr) {
    if (e == top || e->IsPopup()) return false;
    r = TRectIG(e->left, e->top, e->left + e->width, e->top + e->height);
    if (parte) {
        r = TRectIG(e->left + std::max(parte->left, 0), e->top + std::max(parte->top, 0),
                    e->left + std::min(parte->right, e->width), e->top + std::min(parte->bottom, e->height));
        if (r.right <= r.left || r.bottom <= r.top) r = TRectIG(e->left, e->top, e->left, e->top);
    }
    TPDAUIEngineElement* hijo = e;
    for (TPDAUIEngineElement* p = e->parent; p; hijo = p, p = p->parent) {
        if (hijo->IsPopup()) return false;
        if (p->GetLayoutKind() == kLayoutVerticalScroll && p->GetVScrollBar() != hijo) {
            if (TPDAUIEngineElement* barra = p->GetVScrollBar()) {
                const int pos = static_cast<TPDAUIEngineElementVScrollBar*>(barra)->position;
                r.top -= pos;
                r.bottom -= pos;
            }
            r.left = std::max(r.left, 0);
            r.top = std::max(r.top, 0);
            r.right = std::min(r.right, p->width);
            r.bottom = std::min(r.bottom, p->height);
        }
        r.left += p->left;
        r.right += p->left;
        r.top += p->top;
        r.bottom += p->top;
        if (p == top) {
            r.left = std::max(r.left, pantalla.left);
            r.top = std::max(r.top, pantalla.top);
            r.right = std::min(r.right, pantalla.right);
            r.bottom = std::min(r.bottom, pantalla.bottom);
            return true;
        }
    }
    return false;
}

}  // namespace

void TPDAUIEngineWinCE::InvalidateElement(TPDAUIEngineElement* e) { Invalida_Elemento(e, nullptr); }

void TPDAUIEngineWinCE::InvalidateElementRect(TPDAUIEngineElement* e, const TRectIG& parte) {
    Invalida_Elemento(e, &parte);
}

void TPDAUIEngineWinCE::Invalida_Elemento(TPDAUIEngineElement* e, const TRectIG* parte) {
    if (!e || !window_) return;
    TPDAUIEngineElementPage* top = TopPage();
    if (!top || e->GetPage() != top) return;
    if (e->page && e->page != top && e->page->parent == top) return;
    TRectIG r;
    if (top->pintaPorZonas && !top->markedForClosing &&
        Zona_Elemento(e, top, TRectIG(0, 0, skinSettings.width, skinSettings.height), r, parte)) {
        // Nothing of it shows: nothing to paint.
        window_->Invalida_Zona({r.left, r.top, r.right, r.bottom});
    } else {
        window_->Invalida();
    }
    if (top->markedForClosing) window_->Post(WM_PAINT, 0, 0);
}

void TPDAUIEngineWinCE::Abort() {
    shuttingDown = 1;
    if (g_aborta == &Aborta_Proceso) {
        for (const DString& f : fallos_carga_) std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, f.c_str());
        if (!ultimo_error_.IsEmpty())
            std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, ultimo_error_.c_str());
    }
    g_aborta(255);
}

void TPDAUIEngineWinCE::Anota_Fallo_Carga(const DString& texto) {
    TPDAUIEngine::Anota_Fallo_Carga(texto);
    // The first few: the cause comes first, what follows from it after.
    if (fallos_carga_.size() < 8) fallos_carga_.push_back(texto);
}

void TPDAUIEngineWinCE::RegisterNativeMessageCommand(uint32_t mensaje, const DString& comando,
                                                     TPDAUIEngineElement* destino) {
    auto* b = new NativeMessageCommand;
    b->message = mensaje;
    b->command = comando;
    b->target = destino;
    bindings_.Inserta(b);
}

void TPDAUIEngineWinCE::UnregisterNativeMessageCommand(uint32_t mensaje, TPDAUIEngineElement* destino) {
    for (int i = 0; i < bindings_.Num_Elem(); ++i) {
        NativeMessageCommand* b = bindings_.Elem(i);
        if (b->message == mensaje && b->target == destino) {
            if (despachando_ > 0)
                b->target = nullptr;
            else
                bindings_.Elimina(i);
            return;
        }
    }
}

bool TPDAUIEngineWinCE::HasHardwareKeyboard() {
    if (keyboardMode == 2) return true;
    if (keyboardMode == 0) return skinSettings.width == 240 && skinSettings.height == 240;
    return false;
}

// The display turns virtually: 0 and 90 degrees, codes 0 and 1.
bool TPDAUIEngineWinCE::SetScreenOrientation(int& pedido, int& actual) {
    if (!window_) return false;
    const int grados = window_->Orientacion();
    skinSettings.rotation = grados;
    actual = grados == 90 ? 1 : 0;
    int codigo = pedido;
    if (pedido < 0) {
        codigo = actual == 0 ? 1 : 0;  // the next supported code of the cycle 0, 1, 2, 4
    } else if (pedido == actual) {
        return true;
    }
    if (codigo != 0 && codigo != 1) {
        pedido = codigo;
        return false;
    }
    window_->Pon_Orientacion(codigo == 1 ? 90 : 0);
    windowMode = 2;
    SetWindowMode(3, false);
    skinSettings.rotation = codigo == 1 ? 90 : 0;
    pedido = codigo;
    actual = codigo;
    return true;
}

int TPDAUIEngineWinCE::OnScreenOrientationChanged(int* grados, int valor) {
    TPDAUIEngine::OnScreenOrientationChanged(grados, valor);
    return 1;
}

void TPDAUIEngineWinCE::Rect_Forzado(int& x, int& y, int& w, int& h, bool pantalla) {
    if (pantalla) {
        // The full screen is the screen: a forced size is the window's (the desktop's window system
        // gives a full-screen window the whole screen whatever is asked, and a smaller picture
        // would leave the rest of it black).
        x = y = 0;
        window_->Tamano_Pantalla(w, h);
        return;
    }
    window_->Rect(x, y, w, h);
    if (forcedWidth) w = forcedWidth;
    if (forcedHeight) h = forcedHeight;
    if (forcedX >= 0) x = forcedX;
    if (forcedY >= 0) y = forcedY;
}

void TPDAUIEngineWinCE::SetWindowMode(int modo, bool forzar) {
    if (!window_) return;
    if (modo == windowMode && !forzar) return;
    previousWindowMode = windowMode;
    windowMode = modo;
    int x, y, w, h;
    switch (modo) {
        case 1:
        case 2:
            Shell_Dialogo(window_.get());
            Shell_Pantalla(window_.get(), 1);
            Rect_Forzado(x, y, w, h, false);
            // Out of full screen first: leaving it gives the window back the size it had before,
            // which would undo the size set here.
            window_->Muestra(VISTA_VENTANA);
            window_->Coloca(x, y, w, h);
            break;
        case 3:
            Shell_Dialogo(window_.get());
            Shell_Pantalla(window_.get(), 10);
            Rect_Forzado(x, y, w, h, true);
            window_->Coloca(x, y, w, h);
            window_->Muestra(VISTA_PANTALLA);
            break;
        case 4:
            window_->Muestra(VISTA_OCULTA);
            break;
        case 5:
            Shell_Dialogo(window_.get());
            Shell_Pantalla(window_.get(), 10);
            Rect_Forzado(x, y, w, h, false);
            window_->Muestra(VISTA_PANTALLA_ENCIMA);
            window_->Coloca(x, y, w, h);
            break;
        default:
            break;
    }
}

void TPDAUIEngineWinCE::SetScaleFactor(float escala) {
    if (escala == 0.0f) {
        skinSettings.ppi = window_ ? window_->Dpi() : 96.0f;
        escala = std::max(skinSettings.ppiDefault > 0 ? skinSettings.ppi / skinSettings.ppiDefault : 1.0f, 1.0f);
    }
    if (escala == skinSettings.scale) return;
    skinSettings.scale = escala;
    if (window_ && (windowMode == 1 || windowMode == 5)) {
        // From the size at scale 1.0, so that repeated changes neither grow nor shrink it further.
        if (escala <= 1.0f) skinSettings.scale = escala = 1.0f;
        int x, y, w, h;
        window_->Rect(x, y, w, h);
        window_->Coloca(x, y, static_cast<int>(unscaledWidth * escala), static_cast<int>(unscaledHeight * escala));
        // The size change recomputes the scale from the density; the one asked for stands.
        skinSettings.scale = escala;
    }
    DString error;
    if (LoadSkin(skinSettings.name, skinSettings.theme, skinSettings.theme2, DString(), error))
        if (TPDAUIEngineElementPage* top = TopPage()) top->Reload();
    Repaint(0);
}

void TPDAUIEngineWinCE::Reloj_Ocupado(void* host, bool on) {
    auto* e = static_cast<TPDAUIEngineWinCE*>(host);
    if (!e || e->painting || !e->window_) return;
    e->window_->Invalida();
    if (on) {
        e->busyDrawing = 1;
        e->window_->Actualiza();
        e->busyDrawing = 0;
    }
}

void TPDAUIEngineWinCE::InstallBusyIndicator() { TRelojTierra::SetCallbackRelojTierra(&Reloj_Ocupado, this); }

bool TPDAUIEngineWinCE::SetClipboardText(const DString& texto) {
    return window_ && window_->Pon_Portapapeles(texto.c_str());
}

DString TPDAUIEngineWinCE::GetClipboardText() {
    if (!window_) return DString();
    return DString(window_->Lee_Portapapeles().c_str());
}

bool TPDAUIEngineWinCE::SetContinuousRepaint(bool on) {
    continuousRepaint = on;
    if (on) Repaint(0);
    return true;
}
