// Whole commands as processes beside their peers in one run, each child timed from spawn to exit
// and its peak resident memory taken from wait4:
// - "quorv osm2map" beside planetsplitter (the same extract, Routino's own tagging) on Monaco cut
//   into a quarter, a half and the whole, and on a merged extract of two cuts far apart (the west
//   quarter and the east quarter moved 1.5 degrees north-east, renumbered): seconds, nodes per
//   second and peak megabytes per size (through GNU time), so that growth can be read against the
//   node count;
// - "quorv route" on the demo map beside routino-router (motorcar, shortest, every route point
//   as text to standard output) on planetsplitter's database of the same extract, for a short, a
//   medium and a long route across Monaco; and a bare "quorv" beside "true".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kMonaco = QUORV_SOURCE "/data/osm/monaco.osm.pbf";
const std::string kMapa = QUORV_DIST "/maps/demo/monaco.mpvf";

struct TProceso {
    double segundos = 0;
    double pico_mb = 0;
    int estado = -1;
};

// Runs argv with standard output and error to /dev/null (or to salida); waits for it. With
// memoria, through GNU time, whose report gives the command's own peak: a child spawned from
// this process would count this process's memory as its own up to its exec.
TProceso Corre(std::vector<std::string> argv, const std::string& salida = "/dev/null", bool memoria = false) {
    const std::string informe = "/tmp/quorv_bench_pico_" + std::to_string(getpid());
    if (memoria) argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", informe});
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    TProceso r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, a[0], &acciones, nullptr, a.data(), environ) == 0) {
        int estado = 0;
        struct rusage uso {};
        if (wait4(pid, &estado, 0, &uso) == pid) r.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    r.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&acciones);
    if (memoria) {
        std::ifstream in(informe);
        double kb = 0;
        if (in >> kb) r.pico_mb = kb / 1024.0;
        std::remove(informe.c_str());
    }
    return r;
}

bool Ok(const std::vector<std::string>& argv, const std::string& salida = "/dev/null") {
    return Corre(argv, salida).estado == 0;
}

std::string Lee(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every lat="..." and lon="..." of an OSM XML text moved by the given degrees.
std::string Desplaza(const std::string& xml, double dlon, double dlat) {
    std::string r;
    r.reserve(xml.size() + xml.size() / 20);
    size_t i = 0;
    while (i < xml.size()) {
        const size_t a = xml.find(" la", i), b = xml.find(" lo", i);
        const size_t p = std::min(a, b);
        if (p == std::string::npos) {
            r.append(xml, i, std::string::npos);
            break;
        }
        const bool lat = xml.compare(p, 6, " lat=\"") == 0, lon = xml.compare(p, 6, " lon=\"") == 0;
        if (!lat && !lon) {
            r.append(xml, i, p + 3 - i);
            i = p + 3;
            continue;
        }
        const size_t fin = xml.find('"', p + 6);
        if (fin == std::string::npos) {
            r.append(xml, i, std::string::npos);
            break;
        }
        const double v = std::strtod(xml.c_str() + p + 6, nullptr) + (lat ? dlat : dlon);
        char n[32];
        std::snprintf(n, sizeof n, "%.7f", v);
        r.append(xml, i, p + 6 - i);
        r += n;
        i = fin;
    }
    return r;
}

int64_t Nodos(const std::string& f, const std::string& carpeta) {
    const std::string s = carpeta + "/nodos.txt";
    if (!Ok({"/usr/bin/osmium", "fileinfo", "-e", "-g", "data.count.nodes", f}, s)) return 0;
    return std::atoll(Lee(s).c_str());
}

// The four extracts, their node counts and Routino's database of the whole for the routes.
struct TExtractos {
    std::string carpeta;
    std::vector<std::string> ficheros;  // quarter, half, whole, merged
    std::vector<int64_t> nodos;
    std::string base;  // planetsplitter's database of the whole extract
    bool ok = false;

    TExtractos() {
        carpeta = "/tmp/quorv_bench_procesos_" + std::to_string(getpid());
        std::filesystem::create_directories(carpeta);
        // Monaco's box is 7.3490..7.4910 E, 43.7148..43.7700 N.
        const std::string cuarto = carpeta + "/cuarto.osm.pbf", mitad = carpeta + "/mitad.osm.pbf";
        const std::string este = carpeta + "/este.osm.pbf", este_num = carpeta + "/este_num.osm.pbf";
        const std::string este_xml = carpeta + "/este.osm", lejos = carpeta + "/lejos.osm.pbf";
        const std::string unido = carpeta + "/unido.osm.pbf";
        const std::string osmium = "/usr/bin/osmium";
        if (!Ok({osmium, "extract", "-s", "complete_ways", "-b", "7.3490,43.7148,7.3845,43.7700", kMonaco, "-o", cuarto,
                 "--overwrite"}) ||
            !Ok({osmium, "extract", "-s", "complete_ways", "-b", "7.3490,43.7148,7.4200,43.7700", kMonaco, "-o", mitad,
                 "--overwrite"}) ||
            !Ok({osmium, "extract", "-s", "complete_ways", "-b", "7.4555,43.7148,7.4910,43.7700", kMonaco, "-o", este,
                 "--overwrite"}) ||
            !Ok({osmium, "renumber", "-s", "2000000000,2000000000,2000000000", este, "-o", este_num, "--overwrite"}) ||
            !Ok({osmium, "cat", este_num, "-f", "osm", "-o", este_xml, "--overwrite"}))
            return;
        std::ofstream(lejos.substr(0, lejos.size() - 4)) << Desplaza(Lee(este_xml), 1.5, 1.5);
        if (!Ok({osmium, "cat", lejos.substr(0, lejos.size() - 4), "-F", "osm", "-o", lejos, "--overwrite"}) ||
            !Ok({osmium, "merge", cuarto, lejos, "-o", unido, "--overwrite"}))
            return;
        ficheros = {cuarto, mitad, kMonaco, unido};
        for (const std::string& f : ficheros) nodos.push_back(Nodos(f, carpeta));
        base = carpeta + "/routino";
        std::filesystem::create_directories(base);
        if (!Ok({"/usr/bin/planetsplitter", "--dir=" + base, "--tagging=/usr/share/routino/tagging.xml", kMonaco}))
            return;
        ok = true;
    }
    ~TExtractos() {
        if (!carpeta.empty()) std::filesystem::remove_all(carpeta);
    }
};

TExtractos& Extractos() {
    static TExtractos e;
    return e;
}

const char* const kTamanos[] = {"quarter", "half", "whole", "merged"};

// Each iteration runs the command once; with memoria the peak goes through GNU time, whose own
// start is then in the time too (as much for either peer).
void Mide(benchmark::State& state, const std::vector<std::string>& argv, int64_t nodos, int esperado = 0,
          bool memoria = false) {
    double pico = 0;
    int64_t fallos = 0;
    for (auto _ : state) {
        const TProceso p = Corre(argv, "/dev/null", memoria);
        if (p.estado != esperado) ++fallos;
        pico = std::max(pico, p.pico_mb);
        state.SetIterationTime(p.segundos);
    }
    if (fallos) state.SkipWithError("the command failed");
    if (memoria) state.counters["peak_MB"] = pico;
    if (nodos > 0) {
        state.counters["nodes"] = double(nodos);
        state.counters["nodes_per_s"] = benchmark::Counter(double(nodos), benchmark::Counter::kIsIterationInvariantRate);
    }
}

void BM_Osm2map(benchmark::State& state) {
    TExtractos& e = Extractos();
    if (!e.ok) {
        state.SkipWithError("the extracts could not be cut (osmium)");
        return;
    }
    const size_t i = size_t(state.range(0));
    state.SetLabel(kTamanos[i]);
    const std::string out = e.carpeta + "/mapa_" + std::to_string(i) + ".mpvf";
    Mide(state, {kQuorv, "osm2map", e.ficheros[i], out}, e.nodos[i], 0, true);
}
BENCHMARK(BM_Osm2map)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Planetsplitter(benchmark::State& state) {
    TExtractos& e = Extractos();
    if (!e.ok) {
        state.SkipWithError("the extracts could not be cut (osmium)");
        return;
    }
    const size_t i = size_t(state.range(0));
    state.SetLabel(kTamanos[i]);
    const std::string dir = e.carpeta + "/ps_" + std::to_string(i);
    std::filesystem::create_directories(dir);
    Mide(state, {"/usr/bin/planetsplitter", "--dir=" + dir, "--tagging=/usr/share/routino/tagging.xml", e.ficheros[i]},
         e.nodos[i], 0, true);
}
BENCHMARK(BM_Planetsplitter)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Short (about 0.6 km), medium (1.7 km) and long (4 km) routes across Monaco.
struct TRutaMonaco {
    const char* nombre;
    const char *lat1, *lon1, *lat2, *lon2;
};
constexpr TRutaMonaco kRutas[] = {
    {"short", "43.7396", "7.4276", "43.7372", "7.4214"},
    {"medium", "43.7280", "7.4155", "43.7396", "7.4276"},
    {"long", "43.7240", "7.4120", "43.7500", "7.4380"},
};

void BM_Route_Quorv(benchmark::State& state) {
    const TRutaMonaco& r = kRutas[state.range(0)];
    state.SetLabel(r.nombre);
    Mide(state, {kQuorv, "route", kMapa, r.lat1, r.lon1, r.lat2, r.lon2, "--shortest"}, 0);
}
BENCHMARK(BM_Route_Quorv)->DenseRange(0, 2)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Route_Routino(benchmark::State& state) {
    TExtractos& e = Extractos();
    if (!e.ok) {
        state.SkipWithError("planetsplitter's database could not be made");
        return;
    }
    const TRutaMonaco& r = kRutas[state.range(0)];
    state.SetLabel(r.nombre);
    Mide(state,
         {"/usr/bin/routino-router", "--dir=" + e.base, "--transport=motorcar", "--shortest", "--output-text-all",
          "--output-stdout", std::string("--lat1=") + r.lat1, std::string("--lon1=") + r.lon1,
          std::string("--lat2=") + r.lat2, std::string("--lon2=") + r.lon2},
         0);
}
BENCHMARK(BM_Route_Routino)->DenseRange(0, 2)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// A bare "quorv" prints its use and ends: what starting the program costs.
void BM_Bare_Quorv(benchmark::State& state) { Mide(state, {kQuorv}, 0, 2); }
BENCHMARK(BM_Bare_Quorv)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_Bare_True(benchmark::State& state) { Mide(state, {"/usr/bin/true"}, 0); }
BENCHMARK(BM_Bare_True)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
