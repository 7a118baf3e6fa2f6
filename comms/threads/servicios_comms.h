// What the communications give the engine through its hooks: the fleet's real-time sources (the
// real-time thread of a connection slot delivering into the fleet) and the protocol catalogue of
// the start-up and shut-down, and the hub's transfers with the receiver through the GPS transfer
// facade. The engine cannot link the communications, so the program that links
// both installs them, as it installs the data hub.
#pragma once

// The real-time source only when no caller installed one first.
void Instala_Servicios_Comms();
// Takes them out again (the engine's defaults: no source, no catalogue).
void Retira_Servicios_Comms();
