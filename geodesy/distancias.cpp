// Distances, bearings and destinations between positions.
#include <cmath>

#include "base/numeric/numeros.h"
#include "geodesy/datums.h"
#include "geodesy/desplaza_desde.h"
#include "geodesy/proyeccion.h"
#include "geodesy/punto_coord.h"
#include "geodesy/tm_utm.h"

namespace {
constexpr double PI_2 = 1.5707963267948966;

// Intermediate values of the series, kept together because the callers need different ones:
// Distancia uses s and v, while Rumbo_Elipsoide combines S_A and S_B with the mean latitude and
// the half differences.
struct TSerieCorta {
    double fim, eta2, v2, v, t2, A, F, S_A, S_B, s;
};

// The short-line series between two points given in radians.
void Serie_Corta(double fi1, double la1, double fi2, double la2, double e2, TSerieCorta& r) {
    r.fim = (fi1 + fi2) / 2;
    double c = std::cos(r.fim);
    r.eta2 = e2 * c * c;
    r.v2 = 1 + r.eta2;
    r.v = std::sqrt(r.v2);
    double t = std::tan(r.fim);
    r.t2 = t * t;
    // A is half the longitude difference and F half the latitude difference scaled by 1 / v2, so s
    // comes out as the sine of half the angle between the points, not of the whole angle.
    r.A = (la2 - la1) / 2;
    r.F = (fi2 - fi1) / (2 * r.v2);
    double K = std::cos(r.A) * std::sin(r.F);
    double P = std::cos(r.fim) * std::sin(r.A);
    double Y = r.eta2 * K * K;
    r.S_A = K * (1 - r.eta2 * P * P / 3 + (r.v2 - (5 - 4 * r.v2) * r.t2) * Y / 2);
    r.S_B = P * (1 + (1 + (2 * r.v2 + 7) * r.t2) * Y / 6);
    r.s = std::sqrt(r.S_A * r.S_A + r.S_B * r.S_B);
}
}  // namespace

// Metres between two points in degrees. Methods 1 and 2 use the sphere, 3 the ellipsoid series, 4
// a flat approximation and 5 a rough sum of differences; another number gives 0.
double TPuntoGrados::Distancia(const TPuntoGrados& a, const TPuntoGrados& b, int metodo) {
    if (metodo == 1) metodo = 2;
    switch (metodo) {
        case 2: {
            double fa = a.lat * GRADOS_A_RAD, fb = b.lat * GRADOS_A_RAD;
            double v = std::sin(fa) * std::sin(fb) +
                       std::cos(fa) * std::cos(fb) * std::cos((a.lon - b.lon) * GRADOS_A_RAD);
            // Rounding can lift the cosine of two nearly equal points above 1, where acos has no
            // result.
            if (v >= 1.0) return 0;
            double r = v < 0.999999999999999 ? std::acos(v) * 6371000.0 : 0;
            // Close to 1 the cosine loses its digits: at 10 m it differs from 1 by about 1.2e-12.
            // The flat method works on the differences themselves and keeps them.
            if (r < 10) return Distancia(a, b, 4);
            return r;
        }
        case 4: {
            double dx = (a.lon - b.lon) * std::cos(a.lat * GRADOS_A_RAD);
            double dy = a.lat - b.lat;
            return std::sqrt(dx * dx + dy * dy) * METROS_GRADO_ESFERA;
        }
        case 5: {
            // No root or trigonometry, so diagonals come out long: 0.01 degrees in both directions
            // gives 0.017 * 111194.93, about 1890 m.
            float dx = static_cast<float>((a.lon - b.lon) * 0.7);
            float dy = static_cast<float>(a.lat - b.lat);
            float s =
                static_cast<float>(std::fabs(static_cast<double>(dx)) + std::fabs(static_cast<double>(dy)));
            return static_cast<double>(s * 111194.9296875f);
        }
        case 3: {
            // This method measures on datum number 0 of the list, whatever datum is configured,
            // and gives 0 when the list has none.
            const TDatum* d = ListaDatums().Get_Datum(0);
            if (!d) return 0;
            TSerieCorta r;
            Serie_Corta(a.lat * GRADOS_A_RAD, a.lon * GRADOS_A_RAD, b.lat * GRADOS_A_RAD,
                        b.lon * GRADOS_A_RAD, d->e2, r);
            // The arctangent of this quotient is the arcsine of s, half the angle; hence the 2 in
            // the result.
            double h = std::atan(r.s / std::sqrt(1 - r.s * r.s));
            return 2 * d->c * h / r.v;
        }
        default:
            return 0;
    }
}

// Azimuth in radians, clockwise from north. azimut is set to -1 before any check, so a caller that
// ignores the result, as Rumbo does, still gets a recognisable value.
bool TPuntoGrados::Rumbo_Elipsoide(const TPuntoGrados& a, const TPuntoGrados& b, double& azimut) {
    azimut = -1.0;
    const TDatum* d = ListaDatums().Get_Datum(-1);
    if (!d) return false;
    TSerieCorta r;
    double fi1 = a.lat * GRADOS_A_RAD, fi2 = b.lat * GRADOS_A_RAD;
    double fim = (fi1 + fi2) / 2;
    if (1 - d->e2 * std::sin(fim) * std::sin(fim) < 0) return false;
    // Longitudes go in with their sign changed, which makes S_B negative towards the east; the
    // quadrant choice below depends on it.
    Serie_Corta(fi1, a.lon * -GRADOS_A_RAD, fi2, b.lon * -GRADOS_A_RAD, d->e2, r);
    if (1 - r.s * r.s < 0) return false;
    // The small term keeps the division defined when both points share a latitude or coincide.
    double G = std::atan(r.S_B / (r.S_A + 1e-13));
    double H = std::atan(std::sin(r.fim) * std::tan(r.A * r.v2) / std::cos(r.F * r.v2));
    double raw = (G - H / r.v) * RAD_A_GRADOS;
    // The arctangents cover half a turn, so the side on which b lies picks the quadrant. From
    // (0,0) to (0,1) raw is -90 and becomes 90; towards the south-west -45 becomes 225, and
    // towards the north-west 45 becomes 315.
    bool este = b.lon > a.lon, oeste = b.lon < a.lon;
    if (raw < 0) {
        if (este)
            raw = -raw;
        else if (oeste)
            raw = 180 - raw;
    } else if (raw > 0) {
        if (este)
            raw = 180 - raw;
        else if (oeste)
            raw = 360 - raw;
    }
    // On one meridian the sign of S_A decides. Due north gives 360, not 0, and two equal points
    // stay at 0.
    if (raw == 0) {
        if (r.S_A > 0)
            raw = 360;
        else if (r.S_A < 0)
            raw = 180;
    }
    azimut = raw * GRADOS_A_RAD;
    return true;
}

float TPuntoGrados::Rumbo(const TPuntoGrados& a, const TPuntoGrados& b, bool plano) {
    if (plano) {
        double dx = (b.lon - a.lon) * std::cos(a.lat * GRADOS_A_RAD);
        double dy = b.lat - a.lat;
        // Differences under 1e-8 degrees, about a millimetre, give no direction: the answer is -1,
        // outside the normal range.
        if (std::fabs(dx) < 1e-8 && std::fabs(dy) < 1e-8) return -1.0f;
        return static_cast<float>(Normaliza_Rad_2PI(Complementario_Rad(std::atan2(dy, dx))));
    }
    double az;
    Rumbo_Elipsoide(a, b, az);
    return static_cast<float>(az);
}

double TPuntoCoord::Distancia(const TPuntoCoord& a, const TPuntoCoord& b, int metodo) {
    // Method 0, the distance on the UTM grid, exists at this level; the version for degrees would
    // answer 0 to it.
    if (metodo == 0) {
        TPuntoUTM ua, ub;
        Coord_a_UTM(a, ua, -1);
        Coord_a_UTM(b, ub, -1);
        return TPuntoUTM::Distancia(ua, ub);
    }
    TPuntoGrados ga, gb;
    a.Coord_a_Grados(ga);
    b.Coord_a_Grados(gb);
    return TPuntoGrados::Distancia(ga, gb, metodo);
}

bool TPuntoCoord::Diferencia_UTM(const TPuntoCoord& a, const TPuntoCoord& b, vector2D& out) {
    out = vector2D::XY(0, 0);
    if (!a.Es_Valido() || !b.Es_Valido()) return false;
    TPuntoUTM ua, ub;
    Coord_a_UTM(a, ua, -1);
    Coord_a_UTM(b, ub, -1);
    if (!TPuntoUTM::Diferencia(ua, ub, out)) {
        out = vector2D::XY(0, 0);
        return false;
    }
    return true;
}

float TPuntoCoord::Rumbo_a(const TPuntoCoord& a, const TPuntoCoord& b, bool plano) {
    TPuntoGrados ga, gb;
    a.Coord_a_Grados(ga);
    b.Coord_a_Grados(gb);
    return TPuntoGrados::Rumbo(ga, gb, plano);
}

TDesplazaDesde::TDesplazaDesde(const TPuntoCoord& inicio) : altura_(inicio.altura) {
    TPuntoCoord::Coord_a_UTM(inicio, u_, -1);
}

void TDesplazaDesde::Desplaza(TPuntoCoord& out, double rumbo, double distancia) const {
    // Works on a copy, so the stored start serves any number of calls.
    TPuntoUTM u = u_;
    // A bearing runs clockwise from north and the grid angle anticlockwise from x: bearing 90
    // degrees becomes angle 0 and moves x alone.
    u.x += std::cos(PI_2 - rumbo) * distancia;
    u.y += std::sin(PI_2 - rumbo) * distancia;
    out.UTM_a_Coord(u);
    // Set after the conversion, so that the start's height is the one that stands.
    out.altura = altura_;
}

void TPuntoCoord::Desplaza_Rumbo_Distancia(const TPuntoCoord& inicio, TPuntoCoord& out, double rumbo,
                                           double distancia) {
    TDesplazaDesde(inicio).Desplaza(out, rumbo, distancia);
}

float TPuntoProyZona::Rumbo_a(const TPuntoProyZona& a, const TPuntoProyZona& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dx) + std::fabs(dy) < 0.1) return 0;
    double d = 90 - std::atan2(dy, dx) * RAD_A_GRADOS;
    // atan2 lies between -180 and 180, so d lies between -90 and 270 and one turn is enough: dx =
    // -1, dy = 1 gives -45, then 315.
    if (d < 0) d += 360;
    return static_cast<float>(d * GRADOS_A_RAD);
}

void TPuntoProyZona::Desplaza_Rumbo_Distancia(const TPuntoProyZona& inicio, TPuntoProyZona& out, double rumbo,
                                              double distancia) {
    // Writes x, y and z alone; the zone and hemisphere of out stay as the caller had them.
    out.x = inicio.x + std::cos(PI_2 - rumbo) * distancia;
    out.y = inicio.y + std::sin(PI_2 - rumbo) * distancia;
    out.z = inicio.z;
}

float Distancia_Con_Altura(float alt_a, float alt_b, double distancia) {
    // Heights under -950 count as 0. With -9999 and 300 over 400 m the difference is 300 and the
    // result 500.
    if (alt_a < -950.0f) alt_a = 0;
    if (alt_b < -950.0f) alt_b = 0;
    float d = alt_a - alt_b;
    float d2 = d * d;
    return static_cast<float>(std::sqrt(static_cast<double>(d2) + distancia * distancia));
}
