// Several positions moved from one start by bearing and distance (a waypoint's circle, an arrow's
// head): the start's UTM position is worked out once for all of them.
#pragma once
#include "geodesy/punto_coord.h"

class TDesplazaDesde {
  public:
    explicit TDesplazaDesde(const TPuntoCoord& inicio);
    // The position at that distance (metres) on that bearing (radians from north), at the start's
    // height.
    void Desplaza(TPuntoCoord& out, double rumbo, double distancia) const;

  private:
    TPuntoUTM u_;
    float altura_;
};
