/*
 * Keeps one process-wide creation function in an atomic; Crea_Relieve calls it, or answers null
 * while none is set.
 */
#include "engine/hooks/visor_datos.h"

#include <atomic>

namespace {
std::atomic<FuncionCreaRelieve> crea_relieve{nullptr};
}  // namespace

void Set_Crea_Relieve(FuncionCreaRelieve f) {
    crea_relieve.store(f);
}

TElementoGPS* Crea_Relieve(TElementoGPS* padre) {
    const FuncionCreaRelieve f = crea_relieve.load();
    return f ? f(padre) : nullptr;
}
