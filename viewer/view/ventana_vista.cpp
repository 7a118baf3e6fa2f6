// The device variant of the map drawing context: its window binding and the repaint request.
#include <atomic>

#include "base/numeric/numeros.h"
#include "platform/draw/ventana.h"
#include "viewer/view/idc_quorvgps.h"

namespace {
std::atomic<FuncionInvalidaVentana> g_invalida{nullptr};
}  // namespace

void Set_Invalida_Ventana(FuncionInvalidaVentana f) {
    g_invalida.store(f);
}

// Binding a window also puts the configured tool back to panning.
void IDC_ZazadoROR::Set_Ventana(plat::TVentana* v) {
    Ventana = v;
    Set_hDC_WIN(v);
    modo_configurado = HERRAMIENTA_PANEO;
}

// A null record means an ordinary deferred repaint. The callback takes precedence, and the window
// is invalidated only when there is none.
void IDC_ZazadoROR::Repinta(const TOpcionesRepinta* o) {
    if (o && o->no_repintar) return;
    const bool inmediato = o && o->pinta_ya;
    if (!Pantalla_Encendida()) return;
    if (Callback_Repinta) {
        Callback_Repinta(Contexto_Repinta, inmediato);
    } else if (Ventana) {
        if (FuncionInvalidaVentana f = g_invalida.load()) f(Ventana, inmediato);
    }
    // Only immediate requests stamp the tick; deferred ones leave it alone.
    if (inmediato) Tick_Repinta = GetTickCountAdv();
}

void IDC_ZazadoROR::Actualiza_Tamano_Ventana() {
    // A height above 1 counts as a size already set, so the window's size is used only until then.
    if (view_alto > 1.0f || !Ventana) return;
    int w = 0, h = 0;
    if (plat::Ventana_Tamano(Ventana, w, h)) SetViewSize(static_cast<float>(w), static_cast<float>(h));
}
