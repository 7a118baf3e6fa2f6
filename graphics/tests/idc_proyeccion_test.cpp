// Homogeneous points of a perspective view: projection of segments and clipping of polylines that
// reach behind the viewer.
#include <gtest/gtest.h>

#include "graphics/dc/idc.h"
#include "graphics/dc/transformaciones.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace {

class IDCPerspectiva : public IDC {
  public:
    bool Vista_Perspectiva() override { return perspectiva; }
    bool perspectiva = true;
};

TEST(CortaHorizontal, MovesAlongTheLineOntoTheRow) {
    struct Caso {
        vector2D p, q;
        double limite;
        vector2D r;
    };
    const Caso casos[] = {
        {vector2D::XY(5, 10), vector2D::XY(5, 0), 20, vector2D::XY(5, 20)},    // vertical
        {vector2D::XY(3, 7), vector2D::XY(9, 7), 20, vector2D::XY(3, 7)},      // horizontal: stays
        {vector2D::XY(10, 10), vector2D::XY(0, 0), 20, vector2D::XY(20, 20)},  // beyond p
        {vector2D::XY(3, 10), vector2D::XY(0, 0), 5, vector2D::XY(1, 5)},      // 1.5 truncated
        {vector2D::XY(-3, 10), vector2D::XY(0, 0), 5, vector2D::XY(-1, 5)},    // towards zero
    };
    for (const Caso& c : casos) {
        vector2D p = c.p;
        Corta_Horizontal(p, c.q, c.limite);
        EXPECT_EQ(p.x, c.r.x) << c.p.x << "," << c.p.y;
        EXPECT_EQ(p.y, c.r.y) << c.p.x << "," << c.p.y;
    }
}

TEST(ProyectaSegmentoW, DividesByWAndBringsAnEndBehindTheViewerToTheBottom) {
    IDCPerspectiva dc;
    dc.SetViewSize(200, 100);
    TPointIG a, b;
    dc.perspectiva = false;
    ASSERT_TRUE(dc.Proyecta_Segmento_W(vector3D(1.7, 2.9, -5), vector3D(-3.5, 8, 0), a, b));
    EXPECT_EQ(a, TPointIG(1, 2));
    EXPECT_EQ(b, TPointIG(-3, 8));

    dc.perspectiva = true;
    ASSERT_TRUE(dc.Proyecta_Segmento_W(vector3D(4, 6, 2), vector3D(30, 12, 3), a, b));
    EXPECT_EQ(a, TPointIG(2, 3));
    EXPECT_EQ(b, TPointIG(10, 4));
    // The end at w = -1 projects to (-10, 20); the line from (2, 3) through it meets the bottom row
    // (100) at x = 2 - 97 * 12 / 17.
    ASSERT_TRUE(dc.Proyecta_Segmento_W(vector3D(4, 6, 2), vector3D(10, -20, -1), a, b));
    EXPECT_EQ(a, TPointIG(2, 3));
    EXPECT_EQ(b, TPointIG(-66, 100));
    // Both behind, or none in front.
    EXPECT_FALSE(dc.Proyecta_Segmento_W(vector3D(4, 6, -2), vector3D(1, 1, -1), a, b));
    EXPECT_FALSE(dc.Proyecta_Segmento_W(vector3D(4, 6, 0), vector3D(1, 1, -1), a, b));
    // An end at w = 0 lies at infinity along its (x, y): here straight down from the other end.
    ASSERT_TRUE(dc.Proyecta_Segmento_W(vector3D(4, 6, 2), vector3D(0, 5, 0), a, b));
    EXPECT_EQ(b, TPointIG(2, 100));
}

TEST(RecortaPuntosW, UnmarkedPointsGoOntoTheRowTowardsTheirMarkedNeighbours) {
    struct Caso {
        bool cerrado, inserta;
        std::vector<TPointIG> puntos;
        std::vector<uint8_t> marcas;
        int limite;
        std::vector<TPointIG> resultado;
    };
    const Caso casos[] = {
        // Two marked neighbours of an open polyline: the midpoint of the two crossings.
        {false,
         true,
         {TPointIG(0, 0), TPointIG(10, 10), TPointIG(20, 0)},
         {1, 0, 1},
         5,
         {TPointIG(0, 0), TPointIG(10, 5), TPointIG(20, 0)}},
        // One marked neighbour, then none; a marked point below the limit is unmarked first.
        {false,
         false,
         {TPointIG(0, 0), TPointIG(10, 10), TPointIG(20, 20), TPointIG(30, 50)},
         {1, 0, 0, 1},
         5,
         {TPointIG(0, 0), TPointIG(5, 5), TPointIG(20, 5), TPointIG(30, 5)}},
        // A closed outline gains the second crossing where allowed...
        {true,
         true,
         {TPointIG(0, 0), TPointIG(20, 0), TPointIG(10, 20)},
         {1, 1, 0},
         10,
         {TPointIG(0, 0), TPointIG(20, 0), TPointIG(15, 10), TPointIG(5, 10)}},
        // ...and takes their midpoint where not.
        {true,
         false,
         {TPointIG(0, 0), TPointIG(20, 0), TPointIG(10, 20)},
         {1, 1, 0},
         10,
         {TPointIG(0, 0), TPointIG(20, 0), TPointIG(10, 10)}},
    };
    for (const Caso& c : casos) {
        std::vector<TPointIG> p = c.puntos;
        std::vector<uint8_t> m = c.marcas;
        p.resize(p.size() + 1);
        m.resize(m.size() + 1);
        int n = static_cast<int>(c.puntos.size());
        Recorta_Puntos_W(n, c.limite, c.cerrado, p.data(), m.data(), c.inserta);
        p.resize(static_cast<size_t>(n));
        EXPECT_EQ(p, c.resultado) << c.cerrado << c.inserta;
    }
}

TEST(RecortaPuntosW, PolylineWInsertsOnlyWithRoomInTheBuffers) {
    IDCPerspectiva dc;
    TPointIG* p = dc.SetBufferPoints(3);
    uint8_t* m = dc.SetBufferAuxW(3);
    ASSERT_TRUE(p && m);
    const TPointIG t[3] = {TPointIG(0, 0), TPointIG(20, 0), TPointIG(10, 20)};
    for (int i = 0; i < 3; ++i) {
        p[i] = t[i];
        m[i] = i < 2;
    }
    int n = 3;
    dc.Polyline_W(n, 10, true);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(p[2], TPointIG(15, 10));
    EXPECT_EQ(p[3], TPointIG(5, 10));
}

}  // namespace

namespace {

// A map view whose scale grows to the right: 2 on the left half, 5 on the right.
class TVistaEscalada : public IDCvar {
  public:
    double Escala_Punto(const TPointIG& p) override { return p.x < 60 ? 2.0 : 5.0; }
};

// Pixels of the column that are not white.
int Tintados_Columna(IDC& dc, int x) {
    int n = 0;
    for (int y = 0; y < 80; ++y) n += (dc.GetPixel(TPointIG(x, y)).Palabra() & 0xF8FCF8u) != 0xF8FCF8u;
    return n;
}

TEST(PolylineTrapzPerspectiva, WidthsFollowTheViewsScaleWithAMinimum) {
    struct Caso {
        double factor;
        int minimo, izquierda, derecha;
    };
    const Caso casos[] = {{2.0, 3, 4, 10}, {0.5, 3, 3, 3}};
    for (const Caso& c : casos) {
        TVistaEscalada dc;
        TDibIGrasterizable dib;
        ASSERT_TRUE(dib.Crea(120, 80));
        dc.BeginPaint(dib);
        dc.SetBrush(TColoresIG::F_White());
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.Rectangle(TRectIG(0, 0, 120, 80));
        dc.SetPen(TColoresIG::F_Black(), 1, 0);
        const TPointIG p[2] = {TPointIG(10, 40), TPointIG(110, 40)};
        dc.PolylineTrapz_Perspectiva(p, 2, c.factor, c.minimo);
        // The rasteriser's trapezoids round their ends up: compare the two ends with each other.
        const int izquierda = Tintados_Columna(dc, 12), derecha = Tintados_Columna(dc, 108);
        EXPECT_NEAR(derecha - izquierda, c.derecha - c.izquierda, 2) << c.factor;
        EXPECT_GE(izquierda, c.minimo) << c.factor;
        dc.EndPaint();
    }
}

TEST(IDCvector2DTest, MoveAndLineToWorldPointsGoThroughTheConversion) {
    IDCgraficas dc;
    dc.Escala_X = 2;
    dc.Escala_Y = 1;
    dc.Offset_Y = 5;
    TDibIGrasterizable dib;
    ASSERT_TRUE(dib.Crea(120, 80));
    dc.BeginPaint(dib);
    dc.SetPen(TColoresIG::F_Black(), 1, 0);
    dc.MoveTo_V2D(5, 10);
    EXPECT_EQ(dc.punto_actual, TPointIG(10, 15));
    dc.LineTo_V2D(20, 10);
    EXPECT_EQ(dc.punto_actual, TPointIG(40, 15));
    EXPECT_EQ(dc.GetPixel(TPointIG(25, 15)).Palabra() & 0xF8FCF8u, 0u);
    dc.EndPaint();
}

}  // namespace
