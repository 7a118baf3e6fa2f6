// Reading a waypoint file of 100,000 points. The processes "quorv elem dump F" and gpsbabel's
// OziExplorer reader writing unicsv to /dev/null, on the same generated OziExplorer file in the
// same run; then our readers in this process, on that file and on the same list in the own format.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/base_inicio.h"
#include "elements/elementos_inicio.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"

namespace {

constexpr int kBalizas = 100000;
std::string g_dir, g_ozi, g_propio;

// An OziExplorer file as the program writes it: every field, names and descriptions of varied
// length, one altitude in ten unknown (-777).
void Genera() {
    char plantilla[] = "/tmp/quorv_bench_wpt_XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    g_dir = plantilla;
    g_ozi = g_dir + "/ozi.wpt";
    g_propio = g_dir + "/propio.wpt";
    FILE* f = std::fopen(g_ozi.c_str(), "wb");
    std::fputs("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n", f);
    unsigned x = 12345;
    for (int i = 0; i < kBalizas; ++i) {
        x = x * 1103515245u + 12345u;
        const double lat = -60.0 + (x % 12000000) / 100000.0;
        const double lon = -170.0 + ((x >> 7) % 34000000) / 100000.0;
        const double pies = (i % 10 == 0) ? -777.0 : (x % 30000) / 10.0;
        std::fprintf(f,
                     "%d,WPT%06d,%.6f,%.6f,40000.5,%d,1,3,0,65535,Point number %d near the road,0,0,0,%.1f,6,0,17\r\n",
                     i + 1, i, lat, lon, static_cast<int>(x % 100), i, pies);
    }
    std::fclose(f);
    TBalizas l;
    DString e;
    if (!l.Lee(g_ozi.c_str(), e, nullptr)) std::abort();
    l.formato_ozi = 0;
    if (!l.GravateComo(g_propio.c_str(), e, nullptr, nullptr)) std::abort();
}

void Proceso(benchmark::State& state, const std::string& comando) {
    for (auto _ : state) {
        if (std::system(comando.c_str()) != 0) {
            state.SkipWithError(("failed: " + comando).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBalizas);
}

void BM_Proceso_QuorvElemDump(benchmark::State& state) {
    Proceso(state, std::string(QUORV_DIST "/quorv elem dump '") + g_ozi + "' > /dev/null");
}
void BM_Proceso_Gpsbabel(benchmark::State& state) {
    Proceso(state, "gpsbabel -i ozi -f '" + g_ozi + "' -o unicsv -F /dev/null");
}

void Lee(benchmark::State& state, const std::string& fichero) {
    for (auto _ : state) {
        TBalizas l;
        DString e;
        if (!l.Lee(fichero.c_str(), e, nullptr) || l.Num_Balizas() != kBalizas) {
            state.SkipWithError(e.c_str());
            return;
        }
        benchmark::DoNotOptimize(l.GetBaliza(kBalizas - 1)->coord.lat);
    }
    state.SetItemsProcessed(state.iterations() * kBalizas);
}
void BM_Lee_OziExplorer(benchmark::State& state) { Lee(state, g_ozi); }
void BM_Lee_Propio(benchmark::State& state) { Lee(state, g_propio); }

BENCHMARK(BM_Proceso_QuorvElemDump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Proceso_Gpsbabel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lee_OziExplorer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lee_Propio)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Base_Inicia();
    SetCodepageGlobal(65001);
    DString error;
    if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Elementos_Inicia();
    Genera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf '" + g_dir + "'").c_str());
    Elementos_Libera();
    return 0;
}
