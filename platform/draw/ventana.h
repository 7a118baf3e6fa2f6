// Windows of the drawing layer. The headless back-end gives each window a 16-bit RGB565 memory
// surface with one context on it: what is painted to the window's context lands there.
#pragma once
#include <cstdint>

#include "platform/draw/superficie.h"

namespace plat {

class TVentana;

// A headless window of the given client size; null when the surface cannot be made.
TVentana* Ventana_Crea_Headless(int ancho, int alto);
void Ventana_Borra(TVentana* v);
// The window's context: the same object on every call while the window lives.
TContexto* Ventana_Contexto(TVentana* v);
// Gives the context back (the window keeps it).
void Ventana_Suelta_Contexto(TVentana* v, TContexto* dc);
bool Ventana_Tamano(const TVentana* v, int& ancho, int& alto);
// Pixels of the window's surface, top row first, and the row length in pixels.
const uint16_t* Ventana_Pixels(const TVentana* v, int* stride);

}  // namespace plat
