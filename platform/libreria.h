// Libraries loaded by name at run time and their exported functions looked up by name.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Loads a library by its 8-bit name and returns its handle, or null. A name the system spells
// "X.dll" is looked for as "X.so" in the program folder; a bare name is taken from the program folder
// when it is there, else from the system's library search; a name with a folder is taken as it is.
// Libraries are never unloaded by the callers that bind tables from them.
void* Libreria_Carga(const char* nombre);
// Whether a library file may be loaded: a regular file (links followed) owned by this user or by
// root that neither its group nor others may write. The reason in Libreria_Error when not.
bool Libreria_Fiable(const char* ruta);
// The address of an exported function, or null when the library does not export it.
void* Libreria_Funcion(void* libreria, const char* nombre);
// Unloads a library loaded by Libreria_Carga (the data plug-in host frees its plug-ins at shut-down).
void Libreria_Libera(void* libreria);
// The paths of the shared libraries loaded in the process now (the program itself not among them).
std::vector<std::string> Librerias_Cargadas();
// Keeps a library that is already loaded in memory to the end of the process, even once the code
// that loaded it unloads it; false when it is not loaded.
bool Libreria_Retiene(const char* ruta);
// The system's text for the last failed load or lookup of this thread ("" when none).
const char* Libreria_Error();

}  // namespace plat
