// The pointer cursor. Windows draw it; the engine only asks for the wait shapes around short waits.
#pragma once
#include <cstdint>

namespace plat {

enum class TCursor : int { Ninguno = 0, Flecha = 1, Espera = 2, Arrancando = 3 };

// Installed by the window back-end; without one the request is only remembered.
using FuncionCursor = void (*)(TCursor nuevo);
void Set_Hook_Cursor(FuncionCursor f);

// Sets the cursor and returns the previous one.
TCursor Cursor_Set(TCursor c);
TCursor Cursor_Actual();

}  // namespace plat
