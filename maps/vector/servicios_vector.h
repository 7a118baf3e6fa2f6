// The vector maps' start and release: the engine-wide cell cache, the factory of the vector part of
// maps with ".mpvf" and ".vmap" files, their view for the map set's mix rules, their countries for
// the map catalogue and the engine's cache memory and release hooks.
#pragma once

void Instala_Servicios_Vector();
// After the engine has closed: the hooks return to their defaults and the cache goes.
void Retira_Servicios_Vector();
