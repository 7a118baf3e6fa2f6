#include "base/base_inicio.h"

#include "base/monitors/procesos_lentos.h"
#include "base/strings/codepages.h"
#include "base/files/archivo_multiple.h"
#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/files/zip_kvx.h"
#include "base/strings/dstring.h"
#include "platform/threads.h"

void Base_Inicia() {
    plat::Set_Hilo_GUI(plat::Hilo_IdActual());
    TPoolDString::Inicia();
    Instala_Backend_Zip();
    Crea_Hook_Contenedores();
}

void Base_Libera() {
    // Workers the user gave up on and that have ended since; those still running stay alive.
    Libera_Procesos_Abandonados();
    RegistroCodePages().Vacia();
    // Containers still open are closed with the cache; the zip directories go with the file globals.
    Libera_Hook_Contenedores();
    TFicheroKVX::DeleteGlobals();
    TStringNomFitx::DeleteGlobals();
    TPoolDString::Libera();
}
