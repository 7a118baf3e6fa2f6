/*
 * Converts dates through a day count relative to 1970, working in years that begin in March so
 * that the leap day comes last. Both directions split the count into 400-year cycles of 146097
 * days, and Calendario_a_FileTime checks its fields before calling Dias_Desde_1970, which has no
 * checks of its own.
 */
#include "platform/calendario.h"

namespace plat {

namespace {

constexpr int64_t kPorDia = 864000000000LL;  // file-time units in a day

int64_t DivSuelo(int64_t a, int64_t b) {
    // Integer division truncates towards zero, so -1 / 12 is 0; taking one off gives the floor,
    // -1.
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool Bisiesto(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DiasDelMes(int64_t y, int m) {
    static const int dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Bisiesto(y) ? 29 : dias[m - 1];
}

}  // namespace

int64_t Dias_Desde_1970(int64_t y, int64_t m, int64_t d) {
    // Carry the month into the year, then count days with March as the first month of the year.
    int64_t m0 = m - 1;
    // Month 14 of 2023 has m0 = 13, which adds a year and leaves 1: February 2024.
    y += DivSuelo(m0, 12);
    m0 -= DivSuelo(m0, 12) * 12;
    int64_t mes = m0 + 1;
    y -= mes <= 2;
    int64_t era = DivSuelo(y, 400);
    int64_t yoe = y - era * 400;
    // Days before the month, counted from March: 0 for March, 31 for April, 61 for May.
    int64_t doy = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (d - 1);
}

bool Calendario_a_FileTime(const THoraCalendario& c, int64_t& ft) {
    // The month is tested before DiasDelMes indexes its table with it; dia_semana is not looked
    // at, and ft is untouched on failure.
    if (c.anyo < 1601 || c.anyo > 30827 || c.mes < 1 || c.mes > 12 || c.dia < 1 ||
        c.dia > DiasDelMes(c.anyo, c.mes) || c.hora > 23 || c.minuto > 59 || c.segundo > 59 ||
        c.milisegundos > 999)
        return false;
    int64_t dias = Dias_Desde_1970(c.anyo, c.mes, c.dia);
    int64_t ms = ((static_cast<int64_t>(c.hora) * 60 + c.minuto) * 60 + c.segundo) * 1000 + c.milisegundos;
    ft = kFileTime1970 + dias * kPorDia + ms * 10000;
    return true;
}

bool FileTime_a_Calendario(int64_t ft, THoraCalendario& c) {
    if (ft < 0) return false;
    int64_t rel = ft - kFileTime1970;
    // Rounds down so that times before 1970 keep a remainder within the day; what is below a
    // millisecond is dropped.
    int64_t dias = DivSuelo(rel, kPorDia);
    int64_t resto = rel - dias * kPorDia;  // 0 .. one day
    int64_t ms = resto / 10000;
    // Civil date from the day count (inverse of Dias_Desde_1970).
    int64_t z = dias + 719468;
    int64_t era = DivSuelo(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    c.anyo = static_cast<uint16_t>(y);
    c.mes = static_cast<uint16_t>(m);
    c.dia = static_cast<uint16_t>(d);
    c.dia_semana = static_cast<uint16_t>((dias % 7 + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    c.hora = static_cast<uint16_t>(ms / 3600000);
    c.minuto = static_cast<uint16_t>(ms / 60000 % 60);
    c.segundo = static_cast<uint16_t>(ms / 1000 % 60);
    c.milisegundos = static_cast<uint16_t>(ms % 1000);
    return true;
}

}  // namespace plat
