// The SDL window behind a desktop window of the drawing layer, for the window layer above it.
#pragma once

struct SDL_Window;

namespace plat {

class TVentana;

// Null for a headless window.
SDL_Window* Ventana_SDL(const TVentana* v);

}  // namespace plat
