// The SDL2 back-end of the window layer on a virtual X server: SDL events become the device's
// messages, and a presented frame is read back from the X server as it was drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/draw/ventana_sdl.h"
#include "platform/tests/bajo_xvfb.h"
#include "platform/window/ventana_ui.h"

using namespace plat;

namespace {

struct TVisto {
    uint32_t m;
    intptr_t p1, p2;
};

intptr_t Proc(void* d, TVentanaUI* v, uint32_t m, intptr_t p1, intptr_t p2) {
    if (m != WM_PAINT && m != WM_TIMER && m != WM_ACTIVATE && m != WM_MOVE && m != WM_SIZE)
        static_cast<std::vector<TVisto>*>(d)->push_back({m, p1, p2});
    return v->Proc_Defecto(m, p1, p2);
}

void Empuja(const SDL_Event& e) {
    SDL_Event copia = e;
    ASSERT_EQ(SDL_PushEvent(&copia), 1) << SDL_GetError();
}

TEST(VentanaSDL, EventsBecomeTheDevicesMessages) {
    if (!Bajo_Xvfb()) return;
    std::vector<TVisto> vistos;
    TOpcionesVentanaUI o;
    o.backend = VENTANA_SDL;
    std::unique_ptr<TVentanaUI> v(TVentanaUI::Crea(o, "prueba", &Proc, &vistos));
    ASSERT_TRUE(v) << Ventana_UI_Error();
    v->Coloca(20, 30, 240, 320);
    v->Muestra(VISTA_VENTANA);
    EXPECT_GT(v->Dpi(), 0.0f);
    TMensaje m;
    while (v->Peek(m, true)) v->Dispatch(m);
    vistos.clear();
    SDL_Window* w = Ventana_SDL(v->Nativa());
    ASSERT_NE(w, nullptr);
    const uint32_t id = SDL_GetWindowID(w);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 5, e.button.y = 6;
    e.button.clicks = 1;
    Empuja(e);
    e.type = SDL_MOUSEBUTTONUP;
    Empuja(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.clicks = 2;  // a second click is no double-click message
    Empuja(e);
    e.type = SDL_MOUSEBUTTONUP;
    Empuja(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    Empuja(e);
    e.button.button = SDL_BUTTON_MIDDLE;
    e.type = SDL_MOUSEBUTTONUP;
    Empuja(e);
    SDL_Event r{};
    r.type = SDL_MOUSEWHEEL;
    r.wheel.windowID = id;
    r.wheel.y = 1;
    r.wheel.mouseX = 10, r.wheel.mouseY = 11;
    Empuja(r);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.windowID = id;
    k.key.keysym.sym = SDLK_EQUALS;
    Empuja(k);
    k.key.repeat = 1;  // a repeat is another key-down
    Empuja(k);
    k.type = SDL_KEYUP;
    k.key.repeat = 0;
    Empuja(k);
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_MINUS;
    Empuja(k);
    k.key.keysym.sym = SDLK_ESCAPE;
    Empuja(k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = id;
    SDL_strlcpy(t.text.text, "\xC2\xBF" "a", sizeof t.text.text);
    Empuja(t);
    SDL_Event c{};
    c.type = SDL_WINDOWEVENT;
    c.window.windowID = id;
    c.window.event = SDL_WINDOWEVENT_CLOSE;
    Empuja(c);
    while (v->Peek(m, true)) v->Dispatch(m);

    const std::vector<std::pair<uint32_t, intptr_t>> esperados = {
        {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0},
        {WM_RBUTTONDOWN, MK_RBUTTON}, {WM_MBUTTONUP, MK_RBUTTON}, {WM_MOUSEWHEEL, -1},
        {WM_KEYDOWN, 187}, {WM_KEYDOWN, 187}, {WM_KEYUP, 187}, {WM_KEYDOWN, 189}, {WM_KEYDOWN, 27},
        {WM_CHAR, 27}, {WM_CHAR, 0xBF}, {WM_CHAR, 'a'}, {WM_CLOSE, 0}, {WM_DESTROY, 0}};
    ASSERT_EQ(vistos.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(vistos[i].m, esperados[i].first) << i;
        if (esperados[i].second >= 0) {
            EXPECT_EQ(vistos[i].p1, esperados[i].second) << i;
        }
    }
    EXPECT_EQ(X_Mensaje(vistos[0].p2), 5);
    EXPECT_EQ(Y_Mensaje(vistos[0].p2), 6);
    EXPECT_EQ(static_cast<int16_t>((vistos[6].p1 >> 16) & 0xFFFF), WHEEL_DELTA);
    EXPECT_EQ(X_Mensaje(vistos[6].p2), 30);  // screen coordinates
    EXPECT_EQ(Y_Mensaje(vistos[6].p2), 41);
    EXPECT_TRUE(v->Destruida());
}

TEST(VentanaSDL, KeyTable) {
    struct {
        int32_t sdl;
        int vk;
    } casos[] = {{SDLK_a, 'A'},          {SDLK_z, 'Z'},          {SDLK_0, '0'},         {SDLK_F1, VK_F1},
                 {SDLK_LEFT, VK_LEFT},   {SDLK_RETURN, 13},     {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},
                 {SDLK_EQUALS, 187},     {SDLK_PLUS, 187},       {SDLK_MINUS, 189},     {SDLK_KP_5, 0x65},
                 {SDLK_KP_PLUS, VK_ADD}, {SDLK_APPLICATION, 0}};
    for (const auto& c : casos) EXPECT_EQ(Tecla_De_SDL(c.sdl), c.vk) << c.sdl;
}

TEST(VentanaSDL, AWindowNotShownHasNoFrameToReadBack) {
    if (!Bajo_Xvfb()) return;
    std::vector<TVisto> vistos;
    TOpcionesVentanaUI o;
    o.backend = VENTANA_SDL;
    std::unique_ptr<TVentanaUI> v(TVentanaUI::Crea(o, "prueba", &Proc, &vistos));
    ASSERT_TRUE(v) << Ventana_UI_Error();
    // The X server refuses the picture of a window that is not mapped; the process goes on.
    std::vector<uint16_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(v->Lee_Pantalla(px, w, h));
    EXPECT_TRUE(px.empty());
}

}  // namespace
