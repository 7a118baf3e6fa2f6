#include "base/base_inicio.h"

#include "base/files/archivo_multiple.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/listador_zip.h"
#include "base/files/nom_fitx.h"
#include "base/files/zip_kvx.h"
#include "base/logs/registra.h"
#include "base/monitors/procesos_lentos.h"
#include "base/strings/codepages.h"
#include "base/strings/dstring.h"
#include "platform/threads.h"

void Base_Inicia() {
    plat::Set_Hilo_GUI(plat::Hilo_IdActual());
    TPoolDString::Inicia();
    // The engine log exists from here on, disabled until the engine's start-up calls Inicio.
    Inicia_Registro_GPS();
    TFitxUtils::Inicia_Globales();
    Instala_Backend_Zip();
    TFitxUtils::SetListadorArchivos(Listador_Zip());
    Crea_Hook_Contenedores();
}

void Base_Libera() {
    // Workers the user gave up on and that have ended since; those still running stay alive.
    Libera_Procesos_Abandonados();
    // Every recorded temporary file goes.
    TFitxUtils::Libera_Globales();
    RegistroCodePages().Vacia();
    // Containers still open are closed with the cache; the zip directories go with the file globals.
    Libera_Hook_Contenedores();
    TFitxUtils::SetListadorArchivos(nullptr);
    TFicheroKVX::DeleteGlobals();
    // Last of the objects that log, so that the others may log while they go.
    Libera_Registro_GPS();
    TStringNomFitx::DeleteGlobals();
    TPoolDString::Libera();
}
