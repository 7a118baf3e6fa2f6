// Drawing calls on the contexts of the drawing layer: device capabilities of the virtual screen,
// the pen's raster operation, one-pixel lines and block copies between contexts.
#pragma once
#include <cstdint>

#include "platform/draw/superficie.h"

namespace plat {

// Capability indices of Contexto_Capacidad.
constexpr int CAP_TECNOLOGIA = 2;
constexpr int CAP_ANCHO = 8;
constexpr int CAP_ALTO = 10;
constexpr int CAP_BITS = 12;
constexpr int CAP_PPP_X = 88;
constexpr int CAP_PPP_Y = 90;
constexpr int TECNOLOGIA_PANTALLA = 1;
constexpr int TECNOLOGIA_IMPRESORA = 2;

// The virtual screen: 800 x 480 pixels at 96 dots per inch unless set.
void Pon_Tamano_Pantalla(int ancho, int alto);
void Pon_PPP_Pantalla(int ppp);
// A context answers for its surface (a memory or window context) or the screen.
int Contexto_Capacidad(TContexto* dc, int cap);

// Raster operations of the pen.
constexpr int ROP2_NOT_XOR_PEN = 10;
constexpr int ROP2_COPY_PEN = 13;
// Returns the previous operation; 0 for a null context.
int Contexto_Pon_ROP2(TContexto* dc, int rop);

// The current point, and a one-pixel line from it to (x, y), the end excluded, in the colour
// (red in the low byte) combined with the raster operation. False when the context has no surface.
void Contexto_MoveTo(TContexto* dc, int x, int y);
bool Contexto_LineTo(TContexto* dc, int x, int y, uint32_t color);

// Copies w x h pixels from (sx, sy) of the source's surface to (x, y) of the destination's,
// cut to both surfaces. Depths 16, 24 and 32 (RGB565 for 16). False when either context has no
// surface, when the depths cannot be converted, or for a negative size.
bool Contexto_Copia_Bloque(TContexto* destino, int x, int y, int w, int h, TContexto* origen, int sx, int sy);

}  // namespace plat
