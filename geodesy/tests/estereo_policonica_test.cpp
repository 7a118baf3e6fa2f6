// The oblique stereographic and polyconic projections: edge cases, and the command beside PROJ.
#include "geodesy/estereo_policonica.h"

#include <cmath>

#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Estereo = Geodesia;

// The natural origin must land on the false easting and northing whatever the ellipsoid, so the
// same check runs on three datums. The text gives the projection number 31, then latitude,
// longitude, false easting, false northing and scale, while TPuntoGrados takes the longitude
// first.
TEST_F(Estereo, OrigenIdaYVuelta) {
    for (const char* datum : {"WGS 84", "Potsdam", "NTF"}) {
        TProyeccionObliqueStereographic o;
        DString t;
        t = "31,52,5,155000,463000,0.9999079";
        ASSERT_TRUE(o.String_a_Parametros(TPalabrasStr(t, ",")));
        int d = Datum(datum);
        vector3D p;
        ASSERT_TRUE(o.Grados_a_Proy(TPuntoGrados(5, 52), p, d));
        EXPECT_NEAR(p.x, 155000, 1e-6);
        EXPECT_NEAR(p.y, 463000, 1e-6);
        TPuntoGrados g;
        ASSERT_TRUE(o.Proy_a_Grados(p, g, d));
        EXPECT_NEAR(g.lat, 52, 1e-9);
        EXPECT_NEAR(g.lon, 5, 1e-9);
        // The first element alone names std::pair; the element type is deduced from it and the
        // other braces convert. The last point lies far from the origin at 5, 52, so the series or
        // iteration is tried well off centre.
        for (auto [lon, lat] : {std::pair{3.3, 50.7}, {7.2, 53.6}, {-2.0, 45.0}}) {
            ASSERT_TRUE(o.Grados_a_Proy(TPuntoGrados(lon, lat), p, d));
            ASSERT_TRUE(o.Proy_a_Grados(p, g, d));
            EXPECT_NEAR(g.lat, lat, 1e-9) << datum;
            EXPECT_NEAR(g.lon, lon, 1e-9) << datum;
        }
    }
    TProyeccionObliqueStereographic o;
    DString t5;
    // One number short: the scale is missing, and the text is refused instead of getting a
    // default.
    t5 = "31,52,5,155000,463000";
    EXPECT_FALSE(o.String_a_Parametros(TPalabrasStr(t5, ",")));
    // The scale is written straight into the field, so the derived constants are computed again
    // before the clone is taken and compared.
    o.escala = 0.9999;
    o.Calcula_Constantes();
    TProyeccionVirtual* c = o.Clona();
    EXPECT_DOUBLE_EQ(static_cast<TProyeccionObliqueStereographic*>(c)->escala, 0.9999);
    vector3D a, b;
    ASSERT_TRUE(o.Grados_a_Proy(TPuntoGrados(1, 2), a, -1));
    ASSERT_TRUE(c->Grados_a_Proy(TPuntoGrados(1, 2), b, -1));
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    delete c;
}

TEST_F(Estereo, Policonica) {
    TProyeccionPolyconic pc;
    DString t;
    t = "18,-60";
    ASSERT_TRUE(pc.String_a_Parametros(TPalabrasStr(t, ",")));
    const double a = 6378137.0;
    int w = Datum("WGS 84");
    vector3D p;
    // On the equator x is the radius times the longitude difference: from -60 to -50 is 10
    // degrees, about 1113194.908 m. The northing carries an offset of half the equator, pi * a,
    // about 20037508.343 m.
    ASSERT_TRUE(pc.Grados_a_Proy(TPuntoGrados(-50, 0), p, w));
    EXPECT_NEAR(p.x, a * 10 * M_PI / 180, 1e-6);
    EXPECT_NEAR(p.y, M_PI * a, 1e-6);
    TPuntoGrados g;
    ASSERT_TRUE(pc.Proy_a_Grados(vector3D(0, M_PI * a, 0), g, w));
    EXPECT_DOUBLE_EQ(g.lat, 0);
    EXPECT_DOUBLE_EQ(g.lon, -60);
    DString s;
    // The written text holds the central meridian alone; the leading 18 that the reader takes is
    // not written back.
    EXPECT_STREQ(pc.Parametros_a_String(s).c_str(), "-60.00000000,");
    EXPECT_FALSE(pc.Grados_a_Proy(TPuntoGrados(-50, 10), p, 9999));
    DString t1;
    t1 = "18";
    EXPECT_FALSE(pc.String_a_Parametros(TPalabrasStr(t1, ",")));
}

TEST(EstereoJuez, ComoProj) {
    Compara_Con_Proj("31,52.15616055555555,5.38763888888889,155000,463000,0.9999079 -d Potsdam",
                     "+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
                     "+y_0=463000 +ellps=bessel",
                     Rejilla({3.2, 4.5, 5.4, 6.1, 7.2}, {50.7, 51.5, 52.2, 53.0, 53.6}));
    Compara_Con_Proj("31,46,25,500000,500000,0.99975",
                     "+proj=sterea +lat_0=46 +lon_0=25 +k=0.99975 +x_0=500000 +y_0=500000 +ellps=WGS84",
                     Rejilla({20.2, 23.0, 25.0, 28.5, 30.0}, {43.6, 45.0, 46.0, 47.5, 48.3}));
    char poly[128];
    // PROJ needs the same pi * a offset as a false northing, and a sphere in place of the
    // ellipsoid. Ten decimals keep rounding far below the compared precision.
    std::snprintf(poly, sizeof poly, "+proj=poly +R=6378137 +lon_0=-96 +y_0=%.10f", M_PI * 6378137.0);
    Compara_Con_Proj("18,-96", poly, Rejilla({-125, -110, -96, -80, -67}, {-30, 0.5, 25, 40, 49, 65}));
}

}  // namespace
