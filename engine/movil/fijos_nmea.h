// Fixes of an NMEA log as a receiver's real-time thread would deliver them: the log's sentences
// through the NMEA readers, one fix for each sentence that gave one, and the delivery of a fix
// into the fleet with the main window's notice. The inspection command, the benchmark and the
// tests' scripted source feed the fleet through these.
#pragma once
#include <istream>
#include <vector>

#include "comms/gps/datos_gps.h"

class TControlFlota;
class TEventoGPS;

// The fixes of a log; sentences that give none are skipped.
void Lee_Fijos_NMEA(std::istream& in, std::vector<TDatosGPSActual>& fijos);
// What the real-time thread of a source does with one fix: the fleet's current fix, a valid fix
// into the fleet, and message 5202 (new data) unless one is already queued. The intake's answer.
bool Entrega_Fijo(TControlFlota& flota, int fuente, const TDatosGPSActual& fijo, TEventoGPS* poster);
