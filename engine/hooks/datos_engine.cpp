#include "engine/hooks/datos_engine.h"

#include <atomic>

namespace {
std::atomic<FabricaDatos> g_fabrica{nullptr};
}

void Pon_Fabrica_Datos(FabricaDatos f) {
    g_fabrica.store(f);
}

FabricaDatos Fabrica_Datos() {
    return g_fabrica.load();
}

IDatosEngine* Crea_Datos_Engine(TElementoGPS* padre) {
    FabricaDatos f = g_fabrica.load();
    return f ? f(padre) : nullptr;
}
