// TPDAUIEngine: the one object that runs the user interface. It owns the skin settings, the font,
// keys, resource and download managers and the screen's drawing context; it keeps the stack of pages
// (not owning them), shows and closes pages with their slide and fade transitions, paints the stack,
// runs the periodic tick with the element timers and the cross-thread command queue, routes pointer
// input, and hands the application what it cannot decide itself through a table of callbacks. The
// operations that need a window system are pure; TPDAUIEngineWinCE completes them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/download/download_manager.h"
#include "ui/engine/elements/element.h"
#include "ui/engine/fonts/font_manager.h"
#include "ui/engine/keys/keys_manager.h"
#include "ui/engine/resources/resource_manager.h"
#include "ui/engine/skin/skin_settings.h"

class TPDAUIEngineElement;
class TPDAUIEngineFontSpec;

// The clock the engine measures its time with: the system tick counter unless one is given.
using FuncionRelojUI = unsigned (*)(void* dato);

// The application's callbacks; each receives the user data first. A missing callback makes its
// operation behave as the comment says.
struct TPDAUIEngineCallbacks {
    void* usuario = nullptr;
    void (*translate)(void* usuario, DString& texto) = nullptr;                       // text unchanged
    void (*playSound)(void* usuario, const DString& fichero, int flags) = nullptr;    // silence
    void (*setVolume)(void* usuario, int volumen) = nullptr;                          // nothing
    int (*getVolume)(void* usuario) = nullptr;                                        // 0
    int (*getMute)(void* usuario) = nullptr;                                          // 0
    void (*setMute)(void* usuario, int silencio) = nullptr;                           // nothing
    void (*applyTheme)(void* usuario, int a, int b) = nullptr;                        // kept for the application
    bool (*wakeUpClick)(void* usuario) = nullptr;                                     // the event proceeds
    void (*modalExit)(void* usuario) = nullptr;                                       // nothing
    void (*showTextInput)(void* usuario, TPDAUIEngineElement* e) = nullptr;           // nothing
    void (*showComboList)(void* usuario, TPDAUIEngineElement* combo) = nullptr;       // nothing
    void (*showContextMenu)(void* usuario, intptr_t menu, int x, int y) = nullptr;    // nothing
    void (*setBrightness)(void* usuario, int nivel) = nullptr;                        // nothing
    int (*getBrightness)(void* usuario) = nullptr;                                    // 0
    TPDAUIEngineElement* (*createUserControl)(void* usuario, const char* tag) = nullptr;  // no element
    // command text, out text, time value, out byte
    void (*commandHook)(void* usuario, const DString& comando, DString& salida, int valor, uint8_t& b) = nullptr;
    void (*lockedScreenCommand)(void* usuario) = nullptr;                                  // nothing
    void (*saveWindowPlacement)(void* usuario, int modo, int x, int y, int w, int h) = nullptr;  // nothing
    void (*orientationChanged)(void* usuario, int grados, int valor) = nullptr;            // nothing
};

class TPDAUIEngine {
  public:
    explicit TPDAUIEngine(FuncionRelojUI reloj = nullptr, void* dato_reloj = nullptr);
    virtual ~TPDAUIEngine();
    TPDAUIEngine(const TPDAUIEngine&) = delete;
    TPDAUIEngine& operator=(const TPDAUIEngine&) = delete;

    // ---- the page stack and painting ----
    // Shows the page modally: its own message loop until it closes (or the engine shuts down);
    // answers its result. The page stays the caller's.
    virtual uint8_t ShowPageModal(TPDAUIEngineElementPage* page);
    // Pushes the page (or, with a host, shows it inside the host) and answers its result.
    virtual uint8_t ShowPage(TPDAUIEngineElementPage* page, TPDAUIEngineElement* host);
    // Closes the top page (only the top one, by name); delivers its end command to the page below.
    virtual bool ClosePage(TPDAUIEngineElementPage* page, bool borra);
    virtual int CloseMarkedPages();
    virtual void CloseAllPagesButFirst();
    virtual void PaintPages();
    virtual void Reservado7() {}
    virtual int RunModalLoop(int profundidad) = 0;
    virtual bool ShowErrorMessage(const DString& mensaje, const DString& titulo) = 0;
    // Kind 0 invalidates the window; 1 and 2 also paint it now.
    virtual void Repaint(int tipo) = 0;
    virtual void InvalidateElement(TPDAUIEngineElement* elemento) = 0;
    // A part of the element (relative to its top-left); an engine that repaints no parts repaints
    // the element.
    virtual void InvalidateElementRect(TPDAUIEngineElement* elemento, const TRectIG& parte) {
        (void)parte;
        InvalidateElement(elemento);
    }
    virtual void ShutDown();
    virtual void Abort();
    // A page or user control of the skin that failed to load, named with its skin, and why: logged;
    // an engine whose abort ends the process says it on standard error then.
    virtual void Anota_Fallo_Carga(const DString& texto);
    virtual int Reservado14() { return 0; }
    virtual int Reservado15(const DString& mensaje, const DString& titulo) {
        (void)mensaje, (void)titulo;
        return 0;
    }
    // Milliseconds since construction; 0 while the clock is behind the start tick.
    virtual unsigned GetElapsedMs();
    // Puts the element's id in its page's timer list and stamps its timer; nothing when it has
    // no page or is already registered.
    virtual void RegisterElementTimer(TPDAUIEngineElement* elemento);
    virtual void Tick();
    virtual void UnregisterElementTimer(TPDAUIEngineElement* elemento);
    virtual int GetSoundVolume();
    virtual void SetSoundVolume(int volumen);
    virtual int GetSoundMute();
    virtual void SetSoundMute(int silencio);
    // Nothing for an empty name; a name beginning with "sound" only while sounds are enabled; the
    // file is the sounds folder and the name with the skin's sound extension.
    virtual void PlaySound(const DString& nombre, int sin_efecto, int flags);
    virtual void RegisterNativeMessageCommand(uint32_t mensaje, const DString& comando, TPDAUIEngineElement* destino);
    virtual void UnregisterNativeMessageCommand(uint32_t mensaje, TPDAUIEngineElement* destino);
    virtual void Reservado27() = 0;
    virtual void ShowTextInput(TPDAUIEngineElement* elemento);
    virtual void Reservado29() {}
    virtual void ShowComboList(TPDAUIEngineElement* combo);
    virtual void ShowContextMenuWindow(intptr_t menu, int x, int y);
    virtual bool HasHardwareKeyboard() = 0;
    // The forced compact mode or a 240 by 240 screen: pages leave out their on-screen keyboards and
    // typing comes from the device's keys, as HasHardwareKeyboard answers.
    bool IsCompactScreen() { return HasHardwareKeyboard(); }
    virtual bool HasHardwareKeyboardMultiplexed() = 0;
    virtual bool HasHardwareMouse() = 0;
    virtual bool HasHardwareMouseTouchScreen() = 0;
    virtual bool HasHardwareMouseTouchScreenDouble() = 0;
    virtual int Reservado37() { return 0; }
    virtual bool TouchCalibrate() { return false; }
    virtual bool CanCalibrateTouchScreen() { return false; }
    // Requested code in and out (negative: the next supported), current code out.
    virtual bool SetScreenOrientation(int& pedido, int& actual) {
        (void)pedido, (void)actual;
        return false;
    }
    virtual int OnScreenOrientationChanged(int* grados, int valor);
    virtual bool SaveScreenToFile(const char* fichero);
    virtual int GetBrightness();
    virtual void SetBrightness(int nivel);
    virtual void SetWindowMode(int modo, bool forzar) = 0;
    virtual void SetScaleFactor(float escala) { (void)escala; }
    virtual void SaveWindowPlacement();
    virtual void InstallBusyIndicator() {}
    virtual bool LoadFont(const DString& fichero);
    virtual void AdjustFontSize(TPDAUIEngineFontSpec& fuente);
    virtual TSizeIG MeasureText(const DString& texto, const TPDAUIEngineFontSpec& fuente, int ancho_max, int flags);
    // The font size at which the text fits the rectangle (the record's own when its face is not loaded).
    virtual int MeasureTextInRect(const DString& texto, const TPDAUIEngineFontSpec& fuente, const TRectIG& r,
                                  int flags, int limite = -1);
    // Draws in the colour over the background (none: transparent), at most limite lines (-1: all).
    virtual void DrawText(IDC& dc, const DString& texto, TRectIG& r, const TPDAUIEngineFontSpec& fuente, int flags,
                          int limite, TColorIG color = TColorIG(0, 0, 0), const TColorIG* fondo = nullptr);
    // The height of that many lines of the text laid out in the width.
    virtual int GetLineHeight(const TPDAUIEngineFontSpec& fuente, const DString& texto = DString(), int lineas = 1,
                              int ancho_max = 0);
    virtual void ClearFonts();
    virtual void SetFontCallbacks(bool instala);
    virtual bool SetClipboardText(const DString& texto) {
        (void)texto;
        return false;
    }
    virtual DString GetClipboardText() { return DString(); }
    virtual int Reservado59() { return 0; }
    virtual DString TranslateText(const DString& texto);
    virtual void TranslateTextInPlace(DString& texto);
    // ---- input ----
    virtual void OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2);
    virtual void OnPointerMove(int x, int y, int kind, intptr_t e1, intptr_t e2);
    virtual void OnPointerUp(int x, int y, int kind);
    virtual void OnPointerDoubleClick(int x, int y, double intervalo);
    virtual void OnMouseWheel(int x, int y, int delta);
    virtual void OnSizeChanged(int x, int y, int ancho, int alto);
    virtual bool OnKeyDown(int key);
    virtual bool OnChar(int caracter);
    virtual bool OnKeyUp(int key);
    // Whether a Shift key is down now, as the keys manager saw it go down and not yet up.
    bool IsShiftDown() const { return keysManager.shiftDown; }
    virtual size_t GetDebugMemoryUsed();
    virtual bool IsOpenGlRequired();
    virtual bool SetContinuousRepaint(bool on) {
        (void)on;
        return false;
    }
    // Queues a copy of the command from any thread; the next tick runs it. Answers 1.
    virtual int PostCommand(const TPDAUIEngineCommand& comando);

    // Loads the skin of that name (in and out: the name of the skin actually loaded) with the two
    // theme names and the application's colour word (the themes' fallback name); false with the
    // error text filled when no usable skin exists.
    virtual bool LoadSkin(DString& nombre, const DString& tema, const DString& tema2, const DString& color,
                          DString& error);
    // The same skin or nothing: a skin that does not open or has another version fails with the
    // error text filled, and the skin in use stays whole (no default skin takes its place).
    bool Carga_Skin_Exacta(DString& nombre, const DString& tema, const DString& tema2, const DString& color,
                           DString& error);

    unsigned Reloj() const { return reloj_ ? reloj_(dato_reloj_) : DefaultReloj(); }
    TPDAUIEngineElementPage* TopPage();
    // The page that pointer input goes to: the topmost visible page of the stack.
    TPDAUIEngineElementPage* PointerPage();
    int NumPages() const { return pages.Num_Elem(); }
    TPDAUIEngineElementPage* PageAt(int i) { return pages.Elem(i); }
    // The download manager (the engine owns it); tests put their own.
    void SetDownloadManager(std::unique_ptr<PDAUIEngineDownloadManager> d) { downloadManager = std::move(d); }
    PDAUIEngineDownloadManager* GetDownloadManager() { return downloadManager.get(); }
    // The long-press feedback frame of the strip at a time since the feedback began.
    static int FeedbackFrame(int ms) {
        const int f = (ms % 1000) / 33;
        return f > 9 ? 9 : f;
    }

    TPDAUIEngineSkinSettings skinSettings;
    TPDAUIEngineFontManager fontManager;
    TPDAUIEngineKeysManager keysManager;
    DString skinsPath;
    DString soundsPath;
    DString tempPath;
    uint8_t shuttingDown = 0;
    unsigned startTick = 0;
    int doubleBufferValue = -1;
    int windowMode = 1;
    uint8_t soundsEnabled = 1;
    int lastPaintTime = 0;
    int lastTickTime = 0;
    int forcedWidth = 0;
    int forcedHeight = 0;
    int forcedX = -1;
    int forcedY = -1;
    int keyboardMode = 0;
    DString keyboardLayouts;
    uint8_t compilingSkins = 0;
    uint8_t versionStamping = 0;
    uint8_t popupsJustClosed = 0;
    VectorI<TPDAUIEngineElementPage> pages{5, 5, false};
    int elementCounter = 0;
    uint8_t inputLocked = 0;
    // The display switched off by the lock (while set, the lock commands wake it), and the text
    // the lock reminder shows.
    uint8_t screenOff = 0;
    DString lockText;
    int scrollOrigin = 0;
    uint8_t painting = 0;
    // The screen rectangles the paint that runs covers, each painted apart and put on the window
    // at once; empty: the whole screen, put on the window by whoever began the paint.
    std::vector<TRectIG> zonasPintura;
    // How much wider than its zone each is painted.
    static constexpr int kMargenZona = 2;
    // The zone being painted, while zonasPintura is not empty.
    TRectIG zonaActual;
    // While zones are painted: what of the zone being painted the context's clip leaves, which is
    // all an element may change; false for a whole paint. An element outside it is not painted:
    // the strip around the zone is painted only for the edges of what crosses into it.
    bool ZonaDePintura(const IDC& d, TRectIG& r) const;
    IDC dc;
    int paintCounter = 0;
    TPDAUIEngineResourceManager resourceManager;
    std::unique_ptr<PDAUIEngineDownloadManager> downloadManager;
    uint8_t touchTrace = 0;
    Vector<TPointIG> touchPoints{10, 10, true};
    TCriticalSectionKVX queueLock;
    Vector<TPDAUIEngineCommand> commandQueue{10, 10, true};
    // pointer state
    uint8_t pointerDown = 0;
    uint8_t pointerMoved = 0;
    int pressX = 0;
    int pressY = 0;
    int pressKind = 0;
    int pressTime = 0;
    int lastTickStart = 0;
    uint8_t secondaryButtonEnabled = 1;
    uint8_t feedbackShown = 0;
    int feedbackStart = 0;
    // Set when the long press of the present press was delivered: it fires once per press.
    uint8_t longPressDone = 0;
    TPDAUIEngineCallbacks callbacks;

  protected:
    // The pages of the stack that show, bottom up, once over the screen or the clip set.
    void PintaPila();
    // Kind 1 slides the page in from the right, kind 2 fades it in.
    void TransicionEntrada(TPDAUIEngineElementPage* page);
    void TransicionSalida(TPDAUIEngineElementPage* page);
    // Draws a page's snapshot from its source to its destination rectangle with its alpha.
    void PintaSnapshot(TPDAUIEngineElementPage* p);
    void PintaFeedback();
    // The common bitmap the skin names for that key, from the engine's resource manager.
    TDibIG* BitmapComun(const char* clave);
    void PintaTraza();
    void Traza(int x, int y);
    // The nearest "VerticalScroll" box above the element whose scroll bar is visible, or null.
    TPDAUIEngineElement* CajaScroll(TPDAUIEngineElement* desde, bool modo_kinetico);
    // Whether the element belongs to the top page, directly or through a page hosted in it.
    bool EnPaginaSuperior(TPDAUIEngineElement* e);
    void EjecutaComando(TPDAUIEngineCommand& c);

  private:
    static unsigned DefaultReloj();
    static bool Texto_Callback(void* usuario, IDC& dc, TColorIG texto, const TColorIG* fondo, const DString& t,
                               TRectIG& rect, int formato, int tam, int angulo, int longitud, const DString& cara);
    static TSizeIG Mide_Callback(void* usuario, const DString& t, int longitud, int tam, int angulo);
    static int Cambia_Callback(void* usuario, int tipo, const DString& cara, int tam, bool negrita, int angulo);
    static TDibIG* Bitmap_Fuentes(void* dato, const DString& nombre);
    FuncionRelojUI reloj_;
    void* dato_reloj_;
};
