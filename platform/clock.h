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

}  // namespace plat
