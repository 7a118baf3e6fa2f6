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

// The road shapes of one cell: the cell read with only its points, records and texts, and its
// records that carry a link, by link id. A route asks for roads, not for what drawing needs.
class TTrazadoCelda {
  public:
    TDibVect dib;
    // The records of a link (its low 24 bits), in record order; empty for none.
    std::pair<const int32_t*, const int32_t*> Registros(uint32_t enlace) const;
    // Builds the index from the records read.
    void Indexa();
    int64_t Memoria() const { return int64_t(dib.Memoria()) + 8 * int64_t(enlaces_.size()); }

  private:
    std::vector<uint32_t> enlaces_;   // sorted by id, then record
    std::vector<int32_t> registros_;  // beside enlaces_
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
    // The road shapes of a cell, kept apart from the drawn cells (at most kMaxBytesTrazados, least
    // recently used first out); read under the map file's lock on a miss, which counts as a read.
    // Null outside the grid or for a failed read.
    std::shared_ptr<const TTrazadoCelda> Trazado(TMapaVectorialFast& mapa, TLevelVectorialFast& nivel, int fila,
                                                 int columna);
    static constexpr int64_t kMaxBytesTrazados = 32 << 20;
    int Num_Trazados();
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

    struct TElemTrazado {
        std::shared_ptr<const TTrazadoCelda> trazado;
        const TLevelVectorialFast* nivel = nullptr;
        int32_t columna = 0, fila = 0;
        int32_t sello = 0;
        int64_t bytes = 0;
    };
    std::shared_ptr<const TTrazadoCelda> Busca_Trazado_(const TLevelVectorialFast* nivel, int fila, int columna);

    TCriticalSectionKVX cerrojo_;
    std::vector<TElem> celdas_;
    std::vector<TElemTrazado> trazados_;
    int64_t bytes_trazados_ = 0;
    std::atomic<int32_t> lecturas_{0};
    int32_t sello_ = 0;
};

// The engine-wide cache: created by Instala_Servicios_Vector, deleted by Retira_Servicios_Vector;
// null outside.
TCacheCeldasMPVF* Cache_MPVF();
void Crea_Cache_MPVF();
void Destruye_Cache_MPVF();
