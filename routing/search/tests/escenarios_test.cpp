// Route scenarios drawn as small maps: each file in routing/tests/data/scenarios holds a map, the
// route asked of "quorv route --detail" over it and the instructions expected, written by hand
// from the manoeuvre rules. The map is made with "quorv osm2map", as a user makes one.
//
//   # what the scenario shows
//   map [STEP]                the drawing and its ways (routing/tests/fixtures/mapa_ascii.h),
//                             STEP degrees a character (0.0001 unless given)
//   ...
//   end
//   route A C --shortest      from letter to letter, with quorv route's options
//   expect                    one line per step: "step CODE[/SECOND] ROAD", then its
//   step 201 Side             "warn METRES FLAG" (metres rounded) and "word FILE" lines
//   ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "routing/tests/fixtures/ejecuta.h"
#include "routing/tests/fixtures/mapa_ascii.h"

namespace {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kEscenarios = QUORV_SOURCE "/routing/tests/data/scenarios";

struct TEscenario {
    std::string mapa;
    double paso = mapa_ascii::kPaso;  // degrees a character: "map STEP"
    std::vector<std::string> ruta;  // from, to, options
    std::vector<std::string> esperado;
};

TEscenario Lee_Escenario(const std::filesystem::path& f) {
    TEscenario e;
    std::ifstream in(f);
    std::string linea;
    int parte = 0;  // 1 map, 2 expected
    while (std::getline(in, linea)) {
        if (parte == 1) {
            if (linea == "end") parte = 0;
            else e.mapa += linea + "\n";
            continue;
        }
        if (linea.empty() || linea[0] == '#') continue;
        if (linea == "map" || linea.rfind("map ", 0) == 0) {
            if (linea.size() > 4) e.paso = std::stod(linea.substr(4));
            parte = 1;
        } else if (linea == "expect") {
            parte = 2;
        } else if (parte == 2) {
            e.esperado.push_back(linea);
        } else if (linea.rfind("route ", 0) == 0) {
            std::istringstream w(linea.substr(6));
            for (std::string t; w >> t;) e.ruta.push_back(t);
        }
    }
    return e;
}

// quorv route's steps as the scenarios write them: no distance along the route, warnings rounded.
std::vector<std::string> Pasos(const std::string& salida) {
    std::vector<std::string> v;
    std::istringstream in(salida);
    std::string linea;
    while (std::getline(in, linea)) {
        std::istringstream w(linea);
        std::string tipo;
        w >> tipo;
        if (tipo == "step") {
            std::string d, giro, via;
            w >> d >> giro;
            std::getline(w, via);
            v.push_back("step " + giro + via);
        } else if (tipo == "warn") {
            double m = 0;
            int flag = 0;
            w >> m >> flag;
            v.push_back("warn " + std::to_string(std::lround(m)) + " " + std::to_string(flag));
        } else if (tipo == "word") {
            v.push_back(linea);
        }
    }
    return v;
}

// The drawing's OSM with a stream across a frame 0.001 degree around it: a map's extent is that of
// its ways, and a start on the very edge of the extent lies outside the map. Not a footway: the
// walkers' ways are part of the road network.
std::string Con_Marco(const mapa_ascii::TMapaAscii& m) {
    double x0 = 180, y0 = 90, x1 = -180, y1 = -90;
    for (const auto& [c, p] : m.nodos) {
        x0 = std::min(x0, p.first);
        x1 = std::max(x1, p.first);
        y0 = std::min(y0, p.second);
        y1 = std::max(y1, p.second);
    }
    char nodos[200], via[200];
    std::snprintf(nodos, sizeof nodos,
                  "<node id='1' version='1' lat='%.7f' lon='%.7f'/>\n <node id='2' version='1' lat='%.7f' lon='%.7f'/>\n ",
                  y0 - 0.001, x0 - 0.001, y1 + 0.001, x1 + 0.001);
    std::snprintf(via, sizeof via,
                  " <way id='99999' version='1'><nd ref='1'/><nd ref='2'/><tag k='waterway' v='stream'/></way>\n");
    std::string osm = m.osm;
    osm.insert(osm.find("<node "), nodos);
    const size_t r = osm.find(" <relation ");
    osm.insert(r == std::string::npos ? osm.find("</osm>") : r, via);
    return osm;
}

std::string Posicion(const mapa_ascii::TMapaAscii& m, const std::string& letra) {
    const auto& p = m.nodos.at(letra[0]);
    char b[64];
    std::snprintf(b, sizeof b, "%.7f %.7f", p.second, p.first);
    return b;
}

TEST(Escenarios, EachDrawnRouteGivesTheInstructionsOfItsTable) {
    const std::filesystem::path dir =
        std::filesystem::path(QUORV_TEST_OUT) / ("escenarios_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int vistos = 0;
    for (const auto& f : std::filesystem::directory_iterator(kEscenarios)) {
        if (f.path().extension() != ".txt") continue;
        SCOPED_TRACE(f.path().filename().string());
        ++vistos;
        const TEscenario e = Lee_Escenario(f.path());
        ASSERT_GE(e.ruta.size(), 2u);
        const mapa_ascii::TMapaAscii m = mapa_ascii::Convierte(e.mapa, e.paso);
        const std::filesystem::path osm = dir / (f.path().stem().string() + ".osm");
        const std::filesystem::path mpvf = dir / (f.path().stem().string() + ".mpvf");
        std::ofstream(osm) << Con_Marco(m);
        int estado = 0;
        const std::string hecho = prueba_comando::Ejecuta(kQuorv + " osm2map " + osm.string() + " " + mpvf.string(),
                                                         estado, true);
        ASSERT_EQ(estado, 0) << hecho;
        std::string cmd = kQuorv + " route " + mpvf.string() + " " + Posicion(m, e.ruta[0]) + " " +
                          Posicion(m, e.ruta[1]) + " --detail";
        for (size_t i = 2; i < e.ruta.size(); ++i) cmd += " " + e.ruta[i];
        const std::string salida = prueba_comando::Ejecuta(cmd, estado, true);
        ASSERT_EQ(estado, 0) << salida;
        EXPECT_EQ(Pasos(salida), e.esperado) << salida;
    }
    EXPECT_GT(vistos, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
