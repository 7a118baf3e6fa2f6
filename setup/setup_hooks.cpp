/*
 * Switches the Today item off in the registry store of the given folder, then gives the settings
 * notice between two pauses; after an installation it asks about a restart. Both hooks return 0
 * whatever happened.
 */
#include "setup/setup_hooks.h"

#include <string>

#include "platform/avisos_sistema.h"
#include "platform/caja_mensaje.h"
#include "platform/registro.h"
#include "platform/threads.h"

namespace setup {

int32_t Desactiva_Today(const char* carpeta) {
    // With a null or empty folder no store is touched, yet the pauses and the notice still follow.
    if (carpeta && *carpeta) {
        const std::string registro = std::string(carpeta) + "/registry.dat";
        plat::Registro_Set_Fichero(registro.c_str());
        // A store that cannot be written changes nothing here: the installation goes on.
        if (plat::Registro_Existe_Clave(kClaveToday)) plat::Registro_Escribe_DWORD(kClaveToday, "Enabled", 0);
        plat::Registro_Set_Fichero("");
    }
    plat::Duerme(100);
    plat::Aviso_Ajustes_Cambiados(kAvisoToday);
    plat::Duerme(100);
    return 0;
}

int32_t Termina_Instalacion(intptr_t) {
    plat::Duerme(500);
    const int respuesta =
        plat::Caja_Mensaje_Sistema("Reset PDA ?", "Zelnor Pocket", plat::kMB_YESNO | plat::kMB_DEFBUTTON2);
    if (respuesta == plat::kIDYES) plat::Pide_Reinicio("setup");
    plat::Duerme(500);
    return 0;
}

}  // namespace setup
