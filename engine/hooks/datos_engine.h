// What the engine interface needs of the data hub, and the factory hook that makes it. The default
// factory makes nothing: the engine then starts without a hub and every call on it is skipped.
#pragma once
#include <cstdint>

#include "base/files/nom_fitx.h"
#include "base/monitors/procesos_lentos.h"
#include "base/strings/dstring.h"

namespace plat {
class TVentanaUI;
}
class TElementoGPS;
class IVisorEngine;

class IDatosEngine {
  public:
    virtual ~IDatosEngine() = default;
    // The back pointer to the viewer.
    virtual void Pon_Visor(IVisorEngine* visor) = 0;
    // The collections take their names from the language.
    virtual void Pon_Nombres_Colecciones() = 0;
    // The main window: the hub makes its window-message poster for it.
    virtual void Pon_Ventana_Principal(plat::TVentanaUI* ventana) = 0;
    // Bytes the hub's elements hold, and those of the loaded maps.
    virtual int64_t Memoria_Usada() = 0;
    virtual int64_t Memoria_Mapas() = 0;
    // The fleet's periodic job (trip counters).
    virtual void Guarda_Acumulados() = 0;

    // What the external-application channel hands the hub. Until the hub has them: the text
    // commands know no command, the numbered actions and the fleet's text commands do nothing, and
    // no file opens.
    virtual void Ejecuta_Comando_Texto(const DString& comando, DString& respuesta) {
        (void)comando;
        respuesta = "Error:Wrong command";
    }
    virtual void Ejecuta_Accion_Texto(int accion, const DString& texto) {
        (void)accion;
        (void)texto;
    }
    virtual void Ejecuta_Texto_Flota(const DString& comando, DString& respuesta) {
        (void)comando;
        respuesta = "";
    }
    // Opens a file as an element of the type its name tells.
    virtual bool Abre_Fichero(const TStringNomFitx& fichero, DString& error) {
        (void)fichero;
        error = "No data hub";
        return false;
    }
};

// Null restores the default, which makes no hub.
using FabricaDatos = IDatosEngine* (*)(TElementoGPS* padre);
void Pon_Fabrica_Datos(FabricaDatos f);
FabricaDatos Fabrica_Datos();
// A new hub under the parent (null: none), owned by the caller.
IDatosEngine* Crea_Datos_Engine(TElementoGPS* padre);
