// TVentanaUI: a window of the user interface with its message queue, timers and painting, over the
// windows of the drawing layer. One queue per window, safe from any thread: post, send (answered on
// the window's thread), get, peek and quit. WM_PAINT and WM_TIMER are low priority: they are made
// only when no posted message waits, one paint for any number of invalidations and one WM_TIMER per
// due timer. A quit is a message like any other: it ends no loop by itself, the loops decide.
//
// Two back-ends: headless (the frame stays in an RGB565 memory surface, DPI 96, an in-process
// clipboard, message boxes logged with a scripted answer, window modes that only size the window)
// and SDL2 (a desktop window; the left button is the stylus, touch too; keys become the device's
// key codes). Either way the frame is painted into the window's RGB565 memory surface, which
// Presenta hands to the screen. The orientation is virtual: at 90 degrees width and height swap.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/draw/ventana.h"
#include "platform/window/mensajes.h"

namespace plat {

class TVentanaUI;

struct TMensaje {
    TVentanaUI* ventana = nullptr;
    uint32_t mensaje = WM_NULL;
    intptr_t p1 = 0;
    intptr_t p2 = 0;
};

// The window procedure: every message of the window, on the window's thread.
using ProcVentanaUI = intptr_t (*)(void* dato, TVentanaUI* v, uint32_t mensaje, intptr_t p1, intptr_t p2);

// A rectangle of the client area in pixels: x0 and y0 inside, x1 and y1 just outside.
struct TZonaVentana {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Called once for each posted message that the window's destruction drops unrun, so that its owner
// frees what the parameters carry.
using DescarteVentanaUI = void (*)(void* dato, const TMensaje& m);

// The time the timers of a window run on, in milliseconds.
class TRelojVentana {
  public:
    virtual ~TRelojVentana() = default;
    virtual unsigned Ahora() = 0;
    // Waits, with the window's lock held in l, until the condition is signalled or, with a limit,
    // until the clock reaches hasta; may return early.
    virtual void Espera(std::unique_lock<std::mutex>& l, std::condition_variable& c, bool con_limite, unsigned hasta,
                        unsigned sondeo_ms);
    // A repaint that must reach the screen now was asked for.
    virtual void Repintado_Inmediato() {}
};
// The tick counter of the system.
TRelojVentana* Reloj_Sistema_Ventanas();

// A clock the test moves: waits with a limit jump to it, so that idle time passes at once, and every
// request of an immediate repaint moves it 16 ms, so that loops that repaint until some time has
// passed end.
class TRelojPruebaVentana : public TRelojVentana {
  public:
    explicit TRelojPruebaVentana(unsigned inicio = 1000) : ahora_(inicio) {}
    unsigned Ahora() override;
    void Espera(std::unique_lock<std::mutex>& l, std::condition_variable& c, bool con_limite, unsigned hasta,
                unsigned sondeo_ms) override;
    void Repintado_Inmediato() override;
    void Avanza(unsigned ms);
    void Pon(unsigned ms);

  private:
    std::mutex m_;
    unsigned ahora_;
};

enum : int { VENTANA_HEADLESS = 0, VENTANA_SDL = 1 };

struct TOpcionesVentanaUI {
    int backend = VENTANA_HEADLESS;
    TRelojVentana* reloj = nullptr;  // the system's when null; not owned
    int ancho = 240;                 // client size of a window made without one
    int alto = 320;
    int ancho_pantalla = 240;  // the headless display (the desktop's size for SDL)
    int alto_pantalla = 320;
    int respuesta_mensaje = 1;  // what a headless message box answers
};

// How a window is shown.
enum : int { VISTA_OCULTA = 0, VISTA_VENTANA = 1, VISTA_PANTALLA = 2, VISTA_PANTALLA_ENCIMA = 3 };
// Minimised: the device's show command 6.
constexpr int VISTA_MINIMIZADA = 6;

class TBackendVentana;

class TVentanaUI {
  public:
    // A hidden window of the options' size; null (with Ventana_UI_Error) when the back-end cannot
    // make one. The thread that makes it is the window's thread.
    static TVentanaUI* Crea(const TOpcionesVentanaUI& opciones, const char* titulo, ProcVentanaUI proc, void* dato);
    // Destroys the window first when it is still alive.
    ~TVentanaUI();
    TVentanaUI(const TVentanaUI&) = delete;
    TVentanaUI& operator=(const TVentanaUI&) = delete;

    // ---- the queue ----
    // Appends a message; false once the window is destroyed.
    bool Post(uint32_t mensaje, intptr_t p1, intptr_t p2);
    // Appends a message unless one of the same number is queued already (checked and appended under
    // one lock, so that many senders leave at most one); true when it was appended.
    bool Post_Sin_Repetir(uint32_t mensaje, intptr_t p1, intptr_t p2);
    // Runs the procedure on the window's thread and answers its result: at once from that thread,
    // else through the queue, waiting; 0 when the window goes before answering.
    intptr_t Send(uint32_t mensaje, intptr_t p1, intptr_t p2);
    // WM_QUIT with the code, after the posted messages.
    void PostQuit(int codigo);
    // The next message, waiting for one; false when it is WM_QUIT (which it still returns in m).
    // Messages sent from other threads are answered while waiting.
    bool Get(TMensaje& m);
    // The same waiting at most ms on the window's clock: true when a message (WM_QUIT too) was
    // taken into m, false when the time ran out.
    bool Get_Con_Limite(TMensaje& m, unsigned ms);
    // The next message without waiting; false when there is none. With quita the message is taken.
    bool Peek(TMensaje& m, bool quita);
    // Hands the message to the procedure.
    intptr_t Dispatch(const TMensaje& m);
    // What the procedure does with a message it does not handle: WM_CLOSE destroys the window.
    intptr_t Proc_Defecto(uint32_t mensaje, intptr_t p1, intptr_t p2);
    // Sends WM_DESTROY, stops the timers and closes the system's window; the object stays until deleted.
    void Destruye();
    bool Destruida() const { return destruida_; }
    // What receives the messages the destruction drops (with the procedure's data); none by default.
    void Pon_Descarte(DescarteVentanaUI f) { descarte_ = f; }

    // ---- painting ----
    // The window needs a paint (one WM_PAINT however often it is asked).
    void Invalida();
    // The window needs a paint of one zone only. A whole-window invalidation since the last paint
    // wins, and so do more zones than a paint handles one by one. Zones may overlap.
    void Invalida_Zona(const TZonaVentana& z);
    // What the paint that runs now has to paint: false for the whole window (also when nothing was
    // asked, as for a paint posted by hand), true with the zones. The next paint starts afresh.
    bool Toma_Zonas(std::vector<TZonaVentana>& zonas);
    // Paints now, through WM_PAINT, when the window needs it.
    void Actualiza();
    bool Invalidada();
    // The memory surface the frame is painted into; the client's size.
    TVentana* Superficie() { return superficie_; }
    // The surface's frame to the screen (SDL); nothing more headless.
    void Presenta();
    // Only these zones of the surface change on the screen.
    void Presenta(const std::vector<TZonaVentana>& zonas);
    // Called after every frame presented (tests take frames of an animation this way); null removes it.
    using FuncionPresentado = void (*)(void* dato, TVentanaUI* v);
    void Pon_Observador(FuncionPresentado f, void* dato) {
        observador_ = f;
        dato_observador_ = dato;
    }
    // What the screen shows, RGB565 top row first: the last presented frame headless, the window read back for SDL.
    bool Lee_Pantalla(std::vector<uint16_t>& pixels, int& ancho, int& alto);
    // The system window OpenGL renders to; null headless.
    TVentana* Nativa();

    // ---- timers ----
    // Starts or restarts a timer; the first WM_TIMER comes when ms have passed, never before.
    bool SetTimer(uintptr_t id, unsigned ms);
    bool KillTimer(uintptr_t id);

    // ---- geometry ----
    // Client rectangle in screen coordinates; WM_MOVE and WM_SIZE are sent when they change.
    void Coloca(int x, int y, int ancho, int alto);
    void Rect(int& x, int& y, int& ancho, int& alto) const;
    void Muestra(int vista);
    int Vista() const { return vista_; }
    // Asks, from any thread, for the window to come in front of the others: WM_AL_FRENTE is posted,
    // and the default procedure raises the window on its own thread.
    bool Al_Frente() { return Post(WM_AL_FRENTE, 0, 0); }
    // How often the default procedure raised it.
    int Veces_Al_Frente() const { return veces_al_frente_; }
    // The display's size as the window sees it (with the orientation applied) and its density.
    void Tamano_Pantalla(int& ancho, int& alto);
    float Dpi();
    // Virtual orientation: 0 or 90 degrees; a change swaps the window's and the display's width and height.
    bool Pon_Orientacion(int grados);
    int Orientacion() const { return orientacion_; }

    // ---- the desktop's services ----
    bool Pon_Portapapeles(const std::string& texto);
    std::string Lee_Portapapeles();
    int Caja_Mensaje(const char* texto, const char* titulo);
    // The message boxes shown headless, "title: text" each.
    std::vector<std::string> Cajas_Mostradas();

    // ---- input, as the back-end turns the system's events into messages (tests post them the same way) ----
    // boton: 0 left (the stylus), 1 right, 2 middle.
    void Entrada_Boton(int boton, bool abajo, int x, int y);
    void Entrada_Movimiento(int x, int y);
    // notches: positive away from the user; the point in client coordinates, posted in screen ones.
    void Entrada_Rueda(int x, int y, int muescas);
    void Entrada_Tecla(int vk, bool abajo);
    // One WM_CHAR per UTF-16 unit of the UTF-8 text.
    void Entrada_Texto(const char* utf8);

    TRelojVentana* Reloj() { return reloj_; }
    bool En_Hilo_Ventana() const;

  private:
    TVentanaUI() = default;
    struct TTimer {
        uintptr_t id;
        unsigned intervalo;
        unsigned siguiente;
    };
    struct TEnviado;
    // The next message under the lock; false when none is ready.
    bool Siguiente(std::unique_lock<std::mutex>& l, TMensaje& m, bool quita);
    // Waits for the next message, until the clock reaches fin when con_fin is set.
    bool Espera_Mensaje(TMensaje& m, bool con_fin, unsigned fin);
    void Atiende_Enviados(std::unique_lock<std::mutex>& l);
    void Rehace_Superficie(int ancho, int alto);

    std::unique_ptr<TBackendVentana> backend_;
    TRelojVentana* reloj_ = nullptr;
    ProcVentanaUI proc_ = nullptr;
    void* dato_ = nullptr;
    DescarteVentanaUI descarte_ = nullptr;
    TVentana* superficie_ = nullptr;
    uint64_t hilo_ = 0;

    mutable std::mutex m_;
    std::condition_variable c_;
    std::deque<TMensaje> cola_;
    std::deque<TEnviado*> enviados_;
    std::vector<TTimer> timers_;
    bool invalida_ = false;
    // The zones asked since the last paint, unless toda_: the whole window.
    bool toda_ = false;
    std::vector<TZonaVentana> zonas_;
    bool quit_ = false;
    int codigo_quit_ = 0;
    bool destruida_ = false;

    int x_ = 0, y_ = 0, ancho_ = 0, alto_ = 0;
    int vista_ = VISTA_OCULTA;
    int orientacion_ = 0;
    int veces_al_frente_ = 0;
    intptr_t botones_ = 0;
    FuncionPresentado observador_ = nullptr;
    void* dato_observador_ = nullptr;
};

// Why the last failed TVentanaUI::Crea of this thread failed.
const char* Ventana_UI_Error();

// The device's key code of an SDL key code; 0 for a key without one.
int Tecla_De_SDL(int32_t sdl_key);

}  // namespace plat
