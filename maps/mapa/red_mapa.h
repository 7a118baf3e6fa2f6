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

// The nearest place on a segment as the router's nearest-segment search leaves it.
struct TPuntoTramo {
    int32_t indice = -1;
    float distancia = -1.0f;
    TPuntoCoord punto;
    int32_t indice1 = -1, indice2 = -1;
};

// One routing network of a vector map.
class TRedMapa {
  public:
    virtual ~TRedMapa() = default;
    // The network holds data.
    virtual bool HayRed() const = 0;
    virtual int Datum() const = 0;
    // 0 to 63; 2 to 63 take part in routing across maps.
    virtual int Numero() const = 0;
    virtual int32_t Grupo() const = 0;
    // The coarse network over this one, or none.
    virtual TRedMapa* Red_Gruesa() = 0;
    // The router's nearest-segment search: the radius may shrink to the distance found.
    virtual bool Busca_Tramo_Cercano(const TPuntoCoord& p, float& radio, int flag, int32_t& segmento,
                                     TPuntoTramo& punto) = 0;
};

// The place of a position on a routing network.
struct TPuntoRed {
    TRedMapa* red = nullptr;
    int32_t segmento = -1;
    TPuntoTramo punto;
    uint8_t mismo_datum = 0;

    void Reinicia() { *this = TPuntoRed(); }
};

// Raised by the router when routing memory cannot be allocated.
class TXErrorRouting : public std::exception {
  public:
    const char* what() const noexcept override { return "TXErrorRouting"; }
};

// One sub-network of a vector map's routing network, as far as the loading-time test drives its
// blocks.
class TRedRouting {
  public:
    virtual ~TRedRouting() = default;
    // Releases the blocks it has loaded.
    virtual void Libera_Bloques() = 0;
    // Loads its blocks, at most the first 256.
    virtual void Carga_Bloques() = 0;
};

// The routing network of a vector map: its two sub-networks, 0 and 1.
class TRedesMapa {
  public:
    virtual ~TRedesMapa() = default;
    // The sub-network 0 or 1, or none.
    virtual TRedRouting* Subred(int i) = 0;
};

// The vector map of a map, as far as routing and the mix rules ask.
class TVectorialRed {
  public:
    virtual ~TVectorialRed() = default;
    // The network at a position within the radius (which the search may reduce), or none.
    virtual TRedMapa* Red_En_Punto(const TPuntoCoord& p, float& radio) = 0;
    // The product number (1 or more), name and value the vector map declares; false for none.
    virtual bool Datos_Producto(int32_t& numero, DString& nombre, DString& valor) = 0;
    // Its polyline layers (the layer list of the elements), or none.
    virtual TCapasPolilineas* Capas() = 0;
    // Its routing network, or none.
    virtual TRedesMapa* Redes() { return nullptr; }
};

// The vector map of a map, or none; the vector maps install their view.
using FuncionVectorialRed = TVectorialRed* (*)(TMapa& mapa);
void Set_Vectorial_Red(FuncionVectorialRed f);
TVectorialRed* Vectorial_Red(TMapa& mapa);
