// The routing context: the router with the current profile's "Params_Shortest_Route", on which
// route building runs (the route points of a found path with their start and end codes, the
// straight legs to ends off the road, the straight route and the leg of two ends on one arc), the
// detailed itinerary (road geometry, manoeuvre codes, arrows and announcement plans) and the
// classification of the manoeuvre at a junction.
#pragma once
#include <string>
#include <vector>

#include "base/numeric/vectores.h"
#include "elements/waypoints/baliza.h"

#include "maps/conjunto/rutas_charts.h"
#include "maps/conjunto/servicios_conjunto.h"

class TAlternativasRuta;
class TMotorRouting;
class TRuta;
struct TDatosCruce;
struct TNodoRed;

// The proximity distance of route points, and the codes of their ends.
constexpr float kProximidadRuta = 0.001f;
constexpr int16_t kCodigoInicio = 401, kCodigoFin = 402, kCodigoInicioFuera = 801, kCodigoFinFuera = 802;
constexpr int16_t kCodigoSinClasificar = 1;
// No manoeuvre by the analysis, but closed arcs: decided by the legs' angle once they have geometry.
constexpr int16_t kCodigoDecideAngulo = 2000;
// Taking the ferry: the arc taken crosses by ferry and the arc arrived by does not.
constexpr int16_t kCodigoFerry = 1500;
// Added to both ends of a merged complex junction while arrows are drawn, until the arrows are made.
constexpr int16_t kMarcaCruce = 10000;
// The virtual route's steps at most.
constexpr int kMaxPasosVirtual = 1000;

// Road categories by importance: a lower weight is a more important road. Menor(a, b): b is the
// more important; Mayor(a, b): a is.
bool Rango_Via_Menor(int a, int b);
bool Rango_Via_Mayor(int a, int b);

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
    // The virtual route: from its one on-road point along the road ahead, step by step, until the
    // steps are made and the setting's distance is covered, a roundabout is met or no road goes on.
    bool Sigue_Carretera(TRuta& ruta, int pasos, float rumbo, TMonitorProc* monitor) override;
    // Of the listed roads, the one that goes on with the road's name within a quarter turn of the
    // heading, else the last within it, else the first; -1 before a roundabout or with none.
    int Elige_Continuacion(TAlternativasRuta& alternativas, float rumbo, const std::string& via);

    // ---- the detailed itinerary ------------------------------------------------------------------
    // Details the legs up to the limit (-1: the next ten points), which comes back moved where the
    // stretch was extended or points were dropped. False when a search holds the router or the
    // route has no on-road path.
    bool Detalla_Itinerario(TRuta& ruta, int& limite, TMonitorProc* monitor);
    void Revisa_Cruces_Complejos(TRuta& ruta, int primero, int ultimo);
    void Cuenta_Salidas_Rotonda(TRuta& ruta, int primero, int ultimo);
    void Simplifica_Maniobras(TRuta& ruta, int primero, int& ultimo);
    // The arrows (when drawn) and the announcement plans of the points.
    void Prepara_Avisos(TRuta& ruta, int primero, int& ultimo);
    void Asigna_Iconos(TBaliza& b);

    // ---- manoeuvre classification ---------------------------------------------------------------
    int16_t Calcula_Maniobra(int32_t nodo, int32_t desde, int32_t hacia, int32_t via_entrada, int32_t via_salida,
                             bool en_rotonda, bool sig_rotonda, bool prev_interno, bool sig_interno);
    // The signed angle in degrees from direction a to b, positive to the right.
    static bool Angulo_Vectores(vector2D a, vector2D b, double& angulo);
    // The direction code (559 to 566) of a numbered roundabout exit from its two bearings.
    static int16_t Tipo_Rotonda(float llegada, float salida, int codigo);

    int Params() const { return params_; }

  private:
    int16_t Maniobra_Especial(TDatosCruce& d, int32_t desde, bool en_rotonda, bool sig_rotonda, bool prev_interno,
                              bool sig_interno);
    bool Analiza_Cruce(TDatosCruce& d, int32_t desde, int32_t hacia, int32_t via_entrada, int32_t via_salida);
    bool Calcula_Angulos(TDatosCruce& d);
    int16_t Clasifica_Giro(TDatosCruce& d);
    // The arc of the node to the global id along the road (any road when none matches).
    int Arco_Hacia(const TNodoRed& n, int32_t destino, int32_t carretera);
    void Flechas_Maniobra(TRuta& ruta, int& ultimo);
    // The signpost and lanes of the manoeuvre at route point i, whose leg leaves the node along arc.
    std::string Guia_Maniobra(TRuta& ruta, int i, const TNodoRed& nodo, int arco);

    TMotorRouting& router_;
    int params_;
    // The look of the route points, read once for the whole route or pass.
    TAspectoBaliza aspecto_;
};
