// Millisecond tick counter and the host's clocks.
#pragma once
#include <cstdint>

#include "platform/calendario.h"

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the device's counter.
uint32_t Tick_Ms();
// Monotonic milliseconds as a 64-bit value, for stopwatches that must not wrap.
uint64_t Tick_Ms64();

// A replaceable source of ticks: tests install a clock of their own.
using FuncionTick = uint64_t (*)();
void Set_Fuente_Tick(FuncionTick f);  // null restores the system's
// The machine's own monotonic milliseconds, whatever source is installed: what the timeouts of a
// serial line are measured on, since its bytes come in real time even while a replay drives the
// program's clock.
uint64_t Tick_Sistema_Ms64();

// The device clock: UTC milliseconds since 1970-01-01 00:00, the host's wall clock (or the installed
// source) plus the offset that setting the device clock leaves. Tests install a source of their own to
// fix "now"; the host clock is only read, never set.
int64_t Hora_UTC_Ms();
using FuncionHoraUTC = int64_t (*)();
void Set_Fuente_Hora_UTC(FuncionHoraUTC f);  // null restores the system's

// Sets the device clock: from now on Hora_UTC_Ms runs on from this value.
void Pon_Hora_UTC_Ms(int64_t ms);
// Sets the device clock from a calendar record (day of week not used); false for fields out of range.
bool Pon_Hora_UTC(const THoraCalendario& c);
// Milliseconds the device clock runs ahead of its source; 0 until it is set.
int64_t Desfase_Reloj_Ms();
// Back to the source's time (tests).
void Restablece_Reloj();

}  // namespace plat
