// Drawing operations of the OpenGL driver against the recording stand-in: the state each operation
// leaves behind and the vertex data it hands to GL; and the strip builder of thick lines.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/opengl/idc_opengl.h"
#include "graphics/tests/gl_falso.h"

namespace {

// What the client arrays held at the last draw call: vertices and colours as numbers.
struct TArraysVistos {
    // Borrowed pointer, not a copy: it is good only while the caller's array lives, so the numbers
    // are read during the draw call itself.
    const void* vertices = nullptr;
    GLint componentes = 0;
    GLenum tipo = 0;
    const void* colores = nullptr;
    bool colores_activos = false;
    // Each draw adds one flat list, for example 12 numbers for four corners of three components.
    // falso.Limpia() does not touch this struct, so tests that loop must clear the list
    // themselves.
    std::vector<std::vector<double>> dibujados;  // per draw: the vertex components
    std::vector<std::vector<int>> colores_dibujados;
};
// The replacement GL functions are lambdas without captures, stored as plain function pointers, so
// they can reach shared state only through a global. SetUp resets it for each test.
TArraysVistos g_vistos;

// Copies vertices primero to primero + n - 1 out of the recorded arrays. It has to run inside the
// draw call, before the caller's arrays go away. The stride is not recorded, so the data is read
// as tightly packed.
void Copia_Dibujo(int primero, int n) {
    std::vector<double> v;
    std::vector<int> c;
    for (int i = primero; i < primero + n; ++i) {
        for (int k = 0; k < g_vistos.componentes; ++k) {
            // With 3 components, vertex 2 starts at element 6 and ends at element 8.
            int j = i * g_vistos.componentes + k;
            v.push_back(g_vistos.tipo == GL_SHORT ? static_cast<const GLshort*>(g_vistos.vertices)[j]
                                                  : static_cast<const GLfloat*>(g_vistos.vertices)[j]);
        }
        // Colours are read as four unsigned bytes per vertex, and only while the colour array is
        // enabled.
        if (g_vistos.colores_activos && g_vistos.colores)
            for (int k = 0; k < 4; ++k) c.push_back(static_cast<const GLubyte*>(g_vistos.colores)[4 * i + k]);
    }
    // Both lists grow on every draw, even when the colours are empty, so entry i of one always
    // belongs to entry i of the other.
    g_vistos.dibujados.push_back(std::move(v));
    g_vistos.colores_dibujados.push_back(std::move(c));
}

// Runs a real IDCOpenGL against the fake function table. The overridden entries note the array
// pointers and copy the data at each draw, while falso.llamadas keeps the calls in order for
// Estado and the counts.
class DibujoGLFalso : public ::testing::Test {
  protected:
    void SetUp() override {
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        g_vistos = TArraysVistos();
        TFuncionesGL& t = falso.tabla;
        t.glVertexPointer = [](GLint c, GLenum tipo, GLsizei, const void* p) {
            FalsoGL().llamadas.push_back({"glVertexPointer", {double(c), double(tipo)}, {}});
            g_vistos.vertices = p;
            g_vistos.componentes = c;
            g_vistos.tipo = tipo;
        };
        // Keeps only the pointer and adds nothing to the call log, so falso.De("glColorPointer")
        // cannot be used to check it.
        t.glColorPointer = [](GLint, GLenum, GLsizei, const void* p) { g_vistos.colores = p; };
        t.glEnableClientState = [](GLenum a) {
            FalsoGL().llamadas.push_back({"glEnableClientState", {double(a)}, {}});
            if (a == GL_COLOR_ARRAY) g_vistos.colores_activos = true;
        };
        t.glDisableClientState = [](GLenum a) {
            FalsoGL().llamadas.push_back({"glDisableClientState", {double(a)}, {}});
            if (a == GL_COLOR_ARRAY) g_vistos.colores_activos = false;
        };
        t.glDrawArrays = [](GLenum m, GLint primero, GLsizei n) {
            FalsoGL().llamadas.push_back({"glDrawArrays", {double(m), double(primero), double(n)}, {}});
            Copia_Dibujo(primero, n);
        };
        // An indexed draw does not say how many vertices it uses, so the highest index decides:
        // indices up to 3 copy vertices 0 to 3. The copy is in array order, not in the order the
        // indices visit the corners.
        t.glDrawElements = [](GLenum m, GLsizei n, GLenum tipo, const void* i) {
            FalsoGL().llamadas.push_back({"glDrawElements", {double(m), double(n), double(tipo)}, {}});
            int mayor = 0;
            for (int k = 0; k < n; ++k) {
                // Any index type other than GL_UNSIGNED_BYTE is read as 16-bit.
                int v = tipo == GL_UNSIGNED_BYTE ? static_cast<const GLubyte*>(i)[k]
                                                 : static_cast<const GLushort*>(i)[k];
                mayor = v > mayor ? v : mayor;
            }
            Copia_Dibujo(0, mayor + 1);
        };
        DString error;
        ASSERT_TRUE(gl->SetDC(nullptr, -1, TColoresIG::F_White(), TRectIG(0, 0, 64, 48), 1024, error,
                              MODO_GL_PBUFFER, ""));
        // Drops the calls made while setting up, so a test counts only what its own operations
        // issue.
        falso.Limpia();
    }
    void TearDown() override {
        // The driver goes first, while the fake table it may call is still alive and before the
        // library is released.
        gl.reset();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
    }
    // Last enable or disable of a capability: 1 on, 0 off, -1 never touched.
    int Estado(const char* activa, const char* desactiva, GLenum cap) const {
        // The log is walked to the end and later calls overwrite earlier ones: an enable followed
        // by a disable gives 0. A test that expects 0 therefore also requires that the capability
        // was touched, since -1 would fail it.
        int r = -1;
        for (const TLlamadaGL& l : falso.llamadas)
            if (!l.args.empty() && l.args[0] == cap) {
                if (l.nombre == activa) r = 1;
                if (l.nombre == desactiva) r = 0;
            }
        return r;
    }
    // Declared before gl, so it is built first and destroyed last; the driver never outlives it.
    TFalsoGL falso;
    std::unique_ptr<IDCOpenGL> gl = std::make_unique<IDCOpenGL>();
};

TEST_F(DibujoGLFalso, TranslucentPixelCarriesItsAlphaAndLeavesNoBlendingOrColourArray) {
    gl->SetPixelAlpha(3, 4, TColorIG(10, 20, 30), 128);
    ASSERT_EQ(g_vistos.dibujados.size(), 1u);
    EXPECT_EQ(g_vistos.dibujados[0], (std::vector<double>{3, 4, 0}));
    EXPECT_EQ(g_vistos.colores_dibujados[0], (std::vector<int>{10, 20, 30, 128}));
    EXPECT_EQ(falso.De("glDrawArrays")[0].args[0], GL_POINTS);
    EXPECT_EQ(Estado("glEnable", "glDisable", GL_BLEND), 0);
    EXPECT_EQ(Estado("glEnableClientState", "glDisableClientState", GL_COLOR_ARRAY), 0);
}

TEST_F(DibujoGLFalso, DashedThinLineRunsThePatternOverTheManhattanLength) {
    gl->SetPen(TColorIG(200, 0, 0), 1, 2);
    const TPointIG p[3] = {TPointIG(0, 0), TPointIG(10, 0), TPointIG(16, 8)};
    gl->PolylineDIR(p, 3, nullptr);
    // The 16 x 1 alpha texture of the style, repeated, scaled by 16 texels.
    auto subidas = falso.De("glTexImage2D");
    ASSERT_EQ(subidas.size(), 1u);
    // The indices follow the parameters of glTexImage2D: 3 is the width, 4 the height and 6 the
    // pixel format.
    EXPECT_EQ(subidas[0].args[3], 16);
    EXPECT_EQ(subidas[0].args[4], 1);
    EXPECT_EQ(subidas[0].args[6], GL_ALPHA);
    bool repite = false;
    for (const TLlamadaGL& l : falso.De("glTexParameteri"))
        if (l.args[1] == GL_TEXTURE_WRAP_S && l.args[2] == GL_REPEAT) repite = true;
    EXPECT_TRUE(repite);
    auto dib = falso.De("glDrawArrays");
    ASSERT_EQ(dib.size(), 1u);
    EXPECT_EQ(dib[0].args, (std::vector<double>{GL_LINE_STRIP, 0, 3}));
    EXPECT_EQ(g_vistos.dibujados[0], (std::vector<double>{0, 0, 0, 10, 0, 0, 16, 8, 0}));
    // Everything put back: no texture, no blending, the pen's colour in force again.
    EXPECT_EQ(Estado("glEnable", "glDisable", GL_TEXTURE_2D), 0);
    EXPECT_EQ(Estado("glEnable", "glDisable", GL_BLEND), 0);
    auto colores = falso.De("glColor4f");
    ASSERT_FALSE(colores.empty());
    // The channel is divided by 256, not 255: 200 gives 0.78125 and not 0.7843, a difference the
    // tolerance of 1e-6 would catch.
    EXPECT_NEAR(colores.back().args[0], 200 / 256.0, 1e-6);
    EXPECT_EQ(colores.back().args[1], 0);
}

TEST_F(DibujoGLFalso, ThickLineIsOneStripWithPerVertexColoursAndThePenAlpha) {
    gl->SetPen(TColorIG(0, 0, 255, 100), 10, 0);
    const TPointIG p[2] = {TPointIG(10, 10), TPointIG(50, 10)};
    const TColorIG c[2] = {TColorIG(1, 2, 3), TColorIG(4, 5, 6)};
    gl->PolylineDIR(p, 2, c);
    auto dib = falso.De("glDrawArrays");
    ASSERT_EQ(dib.size(), 1u);
    // Six vertices: one for each cap and a pair at each of the two points. With width 10 the pairs
    // lie 5 above and below y = 10, and the caps reach 5 beyond the ends, to x = 5 and x = 55.
    EXPECT_EQ(dib[0].args, (std::vector<double>{GL_TRIANGLE_STRIP, 0, 6}));
    // Start cap, the two ends square at half the width, end cap.
    EXPECT_EQ(g_vistos.dibujados[0], (std::vector<double>{5, 10, 10, 5, 10, 15, 50, 5, 50, 15, 55, 10}));
    const auto& cs = g_vistos.colores_dibujados[0];
    // Six vertices of four bytes. Each cap takes the colour of the point it closes, and the alpha
    // is the pen's 100 rather than one from the colour array.
    ASSERT_EQ(cs.size(), 24u);
    EXPECT_EQ((std::vector<int>(cs.begin(), cs.begin() + 4)), (std::vector<int>{1, 2, 3, 100}));
    EXPECT_EQ((std::vector<int>(cs.end() - 4, cs.end())), (std::vector<int>{4, 5, 6, 100}));
    EXPECT_EQ(Estado("glEnable", "glDisable", GL_BLEND), 0);
    EXPECT_EQ(Estado("glEnableClientState", "glDisableClientState", GL_COLOR_ARRAY), 0);
}

TEST_F(DibujoGLFalso, FewerThanTwoPointsDrawNothing) {
    gl->SetPen(TColorIG(0, 0, 0), 9, 0);
    // A quarter of the width 9 is 2.25; the other two points lie 0 and 1 away from the first, so a
    // single point remains.
    const TPointIG p[3] = {TPointIG(5, 5), TPointIG(5, 5), TPointIG(6, 5)};
    gl->PolylineDIR(p, 1, nullptr);
    gl->PolylineDIR(p, 3, nullptr);  // the points after the first lie within a quarter of the width
    gl->Icono3D(vector3D(0, 0, 0), 0, 0, 1, 1, gl->textura_perfil, 0);
    EXPECT_EQ(falso.Cuenta("glDrawArrays"), 0);
    EXPECT_EQ(falso.Cuenta("glDrawElements"), 0);
    // No push at all shows that the sign call gave up before touching the matrix stack, not merely
    // before drawing.
    EXPECT_EQ(falso.Cuenta("glPushMatrix"), 0);
}

TEST_F(DibujoGLFalso, PolygonCacheSkipsTheConvexityTest) {
    // The corner (10, 5) is a notch: the outline turns one way at (20, 20) and the other way
    // there, so a fan would cover area outside it.
    const TPointIG concavo[5] = {TPointIG(0, 0), TPointIG(20, 0), TPointIG(20, 20), TPointIG(10, 5),
                                 TPointIG(0, 20)};
    // The first corner is given twice, to check that a duplicate neither spoils the convexity test
    // nor reaches GL.
    const TPointIG convexo[5] = {TPointIG(0, 0), TPointIG(0, 0), TPointIG(20, 0), TPointIG(20, 20),
                                 TPointIG(0, 20)};
    // 0 means not yet known; the call stores 1 for a convex outline and 2 for a concave one.
    uint8_t cache = 0;
    gl->AlphaBlend_Polygon(concavo, 5, nullptr, GL_SHORT, &cache);
    EXPECT_EQ(cache, 2);
    EXPECT_EQ(falso.De("glDrawArrays").back().args[0], GL_TRIANGLES);
    // The cache describes one outline, so it must go back to 0 before a different one is tested.
    cache = 0;
    gl->AlphaBlend_Polygon(convexo, 5, nullptr, GL_SHORT, &cache);
    EXPECT_EQ(cache, 1);
    // The repeated corner is gone: a fan of four.
    EXPECT_EQ(falso.De("glDrawArrays").back().args, (std::vector<double>{GL_TRIANGLE_FAN, 0, 4}));
    // A convex cache draws the fan at once, whatever the outline.
    gl->AlphaBlend_Polygon(concavo, 5, nullptr, GL_SHORT, &cache);
    // Five vertices although the outline is concave: the stored 1 is believed without a look at
    // the points. Callers must not keep it once the shape changes.
    EXPECT_EQ(falso.De("glDrawArrays").back().args, (std::vector<double>{GL_TRIANGLE_FAN, 0, 5}));
}

TEST_F(DibujoGLFalso, SphereAndConeMeshesWithBalancedMatrices) {
    gl->Esfera(vector3D(1, 2, 3), 2.0, TColorIG(100, 100, 100), 2, 2);
    EXPECT_EQ(falso.Cuenta("glDrawArrays"), 2 * 2 * 4 * 2);
    // Each draw is a patch of four corners with three components. They lie at distance 2 from the
    // origin because the mesh is built locally and the centre is applied by glTranslatef.
    for (const auto& v : g_vistos.dibujados) {
        ASSERT_EQ(v.size(), 12u);
        for (int q = 0; q < 4; ++q)
            EXPECT_NEAR(
                std::sqrt(v[3 * q] * v[3 * q] + v[3 * q + 1] * v[3 * q + 1] + v[3 * q + 2] * v[3 * q + 2]),
                2.0, 1e-5);
    }
    EXPECT_EQ(falso.De("glTranslatef").at(0).args, (std::vector<double>{1, 2, 3}));
    falso.Limpia();
    struct Caso {
        vector3D b;
        std::vector<double> giro;  // angle in degrees, axis
    };
    // The cone is built along +z and then turned towards its tip. For +x the axis is z cross x,
    // which is y. For -z that product vanishes, so a half turn about x is expected instead.
    const Caso casos[] = {{vector3D(0, 0, 5), {0, 1, 0, 0}},
                          {vector3D(0, 0, -5), {180, 1, 0, 0}},
                          {vector3D(5, 0, 0), {90, 0, 1, 0}}};
    for (const Caso& c : casos) {
        falso.Limpia();
        // Needed besides falso.Limpia(), as dibujados[0] below must be the first side of this cone
        // and not of the previous one.
        g_vistos.dibujados.clear();
        gl->Cono(vector3D(0, 0, 0), c.b, 1.0, 0.5, TColorIG(0, 200, 0), 2, nullptr);
        EXPECT_EQ(falso.Cuenta("glDrawArrays"), 16);
        auto r = falso.De("glRotatef");
        ASSERT_EQ(r.size(), 1u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[0].args[i], c.giro[i], 1e-4) << i;
        // Top circle at the height of the tip.
        EXPECT_NEAR(g_vistos.dibujados[0][8], 5.0, 1e-5);
        EXPECT_EQ(falso.Cuenta("glPushMatrix"), falso.Cuenta("glPopMatrix"));
    }
    // A textured cone wraps the picture's part of its texture once around; its use ends after.
    falso.Limpia();
    TTexturaIG t;
    t.tipo = 2;
    t.nombre = 9;
    t.ancho = 100;
    t.alto = 50;
    t.tam_textura = 128;
    t.escala = 1.0;
    gl->Cono(vector3D(0, 0, 0), vector3D(0, 0, 1), 1, 1, TColorIG(0, 0, 0), 2, &t);
    EXPECT_EQ(falso.Cuenta("glDrawArrays"), 16);
    // Argument 1 of glBindTexture is the texture name, here the record's own 9.
    EXPECT_EQ(falso.De("glBindTexture").at(0).args[1], 9);
    EXPECT_EQ(Estado("glEnable", "glDisable", GL_TEXTURE_2D), 0);
    EXPECT_EQ(Estado("glEnableClientState", "glDisableClientState", GL_TEXTURE_COORD_ARRAY), 0);
    // A record without a texture draws the plain sides.
    falso.Limpia();
    TTexturaIG sin;
    gl->Cono(vector3D(0, 0, 0), vector3D(0, 0, 1), 1, 1, TColorIG(0, 0, 0), 2, &sin);
    EXPECT_EQ(falso.Cuenta("glDrawArrays"), 16);
    EXPECT_EQ(falso.Cuenta("glBindTexture"), 0);
}

TEST_F(DibujoGLFalso, CornersAreShadedThroughTheInstalledLight) {
    // A simple light from straight above: a normal with z = 0.6 turns 200 into 120, and normals
    // pointing sideways or down give black. The clamp at 0 keeps the channels from going negative.
    struct TLuzArriba : ISombreadoGL {
        void Sombrea(TColorIG& c, const vector3D& n) const override {
            double f = n.z > 0 ? n.z : 0;
            c = TColorIG(static_cast<int>(c.Red() * f), static_cast<int>(c.Green() * f),
                         static_cast<int>(c.Blue() * f));
        }
    } luz;
    gl->sombreado = &luz;
    // A cone turned to lie along x: its normals leave the local frame turned too.
    gl->Cono(vector3D(0, 0, 0), vector3D(10, 0, 0), 1, 1, TColorIG(200, 200, 200), 2, nullptr);
    ASSERT_EQ(g_vistos.colores_dibujados.size(), 16u);
    // Sides facing up (around local angle pi/2 .. , which turns to +z) are lit, those below dark.
    int lit = 0, dark = 0;
    for (const auto& c : g_vistos.colores_dibujados) {
        // Four corners of four bytes; the first corner's red stands for the whole side. From 200,
        // more than 100 needs a normal with z above 0.5, that is, within 60 degrees of straight
        // up.
        ASSERT_EQ(c.size(), 16u);
        (c[0] > 100 ? lit : dark)++;
    }
    EXPECT_GT(lit, 4);
    EXPECT_GT(dark, 4);
    // The light is a local of this test, while the driver lives until TearDown, so the pointer
    // must not stay behind.
    gl->sombreado = nullptr;
}

TEST_F(DibujoGLFalso, BitmapQuadScalesByThePaddedSizeWhenPowersOfTwoAreForced) {
    TDibIG b;
    ASSERT_TRUE(b.Crea(20, 10, 16, 565));
    for (bool forzado : {false, true}) {
        Estado_Texturas_GL().forzar_potencias_2 = forzado;
        // Forgets the texture of the previous pass, so that the bitmap is not drawn with one made
        // under the other setting.
        b.textura = 0;
        falso.Limpia();
        ASSERT_TRUE(gl->StretchDIBits(TRectIG(0, 0, 40, 20), TRectIG(0, 0, 20, 10), b, nullptr));
        auto escalas = falso.De("glScalef");
        ASSERT_FALSE(escalas.empty());
        // The scale turns texel positions into the 0 to 1 range. Forced to powers of two, 20 x 10
        // is padded to 32 x 16, so texel 20 maps to 0.625 and the padding stays out of the
        // picture.
        EXPECT_NEAR(escalas.back().args[0], forzado ? 1.0 / 32 : 1.0 / 20, 1e-7);
        EXPECT_NEAR(escalas.back().args[1], forzado ? 1.0 / 16 : 1.0 / 10, 1e-7);
        auto el = falso.De("glDrawElements");
        ASSERT_EQ(el.size(), 1u);
        EXPECT_EQ(el[0].args[0], GL_TRIANGLE_STRIP);
        EXPECT_EQ(el[0].args[2], GL_UNSIGNED_SHORT);
        // The quad's corners, right-bottom first.
        ASSERT_EQ(g_vistos.dibujados.size(), 1u);
        EXPECT_EQ(g_vistos.dibujados[0], (std::vector<double>{40, 20, 0, 40, 0, 0, 0, 20, 0, 0, 0, 0}));
        // Keeps the check for exactly one draw valid in the second pass.
        g_vistos.dibujados.clear();
        EXPECT_EQ(Estado("glEnable", "glDisable", GL_TEXTURE_2D), 0);
    }
}

TEST_F(DibujoGLFalso, SignStandsOnAStemUnlessLaidDown) {
    TDibIG b;
    ASSERT_TRUE(b.Crea(20, 10, 16, 565));
    struct Caso {
        int flags;
        double inclinacion;
        bool tallo, tumbado;
        double centro_z, media_x;
    };
    // Flag 2 drops the stem, flag 4 widens the quad and flag 1 lays the sign down. The last row
    // shows that a low inclination lays it down without any flag.
    const Caso casos[] = {{0, 1.0, true, false, 16, 6},
                          {2, 1.0, false, false, 16, 6},
                          {4, 1.0, true, false, 16, 10},
                          {1, 1.0, false, true, 0, 6},
                          {0, 0.5, false, true, 0, 6}};
    for (const Caso& c : casos) {
        falso.Limpia();
        g_vistos.dibujados.clear();
        gl->Icono3D(vector3D(1, 2, 3), 2.0, M_PI / 2, c.inclinacion, 4.0, b, c.flags);
        EXPECT_EQ(falso.Cuenta("glDrawArrays"), c.tallo ? 1 : 0) << c.flags;
        auto giros = falso.De("glRotatef");
        // Both kinds turn once by the heading, pi/2 or 90 degrees; only a sign laid down gets a
        // second rotation for the tilt.
        ASSERT_EQ(giros.size(), c.tumbado ? 2u : 1u) << c.flags;
        EXPECT_NEAR(giros[0].args[0], 90, 1e-4);
        if (c.tumbado) {
            // The tilt is measured from the upright: 1.0 radian gives 57.3 - 90 = -32.7 degrees,
            // and 0.5 gives -61.4.
            EXPECT_NEAR(giros[1].args[0], c.inclinacion * 57.29578 - 90, 1e-3);
        }
        auto escala = falso.De("glScalef");
        ASSERT_FALSE(escala.empty());
        EXPECT_EQ(falso.Cuenta("glDrawElements"), 1);
        EXPECT_EQ(falso.Cuenta("glPushMatrix"), falso.Cuenta("glPopMatrix"));
        // The quad: half widths and its centre height.
        ASSERT_EQ(g_vistos.dibujados.size(), c.tallo ? 2u : 1u);
        // The stem, when there is one, is drawn before the quad, so the quad is the last entry in
        // either case.
        const std::vector<double>& v = g_vistos.dibujados.back();
        ASSERT_EQ(v.size(), 12u);
        // v[0] and v[3] are the x of the first two corners, a full width apart: 12 for a half
        // width of 6. v[2] and v[8] are the z of corners 0 and 2, whose mean is the centre height.
        EXPECT_NEAR(v[3] - v[0], 2 * c.media_x, 1e-5) << c.flags;
        EXPECT_NEAR((v[2] + v[8]) / 2, c.centro_z, 1e-5) << c.flags;
        EXPECT_EQ(Estado("glEnable", "glDisable", GL_TEXTURE_2D), 0);
    }
}

// ---- strip builder -----------------------------------------------------------------------------------

TEST(TiraPolilinea, JoinsAreMitredWhenOpenAndBevelledWhenSharp) {
    // The sums read along the strip: cap, pair at the start, join, pair at the end, cap. A mitred
    // join costs one pair, 8 vertices in all; a sharp turn takes six vertices instead, 12 in all,
    // because its mitre point would run far away.
    struct Caso {
        TPointIG p[3];
        int vertices;
    };
    const Caso casos[] = {
        {{TPointIG(0, 0), TPointIG(40, 0), TPointIG(80, 0)}, 1 + 2 + 2 + 2 + 1},   // straight
        {{TPointIG(0, 0), TPointIG(40, 0), TPointIG(80, 4)}, 1 + 2 + 2 + 2 + 1},   // nearly straight
        {{TPointIG(0, 0), TPointIG(40, 0), TPointIG(40, 40)}, 1 + 2 + 2 + 2 + 1},  // right angle
        {{TPointIG(0, 0), TPointIG(40, 0), TPointIG(0, 4)}, 1 + 2 + 6 + 2 + 1},    // U-turn
        {{TPointIG(0, 0), TPointIG(40, 0), TPointIG(0, -4)}, 1 + 2 + 6 + 2 + 1},   // U-turn the other way
    };
    for (const Caso& c : casos) {
        TTiraPolilinea t;
        ASSERT_TRUE(Tira_Polilinea(c.p, 3, 10, nullptr, 255, t));
        EXPECT_EQ(t.Cuenta(), c.vertices) << c.p[2].x << "," << c.p[2].y;
        // No vertex strays further from its point than the line's own length allows.
        for (int i = 0; i < t.Cuenta(); ++i) {
            double x = t.vertices[2 * i], y = t.vertices[2 * i + 1];
            // The points span 0 to 80 in x and up to 40 in y; the limits allow just over one
            // 40-long segment beyond that.
            EXPECT_GT(x, -41);
            EXPECT_LT(x, 121);
            EXPECT_LT(std::fabs(y), 81);
        }
    }
}

TEST(TiraPolilinea, MitreVerticesLieAtHalfTheWidthFromBothEdges) {
    // The segments lie on y = 0 and x = 40, so with a half width of 5 the mitre corners are (45,
    // -5) outside and (35, 5) inside.
    const TPointIG p[3] = {TPointIG(0, 0), TPointIG(40, 0), TPointIG(40, 40)};
    TTiraPolilinea t;
    // Vertex 0 is the cap and 1 and 2 the starting pair, so the join begins at vertex 3. At two
    // floats per vertex that is elements 6 to 9.
    ASSERT_TRUE(Tira_Polilinea(p, 3, 10, nullptr, 255, t));
    // The join's pair (vertices 3 and 4): the outer and inner mitre corners.
    std::vector<double> a{t.vertices[6], t.vertices[7]}, b{t.vertices[8], t.vertices[9]};
    for (const auto& q : {a, b}) {
        EXPECT_NEAR(std::fabs(q[1]), 5.0, 1e-4);       // off the first segment by half the width
        EXPECT_NEAR(std::fabs(q[0] - 40), 5.0, 1e-4);  // off the second one too
    }
    // The strip keeps its sides: right edges (-1) and left edges (1) alternate over the segments.
    EXPECT_EQ(t.lados, (std::vector<int8_t>{0, -1, 1, -1, 1, -1, 1, 0}));
}

}  // namespace
