// The MLR receivers' sentences (WPL waypoints and track points, RTE routes) and the two operations
// of the binary MLR mode: decoding a binary position and readying the port. Readers throw TErrorPr
// (code 1, the raw sentence as detail) on a malformed sentence.
#pragma once
#include <cstdint>

#include "comms/gps/mensaje_nmea.h"

class TBaliza;
class TBalizasBase;
class TPuntVol;
class TRuta;
class TPuertoCom;

void Lee_WPL_MLR(const TMensajeNMEA& m, TBaliza& b);
void Lee_Punto_MLR(const TMensajeNMEA& m, TPuntVol& p, int& numero);
void Lee_RTE_MLR(const TMensajeNMEA& m, TRuta& ruta, const TBalizasBase& lista, int& num_sentencias,
                 int& num_sentencia);

void Escribe_WPL_MLR(TMensajeNMEA& m, const TBaliza& b);
void Escribe_Baliza_MLR(TMensajeNMEA& m, const TBaliza& b);
void Escribe_RTE_MLR(TMensajeNMEA& m, const TRuta& ruta, int num_sentencias, int indice);

// Longitude and latitude as fractions of 2^31 half-turns, altitude as three big-endian bytes in
// tenths of a metre (negative when bit 3 of the first byte is set).
void Lee_Posicion_MLR(TPuntoCoord& p, int32_t lon, int32_t lat, const uint8_t altura[3]);
// Reopens the port at the rate (when not 4800) with DTR on, purges it and empties its buffer.
void Prepara_Puerto_MLR(TPuertoCom& puerto, int baudios, uint32_t& milisegundos);
