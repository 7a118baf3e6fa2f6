// The executor of message 17698 "WM_QUORVGPS_API" as far as it goes without the map viewer: what
// the viewer's stand-in answers through the channel and the data hub. First parameter 2 lets
// external positions in; 15 reads a request from the transport in the second parameter and runs it
// by its command; any other value is a request made inside the process, whose second parameter is
// a heap DString with its parameters, owned (and freed) here.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

class IDatosEngine;

constexpr uint32_t WM_QUORVGPS_API = 17698;
// First parameters of the message.
constexpr intptr_t kApiPosiciones = 2;
constexpr intptr_t kApiTransporte = 15;
constexpr intptr_t kApiAbreFichero = 6;
// The highest transport a request may name: queue pairs 0 to 1000.
constexpr intptr_t kMaxTransporteApi = 1003;

struct TEstadoAPI {
    // External NMEA positions are taken only while set.
    bool posiciones = true;
};

// One request; datos may be null (no hub: its commands answer as an empty hub does).
void Ejecuta_Mensaje_API(IDatosEngine* datos, TEstadoAPI& estado, uint32_t codigo, intptr_t palabra);

// The number of a request's parameters: the text before the first comma, the whole text when it
// has none or begins with one.
DString Numero_Orden_API(const DString& texto);
// The text request "F" by its number; true when the map needs a repaint after it (6 and 7).
bool Texto_F_API(IDatosEngine& datos, const DString& parametros, DString& respuesta);
// The hub, or without one the answers of an empty hub.
IDatosEngine& Datos_API(IDatosEngine* datos);
