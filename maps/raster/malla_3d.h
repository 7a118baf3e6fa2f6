// Textured 3D raster cells: in the textured 3D view (mode3d 2 on an OpenGL context) a cell is not
// blitted but draped over the terrain, a grid of vertices whose heights the view's elevation source
// gives, drawn as triangle strips with the cell's bitmap as texture, optionally shaded by a
// hill-shading bitmap and overlaid with a wire grid.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "graphics/bitmaps/dib_ig.h"
#include "maps/raster/celdas.h"

struct TMatriz3;

// The largest grid drawn, in vertices each way.
constexpr int kMaxRejilla3D = 128;

// The hill-shading filter of the elevation models: makes into destino the shaded bitmap of a 16-bit
// height grid with the shading value the elevation source gave. Until it is installed cells are
// drawn unshaded.
using FuncionSombreaTerreno = bool (*)(const TDibIG& alturas, TDibIG& destino, int sombreado);
void Set_Sombreado_Terreno(FuncionSombreaTerreno f);
bool Hay_Sombreado_Terreno();

// Brings the cell's terrain up to date for its bitmap: asks the elevation source again when the
// heights are missing, expired or made for another bitmap size (and when shading is wanted but the
// shaded bitmap is missing). transformacion maps cell pixels to full-resolution image pixels (null:
// the identity). True when the cell holds heights afterwards.
bool Actualiza_Terreno_Celda(TCeldaRaster_BASE& celda, TParamsSubTDib& params, const TMatriz3* transformacion,
                             const TDibIG& dib);

// Replaces the cell's shaded bitmap by the filter's over its heights.
void Sombrea_Terreno_Celda(TCeldaRaster_BASE& celda, int sombreado);

// Draws the mesh of the cell's bitmap under the piece (cell pixels) through the context's OpenGL
// driver. factor is that of a coarser cell drawn in place of a finer one (0: the cell at its own
// level). False when the context is not OpenGL, the bitmap is missing or the grid is larger than
// 128 x 128.
bool Dibuja_Malla_Celda(TCeldaRaster_BASE& celda, TParamsSubTDib& params, const TRectIG& pieza, TDibIG* dib,
                        const TMatriz3* transformacion, int factor);
