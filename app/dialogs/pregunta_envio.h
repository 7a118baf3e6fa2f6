// The application's question before a track goes to a Garmin receiver. The communications thread
// calls it; the pages run on the window thread through message 5702 while that thread waits: a
// yes/no box, then the text input page for the track's name on the receiver.
#pragma once
#include "base/strings/dstring.h"
#include "comms/gps/error_pr.h"

class TVolGPS;

// 0 sends nothing (no, a cancelled name, or no window to ask); 1 sends under the typed name; 3 goes
// ahead without asking again, when the protocol offers it (options 3) and the name was kept.
int Pregunta_Envio_Track_App(TContextoComm& ctx, TVolGPS& primero, DString& nombre, int opciones);
