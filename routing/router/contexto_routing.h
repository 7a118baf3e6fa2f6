// The routing context: the router with the current profile's "Params_Shortest_Route", on which
// route building runs: the route points of a found path with their start and end codes, the
// straight legs to ends off the road, the straight route and the leg of two ends on one arc.
#pragma once
#include <vector>

#include "maps/conjunto/rutas_charts.h"
#include "maps/conjunto/servicios_conjunto.h"

class TMotorRouting;
class TRuta;

// The proximity distance of route points, and the codes of their ends.
constexpr float kProximidadRuta = 0.001f;
constexpr int16_t kCodigoInicio = 401, kCodigoFin = 402, kCodigoInicioFuera = 801, kCodigoFinFuera = 802;
constexpr int16_t kCodigoSinClasificar = 1;

class TContextoRouting : public IContextoRouting {
  public:
    explicit TContextoRouting(TMotorRouting& router);

    // After a found path: mode 2 one raw point per path node, else the route points.
    void Construye_Ruta(TParamsBuscaTramo& q, int modo);
    void Crea_Puntos_Ruta(TParamsBuscaTramo& q);
    // Leg a becomes the straight line from point a to point b.
    void Tramo_Recto(TRuta& ruta, int a, int b);
    void Ruta_Recta(const TPuntoCoord& inicio, const TPuntoCoord& fin, TRuta& ruta);
    // Both ends on one arc: a start and an end point joined by the road between them.
    void Construye_Tramo(TParamsBuscaTramo& q, const std::vector<TPuntoCoord>& puntos);
    bool Sigue_Carretera(TRuta& ruta, int pasos, float rumbo, TMonitorProc* monitor) override;

    int Params() const { return params_; }

  private:
    TMotorRouting& router_;
    int params_;
};
