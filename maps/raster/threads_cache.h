// The loader threads of the cell cache: one shared thread that reads the pending cells one after
// another, most recently wanted first, and per-cell threads for sources that load in parallel.
#pragma once
#include <atomic>

#include "base/monitors/monitor_proc.h"
#include "base/threads/event_kvx.h"
#include "base/threads/thread_kvx.h"

class TCacheCeldas_GENERAL;
class TCeldaRaster_GENERAL;
class TCeldaRaster_BASE;

// Reads one cell from its source's inner image (or the disk cache); true when it is ready.
bool Carga_Celda(TCeldaRaster_GENERAL* celda, TMonitorProc* monitor);
class ICacheDiscoRaster;
class DString;
// The cell's tile from the disk cache; on a miss false with the path for a download.
bool Lee_De_Disco(TCeldaRaster_GENERAL* celda, ICacheDiscoRaster& disco, DString& ruta);
// One unit of loader work: that cell (false when it was loaded or is being loaded elsewhere), or the
// next pending one (false when there is none).
bool Lee_Raster_Thread(TCacheCeldas_GENERAL* cache, TCeldaRaster_GENERAL* celda, TMonitorProc* monitor);

class TThreadCacheGlobal : public TThreadKVX {
public:
    explicit TThreadCacheGlobal(TCacheCeldas_GENERAL* cache);
    // Stops the thread first.
    ~TThreadCacheGlobal() override;
    int Run() override;
    // Cancels, asks to stop, wakes and waits a while; false when the run did not end in time.
    bool Para();
    bool Acabado() const { return finished.load() != 0 && !Running(); }

    std::atomic<uint8_t> waiting{0};
    TMonitorProc monitor;
    std::atomic<uint8_t> stop{0};
    std::atomic<uint8_t> finished{0};
    TEventKVX evento;
    TCacheCeldas_GENERAL* cache;
};

class TThreadCacheCelda : public TThreadKVX {
public:
    TThreadCacheCelda(TCacheCeldas_GENERAL* cache, TCeldaRaster_GENERAL* celda);
    int Run() override;
    // Starts the system thread once.
    void Arranca();
    bool Acabado() const { return finished.load() != 0 && !Running(); }
    bool Arrancado() const { return arrancado.load() != 0; }

    std::atomic<uint8_t> deferred{0};
    TMonitorProc monitor;
    std::atomic<uint8_t> finished{0};
    std::atomic<uint8_t> arrancado{0};
    // It holds one of its source's reading places (TVisorQuorvGPSFormat_BASE::leyendo), given back
    // when its read is over.
    std::atomic<uint8_t> plaza{0};
    TCacheCeldas_GENERAL* cache;
    TCeldaRaster_GENERAL* celda;
};
