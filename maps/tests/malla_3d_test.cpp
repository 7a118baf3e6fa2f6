// Textured 3D cells: on the recording OpenGL table the meshes of each render mode, the strip order of
// the view quadrants, the grid limit and the terrain's expiry; on Mesa's software renderer, headless,
// one textured cell read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/tests/gl_falso.h"
#include "graphics/tests/mesa_prueba.h"
#include "maps/raster/malla_3d.h"
#include "maps/raster/visor_base.h"
#include "maps/tests/prueba_mapas.h"
#include "platform/draw/superficie.h"
#include "settings/config/config.h"
#include "viewer/view/alt_server.h"

namespace {

class TFuente3D : public TVisorQuorvGPSFormat_BASE {
  public:
    void Cierra() override {}
    bool Abre(const char*, DString*, int, const char*) override { return false; }
};

// An elevation source with grids of a chosen size: height 10 x column + row.
class TAlturasPrueba : public TAltServer {
  public:
    bool Imagen_Relieve_Area(TDibIG&, const TMatriz3&, int, int, int, int, int&, uint32_t&) override {
        return false;
    }
    bool Hay_Datos_Relieve() override { return true; }
    bool Rejilla_Alturas(int, const uint8_t*, int16_t*, const TMatriz3&, int, const vector2D&,
                         const vector2D&, int, uint32_t&) override {
        return false;
    }
    bool Altura_En(float&, const TPuntoCoord&) override { return false; }
    bool Punto3D_Con_Altura(vector3D&, int) override { return false; }
    bool Pantalla_A_Coord(const TPointIG&, TPuntoCoord&) override { return false; }
    bool Alturas_Celda(TDibIG& rejilla, const TMatriz3&, int, int, int, int, uint32_t& e, int& s) override {
        ++consultas;
        if (columnas == 0 || !rejilla.Crea(columnas, -filas, 16)) return false;
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < columnas; ++c) rejilla.SetPixel(c, f, static_cast<uint32_t>(10 * c + f));
        e = expira;
        s = 7;
        return true;
    }
    int columnas = 3, filas = 3;
    uint32_t expira = 0;
    int consultas = 0;
};

// What the client arrays held at each draw.
struct TDibujo {
    GLenum modo = 0;
    std::vector<int> vertices;  // x, y, z
    bool coords = false;
    std::vector<int> colores;  // 4 bytes per vertex when the colour array was on
    std::vector<double> color;
};
struct TArrays {
    const GLshort* vertices = nullptr;
    const GLubyte* colores = nullptr;
    bool colores_on = false, coords_on = false;
    std::vector<double> color{1, 1, 1, 1};
    std::vector<TDibujo> dibujos;
};
TArrays g_a;

class Malla3DFalso : public ::testing::Test {
  protected:
    void SetUp() override {
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        Crea_Config();
        g_a = TArrays();
        TFuncionesGL& t = falso.tabla;
        t.glVertexPointer = [](GLint, GLenum, GLsizei, const void* p) {
            g_a.vertices = static_cast<const GLshort*>(p);
        };
        t.glColorPointer = [](GLint, GLenum, GLsizei, const void* p) {
            g_a.colores = static_cast<const GLubyte*>(p);
        };
        t.glEnableClientState = [](GLenum a) {
            if (a == GL_COLOR_ARRAY) g_a.colores_on = true;
            if (a == GL_TEXTURE_COORD_ARRAY) g_a.coords_on = true;
        };
        t.glDisableClientState = [](GLenum a) {
            if (a == GL_COLOR_ARRAY) g_a.colores_on = false;
            if (a == GL_TEXTURE_COORD_ARRAY) g_a.coords_on = false;
        };
        t.glColor4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { g_a.color = {r, g, b, a}; };
        t.glDrawArrays = [](GLenum m, GLint primero, GLsizei n) {
            TDibujo d;
            d.modo = m;
            d.coords = g_a.coords_on;
            d.color = g_a.color;
            for (int i = primero; i < primero + n; ++i) {
                for (int k = 0; k < 3; ++k) d.vertices.push_back(g_a.vertices[3 * i + k]);
                if (g_a.colores_on)
                    for (int k = 0; k < 4; ++k) d.colores.push_back(g_a.colores[4 * i + k]);
            }
            g_a.dibujos.push_back(std::move(d));
        };
        dc.view_ancho = 40;
        dc.view_alto = 30;
        ASSERT_TRUE(dc.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
        DString error;
        ASSERT_TRUE(dc.BeginOpenGL("", error)) << error.c_str();
        dc.gl_activo = true;
        ASSERT_TRUE(bitmap.Crea(32, -32, 16, 565));
        params.dc = &dc;
        params.mode3d = 2;
        params.alt_server = &alturas;
        g_a.dibujos.clear();
        falso.Limpia();
    }
    void TearDown() override {
        Set_Sombreado_Terreno(nullptr);
        dc.EndPaintDBuffer(nullptr);
        dc.Cerrar();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
        Libera_Config();
    }
    std::vector<TDibujo> De(GLenum modo) const {
        std::vector<TDibujo> r;
        for (const TDibujo& d : g_a.dibujos)
            if (d.modo == modo) r.push_back(d);
        return r;
    }
    bool Dibuja(int cuadrante = 0, int factor = 0) {
        params.view_quadrant = cuadrante;
        return Dibuja_Malla_Celda(celda, params, TRectIG(0, 0, 32, 32), &bitmap, nullptr, factor);
    }

    TFalsoGL falso;
    IDC dc;
    TFuente3D fuente;
    TCeldaRaster_BASE celda{&fuente, nullptr, 0, 0};
    TDibIG bitmap;
    TAlturasPrueba alturas;
    TParamsSubTDib params;
};

// Render modes: 0 textured surface, 3 wire grid alone, 4 plain surface and grid, 5 textured surface
// and grid. A 3 x 3 grid gives two strips of six vertices and three lines each way.
TEST_F(Malla3DFalso, RenderModes) {
    struct Caso {
        int modo;
        int tiras;
        bool textura;
        int lineas;
    };
    const TColorIG superficie(0x0000B4B4u);
    for (const Caso& k :
         {Caso{0, 2, true, 0}, Caso{3, 0, false, 6}, Caso{4, 2, false, 6}, Caso{5, 2, true, 6}}) {
        SCOPED_TRACE(k.modo);
        Config()->_3DRenderMode = k.modo;
        g_a.dibujos.clear();
        falso.Limpia();
        ASSERT_TRUE(Dibuja());
        const auto tiras = De(GL_TRIANGLE_STRIP);
        ASSERT_EQ(static_cast<int>(tiras.size()), k.tiras);
        for (const TDibujo& t : tiras) {
            ASSERT_EQ(t.vertices.size(), 18u);
            EXPECT_EQ(t.coords, k.textura);
            if (k.textura) {
                EXPECT_TRUE(t.colores.empty());  // no shading filter: unshaded
            } else {
                ASSERT_EQ(t.colores.size(), 24u);
                EXPECT_EQ(t.colores[0], superficie.Red());
                EXPECT_EQ(t.colores[1], superficie.Green());
                EXPECT_EQ(t.colores[2], superficie.Blue());
            }
        }
        EXPECT_EQ(falso.Cuenta("glBindTexture") > 0, k.textura);
        const auto lineas = De(GL_LINE_STRIP);
        ASSERT_EQ(static_cast<int>(lineas.size()), k.lineas);
        if (k.lineas) {
            // Rows first, the grid's first and last in light blue; then columns, edges light red.
            const auto gris = std::vector<double>{0x77 / 256.0, 0x77 / 256.0, 0x77 / 256.0, 0};
            EXPECT_NE(lineas[0].color, gris);
            EXPECT_NEAR(lineas[0].color[2], 255 / 256.0, 1e-6);
            EXPECT_EQ(lineas[1].color, gris);
            EXPECT_NEAR(lineas[2].color[2], 255 / 256.0, 1e-6);
            EXPECT_NEAR(lineas[3].color[0], 255 / 256.0, 1e-6);
            EXPECT_EQ(lineas[4].color, gris);
            EXPECT_NEAR(lineas[5].color[0], 255 / 256.0, 1e-6);
        }
        if (k.tiras) {
            // Always-pass depth while the cell draws, less-or-equal afterwards.
            const auto df = falso.De("glDepthFunc");
            ASSERT_GE(df.size(), 2u);
            EXPECT_EQ(df.front().args[0], GL_ALWAYS);
            EXPECT_EQ(df.back().args[0], GL_LEQUAL);
        }
        EXPECT_EQ(falso.Cuenta("glPushMatrix"), falso.Cuenta("glPopMatrix"));
    }
}

// The vertices: x = column x 16, y = row x 16 (a 32-pixel bitmap over a 3 x 3 grid), z the height.
// Quadrant 0 strips run along rows top to bottom, quadrant 2 reverses them; quadrants 1 and 3
// run along columns, 3 from the last column back.
TEST_F(Malla3DFalso, StripsFollowTheViewQuadrant) {
    struct Caso {
        int cuadrante;
        std::vector<int> primera;  // first two vertices of the first strip, then of the second
    };
    const std::vector<Caso> casos = {
        {0, {0, 0, 0, 0, 16, 1, 0, 16, 1, 0, 32, 2}},
        {2, {0, 16, 1, 0, 32, 2, 0, 0, 0, 0, 16, 1}},
        {1, {0, 0, 0, 16, 0, 10, 16, 0, 10, 32, 0, 20}},
        {3, {16, 0, 10, 32, 0, 20, 0, 0, 0, 16, 0, 10}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.cuadrante);
        g_a.dibujos.clear();
        ASSERT_TRUE(Dibuja(k.cuadrante));
        const auto tiras = De(GL_TRIANGLE_STRIP);
        ASSERT_EQ(tiras.size(), 2u);
        std::vector<int> visto(tiras[0].vertices.begin(), tiras[0].vertices.begin() + 6);
        visto.insert(visto.end(), tiras[1].vertices.begin(), tiras[1].vertices.begin() + 6);
        EXPECT_EQ(visto, k.primera);
    }
}

// A grid above 128 vertices in either direction draws nothing; without an elevation source the cell
// lies flat at its flat height as a 2 x 2 grid.
TEST_F(Malla3DFalso, GridLimitAndFlatCell) {
    alturas.columnas = 129;
    alturas.filas = 10;
    EXPECT_FALSE(Dibuja());
    EXPECT_TRUE(g_a.dibujos.empty());

    TCeldaRaster_BASE plana(&fuente, nullptr, 0, 0);
    plana.altura_plana = 250;
    params.alt_server = nullptr;
    ASSERT_TRUE(Dibuja_Malla_Celda(plana, params, TRectIG(0, 0, 32, 32), &bitmap, nullptr, 0));
    const auto tiras = De(GL_TRIANGLE_STRIP);
    ASSERT_EQ(tiras.size(), 1u);
    EXPECT_EQ(tiras[0].vertices, (std::vector<int>{0, 0, 250, 0, 32, 250, 32, 0, 250, 32, 32, 250}));

    // A coarser cell drawn for a finer one with factor 4 gets at least five vertices each way.
    g_a.dibujos.clear();
    ASSERT_TRUE(Dibuja_Malla_Celda(plana, params, TRectIG(0, 0, 32, 32), &bitmap, nullptr, 4));
    EXPECT_EQ(De(GL_TRIANGLE_STRIP).size(), 4u);
    EXPECT_FALSE(Dibuja(0, 128));
}

// Final heights (expiry 0) are not asked again until the bitmap's size changes; heights with an
// expiry are asked again once it has passed.
TEST_F(Malla3DFalso, TerrainExpiry) {
    TEntornoPrueba entorno;
    SetEntornoRaster(&entorno);
    ASSERT_TRUE(Dibuja());
    ASSERT_TRUE(Dibuja());
    EXPECT_EQ(alturas.consultas, 1);
    TDibIG otro;
    ASSERT_TRUE(otro.Crea(64, -64, 16, 565));
    ASSERT_TRUE(Dibuja_Malla_Celda(celda, params, TRectIG(0, 0, 64, 64), &otro, nullptr, 0));
    EXPECT_EQ(alturas.consultas, 2);

    alturas.expira = entorno.reloj.load() + 500;
    TCeldaRaster_BASE c2(&fuente, nullptr, 0, 0);
    ASSERT_TRUE(Dibuja_Malla_Celda(c2, params, TRectIG(0, 0, 32, 32), &bitmap, nullptr, 0));
    EXPECT_EQ(params.refresh, alturas.expira);
    ASSERT_TRUE(Dibuja_Malla_Celda(c2, params, TRectIG(0, 0, 32, 32), &bitmap, nullptr, 0));
    EXPECT_EQ(alturas.consultas, 3);
    entorno.reloj += 501;
    ASSERT_TRUE(Dibuja_Malla_Celda(c2, params, TRectIG(0, 0, 32, 32), &bitmap, nullptr, 0));
    EXPECT_EQ(alturas.consultas, 4);

    SetEntornoRaster(nullptr);
}

// With a shading filter the textured surface carries the grey of the shaded bitmap per vertex, and
// shading wanted with the shaded bitmap missing asks the final heights again.
TEST_F(Malla3DFalso, ShadedSurface) {
    Set_Sombreado_Terreno([](const TDibIG& a, TDibIG& d, int s) {
        if (!d.Crea(a.Width(), a.Height(), 16)) return false;
        for (int y = 0; y < a.AHeight(); ++y)
            for (int x = 0; x < a.Width(); ++x) d.SetPixel(x, y, static_cast<uint32_t>(0x100 + 20 * x + s));
        return true;
    });
    ASSERT_TRUE(Dibuja());
    ASSERT_NE(celda.textura_terreno, nullptr);
    const auto tiras = De(GL_TRIANGLE_STRIP);
    ASSERT_EQ(tiras.size(), 2u);
    ASSERT_EQ(tiras[0].colores.size(), 24u);
    EXPECT_EQ(tiras[0].colores[0], 7);   // column 0: 0x100 + 7, low byte
    EXPECT_EQ(tiras[0].colores[8], 27);  // column 1
    EXPECT_EQ(tiras[0].colores[9], 27);
    EXPECT_TRUE(tiras[0].coords);
    delete celda.textura_terreno;
    celda.textura_terreno = nullptr;
    ASSERT_TRUE(Dibuja());
    EXPECT_EQ(alturas.consultas, 2);
    ASSERT_TRUE(Dibuja());
    EXPECT_EQ(alturas.consultas, 2);
    // New relief settings: the old shading goes at once, heights and shading are made again.
    celda.Deja_Terreno();
    EXPECT_EQ(celda.textura_terreno, nullptr);
    ASSERT_TRUE(Dibuja());
    EXPECT_EQ(alturas.consultas, 3);
    EXPECT_NE(celda.textura_terreno, nullptr);
}

TEST_F(Malla3DFalso, NotOpenGLOrNoBitmap) {
    EXPECT_FALSE(Dibuja_Malla_Celda(celda, params, TRectIG(0, 0, 32, 32), nullptr, nullptr, 0));
    dc.gl_activo = false;
    EXPECT_FALSE(Dibuja());
    dc.gl_activo = true;
}

// One textured flat cell on Mesa: a 32 x 32 bitmap, left half red and right half blue, drawn over
// the whole 2D frame through a cell transform that scales it to the frame.
class Malla3DMesa : public TPruebaMesa {};

TEST_F(Malla3DMesa, TexturedCellReadBack) {
    Crea_Config();
    IDC dc;
    dc.view_ancho = 64;
    dc.view_alto = 48;
    ASSERT_TRUE(dc.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
    DString error;
    ASSERT_TRUE(dc.BeginOpenGL("", error)) << error.c_str();
    dc.gl_activo = true;
    dc.Clear(TColorIG(0, 0, 0));
    TFuente3D fuente;
    TCeldaRaster_BASE celda(&fuente, nullptr, 0, 0);
    TDibIG bitmap;
    ASSERT_TRUE(bitmap.Crea(32, -32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            bitmap.SetPixel(x, y, x < 16 ? TColorIG(255, 0, 0) : TColorIG(0, 0, 255), 255);
    TParamsSubTDib params;
    params.dc = &dc;
    params.mode3d = 2;
    TMatriz3 escala;
    escala.m[0][0] = 2.0;
    escala.m[1][1] = 1.5;
    ASSERT_TRUE(Dibuja_Malla_Celda(celda, params, TRectIG(0, 0, 32, 32), &bitmap, &escala, 0));
    dc.EndPaintDBuffer(nullptr);
    TDibIG out;
    ASSERT_TRUE(dc.SavePaintDBuffer(out, false));
    dc.Cerrar();
    Libera_Config();
    auto pixel = [&](int x, int y) {
        TColorIG p;
        p.Lee16bits_565(static_cast<uint16_t>(out.GetPixelIndex(x, y)));
        return p;
    };
    for (int y : {2, 24, 45}) {
        for (int x : {2, 20, 29}) {
            TColorIG p = pixel(x, y);
            EXPECT_GT(p.Red(), 200) << x << "," << y;
            EXPECT_LT(p.Blue(), 60) << x << "," << y;
        }
        for (int x : {35, 50, 61}) {
            TColorIG p = pixel(x, y);
            EXPECT_GT(p.Blue(), 200) << x << "," << y;
            EXPECT_LT(p.Red(), 60) << x << "," << y;
        }
    }
}

}  // namespace
