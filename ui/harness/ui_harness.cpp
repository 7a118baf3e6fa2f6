/*
 * Drives a windowless engine for tests by feeding input to its window and delivering the messages
 * at once. The constructor builds the engine on the harness's own clock, and each input method
 * ends in Pump, so its effects are complete when it returns. Time passes through Advance, which
 * alternates small clock steps with Pump. Pages are owned here while the engine lists them, which
 * fixes the order of destruction.
 */
#include "ui/harness/ui_harness.h"

#include <algorithm>

#include "ui/elements/registro_elementos.h"

using namespace plat;

UiHarness::UiHarness(int ancho, int alto, int respuesta) : reloj_(1000) {
    RegistraElementosUI();
    TOpcionesVentanaUI o;
    o.backend = VENTANA_HEADLESS;
    o.reloj = &reloj_;
    o.ancho = ancho;
    o.alto = alto;
    o.ancho_pantalla = ancho;
    o.alto_pantalla = alto;
    o.respuesta_mensaje = respuesta;
    // The engine's options point at reloj_, which is declared before engine_ and so is destroyed
    // after it.
    engine_ = std::make_unique<TPDAUIEngineWinCE>(&o, "Zelnor", "Zelnor", 1, 0, 1.0f, 0, 0, -1, -1, 0);
    Pump();
}

UiHarness::~UiHarness() {
    // The pages go before the engine their elements' timers are registered with.
    while (engine_->NumPages() > 0) engine_->pages.Elimina(engine_->NumPages() - 1);
    // The engine's list is already empty here, so it holds no pointer to a page being destroyed.
    paginas_.clear();
    engine_.reset();
}

bool UiHarness::CargaSkin(const std::string& carpeta, const std::string& skin, const std::string& tema, float escala,
                          bool apaisado, bool rtl, std::string& error) {
    TPDAUIEngineSkinSettings& s = engine_->skinSettings;
    engine_->skinsPath = carpeta.c_str();
    s.scale = escala;
    s.landscape = apaisado ? 1 : 0;
    s.rtl = rtl ? 1 : 0;
    DString n(skin.c_str()), e;
    if (!engine_->LoadSkin(n, DString(tema.c_str()), DString(), DString(), e)) {
        error = e.c_str();
        return false;
    }
    // The theme names are known only once the skin has loaded, so an empty theme takes a second
    // load. From "Dia=Day;Noche=Night" the name taken is "Dia".
    if (tema.empty() && !s.themeList.IsEmpty()) {
        // The list is "name=title;..."; the first name is the skin's first theme.
        const std::string lista = s.themeList.c_str();
        const std::string primero = lista.substr(0, lista.find('='));
        DString n2(skin.c_str());
        if (!primero.empty() && !engine_->LoadSkin(n2, DString(primero.c_str()), DString(), DString(), e)) {
            error = e.c_str();
            return false;
        }
    }
    // Set again so that the requested values hold whatever the loading left in the settings.
    s.scale = escala;
    s.landscape = apaisado ? 1 : 0;
    s.rtl = rtl ? 1 : 0;
    return true;
}

TPaginaLayout* UiHarness::MuestraLayout(const std::string& nombre) {
    paginas_.push_back(std::make_unique<TPaginaLayout>(nombre));
    // The pointer stays valid when paginas_ grows, since only the owning pointers move.
    TPaginaLayout* p = paginas_.back().get();
    engine_->ShowPage(p, nullptr);
    Pump();
    return p;
}

std::vector<std::string> UiHarness::Mensajes() { return Window().Cajas_Mostradas(); }

void UiHarness::Pump() {
    TVentanaUI* v = engine_->Window();
    if (!v) return;
    TMensaje m;
    while (v->Peek(m, true)) v->Dispatch(m);
}

void UiHarness::Advance(unsigned ms) {
    const unsigned fin = reloj_.Ahora() + ms;
    Pump();
    for (;;) {
        const unsigned ahora = reloj_.Ahora();
        // The signed difference copes with the counter wrapping and with a clock that passed fin
        // during a repaint. From 1000, Advance(25) steps to 1010, 1020 and 1025; if a repaint had
        // moved 1020 to 1036, the difference of -11 would end the loop.
        if (static_cast<int>(fin - ahora) <= 0) break;
        const unsigned paso = std::min(fin - ahora, 10u);
        reloj_.Avanza(paso);
        Pump();
    }
}

void UiHarness::Press(int x, int y, int boton) {
    Window().Entrada_Boton(boton, true, x, y);
    Pump();
}

void UiHarness::Move(int x, int y) {
    Window().Entrada_Movimiento(x, y);
    Pump();
}

void UiHarness::Release(int x, int y, int boton) {
    Window().Entrada_Boton(boton, false, x, y);
    Pump();
}

void UiHarness::Tap(int x, int y, unsigned ms) {
    Press(x, y);
    if (ms) Advance(ms);
    Release(x, y);
}

void UiHarness::Key(int vk) {
    Window().Entrada_Tecla(vk, true);
    // Both events are queued before Pump, so the release is already waiting while the press is
    // handled.
    Window().Entrada_Tecla(vk, false);
    Pump();
}

void UiHarness::Char(const char* utf8) {
    Window().Entrada_Texto(utf8);
    Pump();
}

void UiHarness::Wheel(int x, int y, int muescas) {
    Window().Entrada_Rueda(x, y, muescas);
    Pump();
}

std::vector<uint16_t> UiHarness::Frame(int* ancho, int* alto) {
    std::vector<uint16_t> px;
    int w = 0, h = 0;
    Window().Lee_Pantalla(px, w, h);
    if (ancho) *ancho = w;
    if (alto) *alto = h;
    return px;
}
