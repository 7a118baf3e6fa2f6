// What the settings pages show of the tracks: the flight-log name preview, the category names and
// lists, and the colouring choices. The engine installs them once the tracks are started.
#pragma once

void Instala_Ajustes_Tracks();
void Retira_Ajustes_Tracks();
