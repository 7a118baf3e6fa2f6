/*
 * Pins the exact results of the numeric helpers: rounding, saturation, integer roots, angle
 * reduction, vectors, segments, planes and transform matrices. The tests share no state, and most
 * compare a few inputs with values worked out by hand, often on both sides of a threshold.
 * Functions that can fail are given outputs holding a marker value, to show that a refusal leaves
 * them as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "base/numeric/numeros.h"
#include "base/numeric/vectores.h"

namespace {

// Builds a vector from its coordinates. The plain constructor with two doubles would take them as
// length and angle.
vector2D V_Num(double x, double y) {
    return vector2D::XY(x, y);
}

TEST(Numeros, RoundingTiesGoToTheLowerInteger) {
    // A tie goes down, not away from zero or to the even side: 2.5 gives 2, but -2.5 gives -3. A
    // value beyond the range is held at the limit.
    struct {
        double x;
        int r;
    } casos[] = {{2.5, 2},  {-2.5, -3}, {2.4999, 2}, {2.6, 3},
                 {-0.4, 0}, {-0.6, -1}, {0.0, 0},    {1e12, INT32_MAX}};
    for (auto& c : casos) EXPECT_EQ(Redondea_Entero(c.x), c.r) << c.x;
    // The tolerance lies between 0.0009 and 0.0011.
    EXPECT_TRUE(Double_Casi_Igual(1.0, 1.0009));
    EXPECT_FALSE(Double_Casi_Igual(1.0, 1.0011));
}

// Values from a damaged file cast to an integer: truncation as a cast, saturation beyond the range.
TEST(Numeros, TruncationSaturatesAndNaNGivesZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct {
        double x;
        int32_t i32;
        int16_t i16;
    } casos[] = {{2.9, 2, 2},        {-2.9, -2, -2},           {0.0, 0, 0},
                 {nan, 0, 0},        {inf, INT32_MAX, INT16_MAX}, {-inf, INT32_MIN, INT16_MIN},
                 {510.0, 510, 510},  {1e10, INT32_MAX, INT16_MAX}, {-1e10, INT32_MIN, INT16_MIN},
                 {32767.9, 32767, INT16_MAX}, {-32768.5, -32768, INT16_MIN}, {2147483646.5, 2147483646, INT16_MAX}};
    // Each width saturates at its own limits: 2147483646.5 is still truncated for 32 bits but is
    // already held at INT16_MAX for 16.
    for (auto& c : casos) {
        EXPECT_EQ(Trunca_Int32(c.x), c.i32) << c.x;
        EXPECT_EQ(Trunca_Int16(c.x), c.i16) << c.x;
    }
}

TEST(Numeros, IntegerLogarithmsAndRoots) {
    // Zero has an answer of its own, -1, while a negative number gives 0, the same as 1 does.
    EXPECT_EQ(Log2_Entero(0), -1);
    EXPECT_EQ(Log2_Entero(-5), 0);
    EXPECT_EQ(Log2_Entero(1), 0);
    EXPECT_EQ(Log2_Entero(1024), 10);
    EXPECT_EQ(Log2_Entero(1023), 9);
    EXPECT_EQ(Exponente_Potencia2(1), 0);
    EXPECT_EQ(Exponente_Potencia2(8), 3);
    // A number that is not a power of two gives 0, which a caller can't tell from the answer for
    // 1.
    EXPECT_EQ(Exponente_Potencia2(12), 0);
    EXPECT_EQ(Exponente_Potencia2(0x80000000u), 31);

    // Small numbers get the nearest root: 2 gives 1, 3 gives 2 and 8 gives 3. At the top it is the
    // floor: the root of INT32_MAX is about 46340.95, and 46340 is expected.
    struct {
        int a, r;
    } raices[] = {{0, 0},
                  {1, 1},
                  {2, 1},
                  {3, 2},
                  {8, 3},
                  {536870911, 23170},
                  {536870912, 23170},
                  {536870913, 23170},
                  {INT32_MAX, 46340}};
    for (auto& c : raices) EXPECT_EQ(RaizCuadrada_Entera(c.a), c.r) << c.a;
    EXPECT_EQ(RaizCuadrada_Entera64(3), 2);
    EXPECT_EQ(RaizCuadrada_Entera64(int64_t(1) << 60), int64_t(1) << 30);
    EXPECT_EQ(RaizCuadrada_Entera64((int64_t(1) << 60) + (int64_t(1) << 30)), int64_t(1)
                                                                                  << 30);  // just below half
    // (2^30 + 0.5)^2 is 2^60 + 2^30 + 0.25, so this one extra unit passes the halfway point and
    // the root rounds up.
    EXPECT_EQ(RaizCuadrada_Entera64((int64_t(1) << 60) + (int64_t(1) << 30) + 1), (int64_t(1) << 30) + 1);
    // From 2^61 the floor root.
    EXPECT_EQ(RaizCuadrada_Entera64(INT64_MAX), int64_t(3037000499));
}

TEST(Numeros, AngleDifferences) {
    EXPECT_EQ(Diferencia_Grados(190, 0), -170);
    EXPECT_EQ(Diferencia_Grados(0, 190), 170);
    // Both ends of the range are kept as they come: 180 does not turn into -180, nor the other way
    // round.
    EXPECT_EQ(Diferencia_Grados(180, 0), 180);
    EXPECT_EQ(Diferencia_Grados(-180, 0), -180);
    EXPECT_EQ(Diferencia_Grados(720 + 10, 0), 10);
    EXPECT_EQ(Diferencia_Grados(INT32_MIN, INT32_MAX),
              Diferencia_Grados(INT32_MIN, INT32_MAX));  // no overflow trap
    EXPECT_NEAR(Diferencia_Angulos_D(3 * M_PI / 2, 0), -M_PI / 2, 1e-12);
    EXPECT_NEAR(Diferencia_Angulos(3.0f * static_cast<float>(M_PI) / 2, 0.0f), -M_PI / 2, 1e-6);
    EXPECT_NEAR(Normaliza_Rad_2PI(-M_PI / 2), 3 * M_PI / 2, 1e-12);
    double a = 5 * M_PI;
    // The pointer form changes its argument in place: 5 pi less two full turns is pi.
    Normaliza_Rad_2PI(&a);
    EXPECT_NEAR(a, M_PI, 1e-12);
    float f = -3 * static_cast<float>(M_PI) / 2;
    // Also in place, but into the range around zero: -3 pi / 2 plus one turn is pi / 2.
    Normaliza_Angulo_PI_f(f);
    EXPECT_NEAR(f, M_PI / 2, 1e-6);
    EXPECT_NEAR(Complementario_Rad(M_PI / 6), M_PI / 3, 1e-12);
}

TEST(Numeros, AngleNormalisationEndsForHugeAndNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(Normaliza_Rad_2PI(inf)));
    EXPECT_TRUE(std::isnan(Normaliza_Rad_2PI(std::nan(""))));
    EXPECT_TRUE(std::isnan(Diferencia_Angulos_D(-inf, 0)));
    // At this size taking away 2 pi does not change the double at all, so a loop that removes one
    // turn at a time would never end.
    double huge = 1e300;
    double r = Normaliza_Rad_2PI(huge);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 2 * M_PI);
    EXPECT_NEAR(r, std::fmod(huge, 2 * M_PI), 1e-9);
    // The same for a difference: whatever the lost precision, the result must lie between -pi and
    // pi.
    double d = Diferencia_Angulos_D(1e20, -1e20);
    EXPECT_GE(d, -M_PI);
    EXPECT_LE(d, M_PI);
    float g = 3e38f;
    Normaliza_Angulo_PI_f(g);
    EXPECT_GE(g, -static_cast<float>(M_PI));
    EXPECT_LE(g, static_cast<float>(M_PI));
    EXPECT_LE(std::fabs(Diferencia_Angulos(1e30f, 0.0f)), M_PI + 1e-6);
}

TEST(Vectores, TwoDimensionalOperations) {
    vector2D def;
    // A default vector is (-1, -1), not the origin.
    EXPECT_EQ(def.x, -1);
    EXPECT_EQ(def.y, -1);
    vector2D polar(2.0, M_PI / 2);  // the two-double constructor is polar
    EXPECT_NEAR(polar.x, 0, 1e-12);
    EXPECT_NEAR(polar.y, 2, 1e-12);

    vector2D a = V_Num(3, 4), b = V_Num(1, 2);
    EXPECT_DOUBLE_EQ(a.Modulo(), 5);
    // The squared distance: 2 * 2 + 2 * 2 = 8.
    EXPECT_DOUBLE_EQ(vector2D::Distancia2(a, b), 8);
    EXPECT_DOUBLE_EQ(vector2D::Producto_Escalar(a, b), 11);
    // The z part of the cross product, 3 * 2 - 4 * 1 = 2; its sign tells on which side b lies.
    EXPECT_DOUBLE_EQ(vector2D::Producto_Vectorial(a, b), 2);
    // Gives (y, -x), a quarter turn clockwise with y pointing up.
    vector2D p = a.Perpendicular();
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, -3);
    vector2D q = a / 2;
    EXPECT_DOUBLE_EQ(q.y, 2);

    ASSERT_TRUE(a.Normaliza());
    EXPECT_DOUBLE_EQ(a.x, 0.6);
    // Too short to have a usable direction: Normaliza refuses and leaves the vector as it was.
    vector2D chico = V_Num(0, 1e-10);
    EXPECT_FALSE(chico.Normaliza());
    EXPECT_EQ(chico.y, 1e-10);

    // Preset to 9 so that the zeros below must have been written. A length of about 1.4e-6 counts
    // as none, and the angle is then 0.
    double l = 9, ang = 9;
    V_Num(1e-6, -1e-6).A_Polar(l, ang);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(ang, 0);
    V_Num(0, -3).A_Polar(l, ang);
    EXPECT_DOUBLE_EQ(l, 3);
    EXPECT_DOUBLE_EQ(ang, -M_PI / 2);

    vector2Df f(3, 4), g(0, 0);
    EXPECT_FLOAT_EQ(vector2Df::Distancia(f, g), 5);
    EXPECT_FLOAT_EQ(vector2Df::Distancia2(f, g), 25);
    vector2D w(f);
    EXPECT_EQ(w.x, 3);
}

TEST(Vectores, ThreeDimensionalOperations) {
    vector3D def;
    EXPECT_EQ(def.z, -1);
    vector3D x(1, 0, 0), y(0, 1, 0);
    vector3D z = vector3D::Producto_Vectorial(x, y);
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.z, 1);
    // Only x and y count; the 12 units between the heights are left out.
    EXPECT_DOUBLE_EQ(vector3D::Distancia_XY(vector3D(0, 0, 5), vector3D(3, 4, -7)), 5);
    EXPECT_DOUBLE_EQ(vector3D::Distancia(vector3D(0, 0, 0), vector3D(2, 3, 6)), 7);
    vector3D o = vector3D(1, -2, 3).Opuesto();
    EXPECT_EQ(o.y, 2);

    // In each row the product with the input is zero, as in 1e-6 * 1 + 1 * -1e-6. The result is
    // not brought to unit length, and a zero vector stays zero.
    struct {
        vector3D v, perp;
    } casos[] = {{vector3D(2e-6, 0, 1), vector3D(0, -2e-6, 0)},
                 {vector3D(1e-6, 0, 1), vector3D(1, 0, -1e-6)},  // x of 1e-6 is not above the threshold
                 {vector3D(0, 0, 0), vector3D(0, 0, 0)}};
    for (auto& c : casos) {
        vector3D p = c.v.Perpendicular();
        EXPECT_DOUBLE_EQ(p.x, c.perp.x);
        EXPECT_DOUBLE_EQ(p.y, c.perp.y);
        EXPECT_DOUBLE_EQ(p.z, c.perp.z);
    }
    vector3D n(0, 0, 1e-10);
    EXPECT_FALSE(n.Normaliza());
    EXPECT_EQ(n.z, 1e-10);
}

TEST(Vectores, PointToSegment) {
    vector2D a = V_Num(0, 0), b = V_Num(10, 0), cerca = V_Num(99, 99);
    EXPECT_DOUBLE_EQ(Distancia_Punto_Segmento(V_Num(5, 5), a, b, &cerca), 5);
    EXPECT_NEAR(cerca.x, 5, 1e-12);
    EXPECT_NEAR(cerca.y, 0, 1e-12);
    // The foot (15, 0) lies beyond the end, and -1 says so; it is not a distance.
    EXPECT_EQ(Distancia_Punto_Segmento(V_Num(15, 5), a, b, &cerca), -1);
    EXPECT_NEAR(cerca.x, 15, 1e-12);  // the foot is still reported
    // The start point counts as outside and the end point as on the segment, so in a chain of
    // segments a shared corner belongs to just one of them. The output for the foot may be null.
    EXPECT_EQ(Distancia_Punto_Segmento(V_Num(0, 0), a, b, nullptr), -1);
    EXPECT_EQ(Distancia_Punto_Segmento(V_Num(10, 0), a, b, &cerca), 0);
    EXPECT_EQ(cerca.x, 10);
    cerca = V_Num(99, 99);
    EXPECT_EQ(Distancia_Punto_Segmento(V_Num(4, 0), a, b, &cerca), 0);  // on the segment
    EXPECT_EQ(cerca.x, 4);
    // No length: the distance to the end.
    EXPECT_DOUBLE_EQ(Distancia_Punto_Segmento(V_Num(3, 4), a, a, &cerca), 5);

    TSegmento2D s(a, b);
    EXPECT_DOUBLE_EQ(s.Distancia(V_Num(5, -2), nullptr), 2);
    // Left is taken when going from a to b with y upwards. A point on the line itself is not to
    // the left.
    EXPECT_TRUE(s.A_La_Izquierda(V_Num(5, 1)));
    EXPECT_FALSE(s.A_La_Izquierda(V_Num(5, -1)));
    EXPECT_FALSE(s.A_La_Izquierda(V_Num(5, 0)));
}

TEST(Vectores, LinesAndPlanes) {
    // The plane is passed as a point and a normal, here z = 2. The normal has length 5, so it need
    // not be a unit vector.
    TRecta3D plano(vector3D(0, 0, 2), vector3D(0, 0, 5));
    vector3D out;
    // The line is given by two points, not by a point and a direction: a direction (1, 1, 1) would
    // meet the plane at (3, 3, 2).
    ASSERT_TRUE(Interseccion_Recta_Plano3D(plano, vector3D(1, 1, 0), vector3D(1, 1, 1), out));
    EXPECT_NEAR(out.x, 1, 1e-12);
    EXPECT_NEAR(out.y, 1, 1e-12);
    EXPECT_NEAR(out.z, 2, 1e-12);
    vector3D sin_tocar(7, 7, 7);
    EXPECT_FALSE(
        Interseccion_Recta_Plano3D(plano, vector3D(0, 0, 0), vector3D(1, 0, 0), sin_tocar));  // parallel
    EXPECT_EQ(sin_tocar.x, 7);

    TRecta3D recta;
    recta.Desde_Puntos(vector3D(0, 0, 0), vector3D(10, 0, 0));
    EXPECT_NEAR(Distancia_Punto_Recta3D(vector3D(3, 4, 0), recta), 4, 1e-12);
    // The line has no ends: the point lies before its first defining point and is still only 3
    // away.
    EXPECT_NEAR(Distancia_Punto_Recta3D(vector3D(-5, 0, 3), recta), 3, 1e-12);
    // Without a direction the line shrinks to its point, and the distance is measured to that.
    TRecta3D punto(vector3D(1, 1, 1), vector3D(0, 0, 0));
    EXPECT_NEAR(Distancia_Punto_Recta3D(vector3D(1, 1, 3), punto), 2, 1e-12);
}

void Espera_Igual(const TMatriz3& a, const TMatriz3& b, double tol = 1e-12) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << i << "," << j;
}

TEST(Matrices, ThreeByThreeTransforms) {
    TMatriz3 T, R, E;
    T.Traslacion(V_Num(10, 20));
    R.Rotacion(M_PI / 2);
    E.Escala(2);
    // In T * R * E, the scale acts first.
    vector2D p = (T * R * E).Transforma(V_Num(1, 0));
    // (1, 0) is scaled to (2, 0), turned to (0, 2) and then moved to (10, 22).
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 22, 1e-12);
    TMatriz3 M = T;
    M *= R;
    Espera_Igual(M, T * R);

    TMatriz3 inv;
    TMatriz3 TRE = T * R * E;
    ASSERT_TRUE(TRE.Inversa(inv));
    // A new matrix is the identity, which also serves as the expected value here.
    Espera_Igual(TRE * inv, TMatriz3());
    Espera_Igual(TRE - TRE, TMatriz3() * 0.0);

    // An identity with one tiny element. Its determinant counts as zero, and the marker 42 shows
    // that the output is not touched.
    TMatriz3 casi;
    casi.m[0][0] = 1e-13;  // determinant 1e-13
    inv.m[0][0] = 42;
    EXPECT_FALSE(casi.Inversa(inv));
    EXPECT_EQ(inv.m[0][0], 42);

    TMatriz3 F;
    F.Set_Fila(2, V_Num(1, 2), 3);
    vector3D t = F.Transforma3D(vector3D(1, 1, 1));
    // The last row gives 1 * 1 + 2 * 1 + 3 * 1 = 6; the full vector is multiplied, with no implied
    // 1.
    EXPECT_EQ(t.z, 6);
}

TEST(Matrices, ViewMatrices) {
    // Left and right are equal, so there is no width to divide by and the result stays the
    // identity.
    TRectIG estrecho(5, 5, 5, 50);
    Espera_Igual(TMatriz3RodAdv(TRectIG(0, 0, 100, 100), estrecho, 1.0f), TMatriz3());

    // The source centre lands on the destination centre; the width ratio scales.
    TMatriz3RodAdv m(TRectIG(0, 0, 200, 100), TRectIG(10, 10, 110, 60), 0.0f);
    vector2D c = m.Transforma(V_Num(60, 35));
    EXPECT_NEAR(c.x, 100, 1e-9);
    EXPECT_NEAR(c.y, 50, 1e-9);
    // 50 to the right of the source centre, doubled by the width ratio 200 / 100: 100 + 2 * 50 =
    // 200.
    vector2D d = m.Transforma(V_Num(110, 35));
    EXPECT_NEAR(d.x, 200, 1e-9);

    TRectIG out;
    TMatriz3RodAvd2 v(TPointIG(50, 50), TRectIG(0, 0, 100, 60), static_cast<float>(M_PI / 2), 0.5f, out);
    // The 100 by 60 source at half scale is 50 by 30 around (50, 50). The rotation does not enter
    // into this rectangle.
    EXPECT_EQ(out, TRectIG(25, 35, 75, 65));
    // The offset (50, 0) from the source centre is halved to (25, 0), turned to (0, 25) and added
    // to (50, 50).
    vector2D e = v.Transforma(V_Num(100, 30));  // right edge centre, rotated a quarter turn
    EXPECT_NEAR(e.x, 50, 1e-4);             // the angle is a float
    EXPECT_NEAR(e.y, 75, 1e-4);
}

TEST(Matrices, FourByFourTransforms) {
    TMatriz4 Rx, Ry, Rz;
    Rx.Rotacion(0, M_PI / 2);
    Ry.Rotacion(1, M_PI / 2);
    // An axis number such as 7 turns about z, just as 2 does below.
    Rz.Rotacion(7, M_PI / 2);
    vector3D a = Rx.Transforma(vector3D(0, 1, 0));
    EXPECT_NEAR(a.z, 1, 1e-12);
    vector3D b = Ry.Transforma(vector3D(1, 0, 0));
    EXPECT_NEAR(b.z, 1, 1e-12);  // the y rotation's own sign arrangement
    vector3D c = Rz.Transforma(vector3D(1, 0, 0));
    EXPECT_NEAR(c.y, 1, 1e-12);

    // About the z axis, Rodrigues agrees with the plain rotation.
    TMatriz4 Ru;
    Ru.Rotacion_Eje(vector3D(0, 0, 1), 0.3);
    TMatriz4 Rz3;
    Rz3.Rotacion(2, 0.3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(Ru.m[i][j], Rz3.m[i][j], 1e-12);

    TMatriz4 Rp;
    // The axis is parallel to z through (1, 1). The point's offset (1, 0) turns into (0, 1), which
    // gives (1, 2), and its height stays 3.
    Rp.Rotacion_Puntos(vector3D(1, 1, 0), vector3D(1, 1, 5), M_PI / 2);
    vector3D r = Rp.Transforma(vector3D(2, 1, 3));
    EXPECT_NEAR(r.x, 1, 1e-12);
    EXPECT_NEAR(r.y, 2, 1e-12);
    EXPECT_NEAR(r.z, 3, 1e-12);

    TMatriz4 sin_eje;
    // Two equal points define no axis, so the result is the identity.
    sin_eje.Rotacion_Puntos(vector3D(1, 1, 1), vector3D(1, 1, 1), 1.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(sin_eje.m[i][j], i == j ? 1 : 0);

    TMatriz4 T, E, inv;
    T.Traslacion(vector3D(1, 2, 3));
    E.Escala(4);
    TMatriz4 M = T * Rp * E;
    ASSERT_TRUE(M.Inversa(inv));
    TMatriz4 I = M * inv;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(I.m[i][j], i == j ? 1 : 0, 1e-12);
    // The factor applies to all four diagonal elements: (1e-3)^4 = 1e-12, which is already
    // refused.
    TMatriz4 casi = TMatriz4() * 1e-3;  // determinant 1e-12
    inv.m[0][0] = 42;
    EXPECT_FALSE(casi.Inversa(inv));
    EXPECT_EQ(inv.m[0][0], 42);

    double in[4] = {1, 1, 1, 2}, o4[4];
    // The translation is weighted by the fourth component: 1 + 1 * 2 = 3. There is no division by
    // it afterwards.
    T.Transforma4(in, o4);
    EXPECT_EQ(o4[0], 3);
    EXPECT_EQ(o4[3], 2);

    float gl[16];
    // Written column by column, as OpenGL expects, so the translation lands in elements 12 to 14.
    T.A_Floats_GL(gl);
    EXPECT_EQ(gl[12], 1.0f);
    EXPECT_EQ(gl[13], 2.0f);
    EXPECT_EQ(gl[3], 0.0f);

    TMatriz4 P;
    P.Set_Fila(0, 1, 2, 3, 4);
    P.Set_Fila(3, 13, 14, 15, 16);
    TMatriz3 m3;
    // Drops the z row and the z column: the fourth row and column move up to take the third place.
    P.A_Matriz3(m3);
    EXPECT_EQ(m3.m[0][2], 4);
    EXPECT_EQ(m3.m[2][0], 13);
    EXPECT_EQ(m3.m[2][2], 16);
    TMatriz4 Q;
    // The way back fills only the x, y and w places, and the z row and column keep their identity
    // values.
    Q.Set_Matriz3(m3);
    EXPECT_EQ(Q.m[0][3], 4);
    EXPECT_EQ(Q.m[0][2], 0);  // the z column untouched
    EXPECT_EQ(Q.m[2][2], 1);
}

TEST(Numeros, TickCounterAdvances) {
    unsigned a = GetTickCountAdv();
    unsigned b = GetTickCountAdvD();
    // Unsigned subtraction stays right even if the counter wraps between the two calls. Both
    // counters must share the same base.
    EXPECT_LE(b - a, 1000u);
}

}  // namespace

#include "base/dates/temps.h"

namespace {
TEST(Numeros, TimeSpansCompareBySeconds) {
    // The comparison is strict and keeps the sign: equal spans are not greater, and -3 is below 2.
    EXPECT_TRUE(TDifTemps(1.5) > TDifTemps(1.25));
    EXPECT_FALSE(TDifTemps(1.5) > TDifTemps(1.5));
    EXPECT_FALSE(TDifTemps(-3) > TDifTemps(2));
}
}  // namespace
