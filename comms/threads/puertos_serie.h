// The device's serial ports as the connection settings and the automatic port search see them: one
// global list of descriptions, rebuilt on demand from the registry's built-in serial drivers and its
// active drivers. On Linux the active drivers are the ports of the serial name map (the settings
// section "LinuxSerial", ZELNOR_COM<n>, the devices present), each named by its device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TDescPuertoSerie {
  public:
    // Number, name, and the friendly name of the port's built-in driver key (empty when none).
    explicit TDescPuertoSerie(int32_t puerto);
    // The name, ": " and the friendly name.
    DString Texto() const;

    int32_t puerto;
    DString nombre;
    DString nombre_amigable;
};

// One active driver: its values "Name", "PnpId" and "Key", each with whether it could be read.
struct TDriverActivo {
    std::string nombre, pnp_id, clave;
    bool hay_nombre = false, hay_pnp_id = false, hay_clave = false;
};
// The active drivers; false when "Drivers\Active" does not open. Tests install their own.
using FuncionDriversActivos = bool (*)(std::vector<TDriverActivo>& drivers);
void Set_Drivers_Activos(FuncionDriversActivos f);  // null: the serial name map

using TListaPuertosSerie = VectorP<TDescPuertoSerie>;
// The engine's one list (empty until the first rebuild).
TListaPuertosSerie& Puertos_Serie();

void Actualiza_Puertos_Serie(TListaPuertosSerie& lista);
void Nombre_Puerto_Serie(TListaPuertosSerie& lista, int32_t puerto, DString& texto);
int32_t Puerto_Serie_Valido(TListaPuertosSerie& lista, int32_t puerto);
int32_t Siguiente_Puerto_Serie(TListaPuertosSerie& lista, int32_t puerto);
