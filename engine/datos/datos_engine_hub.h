// The data hub as the engine interface makes and drives it: the real hub behind the interface's
// hook. The host of the program installs this factory; tests install their own.
#pragma once

#include "engine/hooks/datos_engine.h"

class TDatos_QuorvGPS;
class TElementoGPS;

// A new data hub under the viewer's element, owned by the caller.
IDatosEngine* Crea_Hub_Engine(TElementoGPS* padre);
// The data hub behind an interface this factory made; none for another (a test's own).
TDatos_QuorvGPS* Hub_Engine(IDatosEngine* datos);
