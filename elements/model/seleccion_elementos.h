// The selection record of the map view that an element's painting receives: how the element being
// painted is marked (bit 0 selected, bit 1 under the pointer) and, for a map, which feature of it
// (the packed values of its search, -1 for none). The view fills it per element.
#pragma once
#include <cstdint>

class TTElementoGPS_Sels {
  public:
    static constexpr uint32_t kSeleccionado = 1;
    static constexpr uint32_t kBajoPuntero = 2;
    uint32_t flags = 0;
    int32_t elemento = -1;  // a vector map's level | feature << 8
    int32_t celda = -1;     // and its cell, column | row << 16
};
