// The date that the own text formats (waypoint "W" lines, the track's "E" line) write where there
// is no date, and which reads back as none.
#pragma once
#include <cstring>

constexpr const char* kFechaVaciaTexto = "27-MAR-62 00:00:00";

// The empty date's two words, as a reader of words has them.
inline bool Es_Fecha_Vacia_Texto(const char* fecha, const char* hora) {
    return fecha && hora && std::strcmp(fecha, "27-MAR-62") == 0 && std::strcmp(hora, "00:00:00") == 0;
}
inline bool Es_Fecha_Vacia_Texto(const char* fecha_hora) {
    return fecha_hora && std::strcmp(fecha_hora, kFechaVaciaTexto) == 0;
}
