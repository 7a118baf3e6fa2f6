// Reading a zone of one level: the cells it covers are found or queued in the cell cache and each
// cell's part is painted onto the drawing context or into the destination bitmap; a cell not ready
// yet is replaced by a piece of a ready coarser cell or by the error tile, with a loading bar.
#pragma once
#include "base/geometry/rect_ig.h"
#include "graphics/bitmaps/dib_ig.h"
#include "maps/raster/celdas.h"

class IDC;

// The zone is in level pixels (left, top, right, bottom).
bool Lee_Zona_Nivel(TLevelRaster_BASE* nivel, const double zona[4], const TRectIG& destino, TParamsSubTDib& params);

// A ready cell of a coarser level that covers the cell, with its factor (2, 4, 8, ...).
TCeldaRaster_GENERAL* Busca_Celda_Padre(TLevelRaster_BASE* nivel, int fila, int columna, TParamsSubTDib& params,
                                        int& factor, TBlockerCelda& bloqueo);

// The loading bar over a destination piece, and the cell's status text above it.
void Pinta_Barra_Carga(bool barras, IDC& dc, const TRectIG& r, float progreso, const DString& texto);
