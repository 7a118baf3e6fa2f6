// What the mobiles' position intake shares beyond the mobile: the track point made from a fix,
// the engine-wide start latch and the counts of what the intake did with the fixes it was given.
#pragma once
#include <cstdint>

#include "comms/gps/datos_gps.h"
#include "tracks/punt_vol.h"

// A track point from a fix: position, time, satellites and the course in units of 2 degrees
// (255 when the fix has none).
TPuntVol Punto_De_Fijo(const TDatosGPSActual& f);

struct TEstadisticaEntrada {
    uint32_t fijos = 0;       // fixes handed to an intake
    uint32_t guardados = 0;   // stored as a new epoch
    uint32_t rechazados = 0;  // no plausible position, not valid, or a jump
    uint32_t fusionados = 0;  // merged into the epoch before
};
TEstadisticaEntrada Estadistica_Entrada();
// The counts and the start latch back to the start of a run.
void Reinicia_Entrada();
// Set until the first merged epoch of any mobile (or until a mobile holds ten speed samples).
bool Latch_Inicio_Entrada();

// The hub's road look-up for the road magnet: the nearest road to a position within a radius in
// metres, searched with a direction (radians; below 0 none), into the address record; false when
// none. Until the routing maps install one, no road is found.
class TDatos_QuorvGPS;
class TGeoCode;
using FuncionBuscaCalle = bool (*)(TDatos_QuorvGPS* hub, const TPuntoCoord& p, double radio, double rumbo,
                                   TGeoCode& g);
void Set_Busca_Calle(FuncionBuscaCalle f);
