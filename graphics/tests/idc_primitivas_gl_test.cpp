// The drawing context's primitives while its OpenGL driver is active: on the recording stand-in
// they reach GL with the expected vertex data and leave the rasteriser's surface alone; on Mesa's
// software renderer, headless, they show in the frame read back (one step per channel).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "graphics/tests/gl_falso.h"
#include "graphics/tests/mesa_prueba.h"

namespace {

// What the client arrays held at each draw call.
struct TDibujoVisto {
    GLenum modo = 0;
    int componentes = 0;
    // Flattened, with componentes values for each vertex, in the order in which they are drawn.
    std::vector<double> vertices;
    std::vector<int> colores;  // 4 bytes per vertex when the colour array was on
    std::vector<double> color;  // the current colour (glColor4f) at the draw
};
// Client-array state as GL would hold it. The replaced table entries write it and Copia reads it
// at each draw. The pointers belong to the caller and may be dead once the draw returns, so the
// values are copied at that moment.
struct TArrays {
    const void* vertices = nullptr;
    GLint componentes = 0;
    GLenum tipo = 0;
    const void* colores = nullptr;
    bool colores_activos = false;
    // White and opaque, the current colour GL itself starts with.
    std::vector<double> color{1, 1, 1, 1};
    std::vector<TDibujoVisto> dibujos;
};
// Global because the table holds plain function pointers: the lambdas put there cannot capture the
// fixture.
TArrays g_arrays;

// Resolves each index to its values, so array and element draws end in the same form. Strides are
// not used; the arrays must be tightly packed, as shorts or else floats.
void Copia(GLenum modo, const std::vector<int>& indices) {
    TDibujoVisto d;
    d.modo = modo;
    d.componentes = g_arrays.componentes;
    d.color = g_arrays.color;
    for (int i : indices) {
        for (int k = 0; k < g_arrays.componentes; ++k) {
            // With 3 components, index 2 reads elements 6, 7 and 8.
            const int j = i * g_arrays.componentes + k;
            d.vertices.push_back(g_arrays.tipo == GL_SHORT ? static_cast<const GLshort*>(g_arrays.vertices)[j]
                                                           : static_cast<const GLfloat*>(g_arrays.vertices)[j]);
        }
        // Colours are copied just while their array is enabled; an empty list therefore tells that
        // the draw used the current colour.
        if (g_arrays.colores_activos && g_arrays.colores)
            for (int k = 0; k < 4; ++k) d.colores.push_back(static_cast<const GLubyte*>(g_arrays.colores)[4 * i + k]);
    }
    g_arrays.dibujos.push_back(std::move(d));
}

class PrimitivasGLFalso : public ::testing::Test {
  protected:
    static constexpr int W = 40, H = 30;
    static constexpr uint16_t kMarca = 0x1234;

    void SetUp() override {
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        g_arrays = TArrays();
        // These replacements do not pass the call on, so the swapped functions are missing from
        // falso's log.
        TFuncionesGL& t = falso.tabla;
        t.glVertexPointer = [](GLint c, GLenum tipo, GLsizei, const void* p) {
            g_arrays.vertices = p;
            g_arrays.componentes = c;
            g_arrays.tipo = tipo;
        };
        t.glColorPointer = [](GLint, GLenum, GLsizei, const void* p) { g_arrays.colores = p; };
        // Just the colour array's switch matters to Copia; the other client states are ignored.
        t.glEnableClientState = [](GLenum a) {
            if (a == GL_COLOR_ARRAY) g_arrays.colores_activos = true;
        };
        t.glDisableClientState = [](GLenum a) {
            if (a == GL_COLOR_ARRAY) g_arrays.colores_activos = false;
        };
        t.glColor4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { g_arrays.color = {r, g, b, a}; };
        // The range is written out as indices: first 2 and count 3 become 2, 3, 4.
        t.glDrawArrays = [](GLenum m, GLint primero, GLsizei n) {
            std::vector<int> i;
            for (int k = primero; k < primero + n; ++k) i.push_back(k);
            Copia(m, i);
        };
        t.glDrawElements = [](GLenum m, GLsizei n, GLenum tipo, const void* p) {
            std::vector<int> i;
            // Indices are read as bytes or, for any other type given, as 16-bit values.
            for (int k = 0; k < n; ++k)
                i.push_back(tipo == GL_UNSIGNED_BYTE ? static_cast<const GLubyte*>(p)[k]
                                                     : static_cast<const GLushort*>(p)[k]);
            Copia(m, i);
        };
        // The view size is set before the frame is begun, as that is the size the off-screen image
        // is wanted in.
        dc.view_ancho = W;
        dc.view_alto = H;
        ASSERT_TRUE(dc.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
        DString error;
        ASSERT_TRUE(dc.BeginOpenGL("", error)) << error.c_str();
        // The tests are about the primitives' OpenGL branch, so the flag is on before any of them
        // is called.
        dc.gl_activo = true;
        r = dc.GetRasterizer();
        ASSERT_NE(r, nullptr);  // the off-screen image keeps its rasteriser under the driver
        // The stride counts pixels, not bytes, and the row offset is formed in 64 bits.
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x) r->pixels[int64_t(y) * r->stride + x] = kMarca;
        // Whatever the set-up drew or called is dropped, so the indices and counts in the tests
        // start at their own first primitive.
        g_arrays.dibujos.clear();
        falso.Limpia();
    }
    void TearDown() override {
        // Nothing reached the rasteriser's surface while OpenGL was active.
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x)
                ASSERT_EQ(r->pixels[int64_t(y) * r->stride + x], kMarca) << x << "," << y;
        // Comes after the check above, because r belongs to dc and its pixels must still be there,
        // untouched by the end of the frame.
        dc.EndPaintDBuffer(nullptr);
        dc.Cerrar();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
    }
    // Last enable or disable of a capability: 1 on, 0 off, -1 never touched.
    int Estado(GLenum cap) const {
        int e = -1;
        // The whole log is walked, so the last matching call decides.
        for (const TLlamadaGL& l : falso.llamadas)
            if (!l.args.empty() && l.args[0] == cap) {
                if (l.nombre == "glEnable") e = 1;
                if (l.nombre == "glDisable") e = 0;
            }
        return e;
    }
    // The expected glColor4f values: channels over 256, with alpha given apart from the colour.
    // 200 gives 0.78125 and 255 gives 0.99609375, both exact in a float.
    static std::vector<double> Color(TColorIG c, int alpha) {
        return {c.Red() / 256.0, c.Green() / 256.0, c.Blue() / 256.0, alpha / 256.0};
    }

    TFalsoGL falso;
    IDC dc;
    TRasterizerKVX16s* r = nullptr;
};

TEST_F(PrimitivasGLFalso, LinesAndPixelsCarryTheirPointsAndThePenColour) {
    const TColorIG rojo(200, 0, 0), azul(0, 0, 200);
    dc.SetPen(rojo, 1, 0);
    dc.SetBrush(azul);  // selected after the pen: lines still draw in the pen's colour
    dc.MoveTo(2, 3);
    dc.LineTo(12, 7);
    dc.Line(vector2D::XY(1.5, 2.25), vector2D::XY(8.75, 9.5));
    dc.SetPixel(TPointIG(5, 6), TColorIG(1, 2, 3));
    dc.SetPixel(7, 8, TColorIG(10, 20, 30), 100);
    ASSERT_EQ(g_arrays.dibujos.size(), 4u);
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_LINES);
    EXPECT_EQ(g_arrays.dibujos[0].vertices, (std::vector<double>{2, 3, 0, 12, 7, 0}));
    EXPECT_EQ(g_arrays.dibujos[0].color, Color(rojo, 255));  // a pen's alpha byte 0 is opaque
    EXPECT_EQ(g_arrays.dibujos[1].vertices, (std::vector<double>{1.5, 2.25, 0, 8.75, 9.5, 0}));  // sub-pixel kept
    // The current point is whole: the end (8.75, 9.5) is cut to (8, 9), although the line itself
    // kept its fractions.
    EXPECT_EQ(dc.punto_actual, TPointIG(8, 9));
    EXPECT_EQ(g_arrays.dibujos[2].modo, GL_POINTS);
    EXPECT_EQ(g_arrays.dibujos[2].vertices, (std::vector<double>{5, 6, 0}));
    // A pixel's alpha byte goes out as it is, here 0, and that does no harm to the colour because
    // blending is off.
    EXPECT_EQ(g_arrays.dibujos[2].colores, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(g_arrays.dibujos[3].colores, (std::vector<int>{10, 20, 30, 100}));
    EXPECT_EQ(Estado(GL_BLEND), 0);
    // The rasteriser-only operations draw nothing here.
    dc.LineAlpha(0, 0, 10, 10, 128);
    dc.Elipse(TRectIG(0, 0, 10, 10), true);
    // Still the four draws from above: neither call added one.
    EXPECT_EQ(g_arrays.dibujos.size(), 4u);
}

TEST_F(PrimitivasGLFalso, PolylinesThinThickDashedAndSpecialStyles) {
    const TPointIG p[3] = {TPointIG(2, 2), TPointIG(20, 2), TPointIG(20, 20)};
    const TColorIG c[3] = {TColorIG(1, 0, 0), TColorIG(2, 0, 0), TColorIG(3, 0, 0)};
    dc.SetPen(TColorIG(0, 90, 0), 1, 0);
    dc.Polyline(p, 3, c, 1, false);  // colours go to the driver in one draw, not pen by pen
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_LINE_STRIP);
    EXPECT_EQ(g_arrays.dibujos[0].vertices, (std::vector<double>{2, 2, 0, 20, 2, 0, 20, 20, 0}));
    // Each colour was made with alpha 0 but goes out with 255, unlike the colours of SetPixel.
    EXPECT_EQ(g_arrays.dibujos[0].colores, (std::vector<int>{1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255}));

    g_arrays.dibujos.clear();
    // From a thin pen to width 10 the path changes from a GL line to a strip of triangles built on
    // the CPU.
    dc.SetPen(TColorIG(0, 90, 0), 10, 0);
    dc.Polyline(p, 3, nullptr, 10, false);
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_TRIANGLE_STRIP);
    EXPECT_EQ(g_arrays.dibujos[0].componentes, 2);
    TTiraPolilinea tira;
    // The expected strip comes from Tira_Polilinea itself, so this checks that its vertices reach
    // GL unaltered, not that their geometry is right.
    ASSERT_TRUE(Tira_Polilinea(p, 3, 10, nullptr, 255, tira));
    EXPECT_EQ(g_arrays.dibujos[0].vertices, std::vector<double>(tira.vertices.begin(), tira.vertices.end()));

    // A dashed pen: its pattern texture is made and bound.
    g_arrays.dibujos.clear();
    falso.Limpia();
    dc.SetPen(TColorIG(0, 90, 0), 1, 2);
    dc.Polyline(p, 2, nullptr, 1, false);
    EXPECT_EQ(falso.Cuenta("glTexImage2D"), 1);
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    // The dashes come from the texture, so the geometry remains one line strip.
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_LINE_STRIP);

    // Style 6 at width 10: the pen's line, then the brush's inner line of width 7, both thick strips.
    g_arrays.dibujos.clear();
    falso.Limpia();
    dc.SetBrush(TColorIG(250, 250, 0));
    dc.SetPen(TColorIG(0, 90, 0), 10, 6);
    dc.Polyline(p, 3, nullptr, 10, false);
    ASSERT_EQ(g_arrays.dibujos.size(), 2u);
    EXPECT_EQ(g_arrays.dibujos[1].modo, GL_TRIANGLE_STRIP);
    // glLineWidth was not replaced, so it is still in falso's log; the last entry belongs to the
    // inner line.
    auto anchos = falso.De("glLineWidth");
    ASSERT_FALSE(anchos.empty());
    EXPECT_EQ(anchos.back().args[0], 7);
    // The two passes must leave the chosen style selected for the next line.
    EXPECT_EQ(dc.estilo_linea_especial, 6);
}

TEST_F(PrimitivasGLFalso, FillsUseTheBrushColourAndBlendOnlyWhenTranslucent) {
    const TColorIG azul(0, 0, 200), rojo(200, 0, 0);
    dc.SetBrush(azul);
    dc.SetPen(rojo, 1, 0);  // selected last: fills still take the brush
    const TPointIG tri[3] = {TPointIG(1, 1), TPointIG(30, 1), TPointIG(1, 20)};
    EXPECT_TRUE(dc.Polygon(tri, 3, false));
    dc.Rectangle(TRectIG(2, 3, 12, 9));
    ASSERT_EQ(g_arrays.dibujos.size(), 2u);
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_TRIANGLE_FAN);
    EXPECT_EQ(g_arrays.dibujos[0].vertices, (std::vector<double>{1, 1, 0, 30, 1, 0, 1, 20, 0}));
    EXPECT_EQ(g_arrays.dibujos[0].color, Color(azul, 255));
    EXPECT_EQ(g_arrays.dibujos[1].modo, GL_TRIANGLE_FAN);
    // The four corners go round from the top left, and right and bottom are used as given, with no
    // pixel taken off.
    EXPECT_EQ(g_arrays.dibujos[1].vertices, (std::vector<double>{2, 3, 0, 12, 3, 0, 12, 9, 0, 2, 9, 0}));
    EXPECT_EQ(g_arrays.dibujos[1].color, Color(azul, 255));
    // -1 and not 0: opaque fills do not touch the blending state at all.
    EXPECT_EQ(Estado(GL_BLEND), -1);

    g_arrays.dibujos.clear();
    dc.RectangleA(TRectIG(0, 0, 4, 4), 128);
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    EXPECT_EQ(g_arrays.dibujos[0].color, Color(azul, 128));
    // Blending was switched for the translucent rectangle and is off again, so the next opaque
    // fill is not mixed with what lies below.
    EXPECT_EQ(Estado(GL_BLEND), 0);

    // A concave outline blended: the caller's cache learns it, blending is off again.
    g_arrays.dibujos.clear();
    falso.Limpia();
    // The fourth point, (10, 5), cuts a notch into the lower side, which makes the outline
    // concave; a single fan from its first corner could spill outside such a shape.
    const TPointIG concavo[5] = {TPointIG(0, 0), TPointIG(20, 0), TPointIG(20, 20), TPointIG(10, 5),
                                 TPointIG(0, 20)};
    // Starts at 0 and comes back as 2, which is passed in again with the opaque call below.
    uint8_t cache = 0;
    dc.AlphaBlend_Polygon_i(concavo, 5, 100, &cache);
    EXPECT_EQ(cache, 2);
    ASSERT_FALSE(g_arrays.dibujos.empty());
    EXPECT_EQ(g_arrays.dibujos[0].color, Color(azul, 100));
    // Blending is enabled once for the whole polygon, however many draws it is split into.
    EXPECT_EQ(falso.Cuenta("glEnable"), 1);
    EXPECT_EQ(Estado(GL_BLEND), 0);
    // Opaque: no blending at all.
    falso.Limpia();
    dc.AlphaBlend_Polygon_i(concavo, 5, 255, &cache);
    EXPECT_EQ(Estado(GL_BLEND), -1);
    // OpenGL has no multi-polygon fill.
    g_arrays.dibujos.clear();
    // Two triangles of three points each, valid input, so the empty result is due to the operation
    // and not to the data.
    const int cuentas[2] = {3, 3};
    const TPointIG dos[6] = {tri[0], tri[1], tri[2], tri[0], tri[1], tri[2]};
    dc.PolyPolygon(dos, cuentas, 2);
    dc.AlphaBlend_PolyPolygon_i(dos, cuentas, 2, 100);
    EXPECT_TRUE(g_arrays.dibujos.empty());
}

TEST_F(PrimitivasGLFalso, GradientCirclesAndArrows) {
    const TColorIG arriba(255, 0, 0), abajo(0, 0, 255);
    dc.RectangleGradient(TRectIG(0, 0, 10, 8), true, arriba, abajo);
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    EXPECT_EQ(g_arrays.dibujos[0].vertices, (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 8, 0, 0, 8, 0}));
    // The two top corners are red and the two bottom ones blue, and GL blends between them; the
    // alpha bytes stay 0.
    EXPECT_EQ(g_arrays.dibujos[0].colores, (std::vector<int>{255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0}));

    g_arrays.dibujos.clear();
    dc.SetPen(TColorIG(0, 0, 0), 1, 0);
    dc.Circle(20, 15, 10.0f);
    dc.CircleSolid(TPointIG(20, 15), 10.0f);
    ASSERT_EQ(g_arrays.dibujos.size(), 2u);
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_LINE_STRIP);
    // 17 points of three values each; along the strip they make 16 segments.
    EXPECT_EQ(g_arrays.dibujos[0].vertices.size(), 17u * 3);
    EXPECT_EQ(g_arrays.dibujos[1].modo, GL_TRIANGLE_FAN);
    EXPECT_EQ(g_arrays.dibujos[1].vertices.size(), 17u * 3);

    // The head grows with the driver's pixel scale.
    g_arrays.dibujos.clear();
    // Set after the earlier draws so that it affects the arrow alone: the head length of 5 becomes
    // 5 * 2 = 10.
    dc.GetOpenGL()->escala_pixel = 2.0;
    dc.Flecha(TPointIG(0, 10), TPointIG(30, 10), 5, 0, true, 0, -1, 0.5f);
    // The shaft is drawn first and the head second, as one triangle of 3 x 3 values with the tip
    // leading.
    ASSERT_EQ(g_arrays.dibujos.size(), 2u);
    const std::vector<double>& cabeza = g_arrays.dibujos[1].vertices;
    ASSERT_EQ(cabeza.size(), 9u);
    EXPECT_EQ(cabeza[0], 30);
    // 30 - 10 * cos(0.5) is about 21.2 and is cut to 21; with a scale of 1 it would be 25.
    EXPECT_EQ(cabeza[3], static_cast<int>(30 - 10 * std::cos(0.5f)));
}

TEST_F(PrimitivasGLFalso, BitmapsAsQuadsAndThroughTheIntegerMatrix) {
    TDibIG d;
    // The negative height makes the bitmap top-down, with its first row at the top.
    ASSERT_TRUE(d.Crea(16, -8, 16, 565));
    d.SetAllPixels(TColorIG(0, 255, 0));
    ASSERT_TRUE(dc.StretchDIBits(TRectIG(4, 5, 36, 21), TRectIG(0, 0, 16, 8), d, 0));
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_TRIANGLE_STRIP);
    // The strip runs right-bottom, right-top, left-bottom, left-top; the tests of cut sources
    // below use the same order.
    EXPECT_EQ(g_arrays.dibujos[0].vertices, (std::vector<double>{36, 21, 0, 36, 5, 0, 4, 21, 0, 4, 5, 0}));
    EXPECT_EQ(falso.Cuenta("glTexImage2D"), 1);

    // Through a fixed-point matrix: translation by (10, 4) at shift 16.
    g_arrays.dibujos.clear();
    TMatriz3Entera m;
    m.Identidad();
    // Elements 2 and 5 are the x and y translations. With 16 fractional bits, 10 is stored as 10
    // << 16, which is 655360.
    m.m[2] = 10 << 16;
    m.m[5] = 4 << 16;
    TAdvStetchDIBitsData o;
    o.flags = TAdvStetchDIBitsData::TRANSFORMADA;
    o.transformada_entera = &m;
    // The 1 x 1 destination has no say here: the matrix places the 16 x 8 source, from (10, 4) to
    // (26, 12).
    ASSERT_TRUE(dc.StretchDIBits_Adv(TRectIG(0, 0, 1, 1), TRectIG(0, 0, 16, 8), d, &o));
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    EXPECT_EQ(g_arrays.dibujos[0].modo, GL_TRIANGLES);
    // Corners (0,0), (0,8), (16,8), (16,0), none moved out (the bitmap ends there).
    EXPECT_EQ(g_arrays.dibujos[0].vertices,
              (std::vector<double>{10, 4, 0, 10, 12, 0, 26, 12, 0, 10, 4, 0, 26, 12, 0, 26, 4, 0}));

    // A colour mapping without a matrix lands the source on the destination.
    g_arrays.dibujos.clear();
    TAdvStetchDIBitsData mapa;
    mapa.flags = TAdvStetchDIBitsData::TRANSFORMADA;
    const int tabla = 0;
    // Passing a table sends the call down the mapped path, with no matrix set. The 16 x 8 source
    // is then scaled by 2 to fill (2, 2) to (34, 18), in the same corner order as above.
    mapa.mapa_colores = &tabla;
    ASSERT_TRUE(dc.StretchDIBits_Adv(TRectIG(2, 2, 34, 18), TRectIG(0, 0, 16, 8), d, &mapa));
    ASSERT_EQ(g_arrays.dibujos.size(), 1u);
    EXPECT_EQ(g_arrays.dibujos[0].vertices,
              (std::vector<double>{2, 2, 0, 2, 18, 0, 34, 18, 0, 2, 2, 0, 34, 18, 0, 34, 2, 0}));
}

TEST_F(PrimitivasGLFalso, AQuadSamplesOnlyTheBitmapItsSourceOverlaps) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(16, -8, 16, 565));
    d.SetAllPixels(TColorIG(0, 255, 0));
    struct Caso {
        TRectIG origen;
        bool dibuja;
        std::vector<double> vertices;  // right-bottom, right-top, left-bottom, left-top
    };
    // The destination is 32 x 16 for a 16 x 8 source, a scale of 2. In the first case 8 source
    // columns remain, so x runs from 4 to 4 + 16 = 20. In the second, 8 columns and 4 rows are cut
    // off, which moves the corner by (16, 8) from (4, 5) to (20, 13). The third begins at column
    // 16, where the bitmap ends.
    const Caso casos[] = {
        // Half the source past the right edge: the quad keeps the half that lies inside.
        {TRectIG(8, 0, 24, 8), true, {20, 21, 0, 20, 5, 0, 4, 21, 0, 4, 5, 0}},
        // Above and to the left: cut at the top left, the scale kept.
        {TRectIG(-8, -4, 8, 4), true, {36, 21, 0, 36, 13, 0, 20, 21, 0, 20, 13, 0}},
        // Wholly beyond the strip: nothing drawn.
        {TRectIG(16, 0, 32, 8), false, {}},
    };
    for (const Caso& c : casos) {
        g_arrays.dibujos.clear();
        // The return value tells whether anything was drawn, so a source wholly outside gives
        // false.
        EXPECT_EQ(dc.StretchDIBits(TRectIG(4, 5, 36, 21), c.origen, d, 0), c.dibuja);
        if (!c.dibuja) {
            EXPECT_TRUE(g_arrays.dibujos.empty());
            continue;
        }
        ASSERT_EQ(g_arrays.dibujos.size(), 1u);
        EXPECT_EQ(g_arrays.dibujos[0].vertices, c.vertices);
    }
    // A bitmap with no pixels draws nothing.
    TDibIG vacio;
    g_arrays.dibujos.clear();
    // An empty bitmap has no area to overlap, and both the plain and the transparent call return
    // false.
    EXPECT_FALSE(dc.StretchDIBits(TRectIG(4, 5, 36, 21), TRectIG(0, 0, 16, 8), vacio, 0));
    EXPECT_FALSE(dc.StretchDIBits_Transparent(TRectIG(4, 5, 36, 21), TRectIG(0, 0, 16, 8), vacio, nullptr));
    EXPECT_TRUE(g_arrays.dibujos.empty());
}

// A font of the driver that remembers what it was asked.
struct TFuentePrueba : IFuenteGL {
    // Static, because the test has no pointer to the font that the driver asks for. The lists
    // outlive each font and must be cleared before use.
    static inline std::vector<std::string> textos;
    static inline std::vector<TPointIG> puntos;
    static inline std::vector<uint32_t> colores;
    // Six pixels per character and a height of 10 make the sizes easy to follow: "abcd" measures
    // 24 x 10.
    TSizeIG GetTextExtent(const char* t) override { return TSizeIG(static_cast<int>(std::strlen(t)) * 6, 10); }
    void SetTextAlign(int) override {}
    void TextOut(int x, int y, const char* t, TColorIG c) override {
        textos.push_back(t);
        puntos.push_back(TPointIG(x, y));
        colores.push_back(c.Palabra());
    }
};
// A plain function, since its address is what gets registered. The font is allocated here and
// handed over to the caller.
IFuenteGL* Crea_Fuente_Prueba(const char*) { return new TFuentePrueba; }

TEST_F(PrimitivasGLFalso, TextGoesToTheDriversFontInTheTextColourAndKeepsTheLabelList) {
    // Registered before any text is measured or drawn, so the driver finds the factory at its
    // first request.
    SetCreaFuenteGL(&Crea_Fuente_Prueba);
    TFuentePrueba::textos.clear();
    TFuentePrueba::puntos.clear();
    TFuentePrueba::colores.clear();
    dc.SetTextColor(TColorIG(10, 20, 30));
    // A length of -1 measures up to the terminator: 4 * 6 = 24.
    const TSizeIG t = dc.GetTextExtent("abcd", -1, 0);
    EXPECT_EQ(t.width, 24);
    EXPECT_EQ(t.height, 10);
    dc.TextOut(5, 6, "abcd", 0);
    // Its box would run from (8, 8) to (20, 18), which overlaps the first label's (5, 6) to (29,
    // 16), so the text is dropped and not listed.
    dc.TextOut(8, 8, "xy", 0);  // collides with the first label
    // Hides the fixture's rasteriser pointer of the same name within this test.
    TRectIG r(20, 21, 40, 30);
    dc.DrawTextA("zz", r, 0, 0);
    // Taken back before the assertions, since a failed ASSERT leaves the test at once and the
    // factory would stay registered for later ones.
    SetCreaFuenteGL(nullptr);
    ASSERT_EQ(TFuentePrueba::textos, (std::vector<std::string>{"abcd", "zz"}));
    EXPECT_EQ(TFuentePrueba::puntos, (std::vector<TPointIG>{TPointIG(5, 6), TPointIG(20, 21)}));
    EXPECT_EQ(TFuentePrueba::colores[0], TColorIG(10, 20, 30).Palabra());
    // Just the first TextOut is listed: "xy" was rejected, and DrawTextA drew "zz" without adding
    // a label.
    ASSERT_EQ(dc.etiquetas.size(), 1u);
    EXPECT_EQ(dc.etiquetas[0], TRectIG(5, 6, 29, 16));
}

// ---- Mesa ---------------------------------------------------------------------------------------

::testing::AssertionResult Region_Es_GL(const TDibIG& d, int x0, int y0, int x1, int y1, TColorIG c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // A positive height means rows stored from the bottom up, so in a picture 48 rows
            // high, row 0 from the top is stored row 47.
            const int fila = d.Height() > 0 ? d.AHeight() - 1 - y : y;
            TColorIG p;
            p.Lee16bits_565(static_cast<uint16_t>(d.GetPixelIndex(x, fila)));
            // One step of a 5-bit channel is 256 / 32 = 8 and one of the 6-bit green is 256 / 64 =
            // 4.
            if (std::abs(p.Red() - c.Red()) > 8 || std::abs(p.Green() - c.Green()) > 4 ||
                std::abs(p.Blue() - c.Blue()) > 8)
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << p.Red() << ","
                                                     << p.Green() << "," << p.Blue();
        }
    return ::testing::AssertionSuccess();
}

class PrimitivasGLMesa : public TPruebaMesa {
  protected:
    void TearDown() override {
        // The drawing context holds a driver, so it is closed before the base class takes down
        // what that driver runs on.
        dc.Cerrar();
        TPruebaMesa::TearDown();
    }
    IDC dc;
};

TEST_F(PrimitivasGLMesa, FilledPolygonAndThickLineThroughTheContext) {
    const TColorIG fondo(255, 255, 255), azul(0, 0, 255), rojo(255, 0, 0);
    dc.view_ancho = 64;
    dc.view_alto = 48;
    ASSERT_TRUE(dc.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
    DString error;
    ASSERT_TRUE(dc.BeginOpenGL("", error)) << error.c_str();
    dc.gl_activo = true;
    // Called once the flag is set, so that the background is cleared through OpenGL and shows in
    // the frame read back.
    dc.Clear(fondo);
    dc.SetBrush(azul);
    dc.SetPen(rojo, 1, 0);
    const TPointIG cuadro[4] = {TPointIG(4, 4), TPointIG(28, 4), TPointIG(28, 24), TPointIG(4, 24)};
    dc.Polygon(cuadro, 4, false);
    dc.SetPen(rojo, 10, 0);
    const TPointIG linea[2] = {TPointIG(36, 30), TPointIG(60, 30)};
    dc.Polyline(linea, 2, nullptr, 10, false);
    // The frame is ended before it is saved, so the picture read is the finished one.
    dc.EndPaintDBuffer(nullptr);
    TDibIG out;
    ASSERT_TRUE(dc.SavePaintDBuffer(out, false));
    // The square covers 4 to 28 by 4 to 24; the region is one pixel smaller on each side, which
    // leaves edge rounding out of the check.
    EXPECT_TRUE(Region_Es_GL(out, 5, 5, 27, 23, azul));
    EXPECT_TRUE(Region_Es_GL(out, 37, 26, 59, 34, rojo));  // 10 wide about row 30, ends past by half
    EXPECT_TRUE(Region_Es_GL(out, 0, 0, 64, 3, fondo));
    EXPECT_TRUE(Region_Es_GL(out, 30, 0, 64, 24, fondo));
    // The line reaches down to about row 35, so starting at 37 leaves a margin before pure
    // background is expected.
    EXPECT_TRUE(Region_Es_GL(out, 0, 37, 64, 48, fondo));
}

}  // namespace
