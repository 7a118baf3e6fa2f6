// The calendar-time record and its conversion to and from the file time: 100-nanosecond intervals
// counted from 1601-01-01 00:00 UTC, the proleptic Gregorian calendar.
#pragma once
#include <cstdint>

namespace plat {

struct THoraCalendario {
    uint16_t anyo = 0;
    uint16_t mes = 0;         // 1-12
    uint16_t dia_semana = 0;  // 0 = Sunday
    uint16_t dia = 0;         // 1-31
    uint16_t hora = 0;
    uint16_t minuto = 0;
    uint16_t segundo = 0;
    uint16_t milisegundos = 0;
};

// File times of 1970-01-01 00:00 and of the last instant a calendar record can hold (year 30827).
constexpr int64_t kFileTime1970 = 116444736000000000LL;
constexpr int64_t kFileTimeMaximo = 0x7FFFFFFFFFFFFFFFLL;

// Days from 1970-01-01 to the given date. Any field values are taken: a month outside 1-12 is carried
// into the year and the day is counted from the first of the month, so overflowing fields give the
// day they would normalise to.
int64_t Dias_Desde_1970(int64_t anyo, int64_t mes, int64_t dia);

// Fails, as the device does, for fields outside their ranges (year 1601-30827, month 1-12, a day that
// the month does not have, hour 0-23, minute and second 0-59, milliseconds 0-999).
bool Calendario_a_FileTime(const THoraCalendario& c, int64_t& file_time);
// Fails for a negative file time.
bool FileTime_a_Calendario(int64_t file_time, THoraCalendario& c);

}  // namespace plat
