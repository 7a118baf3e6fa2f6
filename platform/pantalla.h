// Keeping the display lit: the device's backlight power requirement ("BKL1:" at full power) is, on a
// desktop, the screen saver held off.
#pragma once

namespace plat {

// On: the screen saver and display blanking stay off while the program runs; off: the desktop's
// rules apply again.
void Mantiene_Pantalla_Encendida(bool encendida);
bool Pantalla_Mantenida();

}  // namespace plat
