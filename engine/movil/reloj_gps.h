// The device clock follows GPS time: while the own receiver delivers fixes, the device clock is
// set to the fix's UTC time when the two differ by more than 20 s. The engine-wide count of the
// fixes compared and the first-fix mark are shared by every mobile.
#pragma once

class TDatosGPSActual;

// Checks one fix handed to a mobile of the given kind (0 = a receiver). True when it was the
// first fix of the run to qualify, so that the mobile starts its stop accounting from now.
bool Ajusta_Reloj_GPS(const TDatosGPSActual& fijo, int tipo_fuente);
// The count and the first-fix mark back to the start of a run.
void Reinicia_Reloj_GPS();
// Fixes that qualified so far.
unsigned Fijos_Reloj_GPS();
