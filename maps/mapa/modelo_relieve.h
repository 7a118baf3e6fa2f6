// TModeloRelieve: the samples of an elevation model as the viewer's elevation service and the data
// hub read them: heights on the model's own grid, in its own projection. An elevation element
// answers with it through TMapa::Modelo_Relieve once its samples can be read; an element that
// answers none has no samples, and no height comes from it. No elevation element answers one until
// the elevation models' readers are installed, so by default nothing has a height.
#pragma once
#include <cstdint>

#include "base/numeric/vectores.h"

class TProyeccion;
class TPuntoCoord;

// Interpolation kinds of a sample read.
constexpr int kInterpolacionCercana = 0;
constexpr int kInterpolacionBilineal = 1;

class TModeloRelieve {
  public:
    virtual ~TModeloRelieve() = default;

    // The samples can be read now.
    virtual bool Hay_Datos() = 0;
    // The grid's projection and datum (-1: the working datum).
    virtual const TProyeccion& Proyeccion_Modelo() = 0;
    virtual int Datum_Modelo() { return -1; }
    // Samples per unit of the model's projection at its finest level.
    virtual double Resolucion() = 0;
    // The height in metres at a point of the model's projection, read at a sampling density
    // (samples per unit; 0 or more than the model holds: its finest) with an interpolation kind;
    // ALTURA_SIN_DATOS where the model has none. incompleta is set when part of what the read
    // needs is not loaded yet, so that a later read may answer more.
    virtual int16_t Lee_Altura(const vector2D& p, int nivel, int interpolacion, bool& incompleta) = 0;

    // The height at a coordinate at the finest level, or the default where the model has none.
    float Altura(const TPuntoCoord& c, float defecto);
    // Where the ray from origen along direccion (the view's projected units, heights in metres)
    // first meets the terrain within distancia_maxima: the coordinate of the hit, its height
    // included. The ray is walked in steps of one sample and the crossing refined by halving.
    virtual bool Corta_Rayo(const TProyeccion& vista, const vector3D& origen, const vector3D& direccion,
                            double distancia_maxima, TPuntoCoord& impacto);
};

// The process-wide interpolation kind of the elevation pictures (bilinear by default).
int Interpolacion_Relieve();
void Set_Interpolacion_Relieve(int tipo);
