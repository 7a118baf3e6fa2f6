// Reading a flight of 100,000 points: the track reader (LeeEx) on the same flight as TRK, as IGC and
// as PLT (made by gpsbabel from the IGC), beside gpsbabel's IGC and OziExplorer readers in whole
// processes that write nothing, and "quorv track info" as a whole process, in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/base_inicio.h"
#include "base/services/servicios.h"
#include "bench/vuelo_bench.h"
#include "elements/elementos_inicio.h"
#include "geodesy/datums.h"
#include "tracks/tracks_inicio.h"

namespace {

// Measures how long one generated flight takes to read from three formats, in process through
// LeeEx and as whole gpsbabel and quorv processes. Genera writes the files into a temporary
// directory and leaves their paths in the globals, which the benchmark bodies use when they run.
// main therefore starts the program's services, generates, runs the benchmarks, deletes the
// directory and stops the services, in that order.
constexpr int kPuntos = 100000;
std::string g_dir, g_trk, g_igc, g_plt;

void Genera() {
    // mkdtemp overwrites the six X in place, so this must be a writable array and not a pointer to
    // a literal.
    char plantilla[] = "/tmp/quorv_bench_trk_XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    g_dir = plantilla;
    g_trk = g_dir + "/vuelo.trk";
    g_igc = g_dir + "/vuelo.igc";
    g_plt = g_dir + "/vuelo.plt";
    TVolGPS v;
    vuelo_bench::Llena_Vuelo(v, kPuntos);
    DString e;
    if (!vuelo_bench::Escribe_Vuelo(v, g_trk, e) || !vuelo_bench::Escribe_Vuelo(v, g_igc, e)) {
        std::fprintf(stderr, "%s\n", e.c_str());
        std::abort();
    }
    // The PLT is converted from the IGC, so that file has to be complete before this command runs.
    const std::string c = "gpsbabel -t -i igc -f '" + g_igc + "' -o ozi -F '" + g_plt + "'";
    if (std::system(c.c_str()) != 0) std::abort();
}

void Lee(benchmark::State& state, const std::string& fichero) {
    for (auto _ : state) {
        // A fresh track per iteration keeps points from piling up; its construction and
        // destruction are part of the measured time.
        TVolGPS v;
        DString e;
        // The count is checked on every read, so a reader that drops points is reported as an
        // error instead of as a fast result.
        if (!v.LeeEx(TStringNomFitx(fichero.c_str()), e, nullptr, false, nullptr) ||
            v.Puntos.Num_Elem() != kPuntos) {
            // An empty e means that LeeEx left no message, so the point count is given as the
            // reason.
            state.SkipWithError(e.IsEmpty() ? "wrong point count" : e.c_str());
            return;
        }
        benchmark::DoNotOptimize(v.Longitud_2D);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}

void BM_LeeEx_TRK(benchmark::State& state) {
    Lee(state, g_trk);
}
void BM_LeeEx_IGC(benchmark::State& state) {
    Lee(state, g_igc);
}
void BM_LeeEx_PLT(benchmark::State& state) {
    Lee(state, g_plt);
}
void BM_Proceso_Gpsbabel_IGC(benchmark::State& state) {
    vuelo_bench::Mide_Proceso(state, "gpsbabel -t -i igc -f '" + g_igc + "'", kPuntos);
}
void BM_Proceso_Gpsbabel_PLT(benchmark::State& state) {
    vuelo_bench::Mide_Proceso(state, "gpsbabel -t -i ozi -f '" + g_plt + "'", kPuntos);
}
void BM_Proceso_QuorvTrackInfo_IGC(benchmark::State& state) {
    // QUORV_DIST is joined to the text after it at compile time, so it has to be a string literal.
    vuelo_bench::Mide_Proceso(state, std::string(QUORV_DIST "/quorv track info '") + g_igc + "' > /dev/null", kPuntos);
}
void BM_Proceso_QuorvTrackInfo_PLT(benchmark::State& state) {
    vuelo_bench::Mide_Proceso(state, std::string(QUORV_DIST "/quorv track info '") + g_plt + "' > /dev/null", kPuntos);
}

BENCHMARK(BM_LeeEx_TRK)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeeEx_IGC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeeEx_PLT)->Unit(benchmark::kMillisecond);
// The work happens in a child process, whose CPU time is not charged to this one, so these four go
// by the wall clock.
BENCHMARK(BM_Proceso_Gpsbabel_IGC)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Proceso_Gpsbabel_PLT)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Proceso_QuorvTrackInfo_IGC)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Proceso_QuorvTrackInfo_PLT)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!vuelo_bench::Arranca()) return 1;
    Genera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The benchmarks read their files from this directory, so it can go only after they have all
    // run.
    std::system(("rm -rf '" + g_dir + "'").c_str());
    vuelo_bench::Para();
    return 0;
}
