// Start and release of the tracks subsystem's engine-wide state: the skipped marker of the line
// placing, and the hooks of the exchange formats, the data plug-ins and the live-track clock.
#pragma once

void Tracks_Inicia();
void Tracks_Libera();
