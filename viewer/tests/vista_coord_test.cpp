// The map drawing context's conversions between coordinates and the screen through its projection
// handle: round trips over a pixel grid, the pinhole camera, failures, the retired handles, the
// visible area and the operations that centre the view on a coordinate.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "viewer/tests/vista_prueba.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class VistaCoord : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    static TProyeccion& Proy(const char* def) {
        static TProyeccion p;
        DString e;
        EXPECT_TRUE(p.String_a_Proyeccion(def, e)) << def << " " << e.c_str();
        return p;
    }
    static TPuntoCoord Coord(double lon, double lat) {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(lon, lat));
        return c;
    }
    void Centra(IDC_QuorvGPS& v, double lon, double lat, float escala, float rot, float incl, int modo) {
        v.Set_Modo_3D(modo);
        v.Rotacion = rot;
        v.Inclinacion = incl;
        ASSERT_TRUE(v.Centra_En_Coord_Pixel(Coord(lon, lat), nullptr, escala, nullptr));
        ASSERT_TRUE(v.Recalcula_Matrices());
    }
};

struct TCasoRedondeo {
    const char* nombre;
    const char* proyeccion;
    int modo;
    float rot, incl;
};

// At 3e-5 pixels per metre (2e-5 at the view's centre in 3D, where the near rows are larger) the
// 2 cm step of a stored position is below a millionth of a pixel; the
// UTM view spans 667 km, where the forward and inverse series still agree to the millimetre.
TEST_F(VistaCoord, PixelToCoordinateAndBackOverA21By21Grid) {
    const TCasoRedondeo casos[] = {
        {"geographic 2D", "1", 0, 0, 0},
        {"geographic 2D at 30 degrees", "1", 0, static_cast<float>(30 * kPi / 180), 0},
        {"UTM 2D", "0,UTM,31,N,", 0, 0, 0},
        {"UTM 2D at 30 degrees", "0,UTM,31,N,", 0, static_cast<float>(30 * kPi / 180), 0},
        // The far rows of a tilted view reach thousands of kilometres, beyond where the UTM series
        // invert each other to the millimetre: the 3D views are geographic.
        {"geographic flat 3D", "1", 1, 0.3f, 0.8f},
        {"geographic relief", "1", 2, -0.4f, 0.8f},
    };
    TAlturasFijas suelo(120);
    for (const auto& c : casos) {
        const int lado = 20;
        TDibIGrasterizable d;
        ASSERT_TRUE(d.Crea(lado, lado));
        IDC_QuorvGPS v;
        v.BeginPaint(d);
        v.Set_Proyeccion(Proy(c.proyeccion));
        v.Servidor_Alturas = &suelo;
        Centra(v, 3.2, 45.5, c.modo ? 2e-5f : 3e-5f, c.rot, c.incl, c.modo);
        int n = 0;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                const TPointIG p(i * (lado - 1) / 20, j * (lado - 1) / 20);
                TPuntoCoord coord;
                if (!v.Pixel_a_Coord(p, coord)) continue;
                vector2D q;
                ASSERT_TRUE(v.Coord_a_Pantalla(coord, q)) << c.nombre;
                EXPECT_NEAR(q.x, p.x, 1e-6) << c.nombre << " " << p.x << "," << p.y;
                EXPECT_NEAR(q.y, p.y, 1e-6) << c.nombre << " " << p.x << "," << p.y;
                ++n;
            }
        EXPECT_GE(n, c.modo ? 100 : 441) << c.nombre;
        v.EndPaint();
    }
}

TEST_F(VistaCoord, CoordinatesLandWhereAPinholeCameraPutsTheirProjectedPoints) {
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    for (int modo : {0, 1, 2}) {
        Centra(dc(), 2.5, 41.4, 0.4f, 0.7f, modo ? 0.9f : 0.0f, modo);
        const double h = dc().Rumbo_Vista, t = dc().Inclinacion;
        const vector3D fwd(-std::sin(h) * std::sin(t), std::cos(h) * std::sin(t), -std::cos(t));
        const vector3D right(std::cos(h), std::sin(h), 0), up = vector3D::Producto_Vectorial(right, fwd);
        const double focal = (H / 2.0) / std::tan(kPi / 6);
        for (int i = -5; i <= 5; ++i)
            for (int j = -5; j <= 5; ++j) {
                TPuntoCoord c = Coord(2.5 + i * 0.003, 41.4 + j * 0.002);
                c.altura = modo == 2 ? 30.0f * (i % 3) : 0.0f;
                vector3D p;
                ASSERT_TRUE(dc().Coord_a_Proy(c, p));
                const vector3D d = p - dc().Ojo;
                const double z = vector3D::Producto_Escalar(d, fwd);
                vector2D s;
                const bool ok = dc().Coord_a_Pantalla(c, s);
                ASSERT_EQ(ok, z > 0);
                if (!ok) continue;
                EXPECT_NEAR(s.x, W / 2.0 + focal * vector3D::Producto_Escalar(d, right) / z, 1e-6) << modo;
                EXPECT_NEAR(s.y, H / 2.0 - focal * vector3D::Producto_Escalar(d, up) / z, 1e-6) << modo;
            }
    }
}

TEST_F(VistaCoord, FailuresGiveTheMarkersAndTruncationGoesTowardZero) {
    vector2D s;
    vector3D v;
    TPointIG px(7, 7);
    // Without a projection.
    EXPECT_FALSE(dc().Coord_a_Pantalla(Coord(2, 41), s));
    EXPECT_EQ(s.x, PANTALLA_FUERA);
    EXPECT_FALSE(dc().Coord_a_Vector3D(Coord(2, 41), v));
    EXPECT_EQ(v.x, PANTALLA_FUERA);
    EXPECT_EQ(v.z, 1);
    EXPECT_EQ(dc().Id_Proyeccion(), 0);
    EXPECT_EQ(dc().Get_Proyeccion(), nullptr);
    TPuntoCoord c;
    EXPECT_FALSE(dc().Pixel_a_Coord(TPointIG(1, 1), c));
    EXPECT_FALSE(c.Rellenado());

    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    EXPECT_NE(dc().Id_Proyeccion(), 0);
    Centra(dc(), 2.5, 41.4, 0.5f, 0, 1.2f, 1);
    // Behind the camera.
    EXPECT_FALSE(dc().Coord_a_Pantalla(Coord(2.5, 40.0), s));
    EXPECT_EQ(s.x, PANTALLA_FUERA);
    EXPECT_EQ(s.y, PANTALLA_FUERA);
    EXPECT_FALSE(dc().Coord_a_Pixel(Coord(2.5, 40.0), px));
    EXPECT_EQ(px, TPointIG(7, 7));  // not written
    // Truncation toward zero.
    Centra(dc(), 2.5, 41.4, 0.5f, 0, 0, 0);
    ASSERT_TRUE(dc().Pantalla_a_Coord_Plana(vector2D::XY(-0.7, 5.9), c));
    ASSERT_TRUE(dc().Coord_a_Pixel(c, px));
    EXPECT_EQ(px, TPointIG(0, 5));
    // The homogeneous vector divides to the screen point.
    ASSERT_TRUE(dc().Coord_a_Vector3D(Coord(2.5005, 41.4003), v));
    ASSERT_TRUE(dc().Coord_a_Pantalla(Coord(2.5005, 41.4003), s));
    EXPECT_NEAR(v.x / v.z, s.x, 1e-6);
    EXPECT_NEAR(v.y / v.z, s.y, 1e-6);
    // Scale at a coordinate.
    EXPECT_FLOAT_EQ(dc().Escala_En_Coord(Coord(2.5, 41.4)), 0.5f);
    float e = 0;
    ASSERT_TRUE(dc().Centro_Vista(c, e));
    EXPECT_FLOAT_EQ(e, 0.5f);
    EXPECT_NEAR(c.Lon_Grados(), 2.5, 1e-6);
    EXPECT_NEAR(c.Lat_Grados(), 41.4, 1e-6);
}

TEST_F(VistaCoord, TenReplacedHandlesStayAliveForThePaintersThatHoldThem) {
    dc().Set_Proyeccion(Proy("0,UTM,20,N,"));
    EXPECT_EQ(dc().Num_Proyecciones_Retiradas(), 0);  // the first retires nothing
    std::shared_ptr<TProyeccion> primera = dc().Comparte_Proyeccion();
    TProyeccion* cruda = dc().Get_Proyeccion();
    ASSERT_NE(cruda, nullptr);
    // The same projection again changes nothing.
    dc().Set_Proyeccion(Proy("0,UTM,20,N,"));
    EXPECT_EQ(dc().Get_Proyeccion(), cruda);
    EXPECT_EQ(dc().Num_Proyecciones_Retiradas(), 0);
    char def[32];
    for (int zona = 21; zona <= 30; ++zona) {
        std::snprintf(def, sizeof def, "0,UTM,%d,N,", zona);
        dc().Set_Proyeccion(Proy(def));
        EXPECT_EQ(dc().Num_Proyecciones_Retiradas(), zona - 20);
    }
    // Ten retired: the next one lets the oldest go, but a painter's shared reference keeps it.
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    EXPECT_EQ(dc().Num_Proyecciones_Retiradas(), 10);
    EXPECT_EQ(primera.use_count(), 1);
    vector3D p;
    EXPECT_TRUE(primera->Coord_a_Proy3D(Coord(-63, 10), p));
    dc().Borra_Proyeccion();
    EXPECT_EQ(dc().Get_Proyeccion(), nullptr);
}

TEST_F(VistaCoord, VisibleRectanglesInTwoD) {
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    Centra(dc(), 2.5, 41.4, 0.05f, 0, 0, 0);
    TPuntoCoord izq, der;
    ASSERT_TRUE(dc().Pixel_a_Coord(TPointIG(W + 10, 100), izq));
    ASSERT_TRUE(dc().Pixel_a_Coord(TPointIG(W + 200, 300), der));
    TRectCoord r;
    r.Set_Esquinas(izq, der);
    EXPECT_FALSE(dc().Rect_Coord_Visible(r));  // all four corners right of the screen
    ASSERT_TRUE(dc().Pixel_a_Coord(TPointIG(W - 10, 100), izq));
    r.Set_Esquinas(izq, der);
    EXPECT_TRUE(dc().Rect_Coord_Visible(r));  // one inside is enough
    r.Vacia();
    EXPECT_FALSE(dc().Rect_Coord_Visible(r));
}

TEST_F(VistaCoord, TheVisibleAreaStartsAtTheHorizonOrTenRowsAboveTheBottom) {
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    Centra(dc(), 2.5, 41.4, 0.5f, 0.2f, 1.0f, 1);
    ASSERT_TRUE(dc().Calcula_Zona_Visible());
    EXPECT_FALSE(dc().Zona_Visible.Es_Vacio());
    // The far corners lie on the row of the horizon (or below it), the near ones on the bottom.
    vector2D s;
    ASSERT_TRUE(
        dc().Proy_a_Pantalla(vector3D(dc().Esquinas_Visibles[3].x, dc().Esquinas_Visibles[3].y, 0), s));
    EXPECT_NEAR(s.y, H, 1e-6);
    EXPECT_NEAR(s.x, 0, 1e-6);
    // Depth limited to 20 x the eye height.
    const double fondo = vector2D::Distancia(dc().Esquinas_Visibles[0], dc().Esquinas_Visibles[3]);
    EXPECT_LE(fondo, std::max(dc().Ojo.z, 100.0) * 20 + 1e-6);
    TPuntoGrados g;
    TPuntoCoord objetivo;
    dc().Coord_Objetivo(objetivo);
    objetivo.Coord_a_Grados(g);
    EXPECT_TRUE(dc().Zona_Visible.Contains(g, 0));

    // A horizon below the screen (turned by a fixed view rectangle): the rows start 10 above the bottom.
    dc().Fila_Horizonte = H + 50;
    ASSERT_TRUE(dc().Calcula_Zona_Visible());
    ASSERT_TRUE(
        dc().Proy_a_Pantalla(vector3D(dc().Esquinas_Visibles[0].x, dc().Esquinas_Visibles[0].y, 0), s));
    EXPECT_GE(s.y, H - 10 - 1e-6);
    // Looking above the horizon everywhere: no ground.
    dc().Offset_Rotacion = 0;
    dc().Inclinacion = 1.39f;
    dc().Set_Pixel_Ancla(TPointIG(W / 2, H * 40));
    ASSERT_TRUE(dc().Recalcula_Matrices());
    dc().Fila_Horizonte = 0;
    EXPECT_FALSE(dc().Calcula_Zona_Visible());
}

TEST_F(VistaCoord, ZoomToARectangleFitsItWithAMargin) {
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    dc().Usa_Rect_Vista_Fijo = true;
    dc().Rect_Vista_Fijo = TRectIG(0, 0, 400, 300);
    // 2000 m x 1000 m around a UTM point.
    TProyeccion& u = Proy("0,UTM,31,N,");
    TPuntoCoord a, b;
    ASSERT_TRUE(u.Proy_a_Coord(430000, 4580000, a));
    ASSERT_TRUE(u.Proy_a_Coord(432000, 4581000, b));
    TRectCoord r;
    r.Set_Esquinas(a, b);
    dc().Zoom_A_Rect(r, true);
    EXPECT_NEAR(dc().Escala, 0.18f, 1e-4);
    TPuntoCoord centro;
    dc().Coord_Objetivo(centro);
    vector3D p;
    ASSERT_TRUE(dc().Coord_a_Proy(centro, p));
    // Within the stored positions' 2 cm steps of the corners and of the centre.
    EXPECT_NEAR(p.x, 431000, 0.1);
    EXPECT_NEAR(p.y, 4580500, 0.1);
    // Smaller than a metre both ways: nothing.
    dc().Escala = 3;
    r.Set_Esquinas(a, a);
    dc().Zoom_A_Rect(r, true);
    EXPECT_EQ(dc().Escala, 3.0f);
}

TEST_F(VistaCoord, SmoothCentringPansTheAnchorAndAnimatesTheZoom) {
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    Centra(dc(), 2.5, 41.4, 1.0f, 0, 0, 0);
    const TPointIG inicio = dc().Pixel_Ancla, destino(inicio.x + 300, inicio.y);
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 1.0f, nullptr, 1);
    EXPECT_TRUE(dc().Paneo_Activo);
    EXPECT_TRUE(dc().Animacion_En_Curso());
    EXPECT_EQ(dc().Pixel_Ancla, inicio);  // the pan starts where the anchor was
    Avanza(1500);
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 1.0f, nullptr, 1);
    EXPECT_NEAR(dc().Pixel_Ancla.x, inicio.x + 150, 1);  // 0.1 px/ms: half way after half the time
    Avanza(1600);
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 1.0f, nullptr, 1);
    EXPECT_EQ(dc().Pixel_Ancla, destino);  // a pan never lasts more than 3 s
    EXPECT_FALSE(dc().Paneo_Activo);
    // A new pan, then the anchor asked where it already is: the pan stops.
    dc().Centra_Suave(Coord(2.5, 41.4), inicio, 1.0f, nullptr, 1);
    EXPECT_TRUE(dc().Paneo_Activo);
    dc().Centra_Suave(Coord(2.5, 41.4), dc().Pixel_Ancla, 1.0f, nullptr, 1);
    EXPECT_FALSE(dc().Paneo_Activo);
    // Smooth panning off in the settings: straight to the pixel.
    Config()->Smooth_Camera_Pannings = false;
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 1.0f, nullptr, 1);
    EXPECT_EQ(dc().Pixel_Ancla, destino);
    EXPECT_FALSE(dc().Paneo_Activo);

    // Zoom animation: about e per second towards the target, then exactly the target.
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 4.0f, nullptr, 2);
    EXPECT_EQ(dc().Sentido_Zoom, 1);
    EXPECT_FLOAT_EQ(dc().Escala, 1.0f);
    Avanza(500);
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 4.0f, nullptr, 2);
    EXPECT_NEAR(dc().Escala, 1.5f, 1e-4);  // g = 1 + 500 x 0.001
    Avanza(2000);
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 4.0f, nullptr, 2);
    EXPECT_FLOAT_EQ(dc().Escala, 4.0f);
    EXPECT_EQ(dc().Sentido_Zoom, 0);
    EXPECT_FALSE(dc().Animacion_En_Curso());
    // A negative scale stops a running zoom animation and keeps the scale.
    dc().Centra_Suave(Coord(2.5, 41.4), destino, 1.0f, nullptr, 2);
    EXPECT_EQ(dc().Sentido_Zoom, -1);
    dc().Centra_Suave(Coord(2.5, 41.4), destino, -1.0f, nullptr, 2);
    EXPECT_EQ(dc().Sentido_Zoom, 0);
}

TEST_F(VistaCoord, PlacingTheCameraFromTwoCoordinates) {
    EXPECT_FALSE(dc().Set_Camara(1, Coord(2.5, 41.39), Coord(2.5, 41.4), 0, 0.8f));
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    TPuntoCoord ojo = Coord(2.5, 41.39);
    ojo.altura = 800;
    ASSERT_TRUE(dc().Set_Camara(1, ojo, Coord(2.5, 41.4), 0.1f, 0.8f));
    EXPECT_EQ(dc().Modo_3D(), 1);
    EXPECT_NEAR(dc().Escala, dc().Escala_De_Distancia(dc().Distancia), 1e-6);
    EXPECT_NEAR(vector3D::Distancia(dc().Ojo, dc().Objetivo), dc().Distancia, 1e-2);
    // The camera over relief stays 5 m above the ground under it.
    TAlturasFijas suelo(5000);
    dc().Servidor_Alturas = &suelo;
    dc().Set_Modo_3D(2);
    dc().Coloca_Camara();
    EXPECT_GT(suelo.consultas, 0);
    EXPECT_FLOAT_EQ(dc().Altura_Suelo, 5000);
    EXPECT_NEAR(dc().Ojo.z, 5005, 1e-3);
}

}  // namespace

namespace {

TEST_F(VistaCoord, TheRowScaleModelFollowsTheGroundDistanceOfAHundredPixels) {
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    Centra(dc(), 2.5, 41.4, 2.0f, 0.2f, 1.1f, 1);
    const int h0 = dc().Fila_Horizonte, yb = H, x0 = W / 2;
    ASSERT_GT(h0, 0);
    const auto escala_medida = [&](int fila) {
        TPuntoCoord a, b;
        EXPECT_TRUE(dc().Pixel_a_Coord(TPointIG(x0, fila), a));
        EXPECT_TRUE(dc().Pixel_a_Coord(TPointIG(x0 + 100, fila), b));
        return 100 / TPuntoCoord::Distancia(a, b, 1);
    };
    const double sb = escala_medida(yb), sh = escala_medida(h0);
    EXPECT_NEAR(dc().Escala_Fila(yb), sb, sb * 1e-5);
    EXPECT_NEAR(dc().Escala_Fila(h0), sh, sh * 1e-5);
    EXPECT_GT(sb, sh);  // nearer rows are larger
    // Steep enough for 20 fractional bits; the fixed twins agree with the floats.
    EXPECT_EQ(dc().Get_Bits_Escala_Fila(), dc().Pendiente_Escala_Fila < 0.001f ? 24 : 20);
    const int bits = dc().Get_Bits_Escala_Fila();
    EXPECT_NEAR(dc().Escala_Fila_Fija(500) / std::ldexp(1.0, bits), dc().Escala_Fila(500), 1e-3);
    // The scale at a coordinate is the model at its row; behind the camera there is none.
    TPuntoCoord c;
    ASSERT_TRUE(dc().Pixel_a_Coord(TPointIG(x0, 600), c));
    EXPECT_NEAR(dc().Escala_En_Coord(c), dc().Escala_Fila(600), 1e-2 * dc().Escala_Fila(600));
    EXPECT_EQ(dc().Escala_En_Coord(Coord(2.5, 40.0)), -1.0f);
    // In 2D one scale for every row: the geodesic one at the top row, which UTM's scale factor sets
    // apart from the view's.
    Centra(dc(), 2.5, 41.4, 2.0f, 0, 0, 0);
    EXPECT_NEAR(dc().Escala_Fila(300), escala_medida(0), 1e-4);
    EXPECT_EQ(dc().Escala_Fila(0), dc().Escala_Fila(700));
    EXPECT_GT(std::fabs(dc().Escala_Fila(0) - dc().Escala), 1e-5);
}

// A view below the screen's top (a page's map gadget under its toolbar) models its own rows: the
// model meets the measured scale at the view's bottom row and at the horizon.
TEST_F(VistaCoord, TheRowScaleModelOfAViewBelowTheScreensTopMeetsItsBottomRow) {
    dc().Set_Proyeccion(Proy("0,UTM,31,N,"));
    dc().Usa_Rect_Vista_Fijo = true;
    dc().Rect_Vista_Fijo = TRectIG(0, 36, 480, 512);
    Centra(dc(), 2.5, 41.4, 2.0f, 0.2f, 1.1f, 1);
    const int h0 = dc().Fila_Horizonte, yb = 512, x0 = 240;
    ASSERT_GT(h0, 36);
    ASSERT_LT(h0, yb);
    const auto escala_medida = [&](int fila) {
        TPuntoCoord a, b;
        EXPECT_TRUE(dc().Pixel_a_Coord(TPointIG(x0, fila), a));
        EXPECT_TRUE(dc().Pixel_a_Coord(TPointIG(x0 + 100, fila), b));
        return 100 / TPuntoCoord::Distancia(a, b, 1);
    };
    const double sb = escala_medida(yb), sh = escala_medida(h0);
    EXPECT_NEAR(dc().Escala_Fila(yb), sb, sb * 1e-4);
    EXPECT_NEAR(dc().Escala_Fila(h0), sh, sh * 1e-4);
}

}  // namespace
