// What the settings pages reach outside the settings: the viewer (which stores a setting's text,
// runs engine commands and gives engine values and two text hooks), the tracks (the flight-log name
// preview, the categories and the colouring choices) and the communications (the protocols and the
// serial ports). Each is a small interface with a safe default until its subsystem installs its
// form: the default viewer stores texts in the configuration and runs nothing; the tracks and the
// communications give empty lists and empty texts.
#pragma once
#include <vector>

#include "base/strings/dstring.h"
#include "settings/fields/campos.h"

class TValCampo;

class IVisorAjustes {
  public:
    virtual ~IVisorAjustes() = default;
    // Stores the text of a section and key in the engine configuration.
    virtual bool Set_Config_Str(const char* seccion, const char* clave, const char* texto);
    // Executes an engine command; the default runs nothing.
    virtual void Ejecuta_Comanda(int comanda);
    // The engine's current value of a data field; the default knows none.
    virtual bool Valor_Campo(TEnumCampo campo, TValCampo& valor);
    // The two text hooks of the engine-value options: the first makes an empty text "NINGUNO",
    // the second leaves it.
    virtual void Hook_Texto(int n, DString& texto);
};
IVisorAjustes& Visor_Ajustes_Defecto();

struct TEntradaLista {
    double numero = 0;
    DString texto;
};

class IServiciosTracksAjustes {
  public:
    virtual ~IServiciosTracksAjustes() = default;
    // The name, with extension, that the track log would give a flight log of the sample flight.
    virtual bool Nombre_IGC_Muestra(DString& nombre);
    // The name of a category of kind 402 (difficulty) or 403 (activity).
    virtual bool Texto_Categoria(int tipo, int valor, DString& texto);
    virtual void Lista_Categorias(int tipo, std::vector<TEntradaLista>& lista);
    // The colouring choices of tracks.
    virtual void Lista_Colorear(std::vector<TEntradaLista>& lista);
};
void Set_Servicios_Tracks_Ajustes(IServiciosTracksAjustes* s);
IServiciosTracksAjustes& Servicios_Tracks_Ajustes();

struct TProtocoloAjustes {
    DString nombre;
    bool disponible = false;
    std::vector<int> velocidades;
    int velocidad_defecto = 0;
};

class IServiciosPuertosAjustes {
  public:
    virtual ~IServiciosPuertosAjustes() = default;
    virtual void Protocolos(std::vector<TProtocoloAjustes>& lista);
    // Refreshes and gives the serial ports: number and display text.
    virtual void Puertos_Serie(std::vector<TEntradaLista>& lista);
};
void Set_Servicios_Puertos_Ajustes(IServiciosPuertosAjustes* s);
IServiciosPuertosAjustes& Servicios_Puertos_Ajustes();
