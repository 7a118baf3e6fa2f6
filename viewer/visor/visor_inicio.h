// The start-up thread of the viewer and the window requests it makes: the catalogue is scanned
// and the POI files are read on the thread, while every map opening runs on the main window's
// thread (the map set is only used there), posted as a request the window answers.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

#include "base/monitors/monitor_proc.h"
#include "base/threads/thread_kvx.h"
#include "platform/window/mensajes.h"

class TVisor_QuorvGPSPocket;

// The window message that runs a viewer request (its id in the first parameter).
constexpr uint32_t kMsgPeticionVisor = plat::WM_APP + 2;

// Runs the function on the main window's thread and waits for it; false when the window is gone
// or the monitor was cancelled before the window took the request (the function then never runs).
bool Ejecuta_En_Ventana_Visor(TVisor_QuorvGPSPocket& visor, TMonitorProc& monitor, std::function<void()> f);
// The window side of kMsgPeticionVisor: runs the request unless its asker gave it up.
bool Atiende_Peticion_Visor(intptr_t id);
// Wakes the requests waiting on a cancelled monitor.
void Despierta_Peticiones_Visor();

class TThreadStart : public TThreadKVX {
  public:
    explicit TThreadStart(TVisor_QuorvGPSPocket* v);
    // Cancels the monitor and waits until the body has ended; a wait over 4 s is logged.
    ~TThreadStart() override;
    int Run() override;

    TMonitorProc monitor;
    std::atomic<bool> terminado{false};
    TVisor_QuorvGPSPocket* visor;
};
