// The companion raster of a vector map (the "rmapf" beside it) as the texture source of its 3D
// buildings: the raster's level of a vector level's number holds one tile per cell, and a paint
// asks for the tile of a row and a column. Tiles are read on demand and a few are kept, since a
// paint goes over the same cells frame after frame.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "base/files/nom_fitx.h"
#include "maps/vector/pinta_vect.h"

class TDibIG;
class TVisorQuorvGPSFormat;

class TTexturasRasterVect {
  public:
    static constexpr int kTeselasGuardadas = 24;

    explicit TTexturasRasterVect(const char* fichero);
    ~TTexturasRasterVect();

    // Opens the file; false when it is no raster of the own format.
    bool Abre();
    // The source a paint of that vector level hands to its cells (owned by this object).
    TFuenteTexturasVect* Nivel(int numero);
    // The tile of a cell: the row counts from the south as the vector grid's rows do, the raster
    // stores them from the north. Null when the level, the tile or the file is missing; the
    // picture stays valid while fewer than kTeselasGuardadas other tiles are read.
    TDibIG* Tesela(int nivel, int fila, int columna);

  private:
    class TNivel : public TFuenteTexturasVect {
      public:
        TNivel(TTexturasRasterVect& r, int n) : raster(r), numero(n) {}
        TDibIG* Textura(int32_t fila, int32_t columna) override {
            return raster.Tesela(numero, fila, columna);
        }
        TTexturasRasterVect& raster;
        int numero;
    };
    struct TTesela {
        int nivel, fila, columna;
        std::unique_ptr<TDibIG> imagen;  // null: tried and missing
    };
    bool Abre_Sin_Cerrojo();

    TStringNomFitx fichero_;
    std::mutex cerrojo_;
    std::unique_ptr<TVisorQuorvGPSFormat> visor_;
    int estado_ = 0;  // 0 not opened, 1 open, 2 failed
    std::vector<std::unique_ptr<TNivel>> niveles_;
    std::deque<TTesela> teselas_;  // the most recent last
};

// The two numbers a cell's name gives its roofs' texture request (the first two runs of digits,
// each with an optional minus); false when it holds fewer.
bool Numeros_Nombre_Celda(const char* nombre, int32_t& a, int32_t& b);
