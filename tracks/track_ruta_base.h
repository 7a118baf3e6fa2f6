// TTrackRutaBase: the common base of tracks and routes. It is a waypoint list (for a route its
// route points, for a track the waypoints attached to it) and sees the line as legs between
// consecutive list points, each made of vertices. On that view it answers times and distances at
// a vertex and between list points, and places a position on the line (Localiza_Posicion) for the
// moving map and the route radars, which also keep six small position caches here.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/dates/temps.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/punto_coord.h"

struct TParamsRetValCampo;
class TValCampo;
class TCaminoOnRoad;
struct TDatosPorTiempo;

// One position cache: an element placed on the line, its distance along, a state (0 to compute,
// 1 found, 2 none) and a cached vertex (-1 not computed, -2 none).
struct TCachePosicion {
    TElementoGPS* elemento = nullptr;
    float distancia = 0;
    int32_t estado = 0;
    int32_t vertice = -1;
};

class TTrackRutaBase : public TBalizasBase {
  public:
    static constexpr int kNumCachesPosicion = 6;

    TTrackRutaBase(int tipo, TElementoGPS* padre);
    ~TTrackRutaBase() override;
    void Vacia() override;

    // The operations after the element's 107, in table order; the comment gives the slot.
    /* 107 */ virtual int Num_Vertices() const;
    /* 108 */ virtual int Vertice_En_Tiempo(double utc, bool acotar);
    /* 109 */ virtual bool Existe_Vertice(int i) const;
    /* 110 */ virtual bool Retorna_Extremos_Campo(TEnumCampo campo, double& minimo, double& maximo, int flags,
                                                  int primero, int ultimo);
    /* 111 */ virtual bool Sin_Tiempos() const;
    /* 112 */ virtual void Tiempo_Inicio(TTempsUTC& t) = 0;
    /* 113 */ virtual void Tiempo_Final(TTempsUTC& t) = 0;
    /* 114 */ virtual void Tiempo_Local_Vertice(TTempsLocal& t, int i);
    /* 115 */ virtual void Tiempo_UTC_Vertice(TTempsUTC& t, int i);
    /* 116 */ virtual void Tiempo_Vertice(TTemps& t, bool flag, int i);
    /* 117 */ virtual float Distancia_Total();
    /* 118 */ virtual float Distancia_Vertice(int i);
    /* 119 */ virtual float Distancia_Vertice_Tramo(int baliza, int vertice);
    /* 120 */ virtual void Nombre_Vertice(DString& texto, int i);
    /* 121 */ virtual int Icono_Vertice(int i, int ignorado, bool& hallado);
    /* 122 */ virtual bool Tiene_Nombres();
    /* 123 */ virtual int Vertice_En_Distancia(double distancia);
    /* 124 */ virtual bool Vertice_A_Tramo(int i, int& baliza, int& vertice);
    /* 125 */ virtual bool Retorna_Val_Campo_Vertice(TEnumCampo campo, int baliza, int vertice, TValCampo& valor,
                                                     TParamsRetValCampo& p);
    /* 126 */ virtual bool Tiene_Alturas();
    /* 127 */ virtual void Recalcula();
    /* 128 */ virtual const char* Texto_Fichero_Asociado();
    /* 129 */ virtual void Fichero_Asociado(TStringNomFitx& fichero);
    /* 130 */ virtual bool Tiene_Camino() const;
    /* 131 */ virtual TCaminoOnRoad* Get_Camino();
    /* 132 */ virtual bool Es_Calculable() const;
    /* 133 */ virtual bool Tiene_Geometria(int a, int b) const;
    /* 134 */ virtual bool Es_Track(int a, int b) const;
    /* 135 */ virtual bool Tiempo_Camino(int vertice, double tiempo, double distancia, double& tiempo_total,
                                        double& distancia_total);
    /* 136 */ virtual float Distancia_Hasta_Baliza(int baliza);
    /* 137 */ virtual float Distancia_Entre_Balizas(int a, int b);
    /* 138 */ virtual float Distancia_Hasta_Final(int baliza);
    /* 139 */ virtual bool Pendientes(int baliza, float dist_siguiente, float dist_ultima, float dist_actual,
                                      float altitud, float& pend_siguiente, float& pend_ultima, float& pend_avance);
    /* 140 */ virtual bool Usa_Tramos() const;
    /* 141 */ virtual bool Tramo_Con_Geometria(int baliza) const;
    /* 142 */ virtual bool Busca_Cercano_Tramo(int tramo, const TPuntoCoord& p, TBusquedaPuntoCercano& b) = 0;
    /* 143 */ virtual bool Geometria_Siguiente_Baliza(float posicion, float distancia, void* a, void* b);
    /* 144 */ virtual bool Datos_Por_Tiempo(double utc, TDatosPorTiempo& datos);
    /* 145 */ virtual bool Incre_Extremos_Rango(TRectCoord& r, int primera, int ultima) = 0;
    /* 146 */ virtual bool Nombre_Piloto(DString& texto);
    /* 147 */ virtual void Tiempo_Marca_Anterior(TTempsUTC& t);
    /* 148 */ virtual void Tiempo_Marca_Siguiente(TTempsUTC& t);

    // ---- position caches -------------------------------------------------------------------------
    TCachePosicion* Get_Cache_Posicion(bool crear);
    void Reset_Cache_Posicion();

    // ---- placing a position on the line ------------------------------------------------------------
    // The projected position of list point a (UTM) and the direction of the crossing test there.
    bool Direccion_Baliza(int a, TPuntoUTM& posicion, vector2D& direccion);
    // p: leg position (in/out), q: distance along (out), found (out), the nearest point on the line
    // (out), the projection of the searches (0: the line's own), the straight-leg fallback, the
    // reference direction (in/out; -1 none, -2 none and no look-ahead), the window kind, the
    // search radius (negative: 10000 m) and the skip count. marca: the skipped marker to read and
    // clear; null for the system-wide one the moving map follows. A search of its own (the radars')
    // passes its own so that it never clears the moving map's.
    bool Localiza_Posicion(float& p, float& q, const TPuntoCoord& posicion, uint8_t& encontrado,
                           TPuntoCoord& cercano, int proyeccion, bool recto, float& direccion, int ventana,
                           float radio, int salto, std::atomic<bool>* marca = nullptr);

    // The system-wide skipped marker of Localiza_Posicion.
    static bool Marca_Salto();
    static void Reinicia_Marca_Salto();

    // ---- following the line ------------------------------------------------------------------------
    // A route calculated on roads: it carries the on-road path. Tracks never are.
    bool Es_Ruta_Calculada() const { return !Es_Track(0, 0) && Tiene_Camino(); }
    // A route whose legs follow roads; the moving map points along such a line (its tangent arrow).
    bool Tiene_Tramos_OnRoad() const { return !Es_Track(0, 0) && Usa_Tramos(); }
    // The position at a distance along the line, between the two vertices around it, and the
    // line's direction there (left as it was where the two coincide); false off the line's ends.
    bool Posicion_En_Distancia(double distancia, TPuntoCoord& posicion, float& rumbo);
    // The position of a vertex; null for none.
    const TPuntoCoord* Coord_Vertice(int i);
    // Set by the route follower once the line has been driven to its end; a finished line is no
    // longer navigated.
    uint8_t acabada = 0;

  protected:
    bool Localiza_En_Tramos(float& p, float& q, const TPuntoCoord& posicion, uint8_t& encontrado,
                            TPuntoCoord& cercano, int proyeccion, bool recto, float& direccion, int ventana,
                            float radio, int salto, std::atomic<bool>& marca);
    bool Localiza_Recta(float& p, float& q, const TPuntoCoord& posicion, uint8_t& encontrado,
                        TPuntoCoord& cercano, int salto);

    TCachePosicion* caches_ = nullptr;
};
