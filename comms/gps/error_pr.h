// The two records every receiver protocol carries: the protocol error TErrorPr, and the report
// record of one operation (TInformeComm, which the protocols know as their context TContextoComm)
// through which a protocol shows its progress and status and learns whether the user cancelled.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/strings/dstring.h"

class TMonitorProc;
class TVectorTracksDisp;

// Window messages the communications post to the main window.
constexpr int kMsgTiempoReal = 5202;  // "WM_POSTIEMPOREAL": 4 new data, 1 an error record
constexpr int kMsgTotalPasos = 5687;
constexpr int kMsgProgreso = 5688;
constexpr int kMsgEstado = 5697;      // a connection's status text (a heap copy, see below)
constexpr int kMsgEnVentana = 5702;   // run a request on the window thread (its id)

// The window poster of the data hub; the engine implements it. Envia posts at once, Envia_Unico
// only when no message of the same number is queued. Both answer whether the message was posted.
// A 5697 message carries a `char*` made by Copia_Texto_Mensaje as first parameter: the receiver
// frees it with Libera_Texto_Mensaje; when the post fails the sender frees it.
class TEventoGPS {
  public:
    virtual ~TEventoGPS() = default;
    virtual bool Envia(int mensaje, intptr_t p1, intptr_t p2) = 0;
    virtual bool Envia_Unico(int mensaje, intptr_t p1, intptr_t p2) = 0;
};
char* Copia_Texto_Mensaje(const char* texto);
void Libera_Texto_Mensaje(char* texto);

// The engine's one shared status text of the connections (at most 101 bytes kept), under a lock.
void Pon_Texto_Estado_Comm(const char* texto);
DString Texto_Estado_Comm();

class TErrorPr {
  public:
    TErrorPr() = default;
    // Code 1: a communication failure (retryable); 0: a cancellation or a notice. An extra text
    // joins a non-empty detail after a blank. Writes "COMM Error: " message and detail to the log.
    TErrorPr(int codigo, const char* mensaje, const char* detalle = nullptr, const char* extra = nullptr);
    TErrorPr(const TErrorPr&) = default;
    TErrorPr& operator=(const TErrorPr&) = default;

    // The receiver did not answer at all: line 1 of "Comunicaciones", the detail or
    // "No contesta - TErrorPrNoResponde", code 1.
    static TErrorPr No_Responde_Error(const char* detalle = nullptr);

    bool Reintentable() const { return Codigo != 0; }

    DString Texto;
    DString Detalle;
    uint8_t Codigo = 0;
    uint8_t No_Responde = 0;
};

class TInformeComm {
  public:
    TInformeComm() = default;
    TInformeComm(TEventoGPS* evento, TMonitorProc* monitor) : Evento(evento), Monitor(monitor) {}
    TInformeComm(const TInformeComm&) = delete;
    TInformeComm& operator=(const TInformeComm&) = delete;

    // Cancelled by its own flag or by its monitor's cancel request.
    bool Cancelado() const;

    void Estado(const char* texto);
    void Texto_Estado(const char* texto) { Estado(texto); }
    void Error(const char* texto) { Resultado = texto; }
    void Fin(bool exito, const char* texto);
    void Inicia_Pasos(int n);
    // A negative position advances one step.
    void Paso(int posicion);
    // Posts 5697 with a copy of the text (when there is a poster), sets the monitor's text and the
    // shared status text.
    void Mensaje_Estado(const char* texto);

    // The names the protocols use for the same operations.
    void Pon_Total(int n);
    void Progreso(int tipo, int paso);
    void Pon_Texto(const char* texto) { Mensaje_Estado(texto); }
    // "Paquete %d " or line 6 of "Comunicaciones" with the step and the total.
    static DString Texto_Progreso(int paso, int total);

    TEventoGPS* Evento = nullptr;
    TMonitorProc* Monitor = nullptr;
    DString Resultado;
    bool Cancela = false;
    // The choice among the tracks a receiver lists: the host reads the list during the call and
    // stores the answer later (a track number, -1 all of them, -2 give up) while the runner waits.
    // Without a host every track comes.
    std::function<void(const TVectorTracksDisp& lista, std::shared_ptr<std::atomic<int32_t>> respuesta)>
        Elige_Track;
};
using TContextoComm = TInformeComm;

// Language section of the communications texts.
constexpr const char* SECCION_COMUNICACIONES = "Comunicaciones";
