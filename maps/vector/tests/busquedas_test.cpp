// Searches over a vector map: the nearest feature into a geocode (name, link, speed limit, one
// way), POIs by rings of cells with their progress and the exact-name stop, positions outside the
// grid, and searches running while the map paints.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "elements/geocode/geocode.h"
#include "geodesy/proyeccion_handle.h"
#include "maps/vector/tests/prueba_vector.h"

namespace {

// 5 x 5 cells of 1 km from (500000, 4980000) in UTM 31; each holds a POI of layer 3 at its centre
// named "P<col><row>", and the centre cell a one-way road of speed class 10 named "Main".
TMapaEscritura Mapa_POIs() {
    TMapaEscritura m = Mapa_Basico();
    m.marco[2] = 505000, m.marco[3] = 4985000;
    m.capas = Seccion_Capas({1, 3});
    m.niveles.clear();
    TNivelEscritura n;
    n.columnas = 5, n.filas = 5, n.umbral = 5;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            TCeldaEscritura celda;
            celda.esquinas[0] = 500000 + 1000.0 * c, celda.esquinas[1] = 4980000 + 1000.0 * r;
            celda.esquinas[2] = celda.esquinas[0] + 1000, celda.esquinas[3] = celda.esquinas[1] + 1000;
            TRegistroEscritura p;
            p.capa = 3;
            p.tipo = 1;
            p.puntos = {{2048, 2048}};
            p.texto = "P" + std::to_string(c) + std::to_string(r);
            celda.registros.push_back(p);
            if (c == 2 && r == 2) {
                TRegistroEscritura l;
                l.capa = 1;
                l.puntos = {{100, 1000}, {4000, 1000}};
                l.texto = "Main";
                l.con_enlace = true;
                l.id_enlace = 77;
                l.velocidad = 10;
                l.sentido_directo = 1;
                celda.registros.push_back(l);
            }
            n.celdas.push_back(Escribe_Celda(celda, Version_Celdas_De(m.version), m.tipo_celdas, 12));
        }
    m.niveles.push_back(n);
    return m;
}

class Busquedas : public VectorPrueba {
  protected:
    void SetUp() override {
        VectorPrueba::SetUp();
        static const std::string f = Escribe_Mapa_Prueba("pois.mpvf", Mapa_POIs());
        DString error;
        ASSERT_TRUE(Abre(v, f, error)) << error.c_str();
        DString e;
        ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", e));
    }
    TPuntoCoord En(double x, double y) {
        TPuntoCoord c;
        EXPECT_TRUE(utm.Proy_a_Coord(x, y, c, ListaDatums().Busca_Datum("WGS 84")));
        return c;
    }
    TMapaVectorialFast v{nullptr};
    TProyeccion utm;
};

TEST_F(Busquedas, NearestRoadFillsTheGeocode) {
    // 10 m north of the road, which runs 250 m north of the centre cell's south edge.
    const double k = 1000.0 / (4093 - 2);
    TGeoCode g;
    ASSERT_TRUE(v.Busca_Cercano(En(502500, 4982000 + (1000 - 2) * k + 10), 50, g, 0, -1, 50));
    EXPECT_STREQ(g.calle.c_str(), "Main");
    EXPECT_EQ(g.id_arco, 77);
    EXPECT_NEAR(g.velocidad_maxima, 50 / 3.6, 1e-9);
    EXPECT_EQ(g.sentido_unico, 1);
    EXPECT_STREQ(g.fichero.c_str(), "pois.mpvf");
    // The position lands on the road.
    vector3D p;
    ASSERT_TRUE(utm.Coord_a_Proy3D(g.posicion, p, ListaDatums().Busca_Datum("WGS 84")));
    EXPECT_NEAR(p.y, 4982000 + (1000 - 2) * k, 0.5);
    // Roads only: the road carries a link, so it is found; 250 m from it nothing is.
    TGeoCode h;
    ASSERT_TRUE(v.Busca_Cercano(En(502500, 4982000 + (1000 - 2) * k + 10), 50, h, kBuscaSoloCalles, -1, 50));
    EXPECT_STREQ(h.calle.c_str(), "Main");
    EXPECT_FALSE(v.Busca_Cercano(En(502500, 4982500), 60, h, kBuscaSoloCalles, -1, 60));
}

TEST_F(Busquedas, RingsOfCells) {
    struct Caso {
        const char* que;
        int32_t categoria;
        int cuenta;
        const char* exacto;
        int encontrados;
        int total;
    };
    const Caso casos[] = {
        {"ring 0 only, a non-empty element list", 3, 0, nullptr, 1, 1},
        {"rings 0 and 1: the cell and its four edge neighbours", 3, 1, nullptr, 5, 5},
        {"rings 0 to 2", 3, 2, nullptr, 13, 13},
        {"an exact name stops at the first ring that holds it", 3, 4, "P32", 1, 41},
        {"a layer the map does not have", 99, 4, nullptr, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        VectorP<TGeoCode> r(8, 8, true);
        TProgresoBusqueda pr;
        v.Busca_POIs(En(502500, 4982500), c.categoria, r, &pr, c.exacto, c.cuenta, c.cuenta > 0);
        EXPECT_EQ(r.Num_Elem(), c.encontrados);
        EXPECT_EQ(pr.total, c.total);
        for (int i = 1; i < r.Num_Elem(); ++i) EXPECT_LE(r[i - 1].distancia, r[i].distancia);
        if (r.Num_Elem()) {
            EXPECT_STREQ(r[0].texto_busqueda.c_str(), c.exacto ? c.exacto : "P22");
        }
    }
    // Every cell visited once: the done count equals the total of the rings searched.
    VectorP<TGeoCode> r(8, 8, true);
    TProgresoBusqueda pr;
    v.Busca_POIs(En(502500, 4982500), 3, r, &pr, nullptr, 2, true);
    EXPECT_EQ(pr.hechas, pr.total);
    // A cancel request stops before any cell.
    VectorP<TGeoCode> q(8, 8, true);
    TProgresoBusqueda cancelada;
    cancelada.cancelar = 1;
    v.Busca_POIs(En(502500, 4982500), 3, q, &cancelada, nullptr, 2, true);
    EXPECT_EQ(q.Num_Elem(), 0);
}

TEST_F(Busquedas, PoiByExactNameAndOutsideTheGrid) {
    // The index's name callback searches the POI group (11500); these layers stand outside it.
    TPuntoCoord p;
    EXPECT_FALSE(v.Busca_Por_Nombre(En(502500, 4982500), "P41", p));
    VectorP<TGeoCode> r(8, 8, true);
    v.Busca_POIs(En(502500, 4982500), 3, r, nullptr, "P41", 4, true);
    ASSERT_EQ(r.Num_Elem(), 1);
    vector3D x;
    ASSERT_TRUE(utm.Coord_a_Proy3D(r[0].posicion, x, ListaDatums().Busca_Datum("WGS 84")));
    EXPECT_NEAR(x.x, 504500, 1.0);
    EXPECT_NEAR(x.y, 4981500, 1.0);
    // Outside level 0's grid nothing is read and nothing answers.
    const int32_t lecturas = Cache_MPVF()->Lecturas();
    TGeoCode g;
    EXPECT_FALSE(v.Busca_Cercano(En(520000, 4982500), 50, g, 0, -1, 50));
    VectorP<TGeoCode> nada(8, 8, true);
    EXPECT_EQ(v.Busca_POIs(En(520000, 4982500), 3, nada, nullptr, nullptr, 4, true), 0);
    EXPECT_EQ(Cache_MPVF()->Lecturas(), lecturas);
}

TEST_F(Busquedas, FourThreadsSearchWhileAFifthPaints) {
    std::atomic<int> calles{0}, pois{0}, pinturas{0};
    std::vector<std::thread> hilos;
    const double k = 1000.0 / (4093 - 2);
    const TPuntoCoord en_calle = En(502500, 4982000 + (1000 - 2) * k + 10), centro = En(502500, 4982500);
    // What one thread alone finds.
    VectorP<TGeoCode> solo(10, 10, true);
    const int n_pois = v.Busca_POIs(centro, 3, solo, nullptr, nullptr, 5, true);
    ASSERT_GT(n_pois, 0);
    for (int t = 0; t < 4; ++t)
        hilos.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                if (t % 2 == 0) {
                    TGeoCode g;
                    if (v.Busca_Cercano(en_calle, 50, g, 0, -1, 50) && std::string(g.calle.c_str()) == "Main")
                        ++calles;
                } else {
                    VectorP<TGeoCode> r(10, 10, true);
                    if (v.Busca_POIs(centro, 3, r, nullptr, nullptr, 5, true) == n_pois) ++pois;
                }
            }
        });
    hilos.emplace_back([&] {
        // Around the centre and out to the corners, so that cells are read and dropped meanwhile.
        for (int i = 0; i < 20; ++i) {
            TVistaPrueba p(320, 240, 500500 + 1000.0 * (i % 5), 4980500 + 1000.0 * ((i / 5) % 5), 0.25f);
            int32_t s = -1;
            if (v.Dibuja(p.v, s)) ++pinturas;
        }
    });
    for (auto& h : hilos) h.join();
    EXPECT_EQ(calles.load(), 80);
    EXPECT_EQ(pois.load(), 80);
    EXPECT_EQ(pinturas.load(), 20);
}

}  // namespace
