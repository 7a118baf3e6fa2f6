// Libraries of the window, the sound and the web, loaded when the process first uses them, as the
// engine loads its plug-ins: a command that never opens a window, plays a sound or fetches a page
// maps none of them (SDL2 and libcurl alone bring some seventy more). Each table's entries take
// their types from the library's own declarations, so a call through them is checked as a direct
// call would be.
#pragma once
#include <SDL.h>
#include <SDL_syswm.h>
#include <curl/curl.h>

namespace plat {

// The library of that name, loaded once; one that cannot be loaded ends the process with its name
// and the loader's reason, as a missing library ended it at start before.
void* Carga_Tardia(const char* nombre);
// The function of that name in a library of Carga_Tardia; a missing one ends the process the same way.
void* Funcion_Tardia(void* libreria, const char* libreria_nombre, const char* funcion);

#define QUORV_FUNCIONES_SDL(X)                                                                          \
    X(CloseAudioDevice) X(CreateRGBSurfaceWithFormatFrom) X(CreateWindow) X(DestroyWindow)              \
    X(DisableScreenSaver) X(EnableScreenSaver) X(FreeSurface) X(FreeWAV) X(GetClipboardText)           \
    X(GetCurrentAudioDriver) X(GetDesktopDisplayMode) X(GetDisplayDPI) X(GetError) X(GetQueuedAudioSize) \
    X(GetWindowDisplayIndex) X(GetWindowID) X(GetWindowSizeInPixels) X(GetWindowSurface)               \
    X(GetWindowWMInfo) X(HideWindow) X(InitSubSystem) X(LoadWAV_RW) X(MinimizeWindow)                 \
    X(MixAudioFormat) X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(QueueAudio)               \
    X(QuitSubSystem) X(RWFromFile) X(RaiseWindow) X(SetClipboardText) X(SetHint) X(SetHintWithPriority) \
    X(SetWindowAlwaysOnTop) X(SetWindowBordered) X(SetWindowFullscreen) X(SetWindowPosition)           \
    X(SetWindowSize)                                                                                   \
    X(ShowMessageBox) X(ShowSimpleMessageBox) X(ShowWindow) X(UpdateWindowSurface) X(UpdateWindowSurfaceRects) X(UpperBlit) X(free)

#define QUORV_FUNCIONES_CURL(X)                                                                     \
    X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_setopt) X(easy_strerror) X(global_init)      \
    X(multi_add_handle) X(multi_cleanup) X(multi_info_read) X(multi_init) X(multi_perform)            \
    X(multi_poll) X(multi_remove_handle) X(slist_append) X(slist_free_all)

// SDL2's functions under their own names: Sdl().SDL_CreateWindow(...).
struct TFuncionesSdl {
#define QUORV_CAMPO_SDL(n) decltype(&::SDL_##n) SDL_##n;
    QUORV_FUNCIONES_SDL(QUORV_CAMPO_SDL)
#undef QUORV_CAMPO_SDL
};
const TFuncionesSdl& Sdl();

// libcurl's functions under their own names: Curl().curl_easy_init().
struct TFuncionesCurl {
#define QUORV_CAMPO_CURL(n) decltype(&::curl_##n) curl_##n;
    QUORV_FUNCIONES_CURL(QUORV_CAMPO_CURL)
#undef QUORV_CAMPO_CURL
};
const TFuncionesCurl& Curl();

}  // namespace plat
