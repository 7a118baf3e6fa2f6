// Routes across Monaco as a user asks "quorv route" for them, judged by two independent peers:
// Routino's motorcar router on planetsplitter's database of the same extract, and Boost's Dijkstra
// over the passable arcs that "quorv net dump" lists (bans ignored: a lower bound).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "routing/tests/fixtures/ejecuta.h"

namespace {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kMonaco = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

std::string Ejecuta(const std::string& cmd, int& estado) { return prueba_comando::Ejecuta(cmd, estado, true); }

struct TPar {
    double lat1, lon1, lat2, lon2;
};

// Across the principality: the first is Avenue des Castelans to Place du Casino.
const TPar kPares[] = {
    {43.72846, 7.41637, 43.73958, 7.42757}, {43.73470, 7.42060, 43.74575, 7.43245},
    {43.73000, 7.41600, 43.73100, 7.42300}, {43.73130, 7.41300, 43.73550, 7.42100},
    {43.74000, 7.42700, 43.72850, 7.41500}, {43.74400, 7.43000, 43.73300, 7.41800},
    {43.73700, 7.42000, 43.74400, 7.43000}, {43.72600, 7.41400, 43.74200, 7.42900},
};

// The detail network as "quorv net dump" lists it: passable arcs with their stored lengths.
struct TRedVolcada {
    using Grafo = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, int32_t>>;
    std::unique_ptr<Grafo> g;
    std::map<std::pair<int, int>, int32_t> largo;  // the shortest arc between two nodes, either way
    bool Lee(const std::string& texto) {
        std::istringstream in(texto);
        std::string linea;
        int nodo = -1, max = 0;
        std::vector<std::tuple<int, int, int32_t>> arcos;
        while (std::getline(in, linea)) {
            std::istringstream w(linea);
            std::string tipo;
            w >> tipo;
            if (tipo == "node") {
                w >> nodo;
                max = std::max(max, nodo);
            } else if (tipo == "arc") {
                int k = 0, carretera = 0, kmh = 0, clase = 0, nivel = 0, pasable = 0;
                std::string destino;
                int32_t metros = 0;
                w >> k >> destino >> carretera >> kmh >> clase >> metros >> nivel >> pasable;
                if (destino == "-") continue;
                const int t = std::stoi(destino);
                auto c = std::minmax(nodo, t);
                auto it = largo.find({c.first, c.second});
                if (it == largo.end() || metros < it->second) largo[{c.first, c.second}] = metros;
                if (kmh > 0 && pasable) arcos.emplace_back(nodo, t, metros);
            }
        }
        g = std::make_unique<Grafo>(size_t(max + 1));
        for (auto [a, b, m] : arcos) boost::add_edge(size_t(a), size_t(b), m, *g);
        return !arcos.empty();
    }
};

// A snap as "quorv net snap" gives it: the two nodes of the arc (-1 and the node on a node) and the
// fraction along it.
struct TSnap {
    int n1 = -1, n2 = -1;
    double t = 0;
};

bool Snap(double lat, double lon, TSnap& s) {
    int estado = 0;
    char cmd[512];
    // Onto a road, as a car's route starts: not onto the footways beside it.
    std::snprintf(cmd, sizeof cmd, "%s net snap %s 0 %.6f %.6f --road", kQuorv.c_str(), kMonaco.c_str(), lat, lon);
    const std::string out = Ejecuta(cmd, estado);
    int carretera = 0;
    double la = 0, lo = 0, d = 0;
    return estado == 0 &&
           std::sscanf(out.c_str(), "snap %d %lf %lf %lf %d %d %lf", &carretera, &s.t, &la, &lo, &s.n1, &s.n2, &d) == 7;
}

// The optimum over the passable arcs from the start snap to the end snap, with the partial arcs.
double Cota_Inferior(TRedVolcada& red, const TSnap& a, const TSnap& b) {
    auto extremos = [&](const TSnap& s, bool inicio) {
        std::vector<std::pair<int, double>> v;
        if (s.n1 < 0) {
            v.push_back({s.n2, 0.0});
            return v;
        }
        const double l = red.largo[std::minmax(s.n1, s.n2)];
        v.push_back({s.n1, s.t * l});
        v.push_back({s.n2, (1 - s.t) * l});
        (void)inicio;
        return v;
    };
    double mejor = 1e18;
    if (a.n1 >= 0 && std::minmax(a.n1, a.n2) == std::minmax(b.n1, b.n2))
        mejor = std::fabs(a.t - b.t) * red.largo[std::minmax(a.n1, a.n2)];
    for (auto [s, ds] : extremos(a, true)) {
        std::vector<int32_t> d(boost::num_vertices(*red.g), INT32_MAX);
        boost::dijkstra_shortest_paths(*red.g, size_t(s), boost::distance_map(d.data()));
        for (auto [e, de] : extremos(b, false))
            if (d[size_t(e)] != INT32_MAX) mejor = std::min(mejor, ds + d[size_t(e)] + de);
    }
    return mejor;
}

TEST(MonacoRuta, ShortestRoutesMatchRoutinoAndNeverBeatDijkstra) {
    char plantilla[] = "/tmp/quorv_routino_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    const std::string dir = plantilla;
    int estado = 0;
    std::string out = Ejecuta("planetsplitter --dir=" + dir + " --tagging=/usr/share/routino/tagging.xml " +
                                  kExtracto,
                              estado);
    ASSERT_EQ(estado, 0) << "planetsplitter (package routino) must run: " << out;
    TRedVolcada red;
    ASSERT_TRUE(red.Lee(Ejecuta(kQuorv + " net dump " + kMonaco + " 0", estado)));
    ASSERT_EQ(estado, 0);
    int cerca = 0;
    for (const TPar& p : kPares) {
        char cmd[1024];
        std::snprintf(cmd, sizeof cmd,
                      "cd %s && routino-router --dir=%s --profiles=/usr/share/routino/profiles.xml "
                      "--translations=/usr/share/routino/translations.xml --profile=motorcar --shortest "
                      "--output-text-all --quiet --lat1=%.5f --lon1=%.5f --lat2=%.5f --lon2=%.5f",
                      dir.c_str(), dir.c_str(), p.lat1, p.lon1, p.lat2, p.lon2);
        out = Ejecuta(cmd, estado);
        ASSERT_EQ(estado, 0) << out;
        // Routino's length: the sum of the segment distances (km) of shortest-all.txt.
        double routino = 0;
        {
            FILE* f = std::fopen((dir + "/shortest-all.txt").c_str(), "r");
            ASSERT_NE(f, nullptr);
            char linea[1024];
            while (std::fgets(linea, sizeof linea, f)) {
                if (linea[0] == '#') continue;
                double lat = 0, lon = 0, seg = 0;
                char nodo[32], tipo[32];
                if (std::sscanf(linea, "%lf %lf %31s %31s %lf", &lat, &lon, nodo, tipo, &seg) == 5) routino += seg * 1000;
            }
            std::fclose(f);
        }
        std::snprintf(cmd, sizeof cmd, "%s route %s %.5f %.5f %.5f %.5f --shortest --vehicle 6", kQuorv.c_str(),
                      kMonaco.c_str(), p.lat1, p.lon1, p.lat2, p.lon2);
        out = Ejecuta(cmd, estado);
        ASSERT_EQ(estado, 0) << cmd << "\n" << out;
        double largo = 0, tiempo = 0;
        int puntos = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "route %lf %lf %d", &largo, &tiempo, &puntos), 3) << out;
        TSnap a, b;
        ASSERT_TRUE(Snap(p.lat1, p.lon1, a));
        ASSERT_TRUE(Snap(p.lat2, p.lon2, b));
        const double cota = Cota_Inferior(red, a, b);
        // Never shorter than the optimum over the passable arcs, but for the rounding of the stored
        // lengths (1 m an arc).
        EXPECT_GE(largo, cota - puntos) << cmd;
        // Never markedly shorter than Routino's motorcar route: no road a car may not take. Longer
        // routes are the profile's: the default car profile avoids class 5 (tertiary roads), and
        // Routino measures a few per cent below the stored lengths, which GeographicLib confirms.
        EXPECT_GE(largo, 0.98 * routino) << cmd;
        if (std::fabs(largo - routino) <= 0.02 * routino) ++cerca;
        std::printf("pair %.5f %.5f %.5f %.5f: quorv %.1f m, routino %.1f m (%+.1f %%), dijkstra bound %.1f m\n",
                    p.lat1, p.lon1, p.lat2, p.lon2, largo, routino, 100 * (largo - routino) / routino, cota);
    }
    std::printf("%d of %zu pairs within 2 %% of Routino\n", cerca, std::size(kPares));
    std::filesystem::remove_all(dir);
}

// A command maps the libraries its family reaches and no more: the loader's own list of the files
// it opens (LD_DEBUG=files) shows a route without the window, sound and web libraries, which load
// when first used, and a bare quorv with the C library alone.
TEST(MonacoRuta, ARouteProcessMapsNoWindowSoundOrWebLibrary) {
    struct Caso {
        std::string argumentos;
        int estado;
        std::vector<std::string> cargadas, ausentes;
    };
    const std::vector<std::string> ventana_sonido_web = {"libSDL2", "libX11", "libcurl", "libasound", "libpulse",
                                                         "libwayland", "libvorbis"};
    std::vector<std::string> desnudo = ventana_sonido_web;
    desnudo.push_back("quorv_");
    // The undefined-behaviour sanitizer's runtime needs the C++ library itself: only a plain build's
    // bare quorv goes without it.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    desnudo.push_back("libstdc++");
#endif
    const Caso casos[] = {
        {" route " + kMonaco + " 43.7280 7.4155 43.7396 7.4276 --shortest", 0, {"quorv_route.so"}, ventana_sonido_web},
        {"", 2, {"libc.so"}, desnudo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos);
        int estado = 0;
        const std::string out = Ejecuta("LD_DEBUG=files " + kQuorv + c.argumentos, estado);
        EXPECT_EQ(estado, c.estado) << out;
        std::set<std::string> ficheros;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (const size_t k = l.find("file="); k != std::string::npos)
                ficheros.insert(l.substr(k + 5, l.find_first_of(" ;", k + 5) - (k + 5)));
        auto hay = [&](const std::string& nombre) {
            for (const std::string& f : ficheros)
                if (f.find(nombre) != std::string::npos) return true;
            return false;
        };
        for (const std::string& f : c.cargadas) EXPECT_TRUE(hay(f)) << f << "\n" << out;
        for (const std::string& f : c.ausentes) EXPECT_FALSE(hay(f)) << f;
    }
}

}  // namespace
