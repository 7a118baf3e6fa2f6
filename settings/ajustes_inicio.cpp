#include "settings/ajustes_inicio.h"

#include "base/strings/dstring.h"
#include "settings/config/config.h"

void Ajustes_Inicia() {
    TConfig* c = Crea_Config();
    SetCodepageGlobal(c->Default_Codepage);
    c->Inicializa();
    c->Inicializa_Directorios();
}

void Ajustes_Libera() {
    Libera_Config();
}
