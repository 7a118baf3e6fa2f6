// Start and release of the maps subsystem: the global cell cache, the raster sources the picture
// reader creates by file kind, and the elevation tile decoder as its DEM9 reader.
#pragma once

void Mapas_Inicia();
void Mapas_Libera();
