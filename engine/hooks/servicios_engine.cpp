#include "engine/hooks/servicios_engine.h"

TServiciosEngine& ServiciosEngine() {
    static TServiciosEngine s;
    return s;
}
