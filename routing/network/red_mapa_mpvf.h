// The routing networks of a vector map as the map's own views: the section holds the topology
// only, so a road's geometry between two of its points is collected from the map's cells by the
// link id its road features carry, and the snap projects positions onto that geometry.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "routing/network/red_mapa.h"

class TMapaVectorialFast;
class TFicheroThreaded;
class TPolilineaCoords;

constexpr int32_t kEnlaceNinguno = 0xFFFFFF;

class TRedMapaMPVF : public TRedMapa {
  public:
    TRedMapaMPVF(bool detalle, TMapaVectorialFast& mapa) : TRedMapa(detalle), mapa_(mapa) {}

    // The road between a and b: the link's geometry cut between them (mode 0), or the whole link
    // collected from a's cell (1) or from the box of a and b (2). Without a link id (0xFFFFFF) the
    // road feature nearest to a gives it, and the id is written back. Ids above 0x0FFFFFFF read
    // level 1. posicion is the position along the road, carried for the caller.
    bool Geometria_Arco(int32_t& enlace, float posicion, const TPuntoCoord& a, const TPuntoCoord& b,
                        TPolilineaCoords& out, int modo);
    // Metres along the link between a and b (never exactly 0: 1e-5 is added to a found measure).
    bool Longitud_Tramo(int32_t& enlace, const TPuntoCoord& a, const TPuntoCoord& b, bool primera_celda,
                        float& metros);
    // The part of a link on a level between a and b.
    bool Geometria_Tramo(int32_t enlace, int nivel, const TPuntoCoord& a, const TPuntoCoord& b,
                         TPolilineaCoords& out, int modo);

    // ---- the router's road seam --------------------------------------------------------------------
    bool Geometria_Carretera(int32_t carretera, const TPuntoCoord& a, const TPuntoCoord& b,
                             std::vector<TPuntoCoord>& puntos) override;
    bool Proyecta_Carretera(int32_t& carretera, const TPuntoCoord& nodo, const TPuntoCoord& destino,
                            const TPuntoCoord& p, double& d2, float& posicion, TPuntoCoord& punto) override;

    TMapaVectorialFast& Mapa() { return mapa_; }

  private:
    // A whole link's geometry, from a table of the last 4096 collected: a snap projects onto every
    // arc of the links around it, and a way is one link.
    std::shared_ptr<const TPolilineaCoords> Enlace_Entero(int32_t enlace, const TPuntoCoord& a);

    // A whole link as collected from the cell of a on a level, from a table of the last 4096: the
    // itinerary cuts each arc out of its link, and the arcs of one way share it.
    std::shared_ptr<const TPolilineaCoords> Enlace_Desde(int32_t enlace, int nivel, const TPuntoCoord& a);

    TMapaVectorialFast& mapa_;
    std::mutex cerrojo_;
    std::unordered_map<int32_t, std::shared_ptr<const TPolilineaCoords>> enlaces_;
    std::deque<int32_t> orden_;  // the oldest first out
    using TClaveTramo = std::tuple<int32_t, int, int, int>;  // link, level, column, row
    std::map<TClaveTramo, std::shared_ptr<const TPolilineaCoords>> desde_;
    std::deque<TClaveTramo> orden_desde_;
};

// The network set of a vector map: both networks are the map's views.
class TRedesMapaMPVF : public TRedesMapa {
  public:
    explicit TRedesMapaMPVF(TMapaVectorialFast& mapa) : mapa_(mapa) {}

  protected:
    std::unique_ptr<TRedMapa> Crea_Red(bool detalle) override {
        return std::make_unique<TRedMapaMPVF>(detalle, mapa_);
    }

  private:
    TMapaVectorialFast& mapa_;
};

// The vector maps' section reader: the map's two views, numbered and given the map's code page;
// to install with Set_Lector_Redes.
IRedesMapa* Lee_Redes_MPVF(TMapaVectorialFast& mapa, TFicheroThreaded& fichero, DString& error);
