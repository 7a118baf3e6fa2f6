/*
 * Keeps the process-wide default repaint record and the display-power query, whose pointer is
 * atomic so that installing and asking may overlap across threads.
 */
#include "viewer/view/opciones_repinta.h"

#include <atomic>

namespace {
TOpcionesRepinta g_defecto;
std::atomic<FuncionPantallaEncendida> g_pantalla{nullptr};
}  // namespace

TOpcionesRepinta& Opciones_Repinta_Defecto() {
    return g_defecto;
}

void Set_Pantalla_Encendida(FuncionPantallaEncendida f) {
    g_pantalla.store(f);
}

bool Pantalla_Encendida() {
    FuncionPantallaEncendida f = g_pantalla.load();
    return f ? f() : true;
}
