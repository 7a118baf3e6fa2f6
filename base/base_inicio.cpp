#include "base/base_inicio.h"

#include "base/monitors/procesos_lentos.h"
#include "base/strings/codepages.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "platform/threads.h"

void Base_Inicia() {
    plat::Set_Hilo_GUI(plat::Hilo_IdActual());
    TPoolDString::Inicia();
}

void Base_Libera() {
    // Workers the user gave up on and that have ended since; those still running stay alive.
    Libera_Procesos_Abandonados();
    RegistroCodePages().Vacia();
    TStringNomFitx::DeleteGlobals();
    TPoolDString::Libera();
}
