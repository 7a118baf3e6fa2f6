// Albers and the Lambert azimuthal equal-area projection: edge cases, and the command beside PROJ.
#include "geodesy/igual_area.h"

#include <cmath>

#include "geodesy/tests/prueba_geodesia.h"

namespace {

using IgualArea = Geodesia;

// The text gives the two standard parallels, the origin's latitude and longitude, then the false
// easting and northing. The later blocks take the places where the general formulas divide by zero
// or need no iteration.
TEST_F(IgualArea, Albers) {
    TProyeccionAlbers al;
    DString t;
    t = "25,29.5,45.5,23,-96,100,200";
    ASSERT_TRUE(al.String_a_Parametros(TPalabrasStr(t, ",")));
    vector3D p;
    ASSERT_TRUE(al.Grados_a_Proy(TPuntoGrados(-96, 23), p, -1));
    EXPECT_NEAR(p.x, 100.0, 1e-6);
    EXPECT_NEAR(p.y, 200.0, 1e-6);
    // A point on the pole: q equals qp and the latitude is 90 without iteration.
    ASSERT_TRUE(al.Grados_a_Proy(TPuntoGrados(-50, 90), p, -1));
    TPuntoGrados g;
    ASSERT_TRUE(al.Proy_a_Grados(p, g, -1));
    EXPECT_NEAR(g.lat, 90.0, 1e-6);

    TProyeccionAlbers igual;
    // With equal parallels the usual quotient for n is 0 / 0, so the limit sin(lat) has to be
    // used: sin(40 degrees) is about 0.6428.
    igual.lat1 = igual.lat2 = 40;
    ASSERT_TRUE(igual.Calcula_Constantes());
    EXPECT_NEAR(igual.n, std::sin(40 * M_PI / 180), 1e-15);

    // Parallels symmetric about the equator leave no cone.
    TProyeccionAlbers sim;
    sim.lat1 = -30;
    sim.lat2 = 30;
    sim.lat0 = 0;
    // Calcula_Constantes is not called here: the conversion itself has to report the failed
    // constants by returning false.
    EXPECT_FALSE(sim.Grados_a_Proy(TPuntoGrados(0, 10), p, -1));

    // The sphere: q = 2 sin(fi) and the latitude comes back without iteration.
    bool fallo = true;
    EXPECT_NEAR(Albers_q(0, 0.5), 1.0, 1e-15);
    // fallo goes in as true, so the check after it shows that a successful call clears the flag.
    // On the sphere q = 1 means sin(fi) = 0.5, which is 30 degrees.
    EXPECT_NEAR(Albers_Fi_de_q(0, 1.0, fallo), M_PI / 6, 1e-15);
    EXPECT_FALSE(fallo);

    DString t6;
    t6 = "25,29.5,45.5,23,-96,100";
    EXPECT_FALSE(al.String_a_Parametros(TPalabrasStr(t6, ",")));
    TProyeccionVirtual* c = al.Clona();
    vector3D b;
    ASSERT_TRUE(al.Grados_a_Proy(TPuntoGrados(-80, 40), p, -1));
    ASSERT_TRUE(c->Grados_a_Proy(TPuntoGrados(-80, 40), b, -1));
    EXPECT_DOUBLE_EQ(p.x, b.x);
    EXPECT_DOUBLE_EQ(p.y, b.y);
    delete c;
}

TEST_F(IgualArea, Azimutal) {
    TProyeccionLambert_AzimuthalEqualArea l;
    DString t4, t5;
    t4 = "26,52,10,4321000";
    t5 = "26,52,10,4321000,3210000";
    // Both false coordinates are required: the text ending after the easting is refused.
    EXPECT_FALSE(l.String_a_Parametros(TPalabrasStr(t4, ",")));
    ASSERT_TRUE(l.String_a_Parametros(TPalabrasStr(t5, ",")));
    DString s;
    EXPECT_STREQ(l.Parametros_a_String(s).c_str(),
                 "52.00000000,10.00000000,4321000.00000000,3210000.00000000,");
    TPuntoGrados g;
    // The centre, and a point 1 m from it.
    ASSERT_TRUE(l.Proy_a_Grados(vector3D(4321000, 3210000, 0), g, -1));
    EXPECT_NEAR(g.lat, 52.0, 1e-12);
    EXPECT_NEAR(g.lon, 10.0, 1e-12);
    ASSERT_TRUE(l.Proy_a_Grados(vector3D(4321001, 3210000, 0), g, -1));
    // One degree of longitude at latitude 52 is roughly 68.6 km, so 1 m to the east is about
    // 1.46e-5 degrees.
    EXPECT_NEAR(g.lon, 10.0 + 1.0 / 68600, 1e-6);
    // Beyond the antipode.
    EXPECT_FALSE(l.Proy_a_Grados(vector3D(4321000 + 2.6e7, 3210000, 0), g, -1));

    DString alt;
    // The first field is not a number and does no harm; latitude and longitude follow. The false
    // easting returns to 0, although the text read before had set it to 4321000, so no old value
    // survives.
    alt = "x,45,-100";
    ASSERT_TRUE(l.String_a_Parametros_Alt(TPalabrasStr(alt, ",")));
    EXPECT_DOUBLE_EQ(l.lat1, 45.0);
    EXPECT_DOUBLE_EQ(l.lon0, -100.0);
    EXPECT_DOUBLE_EQ(l.falso_este, 0.0);
    VectorP<TParamProy> v;
    l.Lista_Parametros(v, true);
    EXPECT_EQ(v.Num_Elem(), 4);
}

TEST(IgualAreaJuez, ComoProj) {
    Compara_Con_Proj("25,29.5,45.5,23,-96,0,0",
                     "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +ellps=WGS84",
                     Rejilla({-124, -110, -96, -80, -67}, {20, 30, 40, 49, 60}));
    // Both parallels are southern, which makes n negative and turns the cone over; this catches
    // sign errors that the northern case hides.
    Compara_Con_Proj(
        "25,-20,-40,-30,135,500000,1000000",
        "+proj=aea +lat_1=-20 +lat_2=-40 +lat_0=-30 +lon_0=135 +x_0=500000 +y_0=1000000 +ellps=WGS84",
        Rejilla({112, 125, 135, 150}, {-12, -25, -38, -44}));
    Compara_Con_Proj("26,52,10,4321000,3210000",
                     "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=WGS84",
                     Rejilla({-25, -9, 2, 10, 24, 40}, {30, 38, 46, 52, 60, 71}));
    // The origin on the equator, with points on both axes and at longitude 150, near the far side
    // but clear of the antipode.
    Compara_Con_Proj("26,0,0,0,0", "+proj=laea +lat_0=0 +lon_0=0 +ellps=WGS84",
                     Rejilla({-120, -60, -5, 0, 30, 95, 150}, {-70, -30, 0, 12, 45, 80}));
    // Polar origins, north here and south below. The pole itself is left out of the points, as its
    // longitude could not be compared.
    Compara_Con_Proj("26,90,0,0,0", "+proj=laea +lat_0=90 +lon_0=0 +ellps=WGS84",
                     Rejilla({-170, -90, 0, 45, 135, 180}, {10, 45, 70, 89.5}));
    Compara_Con_Proj("26,-90,20,1000,2000",
                     "+proj=laea +lat_0=-90 +lon_0=20 +x_0=1000 +y_0=2000 +ellps=WGS84",
                     Rejilla({-170, -90, 0, 45, 135}, {-10, -45, -70, -89.5}));
}

}  // namespace
