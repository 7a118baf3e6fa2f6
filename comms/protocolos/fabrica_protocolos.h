// The protocols of this library by their place in the protocol catalogue: 3 Magellan, 6 APRS.
// Null for a place this library does not fill.
#pragma once

class TProtocolo;

constexpr int kIndiceProtocoloMagellan = 3;
constexpr int kIndiceProtocoloAPRS = 6;

TProtocolo* Nuevo_Protocolo_Por_Indice(int indice);
