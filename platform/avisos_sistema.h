// Two calls to the device's shell and kernel that have no meaning on a desktop host: the notice that
// a setting changed (broadcast to every top-level window on the device; here a no-op that is
// recorded) and the request to restart the device (here always refused and logged: the host is
// never restarted by the system). Any thread may use them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The settings-changed notice with its parameter (the device's WM_SETTINGCHANGE).
void Aviso_Ajustes_Cambiados(uint32_t parametro);
// The parameters of the notices given so far, and forgetting them.
std::vector<uint32_t> Avisos_Ajustes_Dados();
void Vacia_Avisos_Ajustes();

// Asks to restart the device: refused, with a line on standard error; false.
bool Pide_Reinicio(const char* quien);
// The refused requests so far ("who" of each), and forgetting them.
std::vector<std::string> Reinicios_Pedidos();
void Vacia_Reinicios_Pedidos();

}  // namespace plat
