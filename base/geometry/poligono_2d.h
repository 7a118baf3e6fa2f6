// 2D polygons and the style names under which layer and track files store line and fill styles.
#pragma once

#include "base/containers/vector_templates.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"

// The vertices of a polygon, in order.
class TPoligono2D : public Vector<vector2D> {
  public:
    TPoligono2D() : Vector<vector2D>(1000, 1000, true) {}
    ~TPoligono2D() override = default;
};

// Empty the list and append the names in style-number order: a name's position is its number.
void Nombres_Estilos_Linea(Vector<DString>& lista);
void Nombres_Estilos_Relleno(Vector<DString>& lista);
