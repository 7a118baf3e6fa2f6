/*
 * Brings up the settings globals with the configuration first, since the later steps use it, and
 * releases it last, after fields and units.
 */
#include "settings/ajustes_inicio.h"

#include "base/strings/dstring.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "settings/units/unidades.h"

void Ajustes_Inicia() {
    TConfig* c = Crea_Config();
    SetCodepageGlobal(c->Default_Codepage);
    c->Inicializa();
    c->Inicializa_Directorios();
    Crea_Unidades();
}

void Ajustes_Libera() {
    Libera_Campos_Registrados();
    Libera_Unidades();
    Libera_Config();
}
