// The map drawing context's matrices and conversions over projected metres, held against a pinhole
// camera built here from the textbook frustum, and its scale queries and failure rules.
#include <gtest/gtest.h>

#include <cmath>

#include "viewer/tests/vista_prueba.h"

namespace {

constexpr double kPiVista = 3.14159265358979323846;

// A pinhole camera at the eye, looking along heading h tilted by t from straight down; vertical
// field of view fov; the principal point shifted to the anchor pixel.
struct TPinhole {
    // The three axes are unit vectors in projected metres with z upwards; focal, cx and cy are in
    // pixels.
    vector3D eye, right, up, fwd;
    double focal, cx, cy;

    // With h and t at 0 the camera looks along (0, 0, -1), right is (1, 0, 0) and up comes out as
    // (0, 1, 0), so north is at the top of the screen. A positive h turns the view anticlockwise:
    // at a quarter turn and a level gaze it looks west.
    TPinhole(const vector3D& ojo, double h, double t, double fov, int W, int H, TPointIG ancla) {
        eye = ojo;
        fwd = vector3D(-std::sin(h) * std::sin(t), std::cos(h) * std::sin(t), -std::cos(t));
        right = vector3D(std::cos(h), std::sin(h), 0);
        up = vector3D::Producto_Vectorial(right, fwd);
        // The field of view is in degrees, and dividing by 360 both halves it and turns it into
        // radians. For 60 degrees and 720 rows this is 360 / tan(30 degrees), about 623.5 pixels.
        focal = (H / 2.0) / std::tan(fov * kPiVista / 360.0);
        cx = W / 2.0 + (ancla.x - W / 2.0);
        cy = H / 2.0 + (ancla.y - H / 2.0);
    }
    bool Pantalla(const vector3D& p, vector2D& out) const {
        const vector3D d = p - eye;
        const double z = vector3D::Producto_Escalar(d, fwd);
        // This is the depth along the viewing axis, not the distance to the eye. At zero or below
        // the division has no meaning, so the point is refused and out keeps its old value.
        if (z <= 0) return false;
        // Screen rows grow downwards while the up axis points upwards, hence the minus sign in the
        // row.
        out = vector2D::XY(cx + focal * vector3D::Producto_Escalar(d, right) / z,
                           cy - focal * vector3D::Producto_Escalar(d, up) / z);
        return true;
    }
};

struct TCasoVista {
    const char* nombre;
    int modo;
    double rotacion, inclinacion;
    TPointIG ancla;  // (0, 0): the centre
};

// Covers the modes 0, 1 and 2, with and without rotation, and with the anchor moved towards the
// lower part of the 640 x 720 view.
const TCasoVista kCasos[] = {
    {"2D north up", 0, 0, 0, {0, 0}},
    {"2D turned 30 degrees", 0, 30 * kPiVista / 180, 0, {0, 0}},
    {"2D anchor low", 0, 0.3, 0, {320, 540}},
    {"flat 3D tilt 0.8", 1, 0, 0.8, {0, 0}},
    {"flat 3D turned, anchor low", 1, -1.1, 0.8, {300, 600}},
    {"relief tilt 0.8", 2, 0.5, 0.8, {0, 0}},
};

class VistaMatrices : public VistaPrueba, public ::testing::WithParamInterface<TCasoVista> {
  protected:
    void Prepara(const TCasoVista& c) {
        // Coordinates of this size show up lost precision: near 4.5 million a float can only step
        // by half a metre, far too coarse for the 1e-6 pixel tolerance used below.
        const vector3D T(431250.0, 4582100.0, 0);
        Coloca(T, 0.5f, static_cast<float>(c.rotacion), static_cast<float>(c.inclinacion), c.modo);
        if (c.ancla.x || c.ancla.y) {
            // Coloca has already built the matrices for the default anchor, so a moved anchor
            // needs a second rebuild.
            dc().Set_Pixel_Ancla(c.ancla);
            ASSERT_TRUE(dc().Recalcula_Matrices());
        }
    }
};

TEST_P(VistaMatrices, AgreesWithAPinholeCamera) {
    const TCasoVista& c = GetParam();
    Prepara(c);
    // Read back from the context, because the cases with (0, 0) never set an anchor themselves.
    const TPointIG ancla = dc().Pixel_Ancla;
    // The view keeps its angles as floats: the camera takes them as stored.
    const TPinhole cam(dc().Ojo, dc().Rumbo_Vista, dc().Inclinacion, 60, W, H, ancla);
    int comparados = 0;
    for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j) {
            // The remainder keeps the sign of i + j, so relief points lie from 160 m below the
            // ground plane to 160 m above it: i = -10, j = -9 gives -19 % 5 = -4, or -160 m.
            const double z = c.modo == 2 ? 40.0 * ((i + j) % 5) : 0;
            const vector3D p = dc().Objetivo + vector3D(i * 37.5, j * 41.0, z);
            vector2D a, b;
            const bool ok = cam.Pantalla(p, b);
            ASSERT_EQ(dc().Proy_a_Pantalla(p, a), ok) << c.nombre << " " << i << "," << j;
            // Both sides have just agreed that the point is not in front of the camera, so there
            // are no pixels to compare.
            if (!ok) continue;
            EXPECT_NEAR(a.x, b.x, 1e-6) << c.nombre << " " << i << "," << j;
            EXPECT_NEAR(a.y, b.y, 1e-6) << c.nombre << " " << i << "," << j;
            ++comparados;
        }
    // The grid has 21 x 21 = 441 points. The minimum keeps the test from passing because nearly
    // all of them were skipped.
    EXPECT_GT(comparados, 300);
    // The target itself lies on the anchor pixel (in 3D up to the eye's offset, kept in floats).
    vector2D t;
    ASSERT_TRUE(dc().Proy_a_Pantalla(dc().Objetivo, t));
    EXPECT_NEAR(t.x, ancla.x, c.modo ? 1e-4 : 1e-6);
    EXPECT_NEAR(t.y, ancla.y, c.modo ? 1e-4 : 1e-6);
}

TEST_P(VistaMatrices, ScreenToGroundAndBackOverAPixelGrid) {
    const TCasoVista& c = GetParam();
    Prepara(c);
    int vueltas = 0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            // Runs from the first pixel to the last on both axes, 0 to 639 and 0 to 719, in
            // fractional steps of 31.95 and 35.95 pixels.
            const vector2D p = vector2D::XY(i * (W - 1) / 20.0, j * (H - 1) / 20.0);
            vector2D suelo, q;
            if (!dc().Pantalla_a_Proy(p, suelo)) {
                // Only rows above the horizon have no ground.
                EXPECT_NE(c.modo, 0) << c.nombre;
                continue;
            }
            // The way back uses height 0, since Pantalla_a_Proy answers with a point of the ground
            // plane.
            ASSERT_TRUE(dc().Proy_a_Pantalla(vector3D(suelo.x, suelo.y, 0), q)) << c.nombre;
            EXPECT_NEAR(q.x, p.x, 1e-6) << c.nombre << " " << i << "," << j;
            EXPECT_NEAR(q.y, p.y, 1e-6) << c.nombre << " " << i << "," << j;
            ++vueltas;
        }
    // Of the 441 pixels more than 200 must make the round trip, so a conversion that refuses
    // everything in 3D fails here.
    EXPECT_GT(vueltas, 200) << c.nombre;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it has to stay in the namespace of TCasoVista.
void PrintTo(const TCasoVista& c, std::ostream* o) {
    *o << c.nombre;
}

INSTANTIATE_TEST_SUITE_P(Casos, VistaMatrices, ::testing::ValuesIn(kCasos));

TEST_F(VistaPrueba, HorizonExistsOnlyAboveATiltOfOneTenth) {
    const vector3D T(1000, 2000, 0);
    // The tilt is exactly the limit, which still counts as no horizon: the row stays 0 and the
    // mark -100.
    Coloca(T, 0.5f, 0, 0.1f, 1);
    EXPECT_EQ(dc().Fila_Horizonte, 0);
    EXPECT_EQ(dc().Marca_Horizonte, -100);

    Coloca(T, 0.5f, 0.4f, 1.2f, 1);
    const double h = dc().Rumbo_Vista;
    const TPinhole cam(dc().Ojo, h, dc().Inclinacion, 60, W, H, dc().Pixel_Ancla);
    // The horizon is taken from a ground point straight ahead of the target, never nearer than 10
    // km. Its row is cut to an integer and lowered by 10 pixels.
    const double d = std::max(dc().Distancia * 1000.0, 10000.0);
    vector2D lejos;
    ASSERT_TRUE(cam.Pantalla(T + vector3D(-std::sin(h) * d, std::cos(h) * d, 0), lejos));
    EXPECT_EQ(dc().Fila_Horizonte, static_cast<int>(lejos.y) + 10);
    EXPECT_EQ(dc().Marca_Horizonte, dc().Fila_Horizonte);
    // The sky rows lie a quarter and three quarters of the view height above the horizon, 180 and
    // 540 rows here, and may be negative.
    EXPECT_EQ(dc().Fila_Cielo1, static_cast<int>(dc().Fila_Horizonte - H / 4.0f));
    EXPECT_EQ(dc().Fila_Cielo2, static_cast<int>(dc().Fila_Horizonte - 3 * H / 4.0f));
    // 2D has no horizon rows.
    Coloca(T, 0.5f, 0.4f, 1.2f, 0);
    EXPECT_EQ(dc().Fila_Horizonte, 0);
    // The tilt of 1.2 asked for above does not survive in mode 0.
    EXPECT_EQ(dc().Inclinacion, 0.0f);
}

TEST_F(VistaPrueba, PointsBehindTheCameraHaveNoScreenPosition) {
    const vector3D T(1000, 2000, 0);
    for (int modo : {1, 2}) {
        // With rotation 0 the camera looks towards growing y, so a point at y - 1e6 is behind it
        // and one at y + 100 ahead.
        Coloca(T, 0.5f, 0, 1.2f, modo);
        vector2D p;
        // Far behind the eye, on the ground.
        EXPECT_FALSE(dc().Proy_a_Pantalla(T + vector3D(0, -1e6, 0), p)) << modo;
        EXPECT_TRUE(dc().Proy_a_Pantalla(T + vector3D(0, 100, 0), p)) << modo;
    }
}

TEST_F(VistaPrueba, ScaleOfAThreeDPointIsBoundedAtAndBehindTheCamera) {
    const vector3D T(1000, 2000, 0);
    Coloca(T, 0.5f, 0, 0.6f, 2);
    // The coordinates are cut to whole metres in the calls below, so the point asked about can be
    // up to a metre away from the eye on each axis.
    const vector3D ojo = dc().Ojo;
    const int fila = 0;
    EXPECT_FLOAT_EQ(
        dc().Escala_Punto3D(static_cast<int>(ojo.x), static_cast<int>(ojo.y), static_cast<int>(ojo.z), fila),
        1e-6f);
    // Behind the camera.
    const vector3D atras = ojo + (ojo - T) * 0.5;
    EXPECT_FLOAT_EQ(dc().Escala_Punto3D(static_cast<int>(atras.x), static_cast<int>(atras.y),
                                        static_cast<int>(atras.z), fila),
                    1e-6f);
    // Just in front of the eye the scale is capped.
    const vector3D cerca = ojo + (T - ojo) * 0.001;
    EXPECT_FLOAT_EQ(dc().Escala_Punto3D(static_cast<int>(cerca.x), static_cast<int>(cerca.y),
                                        static_cast<int>(cerca.z), fila),
                    3.0f);
    // At the target: the focal length over the depth, which is the view's scale.
    EXPECT_NEAR(dc().Escala_Punto3D(static_cast<int>(T.x), static_cast<int>(T.y), 0, fila), 0.5, 1e-3);
    int bits = 0;
    const int inv = dc().Escala_Inversa_Punto3D(static_cast<int>(T.x), static_cast<int>(T.y), 0, fila, bits);
    EXPECT_EQ(bits, 8);
    // The inverse is a fixed-point number with 8 fraction bits: 256 / 0.5 = 512.
    EXPECT_NEAR(inv, 512, 2);
}

TEST_F(VistaPrueba, TheScaleIsPixelsPerMetreOnTheScreen) {
    // 10 m on the ground are 10 x scale pixels apart; Pixels_Por_Metro answers the inverse.
    for (float escala : {0.5f, 2.0f, 4.0f}) {
        // North is up and there is no tilt, so a step in x is a step in columns only: 5 pixels at
        // scale 0.5 and 40 at scale 4.
        Coloca(vector3D(1000, 2000, 0), escala, 0, 0, 0);
        vector2D a, b;
        ASSERT_TRUE(dc().Proy_a_Pantalla(vector3D(1000, 2000, 0), a));
        ASSERT_TRUE(dc().Proy_a_Pantalla(vector3D(1010, 2000, 0), b));
        EXPECT_NEAR(b.x - a.x, 10 * escala, 1e-3) << escala;
        EXPECT_FLOAT_EQ(dc().Get_Escala(), escala);
        EXPECT_FLOAT_EQ(dc().Pixels_Por_Metro(), 1 / escala);
    }
}

TEST_F(VistaPrueba, MetresPerPixelAndTheRowModelWithoutAProjection) {
    dc().Escala = 2.0f;
    EXPECT_FLOAT_EQ(dc().Pixels_Por_Metro(), 0.5f);
    // Below some tiny scale the answer is 0 and not the huge quotient, here about 111111.
    dc().Escala = 9e-6f;
    EXPECT_EQ(dc().Pixels_Por_Metro(), 0.0f);
    Coloca(vector3D(0, 0, 0), 0.25f, 0, 0, 0);
    // Without coordinates the row model is flat at the view's scale.
    EXPECT_FLOAT_EQ(dc().Escala_Fila(0), 0.25f);
    EXPECT_FLOAT_EQ(dc().Escala_Fila(500), 0.25f);
    EXPECT_EQ(dc().Get_Bits_Escala_Fila(), 24);
    // The fixed-point row scale has 24 fraction bits: 0.25 x 16777216 = 4194304, the same for any
    // row while the model is flat.
    EXPECT_EQ(dc().Escala_Fila_Fija(7), static_cast<int>(0.25 * (1 << 24)));
    int bits = 0;
    // Again with 8 fraction bits: 256 / 0.25 = 1024.
    EXPECT_EQ(dc().Escala_Inversa_Punto3D(0, 0, 0, 0, bits), 1024);
}

TEST_F(VistaPrueba, AViewOfScaleZeroAnswersFalseAndKeepsItsMatrices) {
    Coloca(vector3D(500, 500, 0), 0.5f, 0.2f, 0, 0);
    const TMatriz4 total = dc().proyeccion;
    const TMatriz3 suelo = dc().plano;
    dc().Escala = 0;
    EXPECT_FALSE(dc().Recalcula_Matrices());
    // Compared for exact equality, because a refused rebuild must not write to the matrices at
    // all.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(dc().proyeccion.m[i][j], total.m[i][j]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(dc().plano.m[i][j], suelo.m[i][j]);
    // The target is kept, the scale-dependent steps stop.
    EXPECT_FALSE(dc().Centra_En_Punto3D(vector3D(1, 2, 0), nullptr, -1, nullptr));
    // The centre call answered false, yet the new target was already stored.
    EXPECT_EQ(dc().Objetivo.x, 1);
}

TEST_F(VistaPrueba, ASingularMatrixKeepsThePreviousInverseUntilARebuild) {
    Coloca(vector3D(500, 500, 0), 0.5f, 0, 0, 0);
    const TMatriz3 inversa = dc().plano_inv;
    TMatriz4 cero;
    TMatriz3 cero3;
    for (auto& f : cero.m)
        for (double& v : f) v = 0;
    for (auto& f : cero3.m)
        for (double& v : f) v = 0;
    // TVistaPrueba makes this method public so that a matrix without an inverse can be put in
    // place directly, bypassing Recalcula_Matrices.
    dc().Instala_Matrices(cero, cero3);
    EXPECT_FALSE(dc().Inversas_Validas());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(dc().plano_inv.m[i][j], inversa.m[i][j]);
    vector2D p;
    // The old inverse is still stored, but it belongs to another matrix, so the conversion must
    // refuse to use it.
    EXPECT_FALSE(dc().Pantalla_a_Proy(vector2D::XY(10, 10), p));
    ASSERT_TRUE(dc().Recalcula_Matrices());
    EXPECT_TRUE(dc().Pantalla_a_Proy(vector2D::XY(10, 10), p));
}

TEST_F(VistaPrueba, AnEmptyClientRectangleChangesNothing) {
    Coloca(vector3D(500, 500, 0), 0.5f, 0, 0, 0);
    dc().EndPaint();
    TDibIGrasterizable vacio;
    dc().SetViewSize(0, 0);
    EXPECT_FALSE(dc().Recalcula_Matrices());
    // Opens painting again so that the EndPaint in TearDown has its counterpart.
    dc().BeginPaint(dib_);
}

}  // namespace
