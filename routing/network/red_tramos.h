// A network whose roads run straight from node to node: the road projection of the snap without a
// vector map's geometry, for a routing section on its own ("quorv net" of a written section) and
// the tests of the network alone.
#pragma once
#include "maps/vector/mapa_vectorial_fast.h"
#include "routing/network/red_mapa.h"

class TRedMapaTramos : public TRedMapa {
  public:
    using TRedMapa::TRedMapa;
    // Projects onto the segment from the node to the target (plain degrees, like the snap's
    // distances); the position along the road is the fraction of the segment.
    bool Proyecta_Carretera(int32_t& carretera, const TPuntoCoord& nodo, const TPuntoCoord& destino,
                            const TPuntoCoord& p, double& d2, float& posicion, TPuntoCoord& punto) override;
};

// The network set that makes straight-road networks.
class TRedesMapaTramos : public TRedesMapa {
  protected:
    std::unique_ptr<TRedMapa> Crea_Red(bool detalle) override { return std::make_unique<TRedMapaTramos>(detalle); }
};

// The vector maps' section reader for straight-road networks, to install with Set_Lector_Redes.
IRedesMapa* Lee_Redes_Tramos(TMapaVectorialFast& mapa, TFicheroThreaded& fichero, DString& error);
