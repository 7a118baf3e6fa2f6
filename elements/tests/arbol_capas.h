// The layers of a polyline layer tree as "id:parent:name", depth first: the shape a test compares.
#pragma once
#include <string>

#include "elements/capas/capa_polilineas.h"

inline std::string Arbol_Capas(const TCapasPolilineas& l) {
    VectorP<TCapaPolilineas> v(10, 10, false);
    l.Todas(v);
    std::string s;
    for (int i = 0; i < v.Num_Elem(); ++i) {
        TCapaPolilineas* p = v[i].Capa_Padre();
        s += std::to_string(v[i].id) + ":" + std::to_string(p ? p->id : 0) + ":" + v[i].Nombre_Mostrado().c_str() + " ";
    }
    return s;
}
