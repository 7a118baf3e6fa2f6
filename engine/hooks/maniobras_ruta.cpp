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

DString Senyal_Maniobra(const DString& descripcion) {
    const int k = descripcion.strchr('#');
    return k < 0 ? descripcion : descripcion.SubString(0, k);
}

DString Carriles_Maniobra(const DString& descripcion) {
    const int k = descripcion.strchr('#');
    return k < 0 ? DString() : descripcion.SubString(k);
}
