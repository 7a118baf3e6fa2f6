// The on-road route search: a label-setting uniform-cost search over the router's networks, keyed
// by the accumulated arc cost of the profile's cost model (classes, vehicle, road-level bias, turn
// permissions, traffic overrides), pruned by an ellipse, a moving bound, a road-level rule far from
// both ends and a corridor around a reference line; and the search request the map set runs for
// one leg: snapping, the trivial routes, up to three attempts, the loop and the path read back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maps/conjunto/rutas_charts.h"
#include "maps/conjunto/servicios_conjunto.h"
#include "routing/network/red_mapa.h"
#include "routing/search/areas_busqueda.h"

class TMotorRouting;
class TRedMapa;
class TRuta;
class TMonitorProc;
class TCaminoOnRoad;

// Metres between two fixed-point points (x longitude, y latitude): mode 5 the sum of the two axis
// distances, other modes the Euclidean one; the longitude is scaled by 11/16 for the latitude.
// Works in 64 bits, so points across the whole range do not overflow.
int32_t Distancia_Red(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int modo);

// The settings a search reads, for the current routing profile.
struct TAjustesBusqueda {
    int flags = 28;      // "Params_Shortest_Route", with bit 0 in emergency mode
    int algoritmo = 1;   // "Algorithm_Shortest_Route": 1 fastest, others shortest
    int vehiculo = 0;    // "Vehicle_Type"
    // "Rutas"/"Routing_Block_Cache": the megabytes of decoded blocks the process keeps, 30
    // blocks at least; 0 leaves it to the machine (Cache_Bloques_Red::Memoria_Defecto).
    int megas_cache = 0;
    static TAjustesBusqueda De_Config();
};

// The state of one search attempt.
class TContextoBusqueda {
  public:
    TContextoBusqueda(TMotorRouting& router, int tope_velocidad, const TAjustesBusqueda& ajustes);
    ~TContextoBusqueda();
    TContextoBusqueda(const TContextoBusqueda&) = delete;
    TContextoBusqueda& operator=(const TContextoBusqueda&) = delete;

    // Starts a search from a to b; heading in radians (negative: none); with a reference line its
    // corridor grid prunes the arcs; f is the ellipse factor; e the start's corridor distance.
    void Inicia_Busqueda(int32_t a, int32_t b, float rumbo, const TLineaCorredor* linea,
                         TRejillaCorredor* rejilla, double factor, int16_t e);
    // Expands the cheapest open entry; its node id, or -1 when the open list is empty.
    int32_t Expande_Nodo();
    // Opens the arcs of a node; the node's open-reference count.
    int Relaja_Arcos(TNodoBusqueda& n, float rumbo, int vivos);
    // The arc's type (0 closed, negative avoided or penalised, positive by level); the speed code
    // comes out capped.
    int Evalua_Arco(int& k, int clase, int nivel, bool flag_b) const;
    int32_t Coste_Arco(uint32_t metros, int k, int tipo, bool cerca_fin) const;

    TNodoBusqueda* Ultimo() const { return ultimo_; }
    TAlmacenNodos& Almacen() { return almacen_; }
    int32_t Distancia_Total() const { return d_; }
    int32_t Mejor_Restante() const { return mejor_restante_; }

    uint8_t relajado = 0;
    uint8_t libera_muertos = 1;
    uint8_t reglas_nivel = 1;
    bool acotado = false;

  private:
    // The two above, inlined into the relaxation loop.
    inline int Evalua(int& k, int clase, int nivel, bool flag_b) const;
    inline int32_t Coste(uint32_t metros, int k, int tipo, bool cerca_fin) const;
    // A node's entries as the relaxation reads them: the block's flat entries, or those decoded from
    // a record the router made (virtual nodes, copies, links); targets as router ids.
    struct TArcosNodo {
        const TArcoPlano* arcos = nullptr;
        int num = 0;
        const int32_t* destinos = nullptr;
        const uint8_t* cambios = nullptr;  // the block's speed overrides, or none
        TRedMapa* red = nullptr;           // the network whose block holds the node, for its marks
        int32_t bloque = -1, local = -1;
        const TNodoRed* registro = nullptr;  // the record, where the heading needs the road geometry
        TRedMapa* red_plano = nullptr;       // the network of a flat record
    };
    // A network's blocks this search has read, held until it ends: a block the cache lets go
    // meanwhile is still this search's and is never decoded twice.
    struct TBloquesRed {
        TRedMapa* red = nullptr;
        std::vector<std::shared_ptr<TDatosBloqueRed>> bloques;
    };
    const TDatosBloqueRed* Bloque_Retenido(TRedMapa* red, int32_t b);
    // Where a network node's flat record lies: its network, block and index there.
    struct TLugarPlano {
        TRedMapa* red = nullptr;
        int32_t bloque = -1, local = -1;
        const TDatosBloqueRed* datos = nullptr;
    };
    bool Lugar_Plano(int32_t id, TLugarPlano& l);
    // The same where the node's network and block are known already.
    bool Lugar_Plano(int32_t id, TRedMapa* red, int32_t b, TLugarPlano& l);
    // A network node's flat record through the held blocks; false for what only the router reads.
    bool Lee_Plano(int32_t id, TArcosNodo& a, int32_t destinos[8], int32_t& x, int32_t& y);
    bool Lee_Plano(const TLugarPlano& l, TArcosNodo& a, int32_t destinos[8], int32_t& x, int32_t& y);
    bool En_Caja(int c, int32_t x, int32_t y) const;
    int Relaja_Arcos(TNodoBusqueda& n, const TNodoRed& r, float rumbo, int vivos);
    int Relaja_Arcos(TNodoBusqueda& n, const TArcosNodo& a, float rumbo, int vivos);
    // The position of a node: through the held blocks, else the router.
    bool Punto(int32_t id, int32_t& x, int32_t& y);

    TMotorRouting& router_;
    std::unique_ptr<TListaAbierta> abierta_;
    std::unique_ptr<TAlmacenNodos> almacen_ptr_;
    TAlmacenNodos& almacen_;
    TAjustesBusqueda ajustes_;
    int tope_velocidad_;
    bool capacidad_inicio_;  // the start network's capability flag
    int32_t ax_ = 0, ay_ = 0, bx_ = 0, by_ = 0;
    int32_t d_ = 0;
    double elipse_ = 0;
    bool largo_ = false, estrecho_ = false;
    int32_t cajas_[4][4] = {};  // inner start, inner end, outer start, outer end: x0 y0 x1 y1
    int64_t cota_movil_ = 0;
    int32_t mejor_restante_ = 0;
    int32_t inicio_ = -1, fin_ = -1;
    int32_t mayores_fuera_ = 0;
    int16_t corredor_inicio_ = 0;
    const TLineaCorredor* linea_ = nullptr;
    TRejillaCorredor* rejilla_ = nullptr;
    TNodoBusqueda* ultimo_ = nullptr;
    TNodoRed registro_;
    std::vector<TBloquesRed> retenidos_;
    // The block read last and its node numbers: most reads fall in it again.
    TLugarPlano ultimo_lugar_;
    int32_t ultimo_primero_ = 0, ultimo_fin_ = -1;
};

class TContextoRouting;

// One leg search of the map set over the router's networks.
class TBusquedaRuta : public IBuscaRuta {
  public:
    explicit TBusquedaRuta(TMotorRouting& router);
    ~TBusquedaRuta() override;

    // The map set's entry: the leg into the request's route; flag1 is handed to route building
    // (2: raw points), flag2 snaps to nodes only.
    bool Busca(TParamsBuscaTramo& q, float tolerancia, TRuta* guia, int flag1, int flag2) override;

    bool Busca_Ruta_Red(TParamsBuscaTramo& q, double radio, bool solo_nodo, int modo, TRuta* guia);
    bool Calcula_Camino(TParamsBuscaTramo& q, int32_t inicio, const TPuntoEnRed& si, int32_t fin,
                        const TPuntoEnRed& sf, int modo);
    bool Intentos_Busqueda(TParamsBuscaTramo& q, int32_t a, int32_t b, int modo);
    bool Busca_Camino(int32_t a, int32_t b, float rumbo, TRuta& ruta, float& coste, TMonitorProc* monitor,
                      DString& error, double factor, int relajado, int reglas_nivel);
    bool Bucle_Busqueda(TContextoBusqueda& c, int32_t a, int32_t b, float rumbo, TCaminoOnRoad& camino,
                        float& coste, TMonitorProc* monitor, DString& error, double factor);
    // The path from the end back to the start into the on-road path; the lowest end-zone code.
    int Reconstruye_Camino(TNodoBusqueda* fin, float& coste, TCaminoOnRoad& camino) const;

    // A failed first attempt is retried with more freedom.
    bool reintentos = true;
    // The settings used; read from the configuration when the request is made.
    TAjustesBusqueda ajustes;
    // The last search's iterations, attempt count and cost.
    int32_t iteraciones = 0;
    int32_t intentos = 0;
    float coste = 0;
    int zona_fin = 0;

  private:
    void Rehace_Corredor(double factor);
    TMotorRouting& router_;
    TRedMapa* red_inicio_;
    TRedMapa* red_fin_;
    double velocidad_tope_ = 44.4;   // m/s
    int tope_codigo_ = 32;
    std::unique_ptr<TLineaCorredor> linea_;
    std::unique_ptr<TRejillaCorredor> rejilla_;
    TPuntoCoord inicio_, fin_;
    uint32_t tick_ = 0;
};
