#include "engine/dispositivo/dispositivo_inicio.h"

#include "engine/dispositivo/energia_pantalla.h"
#include "engine/dispositivo/pocket_sh.h"
#include "maps/plugins/lista_plugins.h"
#include "viewer/view/opciones_repinta.h"

void Dispositivo_Inicia() {
    Set_Shell_PlugIns(&PocketSH_CheckAygshell);
    Set_Pantalla_Encendida([] { return EnergiaPantalla().EstaEncendida(false); });
}

void Dispositivo_Libera() {
    Set_Pantalla_Encendida(nullptr);
    Set_Shell_PlugIns(nullptr);
    EnergiaPantalla().Retroiluminacion(false);
    PocketSH_Libera();
}
