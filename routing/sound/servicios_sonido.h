// The sound and guidance services of the engine's hooks: the sound thread behind the moving map's
// and the viewer's sounds, the guidance words, the lane pictures and the GPS state sounds.
#pragma once

// Creates the process's one sound thread (when there is none) and installs the hooks; a sound
// service a caller installed first (a test's recorder) stays. Without a device (a headless run) the
// sounds go to the null sink.
void Instala_Servicios_Sonido(bool sin_dispositivo = false);
// Stops the thread when the engine's close has not, and puts the hooks' defaults back.
void Retira_Servicios_Sonido();
