// What the map set's routing and mix rules ask of the vector map of a map: its routing networks,
// the product it declares and its polyline layers. The vector maps and the router belong to
// subsystems above the maps; until they install their view of a map's vector map, no map has one:
// nothing snaps onto a network and no mix rule finds a map to act on.
#pragma once
#include <cstdint>
#include <exception>

#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"

class TCapasPolilineas;
class TMapa;

// Where a position lands on a network: the road, the fractional vertex number along the road's
// geometry, the projected point and the arc's two end nodes (indice1 -1 when it lands on a node).
struct TPuntoEnRed {
    int32_t indice = -1;
    float distancia = -1.0f;
    TPuntoCoord punto;
    int32_t indice1 = -1, indice2 = -1;
};

// Nodo_Cercano's flag bits: only a node; only nodes and arcs that the current routing profile's
// vehicle may use (a route's ends); only roads, not the walkers' ways (class 5) beside them (the
// street of an address).
constexpr int kSnapSoloNodo = 1, kSnapVehiculo = 2, kSnapCalles = 4;

// One routing network of a vector map.
class IRedMapa {
  public:
    virtual ~IRedMapa() = default;
    // The network holds data.
    virtual bool HayRed() const = 0;
    virtual int Datum() const = 0;
    // 0 to 63; 2 to 63 take part in routing across maps.
    virtual int Numero() const = 0;
    virtual int32_t Grupo() const = 0;
    // The coarse network over this one, or none.
    virtual IRedMapa* Red_Gruesa() = 0;
    // The nearest node or arc within the squared distance (degrees squared), which shrinks to the
    // distance found; solo_nodo holds the kSnap flags. nodo is a hint in and the node out.
    virtual bool Nodo_Cercano(const TPuntoCoord& p, float& radio, int solo_nodo, int32_t& nodo,
                              TPuntoEnRed& punto) = 0;
    // Releases the blocks loaded on demand.
    virtual void Libera_Bloques() = 0;
    // Loads every block.
    virtual void Carga_Bloques() = 0;
    // Loads each of the first 256 blocks and releases its cached copy: the loading-time test.
    virtual void Recarga_Bloques() = 0;
    // Where a position lands on one road: the nearest point of the road's arcs within the squared
    // distance (degrees squared); false when none lies that near.
    virtual bool Punto_En_Carretera(int32_t /*carretera*/, const TPuntoCoord& /*p*/, float /*radio*/,
                                    TPuntoEnRed& /*punto*/) {
        return false;
    }
    // How far along its arc, from FROM (indice1, 0) to TO (indice2, 1), a snap of Nodo_Cercano or
    // Punto_En_Carretera lands: along the road's geometry where the network has one. A network of
    // straight arcs gives the snap's own fraction.
    virtual double Fraccion_Arco(const TPuntoEnRed& punto) { return double(punto.distancia); }
};

// The place of a position on a routing network.
struct TPuntoRed {
    IRedMapa* red = nullptr;
    int32_t segmento = -1;
    TPuntoEnRed punto;
    uint8_t mismo_datum = 0;

    void Reinicia() { *this = TPuntoRed(); }
};

// Raised by the router when routing memory cannot be allocated.
class TXErrorRouting : public std::exception {
  public:
    const char* what() const noexcept override { return "TXErrorRouting"; }
};

// The routing networks of a vector map: the first (the map's main network) and the second (its
// coarse network), 0 and 1.
class IRedesMapa {
  public:
    virtual ~IRedesMapa() = default;
    // The network 0 or 1, or none.
    virtual IRedMapa* Subred(int i) = 0;
};

// The vector map of a map, as far as routing and the mix rules ask.
class TVectorialRed {
  public:
    virtual ~TVectorialRed() = default;
    // The network at a position within the radius (which the search may reduce), or none.
    virtual IRedMapa* Red_En_Punto(const TPuntoCoord& p, float& radio) = 0;
    // The product number (1 or more), name and value the vector map declares; false for none.
    virtual bool Datos_Producto(int32_t& numero, DString& nombre, DString& valor) = 0;
    // Its polyline layers (the layer list of the elements), or none.
    virtual TCapasPolilineas* Capas() = 0;
    // Its routing network, or none.
    virtual IRedesMapa* Redes() { return nullptr; }
};

// The vector map of a map, or none; the vector maps install their view.
using FuncionVectorialRed = TVectorialRed* (*)(TMapa& mapa);
void Set_Vectorial_Red(FuncionVectorialRed f);
TVectorialRed* Vectorial_Red(TMapa& mapa);
