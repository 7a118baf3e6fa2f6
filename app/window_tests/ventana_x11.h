// The window tests' view of the X server: a top-level window found by its title and its pixels
// read back as RGB565. Included last: Xlib's macros (None, True, ...) clash with other headers.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The top-level window with that title, depth first; 0 when none.
inline Window Busca(Display* d, Window w, const char* titulo) {
    char* nombre = nullptr;
    if (XFetchName(d, w, &nombre) && nombre) {
        const bool igual = std::strcmp(nombre, titulo) == 0;
        XFree(nombre);
        if (igual) return w;
    }
    Window raiz, padre, *hijos = nullptr;
    unsigned n = 0;
    Window hallada = 0;
    if (XQueryTree(d, w, &raiz, &padre, &hijos, &n)) {
        for (unsigned i = 0; i < n && !hallada; ++i) hallada = Busca(d, hijos[i], titulo);
        if (hijos) XFree(hijos);
    }
    return hallada;
}

// The window's pixels as RGB565, top row first.
inline bool Lee_Ventana(Display* d, Window w, std::vector<uint16_t>& px, int& ancho, int& alto) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return false;
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return false;
    ancho = a.width;
    alto = a.height;
    px.resize(static_cast<size_t>(ancho) * alto);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            px[static_cast<size_t>(y) * ancho + x] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        }
    XDestroyImage(img);
    return true;
}

// Windows come and go while SDL sets its own up: errors about them are not the test's.
inline int Ignora_Error(Display*, XErrorEvent*) {
    return 0;
}
