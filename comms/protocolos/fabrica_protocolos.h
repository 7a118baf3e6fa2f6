// The protocols of this library by their place in the protocol catalogue: 2 MLR, 3 Magellan, 6 APRS, 7 MLR in
// its NMEA mode.
// Null for a place this library does not fill.
#pragma once

class TProtocolo;

constexpr int kIndiceProtocoloMLR = 2;
constexpr int kIndiceProtocoloMagellan = 3;
constexpr int kIndiceProtocoloAPRS = 6;
constexpr int kIndiceProtocoloMLR_Nmea = 7;

TProtocolo* Nuevo_Protocolo_Por_Indice(int indice);
