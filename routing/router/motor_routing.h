// The on-road router of a map set: which networks take part in a search, global node ids that
// carry the network index, the virtual start, end and junction nodes, and node, coordinate, arc and
// geometry services over all of them. The search itself sits above it.
#pragma once
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "maps/conjunto/servicios_conjunto.h"
#include "routing/network/red_mapa.h"

class TAlternativasRuta;
class TCjtoCharts;

constexpr int32_t kNodoVirtualInicio = -262144;
constexpr int32_t kNodoVirtualFin = -262145;
constexpr int32_t kNodoVirtualUnion = -262146;

// The maps the router walks for their networks.
class IFuenteRedes {
  public:
    virtual ~IFuenteRedes() = default;
    virtual int Num_Mapas() = 0;
    // The network set of map i, or none.
    virtual TRedesMapa* Redes(int i) = 0;
};

// The loaded maps of a map set.
class TFuenteRedesCharts : public IFuenteRedes {
  public:
    explicit TFuenteRedesCharts(TCjtoCharts& set) : set_(set) {}
    int Num_Mapas() override;
    TRedesMapa* Redes(int i) override;

  private:
    TCjtoCharts& set_;
};

class TMotorRouting : public IMotorRouting {
  public:
    explicit TMotorRouting(IFuenteRedes* fuente, bool propia = false);
    ~TMotorRouting() override;

    // ---- the map set's seam -------------------------------------------------------------------------
    int64_t Memoria_Usada() override { return 0; }
    void Set_Redes(int perfil, IRedMapa* inicio, IRedMapa* fin) override;
    void Recoge_Redes() override;
    void Libera_Cache_Redes() override;
    void Inicia_Cronometros() override;
    uint32_t Ms_Cronometros() override;
    // A leg search over the networks set now, and a routing context of the current profile.
    IBuscaRuta* Crea_Busqueda() override;
    IContextoRouting* Crea_Contexto() override;
    bool Es_Ruta_Virtual(const TRuta& ruta) override;

    // ---- networks and ids ---------------------------------------------------------------------------
    // The network of a node id, the id reduced to its node number; none for no node.
    TRedMapa* Red_Nodo(int32_t& id);
    TRedMapa* Busca_Red_Indice(int indice);
    void Codifica_Nodos(int32_t& id1, int32_t& id2);
    int32_t Con_Indice(int32_t nodo, const TRedMapa* red) const {
        if (!multi_ || nodo <= 0 || !red) return nodo;
        return (nodo & kMascaraNodo) | (int32_t(red->numero & 63) << 25);
    }

    // ---- node services ----------------------------------------------------------------------------
    bool Lee_Nodo(int32_t id, TNodoRed& out);
    bool Coord_Nodo(int32_t id, float& lon, float& lat);
    bool Punto_Nodo(int32_t id, int32_t& x, int32_t& y);
    // The same from the node's record read by Lee_Nodo, which saves reading its header again.
    bool Punto_Nodo(const TNodoRed& n, int32_t& x, int32_t& y);
    TPuntoCoord PuntoCoord_Nodo(int32_t id);
    // Inline for a node's own arcs, which the search relaxes by the million.
    int32_t Destino_Arco(const TNodoRed& n, int i) {
        if (n.cabecera && n.bloque && i >= 0 && i < n.num && !Es_Enlace(n.cabecera, i))
            return Con_Indice(n.Destino(i), n.red);
        return Destino_Arco_Otro(n, i);
    }
    // Virtual records and links to other networks.
    int32_t Destino_Arco_Otro(const TNodoRed& n, int i);
    // A border node's link record still to be filled, from the node at its place in another
    // loaded network of its layer set; false when none is loaded there. A link found missing is
    // not looked for again until the loaded networks change.
    bool Resuelve_Enlace(const TNodoRed& n, int32_t& red, int32_t& otro);
    // How many times a link was looked for in the other networks.
    uint64_t Busquedas_Enlace() const { return busquedas_enlace_; }
    // A node the router holds a redirected copy of, beside a virtual end: only Lee_Nodo reads it.
    bool Es_Copia(int32_t id) const {
        for (const TNodoCopia& c : copias_)
            if (c.id >= 0 && c.id == id) return true;
        return false;
    }
    int32_t Busca_Bloque(int32_t id);
    int32_t Arco_Entre(int32_t a, int32_t b);
    bool Marcado(int32_t nodo, int32_t desde, int slot);
    void Marca(int32_t nodo, int32_t desde, int slot);
    // The bearing (radians) where arc i leaves the node, the road's name and category.
    bool Geometria_Arco(const TNodoRed& n, int i, float& rumbo, std::string& nombre, int& categoria);
    // The roads that leave a node of the network, passable ones only unless all are asked for.
    void Lista_Alternativas(TRedMapa* red, int32_t id, TAlternativasRuta& alternativas, bool todas);
    // The name of the road along arc i (empty when the network gives none).
    std::string Nombre_Arco(const TNodoRed& n, int i);
    // The whole text the network keeps for arc i: its name and guidance (routing/guidance/senyal_arco.h).
    std::string Texto_Arco_Red(const TNodoRed& n, int i);

    // ---- virtual nodes ----------------------------------------------------------------------------
    void Reset_Nodos_Virtuales();
    void Crea_Nodos_Extremos(int32_t& inicio, const TPuntoEnRed& si, int32_t& fin, const TPuntoEnRed& sf);
    int32_t Crea_Nodo_Union(int32_t primero, int32_t excluido, int32_t segundo);
    int Num_Arcos_Union() const { return union_.num; }

    // ---- maintenance ------------------------------------------------------------------------------
    void Set_Nombres_Redes(bool on);
    void Libera_Marcas_Redes();

    // ---- the routers alive ------------------------------------------------------------------------
    // The router that searched last (else the newest alive), or none, held alive while the lock is.
    static std::unique_lock<std::mutex> Reciente(TMotorRouting*& router);
    void Marca_Reciente();

    TRedMapa* Red_Inicio() const { return red_inicio_; }
    TRedMapa* Red_Fin() const { return red_fin_; }
    bool Multi() const { return multi_; }
    bool Tiene_Mapas() const { return fuente_ != nullptr; }

  private:
    struct TNodoCopia {
        int32_t id = -1;
        float x = -1.0f, y = -1.0f;
        uint8_t registro[4 + 8 * 16] = {};
        int32_t originales[16] = {};  // the targets before redirection
        int num = 0;
        TRedMapa* red = nullptr;
    };
    template <class F>
    void Cada_Red(F f);
    TRedMapa* Red_Perfil(TRedesMapa* r) const;
    void Limpia_Tabla();
    void Guarda_En_Tabla(TRedMapa* r);
    int Nuevo_Registro(const uint8_t* copia, int velocidad, double metros, int32_t carretera);
    void Copia_Nodo(TNodoCopia& c, int32_t id, TRedMapa* red);
    void Redirige(TNodoCopia& c, int32_t original, int32_t virtual_id, double metros, int32_t carretera);
    void Crea_Extremo(bool fin, int32_t& id, const TPuntoEnRed& s);
    // The virtual end also reached along the same road in the other loaded networks of the end
    // network's layer set that hold it there (maps of overlapping extracts).
    void Fin_En_Otras_Redes(const TPuntoEnRed& s);
    void Fin_En_Otras_Redes(int32_t fin);
    // f(network, copies made so far) over the other loaded networks of the end's layer set, while
    // copies fit; true when it made copies.
    template <class F>
    void Cada_Red_Del_Fin(F f);
    TNodoCopia* Copia_De(int32_t id);
    void Anyade_Union(int32_t destino, const uint8_t* registro, bool pasable);
    // Forgets the links found missing when the networks of the loaded maps are not those of the
    // last collection.
    void Revisa_Redes_Cargadas();

    IFuenteRedes* fuente_;
    bool propia_;
    TRedMapa* red_inicio_ = nullptr;
    TRedMapa* red_fin_ = nullptr;
    bool multi_ = false;
    std::vector<TRedMapa*> tabla_;  // 64 entries once used; null for not looked up
    std::vector<uint8_t> ausente_;
    int perfil_ = 0;
    int32_t grupo_ = 0;
    // The loaded maps' networks as last collected, and the border nodes (network, node) whose
    // link no network among them fills.
    struct TRedCargada {
        const TRedMapa* red = nullptr;
        int32_t numero = 0, grupo = 0, nodos = 0;
        bool operator==(const TRedCargada& o) const {
            return red == o.red && numero == o.numero && grupo == o.grupo && nodos == o.nodos;
        }
    };
    std::vector<TRedCargada> redes_cargadas_;
    std::set<std::pair<const TRedMapa*, int32_t>> sin_enlace_;
    uint64_t busquedas_enlace_ = 0;

    // Virtual nodes: the start and end records with the copies of their arcs' two nodes.
    TNodoCopia extremo_[2];      // start, end
    // A, B, A', B', then the end arc's nodes in other networks of the layer set (two at most).
    static constexpr int kRedesFinOtras = 2;
    TNodoCopia copias_[4 + 2 * kRedesFinOtras];
    int32_t carretera_[2] = {-1, -1};
    static constexpr int kRegistrosVirtuales = 16 * (2 + kRedesFinOtras);
    uint8_t registros_[kRegistrosVirtuales * 8] = {};  // every set of copies fits
    int num_registros_ = 0;
    struct {
        int num = 0;
        uint8_t registro[4 + 8 * 16] = {};
        uint8_t arcos[30 * 8] = {};
        std::vector<int32_t> visitados;
        float x = -1.0f, y = -1.0f;
        TRedMapa* red = nullptr;
        int32_t excluido = -1;
    } union_;
};

// Installs the router as the maker of every new map set's router.
IMotorRouting* Crea_Motor_Routing(TCjtoCharts& set);
