// Every pair of 50 seeded road nodes of Monaco, routed by car as "quorv route" routes them and by
// Routino's motorcar profile on planetsplitter's database of the same extract: what Routino routes
// we route, and on the shortest profile our length is Routino's path's own length within 2 % in
// nine pairs of ten, Routino's highway preferences made neutral. Routino's path is measured by GeographicLib's Planimeter (Routino's own
// figures run a few per cent short of the geodesic); the fastest profile is judged by
// reachability only, the two cost models being different.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "routing/tests/fixtures/ejecuta.h"
#include "routing/tests/fixtures/routino.h"

namespace monaco_pares {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kMonaco = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

struct TCarpeta {
    std::string ruta;
    TCarpeta() {
        std::string p = std::filesystem::temp_directory_path() / "quorv_pares_XXXXXX";
        if (mkdtemp(p.data())) ruta = p;
    }
    ~TCarpeta() {
        if (!ruta.empty()) std::filesystem::remove_all(ruta);
    }
};

struct TNodo {
    double lat = 0, lon = 0;
};

// The nodes of the detail network with an arc a car may leave by, as "quorv net dump" lists them.
std::vector<TNodo> Nodos_De_Calle(const std::string& volcado) {
    std::vector<TNodo> r;
    std::istringstream in(volcado);
    std::string linea;
    TNodo actual;
    bool tiene = false, visto = false;
    while (std::getline(in, linea)) {
        std::istringstream w(linea);
        std::string tipo;
        w >> tipo;
        if (tipo == "node") {
            if (visto && tiene) r.push_back(actual);
            int n = 0;
            w >> n >> actual.lat >> actual.lon;
            tiene = false;
            visto = n > 0;
        } else if (tipo == "arc") {
            int k = 0, carretera = 0, kmh = 0, clase = 0, nivel = 0, pasable = 0;
            std::string destino;
            int32_t metros = 0;
            w >> k >> destino >> carretera >> kmh >> clase >> metros >> nivel >> pasable;
            if (destino != "-" && kmh > 0 && pasable && clase != 5) tiene = true;
        }
    }
    if (visto && tiene) r.push_back(actual);
    return r;
}

// Routino's route between two nodes by car.
bool Routino(const std::string& dir, const char* perfil, const TNodo& a, const TNodo& b, std::vector<TNodo>& puntos) {
    std::vector<prueba_routino::TPuntoRoutino> r;
    const bool ok = prueba_routino::Ruta(dir, perfil, {a.lat, a.lon}, {b.lat, b.lon}, r);
    puntos.clear();
    for (const auto& p : r) puntos.push_back({p.lat, p.lon});
    return ok;
}

// "quorv route MAP -" over the pairs: one answer a pair, its length or -1 for no route.
std::vector<double> Quorv(const std::string& dir, const std::vector<std::pair<TNodo, TNodo>>& pares,
                          const char* perfil) {
    const std::string entrada = dir + "/pares.txt";
    {
        std::ofstream f(entrada);
        f.precision(10);
        for (const auto& [a, b] : pares) f << a.lat << ' ' << a.lon << ' ' << b.lat << ' ' << b.lon << '\n';
    }
    int estado = 0;
    const std::string out = prueba_comando::Ejecuta(
        kQuorv + " route " + kMonaco + " - --" + perfil + " --vehicle 6 < " + entrada, estado);
    EXPECT_EQ(estado, 0);
    std::vector<double> r;
    std::istringstream in(out);
    std::string linea;
    while (std::getline(in, linea)) {
        double m = 0, s = 0;
        int n = 0;
        if (std::sscanf(linea.c_str(), "route %lf %lf %d", &m, &s, &n) == 3) r.push_back(m);
        else if (linea.rfind("none", 0) == 0) r.push_back(-1);
    }
    return r;
}

TEST(MonacoPares, EveryPairRoutinoRoutesByCarWeRouteAndTheShortestLengthsAgree) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    const std::string preparada = prueba_routino::Prepara(dir.ruta, kExtracto);
    ASSERT_EQ(preparada, "");
    int estado = 0;
    const std::vector<TNodo> calles = Nodos_De_Calle(prueba_comando::Ejecuta(kQuorv + " net dump " + kMonaco + " 0", estado));
    ASSERT_EQ(estado, 0);
    ASSERT_GE(calles.size(), 500u);
    std::vector<TNodo> semillas = calles;
    std::mt19937 azar(95);
    std::shuffle(semillas.begin(), semillas.end(), azar);
    semillas.resize(50);
    std::vector<std::pair<TNodo, TNodo>> pares;
    for (size_t i = 0; i < semillas.size(); ++i)
        for (size_t j = i + 1; j < semillas.size(); ++j) pares.emplace_back(semillas[i], semillas[j]);

    const std::vector<double> corta = Quorv(dir.ruta, pares, "shortest");
    const std::vector<double> rapida = Quorv(dir.ruta, pares, "fastest");
    ASSERT_EQ(corta.size(), pares.size());
    ASSERT_EQ(rapida.size(), pares.size());

    // Routino's shortest paths, measured by Planimeter in one run.
    std::vector<size_t> rutadas;
    std::vector<std::vector<prueba_routino::TPuntoRoutino>> caminos;
    {
        std::vector<prueba_routino::TPuntoRoutino> puntos;
        for (size_t k = 0; k < pares.size(); ++k) {
            if (!prueba_routino::Ruta(dir.ruta, "shortest", {pares[k].first.lat, pares[k].first.lon},
                                      {pares[k].second.lat, pares[k].second.lon}, puntos))
                continue;
            rutadas.push_back(k);
            caminos.push_back(puntos);
        }
    }
    ASSERT_GE(rutadas.size(), pares.size() / 2) << "Routino routes most pairs by car";
    std::string error;
    const std::vector<double> largos = prueba_routino::Largos(dir.ruta, caminos, error);
    ASSERT_EQ(largos.size(), rutadas.size()) << error;

    int perdidas = 0, cerca = 0;
    for (size_t i = 0; i < rutadas.size(); ++i) {
        const size_t k = rutadas[i];
        const auto& [a, b] = pares[k];
        if (corta[k] < 0) {
            ++perdidas;
            ADD_FAILURE() << "no shortest route from " << a.lat << " " << a.lon << " to " << b.lat << " " << b.lon;
            continue;
        }
        const double d = (corta[k] - largos[i]) / largos[i];
        if (std::fabs(d) <= 0.02) ++cerca;
        else
            std::printf("pair %.7f %.7f %.7f %.7f: quorv %.1f m, Routino's path %.1f m (%+.1f %%)\n", a.lat, a.lon,
                        b.lat, b.lon, corta[k], largos[i], 100 * d);
    }
    std::printf("%zu pairs, Routino routes %zu; %d of them within 2 %% of its path's length, %d not routed\n",
                pares.size(), rutadas.size(), cerca, perdidas);
    EXPECT_EQ(perdidas, 0);
    EXPECT_GE(cerca, int(std::ceil(0.9 * double(rutadas.size()))));

    // Fastest: what Routino reaches we reach.
    int rapidas = 0, rapidas_perdidas = 0;
    std::vector<TNodo> puntos;
    for (size_t k = 0; k < pares.size(); ++k) {
        if (!Routino(dir.ruta, "quickest", pares[k].first, pares[k].second, puntos)) continue;
        ++rapidas;
        if (rapida[k] < 0) {
            ++rapidas_perdidas;
            ADD_FAILURE() << "no fastest route from " << pares[k].first.lat << " " << pares[k].first.lon << " to "
                          << pares[k].second.lat << " " << pares[k].second.lon;
        }
    }
    std::printf("fastest: Routino routes %d pairs, %d of them not routed\n", rapidas, rapidas_perdidas);
    EXPECT_GT(rapidas, 0);
}

}  // namespace monaco_pares
