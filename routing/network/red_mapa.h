// The routing networks a vector map carries: the section's networks, their blocks read from the
// map file when first needed (zlib or bit-packed series storage), the road names and the TMC
// location table, the process-wide cache of on-demand blocks, and the read operations over nodes
// and arcs with the traversal marks and the snap of a position to the network.
//
// Everything read from the file is checked before use: sizes against the bytes left and a 16 MiB
// block cap, every record, offset and index against its block. A bad value fails the block or
// reads as absent; it never reaches outside a buffer.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "geodesy/punto_coord.h"
#include "elements/model/elemento_gps.h"
#include "maps/mapa/red_mapa.h"

class TFicheroKVX;
class TPolilineaCoords;
class TRedMapa;

// ---- limits and failure texts -----------------------------------------------------------------------
constexpr uint32_t kMagicRouting = 0xFF894512u;
constexpr int32_t kMaxBloqueRed = 16 * 1024 * 1024;  // the largest stored or in-memory block
constexpr int32_t kMaxBloquesRed = 1 << 20;
constexpr int kSlotsCacheRed = 35;
constexpr int kMaxCargadosRed = 30;  // the fewest on-demand blocks the cache keeps
// A cache sized in blocks keeps at most this many, and beyond the 30 only while their decoded
// data stays within kMaxMemoriaCacheRed.
constexpr int kMaxLimiteCacheRed = 4096;
constexpr int64_t kMaxMemoriaCacheRed = int64_t(64) << 20;
constexpr const char* kErrorRouting = "Error reading routing info";
constexpr int32_t kNodoInicio = -0x40000;  // the search's virtual start
constexpr int32_t kNodoFin = -0x40001;     // the search's virtual end
constexpr int32_t kMascaraNodo = 0x1FFFFFF;

// ---- little-endian access to the in-memory layout ----------------------------------------------------
inline uint32_t Lee32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Pon32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline uint16_t Lee16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// ---- one arc record (8 bytes) --------------------------------------------------------------------
inline int Velocidad_Registro(const uint8_t* r) { return r[0] & 0x1F; }
inline int Clase_Registro(const uint8_t* r) { return r[0] >> 5; }
inline int32_t Carretera_Registro(const uint8_t* r) { return int32_t(r[1] | r[2] << 8 | r[3] << 16); }
inline uint32_t Longitud_Registro(const uint8_t* r) { return uint32_t(Lee16(r + 4)) << (r[6] & 3); }
inline int Nivel_Registro(const uint8_t* r) { return r[6] >> 6; }
inline int Interno_Registro(const uint8_t* r) { return (r[6] >> 4) & 3; }
inline bool Flag_B_Registro(const uint8_t* r) { return (r[6] & 8) != 0; }

// Whether a profile's flags ("Params_Shortest_Route") let a search take an arc of this class at
// its own cost: classes 0, 1 and 3 always, the others by their bit.
inline bool Clase_Permitida(int clase, int flags) {
    static constexpr int kBit[8] = {-1, -1, 1, -1, 2, 3, 0, 4};
    const int b = kBit[clase & 7];
    return b < 0 || (flags >> b & 1) != 0;
}
// The current routing profile's flags, bit 0 added in emergency mode; 28 without settings.
int Flags_Perfil_Actual();
// Stores metres with the smallest exponent whose mantissa fits 16 bits; longer arcs keep the
// largest length a record holds.
void Set_Longitud_Arco(uint8_t* registro, double metros);

// ---- arc entries of a node header ------------------------------------------------------------------
inline int Num_Arcos(const uint8_t* h) { return int(Lee32(h) >> 28 & 7); }
inline bool Es_Compacto(const uint8_t* h) { return (Lee32(h) >> 31) != 0; }
// The entry's first word: a compact entry's only one, a full entry's target.
inline uint32_t Entrada_Arco(const uint8_t* h, int i) { return Es_Compacto(h) ? Lee32(h + 4 + 4 * i) : Lee32(h + 4 + 8 * i); }
// Inline: the search reads them for every arc it relaxes.
inline int32_t Destino_Arco_Red(const uint8_t* h, int i, int32_t nodo) {
    if (i < 0 || i >= Num_Arcos(h)) return -1;
    const uint32_t e = Entrada_Arco(h, i);
    if (!Es_Compacto(h)) return int32_t(e);
    int32_t off = int32_t(e & 0x3FFFF);
    if (off & 0x20000) off -= 0x40000;
    return (nodo & kMascaraNodo) + off;
}

inline int Indice_Arco(const uint8_t* h, int i) {
    if (i < 0 || i >= Num_Arcos(h)) return 0xFFF;
    return Es_Compacto(h) ? int(Entrada_Arco(h, i) >> 18 & 0xFFF) : int(Lee32(h + 8 + 8 * i) & 0xFFF);
}

inline bool Arco_Saliente(const uint8_t* h, int i) {
    if (i < 0 || i >= Num_Arcos(h)) return false;
    return Es_Compacto(h) ? (Entrada_Arco(h, i) >> 30 & 1) != 0 : (Lee32(h + 8 + 8 * i) >> 12 & 1) != 0;
}

inline bool Es_Enlace(const uint8_t* h, int i) {
    if (i < 0 || i >= Num_Arcos(h) || Es_Compacto(h)) return false;
    return (Lee32(h + 8 + 8 * i) >> 13 & 1) != 0;
}

inline uint16_t Mascara_Giros(const uint8_t* h, int i) {
    if (Es_Compacto(h) || i < 0 || i >= Num_Arcos(h)) return 0xFFFF;
    return uint16_t(Lee32(h + 8 + 8 * i) >> 16);
}

int Giro_Permitido(const uint8_t* h, int llegada, int salida);

// ---- TMC location codes ---------------------------------------------------------------------------
// Packs a text "s d NN c number" into 32 bits; false for a text that is not one.
bool Codifica_TMC(const char* texto, int n, uint32_t& codigo);
void Decodifica_TMC(uint32_t codigo, DString& texto);

// The TMC location table of a map, shared by its networks; read once, on first use, under the
// map file's lock.
class TTablaTMC {
  public:
    // Reads count and record size and skips the records; false for a table the file cannot hold.
    bool Lee(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo);
    bool Carga();
    bool Texto(int indice, DString& texto);
    int32_t Num() const { return count_; }
    void Vacia();

  private:
    std::mutex mutex_;
    TFicheroKVX* fichero_ = nullptr;
    const TCriticalSectionKVX* cerrojo_ = nullptr;
    int64_t posicion_ = 0;
    int32_t count_ = 0, tamano_ = 0;
    bool cargada_ = false;
    std::vector<uint32_t> codigos_;
    std::vector<uint8_t> validos_;
};

// ---- blocks ----------------------------------------------------------------------------------------
// The fixed-point map of one axis of a block: q (1 to steps) to coordinate units.
struct TLineaFija {
    double pendiente = 0, origen = 0;  // the double line
    int64_t pendiente_fija = 0;        // slope with 20 fraction bits
    int32_t origen_fijo = 0;
    // A damaged block's line may reach beyond the world: the product never overflows and the result
    // stops at the units of 180 degrees (2^30), so that sums of two coordinates still fit.
    static constexpr int64_t kLimite = int64_t(1) << 30;
    int32_t Aplica(int64_t q) const {
        int64_t p = 0;
        if (__builtin_mul_overflow(q, pendiente_fija, &p))
            return static_cast<int32_t>((q < 0) != (pendiente_fija < 0) ? -kLimite : kLimite);
        const int64_t v = (p >> 20) + origen_fijo;
        return static_cast<int32_t>(v > kLimite ? kLimite : v < -kLimite ? -kLimite : v);
    }
};

// The block descriptor as stored.
struct TDescriptorBloque {
    float caja[4] = {0, 0, 0, 0};  // x min, y min, x max, y max (degrees)
    int32_t primero = 0, ultimo = 0, tamano = 0, comprimido = 0;
    int64_t offset = 0;
    int32_t arcos = 0, offset_arcos = 0, offset_extension = 0, offset_tmc = 0, reservado = 0;
    int16_t num_tmc = 0, num_nombres = 0, tamano_nombres = 0;
};

// One arc entry of a node as the search reads it, decoded once when its block loads: the target,
// the record's fields and the entry's bits in fixed-width fields.
struct TArcoPlano {
    static constexpr uint8_t kPrincipal = 1, kFlagB = 2, kEnlace = 4, kSaliente = 8;
    int32_t destino = 0;     // the target's node number in the network; 0 for none (TNodoRed::Destino)
    uint32_t metros = 0;     // the record's length
    int32_t carretera = -1;  // the record's road
    uint16_t giros = 0xFFFF; // the entry's turn field (Mascara_Giros)
    int16_t registro = -1;   // the record's index, -1 when the entry has none
    uint8_t velocidad = 0;   // the record's speed code on an outgoing entry, else 0 (no override)
    uint8_t clase = 0, nivel = 0;
    uint8_t bits = 0;
    int32_t bloque = -1;     // the target's block in the same network, -1 when unknown
};
// A node of a loaded block as the search reads it: its position in coordinate units and its entries
// in the block's arc array.
struct TNodoPlano {
    int32_t x = 0, y = 0;
    uint32_t primero = 0;  // its first entry in arcos_planos
    uint8_t num = 0;
    bool enlaces = false;  // an entry leads to another network: the router resolves its target
};

// A node record: the header inside its block, which it keeps alive.
struct TNodoRed;

// Entry i of a node record in the flat form; the target is the record's own (TNodoRed::Destino),
// which the router maps for links and virtual records.
TArcoPlano Arco_Plano(const TNodoRed& n, int i);

// A loaded block, shared by the network's table and by every node record that points into it, so
// that releasing it while a reader holds a node drops only a reference.
struct TDatosBloqueRed {
    TDescriptorBloque d;
    std::vector<uint8_t> buffer;         // the in-memory layout
    std::vector<uint32_t> nodos;         // offset of each node header in buffer
    int32_t num_nodos = 0;
    int32_t offset_arcos = -1;           // -1: no arc records
    int32_t offset_extension = -1;       // -1: no extension bytes
    int32_t offset_tmc = -1;             // -1: no TMC ids
    int32_t num_arcos = 0, num_tmc = 0;
    std::vector<uint32_t> indices_nombres;
    std::vector<std::string> nombres;
    // The name entries by node and slot (node << 3 | slot, then the entry's number), so that a
    // name is found by bisection: the first entry of its node and slot.
    std::vector<uint64_t> orden_nombres;
    static uint32_t Clave_Nombre(uint32_t local, int slot) { return local << 3 | uint32_t(slot & 7); }
    std::vector<uint8_t> cambios;        // per-arc-record overrides; empty after every load
    TLineaFija lx, ly;
    // Every node and entry decoded once (Aplana), before the block is shared.
    std::vector<TNodoPlano> nodos_planos;
    std::vector<TArcoPlano> arcos_planos;
    bool bits22 = false;
    bool fijado = false;                 // entered in the cache table
    bool con_nombres = false;            // its road names were read
    std::atomic<int32_t> sello{0};

    const uint8_t* Cabecera(int32_t local) const { return buffer.data() + nodos[size_t(local)]; }
    const uint8_t* Arco(int i) const {
        return i >= 0 && i < num_arcos ? buffer.data() + offset_arcos + 8 * i : nullptr;
    }
    int32_t Memoria() const;
    // Fills the flat arrays from the headers and records of the network's block whose first node
    // is primero.
    void Aplana(TRedMapa* red, int32_t primero);
};

// One block of a network: its quantised box, last node, data when loaded and traversal marks.
struct TBloqueRed {
    uint16_t caja[4] = {0, 0, 0, 0};  // x min, x max, y min, y max
    int32_t ultimo = -1;
    std::shared_ptr<TDatosBloqueRed> datos;
    std::vector<uint8_t> marcas;      // one bit per node
    std::vector<uint8_t> marcas_arcos;  // one byte per node: arc slots left (detail networks)
    bool marcado = false;               // holds marks since the last clearing
};

// The process-wide table of on-demand blocks: a use clock and slots {network, block}. Its limit
// is either a block count (30 after Reinicia, larger by Pon_Limite) or, as a search sets it, a
// byte budget (Pon_Memoria) with no count beyond the floor of 30: the least recently used block
// goes only once the decoded bytes pass the budget. Every change happens under its mutex; each
// network's slots are its own.
struct Cache_Bloques_Red {
    struct Slot {
        TRedMapa* red = nullptr;
        int32_t bloque = -1;
        int32_t memoria = 0;  // the block's decoded bytes when registered
    };
    static std::mutex& Mutex();
    static int32_t cargados;
    // Moved under the mutex; read without it by a reader that checks whether its block is stamped
    // last already.
    static std::atomic<int32_t> reloj;
    static std::vector<Slot> slots;
    static int32_t usados;
    static int32_t limite;          // eviction starts at this many blocks
    static int64_t memoria;         // the registered blocks' decoded bytes
    static int64_t memoria_maxima;  // and past 30 blocks, at this many bytes
    static int64_t decodificados;   // blocks read and decoded from a file since Reinicia
    // The eviction threshold, clamped to 30 .. kMaxLimiteCacheRed, within kMaxMemoriaCacheRed;
    // the table grows to fit it.
    static void Pon_Limite(int bloques);
    // A byte budget instead: blocks stay until their decoded bytes pass it, 30 at least.
    static void Pon_Memoria(int64_t bytes);
    // The budget a search uses when the setting leaves it to the machine: a quarter of its
    // physical memory, 64 MiB at least; a country's network fits a desktop's.
    static int64_t Memoria_Defecto();
    // The next stamp; the clock moves at every stamp.
    static int32_t Sello();
    static void Reinicia();
    // Empties the slots of one network.
    static void Olvida_Red(TRedMapa* red);

    // Blocks a search released, still decoded: the next load of the same block takes them instead
    // of reading and decoding again. Oldest first; at most `limite` blocks, and with the loaded
    // blocks' bytes within `memoria_maxima` (the oldest kept go first when loading passes it).
    // They go with their network (emptied, destroyed, names switched). Found by their
    // network and block through `guardados_en`, so a country's thousands come back at once each.
    struct Guardado {
        TRedMapa* red = nullptr;
        int32_t bloque = -1;
        int32_t memoria = 0;
        std::shared_ptr<TDatosBloqueRed> datos;
    };
    static std::list<Guardado> guardados;
    static std::map<std::pair<const TRedMapa*, int32_t>, std::list<Guardado>::iterator> guardados_en;
    static int64_t memoria_guardada;
    static void Guarda(TRedMapa* red, int32_t bloque, std::shared_ptr<TDatosBloqueRed> datos);
    static std::shared_ptr<TDatosBloqueRed> Recupera(TRedMapa* red, int32_t bloque);
    // Drops the kept blocks of one network, or of all with none.
    static void Olvida_Guardados(TRedMapa* red);
};

struct TNodoRed {
    const uint8_t* cabecera = nullptr;
    int32_t id = -1;
    const uint8_t* arcos = nullptr;
    int32_t num_registros = 0;
    const uint8_t* cambios = nullptr;
    TRedMapa* red = nullptr;
    int num = 0;
    std::shared_ptr<TDatosBloqueRed> bloque;
    int32_t indice_bloque = -1;  // the block's number in its network, with bloque

    // The record of entry i; the record's count, not the header's, bounds the entries (a merged
    // junction holds up to 16).
    const uint8_t* Registro(int i) const {
        if (!cabecera || i < 0 || i >= num) return nullptr;
        const int k = Es_Compacto(cabecera) ? int(Lee32(cabecera + 4 + 4 * i) >> 18 & 0xFFF)
                                            : int(Lee32(cabecera + 8 + 8 * i) & 0xFFF);
        return k < num_registros && arcos ? arcos + 8 * k : nullptr;
    }
    int32_t Destino(int i) const;
    int32_t Enlace(int32_t carretera) const;
    const char* Nombre(int i) const;
    TPuntoCoord Punto() const;
};

// Where a snap, a load or a search stops on a bad network: 0 out of memory, 1 the file could not be
// read, 2 what was read is damaged (a size or a count it cannot hold).
class TXErrorRoutingCodigo : public TXErrorRouting {
  public:
    explicit TXErrorRoutingCodigo(int c) : codigo(c) {}
    int codigo;
};

// ---- a network ----------------------------------------------------------------------------------------
// A network is an element of its own (type 255), so that emptying and datum changes reach it as
// they reach every element.
constexpr int kTipoElementoRed = 255;

class TRedMapa : public TElementoGPS, public IRedMapa {
  public:
    explicit TRedMapa(bool detalle);
    ~TRedMapa() override;
    TRedMapa(const TRedMapa&) = delete;
    TRedMapa& operator=(const TRedMapa&) = delete;

    // Reads one network at the file's position; on-demand blocks keep the file and its lock,
    // which must outlive the network. False with a text for a network the file cannot hold.
    bool Lee_Red(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo, bool bajo_demanda, int datum,
                 int32_t* info, DString& error);
    void Vacia() override;
    void Cambia_Datums_Todo(int /*de*/, int a) override { datum_actual = a; }
    unsigned int MemoriaUsada() override { return unsigned(Memoria_Usada()); }

    // Loads one block; pinned blocks enter the cache table. fallo_descriptor is set when the
    // descriptor cannot be read.
    bool Carga_Bloque(int32_t b, bool fijar, bool& fallo_descriptor);
    void Libera_Bloques() override;
    void Carga_Bloques() override;
    void Recarga_Bloques() override;
    void Libera_Marcas();
    // Switching names on reads them for the blocks loaded or kept without them, so that none is
    // decoded again; where they cannot be read, those blocks are dropped and load anew.
    bool Set_Nombres(bool on);
    int64_t Memoria_Usada();

    // ---- IRedMapa -------------------------------------------------------------------------------
    bool HayRed() const override { return num_nodos > 1; }
    int Datum() const override { return datum_actual; }
    int Numero() const override { return numero; }
    int32_t Grupo() const override { return grupo; }
    IRedMapa* Red_Gruesa() override { return gruesa; }
    bool Nodo_Cercano(const TPuntoCoord& p, float& d, int solo_nodo, int32_t& nodo, TPuntoEnRed& r) override;

    // ---- nodes and arcs ----------------------------------------------------------------------------
    int32_t Busca_Bloque(int32_t nodo);
    int32_t Nodos_Bloque(int32_t b) const;
    int32_t Primero_Bloque(int32_t b) const { return b > 0 ? bloques_[size_t(b - 1)].ultimo + 1 : 0; }
    // The header of a node, its block loaded (pinned) when needed; throws TXErrorRoutingCodigo
    // (1: descriptor unreadable, 0: other) when the block cannot be loaded.
    const uint8_t* Cabecera_Nodo(int32_t nodo, std::shared_ptr<TDatosBloqueRed>& datos, int32_t bloque = -1);
    bool Lee_Nodo(int32_t nodo, TNodoRed& out, int32_t bloque = -1);
    bool Punto_Nodo(int32_t nodo, int32_t& x, int32_t& y, int32_t bloque = -1);
    // The position of a node record this network's Lee_Nodo read.
    bool Punto_Nodo(const TNodoRed& n, int32_t& x, int32_t& y);
    bool Coord_Nodo(int32_t nodo, float& x, float& y, int32_t bloque = -1);
    TPuntoCoord PuntoCoord_Nodo(int32_t nodo, int32_t bloque = -1);
    int32_t Bloque_En_Punto(float x, float y, float margen);
    bool Bloques_En_Caja(float x, float y, float lado, int32_t out[4]);
    // Every block the square overlaps, for the snap: a radius wider than a few blocks must still
    // reach the block that holds the nearest node.
    std::vector<int32_t> Bloques_En_Caja_Todos(float x, float y, float lado);
    int32_t Arco_Entre(int32_t a, int32_t b);
    const char* Nombre_Arco(int32_t nodo, int slot);
    bool TMC_En_Punto(const TPuntoCoord& p, int32_t carretera, DString& texto);
    bool Nivel_En_Punto(int32_t carretera, const TPuntoCoord& p, int& codigo);
    bool Busca_Enlace(int32_t nodo, int32_t& red, int32_t& otro);
    // Whether the node has a link record still to be filled (its other node 0), and filling it:
    // the writer of one map cannot know its neighbour's nodes, which the router finds by place.
    bool Enlace_Pendiente(int32_t nodo) const;
    void Fija_Enlace(int32_t nodo, int32_t red, int32_t otro);
    bool Marcado(int32_t destino, int32_t desde, int slot, int32_t bloque_destino = -1, int32_t bloque_desde = -1);
    void Marca(int32_t nodo, int32_t desde, int slot);
    // A detail node's arc marks by its block and index in it, so that the search looks the node's
    // block up once for all its arcs. Marca_Arco is false when the marks could not be had.
    uint8_t Marcas_Arcos(int32_t b, int32_t local) const {
        const std::vector<uint8_t>& m = bloques_[size_t(b)].marcas_arcos;
        return m.empty() ? 0 : m[size_t(local)];
    }
    bool Marca_Arco(int32_t b, int32_t local, int slot);
    // The block of a node and its index in it; false when no block holds it.
    bool Lugar_Nodo(int32_t nodo, int32_t& b, int32_t& local) {
        nodo &= kMascaraNodo;
        b = Busca_Bloque(nodo);
        if (b < 0) return false;
        local = nodo - Primero_Bloque(b);
        return local >= 0 && local < Nodos_Bloque(b);
    }
    int Codigo_Velocidad(const TNodoRed& n, int i) const;
    int Arcos_Utiles(const TNodoRed& n) const;
    static int Busca_Arco_Destino(const TNodoRed& n, int32_t destino);
    static int Busca_Arco_Destino_Via(const TNodoRed& n, int32_t destino, int32_t carretera);

    // The road between two points of a road and the projection of a position onto a road; the
    // vector map answers them; a plain network has no road geometry.
    virtual bool Geometria_Carretera(int32_t /*carretera*/, const TPuntoCoord& /*a*/, const TPuntoCoord& /*b*/,
                                     std::vector<TPuntoCoord>& /*puntos*/) {
        return false;
    }
    virtual bool Proyecta_Carretera(int32_t& /*carretera*/, const TPuntoCoord& /*nodo*/, const TPuntoCoord& /*destino*/,
                                    const TPuntoCoord& /*p*/, double& /*d2*/, float& /*posicion*/, TPuntoCoord& /*punto*/) {
        return false;
    }
    virtual void Sin_Efecto() {}

    // The vertices of a road's geometry nearest to two of its points, each within twice the squared
    // snap tolerance (one missing is found by projecting its point), in order; invertido when q's
    // vertex comes first. The vector map cuts a road between two nodes with it.
    bool Tramo_Polilinea(const TPolilineaCoords& g, const TPuntoCoord& p, const TPuntoCoord& q, int& primero,
                         int& ultimo, bool& invertido) const;
    // The point of the geometry's vertices primero..ultimo nearest to a position when closer than
    // d2, which becomes its squared distance. Distances are degrees of latitude, longitude scaled to
    // the position's parallel, so that the foot is the metric one; posicion is the fractional
    // vertex number.
    static bool Proyecta_En_Polilinea(const TPolilineaCoords& g, int primero, int ultimo,
                                      const TPuntoCoord& p, float& d2, TPuntoCoord& punto, float& posicion);
    bool Punto_En_Carretera(int32_t carretera, const TPuntoCoord& p, float radio,
                            TPuntoEnRed& punto) override;
    // Measured in metres along the road's points between FROM and TO (Geometria_Carretera).
    double Fraccion_Arco(const TPuntoEnRed& punto) override;
    // The fraction of a road's points (in order) at which a position's foot lies, by metres along
    // them; the foot and its distance in metres when asked.
    static double Fraccion_En_Puntos(const std::vector<TPuntoCoord>& puntos, const TPuntoCoord& p,
                                     TPuntoCoord* pie = nullptr, double* metros = nullptr);

    int32_t Num_Bloques() const { return int32_t(bloques_.size()); }
    const TBloqueRed& Bloque(int32_t b) const { return bloques_[size_t(b)]; }
    std::shared_ptr<TDatosBloqueRed> Datos_Bloque(int32_t b);
    // The block's data, loaded first where needed, held by the caller: another reader may release
    // the block between its load and the hold, so the load is tried again (a few times, bounded).
    // Null when it cannot be loaded; `fallo` tells a bad descriptor.
    std::shared_ptr<TDatosBloqueRed> Retiene_Bloque(int32_t b, bool& fallo);
    bool Bloque_Cargado(int32_t b);
    const std::vector<TDescriptorBloque>& Descriptores() const { return descriptores_; }
    int Longitud_Descriptor() const { return version >= '9' ? 66 : 52; }
    // The ids of the link table.
    struct TNodoMapaEx {
        int32_t nodo = 0, red = 0, otro = 0;
    };
    const std::vector<TNodoMapaEx>& Enlaces() const { return enlaces_; }
    // The search's timer.
    void Inicia_Cronometro();
    uint32_t Ms_Cronometro() const;

    char version = '9';
    uint8_t capacidad = 1;
    int32_t almacen = 0;
    int32_t num_nodos = 0;
    int32_t tamano_datos = 0;
    int datum_leido = 0, datum_actual = 0;
    double tolerancia = 0, tolerancia2 = 0;
    bool detalle = false;
    int numero = 0;
    int32_t grupo = 0;
    std::shared_ptr<TTablaTMC> tmc;
    uint8_t en_una_red = 1;
    bool nombres = false;
    int codepage = 1252;
    IRedMapa* gruesa = nullptr;

  private:
    friend struct Cache_Bloques_Red;
    // The names of the loaded and kept blocks that lack them, read from the file; false when one
    // cannot be read.
    bool Completa_Nombres();
    // The snap's arc step over the candidate blocks, for every road or for one (carretera >= 0).
    bool Entrada_Util(const TNodoRed& nr, int k, int bits, int flags);
    // filtro: Nodo_Cercano's kSnapVehiculo and kSnapCalles bits, with the profile's flags.
    bool Proyecta_Arcos(const std::vector<int32_t>& bloques, const TPuntoCoord& p, double& mejor,
                        int32_t carretera, TPuntoEnRed& r, int filtro = 0, int flags = 0);
    bool Carga_Bloque_Bloqueado(int32_t b, bool fijar, bool& fallo_descriptor);
    void Libera_Bloques_Viejos();
    void Libera_Bloque_Cache(int32_t b);
    void Libera_Bloque(int32_t b);
    void Registra_Bloque_Cache(int32_t b);
    uint16_t Cuantiza(float v, bool eje_y) const;
    bool Hay_Nodo(int32_t nodo) const { return nodo >= 0 && nodo < num_nodos; }

    std::vector<TBloqueRed> bloques_;
    // Each block's loaded data's address, written with its datos under the cache's mutex: a reader
    // that holds that data already sees it is still the block's without taking the mutex.
    std::unique_ptr<std::atomic<const TDatosBloqueRed*>[]> vivos_;
    void Pon_Datos(int32_t b, std::shared_ptr<TDatosBloqueRed> datos) {
        bloques_[size_t(b)].datos = std::move(datos);
        vivos_[size_t(b)].store(bloques_[size_t(b)].datos.get(), std::memory_order_release);
    }
    std::vector<TDescriptorBloque> descriptores_;
    std::vector<TNodoMapaEx> enlaces_;
    TFicheroKVX* fichero_ = nullptr;
    const TCriticalSectionKVX* cerrojo_ = nullptr;
    int64_t pos_descriptores_ = 0;
    int64_t fin_fichero_ = 0;
    std::atomic<int32_t> ultimo_bloque_{-1};
    // The block lookup's index: for each run of 2^kPasoIndice node numbers, the block that holds
    // the run's first node; empty when the blocks' last nodes ever fall, where the search falls
    // back to bisecting the table.
    static constexpr int kPasoIndice = 6;
    // The blocks marked since the marks were last cleared: clearing zeroes only them and keeps
    // their arrays for the next search.
    std::vector<int32_t> bloques_marcados_;
    void Apunta_Marcado(int32_t b) {
        if (bloques_[size_t(b)].marcado) return;
        bloques_[size_t(b)].marcado = true;
        bloques_marcados_.push_back(b);
    }
    std::vector<int32_t> indice_bloques_;
    void Indexa_Bloques();
    double qx_[2] = {0, 1}, qy_[2] = {0, 1};  // network quantisation: intercept, slope
    uint32_t inicio_crono_ = 0;
};

inline int32_t TNodoRed::Destino(int i) const {
    const int32_t t = Destino_Arco_Red(cabecera, i, id);
    if (t < 0 || !red || t >= red->num_nodos) return 0;
    return t;
}

// The two networks of a map and their TMC table.
class TRedesMapa : public TElementoGPS, public IRedesMapa {
  public:
    TRedesMapa();
    ~TRedesMapa() override;
    // Reads the section at the file's position (blocks on demand with the lock given); reading
    // ends after the last network. False with a text for a section the file cannot hold.
    bool Lee_Seccion_Routing(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo, bool bajo_demanda, int datum,
                             int32_t* info, DString& error);
    void Vacia() override;
    void Cambia_Datums_Todo(int de, int a) override;
    unsigned int MemoriaUsada() override { return unsigned(Memoria_Usada()); }
    TRedMapa* Red() { return red1_.get(); }
    TRedMapa* Red_Perfil(bool segunda) { return segunda && red2_ ? red2_.get() : red1_.get(); }
    TRedMapa* Segunda() { return red2_.get(); }
    void Set_Numero(int numero, int32_t grupo);
    int64_t Memoria_Usada();
    IRedMapa* Subred(int i) override {
        return i == 0 ? static_cast<IRedMapa*>(red1_.get()) : i == 1 && red2_ ? red2_.get() : nullptr;
    }
    int32_t version = 0;
    int32_t num_redes = 0;

  protected:
    // The networks it makes; the vector map's form gives them its road geometry.
    virtual std::unique_ptr<TRedMapa> Crea_Red(bool detalle) { return std::make_unique<TRedMapa>(detalle); }

  private:
    std::unique_ptr<TRedMapa> red1_, red2_;
    std::shared_ptr<TTablaTMC> tmc_;
};
