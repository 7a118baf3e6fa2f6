// The installer hooks: what the setup library does around the copying and removal of the system's
// files. Before files are installed or removed the system's item on the Today screen is switched off
// (so that the shell lets go of the files) and the shell is told that a setting changed; after an
// installation the user is offered a restart, which the host never carries out.
#pragma once
#include <cstdint>

namespace setup {

// The Today item's key, its name in double quotes as part of the key's name.
constexpr const char* kClaveToday = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Today\\Items\\\"Zelnor\"";
// The parameter of the settings-changed notice.
constexpr uint32_t kAvisoToday = 0xF2;

// Install_Init and Uninstall_Init: the registry store of the installation folder (FOLDER/registry.dat)
// gets "Enabled" = DWORD 0 under the Today item's key when that key exists (nothing is created),
// then the notice; always 0 (continue).
int32_t Desactiva_Today(const char* carpeta);
// Install_Exit: asks "Reset PDA ?" (No unless answered otherwise) and on yes makes the restart
// request, which is refused; always 0.
int32_t Termina_Instalacion(intptr_t ventana);

}  // namespace setup
