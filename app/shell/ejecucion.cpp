#include "app/shell/ejecucion.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "app/shell/app_engine.h"
#include "platform/audio/audio.h"
#include "app/pages/page_main.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "base/strings/dustring.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "engine/canal/instancia_unica.h"
#include "engine/engine_library.h"
#include "graphics/pictures/dib_format.h"
#include "platform/calendario.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "settings/config/config_puertos.h"
#include "ui/engine/elements/arbol_elementos.h"
#include "ui/engine/window/ui_engine_wince.h"

namespace {

// ---- numbers of the command line -------------------------------------------------------------------

bool Entero(const std::string& t, int minimo, int maximo, int& v) {
    if (t.empty() || t.size() > 9) return false;
    int64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < minimo || n > maximo) return false;
    v = static_cast<int>(n);
    return true;
}

// A plain decimal ("4", "0.5"), read without the locale.
bool Decimal(const std::string& t, double& v) {
    if (t.empty() || t.size() > 16) return false;
    double ent = 0, frac = 0, escala = 1;
    bool punto = false, digito = false;
    for (char c : t) {
        if (c == '.' && !punto) {
            punto = true;
        } else if (c >= '0' && c <= '9') {
            digito = true;
            if (punto) frac += (escala /= 10) * (c - '0');
            else ent = ent * 10 + (c - '0');
        } else {
            return false;
        }
    }
    if (!digito) return false;
    v = ent + frac;
    return true;
}

// ---- the clocks of a headless replay ---------------------------------------------------------------

// How long, at most, the clock of a headless replay stands for background work before idle time
// passes anyway (work that never ends must not stop the run).
constexpr int kEsperaFondoS = 30;

// The clock of a headless replay: the fixes' timers move it, never the number of paints the
// machine happens to make between them. Idle time passes at once, but only once the background
// work a picture depends on is done (TAppEngine::Trabajo_En_Fondo): when a map cell's reading
// ends is then no matter of the machine's load, and neither is anything timed on the clock after it.
class TRelojReplay : public plat::TRelojPruebaVentana {
  public:
    using plat::TRelojPruebaVentana::TRelojPruebaVentana;
    void Repintado_Inmediato() override {}
    void Espera(std::unique_lock<std::mutex>& l, std::condition_variable& c, bool con_limite, unsigned hasta,
                unsigned sondeo_ms) override {
        if (con_limite && Fondo_Ocupado(l)) {
            const auto ahora = std::chrono::steady_clock::now();
            if (!parado_) {
                parado_ = true;
                desde_ = ahora;
            }
            if (ahora - desde_ < std::chrono::seconds(kEsperaFondoS)) {
                c.wait_for(l, std::chrono::milliseconds(1));
                return;
            }
        }
        parado_ = false;
        plat::TRelojPruebaVentana::Espera(l, c, con_limite, hasta, sondeo_ms);
    }

  private:
    // Asked without the window's lock: the background threads post to the window under theirs.
    static bool Fondo_Ocupado(std::unique_lock<std::mutex>& l) {
        TZelnorApp* app = App_Actual();
        if (!app || !app->Engine_Listo()) return false;
        l.unlock();
        const bool ocupado = app->Engine().Trabajo_En_Fondo();
        l.lock();
        return ocupado;
    }
    bool parado_ = false;
    std::chrono::steady_clock::time_point desde_;
};

plat::TRelojPruebaVentana* g_reloj = nullptr;
std::atomic<int64_t> g_utc_base{0};
std::atomic<uint32_t> g_tick_base{0};
std::atomic<double> g_velocidad{1.0};

uint64_t Tick_Programa() {
    return g_reloj ? g_reloj->Ahora() : 0;
}

// A sound of a headless replay lasts its time on the program's clock, as the drive does: the words
// then follow the drive as a person in the car hears them, however fast the machine runs the fixes
// (on the machine's clock a word would outlast many fixes and the next words would replace it).
// The clock moves in steps, so the sound's own end is kept from one wait to the next: a wait ends
// once the clock has passed it, and the sound that follows a pause starts at the clock. A clock that
// stands (background work, the close) holds a wait no longer than its real time.
void Espera_Audio_Programa(uint32_t ms) {
    thread_local uint64_t fin_sonido = 0;
    const uint64_t ahora = Tick_Programa();
    if (ahora > fin_sonido + 500 || fin_sonido > ahora + 60000) fin_sonido = ahora;
    fin_sonido += ms;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (Tick_Programa() < fin_sonido && std::chrono::steady_clock::now() < fin)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

int64_t UTC_Programa() {
    const uint32_t pasado = (g_reloj ? g_reloj->Ahora() : 0) - g_tick_base.load();
    return g_utc_base.load() + static_cast<int64_t>(std::llround(pasado * g_velocidad.load()));
}

// ---- SIGINT and SIGTERM ------------------------------------------------------------------------------

// The window the signals go to, and a signal that came before it; the lock keeps the window from
// going while the signal thread posts to it.
std::mutex g_mtx_senyal;
plat::TVentanaUI* g_ventana_senyal = nullptr;
bool g_senyal_pendiente = false;
// An end was asked (SIGINT, SIGTERM, --quit-after): one that comes during the start-up still ends
// the run with 0.
std::atomic<bool> g_fin_pedido{false};

// The signals are blocked in every thread; this one waits for them and posts the close to the window,
// so that nothing runs inside a signal handler.
void Hilo_Senyales(sigset_t conjunto) {
    for (;;) {
        int s = 0;
        if (sigwait(&conjunto, &s) != 0) continue;
        g_fin_pedido = true;
        std::lock_guard<std::mutex> l(g_mtx_senyal);
        if (g_ventana_senyal)
            g_ventana_senyal->Post(kMsgSenyalApp, 0, 0);
        else g_senyal_pendiente = true;
    }
}

// ---- the run's frames ---------------------------------------------------------------------------------

constexpr uintptr_t kTimerFrames = 7401, kTimerReplay = 7402, kTimerFin = 7403;
// The command that starts and stops the moving map's sources.
constexpr int kComandaMovingMap = 201;

// The connection a replay through the serial road gives the first source: NMEA at 4800 on the
// COM port mapped to the pair's slave, never saved.
TConfigPuerto g_entrada_replay(nullptr);
TConfigPuerto* Entrada_Replay(int slot) {
    return slot == 0 ? &g_entrada_replay : nullptr;
}
// How long a headless frame waits at most for the maps the start-up opens, and a headless replay's
// step for the receiver's thread to take its fix in.
constexpr int kEsperaMapasS = 30, kEsperaFijoS = 20;
// At most this many messages are served after a fix before its frame: a bound, never reached by
// the messages one fix sets off.
constexpr int kMensajesTrasFijo = 1000;
// At most this many paints settle a frame: a bound, never reached by a picture that settles.
constexpr int kMaxRepintadosFrame = 20;

class TSesion {
  public:
    explicit TSesion(const TArgumentosZelnor& a) : a_(a) {}

    void Ventana_Creada(plat::TVentanaUI* v) {
        v_ = v;
        {
            std::lock_guard<std::mutex> l(g_mtx_senyal);
            g_ventana_senyal = v;
            if (g_senyal_pendiente) v->Post(kMsgSenyalApp, 0, 0);
            g_senyal_pendiente = false;
        }
        if (const char* f = std::getenv("ZELNOR_ELEMENT_TREE")) arbol_ = f;
        v->Pon_Observador(
            [](void* d, plat::TVentanaUI*) {
                auto* s = static_cast<TSesion*>(d);
                ++s->presentados_;
                if (!s->arbol_.empty()) s->Escribe_Arbol();
            },
            this);
        if (!a_.frames.empty() && a_.replay.empty()) v->SetTimer(kTimerFrames, static_cast<unsigned>(a_.frame_ms));
        if (!a_.replay.empty()) v->SetTimer(kTimerReplay, 100);
        if (a_.quit_after >= 0) v->SetTimer(kTimerFin, static_cast<unsigned>(a_.quit_after * 1000.0) + 1);
    }

    bool Proc(uint32_t m, intptr_t p1) {
        if (m != plat::WM_TIMER || !v_) return false;
        const uintptr_t id = static_cast<uintptr_t>(p1);
        if (id == kTimerFrames) {
            Escribe_Frame();
            return true;
        }
        if (id == kTimerFin) {
            v_->KillTimer(kTimerFin);
            g_fin_pedido = true;
            v_->Post(kMsgSenyalApp, 0, 0);
            return true;
        }
        if (id == kTimerReplay) {
            Paso_Replay();
            return true;
        }
        return false;
    }

    void Cierre() {
        if (pty_en_marcha_) {
            pty_.Para();
            pty_.Espera();
            Set_Acceso_Ajustes_Puertos({});
        }
        {
            std::lock_guard<std::mutex> l(g_mtx_senyal);
            g_ventana_senyal = nullptr;
        }
        if (v_) v_->Pon_Observador(nullptr, nullptr);
        v_ = nullptr;
    }

    // A replay always takes the serial road: pty, port, real-time thread, intake. A headless run
    // writing frames runs on the program's own clock, which the fixes move, and writes each fix
    // itself once the one before has been taken in and drawn, so that two runs give the same frames.
    bool Reloj_Propio() const { return !a_.replay.empty() && a_.headless && !a_.frames.empty(); }

    bool Carga_Replay(std::string& error) {
        if (a_.replay.empty()) return true;
        int64_t dia = 0;
        if (!Lee_Log_NMEA(a_.replay, fixes_, dia, error)) return false;
        if (fixes_.empty()) {
            error = "no fix in " + a_.replay;
            return false;
        }
        dia_ = dia;
        return true;
    }

    int escritos = 0;
    bool error_frames = false;
    int Presentados() const { return presentados_; }

  private:
    // The element lines of every page on the stack, the bottom one first, as the frame just
    // presented shows them: what a test that taps the window as a person would reads the places
    // from. Written beside and renamed, so it is never read half written.
    // No page is sliding or fading in or out. A transition ends with a frame of its own, so the
    // last lines written never keep a transition that is over.
    static bool Interfaz_Quieta(TPDAUIEngine& ui) {
        for (int i = 0; i < ui.NumPages(); ++i)
            if (TPDAUIEngineElementPage* p = ui.PageAt(i); p && p->transitionSnapshot) return false;
        return true;
    }

    void Escribe_Arbol() {
        TZelnorApp* app = App_Actual();
        if (!app || !app->UI()) return;
        const std::string tmp = arbol_ + ".tmp";
        std::FILE* f = std::fopen(tmp.c_str(), "w");
        if (!f) return;
        // First the frame's number and whether the interface stands still in it (no page sliding or
        // fading): a reader that waits for a still frame taps what stays where the lines say.
        std::fprintf(f, "# frame %d quiet %d\n", presentados_, Interfaz_Quieta(*app->UI()) ? 1 : 0);
        for (int i = 0; i < app->UI()->NumPages(); ++i)
            if (TPDAUIEngineElementPage* p = app->UI()->PageAt(i))
                for (const std::string& l : Lineas_Elementos(*p, true)) std::fprintf(f, "%s\n", l.c_str());
        const bool bien = std::fclose(f) == 0;
        if (bien) std::rename(tmp.c_str(), arbol_.c_str());
    }

    void Escribe_Frame() {
        TZelnorApp* app = App_Actual();
        // Frames are of the main page: the picture plug-in that writes them comes with the engine.
        if (!app || !app->UI() || error_frames || !app->Engine_Listo() || !app->MainPage() || !app->MainPage()->shown ||
            escribiendo_)
            return;
        escribiendo_ = true;
        Espera_Mapas(*app);
        std::vector<uint16_t> px;
        int w = 0, h = 0;
        const bool leida = Pinta_Pantalla(*app, px, w, h);
        escribiendo_ = false;
        if (!leida) return;
        TDibIGformat copia;
        if (!copia.Crea(w, -h, 16, 565, nullptr, true) || !copia.GetBits()) return;
        const size_t fila = static_cast<size_t>((w * 16 + 31) / 32) * 4;
        auto* bits = static_cast<uint8_t*>(copia.GetBits());
        for (int y = 0; y < h; ++y) std::memcpy(bits + fila * y, px.data() + static_cast<size_t>(w) * y, w * 2u);
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "/frame_%04d.png", ++numero_);
        DString e;
        if (copia.Guarda((a_.frames + nombre).c_str(), &e)) {
            ++escritos;
        } else {
            std::fprintf(stderr, "Zelnor: %s\n", e.c_str());
            error_frames = true;
        }
    }

    // The screen painted now. On the program's own clock it is painted again, with the clock
    // standing, until what its paints set off in the background (map cells being read, say) is done
    // and one more paint shows nothing new: the frame is the same however loaded the machine.
    bool Pinta_Pantalla(TZelnorApp& app, std::vector<uint16_t>& px, int& w, int& h) {
        app.UI()->Repaint(1);
        if (!v_->Lee_Pantalla(px, w, h) || w <= 0 || h <= 0) return false;
        if (!Reloj_Propio()) return true;
        std::vector<uint16_t> antes;
        for (int i = 0; i < kMaxRepintadosFrame; ++i) {
            if (!Espera_Fondo(app)) break;
            antes.swap(px);
            app.UI()->Repaint(1);
            if (!v_->Lee_Pantalla(px, w, h) || w <= 0 || h <= 0) return false;
            if (px == antes) break;
        }
        return true;
    }

    // Serves the window's messages while background work runs (bounded), then those it left
    // waiting; false when the work did not end in time.
    bool Espera_Fondo(TZelnorApp& app) {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(kEsperaMapasS);
        plat::TMensaje m;
        while (app.Engine().Trabajo_En_Fondo()) {
            if (std::chrono::steady_clock::now() >= limite) return false;
            if (v_->Peek(m, true)) v_->Dispatch(m);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < kMensajesTrasFijo && v_->Peek(m, true); ++i) v_->Dispatch(m);
        return true;
    }

    // A headless frame shows the maps the start-up opens: it waits (bounded) for the viewer's
    // start-up thread, serving the window's messages meanwhile, since that thread may wait for the
    // window. A window shows the maps as they come.
    void Espera_Mapas(TZelnorApp& app) {
        if (!a_.headless) return;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(kEsperaMapasS);
        while (!app.Engine().Inicio_Terminado() && std::chrono::steady_clock::now() < limite) {
            plat::TMensaje m;
            if (v_->Peek(m, true)) v_->Dispatch(m);
            else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The replay's steps: the pty's own writer for a window or a run without frames; one fix at a
    // time on the program's clock for a headless run writing frames, once the main page is up.
    void Paso_Replay() {
        TZelnorApp* app = App_Actual();
        v_->KillTimer(kTimerReplay);
        const bool lista = app && app->UI() && app->Engine().Hay_Visor() && app->MainPage() && app->MainPage()->shown;
        // The serial road needs the moving map, not the main page on top: a page over it (the
        // advice at start) does not hold the receiver back. Nor does it hold a headless replay,
        // where nobody can answer it: the page shows in the frames and the drive goes on.
        if (!Reloj_Propio() && lista) {
            Paso_Pty(*app);
            return;
        }
        if (!lista) {
            v_->SetTimer(kTimerReplay, 100);
            return;
        }
        if (siguiente_ >= fixes_.size()) return;
        const TFixNMEA& f = fixes_[siguiente_];
        if (siguiente_ == 0) {
            // The drive starts on the maps the start-up opens: the run waits for them here, with its
            // clock standing, so that the first fix comes at the same time of the program's clock in
            // every run and every run shows the same frames.
            Espera_Mapas(*app);
            g_tick_base = g_reloj ? g_reloj->Ahora() : 0;
            g_utc_base = dia_ * 86400000LL + f.ms;
            plat::Set_Fuente_Hora_UTC(UTC_Programa);
            if (!Inicia_Fuente_Pty(*app)) return;
            base_tratadas_ = app->Engine().Sentencias_GPS_Tratadas();
        }
        if (!pty_.Escribe_Paso(f)) {
            std::fprintf(stderr, "Zelnor: the replay could not write to %s\n", pty_.Esclavo().c_str());
            Falla_Replay();
            return;
        }
        escritas_ += static_cast<uint32_t>(f.frases.size());
        if (!Espera_Fijo(*app)) {
            std::fprintf(stderr, "Zelnor: the receiver's thread did not take fix %zu of the replay within %d s\n",
                         siguiente_ + 1, kEsperaFijoS);
            Falla_Replay();
            return;
        }
        ++siguiente_;
        Escribe_Frame();
        if (siguiente_ < fixes_.size()) {
            const int64_t ms = TReplayPty::Pausa_Ms(f, fixes_[siguiente_], 0, a_.velocidad);
            v_->SetTimer(kTimerReplay, static_cast<unsigned>(std::max<int64_t>(1, ms)));
        } else if (a_.quit_after < 0) {
            // The run ends after the last fix.
            v_->Post(kMsgSenyalApp, 0, 0);
        }
    }

    // Until the real-time thread has handled every sentence written so far, on its own clock
    // (bounded), serving the window's messages meanwhile with the program's clock standing; then
    // the messages the thread posted on the way (its new-data notice among them) are served too.
    bool Espera_Fijo(TZelnorApp& app) {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(kEsperaFijoS);
        plat::TMensaje m;
        // A thread started again counts from 0: it never reaches the mark, and the wait fails.
        while (app.Engine().Sentencias_GPS_Tratadas() < base_tratadas_ + escritas_) {
            if (std::chrono::steady_clock::now() >= limite) return false;
            if (v_->Peek(m, true)) v_->Dispatch(m);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < kMensajesTrasFijo && v_->Peek(m, true); ++i) v_->Dispatch(m);
        return true;
    }

    void Falla_Replay() {
        error_frames = true;
        v_->Post(kMsgSenyalApp, 0, 0);
    }

    // Opens the pair, maps the first COM port the settings do not map themselves ("LinuxSerial")
    // to its slave, and starts the moving map on it; false, with the run ending, when the pair
    // cannot be opened.
    bool Inicia_Fuente_Pty(TZelnorApp& app) {
        std::string error;
        if (!pty_.Abre(error)) {
            std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
            Falla_Replay();
            return false;
        }
        int n = 1;
        while (n < 99 && !Config_LeeString("LinuxSerial", ("COM" + std::to_string(n)).c_str(), "").IsEmpty()) ++n;
        setenv(("ZELNOR_COM" + std::to_string(n)).c_str(), pty_.Esclavo().c_str(), 1);
        g_entrada_replay = TConfigPuerto(nullptr);
        g_entrada_replay.puerto = n - 1;
        g_entrada_replay.nombre_protocolo = "NMEA";
        g_entrada_replay.baudios = 4800;
        Set_Acceso_Ajustes_Puertos({Entrada_Replay, [] {}});
        pty_en_marcha_ = true;
        // Sources already running were started on the saved connection: they start again on this one.
        if (app.Engine().EstadoComanda(kComandaMovingMap)) app.Engine().EjecutaComanda(kComandaMovingMap, "", 0);
        app.Engine().EjecutaComanda(kComandaMovingMap, "", 0);
        return true;
    }

    // The first step starts the moving map on the pair and the writer; the later ones watch the
    // writer. Its end ends the replay; a headless run also ends a second after the last fix, while
    // a window stays with the person at whatever page is open.
    void Paso_Pty(TZelnorApp& app) {
        if (pty_en_marcha_) {
            if (!pty_.Terminado()) {
                v_->SetTimer(kTimerReplay, 200);
                return;
            }
            if (esperas_fin_ == 0) app.Engine().Log("The NMEA replay has ended");
            if (a_.headless && a_.quit_after < 0) {
                if (++esperas_fin_ > 5) v_->Post(kMsgSenyalApp, 0, 0);
                else v_->SetTimer(kTimerReplay, 200);
            } else {
                esperas_fin_ = 1;
            }
            return;
        }
        if (!Inicia_Fuente_Pty(app)) return;
        pty_.Inicia(fixes_, 0, a_.velocidad);
        v_->SetTimer(kTimerReplay, 200);
    }

    const TArgumentosZelnor& a_;
    plat::TVentanaUI* v_ = nullptr;
    TReplayPty pty_;
    bool pty_en_marcha_ = false;
    int esperas_fin_ = 0;
    int presentados_ = 0;
    std::string arbol_;
    int numero_ = 0;
    bool escribiendo_ = false;
    std::vector<TFixNMEA> fixes_;
    size_t siguiente_ = 0;
    int64_t dia_ = 0;
    // The sentences written by a headless run's own steps, and the thread's count before them.
    uint32_t escritas_ = 0, base_tratadas_ = 0;
};

}  // namespace

const char* const kAyudaZelnor =
    "Usage: Zelnor [OPTION]... [WORKSPACE or FILE] [zelnor://navigateto/?lat=LAT&lon=LON...]\n"
    "  --root DIR              the program folder (default: the executable's folder)\n"
    "  --headless              no window: the screen is drawn in memory\n"
    "  --screen WxH            the screen's size, 64 to 8192 each\n"
    "  --frames DIR            write the screen as PNG frames into DIR\n"
    "  --frame-ms N            a frame every N ms (default 200); a replay writes one per fix\n"
    "  --quit-after S          end after S seconds\n"
    "  --gps-replay FILE[:SPEED]  replay an NMEA log into the moving map, at SPEED times its pace\n"
    "  --version               print the version and end\n"
    "  -h, --help              print this list and end\n"
    "A navigation link given at start navigates there once the start-up files are open.\n"
    "A second start in the same program folder hands its files to the running instance.\n";

namespace {

// A file named relative to the folder the program starts in gets its whole name, as a second start
// hands it on: the map set, the catalogue and the recent files then name one file one way, and a
// map the workspace opened is not opened again when the catalogue offers it. Texts that name no
// file here (commands, links) are left as they are.
std::string Nombre_Completo(const std::string& s) {
    if (s.empty() || s[0] == '/' || s.find(':') != std::string::npos || !plat::Existe(s.c_str())) return s;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return s;
    std::string r = cwd;
    if (r != "/") r += '/';
    std::string resto = s;
    while (resto.compare(0, 2, "./") == 0) resto.erase(0, 2);
    return r + resto;
}

// A link of the program's own scheme, whatever its case.
bool Es_Enlace(const std::string& s) {
    static constexpr char kEsquema[] = "zelnor://";
    if (s.size() < sizeof kEsquema - 1) return false;
    for (size_t i = 0; i + 1 < sizeof kEsquema; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != kEsquema[i]) return false;
    return true;
}

}  // namespace

bool Lee_Argumentos(const std::vector<std::string>& args, TArgumentosZelnor& a, std::string& error) {
    std::string linea;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        auto valor = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = s + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (s == "--version") {
            a.version = true;
        } else if (s == "--help" || s == "-h") {
            a.ayuda = true;
        } else if (s == "--headless") {
            a.headless = true;
        } else if (s == "--root") {
            if (!valor(a.root)) return false;
        } else if (s == "--frames") {
            if (!valor(a.frames)) return false;
        } else if (s == "--screen") {
            if (!valor(v)) return false;
            const size_t x = v.find('x');
            if (x == std::string::npos || !Entero(v.substr(0, x), 64, 8192, a.ancho) ||
                !Entero(v.substr(x + 1), 64, 8192, a.alto)) {
                error = "--screen wants WIDTHxHEIGHT, 64 to 8192 each: " + v;
                return false;
            }
        } else if (s == "--frame-ms") {
            if (!valor(v)) return false;
            if (!Entero(v, 1, 3600000, a.frame_ms)) {
                error = "--frame-ms wants 1 to 3600000: " + v;
                return false;
            }
        } else if (s == "--quit-after") {
            if (!valor(v)) return false;
            if (!Decimal(v, a.quit_after) || a.quit_after > 86400) {
                error = "--quit-after wants seconds, at most 86400: " + v;
                return false;
            }
        } else if (s == "--gps-replay") {
            if (!valor(v)) return false;
            const size_t dos = v.rfind(':');
            a.replay = v;
            a.velocidad = 1.0;
            if (dos != std::string::npos && dos + 1 < v.size()) {
                double vel = 0;
                if (!Decimal(v.substr(dos + 1), vel) || vel <= 0 || vel > 1000) {
                    error = "--gps-replay wants FILE[:SPEED], SPEED above 0 and at most 1000: " + v;
                    return false;
                }
                a.replay = v.substr(0, dos);
                a.velocidad = vel;
            }
        } else if (Es_Enlace(s)) {
            a.texto_inicio = s;
        } else {
            const std::string f = Nombre_Completo(s);
            if (!linea.empty()) linea += ' ';
            linea += f.find(' ') != std::string::npos ? "\"" + f + "\"" : f;
        }
    }
    a.linea = linea;
    return true;
}

int Ejecuta_Zelnor(const TArgumentosZelnor& a) {
    // Asked before any instance is looked for: never a file handed to a running one.
    if (a.ayuda) {
        std::fputs(kAyudaZelnor, stdout);
        return 0;
    }
    if (a.version) {
        std::printf("Zelnor %s\n", Quorv_Version_Engine());
        return 0;
    }
    // Before any thread exists (the instance socket's is the first): every thread inherits the
    // blocked signals, and one thread takes them.
    sigset_t senyales;
    sigemptyset(&senyales);
    sigaddset(&senyales, SIGINT);
    sigaddset(&senyales, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &senyales, nullptr);
    std::thread(Hilo_Senyales, senyales).detach();
    if (!a.root.empty()) {
        if (!plat::Existe(a.root.c_str())) {
            std::fprintf(stderr, "Zelnor: no program folder %s\n", a.root.c_str());
            return 1;
        }
        plat::Set_Carpeta_Programa(a.root.c_str());
    }
    const DUString ancha(a.linea.c_str(), -1, 65001);
    if (!Ejecuta_CmdLine(ancha.c_str(), kClaseVentanaApp)) return 0;
    if (!a.frames.empty()) plat::Crea_Carpeta(a.frames.c_str());


    TSesion sesion(a);
    std::string error;
    if (!sesion.Carga_Replay(error)) {
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        return 1;
    }
    // A headless replay runs on the program's own clock, which the fixes move: each run gives the
    // same frames, and idle time passes at once.
    std::unique_ptr<plat::TRelojPruebaVentana> reloj;
    if (sesion.Reloj_Propio()) {
        reloj = std::make_unique<TRelojReplay>(1000);
        g_reloj = reloj.get();
        g_velocidad = a.velocidad;
        plat::Set_Fuente_Tick(Tick_Programa);
        plat::Pon_Espera_Audio(Espera_Audio_Programa);
    }

    TZelnorApp::Instala_Servicios(a.headless);
    int estado = 0;
    {
        auto engine = std::make_unique<TAppEngine>();
        TAppPageFactory factory;
        TOpcionesApp o;
        o.ventana.backend = a.headless ? plat::VENTANA_HEADLESS : plat::VENTANA_SDL;
        o.sin_persona = a.headless;
        o.ventana.reloj = reloj.get();
        o.linea = a.linea;
        o.texto_inicio = a.texto_inicio;
        o.lecturas_completas = a.headless;
        o.ancho = a.ancho;
        o.alto = a.alto;
        if (a.headless && a.ancho > 0) {
            o.ventana.ancho_pantalla = a.ancho;
            o.ventana.alto_pantalla = a.alto;
        }
        o.ventana_creada = [&](plat::TVentanaUI* v) { sesion.Ventana_Creada(v); };
        o.proc_extra = [&](uint32_t m, intptr_t p1, intptr_t) { return sesion.Proc(m, p1); };
        auto app = std::make_unique<TZelnorAppWinCE>(*engine, factory, o);
        const bool iniciada = app->Init();
        const bool motor = app->Engine_Listo() && app->MainPage();
        if (iniciada && motor && !app->UI()->shuttingDown) app->Run();
        else if (!(g_fin_pedido.load() && app->UI() && app->UI()->shuttingDown)) estado = 1;
        sesion.Cierre();
        app.reset();
        engine.reset();
        if (!a.frames.empty())
            std::printf("Zelnor: %d frames of %d written in %s\n", sesion.escritos, sesion.Presentados(),
                        a.frames.c_str());
        if (sesion.error_frames) estado = 1;
    }
    TZelnorApp::Retira_Servicios();
    plat::Pon_Espera_Audio(nullptr);
    plat::Set_Fuente_Tick(nullptr);
    plat::Set_Fuente_Hora_UTC(nullptr);
    g_reloj = nullptr;
    return estado;
}
