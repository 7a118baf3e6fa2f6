// The map writer's routing networks from small drawn maps: each case a map, the node to look at
// and what its arcs must say, read back through the vector map as the program reads it.
#include <unistd.h>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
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

    // The node at a letter, or -1.
    int32_t Nodo(char c) {
        const auto& p = dibujo.nodos.at(c);
        TPuntoCoord q;
        Grados_a_Interno(p.first, q.lon);
        Grados_a_Interno(p.second, q.lat);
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
    std::unique_ptr<TMapaLeido> Lee(const std::string& texto) {
        auto m = std::make_unique<TMapaLeido>();
        m->dibujo = mapa_ascii::Convierte(texto);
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
        {"a one-way against its drawing", "A-----B\n\nA-B highway=residential oneway=-1\n", 'A', 'B', false, true, 30, 6},
        {"a one-way with it", "A-----B\n\nA-B highway=residential oneway=yes\n", 'A', 'B', true, false, 30, 6},
        {"a roundabout", "A-----B\n\nA-B highway=primary junction=roundabout\n", 'A', 'B', true, false, 70, 3},
        {"a motorway", "A-----B\n\nA-B highway=motorway\n", 'A', 'B', true, false, 110, 0},
        {"maxspeed 30", "A-----B\n\nA-B highway=primary maxspeed=30\n", 'A', 'B', true, true, 30, 2},
        {"maxspeed 20 mph", "A-----B\n\nA-B highway=primary maxspeed=20_mph\n", 'A', 'B', true, true, 30, 2},
        {"an unpaved road", "A-----B\n\nA-B highway=tertiary surface=gravel\n", 'A', 'B', true, true, 50, 7},
        {"a track", "A-----B\n\nA-B highway=track\n", 'A', 'B', true, true, 20, 7},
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

}  // namespace
