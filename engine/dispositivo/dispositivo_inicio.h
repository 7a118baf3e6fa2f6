// Start and release of the engine's device wrappers: the hooks that lower libraries reach them by
// (the shell library's presence for the plug-in host, the display's state for the map view's
// repaint) installed, and at release the backlight request dropped and the shell binding freed.
#pragma once

void Dispositivo_Inicia();
void Dispositivo_Libera();
