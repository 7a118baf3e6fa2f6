// The equal-area projections on the ellipsoid: Albers conical and Lambert azimuthal.
#pragma once
#include "geodesy/lambert.h"

// Snyder's m and authalic q, and the latitude of a q; the last sets the flag on failure.
double Albers_m(double e, double sf, double cf);
double Albers_q(double e, double sf);
double Albers_Fi_de_q(double e, double q, bool& fallo);

template <class P>
struct TDerivaDatum;

class TProyeccionAlbers : public TProyeccionVirtual {
  public:
    double lon0 = 0;
    double lat0 = 30.0;
    double falso_este = 0;
    double falso_norte = 0;
    double lat1 = 30.0;
    double lat2 = 45.0;
    double lat1_rad = 0, lat2_rad = 0, lat0_rad = 0, lon0_rad = 0;
    int32_t datum = -2;  // the datum of the derived constants; -2 never derived
    double a = 0, b = 0, C = 0, e2 = 0, e = 0, rho0 = 0, n = 0;

    TProyeccionAlbers() {
        tipo = 25;
        otros_nombres = "Albers Conical Equal Area";
    }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    bool Calcula_Constantes() override;
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    DString Nombre_Corto() override { return "Albers"; }
    DString Nombre_Largo() override { return "Albers"; }
    bool Consulta_Flag(bool) override { return true; }
    TProyeccionVirtual* Clona() override;

  private:
    // The constants were last computed for datum without failing.
    bool constantes_validas_ = false;
    // The projection with the cached constants, or with a plain object's for another datum: the
    // object never changes while it projects.
    bool Proyecta(const TPuntoGrados& g, vector3D& p) const;
    bool Desproyecta(const vector3D& p, TPuntoGrados& g) const;
    bool Deriva_Para(int d, TProyeccionAlbers& local) const;
    friend struct TDerivaDatum<TProyeccionAlbers>;
};

// Oblique, equatorial and polar aspects; of the Lambert base only the datum, origin longitude and
// false origin are used.
class TProyeccionLambert_AzimuthalEqualArea : public TProyeccionVirtual, public TBaseLambert {
  public:
    DString nombre{"Lambert AzimuthalEqualArea"};
    double lat1 = 0;  // the centre's latitude
    double lat1_rad = 0;
    double Rq = 0, q = 0, q1 = 0, qp = 0;
    double a = 0, e = 0, e2 = 0, e4 = 0, e6 = 0;
    bool listo = false;

    TProyeccionLambert_AzimuthalEqualArea() {
        tipo = 26;
        otros_nombres = "(A)Lambert Azimuthual Equal Area";
    }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    bool Calcula_Constantes() override;
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    bool String_a_Parametros_Alt(const TPalabrasStr& w) override;
    void Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) override;
    DString Nombre_Corto() override { return nombre; }
    DString Nombre_Largo() override { return nombre; }
    bool Consulta_Flag(bool) override { return true; }
    // Only a definition of all ten keys; the centre's latitude is LAT_ORIGIN.
    bool Set_DefProy(const TDefProy& d, int tipo_) override;
    TProyeccionVirtual* Clona() override;
    double Calcula_q_LAEA(double fi) const;

  private:
    bool Proyecta(const TPuntoGrados& g, vector3D& p) const;
    bool Desproyecta(const vector3D& p, TPuntoGrados& g) const;
    bool Deriva_Para(int d, TProyeccionLambert_AzimuthalEqualArea& local) const;
    friend struct TDerivaDatum<TProyeccionLambert_AzimuthalEqualArea>;
    // +1 centred on the north pole, -1 on the south pole, 0 otherwise.
    int Polo() const;
    double Latitud_de_Beta(double beta) const;
};
