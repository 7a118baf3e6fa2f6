#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace plat {

namespace {
std::atomic<FuncionTick> g_fuente{nullptr};
std::atomic<FuncionHoraUTC> g_fuente_utc{nullptr};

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

void Set_Fuente_Tick(FuncionTick f) { g_fuente.store(f, std::memory_order_release); }

int64_t Hora_UTC_Ms() {
    if (FuncionHoraUTC f = g_fuente_utc.load(std::memory_order_acquire)) return f();
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Set_Fuente_Hora_UTC(FuncionHoraUTC f) { g_fuente_utc.store(f, std::memory_order_release); }

}  // namespace plat
