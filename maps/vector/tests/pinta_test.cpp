// Painting of vector maps: road labels along their paths (with a font of fixed advances), cells on
// the RGB565 rasteriser (fills, lines, cell borders, tunnel mouths), the level choice of the map
// element and a damaged cell among good ones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/dustring.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_ig_mask.h"
#include "elements/campos/val_campo.h"
#include "elements/model/seleccion_elementos.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/etiquetas_vect.h"
#include "maps/vector/pinta_vect.h"
#include "maps/vector/tests/prueba_vector.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/opciones_repinta.h"

namespace {

// Every glyph 8 pixels wide, the text 10 high; the glyphs drawn are recorded with their pen.
class TFuenteFija : public TFuenteGlifos {
  public:
    struct TGlifo {
        char16_t c;
        double x, y, ux, uy;
    };
    TSizeIG Extension(const char16_t* t) override {
        int n = 0;
        while (t && t[n]) ++n;
        return TSizeIG(8 * n, 10);
    }
    int Dibuja_Glifo(IDC&, char16_t c, const TMatriz3& m) override {
        glifos->push_back({c, m.m[0][2], m.m[1][2], m.m[0][0], m.m[1][0]});
        return 8;
    }
    std::vector<TGlifo>* glifos = nullptr;
};

std::string Texto(const std::vector<TFuenteFija::TGlifo>& g) {
    std::string s;
    for (const auto& x : g) s += static_cast<char>(x.c);
    return s;
}

class Etiquetas : public ::testing::Test {
  protected:
    void SetUp() override {
        auto f = std::make_unique<TFuenteFija>();
        f->glifos = &glifos;
        Pon_Fuente_Etiquetas(std::move(f));
    }
    void TearDown() override { Libera_Fuente_Etiquetas(); }
    std::vector<TFuenteFija::TGlifo> glifos;
    IDC dc;
    TRectIG vista{0, 0, 800, 480};
};

TEST_F(Etiquetas, PiecesOfOneRoadJoinAndAnotherStartFlushesThem) {
    static const char pool[] = "Rue Grimaldi\0Other";
    const char* calle = pool;
    TEtiquetaRecorrido e;
    e.Vacia();
    const TPointIG a[2] = {{10, 100}, {60, 100}}, b[2] = {{60, 100}, {200, 100}}, c[2] = {{300, 300}, {400, 300}};
    e.Anyade_Tramo(dc, a, 2, calle, 9, vista, 0, 65001);
    e.Anyade_Tramo(dc, b, 2, calle, 9, vista, 0, 65001);
    EXPECT_EQ(e.Num_Puntos(), 3);
    EXPECT_TRUE(glifos.empty());
    // A piece that does not start where the path ends writes the path first.
    e.Anyade_Tramo(dc, c, 2, pool + 13, 9, vista, 0, 65001);
    EXPECT_EQ(Texto(glifos), "Rue Grimaldi");
    EXPECT_EQ(e.Num_Puntos(), 2);
    // Along the road, centred across it: the pen rides half the text height above the line.
    EXPECT_NEAR(glifos[0].y, 95, 1e-9);
    EXPECT_EQ(glifos[0].ux, 1.0);
}

TEST_F(Etiquetas, WrittenNameIsNotRepeatedOnlyItsMark) {
    static const char pool[] = "Avenue\0";
    TEtiquetaRecorrido e;
    e.Vacia();
    const TPointIG a[2] = {{10, 100}, {200, 100}}, b[2] = {{10, 200}, {200, 200}}, c[2] = {{10, 300}, {200, 300}};
    e.Anyade_Tramo(dc, a, 2, pool, 9, vista, 1, 65001);
    e.Anyade_Tramo(dc, b, 2, pool, 9, vista, 1, 65001);
    e.Anyade_Tramo(dc, c, 2, pool, 9, vista, 1, 65001);
    e.Pinta(dc, vista, 65001);
    EXPECT_EQ(Texto(glifos), "Avenue  >>>");
}

TEST_F(Etiquetas, OneWayDrawnRightToLeftTurnsItsMark) {
    static const char pool[] = "Quai\0";
    TEtiquetaRecorrido e;
    e.Vacia();
    const TPointIG a[3] = {{300, 50}, {200, 50}, {20, 50}};
    e.Anyade_Tramo(dc, a, 3, pool, 9, vista, 1, 65001);
    ASSERT_TRUE(e.Pinta(dc, vista, 65001));
    EXPECT_EQ(Texto(glifos), "Quai  <");
    // Written left to right from the western end.
    EXPECT_LT(glifos.front().x, glifos.back().x);
    EXPECT_LT(glifos.front().x, 40);
}

// A road whose path runs left to right as a whole, but whose piece in view runs down and to the
// left: the name on that piece reads up it, never upside down, and its one-way mark turns with it.
TEST_F(Etiquetas, APieceRunningRightToLeftIsReadTheRightWayUp) {
    static const char pool[] = "ABCD\0";
    struct Caso {
        const char* nombre;
        std::vector<TPointIG> puntos;
    };
    const Caso casos[] = {
        {"near vertical, then off the view to the east", {{300, 50}, {280, 400}, {900, 410}}},
        {"steep, then off the view to the east", {{300, 50}, {200, 300}, {900, 300}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        glifos.clear();
        TEtiquetaRecorrido e;
        e.Vacia();
        e.Anyade_Tramo(dc, c.puntos.data(), int(c.puntos.size()), pool, 8, vista, 1, 65001);
        ASSERT_TRUE(e.Pinta(dc, vista, 65001));
        ASSERT_EQ(Texto(glifos), "ABCD  <");
        for (const auto& g : glifos) {
            EXPECT_GE(g.ux, 0.0);
            EXPECT_LT(g.uy, 0.0);
        }
        // From the lower end upwards, each glyph one advance after the last (segment lengths are
        // whole pixels).
        EXPECT_GT(glifos.front().y, c.puntos[1].y - 20);
        for (size_t i = 1; i < glifos.size(); ++i)
            EXPECT_NEAR(std::hypot(glifos[i].x - glifos[i - 1].x, glifos[i].y - glifos[i - 1].y), 8, 0.05) << i;
    }
}

// A hairpin about as long as its name: read from either end part of the name would lie on the leg
// that runs back, upside down. The name takes a leg long enough for it, read the right way up, or
// is left out where neither leg is.
TEST_F(Etiquetas, ANameOnAHairpinReadsTheRightWayUpOrIsLeftOut) {
    static const char pool[] = "Rue du Lacet\0";  // 96 pixels
    struct Caso {
        const char* nombre;
        std::vector<TPointIG> puntos;
        bool escrita;
    };
    const Caso casos[] = {
        {"both legs shorter than the name", {{100, 100}, {160, 100}, {160, 116}, {100, 116}}, false},
        {"bent on the left, both legs short", {{170, 100}, {100, 100}, {100, 116}, {150, 116}}, false},
        {"bent on the left, the upper leg long enough", {{200, 100}, {100, 100}, {100, 116}, {150, 116}}, true},
        {"bent on the right, the lower leg long enough", {{100, 100}, {170, 100}, {170, 116}, {10, 116}}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        glifos.clear();
        TEtiquetaRecorrido e;
        e.Vacia();
        e.Anyade_Tramo(dc, c.puntos.data(), int(c.puntos.size()), pool, 8, vista, 0, 65001);
        EXPECT_EQ(e.Pinta(dc, vista, 65001), c.escrita);
        if (!c.escrita) {
            EXPECT_TRUE(glifos.empty()) << Texto(glifos);
            continue;
        }
        EXPECT_EQ(Texto(glifos), "Rue du Lacet");
        // No glyph runs right to left: each reads along the road or up it.
        for (const auto& g : glifos)
            EXPECT_GE(g.ux, 0.0) << "a glyph at " << g.x << "," << g.y << " along " << g.ux << "," << g.uy;
    }
}

TEST_F(Etiquetas, PathLimits) {
    static const char pool[] = "ABCD\0";  // 32 pixels, plus a width of 8: W = 40
    struct Caso {
        const char* nombre;
        std::vector<TPointIG> puntos;
        bool escrita;
        int glifos;
    };
    std::vector<TPointIG> largo;
    for (int i = 0; i < 41; ++i) largo.push_back(TPointIG(10 + 10 * i, 100));
    std::vector<TPointIG> cuarenta(largo.begin(), largo.begin() + 40);
    const Caso casos[] = {
        {"41 points write nothing", largo, false, 0},
        {"40 points write", cuarenta, true, 4},
        {"exactly as long as text and width", {{10, 100}, {50, 100}}, true, 4},
        {"one pixel short", {{10, 100}, {49, 100}}, false, 0},
        // The short first segment carries no glyph: all four go on the second.
        {"a segment under 6 pixels is skipped", {{10, 100}, {15, 100}, {115, 100}}, true, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        glifos.clear();
        TEtiquetaRecorrido e;
        e.Vacia();
        // Pieces of at most 20 points, each starting where the last ended.
        for (size_t i = 0; i + 1 < c.puntos.size();) {
            const size_t n = std::min<size_t>(20, c.puntos.size() - i);
            e.Anyade_Tramo(dc, c.puntos.data() + i, int(n), pool, 8, vista, 0, 65001);
            i += n - 1;
        }
        EXPECT_EQ(e.Pinta(dc, vista, 65001), c.escrita);
        ASSERT_EQ(int(glifos.size()), c.glifos);
        if (c.glifos && c.puntos.size() == 3) {
            EXPECT_GE(glifos[0].x, 15);
        }
    }
}

TEST_F(Etiquetas, ASegmentTooShortForAGlyphLeavesNoGap) {
    static const char pool[] = "ABCDEFGHIJ\0";
    struct Caso {
        const char* nombre;
        int fin_primero, fin_corto;  // x where the first segment and the short one end
    };
    const Caso casos[] = {
        {"the last glyph ends just past the first segment", 57, 62},
        {"the last glyph ends well past the short segment", 51, 54},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        glifos.clear();
        TEtiquetaRecorrido e;
        e.Vacia();
        const TPointIG a[4] = {{10, 100}, {c.fin_primero, 100}, {c.fin_corto, 100}, {200, 100}};
        e.Anyade_Tramo(dc, a, 4, pool, 0, vista, 0, 65001);
        ASSERT_TRUE(e.Pinta(dc, vista, 65001));
        ASSERT_EQ(Texto(glifos), "ABCDEFGHIJ");
        // Each glyph one advance after the last, one pixel more where a segment begins.
        for (size_t i = 1; i < glifos.size(); ++i) {
            const double d = glifos[i].x - glifos[i - 1].x;
            EXPECT_TRUE(d == 8 || d == 9) << i << ": " << d;
        }
    }
}

TEST_F(Etiquetas, GlyphsFollowEachSegment) {
    static const char pool[] = "ABCDEFGHIJKLMNOPQRSTUVWXY\0";
    TEtiquetaRecorrido e;
    e.Vacia();
    // East for 150 pixels, then south for 150: 200 pixels of text do not fit on one.
    const TPointIG a[3] = {{100, 100}, {250, 100}, {250, 250}};
    e.Anyade_Tramo(dc, a, 3, pool, 0, vista, 0, 65001);
    ASSERT_TRUE(e.Pinta(dc, vista, 65001));
    ASSERT_EQ(Texto(glifos), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    int este = 0, sur = 0;
    for (const auto& g : glifos) {
        if (g.ux == 1.0 && g.uy == 0.0) ++este;
        if (g.ux == 0.0 && g.uy == 1.0) ++sur;
    }
    EXPECT_GT(este, 0);
    EXPECT_GT(sur, 0);
    EXPECT_EQ(este + sur, 25);
    // The turn keeps the order: every southward glyph after every eastward one.
    EXPECT_EQ(glifos[size_t(este)].uy, 1.0);
}

// ---- cells on the rasteriser ------------------------------------------------------------------------

constexpr uint32_t kRojo = 0x0000C0u, kVerde = 0x00A000u, kAzul = 0xC00000u;

uint16_t C16(uint32_t c) { return TColorIG(c).Col16bits(); }

class PintaVector : public VectorPrueba {
  protected:
    // One level of 2 x 1 cells of 1 km from (500000, 4980000); the area layer 2 spans both cells,
    // the line layer 1 crosses the first one.
    static TMapaEscritura Mapa_Dos_Celdas() {
        TMapaEscritura m = Mapa_Basico();
        m.marco[2] = 502000, m.marco[3] = 4981000;
        m.capas = Seccion_Capas({1, 2, 3});
        m.niveles.clear();
        TNivelEscritura n;
        n.columnas = 2, n.filas = 1, n.umbral = 5;
        for (int c = 0; c < 2; ++c) {
            TCeldaEscritura celda;
            celda.esquinas[0] = 500000 + 1000.0 * c, celda.esquinas[1] = 4980000;
            celda.esquinas[2] = celda.esquinas[0] + 1000, celda.esquinas[3] = 4981000;
            TRegistroEscritura area;
            area.capa = 2;
            area.tipo = 3;
            // From grid 1000 to the cell's east (west in the second cell) border.
            if (c == 0)
                area.puntos = {{1000, 1000}, {4093, 1000}, {4093, 3000}, {1000, 3000}};
            else
                area.puntos = {{2, 1000}, {3000, 1000}, {3000, 3000}, {2, 3000}};
            celda.registros.push_back(area);
            if (c == 0) {
                TRegistroEscritura linea;
                linea.capa = 1;
                linea.puntos = {{200, 3600}, {3800, 3600}};
                linea.texto = "Main";
                celda.registros.push_back(linea);
            }
            n.celdas.push_back(Escribe_Celda(celda, Version_Celdas_De(m.version), m.tipo_celdas, 12));
        }
        m.niveles.push_back(n);
        return m;
    }
    static void Estilos(TMapaVectorialFast& v) {
        TCapaPolilineas* l = v.Capas_Mapa()->Busca_Capa_Id(1);
        TCapaPolilineas* a = v.Capas_Mapa()->Busca_Capa_Id(2);
        ASSERT_TRUE(l && a);
        l->dia.Color_Linea = TColorIG(kRojo);
        l->dia.Ancho_Pluma = 5;
        l->dia.Ancho_Metros = 0;
        a->dia.Color_Linea = TColorIG(kAzul);
        a->dia.Color_Relleno = TColorIG(kVerde);
        a->dia.Ancho_Pluma = 1;
        l->noche = l->dia;
        a->noche = a->dia;
    }
    // Map x, y of a grid point of a cell of the map above.
    static vector2D Mapa(int celda, double gx, double gy) {
        const double k = 1000.0 / (4093 - 2);
        return vector2D::XY(500000 + 1000.0 * celda + (gx - 2) * k, 4980000 + (gy - 2) * k);
    }
};

TEST_F(PintaVector, FillsLinesAndNoOutlineAlongTheCellBorder) {
    const std::string f = Escribe_Mapa_Prueba("dos_celdas.mpvf", Mapa_Dos_Celdas());
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Estilos(v);
    TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
    int32_t selector = -1;
    ASSERT_TRUE(v.Dibuja(p.v, selector));
    EXPECT_EQ(selector, -1);
    const auto en = [&](int c, double gx, double gy) {
        const vector2D m = Mapa(c, gx, gy);
        return p.En(m.x, m.y);
    };
    struct Caso {
        const char* que;
        TPointIG px;
        uint32_t color;
    };
    const Caso casos[] = {
        {"inside the area, first cell", en(0, 2500, 2000), kVerde},
        {"inside the area, second cell", en(1, 1500, 2000), kVerde},
        // The two halves meet at the border: a fill there, not the outline colour.
        {"on the shared cell border", en(1, 2, 2000), kVerde},
        {"the outline elsewhere", en(0, 1000, 2000), kAzul},
        {"the line", en(0, 2000, 3600), kRojo},
        {"outside everything", en(0, 500, 500), 0xFFFFFFu},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(p.Pixel(c.px.x, c.px.y), C16(c.color)) << c.px.x << "," << c.px.y;
    }
    // Two pixels either side of the border stay filled too.
    const TPointIG b = en(1, 2, 2000);
    for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(p.Pixel(b.x + dx, b.y), C16(kVerde)) << dx;
}

// In the perspective view a road of a ground width is drawn as trapezoids: wide near the viewer,
// narrower towards the horizon.
TEST_F(PintaVector, APerspectiveRoadNarrowsTowardsTheHorizon) {
    TMapaEscritura m = Mapa_Dos_Celdas();
    {
        TCeldaEscritura celda;
        celda.esquinas[0] = 500000, celda.esquinas[1] = 4980000;
        celda.esquinas[2] = 501000, celda.esquinas[3] = 4981000;
        TRegistroEscritura linea;
        linea.capa = 1;
        linea.puntos = {{2047, 2}, {2047, 4093}};  // south to north through the cell's middle
        celda.registros.push_back(linea);
        m.niveles[0].columnas = 1;
        m.niveles[0].celdas.clear();
        m.niveles[0].celdas.push_back(Escribe_Celda(celda, Version_Celdas_De(m.version), m.tipo_celdas, 12));
        m.marco[2] = 501000;
    }
    const std::string f = Escribe_Mapa_Prueba("perspectiva.mpvf", m);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Estilos(v);
    TCapaPolilineas* l = v.Capas_Mapa()->Busca_Capa_Id(1);
    l->dia.Ancho_Pluma = 1;
    l->dia.Ancho_Metros = 20;
    l->noche = l->dia;
    TVistaPrueba p(400, 300, 500500, 4980300, 0.5f);
    p.v.Set_Modo_3D(1);
    p.v.Inclinacion = 1.0f;
    ASSERT_TRUE(p.v.Recalcula_Matrices());
    int32_t selector = -1;
    ASSERT_TRUE(v.Dibuja(p.v, selector));
    // The road's red pixels on a row.
    const auto ancho = [&](int y) {
        int n = 0;
        for (int x = 0; x < 400; ++x) n += p.Pixel(x, y) == C16(kRojo);
        return n;
    };
    const int abajo = ancho(290), medio = ancho(200);
    EXPECT_GT(abajo, medio);
    EXPECT_GT(medio, 1);
}

// In the perspective view an area shows only where its layer does at the ground scale of one of
// its points' rows: a layer hidden beyond 1:x leaves its far areas out and keeps its near ones.
TEST_F(PintaVector, APerspectiveAreaShowsWhereItsLayerDoesAtItsRows) {
    TMapaEscritura m = Mapa_Dos_Celdas();
    {
        TCeldaEscritura celda;
        celda.esquinas[0] = 500000, celda.esquinas[1] = 4980000;
        celda.esquinas[2] = 501000, celda.esquinas[3] = 4981000;
        TRegistroEscritura cerca, lejos;
        cerca.capa = lejos.capa = 2;
        cerca.tipo = lejos.tipo = 3;
        // Nearer the eye (the frame's lower rows) and farther (towards the cell's far edge, about
        // row 170).
        cerca.puntos = {{1500, 2300}, {2600, 2300}, {2600, 2700}, {1500, 2700}};
        lejos.puntos = {{1500, 3400}, {2600, 3400}, {2600, 4000}, {1500, 4000}};
        celda.registros = {cerca, lejos};
        m.niveles[0].columnas = 1;
        m.niveles[0].celdas.clear();
        m.niveles[0].celdas.push_back(Escribe_Celda(celda, Version_Celdas_De(m.version), m.tipo_celdas, 12));
        m.marco[2] = 501000;
    }
    const std::string f = Escribe_Mapa_Prueba("perspectiva_areas.mpvf", m);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Estilos(v);
    TCapaPolilineas* a = v.Capas_Mapa()->Busca_Capa_Id(2);
    // The green pixels above and below row 232, between the two areas, for a largest scale of the
    // layer (metres per pixel, 0: any).
    const auto verdes = [&](float escala_max, int& arriba, int& abajo) {
        a->escala_max = escala_max;
        a->Recalcula_Escalas();
        TVistaPrueba p(400, 300, 500500, 4980300, 0.5f);
        p.v.Set_Modo_3D(1);
        p.v.Inclinacion = 1.0f;
        ASSERT_TRUE(p.v.Recalcula_Matrices());
        int32_t selector = -1;
        ASSERT_TRUE(v.Dibuja(p.v, selector));
        arriba = abajo = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (p.Pixel(x, y) == C16(kVerde)) ++(y < 232 ? arriba : abajo);
    };
    int arriba = 0, abajo = 0;
    verdes(0, arriba, abajo);

    ASSERT_GT(arriba, 20);
    ASSERT_GT(abajo, 20);
    // A limit between the scales of the rows of the two areas.
    TVistaPrueba p(400, 300, 500500, 4980300, 0.5f);
    p.v.Set_Modo_3D(1);
    p.v.Inclinacion = 1.0f;
    ASSERT_TRUE(p.v.Recalcula_Matrices());
    const TPointIG lejos = p.En(500500, 4980000 + 3400 * 1000.0 / 4091),
                   cerca = p.En(500500, 4980000 + 2700 * 1000.0 / 4091);
    ASSERT_LT(lejos.y, 232);
    ASSERT_GT(cerca.y, 232);
    // The nearest row of the far area and the farthest of the near one.
    const float zl = p.v.Escala_Fila(lejos.y), zc = p.v.Escala_Fila(cerca.y);
    ASSERT_GT(zc, zl);
    verdes(2.0f / (zl + zc), arriba, abajo);
    EXPECT_EQ(arriba, 0);
    EXPECT_GT(abajo, 20);
}

// A point layer's icon sized in metres on the ground: a square of that size in pixels when smaller
// than the picture, one light grey pixel at 6 pixels or less, nothing below 3; the picture's own
// size without a size or when the size is larger.
TEST_F(PintaVector, PointIconsSizedInMetres) {
    TMapaEscritura m = Mapa_Dos_Celdas();
    {
        TCeldaEscritura celda;
        celda.esquinas[0] = 500000, celda.esquinas[1] = 4980000;
        celda.esquinas[2] = 501000, celda.esquinas[3] = 4981000;
        TRegistroEscritura punto;
        punto.capa = 3;
        punto.tipo = 1;
        punto.puntos = {{2047, 2047}};
        celda.registros = {punto};
        m.niveles[0].columnas = 1;
        m.niveles[0].celdas.clear();
        m.niveles[0].celdas.push_back(Escribe_Celda(celda, Version_Celdas_De(m.version), m.tipo_celdas, 12));
        m.marco[2] = 501000;
    }
    const std::string f = Escribe_Mapa_Prueba("iconos_metros.mpvf", m);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    TCapaPolilineas* c = v.Capas_Mapa()->Busca_Capa_Id(3);
    ASSERT_NE(c, nullptr);
    TDibIGyMask icono;
    ASSERT_TRUE(icono.Crea(16, 16, 16, false));
    icono.Dib().SetAllPixels(TColorIG(0u));
    c->icono_dia = c->icono_noche = &icono;
    const vector2D centro = Mapa(0, 2047, 2047);
    struct Caso {
        int16_t metros;  // at 0.25 pixels per metre
        int negros;
        bool punto_gris;
    };
    const Caso casos[] = {
        {0, 256, false}, {10, 0, false}, {20, 0, true}, {40, 100, false}, {400, 256, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.metros);
        c->atributo_1121 = k.metros;
        TVistaPrueba p(200, 200, centro.x, centro.y, 0.25f);
        int32_t selector = -1;
        ASSERT_TRUE(v.Dibuja(p.v, selector));
        const TPointIG q = p.En(centro.x, centro.y);
        int negros = 0;
        for (int y = q.y - 20; y < q.y + 20; ++y)
            for (int x = q.x - 20; x < q.x + 20; ++x) negros += p.Pixel(x, y) == 0;
        EXPECT_EQ(negros, k.negros);
        EXPECT_EQ(p.Pixel(q.x, q.y) == TColoresIG::F_LtGray().Col16bits(), k.punto_gris);
    }
    c->icono_dia = c->icono_noche = nullptr;
}

TEST_F(PintaVector, FillStylesSolidHollowAndHatched) {
    const std::string f = Escribe_Mapa_Prueba("dos_celdas_trama.mpvf", Mapa_Dos_Celdas());
    struct Caso {
        const char* que;
        int8_t estilo;
        uint32_t linea;    // the outline colour (the fill is green)
        int filas_verdes;  // of 16 rows inside the area
        uint32_t borde;    // the pixel on the outline
    };
    const Caso casos[] = {
        {"unset: solid", -1, kAzul, 16, kAzul},
        {"solid", 0, kAzul, 16, kAzul},
        {"bit 7: no pattern", int8_t(0x80), kAzul, 16, kAzul},
        {"hollow: the outline alone", 1, kAzul, 0, kAzul},
        {"horizontal hatch: one row in eight", 2, kAzul, 2, kAzul},
        // A pattern keeps the outline even in the fill's colour, or nothing would show.
        {"hollow in the fill's colour", 1, kVerde, 0, kVerde},
        {"hatched in the fill's colour", 2, kVerde, 2, kVerde},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
        Estilos(v);
        TCapaPolilineas* a = v.Capas_Mapa()->Busca_Capa_Id(2);
        a->dia.Estilo_Relleno = c.estilo;
        a->dia.Color_Linea = TColorIG(c.linea);
        a->noche = a->dia;
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        int32_t selector = -1;
        ASSERT_TRUE(v.Dibuja(p.v, selector));
        const vector2D m = Mapa(0, 2500, 2000);
        const TPointIG dentro = p.En(m.x, m.y);
        int verdes = 0;
        for (int dy = 0; dy < 16; ++dy) verdes += p.Pixel(dentro.x, dentro.y + dy) == C16(kVerde);
        EXPECT_EQ(verdes, c.filas_verdes);
        const vector2D b = Mapa(0, 1000, 2000);
        const TPointIG borde = p.En(b.x, b.y);
        EXPECT_EQ(p.Pixel(borde.x, borde.y), C16(c.borde));
    }
}

TEST_F(PintaVector, AreasOnlyModeAndHiddenLayer) {
    const std::string f = Escribe_Mapa_Prueba("dos_celdas_modo.mpvf", Mapa_Dos_Celdas());
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Estilos(v);
    const vector2D linea = Mapa(0, 2000, 3600), area = Mapa(0, 2500, 2000);
    {
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        p.v.Modo_Dibujo = 1;
        int32_t s = -1;
        ASSERT_TRUE(v.Dibuja(p.v, s));
        const TPointIG l = p.En(linea.x, linea.y), a = p.En(area.x, area.y);
        EXPECT_EQ(p.Pixel(l.x, l.y), C16(0xFFFFFFu));
        EXPECT_EQ(p.Pixel(a.x, a.y), C16(kVerde));
    }
    {
        // A layer beyond its largest scale is not drawn.
        v.Capas_Mapa()->Busca_Capa_Id(2)->escala_max = 1.0f;
        v.Capas_Mapa()->Busca_Capa_Id(2)->Recalcula_Escalas();
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        int32_t s = -1;
        ASSERT_TRUE(v.Dibuja(p.v, s));
        const TPointIG l = p.En(linea.x, linea.y), a = p.En(area.x, area.y);
        EXPECT_EQ(p.Pixel(l.x, l.y), C16(kRojo));
        EXPECT_EQ(p.Pixel(a.x, a.y), C16(0xFFFFFFu));
    }
}

TEST_F(PintaVector, AreaFlagsLeaveARasterOrReliefShowingAndPickTheAreasOfModeTwo) {
    const std::string f = Escribe_Mapa_Prueba("dos_celdas_flags.mpvf", Mapa_Dos_Celdas());
    enum { kBlanco, kRelleno, kMezcla };
    struct Caso {
        const char* que;
        int32_t flags, debajo, modo;
        uint32_t linea;  // the outline colour (the fill is green)
        int dentro;      // what the area's inside shows
        uint32_t borde;  // the pixel on the outline
    };
    const Caso casos[] = {
        {"no flags over a raster", 0, 1, 0, kAzul, kRelleno, kAzul},
        {"flag 2 over nothing", 2, 0, 0, kAzul, kRelleno, kAzul},
        {"flag 2 over relief", 2, 2, 0, kAzul, kRelleno, kAzul},
        // A hidden fill keeps its outline even in the fill's colour.
        {"flag 2 over a raster", 2, 1, 0, kVerde, kBlanco, kVerde},
        {"flag 4 over a raster", 4, 3, 0, kAzul, kBlanco, kAzul},
        {"flag 4 over relief: half seen", 4, 2, 0, kAzul, kMezcla, kAzul},
        {"mode 2 without flags", 0, 0, 2, kAzul, kBlanco, 0xFFFFFFu},
        {"mode 2 with flag 1", 1, 0, 2, kAzul, kRelleno, kAzul},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
        Estilos(v);
        TCapaPolilineas* a = v.Capas_Mapa()->Busca_Capa_Id(2);
        a->atributo_1120 = c.flags;
        a->dia.Color_Linea = TColorIG(c.linea);
        a->noche = a->dia;
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        p.v.Flags_Capas_Debajo = c.debajo;
        p.v.Modo_Dibujo = c.modo;
        int32_t selector = -1;
        ASSERT_TRUE(v.Dibuja(p.v, selector));
        const vector2D m = Mapa(0, 2500, 2000);
        const TPointIG dentro = p.En(m.x, m.y);
        const uint16_t q = p.Pixel(dentro.x, dentro.y);
        if (c.dentro == kMezcla) {
            EXPECT_NE(q, C16(0xFFFFFFu));
            EXPECT_NE(q, C16(kVerde));
            TColorIG k;
            k.Lee16bits_565(q);
            EXPECT_NEAR(k.Red(), 0x80, 12);
            EXPECT_NEAR(k.Green(), (0xFF + 0xA0) / 2, 12);
        } else {
            EXPECT_EQ(q, C16(c.dentro == kRelleno ? kVerde : 0xFFFFFFu));
        }
        const vector2D b = Mapa(0, 1000, 2000);
        const TPointIG borde = p.En(b.x, b.y);
        EXPECT_EQ(p.Pixel(borde.x, borde.y), C16(c.borde));
        // Mode 2 still draws the line.
        const vector2D l = Mapa(0, 2000, 3600);
        const TPointIG en_linea = p.En(l.x, l.y);
        EXPECT_EQ(p.Pixel(en_linea.x, en_linea.y), C16(kRojo));
    }
}

TEST_F(PintaVector, TheFeatureUnderThePointerIsHighlighted) {
    const std::string f = Escribe_Mapa_Prueba("dos_celdas_sel.mpvf", Mapa_Dos_Celdas());
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Estilos(v);
    TProyeccion utm;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", error));
    TPuntoCoord sobre_linea;
    const vector2D l = Mapa(0, 2000, 3600);
    ASSERT_TRUE(utm.Proy_a_Coord(l.x, l.y, sobre_linea, ListaDatums().Busca_Datum("WGS 84")));
    TBusquedaPuntoCercano b;
    {
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        int32_t s = -1;
        ASSERT_TRUE(v.Dibuja(p.v, s));
    }
    ASSERT_TRUE(v.Busca_Objeto_Cercano(sobre_linea, b, 50, 5));
    struct Caso {
        const char* que;
        uint32_t flags;
        int32_t elemento, celda;
        int modo_3d;
        bool resaltada;
    };
    const Caso casos[] = {
        {"under the pointer", TTElementoGPS_Sels::kBajoPuntero, b.Vertice, b.Segmento, 0, true},
        {"selected only", TTElementoGPS_Sels::kSeleccionado, b.Vertice, b.Segmento, 0, false},
        {"no feature", TTElementoGPS_Sels::kBajoPuntero, -1, -1, 0, false},
        {"a feature beyond the cell", TTElementoGPS_Sels::kBajoPuntero, b.Vertice + (1000 << 8), b.Segmento,
         0, false},
        {"the textured 3D view", TTElementoGPS_Sels::kBajoPuntero, b.Vertice, b.Segmento, 2, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        TTElementoGPS_Sels s;
        s.flags = c.flags;
        s.elemento = c.elemento;
        s.celda = c.celda;
        const TPointIG px = p.En(l.x, l.y);
        p.v.Set_Modo_3D(c.modo_3d);
        v.Pinta_Elemento(p.v, nullptr, &s);
        p.v.Set_Modo_3D(0);
        // The line (a darker red of its own) drawn in light red over the white ground.
        EXPECT_EQ(p.Pixel(px.x, px.y) == C16(TColoresIG::F_LtRed().Palabra()), c.resaltada);
        EXPECT_EQ(p.Pixel(px.x, px.y) == C16(0xFFFFFFu), !c.resaltada);
    }
}

TEST_F(PintaVector, HintSelectionAndFields) {
    const std::string f = Escribe_Mapa_Prueba("dos_celdas_hint.mpvf", Mapa_Dos_Celdas());
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Estilos(v);
    TPuntoCoord sobre_linea, sobre_area;
    TProyeccion utm;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", error));
    const int wgs = ListaDatums().Busca_Datum("WGS 84");
    // On the line, and a metre inside the area's southern edge.
    const vector2D l = Mapa(0, 2000, 3600), a = Mapa(0, 2500, 1004);
    ASSERT_TRUE(utm.Proy_a_Coord(l.x, l.y, sobre_linea, wgs));
    ASSERT_TRUE(utm.Proy_a_Coord(a.x, a.y, sobre_area, wgs));
    TBusquedaPuntoCercano b;
    // Selection uses cached cells only: nothing before the map has been drawn.
    EXPECT_FALSE(v.Busca_Objeto_Cercano(sobre_linea, b, 50, 5));
    {
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        int32_t s = -1;
        ASSERT_TRUE(v.Dibuja(p.v, s));
    }
    ASSERT_TRUE(v.Busca_Objeto_Cercano(sobre_linea, b, 50, 5));
    EXPECT_EQ(b.Segmento, 0);  // column 0, row 0
    DString hint;
    v.Hint_Elemento(hint, b.Vertice, nullptr, b.Segmento);
    EXPECT_STREQ(hint.c_str(), "Main");
    // A feature without text shows its layer's name.
    ASSERT_TRUE(v.Busca_Objeto_Cercano(sobre_area, b, 50, 5));
    v.Hint_Elemento(hint, b.Vertice, nullptr, b.Segmento);
    DString capa;
    v.Capas_Mapa()->Busca_Capa_Id(2)->Nom__Elemento(capa);
    EXPECT_STREQ(hint.c_str(), capa.c_str());
    struct Campo {
        TEnumCampo id;
        bool ok;
        double valor;
    };
    for (const Campo c : {Campo{808, true, 65001}, Campo{819, true, 0}, Campo{835, true, 0}, Campo{851, true, 0},
                          Campo{854, true, 26}, Campo{1, false, 0}}) {
        SCOPED_TRACE(c.id);
        TValCampo val;
        TParamsRetValCampo pr;
        EXPECT_EQ(v.Retorna_Val_Campo_Global2(c.id, val, pr), c.ok);
        if (c.ok) {
            EXPECT_EQ(val.AsDouble(), c.valor);
        } else {
            EXPECT_STREQ(val.texto.c_str(), "Internal Error");
        }
    }
    EXPECT_TRUE(v.Campo_Global_Editable(851));
    EXPECT_FALSE(v.Campo_Global_Editable(808));
    TValCampo uno;
    uno.SetInteger(7);
    DString e;
    EXPECT_TRUE(v.Modifica_Campo_Global2(851, uno, e));
    EXPECT_EQ(v.primer_nivel, 0);  // the file has one level
    EXPECT_FALSE(v.Modifica_Campo_Global2(808, uno, e));
}

// Three levels over one 4 x 3 km frame: 4 x 3, 2 x 2 and 1 x 1 cells, each a line.
TMapaEscritura Mapa_Tres_Niveles(double u0, double u1, double u2) {
    TMapaEscritura m = Mapa_Basico();
    m.niveles.clear();
    const int dims[3][2] = {{4, 3}, {2, 2}, {1, 1}};
    const double umbrales[3] = {u0, u1, u2};
    for (int k = 0; k < 3; ++k) {
        TNivelEscritura n;
        n.columnas = dims[k][0], n.filas = dims[k][1], n.umbral = umbrales[k];
        const double cw = 4000.0 / n.columnas, ch = 3000.0 / n.filas;
        for (int r = 0; r < n.filas; ++r)
            for (int c = 0; c < n.columnas; ++c) {
                TCeldaEscritura celda;
                celda.esquinas[0] = 500000 + cw * c, celda.esquinas[1] = 4980000 + ch * r;
                celda.esquinas[2] = celda.esquinas[0] + cw, celda.esquinas[3] = celda.esquinas[1] + ch;
                TRegistroEscritura g;
                g.capa = 1;
                g.puntos = {{100, 100}, {4000, 4000}};
                celda.registros.push_back(g);
                n.celdas.push_back(Escribe_Celda(celda, Version_Celdas_De(m.version), m.tipo_celdas, 12));
            }
        m.niveles.push_back(n);
    }
    return m;
}

TEST_F(PintaVector, LevelChoice) {
    const std::string f = Escribe_Mapa_Prueba("tres_niveles.mpvf", Mapa_Tres_Niveles(2, 20, 200));
    struct Caso {
        const char* que;
        float metros_por_pixel;
        int32_t selector;
        int32_t dibujado;  // the selector afterwards
        bool lleno;        // "ncells>maxcells" noted
        int primer_nivel;
    };
    const Caso casos[] = {
        {"the finest level whose threshold exceeds the view's", 10, -1, -2, false, 0},
        {"beyond every threshold: the last level", 500, -1, -3, false, 0},
        // At 1 m/px a 5000-pixel-wide view needs all 4 x 3 cells of level 0: the next is drawn.
        {"4 x 3 cells fall back to the next level", 1, -1, -2, true, 0},
        {"a selector of 1 draws level 1 whatever its threshold", 500, 1, 1, false, 0},
        {"the first level to consider", 1, -1, -3, false, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TMapaVectorialFast v(nullptr);
        DString error;
        ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
        v.primer_nivel = c.primer_nivel;
        TVistaPrueba p(c.lleno ? 5000 : 400, c.lleno ? 3500 : 300, 502000, 4981500, 1.0f / c.metros_por_pixel);
        int32_t s = c.selector;
        EXPECT_TRUE(v.Dibuja(p.v, s));
        EXPECT_EQ(s, c.dibujado);
        EXPECT_EQ(std::string(p.v.Texto_Estado.c_str()).find("ncells>maxcells") != std::string::npos, c.lleno);
    }
}

TEST_F(PintaVector, DamagedCellPaintsNothingAndIsToldOnce) {
    TMapaEscritura m = Mapa_Dos_Celdas();
    // The second cell's block cut to a few bytes of garbage.
    m.niveles[0].celdas[1] = {0x05, 0xFF, 0xFF, 0xFF};
    const std::string f = Escribe_Mapa_Prueba("celda_rota.mpvf", m);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
    Estilos(v);
    for (int vez = 0; vez < 2; ++vez) {
        TVistaPrueba p(500, 300, 501000, 4980500, 0.25f);
        int32_t s = -1;
        ASSERT_TRUE(v.Dibuja(p.v, s));
        const vector2D bueno = Mapa(0, 2500, 2000), roto = Mapa(1, 1500, 2000);
        const TPointIG a = p.En(bueno.x, bueno.y), b = p.En(roto.x, roto.y);
        EXPECT_EQ(p.Pixel(a.x, a.y), C16(kVerde));
        EXPECT_EQ(p.Pixel(b.x, b.y), C16(0xFFFFFFu));
    }
    EXPECT_EQ(TMapaVectorialFast::Fallos_Celdas(), 1);
}

TEST(BocasTunel, EndsInViewAndTheTwentyOneLimit) {
    TDibIGyMask icono;
    ASSERT_TRUE(icono.Crea(8, 8, 16, true));
    const TRectIG vista(0, 0, 100, 100);
    struct Caso {
        const char* que;
        std::vector<std::vector<TPointIG>> tuneles;
        int guardadas;
    };
    std::vector<std::vector<TPointIG>> muchos(15, std::vector<TPointIG>{{10, 10}, {20, 20}});
    const Caso casos[] = {
        {"both ends in view", {{{10, 10}, {50, 10}}}, 2},
        {"one end outside", {{{10, 10}, {150, 10}}}, 1},
        // Stored while at most 20 are there: the 11th tunnel finds 20 and adds its two (22).
        {"at most 22 per level", muchos, 22},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TStackBocaTunel s;
        s.estado = 1;
        s.icono = &icono;
        s.bocas.assign(24, TStackBocaTunel::TPointBocaTunel());
        for (const auto& t : c.tuneles) s.Anyade(t.data(), int(t.size()), vista);
        EXPECT_EQ(s.cuenta, c.guardadas);
    }
    // The mouth faces out of the tunnel: a tunnel leaving westwards turns the icon by pi / 2.
    TStackBocaTunel s;
    s.estado = 1;
    s.icono = &icono;
    s.bocas.assign(24, TStackBocaTunel::TPointBocaTunel());
    const TPointIG t[2] = {{10, 50}, {60, 50}};
    s.Anyade(t, 2, vista);
    EXPECT_NEAR(s.bocas[0].angulo, std::atan2(-50.0, 0.0) + M_PI, 1e-6);
}

TEST(BocasTunel, PiecesMeetingDrawNoMouth) {
    TDibIGrasterizable frame;
    ASSERT_TRUE(frame.Crea(100, 100));
    IDC dc;
    dc.BeginPaint(frame);
    dc.SetBrush(TColorIG(0xFFFFFFu));
    dc.Rectangle(TRectIG(0, 0, 100, 100));
    TDibIGyMask icono;
    ASSERT_TRUE(icono.Crea(8, 8, 16, false));
    icono.Dib().SetAllPixels(TColorIG(0u));
    TStackBocaTunel s;
    s.estado = 1;
    s.icono = &icono;
    s.bocas.assign(24, TStackBocaTunel::TPointBocaTunel());
    const TPointIG a[2] = {{20, 50}, {50, 50}}, b[2] = {{50, 50}, {80, 50}};
    s.Anyade(a, 2, TRectIG(0, 0, 100, 100));
    s.Anyade(b, 2, TRectIG(0, 0, 100, 100));
    ASSERT_EQ(s.cuenta, 4);
    s.Pinta(dc);
    EXPECT_EQ(s.cuenta, 0);
    const auto pixel = [&](int x, int y) {
        const int fila = frame.Height() < 0 ? y : frame.AHeight() - 1 - y;
        return frame.GetPixelIndex(x, fila);
    };
    EXPECT_EQ(pixel(20, 50), 0u);               // a mouth
    EXPECT_EQ(pixel(80, 50), 0u);               // a mouth
    EXPECT_EQ(pixel(50, 50), C16(0xFFFFFFu));   // the meeting point: none
    dc.EndPaint();
}

}  // namespace
