// Progress monitors: a long operation reports its steps and texts into one, asks it whether the
// user wants to stop, and a display reads a percentage and a text from it. A sub-operation reports
// into a child monitor that covers a share of its parent's steps.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"

// The one lock of every monitor tree: links, texts, percentages and cancellation. Recursive, since
// cancelling a monitor cancels its child and building a text reads the child's text.
// Constant-initialised, so it serves before and after any static start-up or shut-down.
extern TCriticalSectionKVX2 cs_monitores;

// Function called when cancellation is requested (an operation blocked in a call installs one that
// aborts the call: the HTTP client closes its connection in it).
using TFuncCancelMonitor = void (*)(void* contexto);

class TMonitorProc {
public:
    static constexpr int32_t MARCA_VERSION = 0xABCD;

    TMonitorProc();
    virtual ~TMonitorProc();
    TMonitorProc(const TMonitorProc&) = delete;
    TMonitorProc& operator=(const TMonitorProc&) = delete;

    virtual void Cancelar();
    // No progress known: done -1, total 10, no texts, no flags, no links.
    virtual void Reset();
    // Display hook.
    virtual void Actu() {}
    // Percentage done, with the running child's part; never throws.
    virtual float Porcentaje();
    virtual void Start(int n);
    // Adds k steps; false once this monitor or an ancestor was cancelled.
    virtual bool Incre(int k);
    virtual void SetNpasos(int n);
    // Display refresh hook, called after SetNpasos.
    virtual void ActualizaBarras() {}

    // Cancelled here or in any ancestor.
    bool HayStop();
    // The main text, two blanks and the detail; then the child's text after one blank.
    DString Texto_Proceso(bool con_hijo);
    void DeleteStr();
    int VersionFuncCancel() const { return marca == MARCA_VERSION ? 1 : 0; }

    // Texts are written and read under the monitor lock: the display reads them from another thread.
    void SetTexto(const char* t);
    void SetDetalle(const char* t);
    DString GetTexto();
    DString GetDetalle();
    // Installs (or with null removes) the cancel callback. Once removal returns, the callback is not
    // running on any thread.
    void SetFuncCancel(TFuncCancelMonitor f, void* contexto);
    // The cancel callback installed now, so that an operation can set it aside and put it back.
    void GetFuncCancel(TFuncCancelMonitor& f, void*& contexto);
    TMonitorProc* Padre();
    TMonitorProc* Hijo();

    // Counters and flags, polled across threads.
    std::atomic<int32_t> n_hecho{-1};
    std::atomic<int32_t> n_total{10};
    std::atomic<uint8_t> cancel{0};
    // Set by the worker of a slow operation once the operation has returned.
    std::atomic<uint8_t> acabado{0};
    // Parent steps that this monitor covers as a child.
    int32_t parte = 0;
    int32_t marca = MARCA_VERSION;

protected:
    DString texto;
    DString detalle;
    TMonitorProc* padre = nullptr;
    TMonitorProc* hijo = nullptr;
    void* contexto_cancel = nullptr;
    TFuncCancelMonitor func_cancel = nullptr;

private:
    friend class TMonitorProcHijo;
    void Desengancha();
};

// A monitor for a sub-operation covering `parte` steps of its parent. On destruction it adds its
// share to the parent's done count and hands over its cancellation.
class TMonitorProcHijo : public TMonitorProc {
public:
    TMonitorProcHijo(TMonitorProc* padre, int parte);
    ~TMonitorProcHijo() override;
    void ActualizaBarras() override;
};
