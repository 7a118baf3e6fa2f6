#include "engine/hooks/visor_engine.h"

#include <atomic>

namespace {
std::atomic<FabricaVisor> g_fabrica{nullptr};
}

void Pon_Fabrica_Visor(FabricaVisor f) {
    g_fabrica.store(f);
}

IVisorEngine* Crea_Visor_Engine() {
    FabricaVisor f = g_fabrica.load();
    return f ? f() : new TVisorRaiz();
}
