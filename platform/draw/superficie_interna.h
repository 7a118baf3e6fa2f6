// The records behind the drawing layer's opaque handles, shared by its source files only.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "platform/draw/superficie.h"

namespace plat {

class TVentana;

class TSuperficie {
public:
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0;
    int32_t bytes_fila = 0;
    uint8_t* pixels = nullptr;
    bool seccion = false;
    bool defecto = false;  // the contexts' own object, never deleted
    TContexto* en = nullptr;
    int num_colores = 0;
    uint32_t colores[TInfoDib::kMaxColores] = {};
    ~TSuperficie() { std::free(pixels); }
};

class TContexto {
public:
    bool pantalla = false;
    int bits = 16;
    TSuperficie* sel = nullptr;
    // Raster operation of the pen (copy pen unless changed) and the current point.
    int rop2 = 13;
    int32_t pos_x = 0, pos_y = 0;
    TVentana* ventana = nullptr;  // the window whose context this is, if any
};

}  // namespace plat
