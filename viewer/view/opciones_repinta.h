// What the map drawing context needs of the engine above it: the repaint options record passed
// to every repaint request, the engine's default record, and the display-power query.
#pragma once
#include <cstdint>

// Byte 0 is not read by the view; byte 1 asks for a synchronous paint, byte 2 for no repaint.
struct TOpcionesRepinta {
    uint8_t reservado = 0;
    uint8_t pinta_ya = 0;
    uint8_t no_repintar = 0;

    TOpcionesRepinta() = default;
    TOpcionesRepinta(uint8_t a, uint8_t b, uint8_t c) : reservado(a), pinta_ya(b), no_repintar(c) {}
};

// The engine interface's default record (an ordinary deferred repaint); the engine may change it.
TOpcionesRepinta& Opciones_Repinta_Defecto();

// Whether the display is on. The engine installs the real query at start-up; until then (and
// after Set_Pantalla_Encendida(nullptr)) the display counts as on.
using FuncionPantallaEncendida = bool (*)();
void Set_Pantalla_Encendida(FuncionPantallaEncendida f);
bool Pantalla_Encendida();
