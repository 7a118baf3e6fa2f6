// The oblique stereographic projection through the conformal sphere, and the spherical polyconic.
#pragma once
#include "geodesy/proyeccion.h"

template <class P>
struct TDerivaDatum;

class TProyeccionObliqueStereographic : public TProyeccionVirtual {
  public:
    double lat0 = 0;
    double lon0 = 0;
    double falso_este = 250000.0;
    double falso_norte = 150000.0;
    double escala = 0.9999079;
    int32_t datum = -2;  // the datum of the derived constants; -2 never derived
    double a = 0, e = 0, e2 = 0;
    double sin0 = 0, cos0 = 0, n = 0, chi0 = 0, K = 0;
    DString nombre{"Oblique Stereographic"};
    double lat0_rad = 0, lon0_rad = 0;

    TProyeccionObliqueStereographic() { tipo = 31; }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    bool Calcula_Constantes() override;
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    void Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) override;
    DString Nombre_Corto() override { return nombre; }
    DString Nombre_Largo() override { return nombre; }
    bool Es_Sistema_Coordenadas() override { return de_fichero; }
    // Only a definition of the eight base keys; its preferred datum is the datum of the constants.
    bool Set_DefProy(const TDefProy& d, int tipo_) override;
    TProyeccionVirtual* Clona() override;

  private:
    // The constants were last computed for datum without failing.
    bool constantes_validas_ = false;
    // The projection with the cached constants, or with a plain object's for another datum: the
    // object never changes while it projects.
    bool Proyecta(const TPuntoGrados& g, vector3D& p) const;
    bool Desproyecta(const vector3D& p, TPuntoGrados& g) const;
    bool Deriva_Para(int d, TProyeccionObliqueStereographic& local) const;
    friend struct TDerivaDatum<TProyeccionObliqueStereographic>;
};

// The latitude of origin is fixed: y carries the constant pi times a.
class TProyeccionPolyconic : public TProyeccionVirtual {
  public:
    double lon0 = 0;
    double lon0_rad = 0;

    TProyeccionPolyconic() { tipo = 18; }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    bool Calcula_Constantes() override {
        lon0_rad = lon0 * 0.017453292519943295;
        return true;
    }
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    bool String_a_Parametros_Alt(const TPalabrasStr& w) override;
    void Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) override;
    DString Nombre_Corto() override { return "Polyconic"; }
    DString Nombre_Largo() override { return "Polyconic"; }
    bool Consulta_Flag(bool) override { return true; }
    void Recorta_Rect(TRectCoord& r) override;
    TProyeccionVirtual* Clona() override;
};
