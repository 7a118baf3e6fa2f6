#include "engine/hooks/maniobras_ruta.h"

#include <atomic>

namespace {

std::atomic<FuncionManiobraRuta> g_maniobra{nullptr};

}  // namespace

void Set_Maniobra_Ruta(FuncionManiobraRuta f) {
    g_maniobra = f;
}

bool Maniobra_Ruta(TDatosMovilMovingMap& movil, int n, TManiobraRuta& maniobra) {
    const FuncionManiobraRuta f = g_maniobra.load();
    return f && f(movil, n, maniobra);
}
