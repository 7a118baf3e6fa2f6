#include "platform/pantalla.h"

#include <SDL.h>
#include "platform/carga_tardia.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<bool> g_mantenida{false};
}

void Mantiene_Pantalla_Encendida(bool encendida) {
    // The hint carries the wish to a video subsystem started later; a running one is told at once.
    plat::Sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, encendida ? "0" : "1");
    if (encendida)
        plat::Sdl().SDL_DisableScreenSaver();
    else
        plat::Sdl().SDL_EnableScreenSaver();
    g_mantenida = encendida;
}

bool Pantalla_Mantenida() {
    return g_mantenida;
}

}  // namespace plat
