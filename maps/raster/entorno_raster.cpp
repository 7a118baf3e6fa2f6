/*
 * Backs the default surroundings of the raster code with the platform's clock, sleep and memory
 * calls and the engine's diagnostics. An atomic pointer selects the record in use.
 */
#include "maps/raster/entorno_raster.h"

#include <atomic>
#include <cstdint>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "platform/clock.h"
#include "platform/memoria.h"
#include "platform/threads.h"

namespace {
TEntornoRaster g_sistema;
std::atomic<TEntornoRaster*> g_entorno{nullptr};
}  // namespace

uint32_t TEntornoRaster::Tick() { return plat::Tick_Ms(); }
void TEntornoRaster::Duerme(uint32_t ms) { plat::Duerme(ms); }
uint64_t TEntornoRaster::Memoria_Libre() {
    // Unknown is not short: the cache then evicts by its budget only.
    uint64_t m = plat::Memoria_Libre();
    return m ? m : UINT64_MAX;
}
void TEntornoRaster::Aviso(int codigo, const char* texto) { Avisa_Error_Global(codigo, texto, 0); }
void TEntornoRaster::Registra(const char* texto) { RegistraComun(texto, true); }

// Keeps only the pointer: the caller still owns the record, which must outlive every reference
// EntornoRaster has handed out.
void SetEntornoRaster(TEntornoRaster* entorno) { g_entorno.store(entorno); }
TEntornoRaster& EntornoRaster() {
    TEntornoRaster* e = g_entorno.load();
    return e ? *e : g_sistema;
}
