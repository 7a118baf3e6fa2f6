// The one cell cache shared by every open vector map: at most 10 idle cells, least recently used
// first out, cells held by a blocker never freed. A miss reads the cell under its map file's lock
// and looks again first, so two threads missing one cell read it once.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/numeric/matrices.h"
#include "base/threads/critical_section.h"
#include "maps/raster/celdas.h"
#include "maps/vector/dib_vect.h"

class TLevelVectorialFast;
class TMapaVectorialFast;
class TProyeccion;

class TCeldaMPVF : public TBlockedCell {
  public:
    TCeldaMPVF(TLevelVectorialFast* nivel, int32_t numero, int32_t columna, int32_t fila);
    TDibVect dib;
    int32_t numero_nivel = 0, columna = 0, fila = 0;
    TLevelVectorialFast* nivel = nullptr;
    // The map-to-view transform cached for a view projection and datum.
    const TProyeccion* proyeccion_vista = nullptr;
    int32_t datum_vista = -1;
    TMatriz3 transformacion;
};

// The cell a blocker holds, or null.
TCeldaMPVF* Celda_MPVF(const TBlockerCelda& b);

class TCacheCeldasMPVF {
  public:
    static constexpr int kMaxCeldas = 10;
    // How long a destroyed level waits for its held cells before it leaks them.
    static constexpr int kEsperaNivelMs = 2000;

    ~TCacheCeldasMPVF() { Destruye(); }

    // The cached cell, blocked into the blocker; never reads a file.
    TCeldaMPVF* Busca(const TLevelVectorialFast* nivel, int fila, int columna, TBlockerCelda& b);
    // The cached cell, or the cell read from the map; null outside the grid or for a failed read.
    TCeldaMPVF* Busca_o_Crea(TMapaVectorialFast& mapa, TLevelVectorialFast& nivel, int fila, int columna,
                             TBlockerCelda& b);
    void Elimina_Nivel(const TLevelVectorialFast* nivel);
    void Destruye();
    int64_t Memoria();
    int Num_Celdas();
    int32_t Lecturas() const { return lecturas_.load(); }

  private:
    struct TElem {
        std::unique_ptr<TCeldaMPVF> celda;
        const TLevelVectorialFast* nivel = nullptr;
        int32_t columna = 0, fila = 0;
        int32_t sello = 0;
    };
    TCeldaMPVF* Busca_(const TLevelVectorialFast* nivel, int fila, int columna, TBlockerCelda& b);
    void Anyade(std::unique_ptr<TCeldaMPVF> c);
    void Libera_Una();
    void Elimina_Pos(size_t i);

    TCriticalSectionKVX cerrojo_;
    std::vector<TElem> celdas_;
    std::atomic<int32_t> lecturas_{0};
    int32_t sello_ = 0;
};

// The engine-wide cache: created by Instala_Servicios_Vector, deleted by Retira_Servicios_Vector;
// null outside.
TCacheCeldasMPVF* Cache_MPVF();
void Crea_Cache_MPVF();
void Destruye_Cache_MPVF();
