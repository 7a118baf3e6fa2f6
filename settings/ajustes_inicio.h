// Start and release of the settings library's global objects, after the base and graphics
// libraries': the configuration with its stores, installed as the base library's settings hook.
#pragma once

// Makes the configuration, sets the default code page from it, loads "gps.ini" (Inicializa) and
// sets up the data folders (Inicializa_Directorios); then the units service.
void Ajustes_Inicia();
// Releases the field registry and the units service, writes pending changes and releases the
// configuration.
void Ajustes_Libera();
