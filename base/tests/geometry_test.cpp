/*
 * Checks integer points and rectangles, their double counterparts, the polygon container and the
 * style name lists against hand-worked values. Many expectations sit on boundaries: shared edges,
 * halves, negative coordinates and zero sizes. Integer rectangles are written xmin, ymin, xmax,
 * ymax. Several tests carry one object through successive calls, so the order of those calls is
 * part of what they expect.
 */
#include <gtest/gtest.h>

#include "base/geometry/rect_ig.h"

namespace {

vector2D V(double x, double y) {
    return vector2D::XY(x, y);
}

TEST(PointIG, ArithmeticAndDistances) {
    TPointIG a(3, -4), b(1, 1);
    EXPECT_EQ(a + b, TPointIG(4, -3));
    EXPECT_EQ(a - b, TPointIG(2, -5));
    EXPECT_EQ(a * 1.5, TPointIG(4, -6));  // truncated toward zero
    EXPECT_DOUBLE_EQ(a.Modulo(), 5);
    EXPECT_EQ(a.Distancia2(b), 29);
    EXPECT_EQ(a.Distancia_Manhattan(b), 7);
    EXPECT_DOUBLE_EQ(TPointIG(0, 0).Distancia2_Double(TPointIG(60000, 0)), 3.6e9);  // beyond 32 bits
    TPointIG c;
    // Conversion drops the fraction: -1.9 becomes -1, where rounding down would give -2.
    c.Desde_vector2D(V(-1.9, 2.9));
    EXPECT_EQ(c, TPointIG(-1, 2));
}

TEST(RectIG, ContainsTouchesAndIntersects) {
    TRectIG r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(TPointIG(0, 0)));
    EXPECT_TRUE(r.Contains(TPointIG(9, 9)));
    // For a point the xmax and ymax edges are outside, so 9 is the last coordinate held; for a
    // rectangle they count as inside, which lets r contain itself.
    EXPECT_FALSE(r.Contains(TPointIG(10, 5)));
    EXPECT_FALSE(r.Contains(TPointIG(5, 10)));
    EXPECT_TRUE(r.Contains(r));
    EXPECT_FALSE(r.Contains(TRectIG(-1, 0, 5, 5)));
    // This width is 2^32 - 1, too large for int32_t, so containment has to hold without a 32-bit
    // width.
    EXPECT_TRUE(TRectIG(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX).Contains(TRectIG(-5, -5, 5, 5)));

    TRectIG esquina(10, 10, 20, 20), out;
    EXPECT_TRUE(r.Touches(esquina));
    // Sharing one corner counts as an intersection, and the result then has zero width and height.
    EXPECT_TRUE(r.Interseccion(esquina, out));
    EXPECT_EQ(out, TRectIG(10, 10, 10, 10));
    EXPECT_FALSE(r.Touches(TRectIG(11, 0, 20, 5)));
    EXPECT_FALSE(r.Touches(TRectIG(0, 11, 5, 20)));
    EXPECT_FALSE(r.Interseccion(TRectIG(11, 0, 20, 5), out));
    EXPECT_FALSE(r.Interseccion(TRectIG(0, 11, 5, 20), out));
    EXPECT_TRUE(r.Interseccion(TRectIG(5, -5, 15, 5), out));
    EXPECT_EQ(out, TRectIG(5, 0, 10, 5));

    int16_t seg[4] = {15, 5, 5, 15};  // end points in any order
    EXPECT_TRUE(r.TouchesPs(seg));
    int16_t fuera[4] = {30, 30, 20, 40};
    EXPECT_FALSE(r.TouchesPs(fuera));
}

TEST(RectIG, EmptinessCornersAndMoves) {
    EXPECT_TRUE(TRectIG(0, 0, 0, 0).EsVacio());
    // Zero width alone does not make a rectangle empty, so a false result does not promise a width
    // fit to divide by.
    EXPECT_FALSE(TRectIG(0, 0, 0, 1).EsVacio());
    TRectIG r(0, 0, 10, 4);
    // The side is the shorter dimension, 4, centred along the longer one: (10 - 4) / 2 = 3.
    EXPECT_EQ(r.RectCuadradoInscrito(), TRectIG(3, 0, 7, 4));
    EXPECT_EQ(TRectIG(-3, -3, 0, 0).Centro(), TPointIG(-1, -1));  // halves truncate toward zero
    EXPECT_EQ(r.CenterRight(), TPointIG(10, 2));
    EXPECT_EQ(TRectIG(TPointIG(5, 1), TPointIG(2, 7)), TRectIG(2, 1, 5, 7));
    EXPECT_EQ(TRectIG(TPointIG(5, 1), TSizeIG(2, 7)), TRectIG(5, 1, 7, 8));
    // Each y becomes 10 - y, so 0 and 4 turn into 10 and 6, and the edges trade places to keep
    // ymin below ymax.
    r.FlipaY(10);
    EXPECT_EQ(r, TRectIG(0, 6, 10, 10));
    r.Set_Center(TPointIG(0, 0));
    EXPECT_EQ(r, TRectIG(-5, -2, 5, 2));
    r += TSizeIG(1, 1);
    EXPECT_EQ(r, TRectIG(-4, -1, 6, 3));
    TRectIG n(10, 10, 0, 0);
    n.Normalize();
    EXPECT_EQ(n, TRectIG(0, 0, 10, 10));
    // Aspect is height over width, and zero width yields the fixed value 10000 instead of a
    // division.
    EXPECT_EQ(TRectIG(0, 0, 0, 5).Aspect(), 10000.0);
    EXPECT_DOUBLE_EQ(TRectIG(0, 0, 4, 2).Aspect(), 0.5);
}

TEST(RectIG, GrowAndFit) {
    TRectIG r(0, 0, 10, 10);
    // The point's coordinates become the new edges, so xmax is 15 and not 16, although Contains
    // leaves out points on that edge.
    r.Crece_Incluyendo(TPointIG(15, -3));
    EXPECT_EQ(r, TRectIG(0, -3, 15, 10));
    r.Crece_Incluyendo(TRectIG(-2, 0, 1, 20));
    EXPECT_EQ(r, TRectIG(-2, -3, 15, 20));

    // Half the size difference truncates toward zero: (10 - 5) / 2 gives 2 and (10 - 13) / 2 gives
    // -1. The far edge is the near edge plus the new size, so the size is exact even when centring
    // is not.
    struct {
        int w, h;
        TRectIG esperado;
    } tamanos[] = {
        {5, 5, TRectIG(2, 2, 7, 7)}, {13, 13, TRectIG(-1, -1, 12, 12)}, {10, 10, TRectIG(0, 0, 10, 10)}};
    for (auto& t : tamanos) {
        TRectIG c(0, 0, 10, 10);
        c.Resize_Center(t.w, t.h);
        EXPECT_EQ(c, t.esperado) << t.w;
    }

    TRectIG a(0, 0, 100, 100);
    a.Reduce_A(150, 150, false);
    EXPECT_EQ(a, TRectIG(0, 0, 100, 100));
    TRectIG b(0, 0, 500, 300);
    // The larger ratio, 500 / 200, is cut to 2 and divides both sides. The result, 250 wide, still
    // exceeds the limit of 200, so callers cannot take the limit as a guarantee.
    b.Reduce_A(200, 200, false);
    EXPECT_EQ(b, TRectIG(0, 0, 250, 150));  // shrinks by the whole factor only
    TRectIG c(0, 0, 500, 300);
    c.Reduce_A(200, 200, true);
    EXPECT_EQ(c, TRectIG(125, 75, 375, 225));
    TRectIG d(0, 0, 500, 300);
    // A zero limit leaves the rectangle alone, which avoids a division by zero.
    d.Reduce_A(0, 200, false);
    EXPECT_EQ(d, TRectIG(0, 0, 500, 300));

    // Grow a 100 x 100 square to the 2:1 landscape shape of the model: the width grows.
    TRectIG modelo(0, 0, 200, 100), g(0, 0, 100, 100);
    g.Crece_Copiando_Aspecto(modelo);
    EXPECT_EQ(g, TRectIG(-50, 0, 150, 100));
    TRectIG s(0, 0, 100, 100);
    // Reducing keeps the width and cuts the height to 50 around the same centre, so the result
    // stays inside the original.
    s.Reduce_Copiando_Aspecto(modelo);
    EXPECT_EQ(s, TRectIG(0, 25, 100, 75));
    TRectIG alto(0, 0, 100, 100), v(0, 0, 100, 100);
    alto = TRectIG(0, 0, 50, 100);
    v.Crece_Copiando_Aspecto(alto);
    EXPECT_EQ(v, TRectIG(0, -50, 100, 150));
    TRectIG u(0, 0, 100, 100);
    u.Reduce_Copiando_Aspecto(alto);
    EXPECT_EQ(u, TRectIG(25, 0, 75, 100));
    // A flat model asks for an infinite width: nothing changes.
    TRectIG p(0, 0, 100, 100);
    p.Crece_Copiando_Aspecto(TRectIG(0, 0, 10, 0));
    EXPECT_EQ(p, TRectIG(0, 0, 100, 100));
}

TEST(RectIGd, ConversionsAndInclusion) {
    TRectIGd d;
    d.xmin = -1.7;
    d.xmax = 2.5;
    d.ymin = 0.4;
    d.ymax = 3.6;
    EXPECT_EQ(TRectIG(d), TRectIG(-1, 0, 3, 4));  // + 0.5 and truncation

    TRectIGd e;
    // Incluye only widens the current bounds, so the rectangle starts as the single point (3, 3),
    // which remains part of the result.
    e.xmin = e.xmax = e.ymin = e.ymax = 3;
    e.Incluye(V(1, 7));
    e.Incluye(V(5, 0));
    EXPECT_EQ(e.A_TRectIG(), TRectIG(1, 0, 5, 7));
    TRectIGd f;
    f.xmin = f.xmax = f.ymin = f.ymax = 3;
    f.Incluye(1.0, 7.0);
    f.Incluye(5.0, 0.0);
    EXPECT_EQ(f.ymax, 7);
    EXPECT_EQ(f.ymin, 0);

    TRectIGd a, b, out;
    a.Desde_Puntos(V(0, 0), V(10, 10));
    b.Desde_Punto_Tamano(V(10, 2), V(5, 5));
    EXPECT_TRUE(a.Interseccion(b, out));  // shared edge
    EXPECT_EQ(out.xmin, 10);
    EXPECT_EQ(out.xmax, 10);
    EXPECT_EQ(out.ymax, 7);
    b.Desde_Punto_Tamano(V(11, 2), V(5, 5));
    EXPECT_FALSE(a.Interseccion(b, out));
    b.Desde_Punto_Tamano(V(5, 11), V(5, 5));
    EXPECT_FALSE(a.Interseccion(b, out));

    // Unlike the integer type, Contains here accepts points on the far edges; ContainsInterior is
    // the strict form.
    EXPECT_TRUE(a.Contains(V(10, 0)));
    EXPECT_FALSE(a.ContainsInterior(vector2Df(10, 5)));
    EXPECT_TRUE(a.ContainsInterior(vector2Df(9.5f, 5)));
    // The amounts apply to each side, so the width grows by 2 and the height by 4.
    a.Inflate(1, 2);
    EXPECT_EQ(a.ymin, -2);
    EXPECT_EQ(a.xmax, 11);

    TRectIGd n;
    n.xmin = 5;
    n.xmax = 1;
    n.ymin = 9;
    n.ymax = 2;
    n.Normalize();
    EXPECT_EQ(n.xmin, 1);
    EXPECT_EQ(n.ymax, 9);
    // The flag selects which y is the upper one: false takes ymax, true takes ymin.
    vector2D ul = n.Esquina_SupIzq(false), ul_abajo = n.Esquina_SupIzq(true), lr = n.Esquina_InfDer(false);
    EXPECT_EQ(ul.y, 9);
    EXPECT_EQ(ul_abajo.y, 2);
    EXPECT_EQ(lr.x, 5);
    EXPECT_EQ(lr.y, 2);
}

}  // namespace

#include "base/geometry/poligono_2d.h"

namespace {
TEST(Poligono2D, HoldsVerticesInOrder) {
    TPoligono2D p;
    EXPECT_GE(p.Capacidad(), 1000);
    EXPECT_TRUE(p.Propietario());
    // 1500 vertices go past the guaranteed minimum capacity of 1000, and the last must still read
    // back by its index.
    for (int i = 0; i < 1500; ++i) p.Anyade(vector2D::XY(i, -i));
    ASSERT_EQ(p.Num_Elem(), 1500);
    EXPECT_EQ(p[1499].y, -1499);
}

TEST(Poligono2D, StyleNamesByNumber) {
    Vector<DString> lista;
    // The old entry must disappear: each call replaces the list, so that an index is the style
    // number.
    lista.Anyade(DString("viejo"));
    Nombres_Estilos_Linea(lista);
    ASSERT_EQ(lista.Num_Elem(), 13);
    EXPECT_STREQ(lista[0].c_str(), "SOLID");
    EXPECT_STREQ(lista[5].c_str(), "NULL");
    EXPECT_STREQ(lista[8].c_str(), "DOUBLE ALTERNATE");
    EXPECT_STREQ(lista[12].c_str(), "DOBLE BRIDGE");
    Nombres_Estilos_Relleno(lista);
    ASSERT_EQ(lista.Num_Elem(), 2);
    EXPECT_STREQ(lista[1].c_str(), "bsClear");
}
}  // namespace
