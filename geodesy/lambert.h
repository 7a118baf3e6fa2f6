// The Lambert conformal conic in its one- and two-parallel forms and the French national zones.
#pragma once
#include "geodesy/proyeccion.h"

template <class P>
struct TDerivaDatum;

class TDatum;

// Constants and helpers shared by the Lambert classes, on the ellipsoid of the member datum.
class TBaseLambert {
  public:
    double lon0 = 0;
    double falso_este = 0;
    double falso_norte = 0;
    int32_t datum = -1;  // the datum the derived constants belong to; -1 the configured one
    double lon0_rad = 0;
    double F = 0;
    double n = 0;

    virtual ~TBaseLambert() = default;
    virtual double Rho(double t) const;
    double Calcula_m(double fi) const;
    bool Calcula_t(double fi, double& t) const;

  protected:
    const TDatum* Elipsoide() const;
};

class TProyeccionLambert_1SP : public TProyeccionVirtual, public TBaseLambert {
  public:
    DString nombre{"Lambert 1SP"};
    double lat0 = 18.0;
    double escala = 1.0;
    double m0 = 0, t0 = 0, rho0 = 0, lat0_rad = 0;

    TProyeccionLambert_1SP();
    double Rho(double t) const override;
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    bool Calcula_Constantes() override;
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    DString Nombre_Corto() override { return nombre; }
    DString Nombre_Largo() override { return nombre; }
    bool Es_Sistema_Coordenadas() override { return de_fichero; }
    bool Consulta_Flag(bool) override { return true; }
    // Only a definition of the eight base keys, without standard parallels; the scale factor is
    // the definition's.
    bool Set_DefProy(const TDefProy& d, int tipo_) override;
    TProyeccionVirtual* Clona() override;
};

class TProyeccionLambert_2SP : public TProyeccionVirtual, public TBaseLambert {
  public:
    DString nombre{"Lambert 2SP"};
    double lat0 = 15.0;
    double lat1 = 10.0;
    double lat2 = 20.0;
    double lat1_rad = 0, lat2_rad = 0, lat0_rad = 0;
    double m1 = 0, m2 = 0, t1 = 0, t2 = 0, t0 = 0, rho0 = 0;

    TProyeccionLambert_2SP();
    // A datum other than that of the cached constants is computed with constants of its own: the
    // object never changes while it projects, so that a shared one serves several threads.
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    // Derives the constants for the member datum (a negative one becomes the configured datum).
    bool Calcula_Constantes() override;
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    bool String_a_Parametros_Alt(const TPalabrasStr& w) override;
    DString Nombre_Corto() override { return nombre; }
    DString Nombre_Largo() override;
    bool Es_Sistema_Coordenadas() override { return de_fichero; }
    bool Consulta_Flag(bool) override { return true; }
    // Only a definition of all ten keys, both standard parallels included.
    bool Set_DefProy(const TDefProy& d, int tipo_) override;
    void Recorta_Rect(TRectCoord& r) override;
    TProyeccionVirtual* Clona() override;

  protected:
    // A fixed zone: its type, constants and preferred datum, derived at once.
    void Fija(int tipo_, const char* nombre_, double lon0_, double lat0_, double lat1_, double lat2_,
              double fe, double fn, const char* datum_);
    // The constants were last computed for datum without failing.
    bool constantes_validas_ = false;
    bool Proyecta(const TPuntoGrados& g, vector3D& p) const;
    bool Desproyecta(const vector3D& p, TPuntoGrados& g) const;
    // Copies the parameters into a plain object and derives its constants for another datum.
    bool Deriva_Para(int d, TProyeccionLambert_2SP& local) const;
    friend struct TDerivaDatum<TProyeccionLambert_2SP>;
    virtual TProyeccionLambert_2SP* Nueva() { return new TProyeccionLambert_2SP(); }
    bool Fijo() const { return tipo != 4; }
};

class TProyeccionLambert_I : public TProyeccionLambert_2SP {
  public:
    TProyeccionLambert_I();
    bool Es_Sistema_Coordenadas() override { return true; }

  protected:
    TProyeccionLambert_2SP* Nueva() override { return new TProyeccionLambert_I(); }
};

class TProyeccionLambert_II : public TProyeccionLambert_2SP {
  public:
    TProyeccionLambert_II();
    bool Es_Sistema_Coordenadas() override { return true; }

  protected:
    TProyeccionLambert_2SP* Nueva() override { return new TProyeccionLambert_II(); }
};

class TProyeccionLambert_III : public TProyeccionLambert_2SP {
  public:
    TProyeccionLambert_III();
    bool Es_Sistema_Coordenadas() override { return true; }

  protected:
    TProyeccionLambert_2SP* Nueva() override { return new TProyeccionLambert_III(); }
};

class TProyeccionLambert_IV : public TProyeccionLambert_2SP {
  public:
    TProyeccionLambert_IV();
    bool Es_Sistema_Coordenadas() override { return true; }

  protected:
    TProyeccionLambert_2SP* Nueva() override { return new TProyeccionLambert_IV(); }
};

class TProyeccionLambert_II_etendu : public TProyeccionLambert_II {
  public:
    TProyeccionLambert_II_etendu();
    // The zone's name is a text of the language file.
    DString Nombre_Corto() override;
    DString Nombre_Largo() override { return Nombre_Corto(); }

  protected:
    TProyeccionLambert_2SP* Nueva() override { return new TProyeccionLambert_II_etendu(); }
};

class TProyeccionLambert_93 : public TProyeccionLambert_2SP {
  public:
    TProyeccionLambert_93();
    bool Es_Sistema_Coordenadas() override { return true; }
    DString Nombre_Largo() override { return "Lambert-93"; }

  protected:
    TProyeccionLambert_2SP* Nueva() override { return new TProyeccionLambert_93(); }
};
