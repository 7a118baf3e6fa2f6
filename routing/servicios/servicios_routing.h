// The routing library's start and release: the vector maps' routing-section reader, the map sets'
// router, the moving map's on-road router (leg search and itinerary detail) and the next
// manoeuvres of a followed route. Called after the vector maps' services at start-up and after the
// engine has closed.
#pragma once

void Instala_Servicios_Routing();
void Retira_Servicios_Routing();
