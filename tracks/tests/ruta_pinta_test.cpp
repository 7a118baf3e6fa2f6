// The route on the map drawing context over a memory picture: arrows up to 20 points, runs of
// on-road legs, manoeuvres in their two colours, the drag lines, the hint and leg summary, a point
// inserted at a click, and the context menus per flag set.
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "elements/elementos_inicio.h"
#include "elements/model/seleccion_elementos.h"
#include "elements/model/vector_comandas.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"
#include "settings/commands/comandas.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"
#include "tracks/tracks_inicio.h"
#include "viewer/tests/vista_prueba.h"

namespace {

class PinturaRuta : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        Elementos_Inicia();
        Tracks_Inicia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        static TProyeccion p;
        ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        dc().Set_Proyeccion(p);
        Centra(1.0f);
        Blanco();
    }
    void TearDown() override {
        Tracks_Libera();
        Elementos_Libera();
        VistaPrueba::TearDown();
    }
    void Centra(float escala) {
        ASSERT_TRUE(dc().Centra_En_Coord_Pixel(Centro(), nullptr, escala, nullptr));
        ASSERT_TRUE(dc().Recalcula_Matrices());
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
    TPointIG Pixel(const TPuntoCoord& c) {
        TPointIG p;
        EXPECT_TRUE(dc().Coord_a_Pixel(c, p));
        return p;
    }
    void Blanco() {
        dc().SetPen(TColorIG(255, 255, 255), 1, 0);
        dc().SetBrush(TColorIG(255, 255, 255));
        dc().Rectangle(TRectIG(0, 0, W, H));
    }
    uint32_t P(int x, int y) { return dc().GetPixel(TPointIG(x, y)).Palabra() & 0xF8FCF8u; }
    static uint32_t C(uint32_t c) { return c & 0xF8FCF8u; }
    int Tintados(const TRectIG& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (P(x, y) != C(0xFFFFFF)) ++n;
        return n;
    }
    // A horizontal route of n nameless points 12 pixels apart, width 1.
    void Horizontal(TRuta& r, int n) {
        for (int i = 0; i < n; ++i) r.Anyade_Punto(En(-250 + 24 * i, 0), "");
        r.grosor = 1;
        r.color = TColorIG(0, 0, 255);
    }
};

TEST_F(PinturaRuta, ArrowsUpToTwentyPoints) {
    for (int n : {20, 21}) {
        Blanco();
        TRuta r;
        Horizontal(r, n);
        r.Pinta_Elemento(dc(), nullptr, nullptr);
        const TPointIG a = Pixel(r.GetBaliza(0)->coord);
        // The line itself.
        EXPECT_EQ(P(a.x + 12, a.y), C(TColorIG(0, 0, 255).Palabra())) << n;
        // Arrow heads stand out of the 1-pixel line, above and below it.
        const int fuera = Tintados(TRectIG(a.x, a.y - 6, a.x + 24 * (n - 1), a.y - 1)) +
                          Tintados(TRectIG(a.x, a.y + 2, a.x + 24 * (n - 1), a.y + 7));
        if (n == 20)
            EXPECT_GT(fuera, 2 * (n - 1)) << n;
        else
            EXPECT_EQ(fuera, 0) << n;
    }
}

TEST_F(PinturaRuta, OnRoadLegsOfOnePixelRunInFours) {
    TRuta r;
    Horizontal(r, 10);
    auto* c = new TCaminoOnRoad();
    for (int i = 0; i < 10; ++i) c->Anyade_Punto(i, i, 1.0f, 10.0f, 0, -1);
    r.Set_Camino(c);
    std::vector<std::pair<int, int>> t;
    r.Tramos_Pintados(1.0f, 0, 9, t);
    const std::vector<std::pair<int, int>> esperado = {{0, 4}, {4, 8}, {8, 9}};
    EXPECT_EQ(t, esperado);
    // A long first leg is a run of its own.
    (*c)[0].longitud = 50;
    r.Tramos_Pintados(1.0f, 0, 9, t);
    EXPECT_EQ(t.front(), std::make_pair(0, 1));
    EXPECT_EQ(t[1], std::make_pair(1, 5));
    // Without a path every leg is drawn.
    TRuta s;
    Horizontal(s, 4);
    s.Tramos_Pintados(1.0f, 0, 3, t);
    EXPECT_EQ(t.size(), 3u);

    // Painted with names asked for: no point symbols, no selected point; the line is there.
    r.GetBaliza(3)->SetSubString(TBaliza::TEXTO_NOMBRE, "Named");
    r.Pinta(dc(), false, 3, 0, -1, true);
    const TPointIG p3 = Pixel(r.GetBaliza(3)->coord);
    EXPECT_EQ(P(p3.x + 5, p3.y), C(TColorIG(0, 0, 255).Palabra()));
    EXPECT_EQ(Tintados(TRectIG(p3.x - 20, p3.y - 30, p3.x + 20, p3.y - 3)), 0);
}

TEST_F(PinturaRuta, ManoeuvresInTheirTwoColoursAndRoadGeometries) {
    // The arrows are drawn unless "DrawOnRoadRouteArrows" is off (the settings table has it on).
    TRuta r;
    Horizontal(r, 3);
    r.grosor = 9;
    auto* c = new TCaminoOnRoad();
    for (int i = 0; i < 3; ++i) c->Anyade_Punto(i, i, 24.0f, 10.0f, 0, -1);
    auto* m = new TPolilineaCoords(nullptr);
    m->Anyade_Punto(En(-202, 40));
    m->Anyade_Punto(En(-202, 100));
    (*c)[1].maniobra = m;
    (*c)[1].fin_flecha = 0;
    r.Set_Camino(c);
    r.Pinta(dc(), false, -1, 0, -1, true);
    const TPointIG a = Pixel(En(-202, 70));
    // The inner line in the second colour, its border in the first.
    EXPECT_EQ(P(a.x, a.y), C(0x24B4A1)) << std::hex << P(a.x, a.y);
    EXPECT_EQ(P(a.x + 4, a.y), C(0x0E1B27)) << std::hex << P(a.x + 4, a.y);
    Config_EscribeBool("TiempoReal", "DrawOnRoadRouteArrows", false);
    Blanco();
    r.Pinta(dc(), false, -1, 0, -1, true);
    EXPECT_NE(P(a.x, a.y), C(0x24B4A1));
    EXPECT_NE(P(a.x + 4, a.y), C(0x0E1B27));
    Config_EscribeBool("TiempoReal", "DrawOnRoadRouteArrows", true);

    // A leg with a road geometry is drawn along it, in the route colour.
    Blanco();
    TRuta g;
    Horizontal(g, 2);
    auto* geo = new TPolilineaCoords(&g);
    geo->Anyade_Punto(En(-250, 0));
    geo->Anyade_Punto(En(-238, 60));
    geo->Anyade_Punto(En(-226, 0));
    g.Set_Tramo_OnRoad(geo, 0, false);
    g.Pinta(dc(), false, -1, 0, -1, false);
    const TPointIG v = Pixel(En(-238, 60));
    EXPECT_NE(P(v.x, v.y), C(0xFFFFFF));
    EXPECT_GT(Tintados(TRectIG(v.x - 3, v.y - 3, v.x + 4, v.y + 4)), 0);
    EXPECT_EQ(P(v.x, v.y + 40), C(0xFFFFFF));
}

TEST_F(PinturaRuta, DragLines) {
    TRuta r;
    Horizontal(r, 3);
    const TPointIG puntero = Pixel(En(-226, 100));
    // Mode 1 on the middle point: from the previous point and from the next one.
    r.Pinta_Drag(dc(), puntero, 1, 1);
    const TPointIG p0 = Pixel(r.GetBaliza(0)->coord), p2 = Pixel(r.GetBaliza(2)->coord);
    EXPECT_EQ(P((p0.x + puntero.x) / 2, (p0.y + puntero.y) / 2), C(0));
    EXPECT_EQ(P((p2.x + puntero.x) / 2, (p2.y + puntero.y) / 2), C(0));
    // A point that does not exist draws nothing.
    Blanco();
    r.Pinta_Drag(dc(), puntero, 7, 0);
    EXPECT_EQ(Tintados(TRectIG(0, 0, W, H)), 0);
}

TEST_F(PinturaRuta, HintsAndLegSummaries) {
    TRuta r;
    r.nombre.Set_nom_total("/data/trip.rte");
    for (int i = 0; i < 4; ++i) r.Anyade_Punto(En(100 * i, 0), "");
    DString t;
    r.Hint_Elemento(t, -30000, nullptr, -1);
    EXPECT_EQ(std::string(t.c_str()).rfind("trip.rte  ", 0), 0u) << t.c_str();
    // 300 pixels at one pixel per metre of the projection.
    EXPECT_TRUE(std::regex_search(std::string(t.c_str()), std::regex("  (299|300|301) m$"))) << t.c_str();
    r.Hint_Elemento(t, -3, nullptr, -1);
    std::string s = t.c_str();
    ASSERT_EQ(s.rfind("trip.rte\r\n", 0), 0u) << s;
    // The leg from point 2 to point 3: 100 m, its slope distance and the bearing east (the grid
    // of the view is turned by the convergence of the meridians), in three digits.
    EXPECT_TRUE(std::regex_search(s, std::regex("\r\n.*= 100 m\r\n.*= 100 m\r\n.*=(089|090)"))) << s;
    r.Hint_Elemento(t, -4, nullptr, -1);
    EXPECT_STREQ(t.c_str(), "trip.rte");
}

TEST_F(PinturaRuta, ClickingInsertsAPoint) {
    TRuta r;
    int64_t i = 0;
    DString texto;
    TPuntoCoord p = En(0, 0);
    EXPECT_FALSE(r.Click_Edit(p, i, nullptr, texto, 0));
    ASSERT_EQ(r.Num_Balizas(), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(std::string(r.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str()).rfind("r", 0), 0u);
    EXPECT_TRUE(r.Modificado());
    // An index beyond the last point appends and advances to the new point.
    i = 9;
    TPuntoCoord q = En(50, 0);
    EXPECT_TRUE(r.Click_Edit(q, i, nullptr, texto, 0));
    ASSERT_EQ(r.Num_Balizas(), 2);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r.GetBaliza(1)->coord, q);
    // Inserting after point 0 of two: index 1, and the request was not the count.
    i = 0;
    TPuntoCoord m = En(25, 0);
    EXPECT_TRUE(r.Click_Edit(m, i, nullptr, texto, 0));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r.GetBaliza(1)->coord, m);
    // A waypoint under the pointer is cloned in with its name.
    TBaliza w(nullptr);
    w.SetSubString(TBaliza::TEXTO_NOMBRE, "Hut");
    w.coord = En(80, 0);
    i = 2;
    r.Click_Edit(m, i, &w, texto, 0);
    ASSERT_EQ(r.Num_Balizas(), 4);
    EXPECT_STREQ(r.GetBaliza(3)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Hut");
    EXPECT_EQ(r.GetBaliza(3)->coord, w.coord);
}

std::vector<int> Comandos(const TVectorComandas& m, int* defecto = nullptr) {
    std::vector<int> v;
    for (int i = 0; i < m.Numero(); ++i) {
        v.push_back(m[i]->comanda);
        if (defecto && m[i]->defecto) *defecto = m[i]->comanda;
    }
    return v;
}

TEST_F(PinturaRuta, MenusPerFlagSet) {
    struct Caso {
        uint32_t flags;
        bool solo_lectura;
        bool camino;
        std::vector<int> esperado;
        int defecto;
    };
    const int S = kComandaSeparador, M = kComandaSubmenu;
    const Caso casos[] = {
        {0x80, false, false, {853, 157}, -1},
        {8 | 2, false, false, {851, 853}, 851},
        {0x40, false, false, {803, 408, 157}, -1},
        {1, false, false, {851, 860, 852, 850, 853}, 850},
        {1, true, false, {851, 852, 853}, -1},
        {1 | 2, false, false, {851, 860, 852, 853}, 851},
        {1, false, true, {851, 860, 852, 853}, -1},
        {0, false, false, {851, 860, 866, 852, 599, 598, S, 865, S, 870, 850, S, M, M, S, 853}, 850},
        {2, false, false, {851, 860, 866, 852, 599, 598, S, 865, 157, S, 870, S, M, M, 408, S, 853}, 851},
    };
    for (const Caso& c : casos) {
        TRuta r;
        r.Set_Flag(bSoloLectura, c.solo_lectura);
        if (c.camino) r.Set_Camino(new TCaminoOnRoad());
        TVectorComandas m;
        EXPECT_TRUE(r.SetMenuPopup(m, c.flags, 0));
        int defecto = -1;
        EXPECT_EQ(Comandos(m, &defecto), c.esperado) << c.flags;
        EXPECT_EQ(defecto, c.defecto) << c.flags;
    }
    // The sub-menus of the long menu, and a route that is no file.
    TRuta r;
    r.es_fichero = 0;
    TVectorComandas m;
    r.SetMenuPopup(m, 0, 0);
    const std::vector<int> v = Comandos(m);
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 4), (std::vector<int>{851, 866, 2617, 599}));
    std::vector<std::vector<int>> subs;
    for (int i = 0; i < m.Numero(); ++i)
        if (m[i]->Sub()) subs.push_back(Comandos(*m[i]->Sub()));
    EXPECT_EQ(subs, (std::vector<std::vector<int>>{{855, 2619}, {854, 861, 856}}));
}

}  // namespace
