// Pixels of the surface selected into a memory context, read and written as colours, and block
// copies between contexts. Colours are 0x00BBGGRR (red in the low byte). Coordinates run from the
// top-left corner whatever the row order of the surface.
//
// Pixel layouts: 16 and 32 bits with bit fields follow their masks; 16 bits without them are 5-5-5,
// 32 bits without them blue, green, red, unused; 24 bits blue, green, red; 1 to 8 bits index the
// surface's palette (the nearest entry is written). A context-compatible surface of 16 bits is 5-6-5,
// of 32 bits blue, green, red, unused, of 1 bit black and white. Channels narrower than 8 bits read
// back with their bits repeated, so that full intensity reads as 255.
#pragma once
#include <cstdint>

#include "platform/draw/superficie.h"

namespace plat {

constexpr uint32_t COLOR_INVALIDO = 0xFFFFFFFFu;

// The colour of a pixel; COLOR_INVALIDO outside the surface or without one selected.
uint32_t Contexto_Lee_Pixel(TContexto* dc, int x, int y);
// Writes the nearest colour the surface can hold and returns it; COLOR_INVALIDO as above.
uint32_t Contexto_Pon_Pixel(TContexto* dc, int x, int y, uint32_t color);
// Copies a block of pixels from the source context's surface to the destination's, converting the
// layouts; the block is clipped to both surfaces, and may overlap itself within one surface. False
// when either context has no surface of ours selected.
bool Contexto_Copia_Bloque(TContexto* destino, int x, int y, int ancho, int alto, TContexto* origen, int xo,
                           int yo);

}  // namespace plat
