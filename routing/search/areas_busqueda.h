// The route search's work areas: the open list (a binary heap of pending arcs keyed by cost, in a
// pool of 10,000 entries), the node store (chunks of 1,000 search nodes with a free stack) and the
// corridor (boxes along a reference line painted into byte cells). Their limits are behaviour:
// passing one ends the search with TXErrorLimitesCaminoCorto.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "geodesy/punto_coord.h"
#include "maps/mapa/red_mapa.h"

// The search ran out of one of its fixed areas.
class TXErrorLimitesCaminoCorto : public std::exception {
  public:
    const char* what() const noexcept override { return "TXErrorLimitesCaminoCorto"; }
};

struct TNodoBusqueda;
class TRedMapa;

// ---- the open list -----------------------------------------------------------------------------------
struct TEntradaAbierta {
    TNodoBusqueda* padre = nullptr;
    int32_t destino = 0, carretera = 0;
    float clave = 0, metros = 0;
    int16_t distancia_corredor = 0;
    uint8_t slot = 0, nivel = 0;
    int8_t zona = 0;
    uint8_t velocidad = 0;
    // The target's network and block when the arc came from a flat record, so that its expansion
    // reads the target without looking its block up (null, -1: through the router).
    TRedMapa* red = nullptr;
    int32_t bloque = -1;
};

class TListaAbierta {
  public:
    static constexpr int kPool = 10000;
    TListaAbierta();
    // A new entry with that key in the list; equal keys leave after the older ones.
    TEntradaAbierta& Inserta(float clave);
    // The entry of least key, out of the list (still allocated until released); null when empty.
    TEntradaAbierta* Saca_Minimo();
    // Takes an entry out of the list, if it is in it, and frees its slot. An entry taken from
    // inside the list stays in the heap, marked withdrawn, until it comes to the top, where it is
    // dropped and its slot freed: the heap then never has to find it.
    void Libera(TEntradaAbierta& e);
    void Reinicia();
    bool Vacia() const { return vivas_ == 0; }
    int Indice(const TEntradaAbierta& e) const { return int(&e - pool_.data()); }

  private:
    int Reserva();
    // A heap slot is one word: the key's order-keeping bits, then the insertion turn, which breaks
    // ties, then the entry's index in the pool; so sifting compares once and never reads the pool.
    // Turns run out after 2^18 insertions; the live slots are then numbered afresh in their order.
    // The heap is 4-ary: half the levels of a binary one for the same order.
    using THueco = uint64_t;
    static constexpr int kBitsIndice = 14, kBitsTurno = 18;
    static_assert(kPool <= (1 << kBitsIndice));
    static constexpr int kRamas = 4;
    static THueco Hueco(float clave, uint32_t turno, int indice);
    static int Indice_Hueco(THueco h) { return int(h & ((1u << kBitsIndice) - 1)); }
    void Renumera_Turnos();
    void Coloca(int pos, THueco h) { monton_[size_t(pos)] = h; }
    void Sube(int pos);
    // The least of the children that start at primero in a heap of n slots.
    int Hijo_Menor(int primero, int n) const;
    // The slot of least key out of the heap (the heap is not empty).
    int Saca_Cima();
    void Libera_Hueco(int i);
    enum : uint8_t { kFuera = 0, kDentro = 1, kRetirada = 2 };
    std::vector<TEntradaAbierta> pool_;
    std::vector<THueco> monton_;
    std::vector<uint8_t> estado_;  // each entry: out of the heap, in it, or withdrawn while in it
    int vivas_ = 0;                // entries in the heap that were not withdrawn
    uint32_t siguiente_turno_ = 0;
    int usados_ = 0;
    std::vector<int32_t> libres_;
};

// ---- the node store ----------------------------------------------------------------------------------
struct TNodoBusqueda {
    int32_t id = -1;  // -1: free
    TNodoBusqueda* padre = nullptr;
    float coste = 0, metros = 0;
    int16_t distancia_corredor = -1;
    uint16_t hijos = 0, abiertos = 0;  // children in the store and open entries that name it
    uint8_t slot = 0;
    // The arrival arc: its road, level, speed figure (5 x speed code, or 1) and end-zone code.
    int32_t carretera = -1;
    uint8_t nivel = 0, velocidad = 0;
    int8_t zona = 0;
    int32_t indice = -1;  // its slot in the store, set when handed out
    // Where the marks of its arcs live when it is a detail network's node: its network, block and
    // index in the block (bloque -1: the marks are found through the router).
    TRedMapa* red = nullptr;
    int32_t bloque = -1, local = -1;
};

class TAlmacenNodos {
  public:
    static constexpr int kTrozo = 1000, kMaxTrozos = 39, kPila = 20000;
    TAlmacenNodos();
    TNodoBusqueda& Reserva();
    // Frees a node; a parent left without children and open entries goes too, up the chain. The
    // branching count drops by one for each parent that had more than one child.
    void Libera(TNodoBusqueda& n);
    void Libera_Indice(int32_t i);
    bool Valido(int32_t i) const;
    int32_t Indice(const TNodoBusqueda* n) const;
    TNodoBusqueda* Nodo(int32_t i);
    // The first live node with that id in index order, or none.
    TNodoBusqueda* Busca(int32_t id);
    void Reinicia();
    // Slots ever handed out since the last reset, and those live now.
    int32_t Usados() const { return siguiente_; }
    int32_t Vivos() const { return siguiente_ - int32_t(libres_.size()); }
    int32_t ramas = 0;  // the search's branching count

  private:
    void Libera_Uno(TNodoBusqueda& n);
    // Chunks stay allocated over resets; those past trozos_usados_ wait for the next search.
    std::vector<std::unique_ptr<TNodoBusqueda[]>> trozos_;
    int32_t trozos_usados_ = 1;
    int32_t siguiente_ = 0;
    std::vector<int32_t> libres_;
};

// ---- the corridor ----------------------------------------------------------------------------------
struct TRectCaja {
    int32_t izq = 0, arriba = 0, der = 0, abajo = 0;  // coordinate units
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t ancho = 0;
    uint8_t trazo = 0;  // 0: fill the rectangle
};

// A reference line: its points, a road level per point (6 marks the ends of long segments) and,
// where known, the leg length of each point in metres.
struct TLineaCorredor {
    TLineaCorredor(const std::vector<TPuntoCoord>& puntos, const std::vector<uint8_t>& niveles, double factor);
    std::vector<TPuntoCoord> puntos;
    std::vector<uint8_t> niveles;
    std::vector<TRectCaja> cajas;
};

// The painted cells: 128 x 128 byte tiles keyed by (coordinate + 2^29) >> 22 per axis in a hash map,
// so that a corridor works at any longitude; a cell value v > 0 is ring v - 1.
class TRejillaCorredor {
  public:
    TRejillaCorredor(const TPuntoCoord& inicio, const TPuntoCoord& fin);
    struct TTesela {
        uint8_t celdas[128 * 128] = {};
        int32_t caja = -1;  // the lowest box painted into it
    };
    TTesela* Tesela(int32_t x, int32_t y, bool crea);
    int64_t Memoria() const { return 16 + 16388 * int64_t(teselas_.size()); }
    int64_t inicio_cx = 0, inicio_cy = 0, fin_cx = 0, fin_cy = 0;
    size_t Num_Teselas() const { return teselas_.size(); }

  private:
    std::unordered_map<int64_t, std::unique_ptr<TTesela>> teselas_;
};

// The boxes of a line; legs (metres per point, may be empty) widen boxes of winding legs.
void Cajas_Corredor(TLineaCorredor& linea, double factor, bool rehace, const std::vector<float>& legs);
// Paints the boxes by level code (6, 0, 1, 2, 3, 4); the grid's memory size.
int64_t Pinta_Corredor(const TLineaCorredor& linea, TRejillaCorredor& rejilla);
bool Anillo_Corredor(TRejillaCorredor& rejilla, const TPuntoCoord& p, int& anillo, int& distancia);
