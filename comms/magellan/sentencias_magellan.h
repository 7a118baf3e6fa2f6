// The PMGN sentences of Magellan receivers: readers that fill a waypoint, a track point or a route
// from the words of the sentence last read, and writers that append the words after the sentence
// name to the output words. Readers throw TErrorPr (code 1, the raw sentence as detail) on a
// malformed sentence.
#pragma once
#include "comms/gps/mensaje_nmea.h"

class TBaliza;
class TBalizasBase;
class TPuntVol;
class TRuta;

// The time a missing PMGNTRK time stands for: 23 March 1962 23:11:23.
double Tiempo_Sin_Hora_Magellan();

// Common text helpers of the Magellan and MLR sentences.
// The waypoint name as receivers take it: capitals, no byte of 128 or more, at most 6 characters.
DString Nombre_Corto_GPS(const TBaliza& b);
// The integer of characters [a, a + n) of a text; 0 outside it.
int Entero_Trozo_GPS(const char* s, int a, int n);
// Looks the trimmed name up in the receiver's list, without regard to case, and appends a copy to
// the route; a name the receiver did not send throws code 0 with the message.
void Anyade_Baliza_Ruta_GPS(TRuta& ruta, const TBalizasBase& lista, const char* nombre, const char* error,
                            const TMensajeNMEA& m);

void Lee_PMGNWPL(const TMensajeNMEA& m, TBaliza& b);
// The point's time in seconds since 1970.
double Lee_PMGNTRK(const TMensajeNMEA& m, TPuntVol& p);
void Lee_PMGNRTE(const TMensajeNMEA& m, TRuta& ruta, const TBalizasBase& lista, int& num_sentencias,
                 int& num_sentencia, int palabra_nombre);

void Escribe_PMGNWPL(TMensajeNMEA& m, const TBaliza& b);
void Escribe_PMGNTRK(TMensajeNMEA& m, const TPuntVol& p);
void Escribe_PMGNRTE(TMensajeNMEA& m, const TRuta& ruta, int num_sentencias, int num_sentencia);
