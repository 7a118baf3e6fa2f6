// Two vector maps of one layer set whose networks are linked at a border node, as a user meets
// them through "quorv route": a route from one map into the other passes the link, each way, and
// stops short when the other map is not given.
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "platform/files.h"
#include "routing/network/tests/red_prueba.h"
#include "routing/servicios/servicios_routing.h"
#include "routing/tests/fixtures/ejecuta.h"
#include "tools/mpvf/escritor_mpvf.h"

using namespace prueba_red;

namespace {
namespace mapas_enlazados {

const std::string kQuorv = QUORV_DIST "/quorv";
constexpr double kLat = 45.05;
constexpr int kRevision = 7;

// Three nodes along the parallel kLat from lon0, 0.001 degrees apart, joined both ways by roads
// carretera + 1 and + 2; the border node (last or first) continues into node `otro` of network
// `red` by a border arc of 1 m.
TGrafoRed Tramo(double lon0, int32_t carretera, bool borde_al_final, int32_t red, int32_t otro) {
    TGrafoRed g;
    g.nodos.resize(4);
    for (int i = 0; i < 4; ++i) {
        g.nodos[size_t(i)].lon = lon0 + 0.001 * (i ? i - 1 : 0);
        g.nodos[size_t(i)].lat = kLat;
    }
    for (int i = 1; i <= 2; ++i) {
        TArcoGrafo ida = Arco(i + 1, carretera + i, 10, 79), vuelta = Arco(i, carretera + i, 10, 79);
        ida.clase = vuelta.clase = 1;
        g.nodos[size_t(i)].arcos.push_back(ida);
        g.nodos[size_t(i + 1)].arcos.push_back(vuelta);
    }
    const int32_t borde = borde_al_final ? 3 : 1;
    TArcoGrafo enlace = Arco(0, carretera + 9, 10, 1);
    enlace.enlace = true;
    enlace.clase = 1;
    g.nodos[size_t(borde)].arcos.push_back(enlace);
    g.enlaces.push_back({borde, red, otro});
    return g;
}

// A map over 3.0-3.1 E, 45.0-45.1 N with no drawn cells, of layer set `conjunto`, holding the
// network, written in the folder; its path.
std::string Mapa(const std::string& carpeta, const std::string& nombre, int32_t conjunto, const TGrafoRed& red) {
    TMapaEscritura m;
    m.titulo = "test|" + nombre;
    m.esquina1[0] = 3.0, m.esquina1[1] = 45.0;
    m.esquina2[0] = 3.1, m.esquina2[1] = 45.1;
    m.proyeccion = "0,UTM,31,N,";
    m.marco[0] = 500000, m.marco[1] = 4980000, m.marco[2] = 508000, m.marco[3] = 4992000;
    m.escala = 0.2;
    m.capas = Seccion_Capas({1});
    m.conjunto_capas = conjunto;
    m.revision_capas = kRevision;
    TNivelEscritura n;
    n.umbral = 5;
    n.celdas.emplace_back();
    m.niveles.push_back(n);
    // The blocks name absolute offsets: laid out once to learn where the section lands.
    std::string error;
    int64_t base = 0;
    EXPECT_TRUE(Escribe_Seccion_Routing({&red}, TOpcionesRed(), 0, m.red, error)) << error;
    Escribe_Mapa(m, &base);
    m.red.clear();
    EXPECT_TRUE(Escribe_Seccion_Routing({&red}, TOpcionesRed(), base, m.red, error)) << error;
    const std::string f = carpeta + "/" + nombre + ".mpvf";
    EXPECT_TRUE(Guarda_Bytes(f, Escribe_Mapa(m), error)) << error;
    return f;
}

// quorv route's answer, shortest, along the parallel kLat.
std::string Ruta(const std::string& mapas, double lon1, double lon2, int& estado) {
    char cmd[512];
    std::snprintf(cmd, sizeof cmd, "%s route %s %.6f %.6f %.6f %.6f --shortest", kQuorv.c_str(),
                  mapas.c_str(), kLat, lon1, kLat, lon2);
    return prueba_comando::Ejecuta(cmd, estado, true);
}

double Metros_Ruta(const std::string& salida) {
    std::istringstream in(salida);
    std::string linea;
    while (std::getline(in, linea))
        if (linea.rfind("route ", 0) == 0) return std::stod(linea.substr(6));
    return -1;
}

class MapasEnlazadosTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    // Each test writes its maps in a folder of its own: tests run side by side never read each
    // other's half-written maps.
    void SetUp() override {
        Instala_Servicios_Vector();
        Instala_Servicios_Routing();
        std::filesystem::create_directories(QUORV_TEST_OUT "/routing");
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT "/routing", "enlazados_", carpeta_));
        oeste_ = Mapa(carpeta_, "enlazado_oeste", 2, Tramo(3.050, 200, true, 3, 1));
        este_ = Mapa(carpeta_, "enlazado_este", 3, Tramo(3.052, 300, false, 2, 3));
    }
    void TearDown() override {
        Retira_Servicios_Routing();
        Retira_Servicios_Vector();
        std::error_code ec;
        if (!carpeta_.empty()) std::filesystem::remove_all(carpeta_, ec);
    }
    std::string carpeta_, oeste_, este_;
};

TEST_F(MapasEnlazadosTest, TheNetworksTakeTheMapsLayerSetNumberAndRevision) {
    for (const auto& [f, numero] : {std::pair{oeste_, 2}, std::pair{este_, 3}}) {
        TMapaVectorialFast v(nullptr);
        DString e;
        TPolilineaCoords borde;
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(f.c_str()), e, false, borde, nullptr)) << e.c_str();
        ASSERT_NE(v.Redes(), nullptr);
        const TRedMapa* r = static_cast<const TRedMapa*>(v.Redes()->Subred(0));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->numero, numero) << f;
        EXPECT_EQ(r->grupo, kRevision) << f;
    }
}

TEST_F(MapasEnlazadosTest, QuorvRouteCrossesFromOneMapIntoTheOtherEachWay) {
    struct Caso {
        const char* que;
        double lon1, lon2;
        double metros;  // the arcs passed, the border arc's 1 m included
    } casos[] = {
        {"west to east", 3.050, 3.054, 79 + 79 + 1 + 79 + 79},
        {"east to west", 3.053, 3.051, 79 + 1 + 79},
    };
    const std::string mapas = oeste_ + "," + este_;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        int estado = 0;
        const std::string out = Ruta(mapas, c.lon1, c.lon2, estado);
        ASSERT_EQ(estado, 0) << out;
        EXPECT_NEAR(Metros_Ruta(out), c.metros, 0.5) << out;
    }
    // Without the east map the route ends at the west's border node, 158 m on, and reaches the end
    // off the road.
    int estado = 0;
    const std::string out = Ruta(oeste_, 3.050, 3.054, estado);
    ASSERT_EQ(estado, 0) << out;
    EXPECT_NEAR(Metros_Ruta(out), 79 + 79, 0.5) << out;
    EXPECT_NE(out.find("step 158.0 802 "), std::string::npos) << out;
}

}  // namespace mapas_enlazados
}  // namespace
