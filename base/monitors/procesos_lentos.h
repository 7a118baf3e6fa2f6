// Slow operations: work that the user starts from the interface runs on a worker thread while the
// main program shows a modal progress page fed by the operation's monitor.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/monitors/monitor_proc.h"
#include "base/strings/dstring.h"
#include "base/threads/event_kvx.h"
#include "base/threads/thread_kvx.h"

class TCallbackQuorv;  // the main program's answer object of a message box

// An object handed over to the runner; deleted once the operation has ended.
class TObjetoVirtual {
public:
    virtual ~TObjetoVirtual() = default;
};

// The operation: user pointer, result text (a failure text may be written into it), monitor.
using TFuncProcesoLento = bool (*)(void* user, DString& resultado, TMonitorProc* monitor);

// What the slow-operation callback is asked to do. The engine sends PL_MODAL only.
enum EModoProcesosLentos : int {
    PL_MODAL = 0,     // show the progress page modally until the monitor is finished or abandoned
    PL_ABRE = 1,      // open a non-modal progress page
    PL_REFRESCA = 2,  // refresh it
    PL_CIERRA = 3,    // close it
};

// The main program's progress page. Sets `abandona` when the user gives up waiting for a worker
// that does not end. False when no page could be shown.
using TCallbackProcesosLentos = bool (*)(void* host, TMonitorProc& monitor, const char* mensaje,
                                         const char* caption, bool& abandona, EModoProcesosLentos modo,
                                         bool texto_largo);
// The main program's message box.
using TCallbackMessageBox = int (*)(void* host, const char* texto, const char* caption, int estilo, int n,
                                    TCallbackQuorv* respuesta);

constexpr int MB_ICONO_ERROR = 16;

// One slow operation.
struct TDatosProcesoLento {
    TFuncProcesoLento operacion = nullptr;
    void* user = nullptr;
    DString resultado;
    const char* mensaje = nullptr;
    const char* caption = nullptr;
    bool en_hilo = true;
    bool errores_visibles = true;
    // A failure is shown in a message box only when this and errores_visibles are set.
    bool caja_fallo = false;
    // Deleted by the runner once the operation has ended (the caller's per-run data).
    TObjetoVirtual* objeto = nullptr;
};

// The worker of one slow operation.
class TTareaProcesosLentos : public TThreadKVX {
public:
    TTareaProcesosLentos(TFuncProcesoLento operacion, void* user, TMonitorProc* monitor,
                         TObjetoVirtual* objeto);
    int Run() override;

    TFuncProcesoLento operacion;
    void* user;
    TMonitorProc* monitor;
    TObjetoVirtual* objeto;
    std::atomic<uint8_t> hecho{0};
    uint8_t resultado = 0;  // published by `hecho`
    // Set by the runner for a worker counted by Hay_Hilo_Lento; Run takes it out of the count
    // once the operation has returned, before the monitor says the operation is finished.
    std::atomic<bool> en_cuenta{false};
    DString texto_resultado;
    // Signalled once `hecho` is set, so that the runner wakes at once.
    TEventKVX ev_hecho;
    // Link of the list of abandoned workers.
    TTareaProcesosLentos* sig_abandonada = nullptr;
};

// Registered once by the main program during its initialisation; nulls remove them.
void SetCallbackProcesosLentos(TCallbackProcesosLentos cb, TCallbackMessageBox msgbox, void* host);

// Runs an operation (on a worker when `en_hilo` is set and a progress page is registered), with errors
// shown and no failure box; copies the result text into `resultado`.
bool Ejecuta_Proceso_Lento(TFuncProcesoLento operacion, void* user, DString& resultado, const char* mensaje,
                           const char* caption, bool en_hilo);
bool Ejecuta_Proceso_Lento_Ex(TDatosProcesoLento& datos);
// True while a slow operation runs on a worker. Workers may ask. Stays true until the runner has
// returned, its progress page closed: what the worker changes is not painted meanwhile.
bool Hay_Proceso_Lento();
// True while the body of a slow operation is still running on its worker and somebody waits for it:
// false once every body has returned (though its progress page may still show) or been given up. A clock that stands while background work
// runs waits on this one, since the page closes on the clock.
bool Hay_Hilo_Lento();

// Workers given up by the user that have not been freed yet; those that have ended are freed by the
// next run and by Libera_Procesos_Abandonados.
int Procesos_Lentos_Abandonados();
void Libera_Procesos_Abandonados();

// Numbered internal diagnostics of the engine. Nothing receives them in this system.
void Avisa_Error_Global(int codigo, const char* texto, int tipo);
