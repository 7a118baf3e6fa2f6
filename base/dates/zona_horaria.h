// The system's own time zones: the zone table "timezones.dat" in the program folder, the user's zone
// and summer-time setting, and the system-wide zone offset (Diferencia_Horaria) computed from them.
//
// "timezones.dat": records of 1580 bytes without header, little-endian; the record number (from 0)
// is the zone identifier.
//    0  512  display name, UTF-16, zero-terminated (at most 255 characters)
//  512    4  bias, signed minutes: UTC = local standard time + bias
//  516  512  standard-time name, UTF-16 (not read)
// 1028   16  standard-time date, when summer time ends (in summer time): eight uint16 year, month,
//            day of week, day, hour, minute, second, milliseconds
// 1044    4  standard bias (not read)
// 1048  512  summer-time name, UTF-16 (not read)
// 1560   16  summer-time date, when summer time begins (in standard time)
// 1576    4  summer-time bias, signed minutes added to the bias in summer time
// A date with year 0 is a yearly rule: the given day of week in the given week of its month (1-4;
// 5 is the last), at its time of day. A date with month 0 means the zone keeps standard time.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "platform/zona_horaria.h"

constexpr int kTamRegistroZona = 1580;
constexpr const char* NOMBRE_FICHERO_ZONAS = "timezones.dat";

// Settings of the user's zone.
constexpr const char* SECCION_TIEMPO_REAL = "TiempoReal";
constexpr const char* CLAVE_ZONA_ID = "TimeZoneID";                   // record number, default 39
constexpr const char* CLAVE_ZONA_MINUTOS = "TimeZoneMinutes";         // bias in effect, written
constexpr const char* CLAVE_ZONA_AUTO_VERANO = "TimeZoneAutoSummer";  // apply summer time, default on
constexpr int kZonaDefecto = 39;

// Offsets of the fields of a record.
constexpr int kZonaOffNombre = 0;
constexpr int kZonaOffBias = 512;
constexpr int kZonaOffNombreEstandar = 516;
constexpr int kZonaOffFechaEstandar = 1028;
constexpr int kZonaOffBiasEstandar = 1044;
constexpr int kZonaOffNombreVerano = 1048;
constexpr int kZonaOffFechaVerano = 1560;
constexpr int kZonaOffBiasVerano = 1576;

// One zone: its record number and the record bytes as read.
class TTimeZonesKVX {
  public:
    int32_t numero = -1;
    uint8_t registro[kTamRegistroZona] = {};

    // The display name (UTF-8).
    DString Nombre() const;
    int32_t Bias() const;
    int32_t Bias_Verano() const;
    plat::THoraCalendario Fecha_Estandar() const;
    plat::THoraCalendario Fecha_Verano() const;
};

// Reads the record "TimeZoneID" of "timezones.dat" into the buffer. On failure the engine log gets the
// reason and the result is false.
bool Lee_Zona_Actual(uint8_t registro[kTamRegistroZona]);
// Empties the list and appends every record of "timezones.dat" with its record number. A trailing
// part of a record is logged and left out.
bool Lee_Lista_Zonas(Vector<TTimeZonesKVX>& lista);

// Stores the zone in "TimeZoneID" and recomputes the offset.
void Set_Zona_Horaria(int numero);
// Recomputes Diferencia_Horaria and "TimeZoneMinutes" from the user's zone and summer-time setting.
// When the zone record cannot be read both keep their values and the result is false.
bool Actualiza_Diferencia_Horaria();
// Makes the device's own summer-time correction follow "TimeZoneAutoSummer", then recomputes the
// offset; nothing changes when the two already agree.
void Aplica_Horario_Verano();
// The engine's start-up step: the zone table must be in the program folder ("timezones.dat not found"
// otherwise), then the stored zone is applied.
bool Inicia_Zona_Horaria(DString* error = nullptr);

// Moves a time to the last Sunday of its month; the time of day stays.
void Ultimo_Domingo_Mes(TTemps& t);
// Moves a time to the given day of week (0 = Sunday) in the given week of its month: 1-4 the first to
// fourth, 5 (or any other value) the last. The time of day stays.
void Dia_Semana_Mes(TTemps& t, int semana, int dia_semana);
// The moment a transition date gives in the given year, as fields of local time.
TTemps Fecha_Transicion(const plat::THoraCalendario& fecha, int anyo);

// Decides standard (1) or summer (2) time now for the zone described by the information: its bias
// and the two transition dates, with the zone's own summer-time bias to read the end date, which is
// given in summer time. The information's summer-time bias is the device's correction switch: when it
// is 0 the answer passed in stands.
void Calcula_Horario_Verano(int& respuesta, const plat::TInfoZonaHoraria& info, int32_t bias_verano_zona);
