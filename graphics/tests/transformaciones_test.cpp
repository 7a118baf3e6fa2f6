// World-to-screen transforms: affine, projective and 3D conversions of points, the fixed and float
// fast paths against the double ones, matrix stacks and the screen context.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "graphics/dc/transformaciones.h"
#include "graphics/tests/idc_prueba.h"

namespace {

class Vista : public IDCvector2D {
public:
    double Escala_Punto(const TPointIG&) override { return 2.0; }
};

TMatriz3 Afin(double s, double a, double tx, double ty) {
    TMatriz3 m;
    m.m[0][0] = s * std::cos(a);
    m.m[0][1] = -s * std::sin(a);
    m.m[0][2] = tx;
    m.m[1][0] = s * std::sin(a);
    m.m[1][1] = s * std::cos(a);
    m.m[1][2] = ty;
    return m;
}

}  // namespace

TEST(Transformaciones, PantallaConYHaciaArriba) {
    IDCdir d;
    TPointIG p;
    EXPECT_TRUE(d.cvar(vector2D::XY(10.7, 20.2), p));
    EXPECT_EQ(p, TPointIG(10, 79));
    vector2D v;
    d.cvar(vector2D::XY(10.7, 20.2), v);
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(v.y, 79);
    d.cvar_inv(TPointIG(10, 79), v);
    EXPECT_EQ(v.y, 21);
    EXPECT_EQ(d.Escala(), 1.0);
}

// A point far beyond the integer range (a damaged map's coordinate) saturates on every path.
TEST(Transformaciones, LejosDelRangoSatura) {
    IDCdir d;
    TPointIG p;
    EXPECT_TRUE(d.cvar(vector2D::XY(1e12, -1e12), p));
    EXPECT_EQ(p, TPointIG(INT32_MAX, INT32_MAX));
    Vista t;
    t.Set_Plano(Afin(1e6, 0, 0, 0));
    EXPECT_TRUE(t.cvar(vector2D::XY(1e6, -1e6), p));
    EXPECT_EQ(p, TPointIG(INT32_MAX, INT32_MIN));
    EXPECT_TRUE(t.cvar(vector3D(1e6, -1e6, 0), p));
    EXPECT_EQ(p, TPointIG(INT32_MAX, INT32_MIN));
}

TEST(Transformaciones, AfinYProyectiva) {
    Vista t;
    TPointIG p;
    EXPECT_TRUE(t.cvar(vector2D::XY(2.5, 3.5), p));
    EXPECT_EQ(p, TPointIG(3, 4));
    t.Set_Plano(Afin(2, 0, 10, 20));
    vector2D v, w;
    t.cvar(vector2D::XY(1, 1), v);
    EXPECT_DOUBLE_EQ(v.x, 12);
    EXPECT_DOUBLE_EQ(v.y, 22);
    ASSERT_TRUE(t.cvar_inv(v, w));
    EXPECT_NEAR(w.x, 1, 1e-12);
    // Slot 1 in mode 0 weighs by the third component without a divide.
    vector3D q;
    t.cvar(vector3D(1, 1, 0), q);
    EXPECT_DOUBLE_EQ(q.x, 2);
    EXPECT_DOUBLE_EQ(q.z, 0);
    // Projective with W = 0 has no result.
    t.modo = 1;
    TMatriz3 m;
    m.m[2][0] = 1;
    m.m[2][2] = -1;  // W = x - 1
    t.Set_Plano(m);
    EXPECT_FALSE(t.cvar(vector2D::XY(1, 5), v));
    EXPECT_TRUE(t.cvar(vector2D::XY(3, 4), v));
    EXPECT_DOUBLE_EQ(v.x, 1.5);
    EXPECT_DOUBLE_EQ(v.y, 2);
    vector2Df f(3, 4);
    EXPECT_TRUE(t.cvar(f, p));
    EXPECT_EQ(p, TPointIG(2, 2));
}

TEST(Transformaciones, RapidoFijoYFlotanteCoincidenConDoubles) {
    Vista t;
    // The identity with a small translation gets shift 18; a scale of 300 passes no shift.
    t.Set_Plano(Afin(1, 0, 5, 7));
    t.Prepara_Rapido(false);
    EXPECT_EQ(t.modo_rapido, 1);
    EXPECT_EQ(t.shift, 18);
    Vista g;
    g.Set_Plano(Afin(300, 0, 0, 0));
    g.Prepara_Rapido(false);
    EXPECT_EQ(g.modo_rapido, 0);

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> d(4, 4000);
    for (int modo : {0, 1}) {
        Vista v;
        v.modo = modo;
        // Results kept positive: the double path truncates toward zero after adding 0.5, the fixed
        // one shifts (floors), so only negative results part by more than one pixel.
        TMatriz3 m = Afin(0.25, 0.3, 400, 50);
        if (modo == 1) {
            // Perspective terms the fixed shift represents exactly; others lose what the shift cannot hold.
            m.m[2][0] = std::ldexp(1.0, -16);
            m.m[2][1] = std::ldexp(1.0, -15);
        }
        v.Set_Plano(m);
        v.Prepara_Rapido(false);
        ASSERT_EQ(v.modo_rapido, 1) << modo;
        for (int i = 0; i < 200; ++i) {
            const TPointIG p(d(rng), d(rng));
            TPointIG fijo, flotante, doble;
            ASSERT_TRUE(v.cvar(p, 4095, fijo));
            v.modo_rapido = 0;
            ASSERT_TRUE(v.cvar(p, 4095, flotante));
            v.modo_rapido = 1;
            ASSERT_TRUE(v.cvar(vector2D::XY(p.x, p.y), doble));
            EXPECT_LE(std::abs(fijo.x - doble.x), 1) << modo << " " << p.x << "," << p.y << " " << fijo.x << " " << doble.x;
            EXPECT_LE(std::abs(fijo.y - doble.y), 1);
            EXPECT_LE(std::abs(flotante.x - doble.x), 1);
            EXPECT_LE(std::abs(flotante.y - doble.y), 1);
        }
        // (3, 10) lies outside the fixed path's range: the float path answers.
        TPointIG a, b;
        v.cvar(TPointIG(3, 10), 4095, a);
        v.modo_rapido = 0;
        v.cvar(TPointIG(3, 10), 4095, b);
        EXPECT_EQ(a, b);
    }
}

TEST(Transformaciones, TresDimensionesConPerspectiva) {
    Vista t;
    t.modo = 2;
    // A perspective along z: w = z / 100 + 1.
    TMatriz4 p;
    p.Set_Fila(0, 1, 0, 0, 400);
    p.Set_Fila(1, 0, 1, 0, 300);
    p.Set_Fila(2, 0, 0, 2, 1);
    p.Set_Fila(3, 0, 0, 0.01, 1);
    t.Set_Proyeccion(p);
    vector2D s;
    ASSERT_TRUE(t.cvar(vector2D::XY(1, 2), s));
    EXPECT_DOUBLE_EQ(s.x, 401);
    EXPECT_DOUBLE_EQ(s.y, 302);
    EXPECT_FALSE(t.cvar(vector3D(0, 0, -200), s));  // behind the viewer
    vector2D w;
    ASSERT_TRUE(t.cvar_inv(s, w));  // back onto the map plane
    EXPECT_NEAR(w.x, 1, 1e-9);
    EXPECT_NEAR(w.y, 2, 1e-9);
    t.Prepara_Rapido(false);
    ASSERT_TRUE(t.proyeccion_fija_valida);
    TPointIG r, dd;
    ASSERT_TRUE(t.cvar_3D_rapido(20, 30, 5, 4095, r));
    t.cvar(vector3D(20, 30, 5), dd);
    EXPECT_LE(std::abs(r.x - dd.x), 1);
    EXPECT_LE(std::abs(r.y - dd.y), 1);
    vector3D h;
    t.cvar_4D(1, 2, 0, 1, h);
    EXPECT_DOUBLE_EQ(h.x, 401);
    EXPECT_DOUBLE_EQ(h.z, 1);  // the weight, undivided
}

TEST(Transformaciones, PilasDeMatrices) {
    Vista t;
    t.Set_Plano(Afin(2, 0, 0, 0));
    TMatriz3 tr = Afin(1, 0, 10, 0);
    t.Push_Matriz2D(tr, false, true);  // current x m: translate first, then scale
    vector2D v;
    t.cvar(vector2D::XY(1, 1), v);
    EXPECT_DOUBLE_EQ(v.x, 22);
    vector2D w;
    t.cvar_inv(v, w);
    EXPECT_NEAR(w.x, 1, 1e-12);
    t.Push_Matriz2D(tr, true, true);  // m x current: then translate again
    t.cvar(vector2D::XY(1, 1), v);
    EXPECT_DOUBLE_EQ(v.x, 32);
    t.Pop_Matriz2D();
    t.Pop_Matriz2D();
    t.cvar(vector2D::XY(1, 1), v);
    EXPECT_DOUBLE_EQ(v.x, 2);
    t.Pop_Matriz2D();  // empty: nothing changes
    t.cvar(vector2D::XY(1, 1), v);
    EXPECT_DOUBLE_EQ(v.x, 2);
    TMatrices2D m;
    t.Get_Matrices2D(m);
    EXPECT_DOUBLE_EQ(m.inversa.m[0][0], 0.5);

    const TMatriz4 antes = t.proyeccion;
    t.Pop_Matriz3D();
    EXPECT_EQ(std::memcmp(antes.m, t.proyeccion.m, sizeof antes.m), 0);
    TMatriz4 e;
    e.Escala(3);
    t.Push_Matriz3D(e, false, false);
    EXPECT_DOUBLE_EQ(t.proyeccion.m[0][0], 3);
    EXPECT_NEAR(t.proyeccion_inv.m[0][0], 1.0 / 3, 1e-12);
    t.Pop_Matriz3D();
    EXPECT_DOUBLE_EQ(t.proyeccion.m[0][0], 1);
}

TEST(Transformaciones, PolilineasEnUnidadesDelMundo) {
    Lienzo_IDC l(Fondo::Contexto);
    IDCgraficas g;
    g.Escala_X = 10;
    g.Escala_Y = -10;
    g.Offset_Y = 70;
    g.BeginPaint(l.mdc);
    g.SetPen(TColorIG(0u), 1, 0);
    const vector2D pts[2] = {vector2D::XY(1, 1), vector2D::XY(9, 1)};
    g.Polyline_V2D(pts, 2, nullptr, 1);
    EXPECT_FALSE(l.Blanco(50, 60));
    EXPECT_TRUE(l.Blanco(50, 50));
    g.SetBrush(TColorIG(0u));
    const vector2D tri[3] = {vector2D::XY(1, 5), vector2D::XY(5, 5), vector2D::XY(1, 2)};
    g.Polygon_V2D(tri, 3);
    EXPECT_FALSE(l.Blanco(15, 25));
    g.EndPaint();
}
