// GIF87a/GIF89a decoder: every image of the file is decoded into the bitmap in turn (so it ends with
// the last one), top-down, in 1, 4 or 8 bits by the size of the active colour table. Transparency
// and delays are read but not applied.
#pragma once
#include "base/strings/dstring.h"

class TDibIG;

bool Lee_Fichero_GIF(const char* nombre, TDibIG& dib, DString* error);
// The logical screen of a GIF file: width, height and the bits of its global colour table (8 without
// one); false when the file does not begin as a GIF.
bool Lee_Cabecera_GIF(const char* nombre, int& ancho, int& alto, int& bits);
