// The Swiss national grid on the CH-1903 datum: the oblique conformal cylindrical projection on
// the Bessel ellipsoid about the Bern origin.
#pragma once
#include "geodesy/proyeccion.h"

class TProyeccionSuiza : public TProyeccionVirtual {
  public:
    TProyeccionSuiza();
    // Positions are in the preferred datum; the datum argument is not used.
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return "Swiss Grid"; }
    DString Nombre_Largo() override { return "Swiss Grid"; }
    bool Es_Sistema_Coordenadas() override { return true; }
    bool Consulta_Flag(bool) override { return true; }
    void Recorta_Rect(TRectCoord& r) override;
    TProyeccionVirtual* Clona() override { return new TProyeccionSuiza(); }
};
