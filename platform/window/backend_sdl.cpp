// The SDL2 back-end: a desktop window of the drawing layer. Frames reach it as an RGB565 surface
// blitted to the window; the left button is the stylus (SDL turns touches into left-button events),
// the right and middle buttons the secondary kinds; a wheel notch is one WHEEL_DELTA; no
// double-click messages are made. The close button posts WM_CLOSE.
#include <SDL.h>
#include "platform/carga_tardia.h"
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/draw/ventana_sdl.h"
#include "platform/window/backend_ventana.h"

namespace plat {

namespace {

// Xlib's read-back functions, loaded with the first read-back (XGetPixel and XDestroyImage are the
// image's own).
struct TFuncionesX11 {
    decltype(&::XSync) Sync;
    decltype(&::XSetErrorHandler) SetErrorHandler;
    decltype(&::XGetImage) GetImage;
};
const TFuncionesX11& X11() {
    static const TFuncionesX11 t = [] {
        constexpr const char* kNombre = "libX11.so.6";
        void* h = Carga_Tardia(kNombre);
        TFuncionesX11 r{};
        r.Sync = reinterpret_cast<decltype(r.Sync)>(Funcion_Tardia(h, kNombre, "XSync"));
        r.SetErrorHandler = reinterpret_cast<decltype(r.SetErrorHandler)>(Funcion_Tardia(h, kNombre, "XSetErrorHandler"));
        r.GetImage = reinterpret_cast<decltype(r.GetImage)>(Funcion_Tardia(h, kNombre, "XGetImage"));
        return r;
    }();
    return t;
}

// The windows by SDL id, so that one pump hands every event to its window.
std::mutex g_lock;
std::map<uint32_t, TVentanaUI*> g_ventanas;

// An X error met while the frame is read back (a window that is not viewable has no picture):
// noted here instead of ending the process, as Xlib's own handler does.
bool g_error_x = false;
int Anota_Error_X(Display*, XErrorEvent*) {
    g_error_x = true;
    return 0;
}

TVentanaUI* Ventana_De(uint32_t id) {
    std::lock_guard<std::mutex> g(g_lock);
    auto i = g_ventanas.find(id);
    return i == g_ventanas.end() ? nullptr : i->second;
}

class TBackendSDL : public TBackendVentana {
  public:
    bool Crea(const char* titulo, int ancho, int alto, std::string& error) override {
        ventana_ = Ventana_Crea(titulo, ancho, alto);
        if (!ventana_) {
            error = Ventana_Error();
            return false;
        }
        sdl_ = Ventana_SDL(ventana_);
        plat::Sdl().SDL_HideWindow(sdl_);
        return true;
    }
    void Cierra() override {
        if (!ventana_) return;
        {
            std::lock_guard<std::mutex> g(g_lock);
            g_ventanas.erase(plat::Sdl().SDL_GetWindowID(sdl_));
        }
        Ventana_Borra(ventana_);
        ventana_ = nullptr;
        sdl_ = nullptr;
        entera_ = nullptr;
    }
    ~TBackendSDL() override { Cierra(); }

    void Bombea(TVentanaUI& v) override {
        if (!sdl_) return;
        {
            std::lock_guard<std::mutex> g(g_lock);
            g_ventanas[plat::Sdl().SDL_GetWindowID(sdl_)] = &v;
        }
        SDL_Event e;
        while (plat::Sdl().SDL_PollEvent(&e)) Traduce(e);
    }
    unsigned Sondeo_Ms() const override { return 5; }

    void Coloca(int x, int y, int ancho, int alto) override {
        if (!sdl_) return;
        // SDL makes the window's surface again at the new size, holding nothing of ours.
        entera_ = nullptr;
        plat::Sdl().SDL_SetWindowPosition(sdl_, x, y);
        plat::Sdl().SDL_SetWindowSize(sdl_, ancho, alto);
    }
    void Muestra(int vista) override {
        if (!sdl_) return;
        if (vista == VISTA_OCULTA) {
            plat::Sdl().SDL_HideWindow(sdl_);
            return;
        }
        if (vista == VISTA_MINIMIZADA) {
            plat::Sdl().SDL_MinimizeWindow(sdl_);
            return;
        }
        // Full screen is a borderless window over the whole screen, which the caller places: SDL's
        // own full-screen mode waits for a window manager to size the window, and without one (or
        // with one slow to answer) the picture is drawn for a size the window does not have.
        plat::Sdl().SDL_SetWindowBordered(sdl_, vista == VISTA_VENTANA ? SDL_TRUE : SDL_FALSE);
        plat::Sdl().SDL_SetWindowAlwaysOnTop(sdl_, vista == VISTA_PANTALLA_ENCIMA ? SDL_TRUE : SDL_FALSE);
        plat::Sdl().SDL_ShowWindow(sdl_);
    }
    void Al_Frente() override {
        if (sdl_) plat::Sdl().SDL_RaiseWindow(sdl_);
    }
    void Tamano_Pantalla(int& ancho, int& alto) override {
        SDL_DisplayMode modo;
        const int d = sdl_ ? plat::Sdl().SDL_GetWindowDisplayIndex(sdl_) : 0;
        if (plat::Sdl().SDL_GetDesktopDisplayMode(d < 0 ? 0 : d, &modo) == 0) {
            ancho = modo.w;
            alto = modo.h;
        } else {
            ancho = 240;
            alto = 320;
        }
    }
    float Dpi() override {
        float h = 0;
        const int d = sdl_ ? plat::Sdl().SDL_GetWindowDisplayIndex(sdl_) : 0;
        if (plat::Sdl().SDL_GetDisplayDPI(d < 0 ? 0 : d, nullptr, &h, nullptr) != 0 || h <= 0) return 96.0f;
        return h;
    }
    void Presenta(const uint16_t* px, int stride, int ancho, int alto) override {
        if (!sdl_ || !px) return;
        SDL_Surface* destino = plat::Sdl().SDL_GetWindowSurface(sdl_);
        if (!destino) return;
        SDL_Surface* origen = plat::Sdl().SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(px), ancho, alto, 16,
                                                                 stride * 2, SDL_PIXELFORMAT_RGB565);
        if (!origen) return;
        SDL_Rect r{0, 0, ancho, alto};
        plat::Sdl().SDL_UpperBlit(origen, &r, destino, &r);
        plat::Sdl().SDL_FreeSurface(origen);
        plat::Sdl().SDL_UpdateWindowSurface(sdl_);
        // The window's surface now holds this whole frame: the next frames may send only what
        // changed in it.
        entera_ = destino;
        ancho_entera_ = ancho;
        alto_entera_ = alto;
    }
    // Only the zones go to the window's surface and on to the screen; the rest of the surface
    // still holds the frames before. A surface that never had a whole frame (a new window, one
    // resized, a frame of another size) gets the whole one.
    void Presenta_Zonas(const uint16_t* px, int stride, int ancho, int alto,
                        const std::vector<TZonaVentana>& zonas) override {
        if (!sdl_ || !px) return;
        SDL_Surface* destino = plat::Sdl().SDL_GetWindowSurface(sdl_);
        if (!destino) return;
        if (destino != entera_ || ancho != ancho_entera_ || alto != alto_entera_ || destino->w != ancho ||
            destino->h != alto) {
            Presenta(px, stride, ancho, alto);
            return;
        }
        std::vector<SDL_Rect> rects;
        rects.reserve(zonas.size());
        for (const TZonaVentana& z : zonas) {
            const int x0 = std::max(z.x0, 0), y0 = std::max(z.y0, 0);
            const int x1 = std::min(z.x1, ancho), y1 = std::min(z.y1, alto);
            if (x1 > x0 && y1 > y0) rects.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
        }
        if (rects.empty()) return;
        SDL_Surface* origen = plat::Sdl().SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(px), ancho, alto, 16,
                                                                 stride * 2, SDL_PIXELFORMAT_RGB565);
        if (!origen) return;
        for (SDL_Rect r : rects) {
            SDL_Rect d = r;
            plat::Sdl().SDL_UpperBlit(origen, &r, destino, &d);
        }
        plat::Sdl().SDL_FreeSurface(origen);
        plat::Sdl().SDL_UpdateWindowSurfaceRects(sdl_, rects.data(), static_cast<int>(rects.size()));
    }
    // Read back from the window system, not from our copy.
    bool Lee_Pantalla(std::vector<uint16_t>& px, int& ancho, int& alto) override {
        if (!sdl_) return false;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!plat::Sdl().SDL_GetWindowWMInfo(sdl_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        Display* d = info.info.x11.display;
        plat::Sdl().SDL_GetWindowSizeInPixels(sdl_, &ancho, &alto);
        X11().Sync(d, False);
        g_error_x = false;
        int (*previo)(Display*, XErrorEvent*) = X11().SetErrorHandler(&Anota_Error_X);
        XImage* im = X11().GetImage(d, info.info.x11.window, 0, 0, static_cast<unsigned>(ancho),
                               static_cast<unsigned>(alto), AllPlanes, ZPixmap);
        X11().Sync(d, False);
        X11().SetErrorHandler(previo);
        if (im && g_error_x) XDestroyImage(im);
        if (!im || g_error_x) return false;
        px.resize(size_t(ancho) * size_t(alto));
        const int dr = Desplaza(im->red_mask), dg = Desplaza(im->green_mask), db = Desplaza(im->blue_mask);
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x) {
                const unsigned long p = XGetPixel(im, x, y);
                const unsigned r = (p & im->red_mask) >> dr;
                const unsigned g = (p & im->green_mask) >> dg;
                const unsigned b = (p & im->blue_mask) >> db;
                px[size_t(y) * size_t(ancho) + size_t(x)] =
                    static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            }
        XDestroyImage(im);
        return true;
    }
    TVentana* Nativa() override { return ventana_; }
    bool Pon_Portapapeles(const std::string& texto) override { return plat::Sdl().SDL_SetClipboardText(texto.c_str()) == 0; }
    std::string Lee_Portapapeles() override {
        char* t = plat::Sdl().SDL_GetClipboardText();
        std::string s = t ? t : "";
        plat::Sdl().SDL_free(t);
        return s;
    }
    int Caja_Mensaje(const char* texto, const char* titulo) override {
        return plat::Sdl().SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titulo, texto, sdl_) == 0 ? 1 : 0;
    }

  private:
    static int Desplaza(unsigned long mascara) {
        int n = 0;
        while (mascara && !(mascara & 1)) mascara >>= 1, ++n;
        return n;
    }

    static void Traduce(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                TVentanaUI* v = Ventana_De(e.button.windowID);
                const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                              : e.button.button == SDL_BUTTON_RIGHT ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
                if (v && b >= 0) v->Entrada_Boton(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
                break;
            }
            case SDL_MOUSEMOTION:
                if (TVentanaUI* v = Ventana_De(e.motion.windowID)) v->Entrada_Movimiento(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEWHEEL:
                if (TVentanaUI* v = Ventana_De(e.wheel.windowID)) {
                    const int n = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    if (n) v->Entrada_Rueda(e.wheel.mouseX, e.wheel.mouseY, n);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (TVentanaUI* v = Ventana_De(e.key.windowID))
                    v->Entrada_Tecla(Tecla_De_SDL(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                if (TVentanaUI* v = Ventana_De(e.text.windowID)) v->Entrada_Texto(e.text.text);
                break;
            case SDL_WINDOWEVENT: {
                TVentanaUI* v = Ventana_De(e.window.windowID);
                if (!v) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: v->Post(WM_CLOSE, 0, 0); break;
                    case SDL_WINDOWEVENT_EXPOSED: v->Invalida(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: v->Post(WM_ACTIVATE, WA_ACTIVE, 0); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: v->Post(WM_ACTIVATE, WA_INACTIVE, 0); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int x, y, w, h;
                        v->Rect(x, y, w, h);
                        v->Coloca(x, y, e.window.data1, e.window.data2);
                        break;
                    }
                    default: break;
                }
                break;
            }
            default: break;
        }
    }

    TVentana* ventana_ = nullptr;
    SDL_Window* sdl_ = nullptr;
    // The window surface that received the last whole frame, and that frame's size.
    SDL_Surface* entera_ = nullptr;
    int ancho_entera_ = 0, alto_entera_ = 0;
};

}  // namespace

std::unique_ptr<TBackendVentana> Crea_Backend_SDL(const TOpcionesVentanaUI&) { return std::make_unique<TBackendSDL>(); }

int Tecla_De_SDL(int32_t k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (k - SDLK_KP_1);
    static const struct {
        int32_t sdl;
        int vk;
    } kTabla[] = {
        {SDLK_BACKSPACE, VK_BACK},     {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},    {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
        {SDLK_PAGEUP, VK_PRIOR},       {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
        {SDLK_HOME, VK_HOME},          {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},        {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},      {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},      {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},          {SDLK_PAUSE, VK_PAUSE},       {SDLK_CAPSLOCK, VK_CAPITAL},
        {SDLK_KP_0, VK_NUMPAD0},       {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
        {SDLK_KP_MINUS, VK_SUBTRACT},  {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
        {SDLK_SEMICOLON, VK_OEM_1},    {SDLK_EQUALS, VK_OEM_PLUS},   {SDLK_PLUS, VK_OEM_PLUS},
        {SDLK_COMMA, VK_OEM_COMMA},    {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_PERIOD, VK_OEM_PERIOD},
        {SDLK_SLASH, VK_OEM_2},        {SDLK_BACKQUOTE, VK_OEM_3},   {SDLK_LEFTBRACKET, VK_OEM_4},
        {SDLK_BACKSLASH, VK_OEM_5},    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
    };
    for (const auto& t : kTabla)
        if (t.sdl == k) return t.vk;
    return 0;
}

}  // namespace plat
