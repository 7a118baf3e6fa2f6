// The route search beside its peers on the same inputs in one run:
// - Monaco: 200 fixed node pairs of the demo map's detail network (all, and in thirds by their
//   straight distance: short, medium, long), shortest profile, warm, beside
//   libroutino's Routino_CalculateRoute (motorcar, shortest) on planetsplitter's database of the
//   same extract; the search alone, and the whole detailed leg through the driver;
// - grids: 300 x 300 road grids in both storages (bit-packed series and zlib), fixed routes warm and
//   from an emptied cache, with the default block cache and with one smaller than a route, beside Boost
//   Graph's dijkstra_shortest_paths stopped at the target and astar_search on the same graph and
//   integer costs.
#include <benchmark/benchmark.h>
#include <routino.h>
#include <unistd.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "base/files/fichero_kvx.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/conjunto/rutas_charts.h"
#include "maps/vector/servicios_vector.h"
#include "routing/network/red_tramos.h"
#include "routing/router/motor_routing.h"
#include "routing/search/busqueda_ruta.h"
#include "routing/search/tests/rejilla_prueba.h"
#include "settings/config/config.h"
#include "tools/routing_net/escritor_red.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

TAjustesBusqueda Corta() {
    TAjustesBusqueda a;
    a.algoritmo = 2;
    return a;
}

// The search's cost between two node ids; -1 when none. megas: the block cache's size in
// megabytes ("Routing_Block_Cache"; 0, the default, leaves it to the machine); expansiones, when
// given, grows by the search's iterations (the arrival arcs it settled).
float Busca(TMotorRouting& router, int32_t a, int32_t b, int megas = 0, int64_t* expansiones = nullptr) {
    TBusquedaRuta busca(router);
    busca.ajustes = Corta();
    busca.ajustes.megas_cache = megas;
    TRuta ruta;
    float coste = -1;
    DString error;
    const bool ok = busca.Busca_Camino(a, b, -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1);
    if (expansiones) *expansiones += busca.iteraciones;
    return ok ? coste : -1;
}

// ---- Monaco ------------------------------------------------------------------------------------------

struct TMonaco {
    std::unique_ptr<TMapaVectorialFast> mapa;
    TRedMapa* red = nullptr;
    std::unique_ptr<TMotorRouting> router;
    Routino_Database* base = nullptr;
    Routino_Profile* perfil = nullptr;
    Routino_Translation* traduccion = nullptr;
    std::vector<std::pair<int32_t, int32_t>> pares;
    std::string carpeta;
    bool ok = false;

    TMonaco() {
        Base_Inicia();
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) return;
        Instala_Servicios_Vector();
        Set_Lector_Redes(Lee_Redes_Tramos);
        mapa = std::make_unique<TMapaVectorialFast>(nullptr);
        TPolilineaCoords borde;
        if (!mapa->Lee_MPVF(TStringNomFitx(QUORV_DIST "/maps/demo/monaco.mpvf"), error, false, borde, nullptr)) return;
        red = mapa->Redes() ? static_cast<TRedMapa*>(mapa->Redes()->Subred(0)) : nullptr;
        if (!red) return;
        router = std::make_unique<TMotorRouting>(nullptr);
        router->Set_Redes(0, red, red);
        carpeta = "/tmp/quorv_bench_ruta_" + std::to_string(getpid());
        std::filesystem::create_directories(carpeta);
        const std::string cmd = "planetsplitter --dir=" + carpeta +
                                " --tagging=/usr/share/routino/tagging.xml " QUORV_SOURCE
                                "/data/osm/monaco.osm.pbf > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return;
        base = Routino_LoadDatabase(carpeta.c_str(), nullptr);
        if (!base || Routino_ParseXMLProfiles("/usr/share/routino/profiles.xml") != 0 ||
            Routino_ParseXMLTranslations("/usr/share/routino/translations.xml") != 0)
            return;
        perfil = Routino_GetProfile("motorcar");
        traduccion = Routino_GetTranslation("en");
        if (!perfil || !traduccion || Routino_ValidateProfile(base, perfil) != 0) return;
        // 200 fixed pairs of nodes that both searches reach.
        std::mt19937 g(20261218);
        std::uniform_int_distribution<int32_t> nodo(1, red->num_nodos - 1);
        for (int intento = 0; intento < 5000 && pares.size() < 200; ++intento) {
            const int32_t a = nodo(g), b = nodo(g);
            TNodoRed na, nb;
            if (a == b || !red->Lee_Nodo(a, na) || !red->Lee_Nodo(b, nb) || na.num == 0 || nb.num == 0) continue;
            if (Busca(*router, a, b) < 0) continue;
            pares.push_back({a, b});
        }
        ok = pares.size() == 200;
        // Short, medium and long: the pairs in thirds by their straight distance.
        std::vector<std::pair<double, std::pair<int32_t, int32_t>>> por_distancia;
        for (auto par : pares)
            por_distancia.push_back({TPuntoCoord::Distancia(red->PuntoCoord_Nodo(par.first),
                                                            red->PuntoCoord_Nodo(par.second), 1),
                                     par});
        std::sort(por_distancia.begin(), por_distancia.end());
        grupos.assign(4, {});
        grupos[0] = pares;
        for (size_t i = 0; i < por_distancia.size(); ++i) {
            std::vector<std::pair<int32_t, int32_t>>& g = grupos[1 + 3 * i / por_distancia.size()];
            g.push_back(por_distancia[i].second);
            limites[1 + 3 * i / por_distancia.size()] = por_distancia[i].first;
        }
    }
    // The pairs of a row: 0 all, 1 short, 2 medium, 3 long; and the longest straight distance of each.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> grupos;
    double limites[4] = {0, 0, 0, 0};
    const std::vector<std::pair<int32_t, int32_t>>& Pares(benchmark::State& state) {
        static const char* const kNombres[] = {"all", "short", "medium", "long"};
        const size_t g = size_t(state.range(0));
        char etiqueta[64];
        std::snprintf(etiqueta, sizeof etiqueta, "%s (to %.0f m)", kNombres[g], g == 0 ? limites[3] : limites[g]);
        state.SetLabel(etiqueta);
        return grupos[g];
    }
    ~TMonaco() {
        if (Config()) Libera_Config();
        router.reset();
        if (base) Routino_UnloadDatabase(base);
        Routino_FreeXMLProfiles();
        Routino_FreeXMLTranslations();
        mapa.reset();
        Set_Lector_Redes(nullptr);
        Retira_Servicios_Vector();
        if (!carpeta.empty()) std::filesystem::remove_all(carpeta);
    }
};

TMonaco& Monaco() {
    static TMonaco m;
    return m;
}

void BM_Monaco_Busqueda(benchmark::State& state) {
    TMonaco& m = Monaco();
    if (!m.ok) {
        state.SkipWithError("the demo map or Routino's database could not be prepared");
        return;
    }
    const auto& pares = m.Pares(state);
    for (auto _ : state)
        for (auto [a, b] : pares) benchmark::DoNotOptimize(Busca(*m.router, a, b));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pares.size()));
}
BENCHMARK(BM_Monaco_Busqueda)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The whole leg of the same pairs through the search driver: both snaps, the search, the route
// points and the detailed itinerary (road names, manoeuvres, arrows, announcements), the car
// profile's shortest route; beside Routino's route with its full text list.
void BM_Monaco_Tramo_Detallado(benchmark::State& state) {
    TMonaco& m = Monaco();
    if (!m.ok) {
        state.SkipWithError("the demo map or Routino's database could not be prepared");
        return;
    }
    if (!Config()) Crea_Config();
    Config()->Algorithm_Shortest_Route = 2;
    Config()->Vehicle_Type = 2;
    int64_t hallados = 0, intentos = 0;
    const auto& pares = m.Pares(state);
    for (auto _ : state)
        for (auto [a, b] : pares) {
            TParamsBuscaTramo q;
            q.inicio = q.copia_inicio = m.red->PuntoCoord_Nodo(a);
            q.fin = q.copia_fin = m.red->PuntoCoord_Nodo(b);
            q.limite_inicio = q.limite_fin = 30000.0f;
            TRuta ruta;
            q.ruta = &ruta;
            TBusquedaRuta busca(*m.router);
            hallados += busca.Busca(q, kRadioSnapRed, nullptr, 0, 0);
            intentos += busca.intentos;
        }
    state.counters["found"] = double(hallados) / double(state.iterations());
    // Attempts a leg: a first attempt that fails is retried (Intentos_Busqueda).
    state.counters["attempts"] = double(intentos) / double(int64_t(state.iterations()) * int64_t(pares.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pares.size()));
}
BENCHMARK(BM_Monaco_Tramo_Detallado)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Monaco_Routino_CalculateRoute(benchmark::State& state) {
    TMonaco& m = Monaco();
    if (!m.ok) {
        state.SkipWithError("the demo map or Routino's database could not be prepared");
        return;
    }
    // The same pairs as waypoints at the nodes' positions.
    std::vector<std::pair<Routino_Waypoint*, Routino_Waypoint*>> puntos;
    for (auto [a, b] : m.Pares(state)) {
        const TPuntoCoord pa = m.red->PuntoCoord_Nodo(a), pb = m.red->PuntoCoord_Nodo(b);
        puntos.push_back({Routino_FindWaypoint(m.base, m.perfil, pa.Lat_Grados(), pa.Lon_Grados()),
                          Routino_FindWaypoint(m.base, m.perfil, pb.Lat_Grados(), pb.Lon_Grados())});
    }
    int64_t halladas = 0;
    for (auto _ : state) {
        for (auto& [a, b] : puntos) {
            if (!a || !b) continue;
            Routino_Waypoint* w[2] = {a, b};
            Routino_Output* r = Routino_CalculateRoute(m.base, m.perfil, m.traduccion, w, 2,
                                                       ROUTINO_ROUTE_SHORTEST | ROUTINO_ROUTE_LIST_TEXT_ALL, nullptr);
            if (r) {
                ++halladas;
                Routino_DeleteRoute(r);
            }
        }
    }
    for (auto& [a, b] : puntos) {
        free(a);
        free(b);
    }
    state.counters["found"] = double(halladas) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(puntos.size()));
}
BENCHMARK(BM_Monaco_Routino_CalculateRoute)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// ---- grids -------------------------------------------------------------------------------------------

using Grafo = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int32_t>>;

struct TRejillaBench {
    prueba_busqueda::TRejilla r;
    TFicheroKVX f;
    TCriticalSectionKVX cerrojo;
    TRedesMapaTramos redes;
    std::unique_ptr<TMotorRouting> router;
    std::unique_ptr<Grafo> g;
    std::vector<std::pair<int32_t, int32_t>> pares;
    std::string fichero;
    bool ok = false;

    explicit TRejillaBench(bool bits) : r(prueba_busqueda::Rejilla(300, 300, 77)) {
        TOpcionesRed o;
        o.bits = bits;
        std::vector<uint8_t> bytes;
        std::string e;
        if (!Escribe_Seccion_Routing({&r.grafo}, o, 0, bytes, e)) return;
        fichero = "/tmp/quorv_bench_rejilla_" + std::to_string(getpid()) + (bits ? "_bits" : "_zlib") + ".net";
        {
            std::ofstream out(fichero, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        DString error;
        if (!f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_BINARIO, &error)) return;
        if (!redes.Lee_Seccion_Routing(f, &cerrojo, true, 0, nullptr, error)) return;
        router = std::make_unique<TMotorRouting>(nullptr);
        router->Set_Redes(0, redes.Red(), redes.Red());
        g = std::make_unique<Grafo>(r.grafo.nodos.size());
        for (const auto& a : r.arcos) boost::add_edge(size_t(a.a), size_t(a.b), a.metros, *g);
        // Three fixed routes of about 20 km: 150 steps east and 100 to 200 north.
        std::mt19937 azar(5);
        std::uniform_int_distribution<int> x(0, 149), y(0, 199);
        for (int i = 0; i < 3; ++i) {
            const int x0 = x(azar), y0 = y(azar) % 100;
            pares.push_back({r.Nodo(x0, y0), r.Nodo(x0 + 150, y0 + 100 + y(azar) % 100)});
        }
        ok = true;
    }
    ~TRejillaBench() {
        router.reset();
        redes.Vacia();
        f.Cierra();
        if (!fichero.empty()) std::remove(fichero.c_str());
    }
};

TRejillaBench& Rejilla(bool bits) {
    static TRejillaBench a(true), b(false);
    return bits ? a : b;
}

void BM_Rejilla_Busqueda(benchmark::State& state) {
    TRejillaBench& r = Rejilla(state.range(0) != 0);
    const bool frio = state.range(1) != 0;
    if (!r.ok) {
        state.SkipWithError("the grid could not be written");
        return;
    }
    // Warm means every block the routes read is decoded already: one untimed pass reads them.
    int64_t expansiones = 0;
    if (!frio)
        for (auto [a, b] : r.pares) Busca(*r.router, a, b, int(state.range(2)));
    for (auto _ : state)
        for (auto [a, b] : r.pares) {
            if (frio) {
                state.PauseTiming();
                r.router->Libera_Cache_Redes();
                std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
                Cache_Bloques_Red::Reinicia();
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(Busca(*r.router, a, b, int(state.range(2)), &expansiones));
        }
    // Beside Boost's settled nodes: the grid has 90,000, and the search settles arrival arcs.
    state.counters["expansions"] =
        double(expansiones) / double(int64_t(state.iterations()) * int64_t(r.pares.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(r.pares.size()));
}
// Arguments: storage (1 bit-packed, 0 zlib), cache (0 warm, 1 emptied before each route), the
// cache's size in megabytes ("Routing_Block_Cache": 0 by default, sized for the machine; 1 MB
// keeps fewer blocks than a route reads, and evicts beyond the floor of 30).
BENCHMARK(BM_Rejilla_Busqueda)
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

struct TLlegada {};
struct TParaEnDestino : boost::default_dijkstra_visitor {
    size_t destino;
    int64_t* examinados;
    TParaEnDestino(size_t d, int64_t* n) : destino(d), examinados(n) {}
    void examine_vertex(size_t v, const Grafo&) const {
        ++*examinados;
        if (v == destino) throw TLlegada();
    }
};

void BM_Rejilla_Boost_Dijkstra(benchmark::State& state) {
    TRejillaBench& r = Rejilla(true);
    if (!r.ok) {
        state.SkipWithError("the grid could not be written");
        return;
    }
    std::vector<int32_t> d(boost::num_vertices(*r.g));
    std::vector<size_t> p(boost::num_vertices(*r.g));
    int64_t examinados = 0;
    for (auto _ : state)
        for (auto [a, b] : r.pares) {
            try {
                boost::dijkstra_shortest_paths(*r.g, size_t(a),
                                               boost::distance_map(d.data()).predecessor_map(p.data()).visitor(
                                                   TParaEnDestino(size_t(b), &examinados)));
            } catch (const TLlegada&) {
            }
            benchmark::DoNotOptimize(d[size_t(b)]);
        }
    state.counters["expansions"] =
        double(examinados) / double(int64_t(state.iterations()) * int64_t(r.pares.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(r.pares.size()));
}
BENCHMARK(BM_Rejilla_Boost_Dijkstra)->Unit(benchmark::kMillisecond);

// The grid steps to the target times the shortest arc length: never above the true cost.
struct THeuristica : boost::astar_heuristic<Grafo, int32_t> {
    int ancho;
    size_t destino;
    THeuristica(int w, size_t d) : ancho(w), destino(d) {}
    int32_t operator()(size_t v) const {
        const int vx = int(v - 1) % ancho, vy = int(v - 1) / ancho;
        const int dx = int(destino - 1) % ancho, dy = int(destino - 1) / ancho;
        return v == 0 ? 0 : 80 * (std::abs(vx - dx) + std::abs(vy - dy));
    }
};
struct TParaAStar : boost::default_astar_visitor {
    size_t destino;
    explicit TParaAStar(size_t d) : destino(d) {}
    void examine_vertex(size_t v, const Grafo&) const {
        if (v == destino) throw TLlegada();
    }
};

void BM_Rejilla_Boost_AStar(benchmark::State& state) {
    TRejillaBench& r = Rejilla(true);
    if (!r.ok) {
        state.SkipWithError("the grid could not be written");
        return;
    }
    std::vector<int32_t> d(boost::num_vertices(*r.g)), rank(boost::num_vertices(*r.g));
    std::vector<size_t> p(boost::num_vertices(*r.g));
    for (auto _ : state)
        for (auto [a, b] : r.pares) {
            try {
                boost::astar_search(*r.g, size_t(a), THeuristica(r.r.ancho, size_t(b)),
                                    boost::distance_map(d.data()).predecessor_map(p.data()).rank_map(rank.data()).visitor(
                                        TParaAStar(size_t(b))));
            } catch (const TLlegada&) {
            }
            benchmark::DoNotOptimize(d[size_t(b)]);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(r.pares.size()));
}
BENCHMARK(BM_Rejilla_Boost_AStar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
