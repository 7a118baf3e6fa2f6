// What the two layer-file fuzz targets share: the elements started once, and the number of layers
// in a tree.
#pragma once
#include "elements/capas/capa_polilineas.h"
#include "elements/elementos_inicio.h"
#include "fuzz/fuzz_comun.h"

namespace fuzz {

inline void Inicia_Capas() {
    Inicia();
    static bool hecho = false;
    if (!hecho) {
        hecho = true;
        Elementos_Inicia();
    }
}

inline int Cuenta_Capas(const TCapasPolilineas& l) {
    VectorP<TCapaPolilineas> v(64, 64, false);
    l.Todas(v);
    return v.Num_Elem();
}

}  // namespace fuzz
