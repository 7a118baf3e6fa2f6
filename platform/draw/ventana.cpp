/*
 * Makes windows of two kinds behind one handle: a headless one, drawn in memory as a 16-bit
 * section surface with its own context, and a desktop one, an SDL window. The two creation
 * functions decide the kind, and later calls tell them apart by which members are set. Desktop
 * windows share one video connection, opened with the first of them; a lock guards it and the
 * count of open windows, and Ventanas_Libera closes it only once that count is back to zero.
 */
#include "platform/draw/ventana.h"

#include <SDL.h>
#include "platform/carga_tardia.h"
#include <SDL_syswm.h>

#include <mutex>
#include <new>
#include <string>

#include "platform/draw/superficie_interna.h"
#include "platform/draw/ventana_sdl.h"

namespace plat {

class TVentana {
  public:
    // Headless: the memory surface and its context.
    TSuperficie* superficie = nullptr;
    TContexto* dc = nullptr;
    // Desktop: the window system's window.
    SDL_Window* sdl = nullptr;
};

namespace {

thread_local std::string t_error;

// The connection to the window system is opened with the first desktop window and kept until
// Ventanas_Libera: windows come and go (pages, dialogs) without reconnecting, and EGL displays made
// on the connection stay valid.
std::mutex g_video_lock;
bool g_video = false;
int g_ventanas = 0;

// The caller holds g_video_lock. The hints have to be set before the subsystem starts, which is
// when SDL reads them; after a failure g_video stays false, so the next window tries again.
bool Inicia_Video() {
    if (g_video) return true;
    // The program keeps its own signal handling; interrupts are not turned into quit events.
    plat::Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // EGL is given X11 windows; SDL_VIDEODRIVER in the environment still chooses another system.
    plat::Sdl().SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
    if (plat::Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        t_error = "no window system: ";
        t_error += plat::Sdl().SDL_GetError();
        return false;
    }
    g_video = true;
    return true;
}

}  // namespace

TVentana* Ventana_Crea_Headless(int ancho, int alto) {
    if (ancho < 1 || alto < 1) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    TInfoDib info;
    info.cab.ancho = ancho;
    // Negative for top-down rows, so that the first pixel Ventana_Pixels gives is the top left
    // one.
    info.cab.alto = -alto;
    info.cab.bits = 16;
    info.cab.compresion = COMPRESION_BITFIELDS;
    info.colores[0] = 0xF800;
    info.colores[1] = 0x07E0;
    info.colores[2] = 0x001F;
    auto* v = new (std::nothrow) TVentana;
    if (!v) {
        Error_Pon(ERROR_SIN_MEMORIA);
        return nullptr;
    }
    v->superficie = Superficie_Crea_Seccion(nullptr, info, 0, nullptr);
    v->dc = v->superficie ? Contexto_Crea_Compatible(nullptr) : nullptr;
    // One test covers both failures, since dc stays null without a surface.
    if (!v->dc) {
        if (v->superficie) Superficie_Borra(v->superficie);
        delete v;
        return nullptr;
    }
    v->dc->bits = 16;
    Contexto_Selecciona(v->dc, v->superficie);
    v->dc->ventana = v;
    return v;
}

TVentana* Ventana_Crea(const char* titulo, int ancho, int alto) {
    t_error.clear();
    if (ancho < 1 || alto < 1) {
        t_error = "window size out of range";
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    auto* v = new (std::nothrow) TVentana;
    if (!v) {
        t_error = "out of memory";
        Error_Pon(ERROR_SIN_MEMORIA);
        return nullptr;
    }
    std::lock_guard<std::mutex> l(g_video_lock);
    if (!Inicia_Video()) {
        delete v;
        return nullptr;
    }
    v->sdl = plat::Sdl().SDL_CreateWindow(titulo ? titulo : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, ancho,
                              alto, SDL_WINDOW_SHOWN);
    if (!v->sdl) {
        t_error = "the window cannot be made: ";
        t_error += plat::Sdl().SDL_GetError();
        delete v;
        return nullptr;
    }
    ++g_ventanas;
    return v;
}

bool Ventanas_Libera() {
    std::lock_guard<std::mutex> l(g_video_lock);
    if (g_ventanas > 0) return false;
    if (g_video) plat::Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_video = false;
    return true;
}

// The text is the calling thread's own, and the pointer should not be kept past its next
// Ventana_Crea, which clears the string.
const char* Ventana_Error() {
    return t_error.c_str();
}

void Ventana_Borra(TVentana* v) {
    if (!v) return;
    if (v->sdl) {
        std::lock_guard<std::mutex> l(g_video_lock);
        plat::Sdl().SDL_DestroyWindow(v->sdl);
        --g_ventanas;
    } else {
        // The context and surface point at each other. Both links are cut by hand first, because
        // Superficie_Borra refuses a surface still selected into a context.
        v->dc->ventana = nullptr;
        v->dc->sel = nullptr;
        v->superficie->en = nullptr;
        Contexto_Borra(v->dc);
        Superficie_Borra(v->superficie);
    }
    delete v;
}

// Null for a desktop window too, as it has no memory context.
TContexto* Ventana_Contexto(TVentana* v) {
    return v ? v->dc : nullptr;
}

void Ventana_Suelta_Contexto(TVentana*, TContexto*) {}

bool Ventana_Tamano(const TVentana* v, int& ancho, int& alto) {
    if (!v) return false;
    if (v->sdl) {
        plat::Sdl().SDL_GetWindowSizeInPixels(v->sdl, &ancho, &alto);
        return true;
    }
    ancho = v->superficie->ancho;
    // Stored negative for its top-down rows, hence the sign.
    alto = -v->superficie->alto;
    return true;
}

bool Ventana_Nativa(const TVentana* v, TVentanaNativa& n) {
    n = TVentanaNativa();
    if (!v || !v->sdl) return false;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks the version in the record, so it has to be filled in first.
    SDL_VERSION(&info.version);
    if (!plat::Sdl().SDL_GetWindowWMInfo(v->sdl, &info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        n.sistema = SISTEMA_VENTANAS_X11;
        n.display = info.info.x11.display;
        n.ventana = static_cast<uintptr_t>(info.info.x11.window);
        return true;
    }
#endif
    return false;
}

SDL_Window* Ventana_SDL(const TVentana* v) { return v ? v->sdl : nullptr; }

const uint16_t* Ventana_Pixels(const TVentana* v, int* stride) {
    if (!v || !v->superficie) return nullptr;
    // Counted in pixels, not bytes: a width of 5 takes 12 bytes, padded to whole 32-bit words, and
    // gives 6.
    if (stride) *stride = v->superficie->bytes_fila / 2;
    return reinterpret_cast<const uint16_t*>(v->superficie->pixels);
}

}  // namespace plat
