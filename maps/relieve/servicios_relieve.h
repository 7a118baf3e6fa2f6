// Start and release of the elevation models' services in the hooks the layers below declare: the
// relief map element of elevation layers and files, the hill shading of textured 3D cells, the
// reload of the hypsometric colours and the colouring of DEM9 tiles. The engine's start-up calls
// it right after Mapas_Inicia, and the inspection command beside it.
#pragma once

void Instala_Servicios_Relieve();
void Retira_Servicios_Relieve();
