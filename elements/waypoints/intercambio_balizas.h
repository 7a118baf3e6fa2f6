// The exchange formats of waypoint files: GPX, KML and KMZ reading into a list and GPX writing of
// one. Until the exchange code installs itself those files are an unknown format.
#pragma once
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

class TBalizas;
class TMonitorProc;

class IIntercambioBalizas {
  public:
    virtual ~IIntercambioBalizas() = default;
    virtual bool Lee_GPX_KMZ(TBalizas& lista, const TStringNomFitx& fichero, DString& error,
                             TMonitorProc* monitor) = 0;
    virtual bool Guarda_GPX(TBalizas& lista, const TStringNomFitx& fichero, DString& error,
                            TMonitorProc* monitor) = 0;
};
void Set_Intercambio_Balizas(IIntercambioBalizas* i);
