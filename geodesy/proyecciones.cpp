/*
 * Converts positions between degrees and projected coordinates for transverse Mercator, UTM,
 * latitude/longitude, three cylindrical projections and earth-centred X, Y, Z. Both directions
 * return false when they have no result, so the output counts only after a true. Classes that need
 * an ellipsoid look it up at call time from the datum number, and test it for null. Parameters
 * arrive as text words or as a definition, and Clona returns a new object that the caller owns.
 */
#include "geodesy/proyecciones.h"

#include <cmath>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/punto_coord_e.h"
#include "geodesy/rect_coord.h"

namespace {
constexpr double D2R = GRADOS_A_RAD;
constexpr double R2D = RAD_A_GRADOS;
constexpr double PI_4 = 0.78539816339744831;

const TDatum* Datum(int n) {
    return ListaDatums().Get_Datum(n);
}


// A caption from a language line: a field name's long form (before "|"), without access marks.
DString Rotulo(DString t) {
    t.Elimina_Umpersand();
    int k = t.strchr('|');
    if (k >= 0) t[k] = 0;
    return t;
}

// Clamps both corners' longitudes into the band around a central meridian.
void Recorta_Longitudes(TRectCoord& r, double lon0) {
    // The band reaches half a degree past a quarter turn on both sides: a meridian of -3 gives
    // -93.5 to 87.5.
    r.Limita_Lon(lon0 - 90.5, lon0 + 90.5);
}
}  // namespace

// ---- transverse Mercator ------------------------------------------------------------------------

bool TProyeccionTransversalMercator::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) {
    p.z = g.altura;
    return Grados_a_TM_Serie(g, p.x, p.y, datum, param);
}

bool TProyeccionTransversalMercator::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) {
    g.altura = static_cast<float>(p.z);
    return TM_a_Grados_Serie(p.x, p.y, g, datum, param);
}

// Appends the values in the order in which String_a_Parametros reads words 1 to 5, so the two must
// change together.
DString& TProyeccionTransversalMercator::Parametros_a_String(DString& s) {
    s.SetPrecision_Floats(8);
    s << param.lon0 << "," << param.lat0 << "," << param.falso_norte << "," << param.falso_este << ","
      << param.escala << ",";
    return s;
}

bool TProyeccionTransversalMercator::String_a_Parametros(const TPalabrasStr& w) {
    // Word 0 is not read here, so five values need six words. A shorter list is refused before
    // param is touched.
    if (w.Numero() < 6) return false;
    param.lon0 = Lee_Real_Parametro(w, 1);
    param.lat0 = Lee_Real_Parametro(w, 2);
    param.falso_norte = Lee_Real_Parametro(w, 3);
    param.falso_este = Lee_Real_Parametro(w, 4);
    param.escala = Lee_Real_Parametro(w, 5);
    Calcula_Constantes();
    return true;
}

// Takes the same five values in another order, latitude first and the scale in the middle. A list
// meant for String_a_Parametros would be accepted here with its values in the wrong fields.
bool TProyeccionTransversalMercator::String_a_Parametros_Alt(const TPalabrasStr& w) {
    if (w.Numero() < 6) return false;
    param.lat0 = Lee_Real_Parametro(w, 1);
    param.lon0 = Lee_Real_Parametro(w, 2);
    param.escala = Lee_Real_Parametro(w, 3);
    param.falso_este = Lee_Real_Parametro(w, 4);
    param.falso_norte = Lee_Real_Parametro(w, 5);
    return true;
}

void TProyeccionTransversalMercator::Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) {
    // The values count as not editable, so a request for editable ones alone adds nothing.
    if (solo_editables) return;
    Anyade_ParamProy_Angulo(v, &param.lon0, "Longitude of origin", false);
    Anyade_ParamProy_Angulo(v, &param.lat0, "Latitude of origin", true);
    Anyade_ParamProy_Real(v, &param.falso_norte, "False northing");
    Anyade_ParamProy_Real(v, &param.falso_este, "False easting");
    Anyade_ParamProy_Real(v, &param.escala, "Scale factor");
}

bool TProyeccionTransversalMercator::Set_DefProy(const TDefProy& d, int tipo_) {
    // The mask must match exactly: a definition with a key missing or an extra one is refused, and
    // the object stays as it was.
    if (d.mascara != DEF_MASCARA_BASE) return false;
    tipo = tipo_;
    nombre = d.nombre;
    param.lon0 = d.lon0;
    param.lat0 = d.lat0;
    param.falso_este = d.falso_este;
    param.falso_norte = d.falso_norte;
    param.escala = d.escala;
    de_fichero = true;
    return true;
}

void TProyeccionTransversalMercator::Recorta_Rect(TRectCoord& r) {
    Recorta_Longitudes(r, param.lon0);
}

TProyeccionVirtual* TProyeccionTransversalMercator::Clona() {
    auto* c = new TProyeccionTransversalMercator();
    c->param = param;
    c->de_fichero = de_fichero;
    return c;
}

// ---- UTM ----------------------------------------------------------------------------------------

TProyeccionUTM::TProyeccionUTM(int zona_, bool norte_) {
    tipo = 0;
    zona = static_cast<int8_t>(zona_);
    norte = norte_ ? 1 : 0;
    // The letter only has to fall on the right side for Es_Sur, where A to M is south: D serves
    // for south and T for north.
    banda = norte_ ? 'T' : 'D';
}

bool TProyeccionUTM::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) {
    TPuntoUTM u;
    char par[2];
    Par(par);
    DString error;
    if (!Grados_a_TM(g, u, datum, datum, &error, par)) return false;
    p.x = u.x;
    p.y = u.y;
    return true;
}

bool TProyeccionUTM::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) {
    TPuntoUTM u;
    u.x = p.x;
    u.y = p.y;
    u.zona = zona;
    u.banda = banda;
    u.altura = static_cast<float>(p.z);
    DString error;
    return TM_a_Grados(u, g, datum, datum, &error);
}

DString TProyeccionUTM::Nombre_Largo() {
    return Texto_Idioma("Mapas", 19);
}

DString& TProyeccionUTM::Nombre_Descriptivo(DString& s) {
    DString zona_txt = Rotulo(Texto_Idioma("DuvidAZI", 12));
    s = Nombre_Largo();
    s << " " << zona_txt << " " << static_cast<int>(zona);
    if (!norte) s << " South";
    return s;
}

DString& TProyeccionUTM::Parametros_a_String(DString& s) {
    // Zone 30 north gives "30,N,", which String_a_Parametros reads back as words 1 and 2.
    s << static_cast<int>(zona) << "," << (norte ? 'N' : 'S') << ",";
    return s;
}

bool TProyeccionUTM::String_a_Parametros(const TPalabrasStr& w) {
    if (w.Numero() < 2) return false;
    int z = w[1].atoi();
    // A zone word that reads as zero or less keeps the current zone and still succeeds: with zona
    // at 30 and z = 0 the method ends here, before the hemisphere word is looked at.
    if (z <= 0 && zona >= 1) return true;
    // A zone byte cannot hold more, and no zone lies beyond 60.
    if (z > 60 || z < -60) return false;
    zona = static_cast<int8_t>(z);
    if (w.Numero() > 2) {
        char c = w[2][0];
        norte = (c == 'S' || c == 's') ? 0 : 1;
    }
    // Until this runs, banda still stands for the old hemisphere.
    Calcula_Constantes();
    return true;
}

void TProyeccionUTM::Lista_Parametros(VectorP<TParamProy>& v, bool) {
    Anyade_ParamProy_Byte(v, &zona, Rotulo(Texto_Idioma("DuvidAZI", 12)).c_str(), 1, 60);
    Anyade_ParamProy_Bool(v, &norte, Rotulo(Texto_Idioma("DuvidAZI", 230)).c_str());
}

bool TProyeccionUTM::CoordE_a_Proy(const TPuntoCoordE& c, vector3D& p, int datum) {
    // The direct route needs a UTM source and datum -1; another system or an explicit datum goes
    // through the base class.
    if (c.sistema != TPuntoCoordE::SISTEMA_UTM || datum != -1)
        return TProyeccionVirtual::CoordE_a_Proy(c, p, datum);
    TPuntoUTM u;
    TPuntoCoordE::CoordE_a_UTM(c, u, datum);
    if (zona == 0) return false;
    // Eastings of another zone are measured from a different central meridian, so they are
    // recomputed; in the same zone they pass unchanged.
    if (u.zona != zona) {
        char par[2];
        Par(par);
        if (!Cambia_Zona_UTM(u, par, nullptr)) return false;
    }
    p.x = u.x;
    p.y = u.y;
    return true;
}

bool TProyeccionUTM::Proy_a_CoordE(const vector3D& p, TPuntoCoordE& c, int) {
    c.sistema = TPuntoCoordE::SISTEMA_UTM;
    c.zona = zona;
    c.banda = banda;
    c.x = p.x;
    c.y = p.y;
    c.altura = static_cast<float>(p.z);
    return true;
}

bool TProyeccionUTM::Calcula_Constantes() {
    // Must run after norte changes, because the conversions use banda and not norte. It replaces a
    // more exact letter left by Set_Zona or Zona_de_Punto.
    banda = norte ? 'T' : 'G';
    return true;
}

void TProyeccionUTM::Set_Zona(const char* par) {
    if (!par) return;
    // The pair is raw bytes, not text: zone 30 arrives as the value 30, not as the digit '3'. The
    // hemisphere follows from the letter.
    zona = static_cast<int8_t>(par[0]);
    banda = par[1];
    norte = (banda >= 'A' && banda <= 'M') ? 0 : 1;
}

void TProyeccionUTM::Get_Zona(char* par) {
    if (!par) return;
    par[0] = static_cast<char>(zona);
    // An unset band is replaced by a letter that agrees with norte.
    par[1] = banda ? banda : (norte ? 'T' : 'D');
}

void TProyeccionUTM::Zona_de_Punto(const TPuntoCoord& p) {
    TPuntoUTM u;
    TPuntoCoord::Coord_a_UTM(p, u, -1);
    zona = u.zona;
    banda = u.banda;
    norte = u.Es_Sur() ? 0 : 1;
}

bool TProyeccionUTM::Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) {
    z.x = p.x;
    z.y = p.y;
    z.z = p.z;
    TPuntoUTM u;
    u.zona = zona;
    u.banda = banda;
    z.zona = u.Zona_a_String();
    z.norte = norte;
    return true;
}

bool TProyeccionUTM::ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p) {
    // atoi stops at the band letter, so "30T" matches zone 30 and x and y need no change.
    if (z.norte == norte && z.zona.atoi() == zona) {
        p.x = z.x;
        p.y = z.y;
    } else {
        TPuntoUTM u;
        u.x = z.x;
        u.y = z.y;
        u.String_a_Zona(z.zona.c_str());
        // Has to follow String_a_Zona, so that the norte flag overrides the letter just parsed.
        u.banda = z.norte ? 'T' : 'G';
        char par[2];
        Par(par);
        u.Cambia_Zona(par);
        p.x = u.x;
        p.y = u.y;
    }
    p.z = z.z;
    return true;
}

void TProyeccionUTM::Recorta_Rect(TRectCoord& r) {
    // Zones are 6 degrees wide: zone 30 has its central meridian at 6 * 30 - 183 = -3, zone 31 at
    // 3.
    Recorta_Longitudes(r, 6.0 * zona - 183);
}

TProyeccionVirtual* TProyeccionUTM::Clona() {
    return new TProyeccionUTM(zona, norte != 0);
}

// ---- latitude and longitude ---------------------------------------------------------------------

bool TProyeccionLatLon::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) {
    p.x = g.lon;
    p.y = g.lat;
    p.z = g.altura;
    if (metrico) {
        const TDatum* d = Datum(datum);
        if (!d) return false;
        // Metres per degree along the equator: an axis of 6378137 gives about 111319.49. Both axes
        // use it, so x does not shrink with latitude.
        double k = d->a * D2R;
        p.x *= k;
        p.y *= k;
    }
    return true;
}

bool TProyeccionLatLon::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) {
    g.lon = p.x;
    g.lat = p.y;
    g.altura = static_cast<float>(p.z);
    if (metrico) {
        const TDatum* d = Datum(datum);
        if (!d) return false;
        double k = 1.0 / (d->a * D2R);
        g.lon *= k;
        g.lat *= k;
    }
    return true;
}

DString TProyeccionLatLon::Nombre_Largo() {
    return Texto_Idioma("Mapas", 21);
}

void TProyeccionLatLon::Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) {
    // The list receives the address of metros, while the conversions read metrico, so the mirror
    // is refreshed first.
    metros = metrico ? 1 : 0;
    if (!solo_editables) Anyade_ParamProy_Bool(v, &metros, "Meters");
}

int TProyeccionLatLon::Escalas(const TPuntoCoord& p, double& ex, double& ey) {
    double k = metrico ? 1.0 : 111323.87156969607;
    // The east scale shrinks with the cosine of the latitude: at 60 degrees ex is half of ey.
    ex = std::cos(p.Lat_Grados() * D2R) * k;
    ey = k;
    return 0;
}

TProyeccionVirtual* TProyeccionLatLon::Clona() {
    auto* c = new TProyeccionLatLon();
    c->Set_Modo_LatLon(metrico);
    c->datum_preferido = datum_preferido;
    return c;
}

// ---- Mercator -----------------------------------------------------------------------------------

bool TProyeccionMercator::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) {
    const TDatum* d = Datum(datum);
    if (!d) return false;
    // The tangent reaches 0 at -90 degrees, where the logarithm has no finite value, and turns
    // negative just past either pole; the limit refuses both. At latitude 0 it is 1, which gives y
    // = 0.
    double u = std::tan(PI_4 + g.lat * D2R / 2);
    if (u < 1e-9) return false;
    p.x = d->a * g.lon * D2R;
    p.y = d->a * std::log(u);
    p.z = g.altura;
    return true;
}

bool TProyeccionMercator::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) {
    const TDatum* d = Datum(datum);
    if (!d) return false;
    double la = p.x / d->a, s = p.y / d->a;
    // Keeps exp well below the overflow of a double, which comes near 709.
    if (std::fabs(s) > 500) return false;
    // The factor is twice the degrees in a radian, because the forward formula halves the
    // latitude.
    g.lat = (std::atan(std::exp(s)) - PI_4) * 114.59155902616465;
    g.lon = la * R2D;
    g.altura = static_cast<float>(p.z);
    return true;
}

DString TProyeccionMercator::Nombre_Largo() {
    return Texto_Idioma("Mapas", 22);
}

int TProyeccionMercator::Escalas(const TPuntoCoord& p, double& ex, double& ey) {
    // The map stretches equally in both directions: at 60 degrees the value is 0.5, so one
    // projected metre is half a metre on the ground.
    ex = ey = std::cos(p.Lat_Grados() * D2R);
    return 0;
}

namespace {
// One eccentricity for every datum; the datum supplies only the axis a.
constexpr double E_MERC = 0.08181919084262188;
}

bool TProyeccionMercatorElliptical::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) {
    const TDatum* d = Datum(datum);
    if (!d) return false;
    double fi = g.lat * D2R;
    double u = std::tan(PI_4 + fi / 2);
    if (u < 1e-9) return false;
    double es = E_MERC * std::sin(fi);
    p.x = d->a * g.lon * D2R;
    // The power term corrects the spherical result for the flattening. Its exponent is half of
    // E_MERC and must change with it. At the equator es is 0 and the term is 1.
    p.y = d->a * std::log(u * std::pow((1 - es) / (1 + es), 0.04090959542131094));
    p.z = g.altura;
    return true;
}

bool TProyeccionMercatorElliptical::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) {
    const TDatum* d = Datum(datum);
    if (!d) return false;
    double la = p.x / d->a, s = p.y / d->a;
    if (std::fabs(s) > 500) return false;
    // chi is the latitude a sphere would give for this y. The sine series then turns it into the
    // geodetic latitude without iterating; its coefficients are in degrees, while chi is in
    // radians.
    double chi = 1.5707963267948966 - 2 * std::atan(1 / std::exp(s));
    g.lat = chi * RAD_A_GRADOS + 0.19231623288524355 * std::sin(2 * chi) +
            0.00037654056982577356 * std::sin(4 * chi) + 1.011020892869177e-06 * std::sin(6 * chi) +
            3.0529932612493172e-09 * std::sin(8 * chi);
    g.lon = la * R2D;
    g.altura = static_cast<float>(p.z);
    return true;
}

int TProyeccionMercatorElliptical::Escalas(const TPuntoCoord& p, double& ex, double& ey) {
    ex = ey = std::cos(p.Lat_Grados() * D2R);
    return 0;
}

// ---- equirectangular ----------------------------------------------------------------------------

namespace {
// The cosine of a parallel near 46.5 degrees, about 0.688. It narrows x only.
const double COS_PARALELO = std::cos(static_cast<double>(0.8115781247615814f));
}

bool TProyeccionEquirectangular::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int) {
    p.x = g.lon * COS_PARALELO * 111319.49389102063;
    p.y = g.lat * 111319.49389102063;
    p.z = g.altura;
    return true;
}

bool TProyeccionEquirectangular::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int) {
    // Undoes the forward factors: 20037508.9 is 180 times 111319.49, and the latitude factor below
    // is the reciprocal of 111319.49.
    g.lon = p.x * 180 / (COS_PARALELO * 20037508.90038371);
    g.lat = p.y * 8.98315259121622e-06;
    g.altura = static_cast<float>(p.z);
    return true;
}

// ---- earth-centred ------------------------------------------------------------------------------

bool TProyeccionECEF::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int) {
    const TDatum* d = Datum(0);
    if (!d) return false;
    double e2 = esferico ? 0 : d->e2;
    double fi = g.lat * D2R, la = g.lon * D2R, h = g.altura;
    double sf = std::sin(fi);
    double N = d->a / std::sqrt(1 - e2 * sf * sf);
    p.x = (N + h) * std::cos(fi) * std::cos(la);
    p.y = (N + h) * std::cos(fi) * std::sin(la);
    p.z = (N * (1 - e2) + h) * sf;
    return true;
}

bool TProyeccionECEF::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int) {
    const TDatum* d = Datum(0);
    if (!d) return false;
    // On the earth's axis the longitude is undefined, so the poles are refused too.
    if (p.x == 0 && p.y == 0) return false;
    double e2 = esferico ? 0 : d->e2;
    double la = std::atan2(p.y, p.x);
    double pp = std::sqrt(p.x * p.x + p.y * p.y);
    // This start is already exact at altitude 0; the loop corrects it for height.
    double fi = std::atan2(p.z, pp * (1 - e2));
    double fi2 = fi, N = d->a;
    for (int i = 0; i < 20; ++i) {
        double s = std::sin(fi);
        N = d->a / std::sqrt(1 - e2 * s * s);
        fi2 = std::atan2(p.z + e2 * N * s, pp);
        // The tolerance is 0.0001 arc second, about 3 mm on the ground. Twenty rounds bound the
        // loop if it is not met.
        if (std::fabs(fi2 - fi) < 4.84813681109536e-10) break;
        fi = fi2;
    }
    g.lon = la * R2D;
    g.lat = fi2 * R2D;
    // pp / cos(fi2) is the length along the normal from the axis to the point, and N is the part
    // up to the ellipsoid.
    g.altura = static_cast<float>(pp / std::cos(fi2) - N);
    return true;
}

TProyeccionVirtual* TProyeccionECEF::Clona() {
    auto* c = new TProyeccionECEF(tipo);
    c->metrico = metrico;
    c->datum_preferido = datum_preferido;
    return c;
}
