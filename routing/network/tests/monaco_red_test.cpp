// The demo map's networks as a user meets them through "quorv net", judged where an independent
// tool can: way-piece lengths by GeographicLib's Planimeter.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "routing/network/tests/red_prueba.h"
#include "routing/servicios/servicios_routing.h"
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
    const std::string carpeta = std::string(QUORV_TEST_OUT) + "/routing";
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    const std::string entrada = carpeta + "/piezas_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream o(entrada);
        ASSERT_TRUE(o) << entrada;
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

// The fields of a tab-separated line.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> r;
    std::string c;
    std::istringstream in(linea);
    while (std::getline(in, c, '\t')) r.push_back(c);
    return r;
}

std::string Recorta(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
    return s;
}

TEST(MonacoRed, ASnapLandsWhereRoutinoStartsItsRouteOnTheSameRoad) {
    // The demo map read in this process too, for the geometry of the arcs the snaps land on.
    DString e;
    ListaDatums().Vacia();
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", e)) << e.c_str();
    Instala_Servicios_Vector();
    Instala_Servicios_Routing();
    auto mapa = std::make_unique<TMapaVectorialFast>(nullptr);
    TPolilineaCoords borde;
    ASSERT_TRUE(mapa->Lee_MPVF(TStringNomFitx(kMonaco.c_str()), e, false, borde, nullptr)) << e.c_str();
    auto* red = static_cast<TRedMapa*>(mapa->Redes()->Subred(0));
    ASSERT_NE(red, nullptr);
    char plantilla[] = "/tmp/quorv_snap_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    const std::string dir = plantilla;
    int estado = 0;
    std::string out = Ejecuta("planetsplitter --dir=" + dir + " --tagging=/usr/share/routino/tagging.xml " +
                                  "--prune-none " + kExtracto,
                              estado, true);
    ASSERT_EQ(estado, 0) << "planetsplitter (package routino) must run: " << out;
    // Road names by arc, and 50 positions beside the network's nodes, off them by up to 25 m.
    const std::string dump = Ejecuta(kQuorv + " net dump " + kMonaco + " 0", estado);
    ASSERT_EQ(estado, 0);
    std::map<std::pair<int, int>, std::string> nombres;
    std::vector<std::pair<double, double>> nodos;
    {
        std::istringstream d(dump);
        std::string linea;
        int nodo = -1;
        while (std::getline(d, linea)) {
            double lat = 0, lon = 0;
            int a = 0, slot = 0;
            char destino[32];
            if (std::sscanf(linea.c_str(), "node %d %lf %lf", &a, &lat, &lon) == 3) {
                nodo = a;
                nodos.emplace_back(lat, lon);
            } else if (std::sscanf(linea.c_str(), "arc %d %31s", &slot, destino) == 2) {
                // The name is what follows the tenth field.
                std::istringstream w(linea);
                std::string campo;
                for (int k = 0; k < 10; ++k) w >> campo;
                std::string nombre;
                std::getline(w, nombre);
                nombres[{nodo, std::atoi(destino)}] = Recorta(nombre);
            }
        }
    }
    ASSERT_GT(nodos.size(), 500u);
    uint32_t semilla = 12345;
    auto azar = [&]() {
        semilla = semilla * 1103515245u + 12345u;
        return double(semilla >> 8 & 0xFFFF) / 65535.0;
    };
    int iguales = 0, comparadas = 0, en_nodo = 0;
    // Arcs longer than 60 m in turn, each position beside the middle of the longest segment of its road.
    std::vector<std::pair<int, int>> arcos;
    for (const auto& [arco, nombre] : nombres)
        if (arco.second > 0 && TPuntoCoord::Distancia(red->PuntoCoord_Nodo(arco.first),
                                                      red->PuntoCoord_Nodo(arco.second), 1) > 60)
            arcos.push_back(arco);
    ASSERT_GT(arcos.size(), 200u);
    for (int i = 0; i < 50; ++i) {
        const auto [na, nb] = arcos[size_t(i) * arcos.size() / 50];
        std::vector<TPuntoCoord> camino;
        const int32_t carretera = red->Arco_Entre(na, nb);
        if (!red->Geometria_Carretera(carretera, red->PuntoCoord_Nodo(na), red->PuntoCoord_Nodo(nb), camino))
            continue;
        size_t k = 1;
        for (size_t j = 2; j < camino.size(); ++j)
            if (TPuntoCoord::Distancia(camino[j - 1], camino[j], 1) >
                TPuntoCoord::Distancia(camino[k - 1], camino[k], 1))
                k = j;
        const double lat =
            (camino[k - 1].Lat_Grados() + camino[k].Lat_Grados()) / 2 + (azar() - 0.5) * 30 / 111132.0;
        const double lon =
            (camino[k - 1].Lon_Grados() + camino[k].Lon_Grados()) / 2 + (azar() - 0.5) * 30 / 80400.0;
        char cmd[1024];
        std::snprintf(cmd, sizeof cmd, "%s net snap %s 0 %.7f %.7f", kQuorv.c_str(), kMonaco.c_str(), lat,
                      lon);
        const std::string snap = Ejecuta(cmd, estado);
        if (estado != 0) continue;
        int road = 0, de = 0, a = 0;
        double fr = 0, slat = 0, slon = 0, dist = 0;
        ASSERT_EQ(std::sscanf(snap.c_str(), "snap %d %lf %lf %lf %d %d %lf", &road, &fr, &slat, &slon, &de,
                              &a, &dist),
                  7)
            << snap;
        // FRACTION runs from FROM to TO along the arc.
        EXPECT_GE(fr, 0.0) << snap;
        EXPECT_LE(fr, 1.0) << snap;
        std::snprintf(cmd, sizeof cmd,
                      "cd %s && routino-router --dir=%s --profiles=/usr/share/routino/profiles.xml "
                      "--translations=/usr/share/routino/translations.xml --profile=motorcar --shortest "
                      "--output-text-all --quiet --lat1=%.7f --lon1=%.7f --lat2=%.7f --lon2=%.7f",
                      dir.c_str(), dir.c_str(), lat, lon, nodos[1].first, nodos[1].second);
        std::remove((dir + "/shortest-all.txt").c_str());
        Ejecuta(cmd, estado);
        std::ifstream f(dir + "/shortest-all.txt");
        std::string linea;
        std::vector<std::vector<std::string>> filas;
        while (std::getline(f, linea))
            if (!linea.empty() && linea[0] != '#') filas.push_back(Campos(linea));
        if (filas.size() < 2 || filas[0].size() < 2 || filas[1].empty()) continue;
        const double rlat = std::atof(filas[0][0].c_str()), rlon = std::atof(filas[0][1].c_str());
        const std::string via = Recorta(filas[1].back());
        // The same road: the arc we land on has Routino's name, and Routino's start lies on its
        // geometry (where Routino starts on another piece of a road of that name, or on one its
        // car profile allows that is farther, the two are not compared).
        if (de < 0 || nombres[{de, a}] != via) continue;
        ++iguales;
        TPuntoCoord p, q;
        Grados_a_Interno(slon, p.lon);
        Grados_a_Interno(slat, p.lat);
        Grados_a_Interno(rlon, q.lon);
        Grados_a_Interno(rlat, q.lat);
        std::vector<TPuntoCoord> g;
        ASSERT_TRUE(red->Geometria_Carretera(road, red->PuntoCoord_Nodo(de), red->PuntoCoord_Nodo(a), g))
            << snap;
        TPolilineaCoords linea_arco;
        linea_arco.Set_Puntos(g.data(), int(g.size()));
        float d2 = 1e30f, pos = 0;
        TPuntoCoord pie;
        ASSERT_TRUE(TRedMapa::Proyecta_En_Polilinea(linea_arco, 0, int(g.size()) - 1, q, d2, pie, pos));
        if (std::sqrt(double(d2)) * 111132.0 > 1.0) continue;
        // Routino starts from its projection onto the segment (node -1), or from the segment's end
        // node when that lies near it; from a node, our projection is never farther away.
        TPuntoCoord origen;
        Grados_a_Interno(lon, origen.lon);
        Grados_a_Interno(lat, origen.lat);
        if (Recorta(filas[0].size() > 2 ? filas[0][2] : "") != "-1") {
            ++en_nodo;
            EXPECT_LE(TPuntoCoord::Distancia(origen, p, 1), TPuntoCoord::Distancia(origen, q, 1) + 0.25)
                << cmd << "\n"
                << snap;
            continue;
        }
        ++comparadas;
        EXPECT_LT(TPuntoCoord::Distancia(p, q, 1), 1.0)
            << cmd << "\n"
            << snap << "routino " << rlat << " " << rlon << " " << via;
    }
    std::printf(
        "%d of 50 positions on a road of Routino's name: %d from Routino's projection, %d from its node\n",
        iguales, comparadas, en_nodo);
    // Most positions are compared: the check is not met by roads that never agree.
    EXPECT_GE(comparadas, 10);
    mapa.reset();
    Retira_Servicios_Routing();
    Retira_Servicios_Vector();
    std::filesystem::remove_all(dir);
}

}  // namespace
