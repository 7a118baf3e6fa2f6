// The Swiss grid: the Bern origin, rectangles, and the command beside PROJ's somerc.
#include "geodesy/suiza.h"

#include "geodesy/rect_coord.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Suiza = Geodesia;

TEST_F(Suiza, OrigenDeBerna) {
    TProyeccionSuiza s;
    EXPECT_EQ(s.datum_preferido, Datum("CH-1903"));
    TPuntoGrados g;
    ASSERT_TRUE(s.Proy_a_Grados(vector3D(600000, 200000, 0), g, -1));
    EXPECT_NEAR(g.lat, 46.95240555555555, 1e-12);
    EXPECT_NEAR(g.lon, 7.439583333333332, 1e-12);
    vector3D p;
    ASSERT_TRUE(s.Grados_a_Proy(g, p, -1));
    EXPECT_NEAR(p.x, 600000, 1e-6);
    EXPECT_NEAR(p.y, 200000, 1e-6);
    // No domain test: a point in Chile converts; only rectangles are limited.
    EXPECT_TRUE(s.Grados_a_Proy(TPuntoGrados(-70.6, -33.4), p, -1));
    TRectCoord r;
    r.Set_Grados_WGS84(-60, 20, 70, 80);
    s.Recorta_Rect(r);
    double o, su, e, n;
    r.Get_Grados_WGS84(o, su, e, n);
    EXPECT_NEAR(o, -38, 1e-6);
    EXPECT_NEAR(e, 53, 1e-6);
    EXPECT_NEAR(su, 35, 1e-6);
    EXPECT_NEAR(n, 80, 1e-6);
    TProyeccionVirtual* c = s.Clona();
    EXPECT_EQ(c->tipo, 14);
    delete c;
}

TEST(SuizaJuez, ComoSomerc) {
    Compara_Con_Proj("14",
                     "+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +k_0=1 +x_0=600000 "
                     "+y_0=200000 +ellps=bessel",
                     Rejilla({6.0, 7.44, 8.5, 9.6, 10.4}, {45.9, 46.5, 46.95, 47.4, 47.8}));
}

}  // namespace
