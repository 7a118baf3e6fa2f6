// The insides of the drawing surfaces and memory contexts, shared by the files of the drawing layer
// that work on their pixels. Nothing outside platform/draw/ includes this.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "platform/draw/superficie.h"

namespace plat {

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
};

}  // namespace plat
