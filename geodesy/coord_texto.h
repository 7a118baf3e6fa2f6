// Text forms of positions: the degree modes, the IGC position, and the reader of degree texts.
// The display texts, the UTM texts and the words of the native text files are members of the point
// classes (punto_coord.h).
#pragma once
#include "base/strings/dstring.h"

// A degree text such as 41º 07' 24.4"N, 41.5N or 3.5W: its angle (negative for S and W) and whether
// it is a latitude (an N or an S). False, with the message in error, when it has no N, S, E or W.
bool Lee_Grados_Texto(const char* texto, bool& es_latitud, double& angulo, DString& error);
