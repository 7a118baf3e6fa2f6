// The engine on the SDL2 window under a virtual X server: the same page, the same input pushed as SDL
// events, and a frame read back from the X server equal to the headless one pixel for pixel.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/draw/ventana_sdl.h"
#include "platform/tests/bajo_xvfb.h"
#include "ui/engine/tests/ui_paginas.h"

using namespace plat;

namespace {

void Vacia(TVentanaUI& v) {
    TMensaje m;
    while (v.Peek(m, true)) v.Dispatch(m);
}

void Boton(uint32_t id, uint32_t tipo, int x, int y) {
    SDL_Event e{};
    e.type = tipo;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(UiSDL, TheDesktopWindowShowsAndTakesWhatTheHeadlessOneDoes) {
    if (!Bajo_Xvfb()) return;
    ResetPDAUIEngineSkinSettings();
    std::vector<uint16_t> headless;
    std::vector<std::string> comandos_headless;
    {
        UiHarness h;
        auto p = Pagina_Dos_Colores();
        h.Engine().ShowPage(p.get(), nullptr);
        h.Tap(30, 30);
        h.Press(150, 250);  // the press stays down: the element's pressed look is in the frame
        h.Pump();
        headless = h.Frame();
        comandos_headless = p->comandos;
    }
    ASSERT_EQ(headless.size(), 240u * 320u);

    TRelojPruebaVentana reloj(1000);
    TOpcionesVentanaUI o;
    o.backend = VENTANA_SDL;
    o.reloj = &reloj;
    TPDAUIEngineWinCE e(&o, "Zelnor", "Zelnor", 1, 0, 1.0f, 240, 320, -1, -1, 0);
    ASSERT_NE(e.Window(), nullptr) << Ventana_UI_Error();
    auto p = Pagina_Dos_Colores();
    e.ShowPage(p.get(), nullptr);
    TVentanaUI& v = *e.Window();
    const uint32_t id = SDL_GetWindowID(Ventana_SDL(v.Nativa()));
    Vacia(v);
    Boton(id, SDL_MOUSEBUTTONDOWN, 30, 30);
    Boton(id, SDL_MOUSEBUTTONUP, 30, 30);
    Boton(id, SDL_MOUSEBUTTONDOWN, 150, 250);
    Vacia(v);
    EXPECT_EQ(p->comandos, comandos_headless);

    // The X server shows the frame once the window is mapped; paint until it does.
    std::vector<uint16_t> leido;
    int w = 0, h = 0;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < fin) {
        e.Repaint(1);
        Vacia(v);
        if (v.Lee_Pantalla(leido, w, h) && leido == headless) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 320);
    EXPECT_TRUE(leido == headless) << "the frame read back differs from the headless one";
    e.ClosePage(p.get(), false);
}

}  // namespace
