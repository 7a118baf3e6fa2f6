// The address index's services: the vector maps' index reader, the candidate order, the road
// magnet's street with its house number and the viewer's address search. Installed and removed
// with the routing services.
#pragma once

void Instala_Servicios_Geocodes();
void Retira_Servicios_Geocodes();
