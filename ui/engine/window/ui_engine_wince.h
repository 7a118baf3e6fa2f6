// TPDAUIEngineWinCE: the engine bound to one window of the platform's window layer. It makes the
// main window, runs the message loop of every modal page (the program's main loop too), turns window
// messages into engine operations, paints the page stack through the double buffer (or OpenGL ES
// when a page wants it), drives the tick from window timer 6 and answers the platform questions:
// window modes, the virtual display rotation, the clipboard, the busy indicator, the scale factor
// and the binding of window messages to named commands.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/ventana_ui.h"
#include "ui/engine/engine/ui_engine.h"

// The shell's full-screen calls of the device, reached through the engine library's wrappers. Not
// built on this platform: without them the window modes only size and show the window.
struct TShellVentanaUI {
    void (*initDialog)(plat::TVentanaUI* v, int flags) = nullptr;
    void (*fullScreen)(plat::TVentanaUI* v, int flags) = nullptr;
};
void SetShellVentanaUI(const TShellVentanaUI* shell);

// The application's own procedure: it sees every message of the main window before the engine does
// (messages whose parameters carry pointers, requests to run on the window's thread); true when it
// handled the message. Null removes it.
using ProcAplicacionUI = bool (*)(void* dato, uint32_t mensaje, intptr_t p1, intptr_t p2);
void SetProcAplicacionUI(ProcAplicacionUI f, void* dato);

// What ends the process at once (Abort): the log is flushed, then _exit(255). Tests install their own.
using FuncionAbortaUI = void (*)(int codigo);
void SetFuncionAbortaUI(FuncionAbortaUI f);

class TPDAUIEngineWinCE : public TPDAUIEngine {
  public:
    // A window message bound to a command for an element.
    struct NativeMessageCommand {
        uint32_t message = 0;
        DString command;
        TPDAUIEngineElement* target = nullptr;  // not owned
    };

    // instancia: the window back-end and its clock (headless on the system clock when null). scale:
    // 0 from the display density, -1.0 for 1.0 with scaling by density, -2.0 for 1.0 with scaling by
    // resolution, else the scale. Forced width and height 0, x and y -1 mean not forced.
    TPDAUIEngineWinCE(const plat::TOpcionesVentanaUI* instancia, const char* clase, const char* titulo, int modo,
                      int inicio, float escala, int ancho, int alto, int x, int y, int modo_teclado,
                      const char* texto1 = nullptr, const char* texto2 = nullptr);
    ~TPDAUIEngineWinCE() override;

    int RunModalLoop(int profundidad) override;
    bool ShowErrorMessage(const DString& mensaje, const DString& titulo) override;
    void Repaint(int tipo) override;
    void InvalidateElement(TPDAUIEngineElement* elemento) override;
    void InvalidateElementRect(TPDAUIEngineElement* elemento, const TRectIG& parte) override;
    void Abort() override;
    void Anota_Fallo_Carga(const DString& texto) override;
    void RegisterNativeMessageCommand(uint32_t mensaje, const DString& comando, TPDAUIEngineElement* destino) override;
    void UnregisterNativeMessageCommand(uint32_t mensaje, TPDAUIEngineElement* destino) override;
    void Reservado27() override {}
    bool HasHardwareKeyboard() override;
    bool HasHardwareKeyboardMultiplexed() override { return false; }
    bool HasHardwareMouse() override { return true; }
    bool HasHardwareMouseTouchScreen() override { return true; }
    bool HasHardwareMouseTouchScreenDouble() override { return false; }
    // There is no touch calibration on this platform.
    bool TouchCalibrate() override { return false; }
    bool CanCalibrateTouchScreen() override { return false; }
    bool SetScreenOrientation(int& pedido, int& actual) override;
    int OnScreenOrientationChanged(int* grados, int valor) override;
    void SetWindowMode(int modo, bool forzar) override;
    void SetScaleFactor(float escala) override;
    void InstallBusyIndicator() override;
    bool SetClipboardText(const DString& texto) override;
    DString GetClipboardText() override;
    int Reservado59() override { return 1; }
    bool SetContinuousRepaint(bool on) override;

    intptr_t HandleWindowMessage(plat::TVentanaUI* v, uint32_t mensaje, intptr_t p1, intptr_t p2);
    static intptr_t MainWndProc(void* dato, plat::TVentanaUI* v, uint32_t mensaje, intptr_t p1, intptr_t p2);

    plat::TVentanaUI* Window() { return window_.get(); }
    int previousWindowMode = 0;
    uint8_t swallowClick = 0;
    int forcedScale = 0;
    uint8_t continuousRepaint = 0;
    uint8_t busyDrawing = 0;
    // Window size at scale 1.0, which SetScaleFactor sizes the window from.
    int unscaledWidth = 0;
    int unscaledHeight = 0;
    // The start flag the application passed.
    int startFlag = 0;

  private:
    static unsigned Reloj_Ventana(void* dato);
    static void Reloj_Ocupado(void* host, bool on);
    void Pinta();
    // Whether the paint that runs may paint only the zones asked: the top page opted in and nothing
    // that covers the screen (a transition, the touch marks, OpenGL, a turned screen) is on.
    bool Pinta_Por_Zonas();
    // The element's zone, or the part's, or the whole window where the page paints no zones.
    void Invalida_Elemento(TPDAUIEngineElement* e, const TRectIG* parte);
    float Escala_Densidad();
    // The window rectangle of modes 1, 2 and 5: the window's own with the forced size and place.
    void Rect_Forzado(int& x, int& y, int& w, int& h, bool pantalla);

    std::unique_ptr<plat::TVentanaUI> window_;
    // The pages that failed to load and the last error shown: an abort that ends the process says
    // them on standard error, since the message box they were shown in goes with the process.
    std::vector<DString> fallos_carga_;
    DString ultimo_error_;
    plat::TRelojVentana* reloj_ventana_ = nullptr;
    // When the idle loop of the continuous repaint last presented a frame (window clock, ms).
    unsigned ultimoFrameContinuo_ = 0;
    bool hayFrameContinuo_ = false;
    // The next paint covers the whole window: what the screen shows is not the last frame painted
    // here (the sand clock, a frame presented through OpenGL), or the top page changed.
    bool siguienteCompleto_ = true;
    TPDAUIEngineElementPage* cimaPintada_ = nullptr;
    int paginasPintadas_ = 0;
    VectorI<NativeMessageCommand> bindings_{5, 5, true};
    int despachando_ = 0;  // nesting of the bindings' dispatch
};
