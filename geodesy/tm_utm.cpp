/*
 * Converts between geographic degrees and transverse Mercator coordinates, with UTM zones on top.
 * The series functions do the mathematics for given ellipsoid and grid parameters; the UTM
 * functions choose the datum and the zone, derive the parameters and call the series. Going out, a
 * datum change happens in degrees before projecting; coming back, it happens after. Both
 * directions build their parameters from the same zone and band pair, so a point converts back
 * correctly as long as that pair stays with its x and y.
 */
#include "geodesy/tm_utm.h"

#include <cmath>

#include "geodesy/datums.h"

namespace {
// The result can be null, which the callers taking a datum number turn into a false return.
const TDatum* Datum(int n) {
    return ListaDatums().Get_Datum(n);
}
// Expects upper-case letters: a lower-case g sorts after M and would count as northern.
bool Banda_Sur(char b) {
    return b >= 'A' && b <= 'M';
}
}  // namespace

namespace {
// The meridian distance from the sine and cosine of the latitude at hand.
double Meridiano_SC(double fi, double sf, double cf, const TDatum& d) {
    // 1e-10 radian is under a millimetre on the ground.
    if (std::fabs(fi) < 1e-10) return 0;
    double e2 = d.e2, e4 = e2 * e2, e6 = e4 * e2;
    // The sines of 2, 4 and 6 times the latitude come from the double-angle and sum identities, so
    // no further trigonometric calls are needed. sf and cf must belong to fi.
    double s2 = 2 * sf * cf, c2 = 1 - 2 * sf * sf;
    double s4 = 2 * s2 * c2, c4 = 1 - 2 * s2 * s2;
    double s6 = s4 * c2 + c4 * s2;
    return d.a * ((1 - e2 * 0.25 - e4 * 0.046875 - e6 * 0.01953125) * fi -
                  (e2 * 0.375 + e4 * 0.09375 + e6 * 0.0439453125) * s2 +
                  (e4 * 0.05859375 + e6 * 0.0439453125) * s4 - (e6 * 0.011393229166666666) * s6);
}

// Radius of curvature across the meridian, a / sqrt(1 - e2 sin2): equal to a at the equator and
// growing toward the poles. A negative root argument returns false and leaves n untouched.
bool Radio_N_S(double sf, const TDatum& d, double& n) {
    double w = 1 - sf * sf * d.e * d.e;
    if (w < 0) return false;
    n = d.a / std::sqrt(w);
    return true;
}
}  // namespace

// Takes radians and keeps the sign, so southern latitudes give negative distances.
double Meridiano_TM(double fi, const TDatum& d) {
    return Meridiano_SC(fi, std::sin(fi), std::cos(fi), d);
}

bool Radio_N_TM(double fi, const TDatum& d, double& n) {
    return Radio_N_S(std::sin(fi), d, n);
}

// Divides by the same factor that multiplies fi in Meridiano_SC. If one changes, the other must
// too, or the two directions stop matching.
double Mu_TM(double m, const TDatum& d) {
    double e2 = d.e2, e4 = e2 * e2, e6 = e4 * e2;
    return m / (d.a * (1 - e2 * 0.25 - e4 * 0.046875 - e6 * 0.01953125));
}

// Turns the angle from Mu_TM into the latitude whose meridian distance it stands for. This series
// undoes Meridiano_SC and uses the same identities for its multiples of the angle.
double Fi1_TM(double mu, const TDatum& d) {
    double e1 = d.e1, e12 = e1 * e1, e13 = e12 * e1, e14 = e13 * e1;
    double s2 = std::sin(2 * mu), c2 = std::cos(2 * mu);
    double s4 = 2 * s2 * c2, c4 = 1 - 2 * s2 * s2;
    double s6 = s4 * c2 + c4 * s2, s8 = 2 * s4 * c4;
    return mu + (1.5 * e1 - 0.84375 * e13) * s2 + (1.3125 * e12 - 1.71875 * e14) * s4 +
           1.5729166666666665 * e13 * s6 + 2.142578125 * e14 * s8;
}

bool Grados_a_TM_Serie(const TPuntoGrados& g, double& x, double& y, const TDatum& d, const TParamTM& p) {
    double fi = g.lat * GRADOS_A_RAD;
    double fi0 = p.lat0 * GRADOS_A_RAD;
    // The difference is not folded at 180 degrees. It stays small because the zones past the ends
    // have meridians past them too: 180 goes to zone 61, centred on 183.
    double dla = (g.lon - p.lon0) * GRADOS_A_RAD;
    double sf = std::sin(fi), cf = std::cos(fi), tf = sf / cf;
    double N;
    if (!Radio_N_S(sf, d, N)) return false;
    double A = cf * dla;
    double T = tf * tf;
    double ee = d.e * d.e;
    double ep2 = ee / (1 - ee);
    double C = ep2 * cf * cf;
    double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
    // x has odd powers of A, so points on either side of the meridian mirror each other around the
    // false easting. y has even powers and is the same on both sides.
    x = p.escala * N * (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120) +
        p.falso_este;
    // Subtracting the distance of lat0 makes falso_norte the northing of that latitude on the
    // central meridian.
    y = p.escala * (Meridiano_SC(fi, sf, cf, d) - Meridiano_TM(fi0, d) +
                    N * tf *
                        (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                         (61 - 58 * T + T * T + 600 * C - 330 * d.ep2) * A6 / 720)) +
        p.falso_norte;
    return true;
}

bool TM_a_Grados_Serie(double x, double y, TPuntoGrados& g, const TDatum& d, const TParamTM& p) {
    // Removes the false northing and the scale, then adds the distance of lat0, which gives the
    // distance from the equator along the central meridian.
    double M = Meridiano_TM(p.lat0 * GRADOS_A_RAD, d) + (y - p.falso_norte) / p.escala;
    double mu = Mu_TM(M, d);
    double fi1 = Fi1_TM(mu, d);
    double c1 = std::cos(fi1), s1 = std::sin(fi1), t1 = s1 / c1;
    double N1;
    if (!Radio_N_S(s1, d, N1)) return false;
    // Distance from the central meridian as a fraction of the radius at the latitude just found;
    // the terms below correct for it.
    double D = (x - p.falso_este) / (N1 * p.escala);
    double T1 = t1 * t1;
    double C1 = d.ep2 * c1 * c1;
    double w1 = 1 - d.e2 * s1 * s1;
    double R1 = d.a * (1 - d.e2) / (w1 * std::sqrt(w1));
    double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    double la =
        p.lon0 * GRADOS_A_RAD + (D - (1 + 2 * T1 + C1) * D3 / 6 +
                                 (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * d.ep2 + 24 * T1 * T1) * D5 / 120) /
                                    c1;
    double fi = fi1 - (N1 * t1 / R1) *
                          (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * d.ep2) * D4 / 24 +
                           (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * d.ep2 - 3 * C1 * C1) * D6 / 720);
    g.lon = la * RAD_A_GRADOS;
    g.lat = fi * RAD_A_GRADOS;
    // g is already written when this fails. A NaN makes both comparisons false and is refused as
    // well. The height is left to the caller.
    return std::fabs(g.lat) < 90.01 && std::fabs(g.lon) < 1800.0;
}

bool Grados_a_TM_Serie(const TPuntoGrados& g, double& x, double& y, int datum, const TParamTM& p) {
    const TDatum* d = Datum(datum);
    return d && Grados_a_TM_Serie(g, x, y, *d, p);
}

bool TM_a_Grados_Serie(double x, double y, TPuntoGrados& g, int datum, const TParamTM& p) {
    const TDatum* d = Datum(datum);
    return d && TM_a_Grados_Serie(x, y, g, *d, p);
}

void Param_UTM_de_Zona(TParamTM& p, const char* par) {
    // Through int8_t so that the zone reads the same whether plain char is signed or not. Zone 31
    // gives a meridian of 3, and zone 0 gives -183.
    int zona = static_cast<int8_t>(par[0]);
    p.lon0 = 6.0 * zona - 183;
    p.lat0 = 0;
    // Keeps southern northings positive, since y falls from 10000000 at the equator.
    p.falso_norte = Banda_Sur(par[1]) ? 10000000.0 : 0;
    p.falso_este = 500000.0;
    p.escala = 0.9996;
}

int Zona_UTM_de_Longitud(double lon) {
    // The cast cuts toward zero, so the positive side needs one more: 2 gives 0 + 31 = 31, -3.7
    // gives 0 + 30 = 30, and -6 gives -1 + 30 = 29.
    return static_cast<int>(lon * 0.16666666666666666) + 30 + (lon >= 0 ? 1 : 0);
}

// A negative datum number means the configured one. par, when given, imposes zone and band in
// place of those of the point. If the datum change fails, u is untouched.
bool Grados_a_TM(const TPuntoGrados& g0, TPuntoUTM& u, int datum_de, int datum_a, DString* error,
                 const char* par) {
    if (datum_de < 0 || datum_a < 0) {
        int conf = Datum_Configurado();
        if (datum_de < 0) datum_de = conf;
        if (datum_a < 0) datum_a = conf;
    }
    TPuntoGrados g = g0;
    if (datum_de != datum_a && !Transforma_Grados_Datum(g, datum_de, datum_a, error)) return false;
    u.altura = g.altura;
    auto pon_zona = [&]() {
        if (par) {
            u.zona = static_cast<int8_t>(par[0]);
            u.banda = par[1];
        } else {
            u.zona = static_cast<int8_t>(Zona_UTM_de_Longitud(g.lon));
            u.Set_Banda_Latitud(g.lat);
        }
    };
    // Must run before the parameters are built, because they are read back from u. After a datum
    // change g may lie in another zone than g0.
    pon_zona();
    TParamTM p;
    char zb[2];
    u.Get_Par_Zona(zb);
    Param_UTM_de_Zona(p, zb);
    if (!Grados_a_TM_Serie(g, u.x, u.y, datum_a, p)) return false;
    pon_zona();
    return true;
}

bool TM_a_Grados(const TPuntoUTM& u, TPuntoGrados& g, int datum_utm, int datum_a, DString* error) {
    if (datum_utm < 0 || datum_a < 0) {
        int conf = Datum_Configurado();
        if (datum_utm < 0) datum_utm = conf;
        if (datum_a < 0) datum_a = conf;
    }
    TParamTM p;
    char zb[2];
    u.Get_Par_Zona(zb);
    Param_UTM_de_Zona(p, zb);
    // The limit is measured from the false northing, so the southern bands near the equator convert
    // back like the northern ones.
    if (std::fabs(u.y - p.falso_norte) > UTM_Y_MAXIMA) {
        if (error) *error = "utm.y superior a 9886785";
        return false;
    }
    // Measured from 0, not from the false easting, and it bounds what the series is given.
    if (std::fabs(u.x) > 40000000.0) {
        if (error) *error = "utm.x big out of domail value";
        return false;
    }
    // The series does not set the height, so it is copied here, before the datum change receives
    // g.
    g.altura = u.altura;
    if (!TM_a_Grados_Serie(u.x, u.y, g, datum_utm, p)) {
        if (error) *error = "error in TM_a_Grados";
        return false;
    }
    if (datum_a != datum_utm && !Transforma_Grados_Datum(g, datum_utm, datum_a, error)) return false;
    return true;
}

// Moves a point to another zone by way of degrees. When the zone number already matches, nothing
// changes, not even the band. A failure on the way to degrees leaves u as it was.
bool Cambia_Zona_UTM(TPuntoUTM& u, const char* par, DString* error) {
    if (u.zona == static_cast<int8_t>(par[0])) return true;
    TPuntoGrados g;
    // -1 on both sides picks the same configured datum, so neither leg applies a datum shift.
    if (!TM_a_Grados(u, g, -1, -1, error)) return false;
    return Grados_a_TM(g, u, -1, -1, error, par);
}
