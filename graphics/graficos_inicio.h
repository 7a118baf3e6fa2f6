// Start and release of the graphics library's global objects, after the base library's.
#pragma once

// The default colour cycle from the settings, the texture deletion queue, the OpenGL text font
// maker and the icon cache.
void Graficos_Inicia();
// The icon cache goes first (its pictures may hold textures), then the texture queue.
void Graficos_Libera();
