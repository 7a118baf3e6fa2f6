// The pyramid of a cached raster: levels (full resolution, then halved again and again), each a
// grid of cells; a cell is one bitmap loaded on demand, kept in the global cell cache, painted by
// the level zone reader and released under memory pressure. A scoped blocker keeps a cell alive
// while somebody uses it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "graphics/bitmaps/dib_ig.h"

class TDibIGformat;
class TMonitorProc;
class TPoligono2D;
class TVisorQuorvGPSFormat_BASE;
class TThreadCacheCelda;
class TVisorGrandesBitmaps;
struct TMatriz3;

// The lock of every use count and last use; last of the raster lock order.
TCriticalSectionKVX& Cerrojo_Bloqueo_Celdas();

// A layer made of cells; shared with the levels of vector maps.
class TCapaDeCeldas_BASE {
public:
    struct TCeldaPorPintar {
        int32_t columna = 0;
        int32_t fila = 0;
        float distancia = 0;  // in cells from the cell that holds the eye
    };
    virtual ~TCapaDeCeldas_BASE() = default;

    // Cells of the range inside a perspective view's wedge, nearest first, at most maximo. The
    // polygon holds the eye point and four points, in cells of this layer.
    int Celdas_Por_Pintar(int fila0, int fila1, int col0, int col1, std::vector<TCeldaPorPintar>& lista,
                          const double poligono[5][2], double signo, int maximo) const;

    int32_t columnas = 0;
    int32_t filas = 0;
};

class TLevelRaster_BASE : public TCapaDeCeldas_BASE {
public:
    TLevelRaster_BASE();
    // Empties the level.
    ~TLevelRaster_BASE() override;
    // Back to empty; the cell cache drops every cell of the level.
    virtual void Vacia();

    uint32_t id;  // unique in the process; the cache keys cells by it
    int32_t ancho = -1;
    int32_t alto = -1;  // signed as the source's
    float nivel = 0;
    float escala = 0;  // full-resolution pixels per level pixel
    TVisorQuorvGPSFormat_BASE* fuente = nullptr;
    TLevelRaster_BASE* coarser = nullptr;
    TLevelRaster_BASE* finer = nullptr;
};

// The use count and the last use of a cell.
struct TBlockedCell {
    std::atomic<int32_t> blocked_use{0};
    std::atomic<uint32_t> last_use{0};
};

class TCeldaRaster_BASE : public TBlockedCell, public TDibIGModifyEvent {
public:
    TCeldaRaster_BASE(TVisorQuorvGPSFormat_BASE* fuente, TLevelRaster_BASE* nivel, int columna, int fila);
    // The bitmap reports a change: the memory is measured again.
    void Modificado(TDibIG& dib) override;
    ~TCeldaRaster_BASE() override;
    // Progress of the cell's load and its status text.
    virtual float Progreso(DString& texto);
    virtual bool Cargando() { return false; }

    // The cell's bitmap for variant 1 or 2 of the source's filter, made when asked or needed.
    TDibIG* GetDibFiltrado(bool hacer, TMonitorProc* monitor, int variante);
    // The source's filter changed: the derived bitmaps go and are made again on next use.
    void Deja_Derivadas();
    // The relief settings changed: the terrain heights are read and shaded again on next draw.
    void Deja_Terreno();
    void Calcula_Memoria();
    // Drops the texture of a bitmap that keeps its pixels; true when the bitmap has a texture but
    // no pixels (then the cache removes the cell).
    bool Libera_Textura();
    // Smallest and largest positive 16-bit value; 32767 and -1000 when none.
    void MinMax(int& minimo, int& maximo);

    TDibIGformat* dib;  // owned; its modify listener is the cell
    TDibIG* derivada1 = nullptr;
    TDibIG* derivada2 = nullptr;
    TDibIG* alturas = nullptr;
    uint32_t expira_terreno = 1;
    TDibIG* textura_terreno = nullptr;
    std::atomic<char> marca_pedida{' '};
    // The variant the bitmap holds; compared and changed under the bitmaps' lock, where the
    // loader swaps a new bitmap in.
    char marca_cargada = ' ';
    int32_t altura_plana = -1;
    std::atomic<int32_t> memoria{0};
    int32_t estado1 = 2;  // 2 not made, 1 to be made again, 0 made
    int32_t estado2 = 2;
    uint8_t directo16 = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // in full-resolution pixels
    TVisorQuorvGPSFormat_BASE* fuente;
    // A loader on another thread reads the source only through a hold taken here, so that a map
    // closed under it keeps its source until the read ends. A source nobody held by a shared
    // pointer when the cell was made (a caller's own) is read unheld: its owner outlives the reads.
    std::weak_ptr<TVisorGrandesBitmaps> fuente_viva;
    bool fuente_compartida = false;
    // The hold; empty, with ida set, when the source is going and must not be read.
    std::shared_ptr<TVisorGrandesBitmaps> Retiene_Fuente(bool& ida) const {
        std::shared_ptr<TVisorGrandesBitmaps> h = fuente_viva.lock();
        ida = !h && fuente_compartida;
        return h;
    }
    TLevelRaster_BASE* nivel;
    std::atomic<uint8_t> ready{0};
    std::atomic<uint8_t> failed{0};
    int32_t ultimo_ancho = -1;
    int32_t ultimo_alto = 0;
    int32_t columna;
    int32_t fila;
    uint8_t derivadas_dejadas = 0;
    int32_t maximo = -1;
    int32_t minimo = -1;
};

// The cell the cache creates.
class TCeldaRaster_GENERAL : public TCeldaRaster_BASE {
public:
    using TCeldaRaster_BASE::TCeldaRaster_BASE;
    ~TCeldaRaster_GENERAL() override;
    float Progreso(DString& texto) override;
    bool Cargando() override;
    // Marked failed, or not ready with a text other than "Overzoom".
    bool Es_Fallida();
    DString Texto();
    void Pon_Texto(const char* t);

    std::atomic<uint8_t> pending{0};
    std::atomic<uint8_t> flag_thread_ahora{0};
    std::atomic<uint32_t> inicio_carga{0};
    std::atomic<uint32_t> duracion_esperada{0};
    TThreadCacheCelda* thread = nullptr;  // guarded by cerrojo
    TCriticalSectionKVX* cerrojo = nullptr;  // owned; made with the first own thread

private:
    DString texto_;  // guarded by the block lock: loaders write it while painters read it
};

// Keeps one cell's use count raised while it holds it.
class TBlockerCelda {
public:
    TBlockerCelda() = default;
    ~TBlockerCelda() { Desbloquea(); }
    TBlockerCelda(const TBlockerCelda&) = delete;
    TBlockerCelda& operator=(const TBlockerCelda&) = delete;

    // Holds the cell (null: none). A blocker that already holds one reports 1211 and releases
    // the old cell first, so no count stays raised for nobody.
    void Block(TCeldaRaster_BASE* celda, bool renueva_uso = true);
    // Holds any counted cell (a vector map's); Celda then answers null.
    void Block_Uso(TBlockedCell* celda, bool renueva_uso = true);
    void Desbloquea();
    // Takes over what the other holds.
    void Mueve_De(TBlockerCelda& otro);
    TCeldaRaster_BASE* Celda() const { return celda_; }
    TBlockedCell* Uso() const { return uso_; }

private:
    TCeldaRaster_BASE* celda_ = nullptr;
    TBlockedCell* uso_ = nullptr;  // the counted cell held, raster or not
};

// The filter that SetTransparentColor installs: a transparent colour and a border polygon outside
// which pixels take an alpha.
class TFiltroDibColorTransp : public TFiltroDib {
public:
    bool Necesita_Vecinas(int) override { return false; }
    bool Necesita_Transformacion(int) override { return poligono != nullptr; }
    bool Aplica(const TDibIG& origen, TDibIG& destino, TDibIG* const* vecinas, double escala, TMonitorProc* monitor,
                int variante, const TMatriz3* transformacion) override;
    int Bits_Salida() override { return 32; }
    bool Pasa_Sin_Cambio(int) override { return true; }

    int32_t color = -1;  // -1: none
    int32_t tolerancia = 0;
    int32_t alpha = 0;
    const TPoligono2D* poligono = nullptr;
};
