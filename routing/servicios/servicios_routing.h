// The routing library's start and release: the vector maps' routing-section reader and the map
// sets' router. Called after
// the vector maps' services at start-up and after the engine has closed.
#pragma once

void Instala_Servicios_Routing();
void Retira_Servicios_Routing();
