// The next manoeuvres of the route follower, read from the detailed itinerary of the calculated
// road route a mobile follows. The engine cannot link the routing library, which installs its form
// here; until then a mobile knows no manoeuvre.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

class TDatosMovilMovingMap;

struct TManiobraRuta {
    float distancia = 0;  // along the followed route from its start, m
    int32_t codigo = 0;   // guidance code; its low four bits give the turn angle in tens of degrees
};

// Manoeuvre n (0 the next one) of the mobile's route; false when there is none.
using FuncionManiobraRuta = bool (*)(TDatosMovilMovingMap& movil, int n, TManiobraRuta& maniobra);
// Null restores the default, which knows none.
void Set_Maniobra_Ruta(FuncionManiobraRuta f);
bool Maniobra_Ruta(TDatosMovilMovingMap& movil, int n, TManiobraRuta& maniobra);

// What the guidance shows of an on-road route point's description: the signpost before its '#',
// and the lane string from its '#' on (empty without one).
DString Senyal_Maniobra(const DString& descripcion);
DString Carriles_Maniobra(const DString& descripcion);
