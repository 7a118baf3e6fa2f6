// Millisecond tick counter and the host's clocks.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the device's counter.
uint32_t Tick_Ms();
// Monotonic milliseconds as a 64-bit value, for stopwatches that must not wrap.
uint64_t Tick_Ms64();

// A replaceable source of ticks: tests install a clock of their own.
using FuncionTick = uint64_t (*)();
void Set_Fuente_Tick(FuncionTick f);  // null restores the system's

// The wall clock: UTC milliseconds since 1970-01-01 00:00. Tests install a source of their own to fix
// "now"; the host clock is only read, never set.
int64_t Hora_UTC_Ms();
using FuncionHoraUTC = int64_t (*)();
void Set_Fuente_Hora_UTC(FuncionHoraUTC f);  // null restores the system's

}  // namespace plat
