#include "platform/pantalla.h"

#include <SDL.h>

#include <atomic>

namespace plat {

namespace {
std::atomic<bool> g_mantenida{false};
}

void Mantiene_Pantalla_Encendida(bool encendida) {
    // The hint carries the wish to a video subsystem started later; a running one is told at once.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, encendida ? "0" : "1");
    if (encendida)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    g_mantenida = encendida;
}

bool Pantalla_Mantenida() {
    return g_mantenida;
}

}  // namespace plat
