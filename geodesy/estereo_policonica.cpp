/*
 * Converts between geographic degrees and map coordinates with an ellipsoidal stereographic
 * projection, which passes through a conformal sphere, and a polyconic one on a sphere of radius
 * a. The stereographic class needs Calcula_Constantes after a parameter changes, because Proyecta
 * and Desproyecta read the constants it derived. Its public pair hands the work to TDerivaDatum
 * with the object's datum and validity flag, and Deriva_Para fills a second object for another
 * datum. The polyconic class looks its datum up on each call.
 */
#include "geodesy/deriva_datum.h"
#include "geodesy/estereo_policonica.h"

#include <cmath>

#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/rect_coord.h"

namespace {
constexpr double D2R = GRADOS_A_RAD;
constexpr double R2D = RAD_A_GRADOS;
constexpr double PI = 3.141592653589793;
constexpr double PI_2 = 1.5707963267948966;
constexpr double PI_4 = 0.78539816339744831;

}  // namespace

// ---- oblique stereographic ----------------------------------------------------------------------

bool TProyeccionObliqueStereographic::Calcula_Constantes() {
    constantes_validas_ = false;
    lat0_rad = lat0 * D2R;
    lon0_rad = lon0 * D2R;
    // A negative datum is replaced by the configured one and kept, so later calls derive for that
    // same index.
    if (datum < 0) datum = Datum_Configurado();
    const TDatum* d = Datum_Proyeccion(datum);
    if (!d) return false;
    a = d->a;
    e = d->e;
    e2 = d->e2;
    sin0 = std::sin(lat0_rad);
    cos0 = std::cos(lat0_rad);
    // n is at least 1, so the arcsine for chi0 stays in range: a pole gives cos0 = 0 and n = 1,
    // the equator gives n = 1 / sqrt(1 - e2).
    n = std::sqrt(1 + e2 * std::pow(cos0, 4) / (1 - e2));
    chi0 = std::asin(sin0 / n);
    // K ties the sphere to the ellipsoid so that Proyecta turns lat0 into chi0. With lat0 = 0 both
    // tangents and the eccentricity factor are 1, giving K = 1.
    K = std::tan(PI_4 + chi0 / 2) /
        (std::pow(std::tan(PI_4 + lat0_rad / 2), n) * std::pow((1 - e * sin0) / (1 + e * sin0), n * e / 2));
    constantes_validas_ = std::isfinite(K) && std::isfinite(chi0);
    return constantes_validas_;
}

// Copies the inputs that Calcula_Constantes and the two projection methods read. A new parameter
// has to be added here too, or results for another datum would use its default.
bool TProyeccionObliqueStereographic::Deriva_Para(int d, TProyeccionObliqueStereographic& local) const {
    local.lat0 = lat0;
    local.lon0 = lon0;
    local.falso_este = falso_este;
    local.falso_norte = falso_norte;
    local.escala = escala;
    local.datum = d;
    return local.Calcula_Constantes();
}

bool TProyeccionObliqueStereographic::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int d) {
    return TDerivaDatum<TProyeccionObliqueStereographic>::Adelante(*this, datum, constantes_validas_, g, p, d);
}

bool TProyeccionObliqueStereographic::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int d) {
    return TDerivaDatum<TProyeccionObliqueStereographic>::Atras(*this, datum, constantes_validas_, p, g, d);
}

bool TProyeccionObliqueStereographic::Proyecta(const TPuntoGrados& g, vector3D& p) const {
    double fi = g.lat * D2R, sf = std::sin(fi);
    double dl = g.lon * D2R - lon0_rad;
    double chi = 2 * std::atan(K * std::pow(std::tan(PI_4 + fi / 2), n) *
                               std::pow((1 - e * sf) / (1 + e * sf), n * e / 2)) -
                 PI_2;
    // Geometric mean of the two curvature radii at the origin. Desproyecta must use the same value
    // to undo the scaling.
    double R = a * std::sqrt(1 - e2) / (1 - e2 * sin0 * sin0);
    double L = n * dl;
    double sc = std::sin(chi), cc = std::cos(chi), sc0 = std::sin(chi0), cc0 = std::cos(chi0);
    double B = 1 + sc * sc0 + cc * cc0 * std::cos(L);
    // B is 1 plus the cosine of the angular distance from the centre, so it reaches 0 at the
    // antipode, which has no image. At the centre B = 2, k = escala and the point lands on the
    // false origin.
    if (std::fabs(B) <= 1e-10) return false;
    double k = 2 * escala / B;
    p.x = falso_este + k * R * cc * std::sin(L);
    p.y = falso_norte + k * R * (sc * cc0 - cc * sc0 * std::cos(L));
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool TProyeccionObliqueStereographic::Desproyecta(const vector3D& p, TPuntoGrados& g) const {
    double S1 = (1 + sin0) / (1 - sin0);
    double S2 = (1 - e * sin0) / (1 + e * sin0);
    // w1 is the square of the bracket that K divides by, and c works out to K squared, so the
    // inverse undoes the same sphere as Proyecta without reading K.
    double w1 = std::pow(S1 * std::pow(S2, e), n);
    double s = (w1 - 1) / (w1 + 1);
    double c = (sin0 + n) * (1 - s) / ((n - sin0) * (1 + s));
    double R = a * std::sqrt(1 - e2) / (1 - e2 * sin0 * sin0);
    double x = p.x - falso_este, y = p.y - falso_norte;
    double gg = 2 * R * escala * std::tan(PI_4 - chi0 / 2);
    double h = 4 * R * escala * std::tan(chi0) + gg;
    double i = std::atan2(x, h + y);
    double j = std::atan2(x, gg - y) - i;
    double chi = chi0 + 2 * std::atan((y - x * std::tan(j / 2)) / (2 * R * escala));
    double L = j + 2 * i + lon0_rad;
    double lambda = (L - lon0_rad) / n + lon0_rad;
    double sc = std::sin(chi);
    double psi = 0.5 * std::log((1 + sc) / (c * (1 - sc))) / n;
    double fi = 2 * std::atan(std::exp(psi)) - PI_2;
    // The bound keeps outside values from looping.
    for (int k = 0; k < 100; ++k) {
        double sf = std::sin(fi);
        double psii = std::log(std::tan(fi / 2 + PI_4) * std::pow((1 - e * sf) / (1 + e * sf), e / 2));
        // Newton step: the factor after the difference is the inverse of the derivative of psii
        // with respect to latitude.
        double nuevo = fi - (psii - psi) * std::cos(fi) * (1 - e2 * sf * sf) / (1 - e2);
        double cambio = std::fabs(nuevo - fi);
        fi = nuevo;
        if (!std::isfinite(fi)) return false;
        // Once the change is below a micrometre further rounds change nothing.
        if (cambio <= 1e-13 || (k >= 19 && cambio <= 1e-5)) break;
    }
    g.lon = lambda * R2D;
    g.lat = fi * R2D;
    return std::isfinite(g.lon) && std::isfinite(g.lat);
}

DString& TProyeccionObliqueStereographic::Parametros_a_String(DString& s) {
    s.SetPrecision_Floats(8);
    s << lat0 << "," << lon0 << "," << falso_este << "," << falso_norte << "," << escala << ",";
    return s;
}

bool TProyeccionObliqueStereographic::String_a_Parametros(const TPalabrasStr& w) {
    // Word 0 is not a parameter, so five values need six words. A short line changes nothing,
    // while a failed calculation leaves the new values in place.
    if (w.Numero() < 6) return false;
    lat0 = Lee_Real_Parametro(w, 1);
    lon0 = Lee_Real_Parametro(w, 2);
    falso_este = Lee_Real_Parametro(w, 3);
    falso_norte = Lee_Real_Parametro(w, 4);
    escala = Lee_Real_Parametro(w, 5);
    // Parameters that give no usable projection are refused when read, not point by point.
    return Calcula_Constantes();
}

void TProyeccionObliqueStereographic::Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) {
    if (de_fichero && solo_editables) return;
    Anyade_ParamProy_Angulo(v, &lat0, "Latitude of Origin", true);
    Anyade_ParamProy_Angulo(v, &lon0, "Longitud of Origin", false);
    Anyade_ParamProy_Real(v, &falso_este, "False Easting");
    Anyade_ParamProy_Real(v, &falso_norte, "False Northing");
    Anyade_ParamProy_Real(v, &escala, "Scale Factor");
}

bool TProyeccionObliqueStereographic::Set_DefProy(const TDefProy& d, int tipo_) {
    if (d.mascara != DEF_MASCARA_BASE) return false;
    tipo = tipo_;
    nombre = d.nombre;
    lat0 = d.lat0;
    lon0 = d.lon0;
    falso_este = d.falso_este;
    falso_norte = d.falso_norte;
    escala = d.escala;
    // Goes into datum itself, so the constants are derived for it; a negative index falls back to
    // the configured datum.
    datum = d.datum_preferido;
    de_fichero = true;
    return Calcula_Constantes();
}

TProyeccionVirtual* TProyeccionObliqueStereographic::Clona() {
    auto* c = new TProyeccionObliqueStereographic();
    c->lat0 = lat0;
    c->lon0 = lon0;
    c->falso_este = falso_este;
    c->falso_norte = falso_norte;
    c->escala = escala;
    c->datum = datum;
    c->nombre = nombre;
    c->de_fichero = de_fichero;
    c->Calcula_Constantes();
    return c;
}

// ---- polyconic ----------------------------------------------------------------------------------

bool TProyeccionPolyconic::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) {
    const TDatum* d = Datum_Proyeccion(datum);
    if (!d) return false;
    double fi = g.lat * D2R;
    double dl = (g.lon - lon0) * D2R;
    double x, y;
    // tan(fi) would be a zero divisor on the equator, so within 1e-10 radians the limit x = dl is
    // used. With a = 6378137, one degree of dl gives p.x of about 111319.49.
    if (std::fabs(fi) <= 1e-10) {
        x = dl;
        y = PI;
    } else {
        double E = dl * std::sin(fi), t = std::tan(fi);
        x = std::sin(E) / t;
        y = fi + (1 - std::cos(E)) / t + PI;
    }
    p.x = x * d->a;
    p.y = y * d->a;
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool TProyeccionPolyconic::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) {
    const TDatum* d = Datum_Proyeccion(datum);
    if (!d) return false;
    double x = p.x / d->a, y = p.y / d->a;
    double A = y - PI;
    if (std::fabs(A) <= 1e-10) {
        g.lat = 0;
        g.lon = x * R2D + lon0;
        return true;
    }
    double B = x * x + A * A;
    double fi = A;
    bool converge = false;
    // Newton's method for the latitude, starting at A. On the central meridian x = 0 makes B = A *
    // A, the first delta is 0 and the loop ends at once. Ten rounds without convergence are a
    // failure and leave g untouched.
    for (int k = 0; k < 10; ++k) {
        double T = std::tan(fi);
        double delta = (A * (fi * T + 1) - fi - 0.5 * (fi * fi + B) * T) / ((fi - A) / T - 1);
        fi -= delta;
        if (!std::isfinite(fi)) return false;
        if (std::fabs(delta) <= 1e-10) {
            converge = true;
            break;
        }
    }
    if (!converge) return false;
    // Inverts x = sin(E) / t. A point too far out pushes the arcsine's argument past 1, and the
    // NaN is refused below.
    double l = std::asin(x * std::tan(fi)) / std::sin(fi);
    if (!std::isfinite(l)) return false;
    g.lon = l * R2D + lon0;
    g.lat = fi * R2D;
    return true;
}

DString& TProyeccionPolyconic::Parametros_a_String(DString& s) {
    s.SetPrecision_Floats(8);
    s << lon0 << ",";
    return s;
}

bool TProyeccionPolyconic::String_a_Parametros(const TPalabrasStr& w) {
    if (w.Numero() < 2) return false;
    lon0 = Lee_Real_Parametro(w, 1);
    return true;
}

bool TProyeccionPolyconic::String_a_Parametros_Alt(const TPalabrasStr& w) {
    if (w.Numero() < 3) return false;
    // This layout keeps the longitude in word 2; word 1 is passed over.
    lon0 = Lee_Real_Parametro(w, 2);
    return true;
}

void TProyeccionPolyconic::Lista_Parametros(VectorP<TParamProy>& v, bool) {
    Anyade_ParamProy_Angulo(v, &lon0, "Lon Origin", false);
}

void TProyeccionPolyconic::Recorta_Rect(TRectCoord& r) {
    // The window is 181 degrees wide around the central meridian: lon0 = 10 leaves -80.5 to 100.5.
    r.Limita_Lon(lon0 - 90.5, lon0 + 90.5);
}

TProyeccionVirtual* TProyeccionPolyconic::Clona() {
    auto* c = new TProyeccionPolyconic();
    c->lon0 = lon0;
    return c;
}
