// PNG writing of the graphics library (libpng): the format the image plug-in writes, for the
// pictures the program saves itself while no plug-in that writes PNG is loaded, and for the build's
// own pictures.
#pragma once
#include <cstdint>
#include <functional>

#include "base/strings/dstring.h"

class TDibIG;

// Writes a w x h PNG of 8-bit RGB pixels, or RGBA when alfa, top row first: fila(y) gives the
// w * 3 (or w * 4) bytes of row y, valid until the next call. False with the reason in error, and
// no file left behind.
bool Escribe_PNG_Filas(const char* nombre, int w, int h, bool alfa, const std::function<const uint8_t*(int)>& fila,
                       DString* error);

// Writes the bitmap as an 8-bit RGB PNG, top row first; false with the reason in error.
bool Guarda_PNG(const TDibIG& dib, const char* nombre, DString* error);
