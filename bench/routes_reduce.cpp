// Reducing a flight of 100,000 points: the point reduction to 500 points and the conversion of
// the flight into a route of 500 points, beside gpsbabel reading the same flight (GPX, a whole
// process that writes nothing); and at 10,000 points the reduction beside gpsbabel's
// "simplify,count=500" filter on them (a whole process; its simplify takes minutes at 100,000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "base/base_inicio.h"
#include "base/services/servicios.h"
#include "bench/vuelo_bench.h"
#include "elements/elementos_inicio.h"
#include "geodesy/datums.h"
#include "tracks/reduccion.h"
#include "tracks/ruta.h"
#include "tracks/tracks_inicio.h"

namespace {

std::string g_dir, g_gpx, g_gpx10k;
// Held by pointer so that main can destroy the flights before it calls Para().
std::unique_ptr<TVolGPS> g_vuelo, g_vuelo10k;

// Writes the first n points of v, so n must not exceed the number it holds. Seven decimals of a
// degree keep about a centimetre.
void Escribe_GPX(const TVolGPS& v, int n, const std::string& fichero) {
    std::ofstream f(fichero);
    f << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>flight</name><trkseg>\n";
    char l[200];
    for (int i = 0; i < n; ++i) {
        const TPuntVol& p = v.Puntos[i];
        TTemps t;
        // Splits seconds since 1970 into the calendar fields that the GPX time needs; fractions of
        // a second are cut off below, so 12.9 is written as 12.
        t.Set_Segundos1970(p.tiempo);
        std::snprintf(l, sizeof l,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>%04d-%02d-%02dT%02d:%02d:%02dZ</time></trkpt>\n",
                      p.coord.Lat_Grados(), p.coord.Lon_Grados(), p.coord.altura, t.anyo, t.mes, t.dia, t.hora,
                      t.minuto, static_cast<int>(t.segundos));
        f << l;
    }
    f << "</trkseg></trk></gpx>\n";
}

void Genera() {
    // A writable array, because mkdtemp replaces the six X characters in place with the unique
    // name it creates.
    char plantilla[] = "/tmp/quorv_bench_rte_XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    g_dir = plantilla;
    g_gpx = g_dir + "/flight.gpx";
    g_gpx10k = g_dir + "/flight10k.gpx";
    g_vuelo = std::make_unique<TVolGPS>(nullptr);
    vuelo_bench::Llena_Vuelo(*g_vuelo, 100000);
    g_vuelo10k = std::make_unique<TVolGPS>(nullptr);
    // Both ends are included: 0 to 9999 is 10,000 points, the same ones written to the smaller
    // file.
    g_vuelo10k->Copia_De(*g_vuelo, 0, 9999);
    Escribe_GPX(*g_vuelo, 100000, g_gpx);
    Escribe_GPX(*g_vuelo, 10000, g_gpx10k);
}

void Reduce(benchmark::State& state, const TVolGPS& origen) {
    const int n = origen.Puntos.Num_Elem();
    for (auto _ : state) {
        // The reduction shrinks the flight it works on, so an iteration needs a fresh full copy;
        // making it is kept out of the time.
        state.PauseTiming();
        TVolGPS v;
        v.Copia_De(origen, 0, n - 1);
        state.ResumeTiming();
        TLineaReducible l(&v);
        TPuntosTrackRuta r(l);
        r.Reduce_Puntos(500);
        // The reduction acts on v through l, so the result is checked in v itself. Exactly 500
        // points pass; 501 mark the benchmark as failed.
        if (v.Puntos.Num_Elem() > 500) {
            state.SkipWithError("more than 500 points left");
            return;
        }
        benchmark::DoNotOptimize(v.Puntos.Num_Elem());
    }
    // Counts input points, not those left: 3 iterations over 100,000 points make 300,000 items.
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Reduce_100000_a_500(benchmark::State& state) { Reduce(state, *g_vuelo); }
void BM_Ruta_100000_a_500(benchmark::State& state) {
    for (auto _ : state) {
        TRuta r;
        // Works straight from the shared flight, with no copy per iteration, and fills a new
        // route.
        Convierte_Track_En_Ruta(*g_vuelo, r, 0, 500);
        benchmark::DoNotOptimize(r.Num_Balizas());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
void BM_Proceso_Gpsbabel_Lee_100000(benchmark::State& state) {
    // The single quotes keep the path as one word for the shell.
    vuelo_bench::Mide_Proceso(state, "gpsbabel -t -i gpx -f '" + g_gpx + "'", 100000);
}
void BM_Reduce_10000_a_500(benchmark::State& state) { Reduce(state, *g_vuelo10k); }
void BM_Proceso_Gpsbabel_Simplify_10000_a_500(benchmark::State& state) {
    // The reduced track is still formatted as GPX, but /dev/null discards it, so no disk write is
    // involved.
    vuelo_bench::Mide_Proceso(state, "gpsbabel -t -i gpx -f '" + g_gpx10k + "' -x simplify,count=500 -o gpx -F /dev/null", 10000);
}

BENCHMARK(BM_Reduce_100000_a_500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ruta_100000_a_500)->Unit(benchmark::kMillisecond);
// The work happens in a child process, whose CPU time is not counted here by default, so
// wall-clock time drives the iteration count and the rates.
BENCHMARK(BM_Proceso_Gpsbabel_Lee_100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reduce_10000_a_500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Proceso_Gpsbabel_Simplify_10000_a_500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!vuelo_bench::Arranca()) return 1;
    // Must come before the benchmarks run, since they dereference the flights and read the files
    // made here.
    Genera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The flights go before Para() closes what Arranca() started; left to static destruction, they
    // would outlive it.
    g_vuelo.reset();
    g_vuelo10k.reset();
    std::system(("rm -rf '" + g_dir + "'").c_str());
    vuelo_bench::Para();
    return 0;
}
