/*
 * Checks the solver that turns pairs of source and target points into a 3x3 matrix, then the
 * general matrix and vector classes. Each solver case picks a known map, sends the source points
 * through Aplica to get the targets, and expects the same six coefficients back. The cases go by
 * number of pairs: two, three, then four or more, with degenerate points in each group. A matrix
 * marked with 42 shows whether a refused call wrote to its output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/numeric/calibracion.h"

namespace {

vector2D V(double x, double y) {
    return vector2D::XY(x, y);
}

// Applies the rows (a, b, c) and (d, e, f) to p.
vector2D Aplica(const double f[6], const vector2D& p) {
    return V(f[0] * p.x + f[1] * p.y + f[2], f[3] * p.x + f[4] * p.y + f[5]);
}

void Espera_Filas(const TMatriz3& m, const double f[6], double tol) {
    // Index i runs over the top two rows, so i = 5 is row 1, column 2. The last row is compared
    // exactly, because an affine result must hold 0, 0, 1 there without rounding.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(m.m[i / 3][i % 3], f[i], tol) << i;
    EXPECT_EQ(m.m[2][0], 0);
    EXPECT_EQ(m.m[2][1], 0);
    EXPECT_EQ(m.m[2][2], 1);
}

TEST(Calibracion, TwoPairsGiveASimilarity) {
    // Rotation by 90 degrees, scale 2, shift (5, -3): X = -2y + 5, Y = 2x - 3.
    const double f[6] = {0, -2, 5, 2, 0, -3};
    vector2D src[2] = {V(1, 2), V(4, -1)};
    vector2D dst[2] = {Aplica(f, src[0]), Aplica(f, src[1])};
    TMatriz3 m;
    // (1, 2) goes to (1, -1) and (4, -1) to (7, 5): four equations for the four unknowns of a
    // similarity.
    ASSERT_TRUE(Calcula_Matriz_Calibracion(2, src, dst, 0, m));
    Espera_Filas(m, f, 1e-9);
    for (int i = 0; i < 2; ++i) {
        vector2D r = m.Transforma(src[i]);
        EXPECT_NEAR(r.x, dst[i].x, 1e-9);
        EXPECT_NEAR(r.y, dst[i].y, 1e-9);
    }
}

TEST(Calibracion, TwoPairsWithIndependentScales) {
    const double f[6] = {3, 0, 10, 0, -0.5, 7};
    vector2D src[2] = {V(1, 2), V(5, 9)};
    vector2D dst[2] = {Aplica(f, src[0]), Aplica(f, src[1])};
    TMatriz3 m;
    // Flag 1 asks for one scale per axis: x gives (25 - 13) / (5 - 1) = 3 and y gives (2.5 - 6) /
    // (9 - 2) = -0.5.
    ASSERT_TRUE(Calcula_Matriz_Calibracion(2, src, dst, 1, m));
    Espera_Filas(m, f, 1e-9);

    // Points that differ only in x cannot give a y scale: the similarity is used.
    const double sim[6] = {2, 0, 1, 0, 2, 4};
    vector2D s2[2] = {V(0, 5), V(10, 5)};
    vector2D d2[2] = {Aplica(sim, s2[0]), Aplica(sim, s2[1])};
    // The targets are (1, 14) and (21, 14), so a distance of 10 becomes 20 and the similarity has
    // scale 2. A separate y scale would be 0 / 0.
    ASSERT_TRUE(Calcula_Matriz_Calibracion(2, s2, d2, 1, m));
    Espera_Filas(m, sim, 1e-9);

    // Coincident points: nothing can be solved and out stays.
    vector2D s3[2] = {V(1, 1), V(1, 1)};
    TMatriz3 intacta;
    intacta.m[0][0] = 42;
    // The targets in d2 differ, so the refusal comes from the equal source points alone.
    EXPECT_FALSE(Calcula_Matriz_Calibracion(2, s3, d2, 1, intacta));
    EXPECT_EQ(intacta.m[0][0], 42);
}

TEST(Calibracion, ThreePairsGiveTheExactAffineMap) {
    const double f[6] = {1.5, 0.25, -20, -0.75, 2.0, 300};
    vector2D src[3] = {V(0, 0), V(100, 10), V(30, 80)};
    vector2D dst[3];
    for (int i = 0; i < 3; ++i) dst[i] = Aplica(f, src[i]);
    TMatriz3 m;
    ASSERT_TRUE(Calcula_Matriz_Calibracion(3, src, dst, 0, m));
    Espera_Filas(m, f, 1e-9);
}

TEST(Calibracion, UnsoundTrianglesFallBackToTheFirstTwoPairs) {
    const double sim[6] = {0, -1, 3, 1, 0, 2};  // quarter turn and shift
    struct {
        vector2D s2;
        const char* que;
    } casos[] = {{V(20, 20), "collinear"}, {V(10.001, 10), "side shorter than 0.001 of the longest"}};
    // In the second case the short side is 0.001 long against a longest side of about 14.14.
    for (auto& c : casos) {
        vector2D src[3] = {V(0, 0), V(10, 10), c.s2};
        // The third target is far from the map: sim would send (20, 20) to (-17, 22). If the third
        // pair had any weight, the matrix would miss sim.
        vector2D dst[3] = {Aplica(sim, src[0]), Aplica(sim, src[1]), V(1000, -1000)};
        TMatriz3 m;
        ASSERT_TRUE(Calcula_Matriz_Calibracion(3, src, dst, 0, m)) << c.que;
        Espera_Filas(m, sim, 1e-9);
    }
}

TEST(Calibracion, LeastSquaresOverMorePairs) {
    const double f[6] = {0.5, -1.25, 4, 2, 0.1, -9};
    std::vector<vector2D> src = {V(0, 0), V(10, 0), V(0, 10), V(10, 10), V(3, 7), V(-4, 2)};
    std::vector<vector2D> dst;
    for (auto& p : src) dst.push_back(Aplica(f, p));
    TMatriz3 m;
    ASSERT_TRUE(Calcula_Matriz_Calibracion(4, src.data(), dst.data(), 0, m));
    Espera_Filas(m, f, 1e-9);
    ASSERT_TRUE(Calcula_Matriz_Calibracion(6, src.data(), dst.data(), 0, m));
    Espera_Filas(m, f, 1e-9);

    // Noise of +1 and -1 on opposite corners of the square: the regression of the residuals
    // (1, 0, 0, -1) on x and y gives slopes -0.1 each and intercept 1; Y keeps its exact fit.
    std::vector<vector2D> ruido(dst.begin(), dst.begin() + 4);
    ruido[0].x += 1;
    ruido[3].x -= 1;
    // With x centred at 5, the slope of the residuals is (-5 * 1 + 5 * -1) / 100 = -0.1, and the
    // same holds for y. Their mean is 0, so the intercept is 0.1 * 5 + 0.1 * 5 = 1.
    ASSERT_TRUE(Calcula_Matriz_Calibracion(4, src.data(), ruido.data(), 0, m));
    const double ajuste[6] = {f[0] - 0.1, f[1] - 0.1, f[2] + 1, f[3], f[4], f[5]};
    Espera_Filas(m, ajuste, 1e-9);

    vector2D linea[4] = {V(0, 0), V(1, 1), V(2, 2), V(3, 3)};
    TMatriz3 intacta;
    intacta.m[1][1] = 42;
    // Unlike three collinear points, four do not fall back to the first two pairs: the call fails.
    EXPECT_FALSE(Calcula_Matriz_Calibracion(4, linea, dst.data(), 0, intacta));
    EXPECT_EQ(intacta.m[1][1], 42);
    EXPECT_FALSE(Calcula_Matriz_Calibracion(1, src.data(), dst.data(), 0, intacta));
}

// Compares the whole thrown text. It takes a plain function pointer, so the lambdas passed in
// cannot capture anything, and an exception of another type leaves the function and fails the
// test.
bool Lanza(const char* esperado, void (*f)()) {
    try {
        f();
    } catch (const char* e) {
        return std::strcmp(e, esperado) == 0;
    }
    return false;
}

TEST(MatrizNM, OperationsAndMisuse) {
    TMatrizNM a(2, 3);
    a.Set_Fila_Punto(0, V(1, 2), 3);
    a.Set_Fila_Punto(1, V(4, 5), 6);
    a.Set_Fila_Punto(5, V(9, 9), 9);  // outside: nothing
    EXPECT_EQ(a.Elem(1, 2), 6);
    TMatrizNM t(3, 2);
    ASSERT_TRUE(a.Transpuesta(t));
    EXPECT_EQ(t.Elem(2, 0), 3);
    TMatrizNM mismo(2, 3);
    EXPECT_FALSE(a.Transpuesta(mismo));
    // Rows times rows: 1 + 4 + 9 = 14, 4 + 10 + 18 = 32 and 16 + 25 + 36 = 77.
    TMatrizNM p = a * t;  // 2x2
    EXPECT_EQ(p.Elem(0, 0), 14);
    EXPECT_EQ(p.Elem(0, 1), 32);
    EXPECT_EQ(p.Elem(1, 1), 77);
    vectorN v(3);
    v[0] = 1;
    v[1] = 0;
    v[2] = -1;
    vectorN r = a * v;
    EXPECT_EQ(r[0], -2);
    EXPECT_EQ(r[1], -2);
    vectorN fila(3);
    a.GetFila(1, fila);
    EXPECT_EQ(fila[0], 4);
    vectorN colm(2);
    a.GetColm(1, colm);
    EXPECT_EQ(colm[1], 5);
    EXPECT_EQ(vectorN::Producto_Escalar(fila, v), -2);
    vector3D x;
    fila.Asigna_A(x);
    EXPECT_EQ(x.z, 6);
    vectorN copia(1);
    // Assignment takes over the size too: the target grows from 1 element to 3.
    copia = fila;
    EXPECT_EQ(copia.Tamano(), 3);
    EXPECT_EQ(copia[2], 6);
    TMatriz3 m3;
    EXPECT_FALSE(a.A_Matriz3(m3));

    EXPECT_TRUE(Lanza("Error en TMatrizNM::Elem", [] { TMatrizNM(2, 3).Elem(2, 0); }));
    EXPECT_TRUE(Lanza("Error en TMatrizNM::Elem", [] { TMatrizNM(2, 3).Elem(0, -1); }));
    // A row of a 2x3 matrix needs a vector of 3 and a column one of 2; these two calls swap the
    // sizes.
    EXPECT_TRUE(Lanza("Error en TMatrizNM::GetFila", [] {
        vectorN v(2);
        TMatrizNM(2, 3).GetFila(0, v);
    }));
    EXPECT_TRUE(Lanza("Error en TMatrizNM::GetColm", [] {
        vectorN v(3);
        TMatrizNM(2, 3).GetColm(0, v);
    }));
    EXPECT_TRUE(Lanza("Error en TMatrizNM::operator * (const TMatrizNM &",
                      [] { (void)(TMatrizNM(2, 3) * TMatrizNM(2, 3)); }));
    EXPECT_TRUE(Lanza("Error en TMatrizNM::operator * (const vectorN&",
                      [] { (void)(TMatrizNM(2, 3) * vectorN(2)); }));
    EXPECT_TRUE(Lanza("Error en prod. escalar", [] { vectorN::Producto_Escalar(vectorN(2), vectorN(3)); }));
    EXPECT_TRUE(Lanza("Error en vectorN::Asigna_A (vector3D)", [] {
        vector3D x;
        vectorN(2).Asigna_A(x);
    }));
    EXPECT_EQ(vectorN::Producto_Escalar(vectorN(0), vectorN(0)), 0);
}

}  // namespace
