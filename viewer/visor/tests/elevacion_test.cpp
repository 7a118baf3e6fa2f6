// The viewer's elevation service over a synthetic model: the grid of an elevation picture coarsened
// until its samples lie 5 world units apart, missing samples stored as 0 with a retry tick, packed
// grid points with their levels, heights at coordinates and the terrain under a screen point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/numeric/numeros.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/tests/gl_falso.h"
#include "maps/mapa/mapa.h"
#include "platform/draw/dibujo.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/relieve_prueba.h"

namespace {

class ElevacionTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1),
                  nullptr);
        ASSERT_NE(visor_->Dc_Pocket.Get_Proyeccion(), nullptr);
        visor_->Dc_Pocket.Actualiza_Matrices();
    }
    // Screen to world: metros metres per pixel from the view's target, y up.
    TMatriz3 Pantalla_A_Mundo(double metros) const {
        TMatriz3 m;
        m.m[0][0] = metros;
        m.m[1][1] = -metros;
        m.m[0][2] = visor_->Dc_Pocket.Objetivo.x;
        m.m[1][2] = visor_->Dc_Pocket.Objetivo.y;
        return m;
    }
};

// Three packed 12-bit values: x in the low 12 bits of the first two bytes, y above them.
void Empaqueta(uint8_t* p, int x, int y) {
    p[0] = static_cast<uint8_t>(x & 0xff);
    p[1] = static_cast<uint8_t>(((x >> 8) & 0x0f) | ((y & 0x0f) << 4));
    p[2] = static_cast<uint8_t>(y >> 4);
}

}  // namespace

TEST_F(ElevacionTest, WithoutAModelEveryQueryAnswersNoData) {
    TDibIG dib;
    int nivel = 0;
    uint32_t tick = 0;
    EXPECT_FALSE(visor_->Hay_Datos_Relieve());
    EXPECT_FALSE(visor_->Imagen_Relieve_Area(dib, Pantalla_A_Mundo(1), 64, 64, 16, 0, nivel, tick));
    uint8_t p[3];
    Empaqueta(p, 1, 1);
    int16_t h = 0;
    EXPECT_FALSE(
        visor_->Rejilla_Alturas(1, p, &h, TMatriz3(), 2, vector2D::XY(0, 0), vector2D::XY(1, 1), 0, tick));
    float a = 0;
    TPuntoCoord c;
    visor_->Dc_Pocket.Coord_Objetivo(c);
    EXPECT_FALSE(visor_->Altura_En(a, c));
    vector3D q = visor_->Dc_Pocket.Objetivo;
    EXPECT_FALSE(visor_->Punto3D_Con_Altura(q, 0));
    // Outside full 3D the screen point still converts, with the hub's altitude default.
    TPuntoCoord s;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(400, 240), s));
    EXPECT_FLOAT_EQ(s.altura, -10000.0f);
    EXPECT_NEAR(s.Lat_Grados(), c.Lat_Grados(), 0.001);
    // A model whose samples cannot be read is no model.
    TRelieveSintetico* r = Instala_Relieve(*hub_, visor_->Dc_Pocket, 300);
    r->con_datos = false;
    EXPECT_FALSE(visor_->Hay_Datos_Relieve());
    EXPECT_FALSE(visor_->Altura_En(a, c));
}

TEST_F(ElevacionTest, TheElevationPictureIsCoarsenedToSamplesFiveUnitsApart) {
    TRelieveSintetico* r = Instala_Relieve(*hub_, visor_->Dc_Pocket, 200);
    r->pendiente_x = 0.5;
    r->pendiente_y = -0.25;
    // 256 x 128 pixels in cells of 64: 64 x 32 samples before coarsening.
    struct Caso {
        double metros;
        int columnas, filas;
    };
    for (const Caso& k : {Caso{2.0, 64, 32}, Caso{1.0, 32, 16}, Caso{0.1, 4, 2}, Caso{0.001, 1, 1}}) {
        TDibIG dib;
        int nivel = 7;
        uint32_t tick = 1;
        const TMatriz3 m = Pantalla_A_Mundo(k.metros);
        r->niveles.clear();
        ASSERT_TRUE(visor_->Imagen_Relieve_Area(dib, m, 256, 128, 64, 0, nivel, tick)) << k.metros;
        EXPECT_EQ(dib.Width(), k.columnas + 1) << k.metros;
        EXPECT_EQ(dib.AHeight(), k.filas + 1) << k.metros;
        EXPECT_EQ(tick, 0u);
        // The level asked is handed to the model.
        ASSERT_FALSE(r->niveles.empty());
        EXPECT_EQ(r->niveles.front(), 7);
        // Each pixel is the model's height under its grid point.
        for (int i = 0; i <= k.filas; i += std::max(1, k.filas / 4)) {
            for (int j = 0; j <= k.columnas; j += std::max(1, k.columnas / 4)) {
                const double sx = 256.0 / k.columnas * j, sy = 128.0 / k.filas * i;
                const double dx = k.metros * sx, dy = -k.metros * sy;
                EXPECT_EQ(dib.GetPixelIndex(j, i), static_cast<uint32_t>(r->Plano(dx, dy)))
                    << k.metros << " " << j << " " << i;
            }
        }
    }
    // A cell cannot be zero pixels wide.
    TDibIG dib;
    int nivel = 0;
    uint32_t tick = 0;
    EXPECT_FALSE(visor_->Imagen_Relieve_Area(dib, Pantalla_A_Mundo(1), 256, 128, 0, 0, nivel, tick));
}

TEST_F(ElevacionTest, MissingSamplesGiveZeroAndARetryTick) {
    host_->Pon_Reloj(kHoraPrueba);
    TRelieveSintetico* r = Instala_Relieve(*hub_, visor_->Dc_Pocket, 50);
    r->pendiente_x = -1.0;  // negative heights to the east of 50 m
    const uint32_t ahora = GetTickCountAdv();
    TDibIG dib;
    int nivel = 0;
    uint32_t tick = 0;
    // Complete data with negative heights: stored as 0, no retry.
    ASSERT_TRUE(visor_->Imagen_Relieve_Area(dib, Pantalla_A_Mundo(2), 64, 64, 64, 0, nivel, tick));
    EXPECT_EQ(tick, 0u);
    EXPECT_EQ(dib.GetPixelIndex(dib.Width() - 1, 0), 0u);
    EXPECT_EQ(dib.GetPixelIndex(0, 0), 50u);
    // Samples still loading: a retry three seconds ahead.
    r->cargando_desde = 60;
    ASSERT_TRUE(visor_->Imagen_Relieve_Area(dib, Pantalla_A_Mundo(2), 64, 64, 64, 0, nivel, tick));
    EXPECT_EQ(tick, ahora + 3000);
    // Missing samples: 0 and the retry.
    r->pendiente_x = 1.0;
    r->cargando_desde = 1e12;
    r->falta_desde = 60;
    ASSERT_TRUE(visor_->Imagen_Relieve_Area(dib, Pantalla_A_Mundo(2), 64, 64, 64, 0, nivel, tick));
    EXPECT_EQ(tick, ahora + 3000);
    EXPECT_EQ(dib.GetPixelIndex(dib.Width() - 1, 0), 0u);
    EXPECT_EQ(dib.GetPixelIndex(1, 0), static_cast<uint32_t>(r->Plano(8, 0)));

    // A grid point without a sample: height 0 and a retry one second ahead.
    const int id = visor_->Dc_Pocket.Id_Proyeccion();
    uint8_t p[6];
    Empaqueta(p, 10, 0);
    Empaqueta(p + 3, 100, 0);
    int16_t h[2] = {0, 0};
    ASSERT_TRUE(visor_->Rejilla_Alturas(2, p, h, Pantalla_A_Mundo(1), id, vector2D::XY(0, 0),
                                        vector2D::XY(128, 128), 0, tick));
    EXPECT_EQ(h[0], static_cast<int16_t>(r->Plano(10, 0)));
    EXPECT_EQ(h[1], 0);
    EXPECT_EQ(tick, ahora + 1000);
    h[1] = 0;
    Empaqueta(p + 3, 20, 0);
    h[0] = 0;
    ASSERT_TRUE(visor_->Rejilla_Alturas(2, p, h, Pantalla_A_Mundo(1), id, vector2D::XY(0, 0),
                                        vector2D::XY(128, 128), 0, tick));
    EXPECT_EQ(tick, 0u);
}

TEST_F(ElevacionTest, PackedGridPointsTakeTheirHeightsAtTheShiftedLevel) {
    TRelieveSintetico* r = Instala_Relieve(*hub_, visor_->Dc_Pocket, 100);
    r->pendiente_x = 1.0;
    r->pendiente_y = 0.5;
    const int id = visor_->Dc_Pocket.Id_Proyeccion();
    // Points across the 12-bit range; the grid is in pixels of 0.25 m from the view's target.
    const int puntos[][2] = {{0, 0}, {1, 2}, {255, 256}, {4095, 4095}, {300, 17}};
    constexpr int n = 5;
    uint8_t p[3 * n];
    for (int k = 0; k < n; ++k) Empaqueta(p + 3 * k, puntos[k][0], puntos[k][1]);
    // Resolution 2 samples per metre; the level is 2 shifted by the shift, none beyond 31.
    struct Caso {
        int shift;
        int nivel;
    };
    for (const Caso& k : {Caso{0, 2}, Caso{3, 16}, Caso{30, std::numeric_limits<int>::max()}, Caso{32, 0},
                          Caso{40, 0}, Caso{-1, 0}}) {
        int16_t h[n] = {0, 0, 0, 0, 0};
        h[4] = 1234;  // already known: left alone
        uint32_t tick = 9;
        r->niveles.clear();
        ASSERT_TRUE(visor_->Rejilla_Alturas(n, p, h, Pantalla_A_Mundo(0.25), id, vector2D::XY(0, 0),
                                            vector2D::XY(4095, 4095), k.shift, tick))
            << k.shift;
        ASSERT_EQ(r->niveles.size(), 4u) << k.shift;
        for (int nivel : r->niveles) EXPECT_EQ(nivel, k.nivel) << k.shift;
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(h[j], static_cast<int16_t>(r->Plano(0.25 * puntos[j][0], -0.25 * puntos[j][1])))
                << k.shift << " " << j;
        EXPECT_EQ(h[4], 1234);
        EXPECT_EQ(tick, 0u);
    }
    // A projection id outside the stock cannot be mapped.
    int16_t h[n] = {};
    uint32_t tick = 0;
    EXPECT_FALSE(visor_->Rejilla_Alturas(n, p, h, Pantalla_A_Mundo(1), 0xfff0, vector2D::XY(0, 0),
                                         vector2D::XY(10, 10), 0, tick));
}

TEST_F(ElevacionTest, HeightsAtCoordinatesAndProjectedPoints) {
    TRelieveSintetico* r = Instala_Relieve(*hub_, visor_->Dc_Pocket, 812);
    r->pendiente_y = 0.1;
    IDC_ZazadoROR& dc = visor_->Dc_Pocket;
    TPuntoCoord c;
    dc.Proy_a_Coord_Vista(dc.Objetivo + vector3D(0, 100, 0), c);
    float a = 0;
    ASSERT_TRUE(visor_->Altura_En(a, c));
    EXPECT_FLOAT_EQ(a, 822.0f);
    EXPECT_FLOAT_EQ(hub_->Altura_Relieve(c), 822.0f);
    vector3D q = dc.Objetivo + vector3D(0, -200, 55);
    ASSERT_TRUE(visor_->Punto3D_Con_Altura(q, 0));
    EXPECT_DOUBLE_EQ(q.z, 792.0);
    // Outside the model's samples there is no height.
    r->falta_desde = -1;
    EXPECT_FALSE(visor_->Altura_En(a, c));
    EXPECT_FLOAT_EQ(hub_->Altura_Relieve(c), -9999.0f);
}

TEST_F(ElevacionTest, InFull3DAScreenPointMeetsTheTerrainOrTheSky) {
    IDC_ZazadoROR& dc = visor_->Dc_Pocket;
    Instala_Relieve(*hub_, dc, 120);
    dc.Set_Modo_3D(2);
    dc.Inclinacion = 1.3f;
    dc.Distancia = 3000;
    dc.Escala_Desde_Distancia();
    dc.Coloca_Camara();
    host_->Pinta();
    // Below the horizon: the terrain point, inside the visible area, at the model's height.
    TPuntoCoord c;
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(400, 400), c));
    EXPECT_NEAR(c.altura, 120.0f, 0.5f);
    TPuntoGrados g;
    ASSERT_TRUE(c.Coord_a_Grados(g));
    EXPECT_TRUE(dc.Zona_Visible.Contains(g, 0));
    // The hit lies on the pixel's line of sight: it projects back onto the pixel.
    vector3D v;
    ASSERT_TRUE(dc.Coord_a_Proy(c, v));
    vector2D s;
    ASSERT_TRUE(dc.Proy_a_Pantalla(v, s));
    EXPECT_NEAR(s.x, 400, 2.0);
    EXPECT_NEAR(s.y, 400, 2.0);
    // Above the horizon: the sky.
    EXPECT_FALSE(visor_->Pantalla_A_Coord(TPointIG(400, 2), c));
    // Outside full 3D the flat point with the hub's altitude.
    dc.Set_Modo_3D(1);
    ASSERT_TRUE(visor_->Pantalla_A_Coord(TPointIG(400, 400), c));
    EXPECT_FLOAT_EQ(c.altura, 120.0f);
}

// ---- relief mode on the recording OpenGL table ---------------------------------------------------

namespace {

// The vertices of the triangle strips drawn, as the recording table sees them.
struct TMallasGrabadas {
    const GLshort* vertices = nullptr;
    std::vector<std::vector<int>> tiras;  // x, y, z of each vertex
};
TMallasGrabadas g_mallas;

}  // namespace

TEST_F(ElevacionTest, ReliefModeDrawsTheMapOnTheModelsTerrain) {
    TRelieveSintetico* r = Instala_Relieve(*hub_, visor_->Dc_Pocket, 300);
    r->pendiente_x = 0.05;
    Reinicia_Estado_Texturas_GL();
    OpenGL_Inicia();
    {
        TFalsoGL falso;
        g_mallas = TMallasGrabadas();
        // The terrain meshes are the strips of 16-bit vertices.
        falso.tabla.glVertexPointer = [](GLint n, GLenum tipo, GLsizei, const void* p) {
            g_mallas.vertices = n == 3 && tipo == GL_SHORT ? static_cast<const GLshort*>(p) : nullptr;
        };
        falso.tabla.glDrawArrays = [](GLenum modo, GLint primero, GLsizei n) {
            if (modo != GL_TRIANGLE_STRIP || !g_mallas.vertices) return;
            g_mallas.tiras.emplace_back(g_mallas.vertices + 3 * primero,
                                        g_mallas.vertices + 3 * (primero + n));
        };
        IDC destino;
        destino.view_ancho = 400;
        destino.view_alto = 240;
        ASSERT_TRUE(destino.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
        DString error;
        ASSERT_TRUE(destino.BeginOpenGL("", error)) << error.c_str();
        destino.gl_activo = true;
        IDC_ZazadoROR& dc = visor_->Dc_Pocket;
        TMapa* mapa = hub_->mapSet.GetMapa(0);
        ASSERT_NE(mapa, nullptr);
        dc.Escala = static_cast<float>(mapa->Pixels_Por_Metro(0));
        dc.Distancia_Desde_Escala();
        dc.Lecturas_Completas = 1;
        Config()->Mode3Dbutton = 1;
        dc.Set_Modo_3D(1);
        dc.Inclinacion = 0.8f;
        visor_->Cambia_Modo_3D("");
        ASSERT_EQ(dc.Modo_3D(), 2);
        for (int i = 0; i < 2; ++i) visor_->RepintateI(destino, nullptr, false);
        destino.EndPaintDBuffer(nullptr);
        destino.Cerrar();
    }
    OpenGL_Libera();
    Reinicia_Estado_Texturas_GL();
    // The map's cells lie on the terrain: each strip climbs eastwards with the model's slope and
    // is level north to south; heights below 0 are drawn at 0.
    ASSERT_FALSE(g_mallas.tiras.empty());
    int maxima = 0;
    for (const std::vector<int>& t : g_mallas.tiras) {
        ASSERT_EQ(t.size() % 6, 0u);
        for (size_t i = 0; i + 5 < t.size(); i += 6) {
            EXPECT_EQ(t[i], t[i + 3]);      // the strip's two rows at one column
            EXPECT_EQ(t[i + 2], t[i + 5]);  // level along y
            EXPECT_GE(t[i + 2], 0);
            if (i + 8 < t.size()) {
                EXPECT_GE(t[i + 8], t[i + 2]);  // rising along x
            }
            maxima = std::max(maxima, t[i + 2]);
        }
    }
    EXPECT_GT(maxima, 300);
}
