// GIF87a/GIF89a decoder: every image of the file is decoded into the bitmap in turn (so it ends with
// the last one), top-down, in 1, 4 or 8 bits by the size of the active colour table. Transparency
// and delays are read but not applied.
#pragma once
#include "base/strings/dstring.h"

class TDibIG;

bool Lee_Fichero_GIF(const char* nombre, TDibIG& dib, DString* error);
