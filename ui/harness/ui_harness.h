// UiHarness: a headless user-interface engine on a clock the test moves, for the tests of the pages
// and elements. Input goes the way the SDL window's events go: Tap, Press, Move, Release, Key, Char
// and Wheel post window messages, and Pump delivers them; Advance moves the clock in steps of 10 ms
// (the tick's granularity), delivering at each step what fell due (the tick's timer 6 every 50 ms)
// and the paints that follow. The
// clock also moves 16 ms at every request of an immediate repaint, so loops that repaint until a
// time has passed (transitions, busy waits) end.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/window/ventana_ui.h"
#include "ui/harness/golden.h"
#include "ui/harness/pagina_layout.h"
#include "ui/engine/window/ui_engine_wince.h"

class UiHarness {
  public:
    // A window of that size in mode 1, at scale 1.0.
    explicit UiHarness(int ancho = 240, int alto = 320, int respuesta_mensaje = 1);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    TPDAUIEngineWinCE& Engine() { return *engine_; }
    plat::TVentanaUI& Window() { return *engine_->Window(); }
    plat::TRelojPruebaVentana& Clock() { return reloj_; }
    // Elapsed ms of the engine.
    unsigned Now() { return engine_->GetElapsedMs(); }

    // Delivers every message that is ready now (posted, sent, paint, due timers).
    void Pump();
    // Moves the clock by ms in steps of 10 ms, delivering what falls due at each.
    void Advance(unsigned ms);

    void Press(int x, int y, int boton = 0);
    void Move(int x, int y);
    void Release(int x, int y, int boton = 0);
    // Press, hold ms, release.
    void Tap(int x, int y, unsigned ms = 0);
    // The key goes down and up.
    void Key(int vk);
    void Char(const char* utf8);
    void Wheel(int x, int y, int muescas);

    // What the window shows, RGB565 top row first.
    std::vector<uint16_t> Frame(int* ancho = nullptr, int* alto = nullptr);

    // Loads the skin of that name from the folder of skins at the scale, orientation and direction,
    // with the theme (empty: the skin's first); false with the reason.
    bool CargaSkin(const std::string& carpeta, const std::string& skin, const std::string& tema, float escala,
                   bool apaisado, bool rtl, std::string& error);
    // Shows the layout as a page, lays it out and paints it; the harness keeps the page.
    TPaginaLayout* MuestraLayout(const std::string& nombre);
    // The message boxes shown so far, as "CAPTION: TEXT".
    std::vector<std::string> Mensajes();

  private:
    plat::TRelojPruebaVentana reloj_;
    std::unique_ptr<TPDAUIEngineWinCE> engine_;
    std::vector<std::unique_ptr<TPaginaLayout>> paginas_;
};
