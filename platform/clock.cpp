/*
 * Serves two clocks, a monotonic tick counter and a wall clock, each read from a replaceable
 * source or from the system when none is installed. The device time is the wall source plus one
 * stored offset, so setting it never touches the host clock. The offset is not recomputed when the
 * wall source changes.
 */
#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace plat {

namespace {
std::atomic<FuncionTick> g_fuente{nullptr};
std::atomic<FuncionHoraUTC> g_fuente_utc{nullptr};
std::atomic<int64_t> g_desfase_ms{0};

int64_t Hora_Fuente_Ms() {
    if (FuncionHoraUTC f = g_fuente_utc.load(std::memory_order_acquire)) return f();
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// FILETIME counts 100 ns units, so 10000 of them make a millisecond.
constexpr int64_t kFileTimePorMs = 10000;

uint64_t TickSistema() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}
}  // namespace

uint64_t Tick_Ms64() {
    FuncionTick f = g_fuente.load(std::memory_order_acquire);
    return f ? f() : TickSistema();
}

uint32_t Tick_Ms() { return static_cast<uint32_t>(Tick_Ms64()); }

uint64_t Tick_Sistema_Ms64() { return TickSistema(); }

void Set_Fuente_Tick(FuncionTick f) { g_fuente.store(f, std::memory_order_release); }

int64_t Hora_UTC_Ms() { return Hora_Fuente_Ms() + g_desfase_ms.load(std::memory_order_relaxed); }

void Set_Fuente_Hora_UTC(FuncionHoraUTC f) { g_fuente_utc.store(f, std::memory_order_release); }

// With the source at 1000, setting 5000 stores 4000; when the source reaches 1500 the device clock
// reads 5500.
void Pon_Hora_UTC_Ms(int64_t ms) { g_desfase_ms.store(ms - Hora_Fuente_Ms(), std::memory_order_relaxed); }

bool Pon_Hora_UTC(const THoraCalendario& c) {
    int64_t ft = 0;
    if (!Calendario_a_FileTime(c, ft)) return false;
    Pon_Hora_UTC_Ms((ft - kFileTime1970) / kFileTimePorMs);
    return true;
}

int64_t Desfase_Reloj_Ms() { return g_desfase_ms.load(std::memory_order_relaxed); }

void Restablece_Reloj() { g_desfase_ms.store(0, std::memory_order_relaxed); }

}  // namespace plat
