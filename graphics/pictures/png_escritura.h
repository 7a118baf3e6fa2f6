// PNG writing of the graphics library (libpng): the format the image plug-in writes, for the
// pictures the program saves itself while no plug-in that writes PNG is loaded.
#pragma once
#include "base/strings/dstring.h"

class TDibIG;

// Writes the bitmap as an 8-bit RGB PNG, top row first; false with the reason in error.
bool Guarda_PNG(const TDibIG& dib, const char* nombre, DString* error);
