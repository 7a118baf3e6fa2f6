#include "base/monitors/reloj_tierra.h"

#include <atomic>
#include <cstdint>

#include "platform/clock.h"
#include "platform/threads.h"

namespace {

// Shown and hidden on the user-interface thread only; the callback may be swapped by the window.
bool g_mostrado = false;
bool g_hay_ocultado = false;
uint32_t g_tick_ocultado = 0;
std::atomic<TCallbackRelojTierra> g_callback{nullptr};
std::atomic<void*> g_host{nullptr};

// Two waits this close show the system cursor once: no flicker between them.
constexpr uint32_t kSinParpadeoMs = 200;

}  // namespace

TRelojTierra::TRelojTierra(bool mostrar) {
    if (mostrar) Activa(false);
}

TRelojTierra::~TRelojTierra() {
    Desactiva();
}

void TRelojTierra::Activa(bool alternativo) {
    if (g_mostrado || !plat::Es_Hilo_GUI()) return;
    if (TCallbackRelojTierra cb = g_callback.load()) {
        cb(g_host.load(), true);
        g_mostrado = true;
        return;
    }
    if (g_hay_ocultado && plat::Tick_Ms() - g_tick_ocultado < kSinParpadeoMs) return;
    cursor_previo = plat::Cursor_Set(alternativo ? plat::TCursor::Arrancando : plat::TCursor::Espera);
    g_mostrado = true;
}

void TRelojTierra::Desactiva() {
    // A worker's indicator never showed anything, so it must not hide the interface's one.
    if (!g_mostrado || !plat::Es_Hilo_GUI()) return;
    if (TCallbackRelojTierra cb = g_callback.load()) {
        cb(g_host.load(), false);
        g_mostrado = false;
        return;
    }
    plat::Cursor_Set(plat::TCursor::Ninguno);
    g_mostrado = false;
    g_hay_ocultado = true;
    g_tick_ocultado = plat::Tick_Ms();
}

void TRelojTierra::SetCallbackRelojTierra(TCallbackRelojTierra cb, void* host) {
    g_host.store(host);
    g_callback.store(cb);
}

void TRelojTierra::Reinicia_Estado() {
    g_mostrado = false;
    g_hay_ocultado = false;
    g_tick_ocultado = 0;
}
