// Transverse Mercator series on the ellipsoid of a datum and the UTM conversions built on them.
#pragma once
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"

class TDatum;

struct TParamTM {
    double lon0 = 3.0;
    double lat0 = 0;
    double falso_norte = 0;
    double falso_este = 500000.0;
    double escala = 0.9996;
};

// Largest distance from the false northing that converts back (about 89 degrees).
constexpr double UTM_Y_MAXIMA = 9886785.0;

double Meridiano_TM(double fi, const TDatum& d);
bool Radio_N_TM(double fi, const TDatum& d, double& n);
double Mu_TM(double m, const TDatum& d);
double Fi1_TM(double mu, const TDatum& d);

bool Grados_a_TM_Serie(const TPuntoGrados& g, double& x, double& y, int datum, const TParamTM& p);
bool TM_a_Grados_Serie(double x, double y, TPuntoGrados& g, int datum, const TParamTM& p);
// The same on a datum record already at hand.
bool Grados_a_TM_Serie(const TPuntoGrados& g, double& x, double& y, const TDatum& d, const TParamTM& p);
bool TM_a_Grados_Serie(double x, double y, TPuntoGrados& g, const TDatum& d, const TParamTM& p);

void Param_UTM_de_Zona(TParamTM& p, const char* par);
// The zone of a longitude (no special zones).
int Zona_UTM_de_Longitud(double lon);

bool Grados_a_TM(const TPuntoGrados& g, TPuntoUTM& u, int datum_de, int datum_a, DString* error,
                 const char* par = nullptr);
bool TM_a_Grados(const TPuntoUTM& u, TPuntoGrados& g, int datum_utm, int datum_a, DString* error);
bool Cambia_Zona_UTM(TPuntoUTM& u, const char* par, DString* error);
