/*
 * Converts between degrees and Swiss grid metres in two steps: from the ellipsoid to a conformal
 * sphere, then by a Mercator projection about an equator turned to pass through Bern. Both
 * directions read one shared set of constants, computed at first use, so a change there moves them
 * together.
 */
#include "geodesy/suiza.h"

#include <cmath>

#include "geodesy/datums.h"
#include "geodesy/rect_coord.h"

namespace {
constexpr double D2R = GRADOS_A_RAD;
constexpr double R2D = RAD_A_GRADOS;
constexpr double PI_4 = 0.78539816339744831;

// The grid is defined on Bessel 1841 whatever the datum list holds; the Bern origin is
// 16.902866 and 2.67825 units of 10 000 arc-seconds.
struct Constantes {
    // alfa scales longitudes onto the sphere, R is the sphere's radius, b0 the sphere latitude
    // that matches fi0, and K the constant that makes the latitude formula send fi0 to b0.
    double e, R, alfa, b0, K, fi0, lon0;
    Constantes() {
        const double a = 6377397.155, f = 1 / 299.1528128;
        double e2 = f * (2 - f);
        e = std::sqrt(e2);
        // The factor is 10000 / 3600: 16.902866 becomes 46.952406 degrees and 2.67825 becomes
        // 7.439583.
        fi0 = 16.902866 * 2.7777777777777777 * D2R;
        lon0 = 2.67825 * 2.7777777777777777 * D2R;
        double s0 = std::sin(fi0);
        R = a * std::sqrt(1 - e2) / (1 - e2 * s0 * s0);
        alfa = std::sqrt(1 + e2 / (1 - e2) * std::pow(std::cos(fi0), 4));
        b0 = std::asin(s0 / alfa);
        K = std::log(std::tan(PI_4 + b0 / 2)) - alfa * std::log(std::tan(PI_4 + fi0 / 2)) +
            alfa * e / 2 * std::log((1 + e * s0) / (1 - e * s0));
    }
};

const Constantes& C() {
    static const Constantes c;
    return c;
}
}  // namespace

TProyeccionSuiza::TProyeccionSuiza() {
    tipo = 14;
    datum_preferido = ListaDatums().Busca_Datum("CH-1903");
}

bool TProyeccionSuiza::Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int) {
    const Constantes& c = C();
    double fi = g.lat * D2R, sf = std::sin(fi);
    double S = c.alfa * std::log(std::tan(PI_4 + fi / 2)) -
               c.alfa * c.e / 2 * std::log((1 + c.e * sf) / (1 - c.e * sf)) + c.K;
    double b = 2 * (std::atan(std::exp(S)) - PI_4);
    double l = c.alfa * (g.lon * D2R - c.lon0);
    // Rotation onto the sphere's oblique equator through Bern.
    double lr = std::atan2(std::sin(l), std::sin(c.b0) * std::tan(b) + std::cos(c.b0) * std::cos(l));
    double br = std::asin(std::cos(c.b0) * std::sin(b) - std::sin(c.b0) * std::cos(b) * std::cos(l));
    // At Bern both rotated angles are 0, which gives 600000, 200000. p.z is not written.
    p.x = 600000.0 + c.R * lr;
    p.y = 200000.0 + c.R / 2 * std::log((1 + std::sin(br)) / (1 - std::sin(br)));
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool TProyeccionSuiza::Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int) {
    const Constantes& c = C();
    double lr = (p.x - 600000.0) / c.R;
    double br = 2 * (std::atan(std::exp((p.y - 200000.0) / c.R)) - PI_4);
    double b = std::asin(std::cos(c.b0) * std::sin(br) + std::sin(c.b0) * std::cos(br) * std::cos(lr));
    double l = std::atan2(std::sin(lr), std::cos(c.b0) * std::cos(lr) - std::sin(c.b0) * std::tan(br));
    double lon = c.lon0 + l / c.alfa;
    double base = (std::log(std::tan(PI_4 + b / 2)) - c.K) / c.alfa;
    double fi = b;
    // The latitude stands on both sides of the equation, so it is refined from the sphere latitude
    // until a pass changes it by less than 1e-14 radians, with twenty passes at most.
    for (int i = 0; i < 20; ++i) {
        double S = base + c.e * std::log(std::tan(PI_4 + std::asin(c.e * std::sin(fi)) / 2));
        double nuevo = 2 * std::atan(std::exp(S)) - 2 * PI_4;
        double cambio = std::fabs(nuevo - fi);
        fi = nuevo;
        if (cambio < 1e-14) break;
    }
    g.lat = fi * R2D;
    g.lon = lon * R2D;
    return std::isfinite(g.lat) && std::isfinite(g.lon);
}

void TProyeccionSuiza::Recorta_Rect(TRectCoord& r) {
    r.Limita_Lon(-38, 53);
    r.Limita_Lat(35, 90);
}
