/*
 * Checks rectangles built from points, in degrees or UTM metres, and then distances, bearings and
 * displacements between points. Expected figures come from the equatorial radius 6378137, from a
 * sphere, or from simple geometry, and the tolerances follow how closely each method agrees with
 * them. Rectangles grow by including points; the margin given there decides whether degrees or UTM
 * are used.
 */
#include <cmath>

#include "geodesy/proyeccion.h"
#include "geodesy/rect_coord.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Rect = Geodesia;
constexpr double PI = 3.14159265358979323846;

TPuntoCoord P(double lon, double lat, float alt = 0) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
    return p;
}

TEST_F(Rect, CreceYMide) {
    TRectCoord r;
    EXPECT_FALSE(r.valido);
    // With margin 0 one point already makes a valid rectangle without area. After the second point
    // its edges count as inside, or a rectangle of no height could contain nothing.
    r.Crece_Incluyendo(P(2, 41), 0, true);
    EXPECT_TRUE(r.valido);
    EXPECT_TRUE(r.Es_Pequenyo());
    r.Crece_Incluyendo(P(3, 41), 0, true);
    const double a = 6378137.0;
    EXPECT_NEAR(r.Width_Metros(), std::cos(41 * PI / 180) * a * PI / 180, 1.0);
    // Each corner in its own zone: the northings of one parallel differ by the grid curvature.
    EXPECT_NEAR(r.Height_Metros(), 481.5, 1.0);
    EXPECT_TRUE(r.Contains(P(2, 41)));
    EXPECT_TRUE(r.Contains(P(2.5, 41)));
    EXPECT_FALSE(r.Contains(P(3.5, 41)));

    TRectCoord m;
    m.Crece_Incluyendo(P(2, 41), 100, true);
    m.Crece_Incluyendo(P(2.001, 41.001), 100, true);
    EXPECT_EQ(m.minimo.sistema, TPuntoCoordE::SISTEMA_UTM);
    // 100 m of margin on each side, plus about 84 m for 0.001 degree of longitude at 41 north.
    EXPECT_NEAR(m.Width_Metros(), 200 + 84.2, 2.0);

    TRectCoord e;
    e.Set_Esquinas(P(0, -10), P(1, 20));
    // The rectangle spans the equator, so its width is a full equatorial degree although neither
    // corner lies there.
    EXPECT_NEAR(e.Width_Metros(), a * PI / 180, 0.05);
}

TEST_F(Rect, MargenYOrden) {
    TRectCoord r;
    r.Set_Esquinas(P(3, 42), P(2, 41));
    // Set_Esquinas keeps the corners as given; they are in order after Normaliza.
    EXPECT_GT(r.minimo.x, r.maximo.x);
    r.Normaliza();
    EXPECT_LT(r.minimo.x, r.maximo.x);
    double x0 = r.minimo.x;
    r.Amplia_Margen(6300.0f);
    // 6300 m becomes 0.001 radian, or 0.0572958 degree, with no correction for latitude. In UTM
    // the margin is added directly in metres, 50 on each side.
    EXPECT_NEAR(x0 - r.minimo.x, 0.0572958, 1e-6);
    TRectCoord u;
    u.Crece_Incluyendo(P(2, 41), 100, true);
    double w = u.Width_Metros();
    u.Amplia_Margen(50.0f);
    EXPECT_NEAR(u.Width_Metros(), w + 100, 1e-6);
}

TEST_F(Rect, Internos) {
    TRectInternos r;
    TPuntoCoord c;
    EXPECT_FALSE(r.Centro(c));
    r.Crece_Incluyendo(P(2, 41));
    EXPECT_EQ(r.lon0, r.lon1);
    r.Crece_Incluyendo(P(3, 42));
    // The corner itself is outside here, unlike in TRectCoord above.
    EXPECT_FALSE(r.Contains(P(2, 41)));
    EXPECT_TRUE(r.Contains(P(2.5, 41.5)));
    TRectGradosF f;
    TRectInternos w;
    // Set beforehand so that A_Internos is seen to reset a rectangle already in use.
    w.lat0 = 5;
    f.A_Internos(w);
    EXPECT_TRUE(w.Es_Vacio());
    f.lon0 = 1;
    f.lat0 = 1;
    f.lon1 = 400;  // no angle
    f.lat1 = 2;
    f.A_Internos(w);
    EXPECT_TRUE(w.Es_Vacio());
    f.lon1 = 2;
    f.A_Internos(w);
    EXPECT_FALSE(w.Es_Vacio());
    // Both ends lie outside the rectangle and the segment crosses it; the next one passes above.
    EXPECT_TRUE(f.Toca_Segmento(TPuntoGrados(0, 1.5), TPuntoGrados(3, 1.5)));
    EXPECT_FALSE(f.Toca_Segmento(TPuntoGrados(0, 3), TPuntoGrados(3, 4)));
}

using Distancia = Geodesia;

TEST_F(Distancia, Metodos) {
    TPuntoGrados a(0, 0), b(1, 0);
    // One degree on a sphere of radius 6371000 m is 111194.93 m. Method 5 gives about 0.7 of that,
    // and unknown method numbers return 0.
    EXPECT_NEAR(TPuntoGrados::Distancia(a, b, 2), 111194.92664454764, 1e-6);
    EXPECT_DOUBLE_EQ(TPuntoGrados::Distancia(a, b, 4), 111194.92664455874);
    EXPECT_DOUBLE_EQ(TPuntoGrados::Distancia(a, b, 5), 77836.453125);
    EXPECT_NEAR(TPuntoGrados::Distancia(a, b, 3), 111322, 20);
    EXPECT_EQ(TPuntoGrados::Distancia(a, b, 6), 0);
    EXPECT_EQ(TPuntoGrados::Distancia(a, b, -1), 0);
    EXPECT_EQ(TPuntoGrados::Distancia(a, a, 1), 0);
    // Over a few metres method 1 gives the same result as method 4.
    TPuntoGrados c(0.00003, 0.00003);
    EXPECT_DOUBLE_EQ(TPuntoGrados::Distancia(a, c, 1), TPuntoGrados::Distancia(a, c, 4));
    // -10000 does not enter as a real height: ten kilometres of difference would show in the
    // result.
    EXPECT_FLOAT_EQ(Distancia_Con_Altura(-10000, 100, 0), 100);
}

TEST_F(Distancia, Rumbos) {
    TPuntoGrados o(0, 0);
    // Due north is 0 on the plane but about 2 PI on the ellipsoid, so callers must accept both
    // ends of the circle.
    struct {
        double lon, lat, plano, elipse;
    } casos[] = {{0, 1, 0, 2 * PI}, {1, 0, PI / 2, PI / 2}, {0, -1, PI, PI}, {-1, 0, 3 * PI / 2, 3 * PI / 2}};
    for (auto& c : casos) {
        EXPECT_NEAR(TPuntoGrados::Rumbo(o, TPuntoGrados(c.lon, c.lat), true), c.plano, 1e-6)
            << c.lon << c.lat;
        EXPECT_NEAR(TPuntoGrados::Rumbo(o, TPuntoGrados(c.lon, c.lat), false), c.elipse, 1e-3)
            << c.lon << c.lat;
    }
    EXPECT_EQ(TPuntoGrados::Rumbo(o, o, true), -1.0f);
    EXPECT_EQ(TPuntoGrados::Rumbo(o, o, false), 0.0f);
    // Not 45: near the equator a degree of latitude is slightly shorter than one of longitude, and
    // atan(111319 / 110574) is 45.19 degrees.
    EXPECT_NEAR(TPuntoGrados::Rumbo(o, TPuntoGrados(1, 1), false) * 180 / PI, 45.19, 0.01);
    EXPECT_NEAR(TPuntoGrados::Rumbo(TPuntoGrados(2, 41), TPuntoGrados(2.1, 41.1), false) * 180 / PI, 37.09,
                0.01);
    TPuntoProyZona p(0, 0, 0), q(0.04, 0.05, 0), s(0, -10, 0);
    // Points about 6 cm apart give 0 instead of a bearing.
    EXPECT_EQ(TPuntoProyZona::Rumbo_a(p, q), 0);
    EXPECT_NEAR(TPuntoProyZona::Rumbo_a(p, s), PI, 1e-6);
}

TEST_F(Distancia, DestinoYUTM) {
    TPuntoCoord a = P(2, 41), b;
    TPuntoCoord::Desplaza_Rumbo_Distancia(a, b, PI / 2, 1000);
    vector2D d;
    ASSERT_TRUE(TPuntoCoord::Diferencia_UTM(a, b, d));
    // The bearing is followed on the UTM grid. True east here, one degree from the zone's
    // meridian, would drift about 11 m in northing over 1000 m.
    EXPECT_NEAR(d.x, 1000, 0.05);
    EXPECT_NEAR(d.y, 0, 0.05);
    TPuntoCoord c = P(20, 41);  // three zones away: through degrees
    EXPECT_NEAR(TPuntoCoord::Distancia(a, c, 0), TPuntoCoord::Distancia(a, c, 2), 1e-3);
}

}  // namespace
