// What the raster code takes from its surroundings: the clock, sleeping, the free memory, the
// numbered diagnostics and the diagnostic log, and the waits and windows of the cell cache and its
// loader threads. One record, replaced whole by tests (a clock that jumps, waits that end at once).
#pragma once
#include <cstdint>

class TEntornoRaster {
public:
    virtual ~TEntornoRaster() = default;
    // Milliseconds of the tick counter.
    virtual uint32_t Tick();
    virtual void Duerme(uint32_t ms);
    // Bytes of virtual memory the process may still take.
    virtual uint64_t Memoria_Libre();
    // A numbered internal diagnostic of the engine (Avisa_Error_Global).
    virtual void Aviso(int codigo, const char* texto);
    // A line of the diagnostic log.
    virtual void Registra(const char* texto);

    uint32_t paso_espera = 100;       // ms of each sleep of the waits below
    int esperas_busca = 1000;         // a synchronous request waiting for a loader
    int rondas_vacia = 100;           // emptying a level with busy cells
    int esperas_hilo_celda = 100;     // a cell's destruction waiting for its thread
    int esperas_parada_global = 15;   // stopping the shared loader thread
    uint32_t ventana_global = 1000;   // the shared loader reads cells wanted this recently
    uint32_t ventana_obsoleta = 10000;  // a deferred cell not wanted for longer is cancelled
    uint32_t intervalo_reintento = 120000;  // between passes that re-queue failed cells
    uint32_t ventana_sobrecarga = 1000;     // evicting a cell used this recently is over-caching
    int max_hilos_celda = 10;         // per-cell loaders reading at one time, over all sources
};

// The record in use; null restores the system's.
void SetEntornoRaster(TEntornoRaster* entorno);
TEntornoRaster& EntornoRaster();
