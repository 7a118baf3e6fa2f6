#include "base/geometry/poligono_2d.h"

namespace {
void Llena(Vector<DString>& lista, const char* const* nombres, int n) {
    lista.Vacia();
    for (int i = 0; i < n; ++i) lista.Anyade(DString(nombres[i]));
}
}  // namespace

void Nombres_Estilos_Linea(Vector<DString>& lista) {
    // 0 to 5 are the platform's pen styles, 6 on the special lines the drawing context draws itself.
    // "DOBLE BRIDGE" is spelt as the files store it.
    static const char* const kNombres[] = {
        "SOLID",       "DASH",      "DOT",         "DASHDOT",          "DASHDOTDOT",
        "NULL",        "DOUBLE",    "DOUBLE FAT",  "DOUBLE ALTERNATE", "RAIL",
        "DOUBLE RAIL", "LINE WALL", "DOBLE BRIDGE"};
    Llena(lista, kNombres, 13);
}

void Nombres_Estilos_Relleno(Vector<DString>& lista) {
    static const char* const kNombres[] = {"bsSolid", "bsClear"};
    Llena(lista, kNombres, 2);
}
