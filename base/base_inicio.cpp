#include "base/base_inicio.h"

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "platform/threads.h"

void Base_Inicia() {
    plat::Set_Hilo_GUI(plat::Hilo_IdActual());
    TPoolDString::Inicia();
}

void Base_Libera() {
    TStringNomFitx::DeleteGlobals();
    TPoolDString::Libera();
}
