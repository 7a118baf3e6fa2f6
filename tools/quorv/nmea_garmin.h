// The Garmin binary stream of quorv nmea decode.
#pragma once
#include <istream>
#include <string>

#include "comms/gps/datos_gps.h"

using FuncionLineaFijo = void (*)(const DString& tipo, const TDatosGPSActual& f, std::string& out);
// One line through the function for every PVT record of the stream; 0 on success.
int Decode_Garmin(std::istream& in, FuncionLineaFijo linea);
