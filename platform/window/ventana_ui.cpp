/*
 * Runs a window's message traffic: any thread may queue messages under the lock m_, and the
 * window's thread takes them out and runs the procedure with the lock released. Get,
 * Get_Con_Limite and Peek let the back-end post its input first, then ask Siguiente, which serves
 * sent messages, posted ones, quit, paint and timers in that order. Paints and timers are not
 * queued; they are made from flags and due times when nothing else waits. Invalidations gather
 * zones until the paint takes them with Toma_Zonas, and Presenta hands the painted surface to the
 * back-end. Destruye sets destruida_ under the lock, and from then on posts are refused and sends
 * answer 0.
 */
#include "platform/window/ventana_ui.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "platform/clock.h"
#include "platform/window/backend_ventana.h"

namespace plat {

namespace {

thread_local std::string t_error;

uint64_t Hilo_Actual() { return static_cast<uint64_t>(pthread_self()); }

// Whether a comes at or after b on a clock that wraps.
bool Llegado(unsigned a, unsigned b) { return static_cast<int>(a - b) >= 0; }

class TRelojSistema : public TRelojVentana {
  public:
    unsigned Ahora() override { return Tick_Ms(); }
};

}  // namespace

// An early return is harmless because Espera_Mensaje looks again in a loop. The wait is the
// smaller of the poll interval and the time left: at 500 with hasta 620 and a poll of 10 it is 10
// ms, and with no poll interval it is 120 ms.
void TRelojVentana::Espera(std::unique_lock<std::mutex>& l, std::condition_variable& c, bool con_limite,
                           unsigned hasta, unsigned sondeo_ms) {
    unsigned ms = sondeo_ms ? sondeo_ms : 1000;
    if (con_limite) {
        const unsigned ahora = Ahora();
        // The unsigned difference stays right across the wrap of the clock: from 0xFFFFFFF0 to
        // 0x10 it gives 32 ms.
        const unsigned falta = Llegado(ahora, hasta) ? 0 : hasta - ahora;
        ms = std::min(ms, falta);
    }
    if (ms == 0) return;
    c.wait_for(l, std::chrono::milliseconds(ms));
}

TRelojVentana* Reloj_Sistema_Ventanas() {
    static TRelojSistema reloj;
    return &reloj;
}

unsigned TRelojPruebaVentana::Ahora() {
    std::lock_guard<std::mutex> g(m_);
    return ahora_;
}

// The window's lock is held on entry and the clock's own m_ is taken inside it, as happens when
// Siguiente calls Ahora. The clock must therefore not call back into the window while it holds m_.
void TRelojPruebaVentana::Espera(std::unique_lock<std::mutex>& l, std::condition_variable& c, bool con_limite,
                                 unsigned hasta, unsigned sondeo_ms) {
    if (con_limite) {
        std::lock_guard<std::mutex> g(m_);
        // The clock jumps forward to the limit and never back: at 1000 with hasta 1250 it becomes
        // 1250, and a limit already past leaves it alone.
        if (!Llegado(ahora_, hasta)) ahora_ = hasta;
        return;
    }
    // Nothing is due: only another thread's message can wake the window.
    c.wait_for(l, std::chrono::milliseconds(sondeo_ms ? sondeo_ms : 1000));
}

void TRelojPruebaVentana::Repintado_Inmediato() { Avanza(16); }

void TRelojPruebaVentana::Avanza(unsigned ms) {
    std::lock_guard<std::mutex> g(m_);
    ahora_ += ms;
}

void TRelojPruebaVentana::Pon(unsigned ms) {
    std::lock_guard<std::mutex> g(m_);
    ahora_ = ms;
}

// A message sent from another thread, answered on the window's thread.
struct TVentanaUI::TEnviado {
    // This record lives on the sender's stack in Send and enviados_ holds a bare pointer to it. It
    // stays valid because the sender cannot leave until hecho is set, which is done under the
    // lock.
    TMensaje m;
    intptr_t resultado = 0;
    bool hecho = false;
};

// The pointer is into this thread's own string, so it holds until the same thread calls Crea
// again.
const char* Ventana_UI_Error() { return t_error.c_str(); }

TVentanaUI* TVentanaUI::Crea(const TOpcionesVentanaUI& o, const char* titulo, ProcVentanaUI proc, void* dato) {
    t_error.clear();
    if (o.ancho < 1 || o.alto < 1 || !proc) {
        t_error = "window size out of range";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<TVentanaUI> v(new TVentanaUI);
    v->backend_ = o.backend == VENTANA_SDL ? Crea_Backend_SDL(o) : Crea_Backend_Headless(o);
    if (!v->backend_ || !v->backend_->Crea(titulo ? titulo : "", o.ancho, o.alto, t_error)) return nullptr;
    v->reloj_ = o.reloj ? o.reloj : Reloj_Sistema_Ventanas();
    v->proc_ = proc;
    v->dato_ = dato;
    v->hilo_ = Hilo_Actual();
    v->ancho_ = o.ancho;
    v->alto_ = o.alto;
    v->Rehace_Superficie(o.ancho, o.alto);
    if (!v->superficie_) {
        v->backend_->Cierra();
        t_error = "the window's surface cannot be made";
        return nullptr;
    }
    return v.release();
}

TVentanaUI::~TVentanaUI() {
    Destruye();
    // Other threads wake the window while they hold its lock (see Post): once the lock is free here,
    // none of them touches the window again.
    { std::lock_guard<std::mutex> g(m_); }
    if (superficie_) {
        if (backend_) backend_->Suelta_Superficie();
        Ventana_Borra(superficie_);
    }
}

bool TVentanaUI::En_Hilo_Ventana() const { return Hilo_Actual() == hilo_; }

void TVentanaUI::Rehace_Superficie(int ancho, int alto) {
    // A surface of the right size is kept with its pixels. Otherwise the back-end lets go of the
    // old one before it is deleted, and the new one starts without the old frame, so a pointer
    // from Superficie must not be kept across a resize.
    if (superficie_) {
        int w = 0, h = 0;
        Ventana_Tamano(superficie_, w, h);
        if (w == ancho && h == alto) return;
        if (backend_) backend_->Suelta_Superficie();
        Ventana_Borra(superficie_);
    }
    superficie_ = Ventana_Crea_Headless(std::max(ancho, 1), std::max(alto, 1));
}

// ---- the queue -----------------------------------------------------------------------------------

// Every wake-up from another thread happens under the lock: the window's thread may delete the window
// as soon as it sees the message, and the destructor waits for the lock.
bool TVentanaUI::Post(uint32_t mensaje, intptr_t p1, intptr_t p2) {
    {
        std::lock_guard<std::mutex> g(m_);
        // Destruye sets the flag and empties the queue under this same lock, so a message is
        // either refused here or handed to the discard function, if one is set. Posts made while
        // WM_DESTROY runs are still accepted and end up among the discarded.
        if (destruida_) return false;
        cola_.push_back(TMensaje{this, mensaje, p1, p2});
        c_.notify_all();
    }
    return true;
}

bool TVentanaUI::Post_Sin_Repetir(uint32_t mensaje, intptr_t p1, intptr_t p2) {
    {
        std::lock_guard<std::mutex> g(m_);
        if (destruida_) return false;
        // Only the number is compared, not the parameters. When this answers false the message was
        // not queued, and whatever its parameters carry still belongs to the caller.
        for (const TMensaje& m : cola_)
            if (m.mensaje == mensaje) return false;
        cola_.push_back(TMensaje{this, mensaje, p1, p2});
        c_.notify_all();
    }
    return true;
}

intptr_t TVentanaUI::Send(uint32_t mensaje, intptr_t p1, intptr_t p2) {
    // On the window's own thread the procedure runs directly, ahead of everything queued and
    // possibly nested inside another message. No lock is taken, and the caller must not hold m_,
    // since the procedure may post.
    if (En_Hilo_Ventana()) {
        if (destruida_ && mensaje != WM_DESTROY) return 0;
        return proc_(dato_, this, mensaje, p1, p2);
    }
    TEnviado e;
    e.m = TMensaje{this, mensaje, p1, p2};
    std::unique_lock<std::mutex> l(m_);
    if (destruida_) return 0;
    enviados_.push_back(&e);
    c_.notify_all();
    // There is no time limit: the answer comes when the window's thread next reaches Get,
    // Get_Con_Limite or Peek, or destroys the window. The sender must not hold anything that
    // thread needs to get there.
    c_.wait(l, [&] { return e.hecho; });
    return e.resultado;
}

void TVentanaUI::PostQuit(int codigo) {
    {
        std::lock_guard<std::mutex> g(m_);
        // Quit is a flag and not a queue entry, which is how it comes after the posted messages. A
        // second call before it is taken just replaces the code.
        quit_ = true;
        codigo_quit_ = codigo;
        c_.notify_all();
    }
}

void TVentanaUI::Atiende_Enviados(std::unique_lock<std::mutex>& l) {
    while (!enviados_.empty()) {
        TEnviado* e = enviados_.front();
        // The record leaves the list before the lock is released: if the procedure destroys the
        // window, Destruye marks the listed senders as answered, and this one must stay alive
        // until its result is written below.
        enviados_.pop_front();
        // The procedure runs unlocked because it may post, invalidate or set timers, and all of
        // those take m_. The loop tests the list again afterwards, as it may have changed
        // meanwhile.
        l.unlock();
        const intptr_t r = destruida_ ? 0 : proc_(dato_, this, e->m.mensaje, e->m.p1, e->m.p2);
        l.lock();
        e->resultado = r;
        e->hecho = true;
        c_.notify_all();
    }
}

bool TVentanaUI::Siguiente(std::unique_lock<std::mutex>& l, TMensaje& m, bool quita) {
    // Sent messages are run here even when the caller only peeks without taking. This may release
    // the lock, so nothing read before it can be relied on after it.
    Atiende_Enviados(l);
    if (!cola_.empty()) {
        m = cola_.front();
        if (quita) cola_.pop_front();
        return true;
    }
    if (quit_) {
        m = TMensaje{this, WM_QUIT, codigo_quit_, 0};
        if (quita) quit_ = false;
        return true;
    }
    // After destruction a pending quit is still delivered above, but no paint or timer is made.
    if (destruida_) return false;
    if (invalida_) {
        m = TMensaje{this, WM_PAINT, 0, 0};
        // The flag falls when the paint is taken, not when it is finished, so an invalidation
        // during the paint can ask for another. The zones stay stored until Toma_Zonas.
        if (quita) invalida_ = false;
        return true;
    }
    // The timer that has waited longest goes first.
    const unsigned ahora = reloj_->Ahora();
    TTimer* t = nullptr;
    for (TTimer& x : timers_)
        if (Llegado(ahora, x.siguiente) && (!t || static_cast<int>(x.siguiente - t->siguiente) < 0))
            t = &x;
    if (t) {
        m = TMensaje{this, WM_TIMER, static_cast<intptr_t>(t->id), 0};
        // The next time counts from now, not from the missed due time, so a late timer does not
        // fire in a burst: one of 100 ms due at 1000 and taken at 1250 comes next at 1350.
        if (quita) t->siguiente = ahora + t->intervalo;
        return true;
    }
    return false;
}

bool TVentanaUI::Get(TMensaje& m) {
    Espera_Mensaje(m, false, 0);
    return m.mensaje != WM_QUIT;
}

bool TVentanaUI::Get_Con_Limite(TMensaje& m, unsigned ms) {
    // Times are compared by signed difference, so a limit must stay below 2^31 ms; a longer one
    // would count as already past.
    return Espera_Mensaje(m, true, reloj_->Ahora() + ms);
}

bool TVentanaUI::Espera_Mensaje(TMensaje& m, bool con_fin, unsigned fin) {
    for (;;) {
        // The back-end is pumped before the lock is taken, because the input it turns into
        // messages goes through Post, which takes the same lock.
        if (!destruida_) backend_->Bombea(*this);
        std::unique_lock<std::mutex> l(m_);
        // The queue is looked at before the limit, so a message that is ready wins even when the
        // time has run out or the limit was 0 ms.
        if (Siguiente(l, m, true)) return true;
        if (con_fin && Llegado(reloj_->Ahora(), fin)) {
            m = TMensaje{this, WM_NULL, 0, 0};
            return false;
        }
        // The wait ends at the earliest of the caller's limit and the timers' due times: with fin
        // at 1500 and timers at 1300 and 1800, hasta becomes 1300.
        bool con_limite = con_fin;
        unsigned hasta = fin;
        for (const TTimer& t : timers_)
            if (!con_limite || Llegado(hasta, t.siguiente)) {
                hasta = t.siguiente;
                con_limite = true;
            }
        // The lock stays held from Siguiente's last look until the wait releases it, so a Post in
        // between cannot go unnoticed. Sondeo_Ms caps the wait so that Bombea gets its turn again
        // even when nothing signals c_.
        if (enviados_.empty() && cola_.empty() && !quit_)
            reloj_->Espera(l, c_, con_limite, hasta, destruida_ ? 0 : backend_->Sondeo_Ms());
    }
}

bool TVentanaUI::Peek(TMensaje& m, bool quita) {
    if (!destruida_) backend_->Bombea(*this);
    std::unique_lock<std::mutex> l(m_);
    return Siguiente(l, m, quita);
}

intptr_t TVentanaUI::Dispatch(const TMensaje& m) {
    // A message taken from the queue before the window was destroyed may arrive here afterwards;
    // it is dropped, as the procedure expects nothing after WM_DESTROY.
    if (m.mensaje == WM_QUIT || (destruida_ && m.mensaje != WM_DESTROY)) return 0;
    return proc_(dato_, this, m.mensaje, m.p1, m.p2);
}

intptr_t TVentanaUI::Proc_Defecto(uint32_t mensaje, intptr_t, intptr_t) {
    // This calls the procedure again with WM_DESTROY before returning, so a procedure that passes
    // WM_CLOSE on must expect to be re-entered.
    if (mensaje == WM_CLOSE) Destruye();
    if (mensaje == WM_AL_FRENTE) {
        ++veces_al_frente_;
        backend_->Al_Frente();
    }
    return 0;
}

void TVentanaUI::Destruye() {
    if (destruida_) return;
    // The flag is not set yet and the lock is not held, so the procedure can still post, send and
    // use the back-end while it handles WM_DESTROY.
    proc_(dato_, this, WM_DESTROY, 0, 0);
    std::deque<TMensaje> caidos;
    {
        std::lock_guard<std::mutex> g(m_);
        destruida_ = true;
        timers_.clear();
        invalida_ = false;
        // The queue is moved out under the lock and discarded after it is released, so the discard
        // function may call the window's methods without blocking on m_.
        caidos.swap(cola_);
        // Threads still waiting for an answer get 0: the window is gone.
        for (TEnviado* e : enviados_) e->hecho = true;
        enviados_.clear();
    }
    c_.notify_all();
    if (descarte_)
        for (const TMensaje& m : caidos) descarte_(dato_, m);
    backend_->Cierra();
}

// ---- painting ------------------------------------------------------------------------------------

void TVentanaUI::Invalida() {
    {
        std::lock_guard<std::mutex> g(m_);
        if (destruida_) return;
        invalida_ = true;
        toda_ = true;
        zonas_.clear();
        c_.notify_all();
    }
}

namespace {
// Beyond this many zones one paint of the window costs less than a pass per zone.
constexpr size_t kMaxZonas = 48;
// Zones closer than this may join: the strip between two neighbours (the gap between two keys)
// costs less to paint again than a pass of its own.
constexpr int kHueco = 4;

int64_t Area(const TZonaVentana& z) {
    return int64_t(z.x1 - z.x0) * int64_t(z.y1 - z.y0);
}

// Two zones that touch join when the rectangle around both holds little else than the strip
// between them: a row of keys becomes one zone, a key beside a list stays apart.
bool Se_Juntan(const TZonaVentana& a, const TZonaVentana& b, TZonaVentana& u) {
    if (a.x0 > b.x1 + kHueco || b.x0 > a.x1 + kHueco || a.y0 > b.y1 + kHueco || b.y0 > a.y1 + kHueco) return false;
    u = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    const int64_t de_mas = Area(u) - Area(a) - Area(b);
    // Two keys of 20x20 with a gap of 2 give a 42x20 rectangle with 40 spare pixels against a
    // limit of 4 * 62 = 248, so they join. The same key beside a 100x200 list leaves 4000 spare
    // against 4 * 322 = 1288, so they stay apart. Overlapping zones can make the spare area
    // negative, which also joins.
    return de_mas <= int64_t(kHueco) * ((u.x1 - u.x0) + (u.y1 - u.y0));
}
}  // namespace

void TVentanaUI::Invalida_Zona(const TZonaVentana& z) {
    // A zone of nothing asks for nothing.
    if (z.x1 <= z.x0 || z.y1 <= z.y0) return;
    std::lock_guard<std::mutex> g(m_);
    if (destruida_) return;
    invalida_ = true;
    c_.notify_all();
    // The whole window is already due, so the zone adds nothing; the paint itself has been
    // requested above.
    if (toda_) return;
    TZonaVentana n = z;
    // A joined zone is larger and may now reach zones that were rejected before, so the search
    // starts again after each join. It ends because every join removes a stored zone, and it
    // leaves no two stored zones that would still join. A key put between two others thus merges
    // all three into one.
    for (bool unida = true; unida;) {
        unida = false;
        for (size_t i = 0; i < zonas_.size(); ++i) {
            TZonaVentana u;
            if (!Se_Juntan(zonas_[i], n, u)) continue;
            n = u;
            zonas_.erase(zonas_.begin() + static_cast<std::ptrdiff_t>(i));
            unida = true;
            break;
        }
    }
    zonas_.push_back(n);
    if (zonas_.size() > kMaxZonas) {
        toda_ = true;
        zonas_.clear();
    }
}

// Call it as the paint begins: it clears the request too, so what was invalidated before it
// belongs to this paint and what comes later asks for a new one. It is also the one place that
// resets toda_; a paint that skips it leaves later zones counted as the whole window.
bool TVentanaUI::Toma_Zonas(std::vector<TZonaVentana>& zonas) {
    std::lock_guard<std::mutex> g(m_);
    zonas.clear();
    const bool partes = !toda_ && !zonas_.empty();
    if (partes) zonas.swap(zonas_);
    zonas_.clear();
    toda_ = false;
    invalida_ = false;
    return partes;
}

bool TVentanaUI::Invalidada() {
    std::lock_guard<std::mutex> g(m_);
    return invalida_;
}

void TVentanaUI::Actualiza() {
    {
        std::lock_guard<std::mutex> g(m_);
        if (!invalida_ || destruida_) return;
        // Cleared before the paint so that the procedure can invalidate again, and in a block of
        // its own because Send needs the lock free.
        invalida_ = false;
    }
    Send(WM_PAINT, 0, 0);
}

void TVentanaUI::Presenta() {
    if (destruida_ || !superficie_) return;
    int stride = 0, w = 0, h = 0;
    const uint16_t* px = Ventana_Pixels(superficie_, &stride);
    Ventana_Tamano(superficie_, w, h);
    backend_->Presenta(px, stride, w, h);
    // The observer runs after the back-end has the frame, so it can read that frame back with
    // Lee_Pantalla.
    if (observador_) observador_(dato_observador_, this);
}

void TVentanaUI::Presenta(const std::vector<TZonaVentana>& zonas) {
    if (destruida_ || !superficie_) return;
    int stride = 0, w = 0, h = 0;
    const uint16_t* px = Ventana_Pixels(superficie_, &stride);
    Ventana_Tamano(superficie_, w, h);
    // The back-end gets the whole surface and picks out the zones. An empty list still goes
    // through and still calls the observer.
    backend_->Presenta_Zonas(px, stride, w, h, zonas);
    if (observador_) observador_(dato_observador_, this);
}

bool TVentanaUI::Lee_Pantalla(std::vector<uint16_t>& pixels, int& ancho, int& alto) {
    return backend_->Lee_Pantalla(pixels, ancho, alto);
}

TVentana* TVentanaUI::Nativa() { return backend_->Nativa(); }

// ---- timers --------------------------------------------------------------------------------------

bool TVentanaUI::SetTimer(uintptr_t id, unsigned ms) {
    {
        std::lock_guard<std::mutex> g(m_);
        if (destruida_) return false;
        // The interval is at least 1 ms: with 0 the timer would be due again at every look, and a
        // loop that peeks until nothing is left would not end.
        const unsigned siguiente = reloj_->Ahora() + std::max(ms, 1u);
        auto i = std::find_if(timers_.begin(), timers_.end(), [&](const TTimer& t) { return t.id == id; });
        // An existing id is replaced in place, so its count restarts from now and there is one
        // timer per id.
        if (i != timers_.end()) *i = TTimer{id, std::max(ms, 1u), siguiente};
        else timers_.push_back(TTimer{id, std::max(ms, 1u), siguiente});
        // A thread waiting in Get chose its deadline without this timer; waking it makes it choose
        // again.
        c_.notify_all();
    }
    return true;
}

bool TVentanaUI::KillTimer(uintptr_t id) {
    std::lock_guard<std::mutex> g(m_);
    auto i = std::find_if(timers_.begin(), timers_.end(), [&](const TTimer& t) { return t.id == id; });
    if (i == timers_.end()) return false;
    // No wake-up is needed: a waiter at worst wakes at the old time and finds nothing due. No
    // WM_TIMER waits in the queue either, since Siguiente makes them on demand.
    timers_.erase(i);
    return true;
}

// ---- geometry ------------------------------------------------------------------------------------

void TVentanaUI::Coloca(int x, int y, int ancho, int alto) {
    if (destruida_) return;
    ancho = std::max(ancho, 1);
    alto = std::max(alto, 1);
    // Both comparisons must come before the fields are overwritten.
    const bool mueve = x != x_ || y != y_;
    const bool cambia = ancho != ancho_ || alto != alto_;
    x_ = x;
    y_ = y;
    ancho_ = ancho;
    alto_ = alto;
    backend_->Coloca(x, y, ancho, alto);
    // The fields, the back-end and the surface are all up to date before the messages go out, so
    // the handler of WM_SIZE sees the new Rect and can paint into the new surface. Going from
    // 240x320 to 320x240 sends 0x00F00140 in the second parameter.
    if (cambia) Rehace_Superficie(ancho, alto);
    if (mueve) Send(WM_MOVE, 0, Punto_Mensaje(x, y));
    if (cambia) {
        Send(WM_SIZE, 0, Punto_Mensaje(ancho, alto));
        Invalida();
    }
}

void TVentanaUI::Rect(int& x, int& y, int& ancho, int& alto) const {
    x = x_;
    y = y_;
    ancho = ancho_;
    alto = alto_;
}

void TVentanaUI::Muestra(int vista) {
    if (destruida_) return;
    vista_ = vista;
    backend_->Muestra(vista);
    if (vista != VISTA_OCULTA) Invalida();
}

void TVentanaUI::Tamano_Pantalla(int& ancho, int& alto) {
    backend_->Tamano_Pantalla(ancho, alto);
    if (orientacion_ == 90) std::swap(ancho, alto);
}

float TVentanaUI::Dpi() { return backend_->Dpi(); }

bool TVentanaUI::Pon_Orientacion(int grados) {
    if (grados != 0 && grados != 90) return false;
    if (grados == orientacion_) return true;
    orientacion_ = grados;
    // The orientation is already stored when WM_SIZE is sent, so its handler reads the new one. A
    // square window keeps its size, and so gets neither WM_SIZE nor a repaint from here.
    Coloca(x_, y_, alto_, ancho_);
    return true;
}

// ---- the desktop's services ----------------------------------------------------------------------

bool TVentanaUI::Pon_Portapapeles(const std::string& texto) { return backend_->Pon_Portapapeles(texto); }

std::string TVentanaUI::Lee_Portapapeles() { return backend_->Lee_Portapapeles(); }

int TVentanaUI::Caja_Mensaje(const char* texto, const char* titulo) {
    return backend_->Caja_Mensaje(texto ? texto : "", titulo ? titulo : "");
}

std::vector<std::string> TVentanaUI::Cajas_Mostradas() { return backend_->Cajas_Mostradas(); }

// ---- input ---------------------------------------------------------------------------------------

void TVentanaUI::Entrada_Boton(int boton, bool abajo, int x, int y) {
    static constexpr intptr_t kFlag[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    static constexpr uint32_t kAbajo[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr uint32_t kArriba[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    if (boton < 0 || boton > 2) return;
    // The state changes before the post, so a press includes its own button and a release does
    // not: right pressed while left is held gives 3, and releasing left then gives 2. botones_ is
    // not guarded by m_, so input calls must not run on two threads at once.
    if (abajo) botones_ |= kFlag[boton];
    else botones_ &= ~kFlag[boton];
    Post(abajo ? kAbajo[boton] : kArriba[boton], botones_, Punto_Mensaje(x, y));
}

void TVentanaUI::Entrada_Movimiento(int x, int y) { Post(WM_MOUSEMOVE, botones_, Punto_Mensaje(x, y)); }

void TVentanaUI::Entrada_Rueda(int x, int y, int muescas) {
    // The signed distance goes in the high half and the held buttons in the low half: one notch
    // back with the left button down gives 0xFF880001. The reader must take the high half as a
    // signed 16-bit value, which holds up to 273 notches.
    const intptr_t p1 = static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(muescas * WHEEL_DELTA)) << 16) |
                                              static_cast<uint32_t>(botones_ & 0xFFFF));
    Post(WM_MOUSEWHEEL, p1, Punto_Mensaje(x + x_, y + y_));
}

void TVentanaUI::Entrada_Tecla(int vk, bool abajo) {
    // Keys without a device code arrive as 0 and are ignored.
    if (vk <= 0) return;
    // As in the system's key messages, the low bits are a repeat count of 1, and a release also
    // sets the two top bits.
    Post(abajo ? WM_KEYDOWN : WM_KEYUP, vk, abajo ? 1 : static_cast<intptr_t>(0xC0000001u));
    // These keys give no text of their own: their character comes with the key-down.
    if (abajo && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)) Post(WM_CHAR, vk, 1);
}

void TVentanaUI::Entrada_Texto(const char* utf8) {
    if (!utf8) return;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        uint32_t c = *s;
        int n = 0;
        if (c < 0x80) n = 0;
        else if ((c & 0xE0) == 0xC0) c &= 0x1F, n = 1;
        else if ((c & 0xF0) == 0xE0) c &= 0x0F, n = 2;
        else if ((c & 0xF8) == 0xF0) c &= 0x07, n = 3;
        else {
            ++s;  // a stray continuation byte
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < n; ++i, ++s) {
            // The offending byte is not consumed, so it is read again as the start of a character:
            // C3 41 drops C3 and still posts "A". The terminating zero fails this test too, which
            // keeps a cut-off sequence from reading past the end.
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            c = (c << 6) | (*s & 0x3F);
        }
        // Overlong forms, encoded surrogates and values beyond UTF-16 are no characters.
        static constexpr uint32_t kMinimo[4] = {0, 0x80, 0x800, 0x10000};
        // The shortest valid value for each length is checked here: C0 80 decodes to 0, below
        // 0x80, and is dropped.
        if (!ok || c < kMinimo[n] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF || c == 0) continue;
        if (c >= 0x10000) {
            // Splits the value into a surrogate pair, high half first: U+1F600 leaves 0xF600,
            // which gives D83D and DE00.
            c -= 0x10000;
            Post(WM_CHAR, static_cast<intptr_t>(0xD800 + (c >> 10)), 1);
            Post(WM_CHAR, static_cast<intptr_t>(0xDC00 + (c & 0x3FF)), 1);
        } else {
            Post(WM_CHAR, static_cast<intptr_t>(c), 1);
        }
    }
}

}  // namespace plat
