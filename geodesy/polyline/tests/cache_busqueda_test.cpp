// The projected-point cache and the nearest vertex or segment search.
#include <cmath>
#include <thread>

#include "geodesy/polyline/tests/prueba_polilinea.h"

TEST_F(Polilinea, SearchRadiusInMetresOrDegrees) {
    struct {
        float radio;
        uint16_t id;  // 0: degrees
        float trabajo;
    } casos[] = {{-5, 0, 8.8146e-05f}, {-5, 1, 10}, {25, 1, 25}, {25, 0, 2.2036e-4f}};
    for (const auto& c : casos) {
        TBusquedaPuntoCercano b;
        b.Radio = c.radio;
        b.Id_Proyeccion = c.id ? id_utm_ : 0;
        b.Prepara_Radio();
        EXPECT_FLOAT_EQ(b.Radio, c.radio < 0 ? 10.0f : c.radio);
        EXPECT_NEAR(b.Radio_Grados, (c.radio < 0 ? 10 : c.radio) * 180 / (M_PI * 6500000), 1e-9);
        EXPECT_NEAR(std::sqrt(b.Radio2), c.trabajo, c.trabajo * 1e-4) << c.radio << " " << c.id;
    }
}

TEST_F(Polilinea, VerticesStrictlyInsideTheRadius) {
    TPolilineaCoords l;
    Pon_Puntos(l, {Metros(430000, 4540000), Metros(430000, 4541000), Metros(430000, 4542000)});
    ASSERT_TRUE(l.Proyecta(id_utm_, false));
    vector2D v;
    ASSERT_TRUE(l.Get_Punto_2D(1, v, true));
    struct {
        double dx;
        uint32_t flags;
        int vertice, segmento;
    } casos[] = {
        {10.0, TBusquedaPuntoCercano::VERTICES, -1, -1},  // exactly at the radius
        {9.99, TBusquedaPuntoCercano::VERTICES, 1, -1},
        // A vertex found keeps the segments out of a search that wants them only without one.
        {9.99, TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS_SIN_VERTICE, 1, -1},
    };
    for (const auto& c : casos) {
        TBusquedaPuntoCercano b;
        b.Id_Proyeccion = id_utm_;
        b.Flags = c.flags;
        b.Prepara_Radio();
        const bool hallado = l.Busca_Cercano_Proy(vector2D::XY(v.x + c.dx, v.y), b);
        EXPECT_EQ(hallado, c.vertice >= 0 || c.segmento >= 0) << c.dx << " " << c.flags;
        EXPECT_EQ(b.Vertice, c.vertice) << c.dx << " " << c.flags;
        EXPECT_EQ(b.Segmento, c.segmento) << c.dx << " " << c.flags;
    }
}

TEST_F(Polilinea, SegmentHitWithItsDistanceAlong) {
    TPolilineaCoords l;
    Pon_Puntos(l, {Metros(430000, 4540000, 100), Metros(430000, 4541000, 200), Metros(430000, 4542000, 300)});
    TBusquedaPuntoCercano b;
    b.Id_Proyeccion = id_utm_;
    b.Flags = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS_SIN_VERTICE |
              TBusquedaPuntoCercano::DISTANCIA;
    b.Longitud_Rumbo = 0;
    ASSERT_TRUE(l.Busca_Cercano(Metros(430004, 4541500), b));
    EXPECT_EQ(b.Vertice, -1);
    EXPECT_EQ(b.Segmento, 1);
    // The foot point, half way up the second segment, with the mean of its ends' heights.
    vector3D pie;
    ASSERT_TRUE(utm_.Coord_a_Proy3D(b.Punto, pie));
    EXPECT_NEAR(pie.x, 430000, 0.05);
    EXPECT_NEAR(pie.y, 4541500, 0.05);
    EXPECT_FLOAT_EQ(b.Punto.altura, 250);
    // Along the line: the start of the segment plus the way to the foot point, in metres of the
    // 6,371 km sphere, some 0.15% longer here than grid metres.
    EXPECT_NEAR(b.Distancia_Recorrida, l.Distancia_Entre(0, 1) + TPuntoCoord::Distancia(l.Punto(1), b.Punto, 1), 0.01);
    EXPECT_NEAR(b.Distancia_Recorrida, 1500 * 1.0015, 1);
    EXPECT_NEAR(std::remainder(b.Rumbo, 2 * M_PI), 0, 0.03);
    // Searching again keeps the table the projection filled.
    TBusquedaPuntoCercano otra = b;
    ASSERT_TRUE(l.Busca_Cercano(Metros(430004, 4541500), otra));
    EXPECT_EQ(otra.Distancia_Recorrida, b.Distancia_Recorrida);
    EXPECT_GT(l.Distancia_Entre(0, 2), 1990);
    // Beyond the radius nothing is found.
    TBusquedaPuntoCercano lejos = b;
    lejos.Radio = 3;
    EXPECT_FALSE(l.Busca_Cercano(Metros(430004, 4541500), lejos));
}

TEST_F(Polilinea, TheClosingSegmentIsReportedAsThePointCount) {
    TPolilineaCoords l;
    Pon_Puntos(l, {Metros(430000, 4540000), Metros(431000, 4540000), Metros(431000, 4541000), Metros(430000, 4541000)});
    for (uint8_t tipo : {POLI_CERRADA, POLI_AREA, uint8_t{0}}) {
        l.Tipo_Polilinea = tipo;
        TBusquedaPuntoCercano b;
        b.Id_Proyeccion = id_utm_;
        b.Flags = TBusquedaPuntoCercano::SEGMENTOS | TBusquedaPuntoCercano::PUNTO;
        const bool hallado = l.Busca_Cercano(Metros(429995, 4540500), b);
        EXPECT_EQ(hallado, tipo != 0) << int(tipo);
        EXPECT_EQ(b.Segmento, tipo != 0 ? 4 : -1) << int(tipo);
    }
}

TEST_F(Polilinea, SearchInDegreesWithoutAProjection) {
    TPolilineaCoords l;
    Pon_Puntos(l, {Grados(2.0, 41.0), Grados(2.0, 41.01)});
    TBusquedaPuntoCercano b;
    b.Flags = TBusquedaPuntoCercano::SEGMENTOS | TBusquedaPuntoCercano::PUNTO;
    ASSERT_TRUE(l.Busca_Cercano(Grados(2.00005, 41.005), b));
    EXPECT_EQ(b.Segmento, 0);
    EXPECT_NEAR(b.Punto.Lon_Grados(), 2.0, 1e-6);
    EXPECT_NEAR(b.Punto.Lat_Grados(), 41.005, 1e-6);
    EXPECT_EQ(l.Id_Cache(), 0);
}

TEST_F(Polilinea, AnInvalidFirstPointTakesTheSecondsPlace) {
    TPolilineaCoords l;
    TPuntoCoord vacio;
    Pon_Puntos(l, {vacio, Metros(430000, 4541000), Metros(430000, 4542000)});
    ASSERT_TRUE(l.Proyecta(id_utm_, false));
    EXPECT_EQ(l.Punto(0), l.Punto(1));
    EXPECT_EQ(l.Num_Cache(), 3);
    EXPECT_NEAR(l.Longitud(), 1000 * 1.0015, 1);
    // The cache holds while nothing changes, and goes with a change of the points.
    EXPECT_TRUE(l.Proyecta(id_utm_, false));
    EXPECT_EQ(l.Id_Cache(), id_utm_);
    l.TeModifique(nullptr);
    EXPECT_EQ(l.Id_Cache(), 0);
    EXPECT_EQ(l.Num_Cache(), 0);
    // A polyline with no valid point fails, and the failure is not retried for the same id.
    TPolilineaCoords malo;
    Pon_Puntos(malo, {vacio, vacio});
    EXPECT_FALSE(malo.Proyecta(id_utm_, false));
    EXPECT_TRUE(malo.Cache_Fallida());
    EXPECT_EQ(malo.Num_Cache(), 0);
    EXPECT_FALSE(malo.Proyecta(id_utm_, false));
}

TEST_F(Polilinea, PaintingAndSearchingThreadsShareTheCache) {
    TPolilineaCoords l;
    std::vector<TPuntoCoord> v;
    for (int i = 0; i < 2000; ++i) v.push_back(Metros(430000 + i, 4540000 + (i % 7)));
    Pon_Puntos(l, v);
    // The query is projected beforehand: a projection object serves one thread at a time.
    vector2D q;
    ASSERT_TRUE(utm_.Coord_a_Proy(Metros(431000, 4540003), q));
    // One thread keeps throwing the cache away and rebuilding it while another searches on it.
    std::thread otro([&] {
        for (int k = 0; k < 200; ++k) {
            l.Vacia_Cache();
            l.Proyecta(id_utm_, false);
        }
    });
    int hallados = 0;
    for (int k = 0; k < 200; ++k) {
        TBusquedaPuntoCercano b;
        b.Id_Proyeccion = id_utm_;
        b.Flags = TBusquedaPuntoCercano::VERTICES;
        b.Prepara_Radio();
        if (l.Busca_Cercano_Proy(q, b) && b.Vertice >= 995 && b.Vertice <= 1005) ++hallados;
    }
    otro.join();
    EXPECT_EQ(hallados, 200);
}

TEST_F(Polilinea, PointsAlongAreReadWhileAnotherThreadProjects) {
    TPolilineaCoords l;
    std::vector<TPuntoCoord> v;
    for (int i = 0; i < 2000; ++i) v.push_back(Metros(430000 + (i % 3), 4540000 + i));
    Pon_Puntos(l, v);
    TPuntoCoord medio;
    ASSERT_TRUE(l.Punto_a_Fraccion(0.5, medio));
    // The painting thread's projection refills the distance table while route following reads
    // points along the line from it.
    std::thread otro([&] {
        for (int k = 0; k < 200; ++k) {
            l.Vacia_Cache();
            l.Proyecta(id_utm_, false);
        }
    });
    int iguales = 0;
    for (int k = 0; k < 400; ++k) {
        TPuntoCoord p;
        if (l.Punto_a_Fraccion(0.5, p) && p == medio) ++iguales;
    }
    otro.join();
    EXPECT_EQ(iguales, 400);
}

// The editor turns a line round while the painter searches it: the edit waits for the search (the
// thread sanitizer sees no race), so every search sees the whole line one way or the other. The
// middle vertex is the same either way round.
TEST_F(Polilinea, AnEditWaitsForASearchOnAnotherThread) {
    TPolilineaCoords l;
    std::vector<TPuntoCoord> v;
    for (int i = 0; i <= 2000; ++i) v.push_back(Metros(430000 + i, 4540000));
    Pon_Puntos(l, v);
    vector2D q;
    ASSERT_TRUE(utm_.Coord_a_Proy(Metros(431000, 4540000), q));
    std::thread editor([&] {
        for (int k = 0; k < 100; ++k) l.Invierte();
    });
    int hallados = 0;
    for (int k = 0; k < 200; ++k) {
        TBusquedaPuntoCercano b;
        b.Id_Proyeccion = id_utm_;
        b.Flags = TBusquedaPuntoCercano::VERTICES;
        b.Prepara_Radio();
        if (l.Busca_Cercano_Proy(q, b) && b.Vertice == 1000) ++hallados;
    }
    editor.join();
    EXPECT_EQ(hallados, 200);
    EXPECT_EQ(l.Num_Puntos(), 2001);
}

// Route following searches with the stock projection on its thread while the painter projects
// with the same stock entry: the entries never change while they project, so both answer alike.
TEST_F(Polilinea, SearchesOnTwoThreadsShareTheStockProjection) {
    TPolilineaCoords l;
    std::vector<TPuntoCoord> v;
    for (int i = 0; i < 2000; ++i) v.push_back(Metros(430000 + i, 4540000));
    Pon_Puntos(l, v);
    const TPuntoCoord p = Metros(431000, 4540002);
    auto busca = [&] {
        int n = 0;
        for (int k = 0; k < 200; ++k) {
            TBusquedaPuntoCercano b;
            b.Id_Proyeccion = id_utm_;
            b.Flags = TBusquedaPuntoCercano::VERTICES;
            if (l.Busca_Cercano(p, b) && b.Vertice == 1000) ++n;
        }
        return n;
    };
    int otros = 0;
    std::thread ruta([&] { otros = busca(); });
    const int propios = busca();
    ruta.join();
    EXPECT_EQ(propios, 200);
    EXPECT_EQ(otros, 200);
}

// The record's found flag tells the same as the answer, also when the search gives up early; a
// search that never tests a reference direction leaves the direction-matched flag set.
TEST_F(Polilinea, TheFoundFlagFollowsTheAnswer) {
    TPolilineaCoords l;
    Pon_Puntos(l, {Metros(430000, 4540000), Metros(430000, 4541000)});
    TPolilineaCoords malo;
    Pon_Puntos(malo, {TPuntoCoord(), TPuntoCoord()});
    struct {
        const char* nombre;
        TPolilineaCoords* linea;
        double x;
        bool hallado;
    } casos[] = {
        {"near the segment", &l, 430005, true},
        {"beyond the radius", &l, 430050, false},
        {"the line cannot be projected", &malo, 430005, false},
    };
    for (const auto& c : casos) {
        TBusquedaPuntoCercano b;
        b.Id_Proyeccion = id_utm_;
        b.Flags = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS | TBusquedaPuntoCercano::DIRECCION;
        b.Rumbo_Referencia = 1.0f;
        b.Encontrado = !c.hallado;
        EXPECT_EQ(c.linea->Busca_Cercano(Metros(c.x, 4540500), b), c.hallado) << c.nombre;
        EXPECT_EQ(b.Encontrado, c.hallado) << c.nombre;
        EXPECT_TRUE(b.Rumbo_Coincide) << c.nombre;
        EXPECT_FLOAT_EQ(b.Rumbo_Referencia, 1.0f) << c.nombre;
    }
}
