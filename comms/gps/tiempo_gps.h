// GPS time: the full week of a receiver's 10-bit week number, and GPS seconds to UTC through the
// table of leap seconds. Every receiver protocol that reports GPS weeks uses these.
#pragma once
#include <cstdint>

// Seconds from 1970-01-01 to the GPS epoch, 1980-01-06 00:00 UTC.
constexpr double kEpocaGPS1970 = 315964800.0;
constexpr int kSegundosSemana = 604800;

// The full week whose number modulo 1024 is the given one and which lies nearest the device clock
// (or the given UTC seconds since 1970 when they are 0 or more).
int Semana_GPS_Completa(int semana10, double ahora1970 = -1.0);
// GPS minus UTC, in seconds, at a GPS time given as seconds since 1970 on the GPS scale.
int Segundos_Intercalares(double gps1970);
// UTC seconds since 1970 of a full GPS week and a time of week in seconds.
double GPS_a_UTC1970(int semana, double segundos_semana);
