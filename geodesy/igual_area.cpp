/*
 * Projects degrees to equal-area map coordinates and back on the ellipsoid, with a conic form and
 * an azimuthal one. Both work through q, which grows with latitude in proportion to area: the
 * forward side turns latitude into q and q into a radius, and the inverse recovers q and then the
 * latitude, by iteration in the conic form and by a series in the azimuthal one. Both directions
 * depend on a successful Calcula_Constantes, and the public pair passes the object's datum and
 * validity flag to TDerivaDatum.
 */
#include "geodesy/deriva_datum.h"
#include "geodesy/igual_area.h"

#include <cmath>

#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"

namespace {
constexpr double D2R = GRADOS_A_RAD;
constexpr double R2D = RAD_A_GRADOS;
constexpr double PI_2 = 1.5707963267948966;
// Share of the polar q above which a latitude counts as a pole. Being 1e-13 short of 1 is roughly
// 3 m on the ground, since q flattens out there.
constexpr double LIMITE_Q = 0.9999999999999;

// Into -180..180: the azimuth from the centre may pass the antimeridian.
double Normaliza_Lon(double lon) {
    return std::remainder(lon, 360.0);
}

}  // namespace

double Albers_m(double e, double sf, double cf) {
    double es = e * sf;
    return cf / std::sqrt(1 - es * es);
}

double Albers_q(double e, double sf) {
    // Near e = 0 the logarithm term is 0 / 0; its limit makes q twice the sine, so q then runs
    // from -2 to 2.
    if (e <= 1e-7) return 2 * sf;
    double e2 = e * e;
    double es = e * sf;
    return (1 - e2) * (sf / (1 - e2 * sf * sf) - (1 / (2 * e)) * std::log((1 - es) / (1 + es)));
}

// Finds the latitude whose Albers_q is q, by Newton's method from the sphere's answer asin(q / 2).
// Failure returns 0, which is also a real latitude, so callers have to test fallo. The step
// divides by the cosine of the latitude, so a q at the pole has to be handled before the call.
double Albers_Fi_de_q(double e, double q, bool& fallo) {
    fallo = false;
    double s = q / 2;
    if (std::fabs(s) > 1) s = s > 0 ? 1 : -1;
    double fi = std::asin(s);
    if (e < 1e-10) return fi;
    double e2 = e * e;
    for (int i = 0; i < 25; ++i) {
        if (!std::isfinite(fi) || std::fabs(fi) > 1e15) break;
        double S = std::sin(fi), C = std::cos(fi), w = 1 - e2 * S * S;
        double d =
            w * w / (2 * C) * (q / (1 - e2) - S / w + (1 / (2 * e)) * std::log((1 - e * S) / (1 + e * S)));
        fi += d;
        if (std::fabs(d) <= 1e-7) return fi;
    }
    fallo = true;
    return 0;
}

// ---- Albers -------------------------------------------------------------------------------------

bool TProyeccionAlbers::Calcula_Constantes() {
    constantes_validas_ = false;
    lat1_rad = lat1 * D2R;
    lat2_rad = lat2 * D2R;
    lat0_rad = lat0 * D2R;
    lon0_rad = lon0 * D2R;
    if (datum < 0) datum = Datum_Configurado();
    const TDatum* d = Datum_Proyeccion(datum);
    if (!d) return false;
    a = d->a;
    b = d->a * std::sqrt(1 - d->e2);
    e2 = 1 - (b / a) * (b / a);
    e = std::sqrt(e2);
    double m1 = Albers_m(e, std::sin(lat1_rad), std::cos(lat1_rad));
    double q1 = Albers_q(e, std::sin(lat1_rad));
    double m2 = Albers_m(e, std::sin(lat2_rad), std::cos(lat2_rad));
    double q2 = Albers_q(e, std::sin(lat2_rad));
    double q0 = Albers_q(e, std::sin(lat0_rad));
    // Equal parallels would give 0 / 0, so the cone touches along the one parallel instead. On a
    // sphere 30 and 45 degrees give n = (0.75 - 0.5) / (1.41421 - 1) = 0.60355, the mean of the
    // two sines.
    if (std::fabs(lat1_rad - lat2_rad) > 1e-10)
        n = (m1 * m1 - m2 * m2) / (q2 - q1);
    else
        n = std::sin(lat1_rad);
    // For those parallels C = 0.75 + 0.60355 = 1.35355. A latitude of origin with C - n * q0 below
    // 0 gives NaN in rho0, which the check below refuses.
    C = m1 * m1 + n * q1;
    rho0 = a * std::sqrt(C - n * q0) / n;
    // Parallels symmetric about the equator, or outside values, leave no cone.
    constantes_validas_ = std::isfinite(n) && n != 0 && std::isfinite(C) && std::isfinite(rho0);
    return constantes_validas_;
}

// Copies what Calcula_Constantes and the projection methods take as input; a parameter left out
// would keep its default for other datums.
bool TProyeccionAlbers::Deriva_Para(int d, TProyeccionAlbers& local) const {
    local.lon0 = lon0;
    local.lat0 = lat0;
    local.falso_este = falso_este;
    local.falso_norte = falso_norte;
    local.lat1 = lat1;
    local.lat2 = lat2;
    local.datum = d;
    return local.Calcula_Constantes();
}

bool TProyeccionAlbers::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int d) {
    return TDerivaDatum<TProyeccionAlbers>::Adelante(*this, datum, constantes_validas_, g, p, d);
}

bool TProyeccionAlbers::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int d) {
    return TDerivaDatum<TProyeccionAlbers>::Atras(*this, datum, constantes_validas_, p, g, d);
}

bool TProyeccionAlbers::Proyecta(const TPuntoGrados& g, vector3D& p) const {
    double dl = g.lon * D2R - lon0_rad;
    double qq = Albers_q(e, std::sin(g.lat * D2R));
    // rho takes the sign of n, so a cone opening south has negative radii. A negative root
    // argument gives NaN, refused by the return.
    double rho = a * std::sqrt(C - n * qq) / n;
    double theta = n * dl;
    p.x = falso_este + rho * std::sin(theta);
    p.y = falso_norte + rho0 - rho * std::cos(theta);
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool TProyeccionAlbers::Desproyecta(const vector3D& p, TPuntoGrados& g) const {
    double x = p.x - falso_este, y = p.y - falso_norte;
    double w = rho0 - y;
    double rho = std::sqrt(w * w + x * x), s = 1;
    // Matches the negative rho of the forward side. Flipping both arctangent arguments as well
    // keeps theta near 0 on the central meridian instead of near pi.
    if (n < 0) {
        rho = -rho;
        s = -1;
    }
    double theta = rho == 0 ? 0 : std::atan2(s * x, s * w);
    double rn = rho * n / a;
    double qq = (C - rn * rn) / n;
    double fi;
    bool fallo = false;
    if (e >= 1e-10) {
        // Albers_q for a sine of 1, the value at the pole. There the Newton step would divide by a
        // cosine of 0, so 90 degrees is set directly, with the sign of qq.
        double qpolo = 1 - ((1 - e2) / (2 * e)) * std::log((1 - e) / (1 + e));
        if (std::fabs(std::fabs(qpolo) - std::fabs(qq)) > 1e-10)
            fi = Albers_Fi_de_q(e, qq, fallo);
        else
            fi = qq >= 0 ? PI_2 : -PI_2;
    } else {
        fi = Albers_Fi_de_q(e, qq, fallo);
    }
    if (fallo || !std::isfinite(fi) || !std::isfinite(theta)) return false;
    g.lon = (theta / n + lon0_rad) * R2D;
    g.lat = fi * R2D;
    return true;
}

DString& TProyeccionAlbers::Parametros_a_String(DString& s) {
    s.SetPrecision_Floats(8);
    s << lat1 << "," << lat2 << "," << lat0 << "," << lon0 << "," << falso_este << "," << falso_norte << ",";
    return s;
}

bool TProyeccionAlbers::String_a_Parametros(const TPalabrasStr& w) {
    if (w.Numero() < 7) return false;
    lat1 = Lee_Real_Parametro(w, 1);
    lat2 = Lee_Real_Parametro(w, 2);
    lat0 = Lee_Real_Parametro(w, 3);
    lon0 = Lee_Real_Parametro(w, 4);
    falso_este = Lee_Real_Parametro(w, 5);
    falso_norte = Lee_Real_Parametro(w, 6);
    // Parameters that give no usable projection are refused when read, not point by point.
    return Calcula_Constantes();
}

TProyeccionVirtual* TProyeccionAlbers::Clona() {
    auto* c = new TProyeccionAlbers();
    c->lon0 = lon0;
    c->lat0 = lat0;
    c->falso_este = falso_este;
    c->falso_norte = falso_norte;
    c->lat1 = lat1;
    c->lat2 = lat2;
    c->datum = datum;
    c->Calcula_Constantes();
    return c;
}

// ---- Lambert azimuthal equal area ---------------------------------------------------------------

double TProyeccionLambert_AzimuthalEqualArea::Calcula_q_LAEA(double fi) const {
    // A datum with e = 0 gives q = 0 at any latitude; qp is then 0 and Calcula_Constantes reports
    // failure.
    if (e == 0) return 0;
    double sf = std::sin(fi), es = e * sf;
    return (1 - e2) * (sf / (1 - e2 * sf * sf) - (1 / (2 * e)) * std::log((1 - es) / (1 + es)));
}

bool TProyeccionLambert_AzimuthalEqualArea::Calcula_Constantes() {
    lon0_rad = lon0 * D2R;
    lat1_rad = lat1 * D2R;
    listo = false;
    if (datum < 0) datum = Datum_Configurado();
    const TDatum* d = Datum_Proyeccion(datum);
    if (!d) return false;
    a = d->a;
    e = d->e;
    e2 = std::pow(e, 2);
    e4 = std::pow(e, 4);
    e6 = std::pow(e, 6);
    q1 = Calcula_q_LAEA(lat1_rad);
    qp = Calcula_q_LAEA(PI_2);
    // Radius of the sphere with the ellipsoid's surface area, about 6371007 for a = 6378137 and e2
    // = 0.00669438.
    Rq = a * std::sqrt(qp / 2);
    listo = std::isfinite(q1) && std::isfinite(Rq) && qp != 0;
    return listo;
}

bool TProyeccionLambert_AzimuthalEqualArea::Deriva_Para(int d, TProyeccionLambert_AzimuthalEqualArea& local) const {
    local.lat1 = lat1;
    local.lon0 = lon0;
    local.falso_este = falso_este;
    local.falso_norte = falso_norte;
    local.datum = d;
    return local.Calcula_Constantes();
}

bool TProyeccionLambert_AzimuthalEqualArea::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int d) {
    return TDerivaDatum<TProyeccionLambert_AzimuthalEqualArea>::Adelante(*this, datum, listo, g, p, d);
}

bool TProyeccionLambert_AzimuthalEqualArea::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int d) {
    return TDerivaDatum<TProyeccionLambert_AzimuthalEqualArea>::Atras(*this, datum, listo, p, g, d);
}

int TProyeccionLambert_AzimuthalEqualArea::Polo() const {
    // The centre is compared by q, not by degrees, because the oblique formulas divide by
    // cos(beta1), which goes to 0 as q1 / qp nears 1 or -1.
    if (std::fabs(q1 / qp) <= LIMITE_Q) return 0;
    return q1 > 0 ? 1 : -1;
}

// Series from authalic to geodetic latitude, cut after e6. The sines are 0 at the equator and the
// poles, so those latitudes come through unchanged.
double TProyeccionLambert_AzimuthalEqualArea::Latitud_de_Beta(double beta) const {
    return beta +
           (e2 * 0.3333333333333333 + e4 * 0.17222222222222222 + e6 * 0.10257936507936508) *
               std::sin(2 * beta) +
           (e4 * 0.0638888888888889 + e6 * 0.0664021164021164) * std::sin(4 * beta) +
           (e6 * 0.01677689594356261) * std::sin(6 * beta);
}

bool TProyeccionLambert_AzimuthalEqualArea::Proyecta(const TPuntoGrados& g, vector3D& p) const {
    double fi = g.lat * D2R, dl = g.lon * D2R - lon0_rad;
    double q = Calcula_q_LAEA(fi);
    int polo = Polo();
    if (polo != 0) {
        // The polar aspect: the oblique formulas are 0/0 at a polar centre.
        double r = a * std::sqrt(std::fmax(qp - polo * q, 0.0));
        // x and y are measured from the pole: the lon0 meridian runs down from the north pole and
        // up from the south one.
        p.x = falso_este + r * std::sin(dl);
        p.y = falso_norte - polo * r * std::cos(dl);
        return std::isfinite(p.x) && std::isfinite(p.y);
    }
    // Keeps the arcsine's argument inside its range; in this aspect a point at either pole is
    // refused.
    if (std::fabs(q / qp) > LIMITE_Q) return false;
    double beta = std::asin(q / qp), beta1 = std::asin(q1 / qp);
    double s1 = std::sin(lat1_rad);
    double m1 = std::cos(lat1_rad) / std::pow(1 - e2 * s1 * s1, 0.5);
    // D stretches x and divides y by the same factor, which keeps areas and makes the scale true
    // in all directions at the centre.
    double D = a * m1 / (Rq * std::cos(beta1));
    // At the antipode of the centre the denominator is 0 and B infinite, which the final check
    // turns into a failure. At the centre B = Rq.
    double B =
        Rq *
        std::pow(2 / (1 + std::sin(beta1) * std::sin(beta) + std::cos(beta1) * std::cos(beta) * std::cos(dl)),
                 0.5);
    p.x = falso_este + B * D * std::cos(beta) * std::sin(dl);
    p.y = falso_norte +
          (B / D) * (std::cos(beta1) * std::sin(beta) - std::sin(beta1) * std::cos(beta) * std::cos(dl));
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool TProyeccionLambert_AzimuthalEqualArea::Desproyecta(const vector3D& p, TPuntoGrados& g) const {
    double x = p.x - falso_este, y = p.y - falso_norte;
    int polo = Polo();
    if (polo != 0) {
        double r2 = (x * x + y * y) / (a * a);
        double qq = polo * (qp - r2);
        if (std::fabs(qq / qp) > 1) return false;
        g.lat = Latitud_de_Beta(std::asin(qq / qp)) * R2D;
        g.lon = Normaliza_Lon((lon0_rad + std::atan2(x, -polo * y)) * R2D);
        return true;
    }
    double beta1 = std::asin(q1 / qp);
    double s1 = std::sin(lat1_rad);
    double m1 = std::cos(lat1_rad) / std::pow(1 - e2 * s1 * s1, 0.5);
    double D = a * m1 / (Rq * std::cos(beta1));
    double rho = std::sqrt((x / D) * (x / D) + (D * y) * (D * y));
    // k is the sine of half the angular distance ce, so the map ends at rho = 2 * Rq.
    double k = rho / (2 * Rq);
    if (!std::isfinite(k) || std::fabs(k) > 1) return false;
    // The centre is a point of the map like any other.
    if (std::fabs(rho) < 0.0001) {
        // rho is a divisor below, so within 0.0001 of the centre the stored centre is returned
        // instead.
        g.lat = lat1;
        g.lon = lon0;
        return true;
    }
    double ce = 2 * std::asin(k);
    double beta = std::asin(std::cos(ce) * std::sin(beta1) + D * y * std::sin(ce) * std::cos(beta1) / rho);
    g.lat = Latitud_de_Beta(beta) * R2D;
    // Two-argument arctangent: the quotient loses the quadrant beyond 90 degrees from the centre.
    double az = std::atan2(x * std::sin(ce), D * rho * std::cos(beta1) * std::cos(ce) -
                                                 D * D * y * std::sin(beta1) * std::sin(ce));
    g.lon = Normaliza_Lon((lon0_rad + az) * R2D);
    return std::isfinite(g.lat) && std::isfinite(g.lon);
}

DString& TProyeccionLambert_AzimuthalEqualArea::Parametros_a_String(DString& s) {
    s.SetPrecision_Floats(8);
    s << lat1 << "," << lon0 << "," << falso_este << "," << falso_norte << ",";
    return s;
}

bool TProyeccionLambert_AzimuthalEqualArea::String_a_Parametros(const TPalabrasStr& w) {
    if (w.Numero() < 5) return false;
    lat1 = Lee_Real_Parametro(w, 1);
    lon0 = Lee_Real_Parametro(w, 2);
    falso_este = Lee_Real_Parametro(w, 3);
    falso_norte = Lee_Real_Parametro(w, 4);
    // Parameters that give no usable projection are refused when read, not point by point.
    return Calcula_Constantes();
}

bool TProyeccionLambert_AzimuthalEqualArea::String_a_Parametros_Alt(const TPalabrasStr& w) {
    if (w.Numero() < 2) return false;
    lat1 = Lee_Real_Parametro(w, 1);
    lon0 = Lee_Real_Parametro(w, 2);
    // This layout carries no false origin, so values from an earlier reading are cleared.
    falso_este = 0;
    falso_norte = 0;
    return Calcula_Constantes();
}

void TProyeccionLambert_AzimuthalEqualArea::Lista_Parametros(VectorP<TParamProy>& v, bool) {
    Anyade_ParamProy_Angulo(v, &lat1, "Latitude of Origin", true);
    Anyade_ParamProy_Angulo(v, &lon0, "Longitud of Origin", false);
    Anyade_ParamProy_Real(v, &falso_este, "False Easting");
    Anyade_ParamProy_Real(v, &falso_norte, "False Northing");
}

bool TProyeccionLambert_AzimuthalEqualArea::Set_DefProy(const TDefProy& d, int tipo_) {
    if (d.mascara != DEF_MASCARA_PARALELOS) return false;
    tipo = tipo_;
    nombre = d.nombre;
    lon0 = d.lon0;
    // lat1 is the centre here, so it takes the definition's lat0; the definition's own lat1 and
    // lat2 are not read.
    lat1 = d.lat0;
    falso_este = d.falso_este;
    falso_norte = d.falso_norte;
    datum_preferido = d.datum_preferido;
    de_fichero = true;
    return Calcula_Constantes();
}

TProyeccionVirtual* TProyeccionLambert_AzimuthalEqualArea::Clona() {
    auto* c = new TProyeccionLambert_AzimuthalEqualArea();
    c->lat1 = lat1;
    c->lon0 = lon0;
    c->falso_este = falso_este;
    c->falso_norte = falso_norte;
    c->Calcula_Constantes();
    return c;
}
