// The desktop's mail program in place of the system's mail library: the message is handed to
// xdg-email, which opens the user's compose window.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Whether xdg-email is on the PATH (an executable file).
bool Correo_Disponible();
// Runs xdg-email with the arguments, each one argument of its own (no shell), and waits for it.
// Its exit status, or -1 when it could not be started.
int Correo_Ejecuta(const std::vector<std::string>& argumentos);

}  // namespace plat
