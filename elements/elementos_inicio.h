// Start and release of the element subsystem's engine-wide objects: the element-block holder table
// and its wait, the counter of automatic names, the registry of shared instances aimed at elements,
// the file opener, the geocache field notes, the usage log (made closed), the dialogs' last-used
// folders and the hooks of the waypoint's field editors and field notes. The block lock itself is
// constant-initialised and lives as long as the process.
#pragma once

void Elementos_Inicia();
void Elementos_Libera();
