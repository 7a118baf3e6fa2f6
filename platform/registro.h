// The device registry in its Linux form: text values (the device's REG_SZ) and 32-bit numbers (its
// DWORD) by key path and value name, kept in one file of the program folder, "registry.dat". The file
// is saved safely (a new file beside it, synced, then renamed over it) and is readable only by its
// owner. Keys and names compare without regard to ASCII case, as the device's do. Any thread may use
// it.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// A key path such as "HKEY_LOCAL_MACHINE\SOFTWARE\QuorvGPS\General" ('/' or '\' between parts).
bool Registro_Existe_Clave(const char* clave);
// The text of a value; false when the key or the value is missing.
bool Registro_Lee(const char* clave, const char* nombre, std::u16string& valor);
// Creates the key when missing and sets the value; false when the file could not be saved (the
// value stays in memory for this run).
bool Registro_Escribe(const char* clave, const char* nombre, const std::u16string& valor);
// 32-bit number values (the device's DWORD), kept with their kind in the file. Registro_Lee does
// not read them, nor Registro_Lee_DWORD a text value.
bool Registro_Lee_DWORD(const char* clave, const char* nombre, uint32_t& valor);
// Sets the number on an existing key only (false when the key is missing or the file could not be
// saved; nothing is created).
bool Registro_Escribe_DWORD(const char* clave, const char* nombre, uint32_t valor);
// The file behind the registry (tests move it); empty restores "registry.dat" in the program
// folder. The next use reads the file again.
void Registro_Set_Fichero(const char* ruta);
std::string Registro_Fichero();

}  // namespace plat
