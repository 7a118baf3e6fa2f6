// Building textures of vector maps by their two ids: whoever loads a texture sheet adds its
// textures here, and the 3D painter looks roofs' textures up by the ids their cells store.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"

struct TEntradaTextura {
    uint16_t id[2] = {0, 0};
    std::string nombre;  // the sheet it came from; empty for any
    TDibIG imagen;
    bool cargada = false;  // the bitmap holds the picture
};

class TCacheTexturas {
  public:
    // Adds (or replaces) the texture of the two ids; its slot is the order of first addition.
    TEntradaTextura& Anyade(uint16_t id_1, uint16_t id_2, const char* nombre, const TDibIG& imagen);
    // The loaded texture of the ids (of that sheet when a name is given), its slot in id; null
    // when none is loaded.
    TEntradaTextura* Busca(int32_t& id, uint16_t id_1, uint16_t id_2, const char* nombre);
    int32_t Cuenta() const;

  private:
    mutable std::mutex cerrojo_;
    // Entries stay where they are: painters hold their bitmaps across a paint.
    std::vector<std::unique_ptr<TEntradaTextura>> entradas_;
};
