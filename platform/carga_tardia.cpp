/*
 * Resolves whole libraries into tables of function pointers. Each accessor builds its table in a
 * function static, so the first call loads the library and looks up every listed name, later calls
 * only return it, and concurrent first calls wait for the one that is building. The libraries are
 * not closed here, so the pointers stay usable after the accessor returns.
 */
#include "platform/carga_tardia.h"

#include "platform/carga_tardia_fuentes.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace plat {

void* Carga_Tardia(const char* nombre) {
    void* h = dlopen(nombre, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = dlerror();
        std::fprintf(stderr, "error: %s cannot be loaded: %s\n", nombre, e ? e : "");
        // _Exit runs no exit handlers or static destructors, so the process ends at once, even
        // halfway through building a table.
        std::_Exit(1);
    }
    return h;
}

void* Funcion_Tardia(void* libreria, const char* libreria_nombre, const char* funcion) {
    void* f = dlsym(libreria, funcion);
    if (!f) {
        std::fprintf(stderr, "error: %s has no %s\n", libreria_nombre, funcion);
        std::_Exit(1);
    }
    return f;
}

const TFuncionesSdl& Sdl() {
    static const TFuncionesSdl t = [] {
        constexpr const char* kNombre = "libSDL2-2.0.so.0";
        void* h = Carga_Tardia(kNombre);
        TFuncionesSdl r{};
// Applied to each name in the list: CreateWindow becomes a lookup of SDL_CreateWindow, cast to
// that field's own type. A listed name that the library lacks ends the process even if nothing
// would call it.
#define QUORV_BUSCA_SDL(n) r.SDL_##n = reinterpret_cast<decltype(r.SDL_##n)>(Funcion_Tardia(h, kNombre, "SDL_" #n));
        QUORV_FUNCIONES_SDL(QUORV_BUSCA_SDL)
#undef QUORV_BUSCA_SDL
        return r;
    }();
    return t;
}

const TFuncionesCurl& Curl() {
    static const TFuncionesCurl t = [] {
        constexpr const char* kNombre = "libcurl.so.4";
        void* h = Carga_Tardia(kNombre);
        TFuncionesCurl r{};
#define QUORV_BUSCA_CURL(n) r.curl_##n = reinterpret_cast<decltype(r.curl_##n)>(Funcion_Tardia(h, kNombre, "curl_" #n));
        QUORV_FUNCIONES_CURL(QUORV_BUSCA_CURL)
#undef QUORV_BUSCA_CURL
        return r;
    }();
    return t;
}

const TFuncionesFreeType& FreeType() {
    static const TFuncionesFreeType t = [] {
        constexpr const char* kNombre = "libfreetype.so.6";
        void* h = Carga_Tardia(kNombre);
        TFuncionesFreeType r{};
#define QUORV_BUSCA_FREETYPE(n) r.FT_##n = reinterpret_cast<decltype(r.FT_##n)>(Funcion_Tardia(h, kNombre, "FT_" #n));
        QUORV_FUNCIONES_FREETYPE(QUORV_BUSCA_FREETYPE)
#undef QUORV_BUSCA_FREETYPE
        return r;
    }();
    return t;
}

const TFuncionesFontconfig& Fontconfig() {
    static const TFuncionesFontconfig t = [] {
        constexpr const char* kNombre = "libfontconfig.so.1";
        void* h = Carga_Tardia(kNombre);
        TFuncionesFontconfig r{};
// Fontconfig names have no underscore after the prefix, unlike those of the other three libraries.
#define QUORV_BUSCA_FONTCONFIG(n) r.Fc##n = reinterpret_cast<decltype(r.Fc##n)>(Funcion_Tardia(h, kNombre, "Fc" #n));
        QUORV_FUNCIONES_FONTCONFIG(QUORV_BUSCA_FONTCONFIG)
#undef QUORV_BUSCA_FONTCONFIG
        return r;
    }();
    return t;
}

}  // namespace plat
