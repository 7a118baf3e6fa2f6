// Zip icon packs as the icon cache reaches them: listing, walking the members in memory and
// testing a member's existence, over the archive operations of the base library.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TDibCache;

// The names of the pack's files (folder entries left out); false when it cannot be read.
bool Lista_Miembros_Paquete(const char* archivo, Vector<DString>& miembros);
// Hands every member with its bytes to the cache's member loader; the count handed.
int Carga_Miembros_Paquete(const char* archivo, TDibCache& cache);
// Whether the name designates a member of a zip archive that holds it.
bool Existe_Miembro_Paquete(const char* nombre);
