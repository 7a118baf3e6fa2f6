// The SDL2 back-end of the window layer on a virtual X server: SDL events become the device's
// messages, and a presented frame is read back from the X server as it was drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/draw/objetos.h"
#include "platform/draw/ventana.h"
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

// Fills the window's surface with one colour.
void Pinta_Superficie(TVentanaUI& v, uint32_t color) {
    int ancho = 0, alto = 0;
    Ventana_Tamano(v.Superficie(), ancho, alto);
    TContexto* dc = Ventana_Contexto(v.Superficie());
    ASSERT_NE(dc, nullptr);
    TObjetoDibujo* pluma = Pluma_Crea(PS_NULL, 0, 0);
    TObjetoDibujo* brocha = Brocha_Crea_Solida(color);
    TObjetoDibujo* pluma_antes = Contexto_Selecciona_Objeto(dc, pluma);
    TObjetoDibujo* brocha_antes = Contexto_Selecciona_Objeto(dc, brocha);
    Contexto_Rectangle(dc, 0, 0, ancho + 1, alto + 1);
    Contexto_Selecciona_Objeto(dc, brocha_antes);
    Contexto_Selecciona_Objeto(dc, pluma_antes);
    Objeto_Borra(brocha);
    Objeto_Borra(pluma);
    Ventana_Suelta_Contexto(v.Superficie(), dc);
}

std::vector<uint16_t> Copia_Superficie(TVentanaUI& v) {
    int stride = 0, w = 0, h = 0;
    const uint16_t* px = Ventana_Pixels(v.Superficie(), &stride);
    Ventana_Tamano(v.Superficie(), w, h);
    std::vector<uint16_t> r;
    for (int y = 0; y < h; ++y) r.insert(r.end(), px + size_t(y) * size_t(stride), px + size_t(y) * size_t(stride) + size_t(w));
    return r;
}

// A paint of a few zones sends only those to the screen: what the window shows outside them is
// still the frame before, inside them the new one. A window that holds no whole frame of its size
// gets the whole one.
TEST(VentanaSDL, AZonePresentSendsOnlyItsZonesUnlessTheWindowHoldsNoWholeFrame) {
    if (!Bajo_Xvfb()) return;
    std::vector<TVisto> vistos;
    TOpcionesVentanaUI o;
    o.backend = VENTANA_SDL;
    std::unique_ptr<TVentanaUI> v(TVentanaUI::Crea(o, "prueba", &Proc, &vistos));
    ASSERT_TRUE(v) << Ventana_UI_Error();
    v->Coloca(0, 0, 240, 320);
    v->Muestra(VISTA_VENTANA);
    Pinta_Superficie(*v, 0x0000FF);
    const std::vector<uint16_t> primero = Copia_Superficie(*v);
    ASSERT_EQ(primero.size(), 240u * 320u);
    // The X server shows a frame once the window is mapped; present it whole until it does.
    std::vector<uint16_t> leido;
    int w = 0, h = 0;
    TMensaje m;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < fin) {
        while (v->Peek(m, true)) v->Dispatch(m);
        v->Presenta();
        if (v->Lee_Pantalla(leido, w, h) && leido == primero) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(leido == primero) << "the first frame never showed";

    Pinta_Superficie(*v, 0xFF0000);
    const std::vector<uint16_t> segundo = Copia_Superficie(*v);
    ASSERT_EQ(segundo.size(), primero.size());
    for (size_t i = 0; i < primero.size(); ++i) ASSERT_NE(primero[i], segundo[i]) << i;
    // Two zones, one of them partly outside the window, and one of nothing.
    const std::vector<TZonaVentana> zonas = {{10, 20, 60, 50}, {200, 300, 260, 340}, {5, 5, 5, 9}};
    v->Presenta(zonas);
    ASSERT_TRUE(v->Lee_Pantalla(leido, w, h));
    ASSERT_EQ(leido.size(), primero.size());
    auto dentro = [](int x, int y) {
        return (x >= 10 && x < 60 && y >= 20 && y < 50) || (x >= 200 && y >= 300);
    };
    size_t mal_dentro = 0, mal_fuera = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (dentro(x, y)) mal_dentro += leido[i] != segundo[i];
            else mal_fuera += leido[i] != primero[i];
        }
    EXPECT_EQ(mal_dentro, 0u);
    EXPECT_EQ(mal_fuera, 0u);

    // A whole present still sends the whole frame.
    v->Presenta();
    ASSERT_TRUE(v->Lee_Pantalla(leido, w, h));
    EXPECT_TRUE(leido == segundo);

    // A window made another size holds none of the frames before: a paint of zones sends it the
    // whole frame, or what lies outside the zones would never show.
    v->Coloca(0, 0, 200, 300);
    Pinta_Superficie(*v, 0x00FF00);
    const std::vector<uint16_t> tercero = Copia_Superficie(*v);
    ASSERT_EQ(tercero.size(), 200u * 300u);
    const auto fin2 = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < fin2) {
        while (v->Peek(m, true)) v->Dispatch(m);
        v->Presenta(zonas);
        if (v->Lee_Pantalla(leido, w, h) && leido == tercero) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
    EXPECT_TRUE(leido == tercero) << "the resized window never showed the whole frame";
}

}  // namespace
