// The transverse Mercator, UTM, geographic, cylindrical and earth-centred projection classes.
#pragma once
#include "geodesy/proyeccion.h"
#include "geodesy/tm_utm.h"

// Transverse Mercator with a free origin, false offsets and scale, all kept in param and passed to
// the series functions with each conversion. The values come from text words or from Set_DefProy.
class TProyeccionTransversalMercator : public TProyeccionVirtual {
  public:
    TParamTM param;
    // Serves as both the short and the long name until Set_DefProy puts the definition's name
    // here.
    DString nombre{"Transversal Mercator"};

    // Set_DefProy overwrites this type number with the one its caller gives.
    TProyeccionTransversalMercator() { tipo = 3; }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return nombre; }
    DString Nombre_Largo() override { return nombre; }
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    bool String_a_Parametros_Alt(const TPalabrasStr& w) override;
    // Every defining parameter takes part in the comparison, so that two meridians are two ids.
    void Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) override;
    // Set_DefProy turns this on, and Clona carries it over to the copy.
    bool Es_Sistema_Coordenadas() override { return de_fichero; }
    bool Consulta_Flag(bool) override { return true; }
    // Only a definition of the eight base keys, without standard parallels.
    bool Set_DefProy(const TDefProy& d, int tipo_) override;
    void Recorta_Rect(TRectCoord& r) override;
    TProyeccionVirtual* Clona() override;
};

// UTM tied to one zone and hemisphere. The x and y it yields mean nothing without them, so the
// methods that exchange points with other records pass the zone along or convert to it.
class TProyeccionUTM : public TProyeccionVirtual {
  public:
    // The bare zone number. CoordE_a_Proy refuses its direct route when this is 0.
    int8_t zona = 30;
    // The letter that tells the conversions the hemisphere, A to M being south. It has to agree
    // with norte.
    char banda = 'T';
    // Lista_Parametros hands out the address of this field. A change made through it does not
    // reach banda until Calcula_Constantes runs.
    uint8_t norte = 1;

    TProyeccionUTM(int zona_ = 30, bool norte_ = true);
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return "UTM"; }
    DString Nombre_Largo() override;
    DString& Nombre_Descriptivo(DString& s) override;
    DString& Parametros_a_String(DString& s) override;
    bool String_a_Parametros(const TPalabrasStr& w) override;
    void Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) override;
    bool CoordE_a_Proy(const TPuntoCoordE& c, vector3D& p, int datum) override;
    bool Proy_a_CoordE(const vector3D& p, TPuntoCoordE& c, int datum) override;
    // Derives banda from norte, and does nothing else.
    bool Calcula_Constantes() override;
    void Set_Zona(const char* par) override;
    void Get_Zona(char* par) override;
    void Zona_de_Punto(const TPuntoCoord& p) override;
    bool Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) override;
    bool ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p) override;
    bool Es_Sistema_Coordenadas() override { return true; }
    bool Consulta_Flag(bool) override { return true; }
    bool Tiene_Zona() override { return true; }
    bool Tiene_Hemisferio() override { return true; }
    void Recorta_Rect(TRectCoord& r) override;
    TProyeccionVirtual* Clona() override;

  private:
    // Fills exactly two bytes with no terminator, so the result must not be used as a string.
    // Unlike Get_Zona, it passes banda as it stands, even when it is zero.
    void Par(char par[2]) const {
        par[0] = static_cast<char>(zona);
        par[1] = banda;
    }
};

// Latitude and longitude used directly as y and x. In degree mode the numbers pass through; in
// metre mode both are multiplied by the length of one equatorial degree on the datum, so only that
// mode needs a valid datum.
class TProyeccionLatLon : public TProyeccionVirtual {
  public:
    uint8_t metros = 0;  // the metre mode, mirrored in the metric flag

    // Starts in degree mode, in line with the initial 0 of metros.
    TProyeccionLatLon() {
        tipo = 1;
        metrico = false;
    }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return "Lat/Long"; }
    DString Nombre_Largo() override;
    // Sets the flag and its mirror together; writing only one would make the parameter list
    // disagree with the conversions until the next Lista_Parametros.
    void Set_Modo_LatLon(bool m) override {
        metrico = m;
        metros = m ? 1 : 0;
    }
    void Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) override;
    int Escalas(const TPuntoCoord& p, double& ex, double& ey) override;
    bool Es_Sistema_Coordenadas() override { return true; }
    bool Consulta_Flag(bool) override { return true; }
    TProyeccionVirtual* Clona() override;

  private:
    bool Metros() const { return metrico; }
};

// Behaves exactly as its base. Clona is inherited too, so a copy has the type TProyeccionLatLon.
class TProyeccionLatLonGrados : public TProyeccionLatLon {};

// Mercator with the spherical formulas, taking the datum's axis a as the radius. It adds no
// fields, so Clona simply builds a new object.
class TProyeccionMercator : public TProyeccionVirtual {
  public:
    TProyeccionMercator() { tipo = 2; }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return "Mercator"; }
    DString Nombre_Largo() override;
    int Escalas(const TPuntoCoord& p, double& ex, double& ey) override;
    bool Consulta_Flag(bool) override { return true; }
    TProyeccionVirtual* Clona() override { return new TProyeccionMercator(); }
};

// Mercator with a correction for the flattening. The forward direction is a closed formula, the
// inverse a series in the sine of multiples of the latitude.
class TProyeccionMercatorElliptical : public TProyeccionVirtual {
  public:
    TProyeccionMercatorElliptical() { tipo = 30; }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return "Elliptical Mercator"; }
    DString Nombre_Largo() override { return "Elliptical Mercator"; }
    int Escalas(const TPuntoCoord& p, double& ex, double& ey) override;
    bool Consulta_Flag(bool) override { return true; }
    TProyeccionVirtual* Clona() override { return new TProyeccionMercatorElliptical(); }
};

// A plain linear scaling of degrees in both directions. The datum argument is ignored, and no
// input is refused.
class TProyeccionEquirectangular : public TProyeccionVirtual {
  public:
    TProyeccionEquirectangular() { tipo = 29; }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return "Equirectangular"; }
    DString Nombre_Largo() override { return "Equirectangular"; }
    TProyeccionVirtual* Clona() override { return new TProyeccionEquirectangular(); }
};

// Earth-centred, earth-fixed X, Y, Z, always on datum 0; type 24 is the spherical form.
class TProyeccionECEF : public TProyeccionVirtual {
  public:
    // Makes both conversions use an e2 of 0, so that N equals the axis a at every latitude.
    bool esferico = false;

    // The flag follows from the type number here, which is why Clona passes tipo instead of
    // copying esferico.
    explicit TProyeccionECEF(int tipo_ = 23) {
        tipo = tipo_;
        esferico = tipo_ == 24;
    }
    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) override;
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) override;
    DString Nombre_Corto() override { return "ECEF"; }
    DString Nombre_Largo() override { return "Earth Centered Proyection, XYZ"; }
    TProyeccionVirtual* Clona() override;
};
