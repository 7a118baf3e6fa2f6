#include "base/monitors/procesos_lentos.h"

#include <cstring>
#include <memory>

#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "platform/threads.h"

namespace {

std::atomic<TCallbackProcesosLentos> g_callback{nullptr};
std::atomic<TCallbackMessageBox> g_msgbox{nullptr};
std::atomic<void*> g_host{nullptr};

// Slow operations running on workers; a count, since a progress page may start another one.
std::atomic<int> g_en_curso{0};
// Bodies of slow operations still running on their workers.
std::atomic<int> g_hilos_en_marcha{0};

// Workers the user gave up on. Kept reachable from here until they have ended; touched by the
// user-interface thread only.
TTareaProcesosLentos* g_abandonadas = nullptr;

constexpr uint32_t kPasoEsperaMs = 100;
constexpr int kTextoLargo = 50;
constexpr const char* kNoResponde = "The thread does not respond";

struct TCuentaEnCurso {
    TCuentaEnCurso() { ++g_en_curso; }
    ~TCuentaEnCurso() { --g_en_curso; }
};

// Polls the worker's done flag every 100 ms; the worker's event wakes the wait as soon as it is set.
void Espera_Hecho(TTareaProcesosLentos& t) {
    while (!t.hecho.load()) t.ev_hecho.WaitForSingleObject(kPasoEsperaMs);
}

// The thread procedure still touches the task after Run has returned: free it only once it has
// let go of it.
bool Tarea_Suelta(const TTareaProcesosLentos& t) {
    return t.hecho.load() && !t.Running();
}

void Libera_Tarea(TTareaProcesosLentos* t) {
    while (t->Running()) plat::Duerme(1);
    delete t->monitor;
    delete t;
}

bool Ejecuta_En_Hilo(TDatosProcesoLento& d, TCallbackProcesosLentos cb) {
    TCuentaEnCurso cuenta;
    TMonitorProc* monitor = new TMonitorProc;
    TTareaProcesosLentos* tarea = new TTareaProcesosLentos(d.operacion, d.user, monitor, d.objeto);
    d.objeto = nullptr;
    ++g_hilos_en_marcha;
    tarea->en_cuenta.store(true);
    // Without a thread the operation still runs, here, with the same reporting.
    if (!tarea->Start()) tarea->Run();

    {
        TRelojTierra reloj;
        if (!tarea->hecho.load()) tarea->ev_hecho.WaitForSingleObject(kPasoEsperaMs);
    }

    bool abandona = false;
    if (!tarea->hecho.load()) {
        bool largo = d.mensaje && std::strlen(d.mensaje) > static_cast<size_t>(kTextoLargo);
        bool pagina = cb(g_host.load(), *monitor, d.mensaje, d.caption, abandona, PL_MODAL, largo);
        if (!pagina) {
            // No page could be shown: wait under the busy indicator.
            abandona = false;
            TRelojTierra reloj;
            Espera_Hecho(*tarea);
        } else if (!abandona) {
            Espera_Hecho(*tarea);
        }
    }

    // A worker that ended while the user gave up has its result: report that one.
    if (abandona && !tarea->hecho.load()) {
        d.resultado = kNoResponde;
        RegistraComun(kNoResponde, true);
        // Nobody waits for its result any more: it is no work in progress.
        if (tarea->en_cuenta.exchange(false)) --g_hilos_en_marcha;
        tarea->sig_abandonada = g_abandonadas;
        g_abandonadas = tarea;
        return false;
    }

    bool r = tarea->resultado != 0;
    d.resultado = tarea->texto_resultado;
    if (!r && d.resultado.IsEmpty() && monitor->cancel.load())
        d.resultado = Texto_Idioma(SECCION_DUVIDAZI, 81);
    Libera_Tarea(tarea);
    return r;
}

bool Ejecuta(TDatosProcesoLento& d) {
    Libera_Procesos_Abandonados();
    if (!d.operacion) {
        delete d.objeto;
        d.objeto = nullptr;
        d.resultado = "No operation to run";
        return false;
    }
    TCallbackProcesosLentos cb = g_callback.load();
    if (cb && d.en_hilo) return Ejecuta_En_Hilo(d, cb);

    std::unique_ptr<TObjetoVirtual> objeto(d.objeto);
    d.objeto = nullptr;
    TMonitorProc monitor;
    return d.operacion(d.user, d.resultado, &monitor);
}

}  // namespace

TTareaProcesosLentos::TTareaProcesosLentos(TFuncProcesoLento op, void* u, TMonitorProc* m, TObjetoVirtual* o)
    : TThreadKVX("TTareaProcesosLentos"), operacion(op), user(u), monitor(m), objeto(o) {}

int TTareaProcesosLentos::Run() {
    bool r = false;
    try {
        r = operacion(user, texto_resultado, monitor);
    } catch (const DString& e) {
        texto_resultado = "Exception TTPL::Execute ";
        texto_resultado << e;
    } catch (const char* e) {
        texto_resultado = "Exception TTPL::Execute ";
        texto_resultado << e;
    } catch (...) {
        texto_resultado = "Undefined error in TTPL::Execute";
    }
    resultado = r ? 1 : 0;
    // Out of the count before the monitor says finished: whoever sees the operation finished sees
    // no body running either.
    if (en_cuenta.exchange(false)) --g_hilos_en_marcha;
    monitor->acabado.store(1);
    delete objeto;
    objeto = nullptr;
    hecho.store(1);
    ev_hecho.SetEvent();
    return 0;
}

void SetCallbackProcesosLentos(TCallbackProcesosLentos cb, TCallbackMessageBox msgbox, void* host) {
    g_host.store(host);
    g_msgbox.store(msgbox);
    g_callback.store(cb);
}

bool Ejecuta_Proceso_Lento_Ex(TDatosProcesoLento& d) {
    if (!(d.caja_fallo && d.errores_visibles)) return Ejecuta(d);
    d.resultado.Deletea();
    bool r = Ejecuta(d);
    TCallbackMessageBox mb = g_msgbox.load();
    if (!r && mb && !d.resultado.IsEmpty())
        mb(g_host.load(), d.resultado.c_str(), d.caption, MB_ICONO_ERROR, 0, nullptr);
    return r;
}

bool Ejecuta_Proceso_Lento(TFuncProcesoLento operacion, void* user, DString& resultado, const char* mensaje,
                           const char* caption, bool en_hilo) {
    TDatosProcesoLento d;
    d.operacion = operacion;
    d.user = user;
    d.mensaje = mensaje;
    d.caption = caption;
    d.en_hilo = en_hilo;
    d.errores_visibles = true;
    d.caja_fallo = false;
    bool r = Ejecuta_Proceso_Lento_Ex(d);
    resultado = d.resultado;
    return r;
}

bool Hay_Proceso_Lento() {
    return g_en_curso.load() > 0;
}

bool Hay_Hilo_Lento() {
    return g_hilos_en_marcha.load() > 0;
}

int Procesos_Lentos_Abandonados() {
    int n = 0;
    for (TTareaProcesosLentos* t = g_abandonadas; t; t = t->sig_abandonada) ++n;
    return n;
}

void Libera_Procesos_Abandonados() {
    TTareaProcesosLentos** p = &g_abandonadas;
    while (*p) {
        TTareaProcesosLentos* t = *p;
        if (Tarea_Suelta(*t)) {
            *p = t->sig_abandonada;
            Libera_Tarea(t);
        } else {
            p = &t->sig_abandonada;
        }
    }
}

void Avisa_Error_Global(int codigo, const char* texto, int tipo) {
    (void)codigo;
    (void)texto;
    (void)tipo;
}
