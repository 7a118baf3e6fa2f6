// Start and release of the maps subsystem: the global cell cache, the web-map disk cache, the raster
// sources the picture reader creates by file kind (own format, tiled rasters, the cached source) and
// the elevation tile decoder as its DEM9 reader.
#pragma once

void Mapas_Inicia();
void Mapas_Libera();
