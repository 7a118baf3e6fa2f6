// Windows of the drawing layer, of two kinds behind one handle:
// - headless: a 16-bit RGB565 memory surface with one context on it; what is painted to the
//   window's context lands there;
// - desktop: a real window of the window system (through SDL2), which OpenGL ES renders to through
//   EGL. It has no memory context: its messages and the presentation of frames that are not drawn
//   with OpenGL belong to the window's message loop.
#pragma once
#include <cstdint>

#include "platform/draw/superficie.h"

namespace plat {

class TVentana;

// Window systems a native window belongs to.
constexpr int32_t SISTEMA_VENTANAS_NINGUNO = 0;
constexpr int32_t SISTEMA_VENTANAS_X11 = 1;

// What a window is to its window system: what EGL needs to render to it.
struct TVentanaNativa {
    int32_t sistema = SISTEMA_VENTANAS_NINGUNO;
    void* display = nullptr;  // X11: the connection (Display*), owned by the window layer
    uintptr_t ventana = 0;    // X11: the window id
};

// A headless window of the given client size; null when the surface cannot be made.
TVentana* Ventana_Crea_Headless(int ancho, int alto);
// A desktop window of the given client size with a UTF-8 title, shown. Null when no window system
// can be reached or the window cannot be made; Ventana_Error tells why.
TVentana* Ventana_Crea(const char* titulo, int ancho, int alto);
// Why the last failed Ventana_Crea of this thread failed ("" when none did).
const char* Ventana_Error();
// Closes the connection to the window system that the first desktop window opened (the program's
// shut-down calls it). Refused (false) while a desktop window lives; the next window opens it again.
bool Ventanas_Libera();
// Destroys either kind. Whatever renders to a desktop window (an EGL surface) must be released first.
void Ventana_Borra(TVentana* v);

// The window's context: the same object on every call while the window lives; null for a desktop
// window.
TContexto* Ventana_Contexto(TVentana* v);
// Gives the context back (the window keeps it).
void Ventana_Suelta_Contexto(TVentana* v, TContexto* dc);
// The client size in pixels.
bool Ventana_Tamano(const TVentana* v, int& ancho, int& alto);
// The native window; false for a headless window and for a window system EGL is not used with here.
bool Ventana_Nativa(const TVentana* v, TVentanaNativa& n);
// Pixels of a headless window's surface, top row first, and the row length in pixels; null for a
// desktop window.
const uint16_t* Ventana_Pixels(const TVentana* v, int* stride);

}  // namespace plat
