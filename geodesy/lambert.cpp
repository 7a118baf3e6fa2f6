/*
 * Implements conformal conic projections with one or two standard parallels, plus fixed zones
 * built on the two-parallel form. Forward turns latitude into the isometric t and t into a radius
 * on the cone; the inverse takes t back from the radius and iterates to the latitude.
 * Calcula_Constantes sets n, F and rho0, on which both directions depend, so it has to follow a
 * change of parameters. The two-parallel class projects through TDerivaDatum, while the
 * one-parallel class resolves its ellipsoid on each call.
 */
#include "geodesy/deriva_datum.h"
#include "geodesy/lambert.h"

#include <cmath>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/rect_coord.h"

namespace {
constexpr double D2R = GRADOS_A_RAD;
constexpr double R2D = RAD_A_GRADOS;
constexpr double PI_2 = 1.5707963267948966;
constexpr double PI_4 = 0.78539816339744831;
// The last change may be about 3 m on the ground, but each round shrinks the error by roughly e
// squared, about 0.007 for usual Earth ellipsoids, so what remains is centimetres.
constexpr double TOLERANCIA = 4.84813681109536e-07;  // 0.1 arc-second
// Outside parameters must never hang the inverse: the latitude converges in a handful of rounds.
constexpr int MAX_ITERACIONES = 30;


bool Finito(double v) {
    return std::isfinite(v);
}

// The latitude of an isometric t by Snyder's iteration 7-9; false without convergence or with a
// negative base of the power.
bool Latitud_de_t(double t, double e, double& fi) {
    // From f = 0 the first round has P = 1 and yields the sphere's latitude: t = 1 gives 0, t = 0
    // gives 90 degrees. The caller's fi is written only on convergence.
    double f = 0;
    for (int i = 0; i < MAX_ITERACIONES; ++i) {
        double s = e * std::sin(f);
        double P = (1 - s) / (1 + s);
        if (P < 0) return false;
        double f2 = PI_2 - 2 * std::atan(t * std::pow(P, e / 2));
        if (!Finito(f2)) return false;
        if (std::fabs(f2 - f) <= TOLERANCIA) {
            fi = f2;
            return true;
        }
        f = f2;
    }
    return false;
}
}  // namespace

// ---- shared Lambert pieces ----------------------------------------------------------------------

const TDatum* TBaseLambert::Elipsoide() const {
    return Datum_Proyeccion(datum);
}

double TBaseLambert::Rho(double t) const {
    const TDatum* d = Elipsoide();
    return d ? d->a * F * std::pow(t, n) : 0;
}

double TBaseLambert::Calcula_m(double fi) const {
    const TDatum* d = Elipsoide();
    // A real m is not negative between the poles, so -1 can mark a missing datum.
    if (!d) return -1;
    return std::cos(fi) / std::sqrt(1 - d->e * d->e * std::pow(std::sin(fi), 2));
}

// Gives t = 1 at the equator, a value near 0 at the north pole and a huge one near the south pole,
// where the 1e10 bound refuses it. A latitude a little above 90 degrees makes the tangent
// negative, so callers test t against a lower limit. On failure t is not set.
bool TBaseLambert::Calcula_t(double fi, double& t) const {
    const TDatum* d = Elipsoide();
    if (!d) return false;
    double u = std::tan(PI_4 - fi / 2);
    if (std::fabs(u) > 1e10) return false;
    double s = d->e * std::sin(fi);
    t = u / std::pow((1 - s) / (1 + s), d->e / 2);
    return true;
}

// ---- one standard parallel ----------------------------------------------------------------------

TProyeccionLambert_1SP::TProyeccionLambert_1SP() {
    tipo = 5;
    lon0 = -77.0;
    falso_este = 250000.0;
    falso_norte = 150000.0;
}

double TProyeccionLambert_1SP::Rho(double t) const {
    // The scale factor enters here, and so in rho0 as well; Proy_a_Grados divides it out again
    // before it solves for t.
    return escala * TBaseLambert::Rho(t);
}

bool TProyeccionLambert_1SP::Calcula_Constantes() {
    // The index goes back to -1 on each calculation and the projection methods ignore the datum
    // they are passed, so Elipsoide looks up -1 here.
    datum = -1;
    lat0_rad = lat0 * D2R;
    lon0_rad = lon0 * D2R;
    if (!Calcula_t(lat0_rad, t0)) return false;
    n = std::sin(lat0_rad);
    m0 = Calcula_m(lat0_rad);
    // Refuses an origin within about 130 m of the north pole, and a negative t0, before t0 enters
    // the power.
    if (t0 < 1e-5) return false;
    F = m0 / (n * std::pow(t0, n));
    // Since F holds t0 to the power -n, rho0 reduces to a * escala * m0 / n. On a sphere with lat0
    // = 45, m0 and n are equal and rho0 = a * escala.
    rho0 = Rho(t0);
    // A latitude of origin on the equator has no cone: n is 0 and F infinite.
    return Finito(n) && Finito(F) && Finito(rho0) && n != 0;
}

bool TProyeccionLambert_1SP::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int) {
    double t;
    if (!Calcula_t(g.lat * D2R, t) || t < 0) return false;
    double rho = Rho(t);
    double theta = n * (g.lon * D2R - lon0_rad);
    p.x = falso_este + rho * std::sin(theta);
    p.y = falso_norte + rho0 - rho * std::cos(theta);
    return Finito(p.x) && Finito(p.y);
}

bool TProyeccionLambert_1SP::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int) {
    const TDatum* d = Elipsoide();
    if (!d) return false;
    double u = rho0 - (p.y - falso_norte);
    double w = p.x - falso_este;
    double rho = std::sqrt(w * w + u * u);
    // For a southern cone F is negative too; giving rho the same sign keeps the base of the power
    // positive, which a fractional exponent needs.
    if (n < 0) rho = -rho;
    if (std::fabs(F * d->a) < 1e-6) return false;
    double t = std::pow(rho / (d->a * F * escala), 1 / n);
    double fi;
    if (!Finito(t) || !Latitud_de_t(t, d->e, fi)) return false;
    g.lat = fi * R2D;
    // w / u keeps its value when both signs flip, so the southern cone needs no case of its own.
    // At the apex both are 0 and the NaN is refused by the return.
    g.lon = (std::atan(w / u) / n + lon0_rad) * R2D;
    return Finito(g.lon);
}

DString& TProyeccionLambert_1SP::Parametros_a_String(DString& s) {
    s.SetPrecision_Floats(8);
    s << lat0 << "," << lon0 << "," << falso_este << "," << falso_norte << "," << escala << ",";
    return s;
}

bool TProyeccionLambert_1SP::String_a_Parametros(const TPalabrasStr& w) {
    if (w.Numero() < 6) return false;
    lat0 = Lee_Real_Parametro(w, 1);
    lon0 = Lee_Real_Parametro(w, 2);
    falso_este = Lee_Real_Parametro(w, 3);
    falso_norte = Lee_Real_Parametro(w, 4);
    escala = Lee_Real_Parametro(w, 5);
    // Parameters that give no usable projection are refused when read, not point by point.
    return Calcula_Constantes();
}

bool TProyeccionLambert_1SP::Set_DefProy(const TDefProy& d, int tipo_) {
    if (d.mascara != DEF_MASCARA_BASE) return false;
    tipo = tipo_;
    nombre = d.nombre;
    lon0 = d.lon0;
    lat0 = d.lat0;
    falso_este = d.falso_este;
    falso_norte = d.falso_norte;
    escala = d.escala;
    de_fichero = true;
    datum_preferido = d.datum_preferido;
    return Calcula_Constantes();
}

TProyeccionVirtual* TProyeccionLambert_1SP::Clona() {
    auto* c = new TProyeccionLambert_1SP();
    c->lat0 = lat0;
    c->lon0 = lon0;
    c->falso_este = falso_este;
    c->falso_norte = falso_norte;
    c->escala = escala;
    c->Calcula_Constantes();
    return c;
}

// ---- two standard parallels ---------------------------------------------------------------------

TProyeccionLambert_2SP::TProyeccionLambert_2SP() {
    tipo = 4;
}

bool TProyeccionLambert_2SP::Calcula_Constantes() {
    constantes_validas_ = false;
    // Has to come before Calcula_m and Calcula_t, which look the ellipsoid up through datum.
    if (datum < 0) datum = Datum_Configurado();
    lat1_rad = lat1 * D2R;
    lat2_rad = lat2 * D2R;
    lat0_rad = lat0 * D2R;
    lon0_rad = lon0 * D2R;
    m1 = Calcula_m(lat1_rad);
    m2 = Calcula_m(lat2_rad);
    if (!Calcula_t(lat1_rad, t1) || !Calcula_t(lat2_rad, t2)) return false;
    // The logarithms and powers below need positive values; the -1 of a missing datum and
    // latitudes beyond a pole stop here.
    if (m1 < 0 || m2 < 0 || t1 < 0 || t2 < 0) return false;
    // Equal parallels make the quotient 0/0: the cone is then tangent along the one parallel.
    if (std::fabs(lat1 - lat2) < 1e-10)
        n = std::sin(lat1_rad);
    else
        n = (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
    // Parallels symmetric about the equator, such as 30 and -30, have equal m and give n = 0: no
    // cone. On a sphere 30 and 60 give 0.54931 / 0.76765 = 0.71557.
    if (!Finito(n) || std::fabs(n) < 1e-8) return false;
    F = m1 / (n * std::pow(t1, n));
    if (!Finito(F) || std::fabs(F) < 1e-9) return false;
    if (!Calcula_t(lat0_rad, t0)) return false;
    rho0 = Rho(t0);
    constantes_validas_ = Finito(rho0);
    return constantes_validas_;
}

bool TProyeccionLambert_2SP::Deriva_Para(int d, TProyeccionLambert_2SP& local) const {
    local.lat1 = lat1;
    local.lat2 = lat2;
    local.lat0 = lat0;
    local.lon0 = lon0;
    local.falso_este = falso_este;
    local.falso_norte = falso_norte;
    local.datum = d;
    return local.Calcula_Constantes();
}

bool TProyeccionLambert_2SP::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int d) {
    return TDerivaDatum<TProyeccionLambert_2SP>::Adelante(*this, datum, constantes_validas_, g, p, d);
}

bool TProyeccionLambert_2SP::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int d) {
    return TDerivaDatum<TProyeccionLambert_2SP>::Atras(*this, datum, constantes_validas_, p, g, d);
}

bool TProyeccionLambert_2SP::Proyecta(const TPuntoGrados& g, vector3D& p) const {
    double t;
    // Refuses the north pole itself: t under 1e-8 is within about 0.1 m of it.
    if (!Calcula_t(g.lat * D2R, t) || t < 1e-8) return false;
    double rho = Rho(t);
    double theta = n * (g.lon * D2R - lon0_rad);
    p.x = falso_este + rho * std::sin(theta);
    p.y = falso_norte + rho0 - rho * std::cos(theta);
    return Finito(p.x) && Finito(p.y);
}

bool TProyeccionLambert_2SP::Desproyecta(const vector3D& p, TPuntoGrados& g) const {
    if (std::fabs(n) < 1e-9) return false;
    const TDatum* e = Elipsoide();
    if (!e) return false;
    double u = rho0 - (p.y - falso_norte);
    double w = p.x - falso_este;
    double rho = std::sqrt(w * w + u * u);
    if (n < 0) rho = -rho;
    if (std::fabs(F * e->a) < 1e-4) return false;
    double t = std::pow(rho / (e->a * F), 1 / n);
    double fi;
    if (!Finito(t) || !Latitud_de_t(t, e->e, fi)) return false;
    g.lat = fi * R2D;
    g.lon = (std::atan(w / u) / n + lon0_rad) * R2D;
    g.altura = static_cast<float>(p.z);
    return Finito(g.lon);
}

DString TProyeccionLambert_2SP::Nombre_Largo() {
    if (nombre == "Lambert 2SP") return "Lambert Conformal Conic";
    return nombre;
}

DString& TProyeccionLambert_2SP::Parametros_a_String(DString& s) {
    // A fixed zone writes no parameters, and String_a_Parametros accepts a line for it without
    // reading it, so the two have to stay in step.
    if (Fijo()) return s;
    s.SetPrecision_Floats(8);
    s << lat1 << "," << lat2 << "," << lat0 << "," << lon0 << "," << falso_este << "," << falso_norte << ",";
    return s;
}

bool TProyeccionLambert_2SP::String_a_Parametros(const TPalabrasStr& w) {
    if (Fijo()) return true;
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

bool TProyeccionLambert_2SP::String_a_Parametros_Alt(const TPalabrasStr& w) {
    if (Fijo()) return true;
    if (w.Numero() < 8) return false;
    lon0 = Lee_Real_Parametro(w, 2);
    falso_este = Lee_Real_Parametro(w, 4);
    falso_norte = Lee_Real_Parametro(w, 5);
    lat1 = Lee_Real_Parametro(w, 6);
    lat2 = Lee_Real_Parametro(w, 7);
    // Words 1 and 3 of this layout are not read, and lat0 is set to the mean of the parallels: 44
    // and 49 give 46.5.
    lat0 = (lat1 + lat2) / 2;
    // Blank or unusable parallels are refused here, not found out point by point.
    return Calcula_Constantes();
}

bool TProyeccionLambert_2SP::Set_DefProy(const TDefProy& d, int tipo_) {
    if (d.mascara != DEF_MASCARA_PARALELOS) return false;
    tipo = tipo_;
    nombre = d.nombre;
    lon0 = d.lon0;
    lat0 = d.lat0;
    falso_este = d.falso_este;
    falso_norte = d.falso_norte;
    lat1 = d.lat1;
    lat2 = d.lat2;
    de_fichero = true;
    datum_preferido = d.datum_preferido;
    return Calcula_Constantes();
}

void TProyeccionLambert_2SP::Recorta_Rect(TRectCoord& r) {
    // Keeps 45 degrees either side of the mean parallel, cut at the poles: parallels 44 and 49
    // give 1.5 to 90.
    double medio = (lat1 + lat2) / 2;
    r.Limita_Lat(std::fmax(medio - 45, -90), std::fmin(medio + 45, 90));
}

TProyeccionVirtual* TProyeccionLambert_2SP::Clona() {
    TProyeccionLambert_2SP* c = Nueva();
    c->lat1 = lat1;
    c->lat2 = lat2;
    c->lat0 = lat0;
    c->lon0 = lon0;
    c->falso_este = falso_este;
    c->falso_norte = falso_norte;
    c->datum_preferido = datum_preferido;
    c->nombre = nombre;
    c->unidades = unidades;
    c->de_fichero = de_fichero;
    c->datum = datum;
    c->Calcula_Constantes();
    return c;
}

void TProyeccionLambert_2SP::Fija(int tipo_, const char* nombre_, double lon0_, double lat0_, double lat1_,
                                  double lat2_, double fe, double fn, const char* datum_) {
    tipo = tipo_;
    nombre = nombre_;
    lon0 = lon0_;
    lat0 = lat0_;
    lat1 = lat1_;
    lat2 = lat2_;
    falso_este = fe;
    falso_norte = fn;
    datum_preferido = ListaDatums().Busca_Datum(datum_);
    Calcula_Constantes();
}

// ---- the French zones ---------------------------------------------------------------------------

namespace {
// 2 degrees 20 minutes 14.025 seconds, in degrees east of Greenwich like the other longitudes
// here.
constexpr double LON_PARIS = 2.337229166666667;
}

TProyeccionLambert_I::TProyeccionLambert_I() {
    Fija(8, "France Lambert I", LON_PARIS, 49.5, 48.59852277777778, 50.39591166666666, 600000.0, 1200000.0,
         "NTF France");
}

TProyeccionLambert_II::TProyeccionLambert_II() {
    Fija(9, "France Lambert II", LON_PARIS, 46.8, 45.898918888888886, 47.696014444444444, 600000.0, 2200000.0,
         "NTF France");
}

TProyeccionLambert_III::TProyeccionLambert_III() {
    Fija(10, "France Lambert III", LON_PARIS, 44.1, 43.19929138888889, 44.99609388888889, 600000.0, 3200000.0,
         "NTF France");
}

TProyeccionLambert_IV::TProyeccionLambert_IV() {
    Fija(11, "France Lambert IV", LON_PARIS, 42.165, 41.56038777777778, 42.76766333333333, 234.358, 4185861.369,
         "NTF France");
}

TProyeccionLambert_II_etendu::TProyeccionLambert_II_etendu() {
    // Same cone and false origin as zone II; only the type and the name differ in this call.
    Fija(12, "Lambert II etendu", LON_PARIS, 46.8, 45.898918888888886, 47.696014444444444, 600000.0,
         2200000.0, "NTF France");
}

DString TProyeccionLambert_II_etendu::Nombre_Corto() {
    return Texto_Idioma("Opciones", 263);
}

TProyeccionLambert_93::TProyeccionLambert_93() {
    // At longitude 3 and latitude 46.5 theta is 0 and rho equals rho0, so the point lands on
    // 700000, 6600000.
    Fija(27, "Lambert 93", 3.0, 46.5, 44.0, 49.0, 700000.0, 6600000.0, "WGS84");
}
