// The polyline of a list's waypoints, and a route point's leg polyline carried by its copies.
#include "elements/tests/prueba_balizas.h"
#include "geodesy/polyline/polilinea.h"

class PolilineaBalizas : public BalizasPrueba {};

TEST_F(PolilineaBalizas, ThePointsOfTheWaypointsInOrder) {
    TBalizas l;
    Nueva(l, "a", 41.0, 2.0);
    Nueva(l, "b", 41.1, 2.1);
    Nueva(l, "c", 41.2, 2.05);
    TPolilineaCoords p;
    ASSERT_TRUE(p.Desde_Balizas(l));
    ASSERT_EQ(p.Num_Puntos(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Punto(i), l.GetBaliza(i)->coord) << i;
    EXPECT_EQ(p.Extremos().lat1, l.GetBaliza(2)->coord.lat);
    // An element that holds no waypoint list leaves the points alone.
    TBaliza sola;
    EXPECT_FALSE(p.Desde_Balizas(sola));
    EXPECT_EQ(p.Num_Puntos(), 3);
}

TEST_F(PolilineaBalizas, ACopiedRoutePointCarriesItsOwnLegPolyline) {
    TBalizas l;
    TBaliza* a = Nueva(l, "a", 41.0, 2.0);
    Nueva(l, "b", 41.1, 2.1);
    a->polilinea = new TPolilineaCoords(a);
    ASSERT_TRUE(a->polilinea->Desde_Balizas(l));
    a->polilinea->Get_Estilo()->Ancho_Pluma = 5;
    TBaliza copia;
    copia.Copia(*a);
    ASSERT_NE(copia.polilinea, nullptr);
    EXPECT_NE(copia.polilinea, a->polilinea);
    EXPECT_EQ(copia.polilinea->GetPadre(), &copia);
    EXPECT_EQ(copia.polilinea->Num_Puntos(), 2);
    EXPECT_EQ(copia.polilinea->Estilo_Propio()->Ancho_Pluma, 5);
    EXPECT_GT(copia.MemoriaUsada(), a->polilinea->MemoriaUsada());
    // A copy of a point without a leg drops the one it had.
    TBaliza sin;
    copia.Copia(sin);
    EXPECT_EQ(copia.polilinea, nullptr);
}
