// Snapping positions to the road network: the demo map's detail network (Nodo_Cercano, projecting
// onto the roads' geometry from the map's cells) beside Routino's Routino_FindWaypoint over planetsplitter's
// database of the same extract, on the same 10,000 fixed random positions.
#include <benchmark/benchmark.h>
#include <routino.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "routing/network/red_mapa_mpvf.h"

namespace {

// Degrees, as Routino takes them; the network search converts them to internal units first.
struct TPosicion {
    double lat, lon;
};

struct TEntorno {
    std::unique_ptr<TMapaVectorialFast> mapa;
    // Borrowed from mapa and valid only while the map lives.
    TRedMapa* red = nullptr;
    Routino_Database* base = nullptr;
    Routino_Profile* perfil = nullptr;
    std::vector<TPosicion> posiciones;
    std::string carpeta;
    // Stays false on any early return of the constructor; both benchmarks test it before touching
    // the other members.
    bool ok = false;

    TEntorno() {
        Base_Inicia();
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) return;
        Instala_Servicios_Vector();
        // The network reader is set before the map is read, because the network is looked up in
        // the map straight after loading.
        Set_Lector_Redes(Lee_Redes_MPVF);
        mapa = std::make_unique<TMapaVectorialFast>(nullptr);
        TPolilineaCoords borde;
        if (!mapa->Lee_MPVF(TStringNomFitx(QUORV_DIST "/maps/demo/monaco.mpvf"), error, false, borde, nullptr)) return;
        // Takes the first subnetwork. The static_cast checks nothing at run time, so it relies on
        // the reader set above producing TRedMapa objects.
        red = mapa->Redes() ? static_cast<TRedMapa*>(mapa->Redes()->Subred(0)) : nullptr;
        if (!red) return;
        // The process id keeps the folders of two simultaneous runs apart.
        carpeta = "/tmp/quorv_bench_routino_" + std::to_string(getpid());
        std::filesystem::create_directories(carpeta);
        // Pruning is turned off so that planetsplitter does not drop or merge small pieces of
        // road, which would change what there is to snap to.
        const std::string cmd = "planetsplitter --dir=" + carpeta +
                                " --tagging=/usr/share/routino/tagging.xml --prune-none " QUORV_SOURCE
                                "/data/osm/monaco.osm.pbf > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return;
        base = Routino_LoadDatabase(carpeta.c_str(), nullptr);
        // The Routino calls here return 0 on success, hence the comparisons with 0.
        if (!base || Routino_ParseXMLProfiles("/usr/share/routino/profiles.xml") != 0) return;
        perfil = Routino_GetProfile("motorcar");
        // Validation also fits the profile to this database, which Routino requires before the
        // profile is used in a search.
        if (!perfil || Routino_ValidateProfile(base, perfil) != 0) return;
        // Positions over the network's extent, from a fixed seed.
        const TDescriptorBloque& d0 = red->Descriptores().front();
        // Starts from a real block, not from zeros, which would stretch the box to the origin.
        // Boxes {7.40, 43.72, 7.42, 43.74} and {7.41, 43.73, 7.44, 43.75} join into {7.40, 43.72,
        // 7.44, 43.75}: minimum longitude and latitude, then the maximums.
        float caja[4] = {d0.caja[0], d0.caja[1], d0.caja[2], d0.caja[3]};
        for (const TDescriptorBloque& d : red->Descriptores()) {
            caja[0] = std::min(caja[0], d.caja[0]);
            caja[1] = std::min(caja[1], d.caja[1]);
            caja[2] = std::max(caja[2], d.caja[2]);
            caja[3] = std::max(caja[3], d.caja[3]);
        }
        std::mt19937 g(20260101);
        std::uniform_real_distribution<double> lon(caja[0], caja[2]), lat(caja[1], caja[3]);
        // Braces evaluate from left to right, so latitude is drawn before longitude; swapping them
        // would change the positions. They cover the whole rectangle, so some may lie far from a
        // road.
        for (int i = 0; i < 10000; ++i) posiciones.push_back({lat(g), lon(g)});
        ok = true;
    }
    // Also runs after a constructor that returned early, so base and carpeta are tested first. The
    // map is released before the reader and the services it was loaded with are withdrawn.
    ~TEntorno() {
        if (base) Routino_UnloadDatabase(base);
        Routino_FreeXMLProfiles();
        mapa.reset();
        Set_Lector_Redes(nullptr);
        Retira_Servicios_Vector();
        if (!carpeta.empty()) std::filesystem::remove_all(carpeta);
    }
};

TEntorno& Entorno() {
    // Built on the first call and shared by both benchmarks. They call it ahead of their timed
    // loops, so the preparation is not measured.
    static TEntorno e;
    return e;
}

void BM_Nodo_Cercano(benchmark::State& state) {
    TEntorno& e = Entorno();
    if (!e.ok) {
        state.SkipWithError("the demo map or Routino's database could not be prepared");
        return;
    }
    int64_t encontrados = 0;
    for (auto _ : state) {
        for (const TPosicion& p : e.posiciones) {
            TPuntoCoord q;
            Grados_a_Interno(p.lon, q.lon);
            Grados_a_Interno(p.lat, q.lat);
            // Set again for each position, like nodo and r, so that no search starts from values
            // left by the previous one.
            float d = 1e-6f;  // about 110 m
            int32_t nodo = -1;
            TPuntoEnRed r;
            if (e.red->Nodo_Cercano(q, d, 0, nodo, r)) ++encontrados;
        }
    }
    // An average per pass: 28,500 hits in 3 iterations give 9,500 of the 10,000 positions.
    state.counters["found"] = double(encontrados) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(e.posiciones.size()));
}
BENCHMARK(BM_Nodo_Cercano)->Unit(benchmark::kMillisecond);

void BM_Routino_FindWaypoint(benchmark::State& state) {
    TEntorno& e = Entorno();
    if (!e.ok) {
        state.SkipWithError("the demo map or Routino's database could not be prepared");
        return;
    }
    int64_t encontrados = 0;
    for (auto _ : state) {
        for (const TPosicion& p : e.posiciones) {
            Routino_Waypoint* w = Routino_FindWaypoint(e.base, e.perfil, p.lat, p.lon);
            if (w) {
                ++encontrados;
                // Routino allocates the waypoint and leaves it to the caller to free; a null
                // result means nothing was found. The release is part of the measured time.
                free(w);
            }
        }
    }
    state.counters["found"] = double(encontrados) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(e.posiciones.size()));
}
BENCHMARK(BM_Routino_FindWaypoint)->Unit(benchmark::kMillisecond);

}  // namespace

// The shared environment is a static object, so its temporary folder is removed at normal program
// exit, after main returns.
BENCHMARK_MAIN();
