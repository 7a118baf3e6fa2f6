// The track on the map drawing context: the calls it makes, recorded one by one (off-screen tracks,
// thinning, clipping, the highlight of a followed track, arrows, breaks), and one picture drawn
// for real and written as PNG, judged by pngcheck.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/tests/orden_prueba.h"
#include "elements/contenedor/contenedor.h"
#include "elements/elementos_inicio.h"
#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/graficos_inicio.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/pictures/png_escritura.h"
#include "tracks/tracks_inicio.h"
#include "tracks/vol_gps.h"
#include "viewer/tests/vista_prueba.h"

namespace {

// One call the drawing made.
struct Llamada {
    std::string tipo;
    uint32_t color = 0;
    int ancho = 0, estilo = 0;
    std::vector<TPointIG> puntos;
    int largo = 0, anchura = 0;
};

class LienzoGrabador : public TLienzoTrack {
  public:
    using TLienzoTrack::TLienzoTrack;
    void Pluma(const TColorIG& c, int ancho, int estilo) override {
        Llamada l;
        l.tipo = "pluma";
        l.color = c.Palabra();
        l.ancho = ancho;
        l.estilo = estilo;
        llamadas.push_back(l);
    }
    void Polilinea(const TPointIG* p, int n, const TColorIG*, int ancho, bool) override {
        Llamada l;
        l.tipo = "linea";
        l.ancho = ancho;
        l.puntos.assign(p, p + n);
        llamadas.push_back(l);
    }
    void Marcas(const TPointIG* p, int n, const uint8_t*) override {
        Llamada l;
        l.tipo = "marcas";
        l.puntos.assign(p, p + n);
        llamadas.push_back(l);
    }
    void Flecha(const TPointIG& a, const TPointIG& b, int largo, int anchura, const TColorIG& c) override {
        Llamada l;
        l.tipo = "flecha";
        l.puntos = {a, b};
        l.largo = largo;
        l.anchura = anchura;
        l.color = c.Palabra();
        llamadas.push_back(l);
    }
    void Icono(const TPointIG& c, TDibIGyMask&) override {
        Llamada l;
        l.tipo = "icono";
        l.puntos = {c};
        llamadas.push_back(l);
    }
    void Tira_3D(const float* v, const TColorIG*, int n, bool) override {
        Llamada l;
        l.tipo = "tira";
        for (int i = 0; i < n; ++i)
            l.puntos.emplace_back(static_cast<int>(v[3 * i + 2]), 0);  // the altitudes
        llamadas.push_back(l);
    }
    std::vector<Llamada> De(const char* tipo) const {
        std::vector<Llamada> v;
        for (const Llamada& l : llamadas)
            if (l.tipo == tipo) v.push_back(l);
        return v;
    }
    std::vector<Llamada> llamadas;
};

class PinturaTrack : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        Elementos_Inicia();
        Tracks_Inicia();
        Graficos_Inicia();
        // The program folder of the test holds the track symbols of the build.
        ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "/symbols' && cp " QUORV_DIST "/symbols/*.bmp '" + dir_ +
                               "/symbols/'")
                                  .c_str()),
                  0);
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        static TProyeccion p;
        ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        dc().Set_Proyeccion(p);
        ASSERT_TRUE(dc().Centra_En_Coord_Pixel(Centro(), nullptr, 1.0f, nullptr));
        ASSERT_TRUE(dc().Recalcula_Matrices());
    }
    void TearDown() override {
        Graficos_Libera();
        Tracks_Libera();
        Elementos_Libera();
        VistaPrueba::TearDown();
    }
    static TPuntoCoord Centro() {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(2.5, 41.4));
        return c;
    }
    // The position at pixel offsets from the centre (1 pixel per metre).
    TPuntoCoord En(int dx, int dy) {
        TPointIG c;
        EXPECT_TRUE(dc().Coord_a_Pixel(Centro(), c));
        TPuntoCoord p;
        EXPECT_TRUE(dc().Pixel_a_Coord(TPointIG(c.x + dx, c.y + dy), p));
        return p;
    }
    // A point at pixel offsets, t seconds after a fixed start.
    TPuntVol* Punto(int dx, int dy, double t) {
        auto* p = new TPuntVol();
        p->coord = En(dx, dy);
        p->coord.altura = 100;
        p->tiempo = 1700000000.0 + t;
        return p;
    }
    // A horizontal track of n points dx pixels apart from x0, one second apart, width 1.
    void Horizontal(TVolGPS& v, int n, int x0, int dx) {
        for (int i = 0; i < n; ++i) v.Inserta_Punt(Punto(x0 + dx * i, 0, i), -1, false);
        v.Grosor = 1;
        v.Recalcula();
    }
    // The screen positions the points took, as the drawing keeps them.
    static std::vector<TPointIG> Pantalla(const TVolGPS& v, std::initializer_list<int> indices) {
        std::vector<TPointIG> r;
        for (int i : indices) r.emplace_back(v.Puntos[i].x_pantalla, v.Puntos[i].y_pantalla);
        return r;
    }
    static std::vector<TPointIG> Pantalla(const TVolGPS& v, const std::vector<int>& indices) {
        std::vector<TPointIG> r;
        for (int i : indices) r.emplace_back(v.Puntos[i].x_pantalla, v.Puntos[i].y_pantalla);
        return r;
    }
    std::vector<Llamada> Dibuja(TVolGPS& v, TParamsPintaTrack p = TParamsPintaTrack()) {
        LienzoGrabador l(dc());
        p.guarda_pantalla = 1;
        v.Pinta(l, p);
        return l.llamadas;
    }
    static std::vector<Llamada> De(const std::vector<Llamada>& ll, const char* tipo) {
        std::vector<Llamada> v;
        for (const Llamada& l : ll)
            if (l.tipo == tipo) v.push_back(l);
        return v;
    }
};

TEST_F(PinturaTrack, OffScreenDrawsNothingAndHidesEveryPoint) {
    TVolGPS v;
    Horizontal(v, 5, 5000, 30);
    for (int i = 0; i < 5; ++i) v.Puntos[i].x_pantalla = 7;
    EXPECT_TRUE(Dibuja(v).empty());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v.Puntos[i].x_pantalla, -10000) << i;
    // An invisible track is not even hidden.
    v.Puntos[0].x_pantalla = 7;
    v.Set_Flag(bVisible, false);
    EXPECT_TRUE(Dibuja(v).empty());
    EXPECT_EQ(v.Puntos[0].x_pantalla, 7);
}

TEST_F(PinturaTrack, CloseScreenPointsAreThinned) {
    // Twenty points 3 or 4 pixels apart (give or take the rounding of a pixel), all among the last
    // twenty: only the squared distance thins them: 5 pixels with line style 0, 10 with any other.
    struct Caso {
        int estilo, paso;
        std::vector<int> quedan;
    };
    for (const Caso& c :
         {Caso{0, 3, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}}, Caso{1, 4, {0, 3, 6, 9, 12, 15, 18}}}) {
        TVolGPS v;
        Horizontal(v, 20, -40, c.paso);
        v.Tipo_Linea = c.estilo;
        const auto lineas = De(Dibuja(v), "linea");
        ASSERT_EQ(lineas.size(), 1u) << c.estilo;
        EXPECT_EQ(lineas[0].puntos, Pantalla(v, c.quedan)) << c.estilo;
    }
    // Forty points 6 pixels apart: before the last twenty, a point within 10 pixels (|dx| + |dy|)
    // of the last one drawn is dropped.
    TVolGPS v;
    Horizontal(v, 40, -120, 6);
    const auto lineas = De(Dibuja(v), "linea");
    ASSERT_EQ(lineas.size(), 1u);
    std::vector<int> quedan = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
    for (int i = 20; i < 40; ++i) quedan.push_back(i);
    EXPECT_EQ(lineas[0].puntos, Pantalla(v, quedan));
    // Without the error-point rule, a point with a doubtful position is drawn; with it, left out.
    TVolGPS e;
    Horizontal(e, 3, -60, 60);
    e.Puntos[1].flags &= static_cast<uint8_t>(~kPuntoValido);
    auto l1 = De(Dibuja(e), "linea");
    ASSERT_EQ(l1.size(), 1u);
    EXPECT_EQ(l1[0].puntos, Pantalla(e, {0, 2}));
    Config_EscribeBool("Tracks", "Ignore_Error_Points2", false);
    l1 = De(Dibuja(e), "linea");
    ASSERT_EQ(l1.size(), 1u);
    EXPECT_EQ(l1[0].puntos, Pantalla(e, {0, 1, 2}));
}

TEST_F(PinturaTrack, ALineAcrossTheScreenIsDrawnAndLeavingPointsEndTheLine) {
    TVolGPS v;
    Horizontal(v, 2, -700, 1400);
    auto lineas = De(Dibuja(v), "linea");
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].puntos, Pantalla(v, {0, 1}));
    EXPECT_LT(lineas[0].puntos[0].x, 0);
    EXPECT_GT(lineas[0].puntos[1].x, W);
    // In, out and in again: two lines, each reaching the point outside.
    TVolGPS w;
    for (int i = 0; i < 5; ++i) w.Inserta_Punt(Punto(-100 + 50 * i, i == 2 ? -2000 : 0, i), -1, false);
    w.Recalcula();
    lineas = De(Dibuja(w), "linea");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].puntos, Pantalla(w, {0, 1, 2}));
    EXPECT_EQ(lineas[1].puntos, Pantalla(w, {2, 3, 4}));
}

TEST_F(PinturaTrack, AFollowedTrackIsHighlightedInTwoColours) {
    TVolGPS v;
    Horizontal(v, 3, -60, 60);
    v.Grosor = 2;
    v.Color = TColorIG(255, 0, 0);
    TParamsPintaTrack p;
    p.modo = 2;
    const auto ll = Dibuja(v, p);
    const auto plumas = De(ll, "pluma");
    const auto lineas = De(ll, "linea");
    ASSERT_EQ(plumas.size(), 2u);
    ASSERT_EQ(lineas.size(), 2u);
    // Light green, 6 pixels wider, under white at the track's width.
    EXPECT_EQ(plumas[0].color, 0xFF00FF00u);
    EXPECT_EQ(plumas[0].ancho, 8);
    EXPECT_EQ(plumas[1].color, 0xFFFFFFFFu);
    EXPECT_EQ(plumas[1].ancho, 2);
    EXPECT_EQ(lineas[0].puntos, lineas[1].puntos);
    // Not followed: the track's colour once.
    const auto simple = De(Dibuja(v), "pluma");
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(simple[0].color & 0xFFFFFFu, TColorIG(255, 0, 0).Palabra() & 0xFFFFFFu);
    // Dashed and one colour: one pass, white, style 1.
    Config_EscribeBool("Tracks", "Navigated_Track_2Colors", false);
    Config_EscribeBool("Tracks", "Navigated_Track_Dashed", true);
    const auto una = De(Dibuja(v, p), "pluma");
    ASSERT_EQ(una.size(), 1u);
    EXPECT_EQ(una[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(una[0].estilo, 1);
}

TEST_F(PinturaTrack, ArrowsEveryHundredPointsOverTwoThousandPixels) {
    Config_EscribeBool("Tracks", "DrawTrackArrows", true);
    auto flechas = [&](bool lento) {
        TVolGPS v;
        // 400 points over 2,075 m at one pixel a metre: four arrows asked, a step of 100 points
        // (the slow steps do not count in the length: 2,020 m).
        double t = 0;
        for (int i = 0; i < 400; ++i) {
            t += lento && i >= 195 && i <= 205 ? 100 : 1;
            auto* q = Punto(0, 0, t);
            q->coord = En(-1000 + static_cast<int>(i * 5.2), 0);
            v.Inserta_Punt(q, -1, false);
        }
        v.Grosor = 2;
        v.Recalcula();
        std::vector<int> en;
        for (const Llamada& l : De(Dibuja(v), "flecha")) {
            for (int i = 0; i < 400; ++i)
                if (l.puntos[0] == TPointIG(v.Puntos[i].x_pantalla, v.Puntos[i].y_pantalla) &&
                    l.puntos[1] == TPointIG(v.Puntos[i + 1].x_pantalla, v.Puntos[i + 1].y_pantalla)) {
                    en.push_back(i);
                    break;
                }
            EXPECT_EQ(l.largo, 15);
            EXPECT_EQ(l.anchura, 9);
        }
        return en;
    };
    EXPECT_EQ(flechas(false), (std::vector<int>{100, 200, 300}));
    // Slower than the moving speed around point 200: no arrow there.
    EXPECT_EQ(flechas(true), (std::vector<int>{100, 300}));
}

TEST_F(PinturaTrack, ABreakIsDrawnAtItsPoint) {
    TVolGPS v;
    Horizontal(v, 6, -150, 60);
    v.Puntos[3].Set_Continua(false);
    const auto lineas = De(Dibuja(v), "linea");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].puntos, Pantalla(v, {0, 1, 2}));
    EXPECT_EQ(lineas[1].puntos, Pantalla(v, {3, 4, 5}));
    // A segment record with its own colour and width starts a run of its own.
    v.Puntos[3].Set_Continua(true);
    TDatosTramoTrack* t = v.Puntos[4].CreateTramo();
    t->color = TColorIG(0, 0, 255);
    t->grosor = 5;
    const auto ll = Dibuja(v);
    const auto plumas = De(ll, "pluma");
    const auto dos = De(ll, "linea");
    ASSERT_EQ(dos.size(), 2u);
    EXPECT_EQ(dos[0].puntos, Pantalla(v, {0, 1, 2, 3}));
    EXPECT_EQ(dos[1].puntos, Pantalla(v, {4, 5}));
    ASSERT_EQ(plumas.size(), 2u);
    EXPECT_EQ(plumas[1].color & 0xFFFFFFu, TColorIG(0, 0, 255).Palabra() & 0xFFFFFFu);
    EXPECT_EQ(plumas[1].ancho, 5);
}

TEST_F(PinturaTrack, MarkersSelectionRangeAndAttachments) {
    TVolGPS v;
    Horizontal(v, 5, -120, 60);
    v.Puntos[1].CreateContenedor(&v);
    v.Puntos[1].Set_Nota("", "Hut");
    TParamsPintaTrack p;
    p.marcas = 1;
    p.seleccionado = 2;
    p.rango_primero = 3;
    p.rango_ultimo = 4;
    const auto ll = Dibuja(v, p);
    const auto marcas = De(ll, "marcas");
    ASSERT_EQ(marcas.size(), 1u);
    EXPECT_EQ(marcas[0].puntos, Pantalla(v, {0, 1, 2, 3, 4}));
    // The attachment icon, the range's two icons, then the selected point's.
    std::vector<TPointIG> iconos;
    for (const Llamada& l : De(ll, "icono")) iconos.push_back(l.puntos[0]);
    EXPECT_EQ(iconos, Pantalla(v, {1, 3, 4, 2}));
}

TEST_F(PinturaTrack, The3DViewDrawsOneLineStripAtTheAltitudes) {
    TVolGPS v;
    Horizontal(v, 5, -60, 30);
    v.Grosor = 9;
    v.Puntos[2].flags &= static_cast<uint8_t>(~kPuntoValido);
    v.Puntos[3].coord.altura = 120.7f;
    dc().Set_Modo_3D(1);
    ASSERT_TRUE(dc().Recalcula_Matrices());
    const auto ll = Dibuja(v);
    const auto tiras = De(ll, "tira");
    ASSERT_EQ(tiras.size(), 1u);
    // The doubtful point left out, the altitudes as whole metres; the width at most 6.
    std::vector<TPointIG> alturas = {TPointIG(100, 0), TPointIG(100, 0), TPointIG(120, 0), TPointIG(100, 0)};
    EXPECT_EQ(tiras[0].puntos, alturas);
    ASSERT_FALSE(De(ll, "pluma").empty());
    EXPECT_EQ(De(ll, "pluma")[0].ancho, 6);
    EXPECT_TRUE(De(ll, "linea").empty());
}

TEST_F(PinturaTrack, DragLinesFromTheNeighbours) {
    dc().Clear(TColorIG(255, 255, 255));
    TVolGPS v;
    Horizontal(v, 3, -100, 100);
    TPointIG p[3];
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(dc().Coord_a_Pixel(v.Puntos[i].coord, p[i]));
    const TPointIG q(p[1].x, p[1].y + 200);
    auto negro = [&](const TPointIG& a, const TPointIG& b) {
        const TColorIG c = dc().GetPixel(TPointIG((a.x + b.x) / 2, (a.y + b.y) / 2));
        return c.Red() < 40 && c.Green() < 40 && c.Blue() < 40;
    };
    // Mode 1 on the middle point: from the points before and after it.
    v.Pinta_Drag(dc(), q, 1, 1);
    EXPECT_TRUE(negro(p[0], q));
    EXPECT_TRUE(negro(p[2], q));
    EXPECT_FALSE(negro(p[1], q));
    // Another mode on the last point: from the point itself only.
    dc().Clear(TColorIG(255, 255, 255));
    v.Pinta_Drag(dc(), q, 2, 0);
    EXPECT_TRUE(negro(p[2], q));
    EXPECT_FALSE(negro(p[0], q));
}

TEST_F(PinturaTrack, SmokePictureIsAValidPng) {
    // Everything drawn for real into the picture: highlight, arrows, attachments, selection.
    Config_EscribeBool("Tracks", "DrawTrackArrows", true);
    dc().Clear(TColorIG(255, 255, 255));
    TVolGPS v;
    for (int i = 0; i < 200; ++i)
        v.Inserta_Punt(Punto(-300 + 3 * i, static_cast<int>(120 * std::sin(i / 20.0)), i), -1, false);
    v.Grosor = 3;
    v.Color = TColorIG(200, 0, 0);
    v.Puntos[50].CreateContenedor(&v);
    v.Puntos[50].Set_Nota("", "Spring");
    v.Recalcula();
    TParamsPintaTrack p;
    p.modo = 2;
    p.seleccionado = 120;
    p.guarda_pantalla = 1;
    v.Pinta(dc(), p);
    // The selection icon's red centre on the selected point.
    const TColorIG centro = dc().GetPixel(TPointIG(v.Puntos[120].x_pantalla, v.Puntos[120].y_pantalla));
    EXPECT_GT(centro.Red(), 200);
    EXPECT_LT(centro.Green(), 60);
    const std::string png = dir_ + "/track.png";
    DString error;
    ASSERT_TRUE(Guarda_PNG(dib_, png.c_str(), &error)) << error.c_str();
    int estado = -1;
    const std::string out = Ejecuta_Orden("pngcheck '" + png + "' 2>&1", &estado);
    ASSERT_NE(out.find("OK"), std::string::npos) << "pngcheck is missing or failed: " << out;
    EXPECT_EQ(estado, 0) << out;
    int verdes = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TColorIG c = dc().GetPixel(TPointIG(x, y));
            if (c.Green() > 200 && c.Red() < 60 && c.Blue() < 60) ++verdes;
        }
    EXPECT_GT(verdes, 1000);
}

}  // namespace
