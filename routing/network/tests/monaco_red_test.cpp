// The demo map's networks as a user meets them through "quorv net", judged where an independent
// tool can: way-piece lengths by GeographicLib's Planimeter.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <fstream>
#include <sstream>

#include "routing/network/tests/red_prueba.h"
#include "routing/tests/fixtures/ejecuta.h"
#include "tools/osm2map/osm2map.h"

namespace {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kMonaco = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

using prueba_comando::Ejecuta;

TEST(MonacoRed, InfoListsTheDetailAndTheCoarseNetwork) {
    int estado = 0;
    const std::string out = Ejecuta(kQuorv + " net info " + kMonaco, estado);
    ASSERT_EQ(estado, 0) << out;
    std::istringstream in(out);
    std::string linea;
    std::vector<std::string> redes;
    while (std::getline(in, linea)) redes.push_back(linea);
    ASSERT_EQ(redes.size(), 2u) << out;
    EXPECT_EQ(redes[0].rfind("net 0 version ; nodes ", 0), 0u) << redes[0];
    EXPECT_NE(redes[0].find(" storage 8 "), std::string::npos);
    EXPECT_EQ(redes[1].rfind("net 1 version ; nodes ", 0), 0u) << redes[1];
}

TEST(MonacoRed, EveryRestrictionIsInATurnFieldOrCountedAsSkipped) {
    const std::string salida = std::string(QUORV_TEST_OUT) + "/routing/monaco_" + std::to_string(getpid()) + ".mpvf";
    std::filesystem::create_directories(QUORV_TEST_OUT "/routing");
    int estado = 0;
    const std::string out = Ejecuta(kQuorv + " osm2map " + kExtracto + " " + salida, estado);
    ASSERT_EQ(estado, 0) << out;
    int aplicadas = -1, saltadas = -1;
    const size_t p = out.find("restrictions ");
    ASSERT_NE(p, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + p, "restrictions %d skipped %d", &aplicadas, &saltadas), 2);
    // The extract holds 27 restriction relations.
    EXPECT_EQ(aplicadas + saltadas, 27);
    std::remove(salida.c_str());
}

TEST(MonacoRed, EveryDetailArcIsAsLongAsGeographicLibMeasuresItsWayPiece) {
    TDatosOsm datos;
    std::string error;
    ASSERT_TRUE(Lee_Osm_Fichero(kExtracto, TTablaEtiquetas::Defecto(), datos, error)) << error;
    TGrafoRed detalle, gruesa;
    TResumenOsm2map r;
    std::vector<TPiezaRedOsm> piezas;
    Construye_Redes_Osm(datos, detalle, gruesa, r, &piezas);
    ASSERT_GT(piezas.size(), 1000u);
    // Planimeter -l: one polyline per block of lines, "lat lon"; it answers "points length area".
    const std::string entrada = std::string(QUORV_TEST_OUT) + "/routing/piezas_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream o(entrada);
        o.precision(10);
        for (const TPiezaRedOsm& p : piezas) {
            for (auto [lon, lat] : p.posiciones) o << lat << " " << lon << "\n";
            o << "\n";
        }
    }
    int estado = 0;
    const std::string out = Ejecuta("Planimeter -l < " + entrada, estado);
    ASSERT_EQ(estado, 0) << "GeographicLib's Planimeter (geographiclib-tools) is needed";
    std::istringstream in(out);
    // The map as "quorv net dump" reads it.
    const std::string dump = Ejecuta(kQuorv + " net dump " + kMonaco + " 0", estado);
    ASSERT_EQ(estado, 0);
    std::map<std::pair<int, int>, long> metros;
    {
        std::istringstream d(dump);
        std::string linea;
        int nodo = -1;
        while (std::getline(d, linea)) {
            int a = 0;
            long m = 0;
            char destino[32], via[32];
            int kmh = 0, clase = 0, road = 0;
            if (std::sscanf(linea.c_str(), "node %d", &a) == 1) nodo = a;
            else if (std::sscanf(linea.c_str(), "arc %d %31s %d %d %d %ld %31s", &a, destino, &road, &kmh, &clase, &m, via) >= 6)
                metros[{nodo, a}] = m;
        }
    }
    size_t n = 0;
    for (const TPiezaRedOsm& p : piezas) {
        int puntos = 0;
        double largo = 0, area = 0;
        std::string linea;
        ASSERT_TRUE(std::getline(in, linea));
        ASSERT_GE(std::sscanf(linea.c_str(), "%d %lf %lf", &puntos, &largo, &area), 2) << linea;
        const auto it = metros.find({p.nodo, p.entrada});
        ASSERT_NE(it, metros.end()) << p.nodo << " " << p.entrada;
        EXPECT_NEAR(double(it->second), largo, 1.0) << p.nodo << " " << p.entrada;
        ++n;
    }
    EXPECT_EQ(n, piezas.size());
    std::remove(entrada.c_str());
}

TEST(MonacoRed, ANewUserGetsOneClearLineForAMapWithoutNetworkAndForACutFile) {
    // A map without roads, and the demo map cut in half.
    const std::string dir = std::string(QUORV_TEST_OUT) + "/routing/usuario_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    {
        std::ofstream o(dir + "/sin.osm");
        o << "<?xml version='1.0'?>\n<osm version='0.6'>\n <node id='1' version='1' lat='43.73' lon='7.42'>\n"
             "  <tag k='amenity' v='cafe'/>\n </node>\n</osm>\n";
    }
    int estado = 0;
    Ejecuta(kQuorv + " osm2map " + dir + "/sin.osm " + dir + "/sin.mpvf", estado);
    ASSERT_EQ(estado, 0);
    {
        std::ifstream in(kMonaco, std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(b.size(), 1000u);
        std::ofstream o(dir + "/cortado.mpvf", std::ios::binary);
        o.write(b.data(), std::streamsize(b.size() / 3));
    }
    for (const char* hoja : {"sin.mpvf", "cortado.mpvf", "no_existe.mpvf"}) {
        SCOPED_TRACE(hoja);
        std::string out = Ejecuta(kQuorv + " net dump " + dir + "/" + hoja + " 0", estado, true);
        EXPECT_EQ(estado, 1);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.rfind("error: ", 0), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
