// Loading a GPX track of 200,000 points: our streaming loader into a track, the whole processes
// "quorv elem dump F" and "gpsbabel -t -i gpx -f F -o unicsv -F /dev/null", and libexpat's bare
// parse of the same file as the floor, in one run.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/base_inicio.h"
#include "base/services/servicios.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "geodesy/datums.h"
#include "tracks/tracks_inicio.h"
#include "tracks/vol_gps.h"

namespace {

constexpr int kPuntos = 200000;
std::string g_dir, g_gpx, g_bytes;

// One track in one segment, every point with elevation and time, as a device writes it.
void Genera() {
    char plantilla[] = "/tmp/quorv_bench_gpx_XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    g_dir = plantilla;
    g_gpx = g_dir + "/pista.gpx";
    std::string s;
    // A point takes about 98 characters, so 130 for each leaves room for the header and the string
    // never has to grow while it is filled.
    s.reserve(static_cast<size_t>(kPuntos) * 130);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>bench</name><trkseg>\n";
    char p[256];
    for (int i = 0; i < kPuntos; ++i) {
        // One point per second, split into hours, minutes and seconds. The last one, i = 199999,
        // has hora 55, min 33 and seg 19, which is written as day 3 at 07:33:19.
        const int seg = i % 60, min = (i / 60) % 60, hora = i / 3600;
        const int n = std::snprintf(p, sizeof p,
                                    "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele>"
                                    "<time>2024-05-%02dT%02d:%02d:%02dZ</time></trkpt>\n",
                                    41.0 + i * 1e-6, 2.0 + i * 1.3e-6, 100.0 + (i % 900) * 0.5, 1 + hora / 24,
                                    hora % 24, min, seg);
        s.append(p, static_cast<size_t>(n));
    }
    s += "</trkseg></trk>\n</gpx>\n";
    std::ofstream(g_gpx, std::ios::binary) << s;
    // The same text stays in memory for the expat benchmark, which parses it without touching the
    // disk, and its size gives the bytes per second.
    g_bytes = s;
}

void Inicia() {
    // The library may call a benchmark function several times while it settles on an iteration
    // count. The flag makes the set-up and the file generation happen only once.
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

void BM_Quorv_Cargador(benchmark::State& state) {
    Inicia();
    for (auto _ : state) {
        // The list is created and destroyed inside the loop, so freeing the loaded track is timed
        // along with reading it.
        TListaElementosIntercambio l;
        DString e;
        // The order of the tests matters: element 0 is looked at only once the load has succeeded
        // and the list holds exactly one element. The cast to a track relies on the generated file
        // containing a single trk and nothing else.
        if (!Lee_GPX_Elementos(TStringNomFitx(g_gpx.c_str()), l, e, nullptr, false) || l.Num() != 1 ||
            static_cast<TVolGPS*>(l.Elem(0))->Puntos.Num_Elem() != kPuntos) {
            state.SkipWithError("the loader did not read the whole track");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_bytes.size()));
}

// Times a complete command: starting the shell and the program, reading the file and writing the
// output. A non-zero exit status stops the benchmark with an error.
void Proceso(benchmark::State& state, const std::string& comando) {
    Inicia();
    for (auto _ : state) {
        if (std::system(comando.c_str()) != 0) {
            state.SkipWithError(("failed: " + comando).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}

void BM_Quorv_Elem_Dump(benchmark::State& state) {
    Proceso(state, std::string(QUORV_HERRAMIENTA) + " elem dump '" + g_gpx + "' > /dev/null");
}

void BM_Gpsbabel_Unicsv(benchmark::State& state) {
    Proceso(state, "gpsbabel -t -i gpx -f '" + g_gpx + "' -o unicsv -F /dev/null");
}

// The floor: libexpat parses the bytes and counts the points, building nothing.
void BM_Expat_Parse(benchmark::State& state) {
    Inicia();
    for (auto _ : state) {
        XML_Parser x = XML_ParserCreate(nullptr);
        int64_t puntos = 0;
        // The handler is a lambda without captures, as a C callback requires, so the counter
        // reaches it through expat's user data pointer.
        XML_SetUserData(x, &puntos);
        XML_SetStartElementHandler(x, [](void* u, const XML_Char* nombre, const XML_Char**) {
            if (nombre[0] == 't' && std::string(nombre) == "trkpt") ++*static_cast<int64_t*>(u);
        });
        // The whole document is passed in one call, and the final 1 tells expat that no more input
        // follows. The point count is checked as well, so a parse that missed points is not
        // reported as a valid time.
        if (XML_Parse(x, g_bytes.data(), static_cast<int>(g_bytes.size()), 1) != XML_STATUS_OK ||
            puntos != kPuntos) {
            XML_ParserFree(x);
            state.SkipWithError("expat failed");
            return;
        }
        XML_ParserFree(x);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_bytes.size()));
}

}  // namespace

BENCHMARK(BM_Quorv_Cargador)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is needed for the external commands, because the CPU time of this process does not
// include the work done by its children.
BENCHMARK(BM_Quorv_Elem_Dump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpsbabel_Unicsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Expat_Parse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
