// The gesture engine with recording hooks: pans, zoom boxes, page scrolls and the kinetic glide.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "platform/clock.h"
#include "settings/config/config.h"
#include "viewer/view/zoom_scrolls.h"

namespace {

// The test clock in milliseconds. It stands still until a test advances it, so the time between
// two gesture calls is exactly what the test adds.
uint64_t g_tick_zoom = 0;
uint64_t Tick_Zoom() {
    return g_tick_zoom;
}

// The hooks only record their arguments, so a test can check what the engine asked of the view
// without a map behind it. The client is 400 x 300, which gives the zoom box its 4:3 shape and the
// page scrolls their distances.
class TGestosPrueba : public TZoomScrolls {
  public:
    TGestosPrueba() { rect_cliente = TRectIG(0, 0, 400, 300); }
    void Desplaza_Vista(const vector2D& v, bool interactivo, const TOpcionesRepinta* o) override {
        desplazamientos.push_back(v);
        // Holds the flag of the latest scroll alone; a call without options counts as one that
        // repaints.
        sin_repintar = o && o->no_repintar;
        (void)interactivo;
    }
    void Mueve_Camara(const vector3D& v, bool, const TOpcionesRepinta*) override { camara.push_back(v); }
    void Rota_Vista(const vector2D& v, bool angulos) override {
        rotaciones.push_back(v);
        // A pointer gesture hands over pixels, so the flag for angles has to be false.
        EXPECT_FALSE(angulos);
    }
    void Fin_Desplazamiento(bool movido) override { fines.push_back(movido); }
    void Zoom_Factor(float f, const TOpcionesRepinta*) override { factores.push_back(f); }
    void Centra_En(const TPointIG& p, vector2D& objetivo) override {
        centros.push_back(p);
        // World and screen coincide in this class: here and in the two conversions below a world
        // coordinate is the pixel itself, so expected values can be read as pixels.
        objetivo = vector2D::XY(p.x, p.y);
    }
    bool Mundo_a_Pantalla(const vector2D& p, vector2D& out) override {
        out = p;
        return true;
    }
    bool Mundo_a_Pixel(const vector2D& p, TPointIG& out) override {
        out = TPointIG(static_cast<int>(p.x), static_cast<int>(p.y));
        return true;
    }
    void Caja_Zoom_Fin(bool r) override { cajas.push_back(r); }

    double Total_X() const {
        double s = 0;
        for (const vector2D& d : desplazamientos) s += d.x;
        return s;
    }

    std::vector<vector2D> desplazamientos, rotaciones;
    std::vector<vector3D> camara;
    std::vector<bool> fines, cajas;
    std::vector<float> factores;
    std::vector<TPointIG> centros;
    bool sin_repintar = false;
};

class Gestos : public ::testing::Test {
  protected:
    void SetUp() override {
        g_tick_zoom = 50000;
        plat::Set_Fuente_Tick(Tick_Zoom);
    }
    // The tick source is global; left installed, this frozen clock would also serve tests that run
    // later in the same process.
    void TearDown() override { plat::Set_Fuente_Tick(nullptr); }
    uint32_t Ahora() const { return static_cast<uint32_t>(g_tick_zoom); }
    TGestosPrueba z;
};

TEST_F(Gestos, PanningScrollsByEachMoveAndEndsOnRelease) {
    z.Pulsa(TPointIG(100, 100), 0);
    EXPECT_TRUE(z.Mueve(TPointIG(110, 95), true, 0, false, Ahora()));
    EXPECT_TRUE(z.Mueve(TPointIG(130, 95), true, 0, false, Ahora()));
    ASSERT_EQ(z.desplazamientos.size(), 2u);
    // Each scroll is the step since the previous move, 130 - 110 = 20, not the 30 pixels since the
    // press.
    EXPECT_EQ(z.desplazamientos[1].x, 20);
    // The accumulated scroll runs against the pointer (-10 - 20), while the drag rectangle goes
    // with it (10 + 20).
    EXPECT_EQ(z.scroll_acumulado.x, -30);
    EXPECT_EQ(z.rect_arrastre.left, 30);
    EXPECT_EQ(z.Offset_Arrastre().x, 30);
    // The second argument is the movement threshold in pixels. The answer tells whether a zoom box
    // was applied, so a pan answers false even though it moved.
    EXPECT_FALSE(z.Suelta(TPointIG(130, 95), 10, false));
    ASSERT_EQ(z.fines.size(), 1u);
    EXPECT_TRUE(z.fines[0]);
    // A release within the threshold did not move.
    z.Pulsa(TPointIG(10, 10), 0);
    z.Suelta(TPointIG(15, 12), 10, false);
    EXPECT_FALSE(z.fines.back());
}

TEST_F(Gestos, RotateAndTiltToolsTurnPointerMovesIntoViewChanges) {
    z.Pulsa(TPointIG(50, 50), HERRAMIENTA_ROTA);
    z.Mueve(TPointIG(80, 40), true, HERRAMIENTA_ROTA, false, Ahora());
    ASSERT_EQ(z.rotaciones.size(), 1u);
    // The raw pointer step goes through: 80 - 50 = 30 across and 40 - 50 = -10 down.
    EXPECT_EQ(z.rotaciones[0].x, 30);
    EXPECT_EQ(z.rotaciones[0].y, -10);
    z.Pulsa(TPointIG(50, 50), HERRAMIENTA_INCLINA);
    // The pointer goes 5 right and 20 down; the vertical part alone reaches the camera, with its
    // sign reversed.
    z.Mueve(TPointIG(55, 70), true, HERRAMIENTA_INCLINA, false, Ahora());
    ASSERT_EQ(z.camara.size(), 1u);
    EXPECT_EQ(z.camara[0].z, -20);  // the camera moves vertically
    EXPECT_EQ(z.camara[0].x, 0);
}

TEST_F(Gestos, AZoomBoxNeedsTwentyPixelsEachWay) {
    z.modo_configurado = HERRAMIENTA_CAJA_ZOOM;
    struct {
        TPointIG a, b;
        bool zoom;
    } casos[] = {{{10, 10}, {29, 50}, false}, {{10, 10}, {30, 30}, true}, {{100, 100}, {60, 70}, true}};
    for (const auto& c : casos) {
        // The recordings pile up between cases; without this the last check would see the factor
        // of an earlier box.
        z.factores.clear();
        z.Pulsa(c.a, 0);
        EXPECT_EQ(z.Suelta(c.b, 0, false), c.zoom);
        EXPECT_EQ(z.cajas.back(), c.zoom);
        EXPECT_EQ(z.factores.empty(), !c.zoom);
    }
    // The 20 x 20 box grew to the client's 4:3 shape, edges truncated: 6 to 33.
    z.Pulsa(TPointIG(10, 10), 0);
    z.Suelta(TPointIG(30, 30), 0, false);
    // A height of 20 at 4:3 needs a width of 26.67, from 6.67 to 33.33 around x = 20. Truncated,
    // that is 6 to 33, 27 pixels wide, hence the factor 400 / 27 and the centre (6 + 33) / 2 = 19.
    EXPECT_FLOAT_EQ(z.factores.back(), 400.0f / 27);
    EXPECT_EQ(z.centros.back().x, 19);
    EXPECT_EQ(z.centros.back().y, 20);
}

TEST_F(Gestos, PageScrollsMoveByAFractionOfTheClient) {
    struct {
        void (TZoomScrolls::*f)(float);
        float fraccion;
        double x, y;
    } casos[] = {{&TZoomScrolls::Pagina_Abajo, -1, 0, -75},
                 {&TZoomScrolls::Pagina_Arriba, 0.5f, 0, 150},
                 {&TZoomScrolls::Pagina_Derecha, 0.1f, -40, 0},
                 {&TZoomScrolls::Pagina_Izquierda, -2, 100, 0}};
    for (const auto& c : casos) {
        // The same object serves all four cases and its sums carry on, so each case is checked by
        // the difference it makes.
        const TRectIG antes = z.rect_arrastre;
        const vector2D acumulado = z.scroll_acumulado;
        (z.*c.f)(c.fraccion);
        EXPECT_EQ(z.desplazamientos.back().x, c.x);
        EXPECT_EQ(z.desplazamientos.back().y, c.y);
        EXPECT_TRUE(z.fines.back());
        // Like a pan, the drag-offset rectangle goes with the vector; the scroll sum against it.
        EXPECT_EQ(z.rect_arrastre.left - antes.left, static_cast<int>(c.x));
        EXPECT_EQ(z.rect_arrastre.top - antes.top, static_cast<int>(c.y));
        EXPECT_EQ(z.scroll_acumulado.x - acumulado.x, -c.x);
    }
}

TEST_F(Gestos, ZoomAboutAPointOrTheCentre) {
    z.Zoom_In(nullptr);
    ASSERT_EQ(z.factores.size(), 1u);
    EXPECT_FLOAT_EQ(z.factores[0], 1.25f);
    // About a point: the rectangle centred so that the point keeps its place.
    const TPointIG p(100, 75);
    // Halving the visible rectangle doubles the scale, 1 / 0.5 = 2. The point was 100 pixels left
    // of the centre at 200; from the new centre at 150 it is 50 away, and doubled that is 100
    // again.
    z.Zoom_Punto(0.5f, &p, true);
    ASSERT_EQ(z.factores.size(), 2u);
    EXPECT_FLOAT_EQ(z.factores[1], 2.0f);
    // Centre of the zoomed rectangle: p + (centre - p) * f = (150, 112).
    EXPECT_EQ(z.centros.back(), TPointIG(150, 112));
}

// Moves of a finger at a steady speed, sampled by the timer between moves.
void Arrastra(Gestos* g, TGestosPrueba& z, int pasos, int dx, uint32_t dt, TPointIG& p) {
    for (int i = 0; i < pasos; ++i) {
        // The clock moves first so that the pointer move and the timer step see the same tick. The
        // position is changed through the reference, so a later call continues where this one
        // stopped.
        g_tick_zoom += dt;
        p.x += dx;
        z.Mueve(p, true, 0, true, static_cast<uint32_t>(g_tick_zoom));
        z.Paso_Inercia(static_cast<uint32_t>(g_tick_zoom), 10);
    }
    (void)g;
}

TEST_F(Gestos, TheGlideFollowsTheFingerAndGoesOnAfterRelease) {
    TPointIG p(100, 100);
    z.Pulsa(p, 0);
    g_tick_zoom += 20;
    p.x += 4;
    // With inertial panning a move does not scroll by itself.
    EXPECT_FALSE(z.Mueve(p, true, 0, true, Ahora()));
    EXPECT_TRUE(z.desplazamientos.empty());
    EXPECT_TRUE(z.Inercia_En_Marcha());
    Arrastra(this, z, 8, 4, 20, p);  // 0.2 px/ms
    EXPECT_FALSE(z.desplazamientos.empty());
    EXPECT_TRUE(z.sin_repintar);  // glide steps leave the repaint to the timer
    // The finger makes 4 pixels every 20 ms, that is 0.2 px/ms; the tolerance leaves room for the
    // smoothing up to it.
    EXPECT_NEAR(z.rapidez, 0.2f, 0.05f);
    const double tras_arrastre = z.Total_X();
    EXPECT_GT(tras_arrastre, 0);
    EXPECT_FALSE(z.Suelta(p, 10, true));  // the glide goes on
    for (int i = 0; i < 10; ++i) {
        g_tick_zoom += 30;
        z.Paso_Inercia(Ahora(), 10);
    }
    EXPECT_GT(z.Total_X(), tras_arrastre);
    // Whether the glide has already ended after these 300 ms is left open. If it has, its end must
    // be reported as a movement.
    EXPECT_TRUE(z.fines.empty() || z.fines.back());
}

TEST_F(Gestos, AGlideIsCappedAndStopsWithinASecondOfItsLastStep) {
    TPointIG p(0, 100);
    z.Pulsa(p, 0);
    g_tick_zoom += 20;
    p.x += 30;
    z.Mueve(p, true, 0, true, Ahora());
    Arrastra(this, z, 5, 30, 20, p);  // 1.5 px/ms asked
    // 30 pixels in 20 ms would be 1.5 px/ms; the small margin only absorbs float rounding.
    EXPECT_LE(z.rapidez, 0.4f + 1e-6f);
    z.Suelta(p, 10, true);
    // Each step slows it; never faster than 0.4 px/ms.
    for (int i = 0; i < 200 && z.Inercia_En_Marcha(); ++i) {
        g_tick_zoom += 16;
        const size_t n = z.desplazamientos.size();
        z.Paso_Inercia(Ahora(), 10);
        // A step may scroll nothing, and then the last entry belongs to an earlier step, so the
        // speed is measured only when a new one was added.
        if (z.desplazamientos.size() > n) {
            EXPECT_LE(z.desplazamientos.back().x / 16, 0.4 + 1e-6);
        }
    }
    EXPECT_FALSE(z.Inercia_En_Marcha());
    ASSERT_FALSE(z.fines.empty());
    EXPECT_TRUE(z.fines.back());

    // A glide whose timer stalls for more than 1000 ms stops at the next step.
    z.Pulsa(p, 0);
    g_tick_zoom += 20;
    p.x += 5;
    z.Mueve(p, true, 0, true, Ahora());
    Arrastra(this, z, 3, 5, 20, p);
    z.Suelta(p, 1, true);
    const size_t n = z.desplazamientos.size();
    g_tick_zoom += 1001;
    z.Paso_Inercia(Ahora(), 10);
    EXPECT_FALSE(z.Inercia_En_Marcha());
    // The late step scrolls nothing at all; otherwise the view would jump by a whole second of
    // movement.
    EXPECT_EQ(z.desplazamientos.size(), n);
}

TEST_F(Gestos, ReversingTheFingerStopsTheGlideForTheRestOfTheGesture) {
    TPointIG p(100, 100);
    z.Pulsa(p, 0);
    g_tick_zoom += 20;
    p.x += 4;
    z.Mueve(p, true, 0, true, Ahora());
    Arrastra(this, z, 4, 4, 20, p);
    ASSERT_TRUE(z.Inercia_En_Marcha());
    // One step of -8 after four of +4 is the reversal.
    Arrastra(this, z, 1, -8, 20, p);
    EXPECT_FALSE(z.Inercia_En_Marcha());
    EXPECT_TRUE(z.inercia_deshabilitada);
    // Now moves pan directly, and the next press clears the block.
    const size_t n = z.desplazamientos.size();
    g_tick_zoom += 20;
    p.x -= 6;
    // The same call that answered false while gliding now answers true, because the move scrolls
    // the view itself.
    EXPECT_TRUE(z.Mueve(p, true, 0, true, Ahora()));
    EXPECT_EQ(z.desplazamientos.size(), n + 1);
    z.Pulsa(p, 0);
    EXPECT_FALSE(z.inercia_deshabilitada);
}

TEST_F(Gestos, TheZoomBoxIsDrawnOnlyWhileDraggingOne) {
    TDibIGrasterizable dib;
    ASSERT_TRUE(dib.Crea(100, 80));
    IDC dc;
    dc.BeginPaint(dib);
    dc.SetPen(TColorIG(0, 0, 0), 1, 0);
    dc.SetBrush(TColorIG(0, 0, 0));
    dc.Rectangle(TRectIG(0, 0, 100, 80));
    const TColorIG rojo(255, 0, 0);
    z.modo_configurado = HERRAMIENTA_CAJA_ZOOM;
    // The box and the pressed state are set directly, so the painting is tested without going
    // through a gesture.
    z.caja_zoom = TRectIG(10, 10, 50, 40);
    z.Pinta_Caja_Zoom(dc, rojo);  // not pressed: nothing
    // The mask drops the lowest 3, 2 and 3 bits of the channels, so a small loss of colour depth
    // in the bitmap does not matter. The pixel (10, 20) lies on the left edge of the box.
    EXPECT_EQ(dc.GetPixel(TPointIG(10, 20)).Palabra() & 0xF8FCF8u, 0u);
    z.pulsado = 1;
    z.Pinta_Caja_Zoom(dc, rojo);
    // A box of at least 20 x 20: a light-blue translucent fill and a 2-pixel outline.
    EXPECT_EQ(dc.GetPixel(TPointIG(10, 20)).Palabra() & 0xF8FCF8u, rojo.Palabra() & 0xF8FCF8u);
    const TColorIG dentro = dc.GetPixel(TPointIG(30, 25));
    EXPECT_GT(dentro.Blue() + dentro.Green() + dentro.Red(), 0);
    // Over the black ground the fill must show, yet stay far from the red of the outline.
    EXPECT_LT(dentro.Red(), 100);
    dc.EndPaint();
}

}  // namespace
