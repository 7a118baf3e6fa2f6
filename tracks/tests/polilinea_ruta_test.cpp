// A polyline made into a route and back: the route's two ends and its one on-road leg, and the
// line of a route's points with the legs that follow roads.
#include "elements/waypoints/baliza.h"
#include "geodesy/polyline/polilinea.h"
#include "tracks/ruta.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

using PolilineaRuta = TracksPrueba;

TPuntoCoord Grados(double lat, double lon) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(lon, lat));
    return c;
}

TEST_F(PolilineaRuta, ALineBecomesARouteOfItsEndsWithItAsTheLeg) {
    TPolilineaCoords linea;
    const TPuntoCoord p[4] = {Grados(41.0, 2.0), Grados(41.01, 2.02), Grados(41.03, 2.03), Grados(41.05, 2.01)};
    linea.Set_Puntos(p, 4);
    TRuta ruta;
    ruta.Anyade_Punto(Grados(10, 10), "old");
    ASSERT_TRUE(linea.A_Ruta(ruta));
    ASSERT_EQ(ruta.Num_Balizas(), 2);
    EXPECT_STREQ(ruta.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Start");
    EXPECT_STREQ(ruta.GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "End");
    EXPECT_EQ(ruta.GetBaliza(0)->coord, p[0]);
    EXPECT_EQ(ruta.GetBaliza(1)->coord, p[3]);
    EXPECT_EQ(ruta.GetBaliza(0)->escala_limite, Float_a_Decimal16(0.0f));
    EXPECT_EQ(ruta.grosor, 5);
    ASSERT_TRUE(ruta.Tramo_Con_Geometria(0));
    EXPECT_FALSE(ruta.Tramo_Con_Geometria(1));
    const TPolilineaCoords* g = ruta.GetBaliza(0)->polilinea;
    ASSERT_EQ(g->Num_Puntos(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g->Punto(i), p[i]) << i;

    // One point is no route: the route stays as it was.
    TPolilineaCoords corta;
    corta.Set_Puntos(p, 1);
    EXPECT_FALSE(corta.A_Ruta(ruta));
    EXPECT_EQ(ruta.Num_Balizas(), 2);
}

TEST_F(PolilineaRuta, ARouteBecomesTheLineOfItsPointsAndRoadLegs) {
    TRuta ruta;
    ruta.color = TColorIG(200, 10, 20);
    ruta.grosor = 7;
    const TPuntoCoord a = Grados(41.0, 2.0), b = Grados(41.1, 2.1), c = Grados(41.2, 2.0);
    ruta.Anyade_Punto(a, "a");
    ruta.Anyade_Punto(b, "b");
    ruta.Anyade_Punto(c, "c");
    // The leg from b follows a road through two points of its own.
    auto* camino = new TPolilineaCoords(&ruta);
    const TPuntoCoord g[3] = {b, Grados(41.15, 2.12), Grados(41.18, 2.05)};
    camino->Set_Puntos(g, 3);
    ruta.Set_Tramo_OnRoad(camino, 1, false);

    TPolilineaCoords linea;
    ASSERT_TRUE(linea.Desde_Ruta(ruta));
    // The road leg starts at its point, which the line holds once.
    const TPuntoCoord esperado[] = {a, b, g[1], g[2], c};
    ASSERT_EQ(linea.Num_Puntos(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(linea.Punto(i), esperado[i]) << i;
    EXPECT_EQ(linea.Tipo_Polilinea, POLI_RUTA);
    ASSERT_NE(linea.Estilo_Propio(), nullptr);
    EXPECT_EQ(linea.Estilo_Propio()->Color_Linea, ruta.color);
    EXPECT_EQ(linea.Estilo_Propio()->Ancho_Pluma, 7);
    // The bounds take in every point, the road's too.
    TRectCoord r;
    EXPECT_TRUE(linea.Incre_Extremos(r));
    EXPECT_TRUE(r.Contains(g[1]));

    TRuta sola;
    sola.Anyade_Punto(a, "a");
    TPolilineaCoords vacia;
    EXPECT_FALSE(vacia.Desde_Ruta(sola));
    EXPECT_EQ(vacia.Num_Puntos(), 0);
}

// Line to route to line: the line's points, then the route's end point.
TEST_F(PolilineaRuta, ThereAndBack) {
    TPolilineaCoords linea;
    const TPuntoCoord p[3] = {Grados(-33.0, -70.0), Grados(-33.1, -70.2), Grados(-33.3, -70.1)};
    linea.Set_Puntos(p, 3);
    TRuta ruta;
    ASSERT_TRUE(linea.A_Ruta(ruta));
    TPolilineaCoords vuelta;
    ASSERT_TRUE(vuelta.Desde_Ruta(ruta));
    const TPuntoCoord esperado[] = {p[0], p[1], p[2], p[2]};
    ASSERT_EQ(vuelta.Num_Puntos(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vuelta.Punto(i), esperado[i]) << i;
}

}  // namespace
