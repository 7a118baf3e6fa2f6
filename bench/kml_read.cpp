// Loading 20,000 placemarks: our KML loader into a waypoint list beside our GPX loader on the same
// points as GPX waypoints, and gpsbabel's KML reader writing unicsv to /dev/null on the same KML
// file, in one run. The list is marked once: the load grows linearly with the placemarks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/base_inicio.h"
#include "base/services/servicios.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"
#include "tracks/tracks_inicio.h"

namespace {

// The same number sets how many points are written, what each load must return and how many items
// a pass counts for, so changing it here keeps the three benchmarks comparable.
constexpr int kBalizas = 20000;
std::string g_dir, g_kml, g_gpx;

// Both files are written in one pass from the same coordinates and names. The streams close when
// the function returns, so the files are complete before a loader opens them.
void Genera() {
    char plantilla[] = "/tmp/quorv_bench_kml_XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    g_dir = plantilla;
    g_kml = g_dir + "/puntos.kml";
    g_gpx = g_dir + "/puntos.gpx";
    std::ofstream k(g_kml, std::ios::binary), g(g_gpx, std::ios::binary);
    k << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n";
    g << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    char t[256];
    for (int i = 0; i < kBalizas; ++i) {
        // The points form a grid: i / 2000 is an integer division that picks the row, i % 2000 the
        // column. For i = 4003 the longitude is -10 + 3 * 0.01 = -9.97 and the latitude 35 + 2 *
        // 0.5 + 6 * 0.001 = 36.006.
        const double lon = -10.0 + (i % 2000) * 0.01, lat = 35.0 + (i / 2000) * 0.5 + (i % 7) * 0.001;
        // KML gives the longitude first, while the GPX line below names its attributes, so the
        // arguments are in a different order in the two calls.
        std::snprintf(t, sizeof t, "<Placemark><name>P%d</name><Point><coordinates>%.6f,%.6f,0</coordinates>"
                      "</Point></Placemark>\n", i, lon, lat);
        k << t;
        std::snprintf(t, sizeof t, "<wpt lat=\"%.6f\" lon=\"%.6f\"><name>P%d</name></wpt>\n", lat, lon, i);
        g << t;
    }
    k << "</Document></kml>\n";
    g << "</gpx>\n";
}

void Inicia() {
    // Every benchmark calls this function, and the library may call a benchmark several times
    // while it settles the iteration count. The flag keeps the services and the files to one
    // set-up.
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    Base_Inicia();
    Elementos_Inicia();
    Tracks_Inicia();
    Intercambio_Inicia();
    Config_Memoria_Vacia();
    DString e;
    ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", e);
    Genera();
}

// The waypoints of the one list the file gives.
int Balizas(const TListaElementosIntercambio& l) {
    int n = 0;
    for (int i = 0; i < l.Num(); ++i)
        if (auto* b = dynamic_cast<TBalizas*>(l.Elem(i))) n += b->Num_Balizas();
    return n;
}

void BM_Quorv_KML(benchmark::State& state) {
    Inicia();
    for (auto _ : state) {
        // The list is new in each pass, so the count below covers this load alone; freeing its
        // elements is part of the measured time.
        TListaElementosIntercambio l;
        DString e;
        // The count is checked as well as the result, so that a load that stops early is not
        // reported as a fast one.
        if (!Lee_KML_Elementos(TStringNomFitx(g_kml.c_str()), l, e, nullptr) || Balizas(l) != kBalizas) {
            state.SkipWithError("the KML loader did not read every placemark");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBalizas);
}

void BM_Quorv_GPX(benchmark::State& state) {
    Inicia();
    for (auto _ : state) {
        TListaElementosIntercambio l;
        DString e;
        if (!Lee_GPX_Elementos(TStringNomFitx(g_gpx.c_str()), l, e, nullptr, false) || Balizas(l) != kBalizas) {
            state.SkipWithError("the GPX loader did not read every waypoint");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBalizas);
}

void BM_Gpsbabel_KML(benchmark::State& state) {
    Inicia();
    // The command is built after Inicia() because g_kml is empty until then. Each timed pass
    // includes the start of the shell and of gpsbabel.
    const std::string c = "gpsbabel -i kml -f '" + g_kml + "' -o unicsv -F /dev/null";
    for (auto _ : state) {
        if (std::system(c.c_str()) != 0) {
            state.SkipWithError(("failed: " + c).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBalizas);
}

}  // namespace

// Wall-clock time is used because gpsbabel works in a child process, whose processor time is not
// counted as this process's own.
BENCHMARK(BM_Quorv_KML)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Quorv_GPX)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpsbabel_KML)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The folder name stays empty when no benchmark ran, for example when a filter matched none,
    // and there is then nothing to delete.
    if (!g_dir.empty()) std::system(("rm -rf '" + g_dir + "'").c_str());
    return 0;
}
