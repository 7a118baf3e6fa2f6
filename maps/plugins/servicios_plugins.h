// The host's answers to the subsystems below it: the file types of the loaded plug-ins and their
// dialog entries (elements' file registry), the waypoint files they read (waypoint lists) and the
// track types they declare (tracks). Installed and removed with the host.
#pragma once

void Instala_Servicios_PlugIns();
void Quita_Servicios_PlugIns();
