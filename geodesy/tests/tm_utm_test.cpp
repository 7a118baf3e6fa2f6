/*
 * Checks the conversion between degrees and UTM in both directions: zone and band choice, the
 * limits on x and y, the bare series, and forcing a point into a neighbouring zone. Most cases go
 * out and back, since an error in either direction then shows as a changed latitude or longitude.
 * Datum 0 is used on both sides so that no datum shift takes part.
 */
#include <cmath>

#include "geodesy/punto_coord_e.h"
#include "geodesy/tests/prueba_geodesia.h"
#include "geodesy/tm_utm.h"

namespace {

using UTM = Geodesia;

TEST_F(UTM, ZonasSinExcepciones) {
    // Zones follow longitude alone: 5 east at 56.5 north stays in 31, without the Norwegian
    // widening. The ends are not folded, so -180 gives 0 and 180 gives 61.
    struct {
        double lon, lat;
        int zona;
        char banda;
    } casos[] = {{3, 0, 31, 'M'},     {-0.5, 10, 30, 'P'},  {0.0, 10, 31, 'P'},   {6.0, 10, 32, 'P'},
                 {-6.0, 10, 29, 'P'}, {5.0, 56.5, 31, 'V'}, {-180.0, 10, 0, 'P'}, {180.0, 10, 61, 'P'}};
    for (auto& c : casos) {
        TPuntoUTM u;
        ASSERT_TRUE(Grados_a_TM(TPuntoGrados(c.lon, c.lat), u, 0, 0, nullptr));
        EXPECT_EQ(u.zona, c.zona) << c.lon;
        EXPECT_EQ(u.banda, c.banda) << c.lat;
    }
}

// The equator to 1 degree south converts back: the limit is measured from the false northing.
TEST_F(UTM, VuelveCercaDelEcuador) {
    for (double lat : {0.0, -0.2, -0.9, -1.01, -45.0, 45.0, 88.9}) {
        TPuntoUTM u;
        ASSERT_TRUE(Grados_a_TM(TPuntoGrados(3.3, lat), u, 0, 0, nullptr));
        TPuntoGrados g;
        DString error;
        ASSERT_TRUE(TM_a_Grados(u, g, 0, 0, &error)) << lat << " " << error.c_str();
        EXPECT_NEAR(g.lat, lat, 1e-8);
        EXPECT_NEAR(g.lon, 3.3, 1e-8);
    }
    TPuntoUTM u;
    Grados_a_TM(TPuntoGrados(3, 0), u, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(u.x, 500000);
    // The equator falls in band M, which counts as southern, so its northing is the false one and
    // not 0.
    EXPECT_DOUBLE_EQ(u.y, 10000000);
}

TEST_F(UTM, ErroresDeDominio) {
    TPuntoUTM u;
    u.zona = 31;
    u.banda = 'T';
    u.x = 500000;
    u.y = 9900000;
    TPuntoGrados g;
    DString e;
    EXPECT_FALSE(TM_a_Grados(u, g, 0, 0, &e));
    EXPECT_STREQ(e.c_str(), "utm.y superior a 9886785");
    u.banda = 'G';
    // In a southern band this y lies 9900000 below the false northing, as far out as the northern
    // case above.
    u.y = 10000000 - 9900000;
    EXPECT_FALSE(TM_a_Grados(u, g, 0, 0, &e));
    // y is tested first, so it must be acceptable again for the message about x to appear.
    u.y = 4500000;
    u.banda = 'T';
    u.x = 40000001;
    EXPECT_FALSE(TM_a_Grados(u, g, 0, 0, &e));
    EXPECT_STREQ(e.c_str(), "utm.x big out of domail value");
}

TEST_F(UTM, SerieEnElMeridianoCentral) {
    const TDatum& d = *ListaDatums().Get_Datum(0);
    EXPECT_EQ(Meridiano_TM(0, d), 0);
    TParamTM p;
    double x, y;
    ASSERT_TRUE(Grados_a_TM_Serie(TPuntoGrados(3.0, 45.0), x, y, 0, p));
    // On the central meridian every term of the x series is zero and the false easting remains
    // exactly. The test thus also relies on a default central meridian of 3.
    EXPECT_DOUBLE_EQ(x, p.falso_este);
}

TEST_F(UTM, CambiaZona) {
    TPuntoUTM u;
    Grados_a_TM(TPuntoGrados(5.9, 41), u, 0, 0, nullptr);
    // The pair is two raw bytes, zone number and band letter, not text.
    char par[2] = {32, 'T'};
    ASSERT_TRUE(Cambia_Zona_UTM(u, par, nullptr));
    EXPECT_EQ(u.zona, 32);
    TPuntoGrados g;
    ASSERT_TRUE(TM_a_Grados(u, g, 0, 0, nullptr));
    // Zone 32 is centred on 9 east, so the point now lies 3.1 degrees west of its meridian and
    // must still come back unchanged.
    EXPECT_NEAR(g.lon, 5.9, 1e-8);
}

// The clamp keeps a northing that converts back, in both hemispheres.
TEST_F(UTM, LimitaYConvierteDeVuelta) {
    for (char banda : {'T', 'G'}) {
        // Both values lie outside the convertible range in either hemisphere, so Limita_Y has to
        // act each time.
        for (double y : {-2e7, 2e7}) {
            TPuntoCoordE p;
            p.sistema = TPuntoCoordE::SISTEMA_UTM;
            p.zona = 31;
            p.banda = banda;
            p.x = 500000;
            p.y = y;
            p.Limita_Y();
            TPuntoGrados g;
            EXPECT_TRUE(TPuntoCoordE::CoordE_a_Grados(p, g, 0)) << banda << " " << y;
        }
    }
}

}  // namespace
