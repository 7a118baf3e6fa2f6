// The map writer's routing networks from small drawn maps: each case a map, the node to look at
// and what its arcs must say, read back through the vector map as the program reads it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "base/services/servicios.h"
#include "elements/geocode/geocode.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "routing/network/red_mapa_mpvf.h"
#include "routing/network/tests/red_prueba.h"
#include "routing/servicios/servicios_routing.h"
#include "routing/tests/fixtures/mapa_ascii.h"
#include "tools/osm2map/osm2map.h"

namespace {

struct TMapaLeido {
    mapa_ascii::TMapaAscii dibujo;
    TResumenOsm2map resumen;
    std::unique_ptr<TMapaVectorialFast> mapa;
    TRedMapa* red = nullptr;
    std::string fichero;

    ~TMapaLeido() {
        mapa.reset();
        if (!fichero.empty()) std::remove(fichero.c_str());
    }
    TPuntoCoord Punto(char c) const {
        const auto& p = dibujo.nodos.at(c);
        TPuntoCoord q;
        Grados_a_Interno(p.first, q.lon);
        Grados_a_Interno(p.second, q.lat);
        return q;
    }

    // The node at a letter, or -1.
    int32_t Nodo(char c) {
        const TPuntoCoord q = Punto(c);
        float d = 1e-9f;
        int32_t n = -1;
        TPuntoEnRed r;
        return red->Nodo_Cercano(q, d, 1, n, r) ? n : -1;
    }
    // The entry of a's node that leads to b's node, or -1.
    int Entrada(char a, char b, TNodoRed& n) {
        if (!red->Lee_Nodo(Nodo(a), n)) return -1;
        return TRedMapa::Busca_Arco_Destino(n, Nodo(b));
    }
};

class OsmRedTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void SetUp() override {
        Instala_Servicios_Vector();
        Instala_Servicios_Routing();
    }
    void TearDown() override {
        Retira_Servicios_Routing();
        Retira_Servicios_Vector();
    }
    std::unique_ptr<TMapaLeido> Lee(const std::string& texto, double paso = mapa_ascii::kPaso) {
        auto m = std::make_unique<TMapaLeido>();
        m->dibujo = mapa_ascii::Convierte(texto, paso);
        TDatosOsm datos;
        std::string error;
        EXPECT_TRUE(Lee_Osm_Memoria(m->dibujo.osm.data(), m->dibujo.osm.size(), TTablaEtiquetas::Defecto(), datos, error))
            << error;
        const std::string f = std::string(QUORV_TEST_OUT) + "/routing/ascii_" + std::to_string(getpid()) + ".mpvf";
        std::filesystem::create_directories(QUORV_TEST_OUT "/routing");
        EXPECT_TRUE(Escribe_Mapa_Osm(datos, "prueba", f, m->resumen, error)) << error;
        m->mapa = std::make_unique<TMapaVectorialFast>(nullptr);
        DString e;
        TPolilineaCoords borde;
        EXPECT_TRUE(m->mapa->Lee_MPVF(TStringNomFitx(f.c_str()), e, false, borde, nullptr)) << e.c_str();
        IRedesMapa* r = m->mapa->Redes();
        m->fichero = f;
        m->red = r ? static_cast<TRedMapa*>(r->Subred(0)) : nullptr;
        return m;
    }
};

TEST_F(OsmRedTest, WaysMapToArcsAsTheirTagsSay) {
    struct Caso {
        const char* nombre;
        const char* mapa;
        char de, a;            // the arc looked at
        bool ida, vuelta;      // passable from de to a, and back
        int kmh, clase;
    } casos[] = {
        {"a one-way against its drawing", "A-----B\n\nA-B highway=residential oneway=-1\n", 'A', 'B', false, true, 30, 4},
        {"a one-way with it", "A-----B\n\nA-B highway=residential oneway=yes\n", 'A', 'B', true, false, 30, 4},
        {"a roundabout", "A-----B\n\nA-B highway=primary junction=roundabout\n", 'A', 'B', true, false, 70, 3},
        {"a motorway", "A-----B\n\nA-B highway=motorway\n", 'A', 'B', true, false, 110, 2},
        {"a trunk road", "A-----B\n\nA-B highway=trunk\n", 'A', 'B', true, true, 90, 0},
        {"a service road", "A-----B\n\nA-B highway=service\n", 'A', 'B', true, true, 20, 4},
        {"maxspeed 30", "A-----B\n\nA-B highway=primary maxspeed=30\n", 'A', 'B', true, true, 30, 1},
        {"maxspeed 20 mph", "A-----B\n\nA-B highway=primary maxspeed=20_mph\n", 'A', 'B', true, true, 30, 1},
        {"an unpaved road", "A-----B\n\nA-B highway=tertiary surface=gravel\n", 'A', 'B', true, true, 50, 7},
        {"an unpaved track open to cars", "A-----B\n\nA-B highway=track motor_vehicle=yes\n", 'A', 'B', true, true, 20, 7},
        // Farm tracks, footways and pedestrian streets are walkers' and cyclists' ways, closed to
        // profiles that do not let closed arcs pass.
        {"a track", "A-----B\n\nA-B highway=track\n", 'A', 'B', false, false, 20, 5},
        {"a pedestrian street", "A-----B\n\nA-B highway=pedestrian\n", 'A', 'B', false, false, 30, 5},
        {"a footway", "A-----B\n\nA-B highway=footway\n", 'A', 'B', false, false, 5, 5},
        {"a living street", "A-----B\n\nA-B highway=living_street\n", 'A', 'B', true, true, 10, 4},
        {"a ferry", "A-----B\nC-----D\n\nA-B route=ferry motor_vehicle=yes\nC-D highway=residential\n", 'A', 'B', true,
         true, 20, 4},
        {"maxspeed in a country's zone", "A-----B\n\nA-B highway=primary maxspeed=FR:urban\n", 'A', 'B', true, true,
         50, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto m = Lee(c.mapa);
        ASSERT_NE(m->red, nullptr);
        TNodoRed n;
        const int i = m->Entrada(c.de, c.a, n);
        ASSERT_GE(i, 0);
        EXPECT_EQ(Arco_Saliente(n.cabecera, i), c.ida);
        EXPECT_EQ(Velocidad_Registro(n.Registro(i)) * 5, c.kmh);
        EXPECT_EQ(Clase_Registro(n.Registro(i)), c.clase);
        TNodoRed v;
        const int j = m->Entrada(c.a, c.de, v);
        ASSERT_GE(j, 0);
        EXPECT_EQ(Arco_Saliente(v.cabecera, j), c.vuelta);
        // Six characters of 0.0001 degrees of longitude at 43.75 N on the ellipsoid: 48.32 m.
        EXPECT_NEAR(double(Longitud_Registro(n.Registro(i))), 48.32, 1.0);
    }
}

// The road hierarchy in the arc records: the major-road flag (flag A) on motorways and trunk roads,
// the road level from 0 (main roads) to 3 (walkers' ways), flag B on ways for those going there.
TEST_F(OsmRedTest, ArcsCarryTheRoadHierarchyAndTheFlagForWaysToADestination) {
    struct Caso {
        const char* etiquetas;
        bool flag_a;
        int nivel;
        bool flag_b;
    } casos[] = {
        {"highway=motorway", true, 0, false},       {"highway=trunk", true, 0, false},
        {"highway=primary", false, 0, false},       {"highway=secondary", false, 0, false},
        {"highway=tertiary", false, 1, false},      {"highway=residential", false, 2, false},
        {"highway=service", false, 2, false},       {"highway=footway", false, 3, false},
        {"highway=residential motor_vehicle=destination", false, 2, true},
        {"highway=trunk access=delivery", true, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiquetas);
        auto m = Lee(std::string("A-----B\n\nA-B ") + c.etiquetas + "\n");
        ASSERT_NE(m->red, nullptr);
        TNodoRed n;
        const int i = m->Entrada('A', 'B', n);
        ASSERT_GE(i, 0);
        const uint8_t* r = n.Registro(i);
        EXPECT_EQ((r[6] & 4) != 0, c.flag_a);
        EXPECT_EQ(Nivel_Registro(r), c.nivel);
        EXPECT_EQ(Flag_B_Registro(r), c.flag_b);
    }
}

TEST_F(OsmRedTest, APrivateWayIsLeftOutAndWaysSplitAtSharedNodes) {
    auto m = Lee("A---B---C\n    |\n    D---E\n\nA-B-C highway=residential\nB-D highway=residential\n"
                 "D-E highway=residential access=private\n");
    ASSERT_NE(m->red, nullptr);
    // A, B, C, D and the reserved node: E and the private way are gone; B splits A-B-C.
    EXPECT_EQ(m->red->num_nodos, 5);
    TNodoRed b;
    ASSERT_TRUE(m->red->Lee_Nodo(m->Nodo('B'), b));
    EXPECT_EQ(b.num, 3);
    TNodoRed n;
    EXPECT_GE(m->Entrada('A', 'B', n), 0);
    EXPECT_GE(m->Entrada('B', 'C', n), 0);
    EXPECT_LT(m->Entrada('A', 'C', n), 0);
    EXPECT_GE(m->Entrada('D', 'B', n), 0);
}

TEST_F(OsmRedTest, RestrictionsClearTurnBitsAtTheirViaNode) {
    // From the west along A-B, at junction B: north to C, east to D, south to E.
    const char* base =
        "    C\n    |\nA---B---D\n    |\n    E\n\n"
        "A-B highway=residential\nB-C highway=residential\nB-D highway=residential\nB-E highway=residential\n";
    struct Caso {
        const char* nombre;
        const char* relacion;
        bool a_c, a_d, a_e;  // the turns from A-B still allowed
    } casos[] = {
        {"no_left_turn", "restriction no_left_turn A-B B B-C\n", false, true, true},
        {"only_straight_on", "restriction only_straight_on A-B B B-D\n", false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto m = Lee(std::string(base) + c.relacion);
        ASSERT_NE(m->red, nullptr);
        EXPECT_EQ(m->resumen.restricciones, 1);
        TNodoRed b;
        const int llegada = m->Entrada('B', 'A', b);
        ASSERT_GE(llegada, 0);
        EXPECT_FALSE(Es_Compacto(b.cabecera));
        const char destinos[3] = {'C', 'D', 'E'};
        const bool permitidos[3] = {c.a_c, c.a_d, c.a_e};
        for (int k = 0; k < 3; ++k) {
            TNodoRed otra;
            const int salida = m->Entrada('B', destinos[k], otra);
            ASSERT_GE(salida, 0);
            EXPECT_EQ(Giro_Permitido(b.cabecera, llegada, salida) == 3, permitidos[k]) << destinos[k];
        }
    }
    auto m = Lee(std::string(base) + "restriction no_u_turn A-B B-C B-D\n");
    EXPECT_EQ(m->resumen.restricciones, 0);
    EXPECT_EQ(m->resumen.restricciones_saltadas, 1);
}

// A point at a fraction of the way from a to b, moved metres north.
TPuntoCoord Entre(const TPuntoCoord& a, const TPuntoCoord& b, double t, double norte = 0) {
    TPuntoCoord c;
    Grados_a_Interno(a.Lon_Grados() + t * (b.Lon_Grados() - a.Lon_Grados()), c.lon);
    Grados_a_Interno(a.Lat_Grados() + t * (b.Lat_Grados() - a.Lat_Grados()) + norte / 111132.0, c.lat);
    return c;
}

double Largo(const TPolilineaCoords& g) {
    double m = 0;
    for (int i = 1; i < g.Num_Puntos(); ++i) m += TPuntoCoord::Distancia(g.Punto(i - 1), g.Punto(i), 1);
    return m;
}

// An L of one way across map cells (A-B 1.3 km east, B-C 1.3 km south), with a side road at B.
constexpr const char* kMapaL =
    "A---B---D\n    |\n    |\n    C\n\nA-B-C highway=primary name=Main\nB-D highway=residential name=Side\n";
constexpr double kPasoL = 0.004;

TEST_F(OsmRedTest, ALinkIsFollowedThroughTheCellsItCrossesEachReadOnce) {
    auto m = Lee(kMapaL, kPasoL);
    ASSERT_NE(m->red, nullptr);
    auto* red = dynamic_cast<TRedMapaMPVF*>(m->red);
    ASSERT_NE(red, nullptr);
    TNodoRed a, b;
    const int ab = m->Entrada('A', 'B', a), bc = m->Entrada('B', 'C', b);
    ASSERT_GE(ab, 0);
    ASSERT_GE(bc, 0);
    // One way is one link: both arcs carry it, and the side road its own.
    const int32_t main = Carretera_Registro(a.Registro(ab));
    EXPECT_EQ(Carretera_Registro(b.Registro(bc)), main);
    TNodoRed bd;
    const int k = m->Entrada('B', 'D', bd);
    ASSERT_GE(k, 0);
    EXPECT_NE(Carretera_Registro(bd.Registro(k)), main);
    // The cells the L touches, from points along it.
    TLevelVectorialFast* nivel = m->mapa->Nivel(0);
    ASSERT_NE(nivel, nullptr);
    std::set<std::pair<int, int>> celdas;
    for (auto [p, q] : {std::pair{'A', 'B'}, std::pair{'B', 'C'}})
        for (int k = 0; k <= 200; ++k) {
            int c = 0, f = 0;
            ASSERT_TRUE(nivel->Coord_a_Celda(Entre(m->Punto(p), m->Punto(q), k / 200.0), c, f));
            celdas.insert({c, f});
        }
    ASSERT_GE(celdas.size(), 3u);
    Cache_MPVF()->Destruye();
    const int32_t antes = Cache_MPVF()->Lecturas();
    TPolilineaCoords g;
    ASSERT_TRUE(m->mapa->Geometria_Enlace(0, m->Punto('A'), m->Punto('A'), uint32_t(main), g, true, 1));
    EXPECT_EQ(Cache_MPVF()->Lecturas() - antes, int32_t(celdas.size()));
    // The pieces joined into one line from A over B to C, named as the road.
    const double ac = TPuntoCoord::Distancia(m->Punto('A'), m->Punto('B'), 1) +
                      TPuntoCoord::Distancia(m->Punto('B'), m->Punto('C'), 1);
    EXPECT_NEAR(Largo(g), ac, 2.0);
    const double ea = std::min(TPuntoCoord::Distancia(g.Punto(0), m->Punto('A'), 1),
                               TPuntoCoord::Distancia(g.Punto(g.Num_Puntos() - 1), m->Punto('A'), 1));
    EXPECT_LT(ea, 1.0);
    EXPECT_STREQ(g.nombre.nom_total(), "Main");
    // Mode 2 looks in every cell of the box of its two ends; an id's bits above 24 are not compared.
    ASSERT_TRUE(m->mapa->Geometria_Enlace(0, m->Punto('A'), m->Punto('C'), uint32_t(main) | 0x01000000u, g,
                                          false, 2));
    EXPECT_NEAR(Largo(g), ac, 2.0);
    // A cell that does not hold the link fails when the first must.
    EXPECT_FALSE(m->mapa->Geometria_Enlace(0, m->Punto('D'), m->Punto('D'), uint32_t(main) + 7, g, true, 1));
}

// A link's shape reads only the road shapes of the cells it crosses: the cells the drawing holds
// keep their places, and each piece is the one a whole read of its cell gives, buildings beside
// it or not.
TEST_F(OsmRedTest, ALinksShapeIsReadWithoutTakingTheDrawnCellsPlaces) {
    auto m = Lee("A---B---D\n    |EF\n    |HG\n    C\n\nA-B-C highway=primary name=Main\n"
                 "B-D highway=residential name=Side\nE-F-G-H-E building=yes height=12\n",
                 kPasoL);
    ASSERT_NE(m->red, nullptr);
    TNodoRed a;
    const int ab = m->Entrada('A', 'B', a);
    ASSERT_GE(ab, 0);
    const uint32_t main = uint32_t(Carretera_Registro(a.Registro(ab)));
    TLevelVectorialFast* nivel = m->mapa->Nivel(0);
    ASSERT_NE(nivel, nullptr);
    int columna = 0, fila = 0;
    ASSERT_TRUE(nivel->Coord_a_Celda(m->Punto('B'), columna, fila));
    Cache_MPVF()->Destruye();
    // The drawing holds B's cell.
    {
        TBlockerCelda bl;
        ASSERT_NE(Cache_MPVF()->Busca_o_Crea(*m->mapa, *nivel, fila, columna, bl), nullptr);
    }
    TPolilineaCoords g;
    ASSERT_TRUE(m->mapa->Geometria_Enlace(0, m->Punto('A'), m->Punto('A'), main, g, true, 1));
    EXPECT_EQ(Cache_MPVF()->Num_Celdas(), 1);
    EXPECT_GE(Cache_MPVF()->Num_Trazados(), 3);
    TBlockerCelda retenida;
    EXPECT_NE(Cache_MPVF()->Busca(nivel, fila, columna, retenida), nullptr);
    // Cell by cell, the road shapes are those of the whole read, the building's cell too.
    int piezas = 0, con_3d = 0;
    for (int f = 0; f < nivel->filas; ++f)
        for (int c = 0; c < nivel->columnas; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << c << " " << f);
            TDibVect entera;
            ASSERT_TRUE(m->mapa->Carga_Celda(entera, *nivel, f, c));
            if (!entera.atributos3d.empty()) ++con_3d;
            const std::shared_ptr<const TTrazadoCelda> trazado = Cache_MPVF()->Trazado(*m->mapa, *nivel, f, c);
            ASSERT_NE(trazado, nullptr);
            for (int i = 0; i < entera.num_registros; ++i) {
                const uint32_t enlace = entera.registros[size_t(i)].id_enlace;
                const auto r = trazado->Registros(enlace);
                if (enlace == kSinEnlace) {
                    EXPECT_EQ(r.first, r.second);
                    continue;
                }
                ASSERT_NE(std::find(r.first, r.second, i), r.second) << i;
                TPolilineaCoords p, q;
                m->mapa->Polilinea_Registro(entera, i, p);
                m->mapa->Polilinea_Registro(trazado->dib, i, q);
                ASSERT_EQ(p.Num_Puntos(), q.Num_Puntos()) << i;
                for (int k = 0; k < p.Num_Puntos(); ++k) EXPECT_EQ(p.Punto(k), q.Punto(k)) << i << " " << k;
                EXPECT_STREQ(p.nombre.nom_total(), q.nombre.nom_total());
                EXPECT_EQ(entera.Codigo_Bordes_Extremos(i), trazado->dib.Codigo_Bordes_Extremos(i));
                ++piezas;
            }
        }
    EXPECT_GE(piezas, 4);
    EXPECT_GE(con_3d, 1);
}

TEST_F(OsmRedTest, ABoxOfMoreThan64CellsIsRefused) {
    // A short road at one corner of a map 9 cells wide and high.
    std::string dibujo = "A-B\n";
    for (int i = 0; i < 22; ++i) dibujo += " \n";
    dibujo += std::string(26, ' ') + "C\n\nA-B highway=residential\n";
    auto m = Lee(dibujo, kPasoL);
    ASSERT_NE(m->red, nullptr);
    TNodoRed n;
    const int i = m->Entrada('A', 'B', n);
    ASSERT_GE(i, 0);
    const uint32_t enlace = uint32_t(Carretera_Registro(n.Registro(i)));
    TPolilineaCoords g;
    EXPECT_TRUE(m->mapa->Geometria_Enlace(0, m->Punto('A'), m->Punto('B'), enlace, g, false, 2));
    EXPECT_FALSE(m->mapa->Geometria_Enlace(0, m->Punto('A'), m->Punto('C'), enlace, g, false, 2));
    EXPECT_TRUE(m->mapa->Geometria_Enlace(0, m->Punto('A'), m->Punto('C'), enlace, g, false, 0));
}

TEST_F(OsmRedTest, AnArcIsItsLinkCutBetweenItsNodes) {
    auto m = Lee(kMapaL, kPasoL);
    auto* red = dynamic_cast<TRedMapaMPVF*>(m->red);
    ASSERT_NE(red, nullptr);
    TNodoRed a;
    const int ab = m->Entrada('A', 'B', a);
    ASSERT_GE(ab, 0);
    const int32_t main = Carretera_Registro(a.Registro(ab));
    const TPuntoCoord A = m->Punto('A'), B = m->Punto('B'), C = m->Punto('C');
    const double lab = TPuntoCoord::Distancia(A, B, 1);
    struct Caso {
        const char* nombre;
        TPuntoCoord desde, hasta;
        double largo;
    } casos[] = {
        {"A to B", A, B, lab},
        {"B to A, reversed", B, A, lab},
        {"C to B", C, B, TPuntoCoord::Distancia(B, C, 1)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TPolilineaCoords g;
        int32_t enlace = main;
        ASSERT_TRUE(red->Geometria_Arco(enlace, -1.0f, c.desde, c.hasta, g, 0));
        ASSERT_GE(g.Num_Puntos(), 2);
        EXPECT_LT(TPuntoCoord::Distancia(g.Punto(0), c.desde, 1), 1.0);
        EXPECT_LT(TPuntoCoord::Distancia(g.Punto(g.Num_Puntos() - 1), c.hasta, 1), 1.0);
        EXPECT_NEAR(Largo(g), c.largo, 1.0);
        float metros = 0;
        ASSERT_TRUE(red->Longitud_Tramo(enlace, c.desde, c.hasta, false, metros));
        EXPECT_NEAR(metros, c.largo, 1.0);
    }
    // An end more than 1 m off the road becomes the first point; one within 1 m does not.
    const TPuntoCoord lejos = Entre(A, B, 0.5, 20.0), cerca = Entre(A, B, 0.0, 0.5);
    TPolilineaCoords g;
    int32_t enlace = main;
    ASSERT_TRUE(red->Geometria_Tramo(enlace, 0, lejos, B, g, 0));
    EXPECT_EQ(g.Punto(0).lon, lejos.lon);
    EXPECT_EQ(g.Punto(0).lat, lejos.lat);
    // From there straight to the next vertex of the road, then along it to B.
    EXPECT_LT(TPuntoCoord::Distancia(g.Punto(g.Num_Puntos() - 1), B, 1), 1.0);
    EXPECT_GT(Largo(g), lab / 2);
    EXPECT_LT(Largo(g), lab / 2 + 20.0);
    ASSERT_TRUE(red->Geometria_Tramo(enlace, 0, cerca, B, g, 0));
    EXPECT_LT(TPuntoCoord::Distancia(g.Punto(0), A, 1), 0.5);
    EXPECT_FALSE(g.Punto(0).lat == cerca.lat && g.Punto(0).lon == cerca.lon);
    // Without a link id the road under the first position gives it, written back.
    enlace = kEnlaceNinguno;
    ASSERT_TRUE(red->Geometria_Arco(enlace, -1.0f, Entre(A, B, 0.3), B, g, 0));
    EXPECT_EQ(enlace, main);
    // A measure of nothing is never 0.
    float metros = 0;
    enlace = main;
    ASSERT_TRUE(red->Longitud_Tramo(enlace, B, B, false, metros));
    EXPECT_FLOAT_EQ(metros, 1e-5f);
}

TEST_F(OsmRedTest, APositionSnapsOntoTheRoadsGeometryAndItsLinkIsFoundByPosition) {
    auto m = Lee(kMapaL, kPasoL);
    ASSERT_NE(m->red, nullptr);
    const TPuntoCoord A = m->Punto('A'), B = m->Punto('B'), C = m->Punto('C'), D = m->Punto('D');
    TNodoRed n;
    const int32_t main = Carretera_Registro(n.Registro(m->Entrada('B', 'C', n)));
    const int32_t side = Carretera_Registro(n.Registro(m->Entrada('B', 'D', n)));
    struct Caso {
        const char* nombre;
        TPuntoCoord p, pie;
        int32_t carretera;
        char de, a;
    } casos[] = {
        {"north of A-B", Entre(A, B, 0.3, 30.0), Entre(A, B, 0.3), main, 'A', 'B'},
        {"south of B-D", Entre(B, D, 0.6, -25.0), Entre(B, D, 0.6), side, 'B', 'D'},
        {"east of B-C", Entre(B, C, 0.5, 0.0), Entre(B, C, 0.5), main, 'B', 'C'},
    };
    // The last case moved 40 m east.
    Grados_a_Interno(casos[2].p.Lon_Grados() + 40.0 / 80400.0, casos[2].p.lon);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        float d = 1e-6f;
        int32_t nodo = -1;
        TPuntoEnRed r;
        ASSERT_TRUE(m->red->Nodo_Cercano(c.p, d, 0, nodo, r));
        EXPECT_EQ(r.indice, c.carretera);
        EXPECT_LT(TPuntoCoord::Distancia(r.punto, c.pie, 1), 0.5);
        EXPECT_EQ(std::min(r.indice1, r.indice2), std::min(m->Nodo(c.de), m->Nodo(c.a)));
        EXPECT_EQ(std::max(r.indice1, r.indice2), std::max(m->Nodo(c.de), m->Nodo(c.a)));
        // The map finds the road under a position, and where it lands on it.
        TPuntoEnRed e;
        ASSERT_TRUE(m->mapa->Busca_Enlace(c.pie, 1e-6f, e));
        EXPECT_EQ(e.indice, c.carretera);
        EXPECT_LT(TPuntoCoord::Distancia(e.punto, c.pie, 1), 0.5);
    }
}

// Level 0's road records carry the link the arcs take as road id, the posted speed and the
// one-way sense, as the map's nearest-road search reports them.
TEST_F(OsmRedTest, RoadRecordsCarryTheirLinkSpeedAndOneWaySense) {
    struct Caso {
        const char* nombre;
        const char* mapa;
        double kmh;   // -1: none posted
        int sentido;  // 1 along the drawing, 255 against it, 0 both ways
    } casos[] = {
        {"one-way, 30 posted", "A-----B\n\nA-B highway=residential oneway=yes maxspeed=30\n", 30, 1},
        {"one-way against", "A-----B\n\nA-B highway=residential oneway=-1\n", -1, 255},
        {"both ways, 50 posted", "A-----B\n\nA-B highway=primary maxspeed=50\n", 50, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto m = Lee(c.mapa);
        ASSERT_NE(m->red, nullptr);
        TNodoRed n;
        const int i = m->Entrada('A', 'B', n);
        ASSERT_GE(i, 0);
        const TPuntoCoord medio = Entre(m->Punto('A'), m->Punto('B'), 0.5);
        // A link inside one cell is one piece, read without its neighbours.
        Cache_MPVF()->Destruye();
        const int32_t antes = Cache_MPVF()->Lecturas();
        TPolilineaCoords linea;
        ASSERT_TRUE(m->mapa->Geometria_Enlace(0, m->Punto('A'), m->Punto('A'),
                                              uint32_t(Carretera_Registro(n.Registro(i))), linea, true, 1));
        EXPECT_EQ(Cache_MPVF()->Lecturas() - antes, 1);
        EXPECT_NEAR(Largo(linea), TPuntoCoord::Distancia(m->Punto('A'), m->Punto('B'), 1), 1.0);
        EXPECT_EQ(m->mapa->Enlace_En_Punto(medio, 0.1f, 1.0f), uint32_t(Carretera_Registro(n.Registro(i))));
        TGeoCode g;
        ASSERT_TRUE(m->mapa->Busca_Cercano(medio, 50, g, 0, -1.0f, 5));
        EXPECT_EQ(g.id_arco, Carretera_Registro(n.Registro(i)));
        EXPECT_EQ(int(g.sentido_unico), c.sentido);
        if (c.kmh < 0)
            EXPECT_LT(g.velocidad_maxima, 0);
        else
            EXPECT_NEAR(g.velocidad_maxima, c.kmh / 3.6, 0.01);
    }
}

}  // namespace
