// Start and release of the data plug-in host: the one plug-in list of the process, the plug-ins of
// the program folder loaded into it, and the host installed as the picture reader's plug-in side and
// as the file types, waypoint reading and track types of the elements and tracks.
#pragma once
#include "base/strings/dstring.h"

// Creates the list, installs the host and loads the plug-ins of the program folder; one line of
// errores for each library that failed.
void PlugIns_Inicia(DString& errores);
// Unloads every plug-in, removes the host and deletes the list.
void PlugIns_Libera();
