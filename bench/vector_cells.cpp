// Vector map cells and the map writer, in one run:
//  - decoding Monaco's level-0 cells, beside GDAL's MVT driver reading the same features as the
//    vector tiles ogr2ogr writes from the extract, with inflating the stored bytes as the floor;
//  - cell reads per frame of a panning 3x3 view while a route thread reads cells of its own;
//  - quorv osm2map's reading and writing beside ogr2ogr -f GPKG of the same extract.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "base/base_inicio.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "tools/osm2map/osm2map.h"

namespace {

// Times several ways of reading and writing one Monaco extract, with set-up shared through
// function-local statics that are built on first use. Inicia prepares the libraries and the cell
// cache. Bloques loads the map once and keeps each stored cell in memory, so the decoding and
// inflating benchmarks work on the same bytes and divide by the same feature count. The panning
// benchmark goes through the shared cache instead, and the converters write their output under the
// folder from Temporal.
const std::string kMapa = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

// The process id in the name keeps two simultaneous runs from writing over each other's tiles and
// converted files. The folder is created on the first call only.
std::string Temporal() {
    static std::string t = [] {
        std::string d = "/tmp/bench_vector_cells_" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return t;
}

// Each benchmark that needs the map or GDAL may call this, and Google Benchmark can enter one
// function several times, so the static initialiser makes the work run once per process.
void Inicia() {
    static bool hecho = [] {
        Base_Inicia();
        DString e;
        ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", e);
        Crea_Cache_MPVF();
        GDALAllRegister();
        return true;
    }();
    (void)hecho;
}

// The stored blocks of level 0, each from its table entry to the next block.
struct TBloques {
    std::vector<std::vector<uint8_t>> bloques;
    // Sum of the records of the blocks that decoded; both cell benchmarks use it as the features
    // of one pass.
    int64_t registros = 0;
};

// Built on the first call, which comes before the timed loops, so file access is not measured. If
// the map cannot be read the result has no blocks, and the callers test for that and skip.
const TBloques& Bloques() {
    static TBloques b = [] {
        Inicia();
        TBloques r;
        TMapaVectorialFast v(nullptr);
        DString error;
        TPolilineaCoords borde;
        if (!v.Lee_MPVF(TStringNomFitx(kMapa.c_str()), error, false, borde, nullptr)) return r;
        std::FILE* f = std::fopen(kMapa.c_str(), "rb");
        std::vector<uint8_t> todo(std::filesystem::file_size(kMapa));
        if (std::fread(todo.data(), 1, todo.size(), f) != todo.size()) todo.clear();
        std::fclose(f);
        const TLevelVectorialFast& n = *v.Nivel(0);
        std::vector<int64_t> offs;
        for (int k = 0; k < n.columnas * n.filas; ++k) {
            int64_t o = 0;
            // The table holds one 8-byte offset per cell, so cell 3 is at tabla + 24. Copying with
            // memcpy avoids a misaligned read from the byte buffer.
            std::memcpy(&o, todo.data() + n.tabla + 8 * k, 8);
            // Cells whose entry is zero or negative contribute no block.
            if (o > 0) offs.push_back(o);
        }
        std::vector<int64_t> orden = offs;
        // The file size acts as a final boundary, so the last block also has an end.
        orden.push_back(int64_t(todo.size()));
        std::sort(orden.begin(), orden.end());
        for (int64_t o : offs) {
            // Blocks need not follow table order, so the end is the next larger offset in sorted
            // order. With offsets 100, 300 and 220 in a 500-byte file, the block at 100 ends at
            // 220, the one at 220 ends at 300 and the one at 300 ends at 500.
            const int64_t fin = *std::upper_bound(orden.begin(), orden.end(), o);
            r.bloques.emplace_back(todo.begin() + o, todo.begin() + fin);
            TDibVect d;
            TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, r.bloques.back().data(), int(r.bloques.back().size()));
            if (d.Lee_Celda(m, 1, nullptr, 15, 12)) r.registros += d.num_registros;
        }
        return r;
    }();
    return b;
}

void BM_Decodifica_Celdas(benchmark::State& state) {
    const TBloques& b = Bloques();
    if (b.bloques.empty()) return state.SkipWithError("build monaco.mpvf first");
    for (auto _ : state)
        for (const auto& x : b.bloques) {
            TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, x.data(), int(x.size()));
            TDibVect d;
            benchmark::DoNotOptimize(d.Lee_Celda(m, 1, nullptr, 15, 12));
        }
    // The count is for one pass; the flag multiplies it by the iterations and divides by the time.
    // 1000 features at 2 ms a pass give 500,000 per second.
    state.counters["features/s"] = benchmark::Counter(double(b.registros), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Decodifica_Celdas)->Unit(benchmark::kMillisecond);

// The floor: only the inflation of the stored bytes (version 15, kind 1: h, the 21-bit words).
void BM_Infla_Celdas(benchmark::State& state) {
    const TBloques& b = Bloques();
    if (b.bloques.empty()) return state.SkipWithError("build monaco.mpvf first");
    std::vector<uint8_t> salida(1 << 22);
    for (auto _ : state)
        for (const auto& x : b.bloques) {
            const size_t h = x[0];
            // uncompress takes n as the room available and overwrites it with the inflated length,
            // so it must be set again for every block.
            uLongf n = salida.size();
            // The zlib stream starts after the byte holding h and the h bytes that follow it. With
            // h = 4 and a block of 1000 bytes, it starts at byte 5 and is 995 bytes long.
            uncompress(salida.data(), &n, x.data() + 1 + h, uLong(x.size() - 1 - h));
            benchmark::DoNotOptimize(n);
        }
    state.counters["features/s"] = benchmark::Counter(double(b.registros), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Infla_Celdas)->Unit(benchmark::kMillisecond);

// The same extract as vector tiles of zoom 14 (cells of about 1.7 km), read by GDAL's MVT driver.
void BM_GDAL_MVT(benchmark::State& state) {
    Inicia();
    const std::string dir = Temporal() + "/mvt";
    // The tiles stay on disk for later entries into this function, so the conversion is not
    // repeated while the iteration count is being settled.
    if (!std::filesystem::exists(dir)) {
        const std::string c = "ogr2ogr -q -f MVT '" + dir + "' '" + kExtracto +
                              "' -dsco MINZOOM=14 -dsco MAXZOOM=14 -dsco COMPRESS=YES -dsco MAX_SIZE=5000000 "
                              "-dsco MAX_FEATURES=2000000 points lines multipolygons > /dev/null 2>&1";
        if (std::system(c.c_str()) != 0) return state.SkipWithError("ogr2ogr -f MVT failed");
    }
    std::vector<std::string> teselas;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().extension() == ".pbf") teselas.push_back(e.path().string());
    int64_t rasgos = 0;
    for (auto _ : state) {
        // Restarted on each pass so that it ends as the count of one pass, which is what the
        // iteration-invariant rate below expects.
        rasgos = 0;
        for (const std::string& t : teselas) {
            GDALDatasetH d = GDALOpenEx(("MVT:" + t).c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
            if (!d) continue;
            for (int i = 0; i < GDALDatasetGetLayerCount(d); ++i) {
                OGRLayerH l = GDALDatasetGetLayer(d, i);
                OGR_L_ResetReading(l);
                while (OGRFeatureH f = OGR_L_GetNextFeature(l)) {
                    benchmark::DoNotOptimize(OGR_F_GetGeometryRef(f));
                    // The caller owns each feature returned by OGR_L_GetNextFeature, so it is
                    // released here, inside the timing.
                    OGR_F_Destroy(f);
                    ++rasgos;
                }
            }
            GDALClose(d);
        }
    }
    state.counters["features/s"] = benchmark::Counter(double(rasgos), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GDAL_MVT)->Unit(benchmark::kMillisecond);

// A 3x3 view panning one cell column at a time across level 0 while a route thread reads cells.
void BM_Vista_Desplazada(benchmark::State& state) {
    Inicia();
    TMapaVectorialFast v(nullptr);
    DString error;
    TPolilineaCoords borde;
    if (!v.Lee_MPVF(TStringNomFitx(kMapa.c_str()), error, false, borde, nullptr))
        return state.SkipWithError("build monaco.mpvf first");
    TLevelVectorialFast& n = *v.Nivel(0);
    std::atomic<bool> fin{false};
    // The thread uses v, n and fin by reference, so it has to be joined before they go out of
    // scope.
    std::thread ruta([&] {
        uint32_t s = 1;
        while (!fin.load()) {
            s = s * 1103515245u + 12345u;
            TBlockerCelda b;
            // The shifts leave at most 24 and 16 bits, so both values stay non-negative as int and
            // the remainders are valid indices. The row is passed before the column.
            Cache_MPVF()->Busca_o_Crea(v, n, int(s >> 8) % n.filas, int(s >> 16) % n.columnas, b);
        }
    });
    int64_t marcos = 0, lecturas = 0;
    int paso = 0;
    for (auto _ : state) {
        // The view's left column advances each frame, and its top row after a full sweep. With 10
        // columns and 6 rows there are 8 by 4 positions, so step 9 gives column 1, row 1, and step
        // 32 returns to the start. The max keeps the divisors above zero on small grids.
        const int c0 = paso % std::max(1, n.columnas - 2), f0 = (paso / std::max(1, n.columnas - 2)) % std::max(1, n.filas - 2);
        ++paso;
        const int antes = Cache_MPVF()->Lecturas();
        TBlockerCelda b[9];
        // k runs through the view by rows: k = 5 is the second row, third column.
        for (int k = 0; k < 9; ++k) Cache_MPVF()->Busca_o_Crea(v, n, f0 + k / 3, c0 + k % 3, b[k]);
        lecturas += Cache_MPVF()->Lecturas() - antes;
        ++marcos;
    }
    fin = true;
    ruta.join();
    // The cache is emptied only after the join, when the route thread can no longer be using it.
    Cache_MPVF()->Destruye();
    state.counters["reads/frame"] = double(lecturas) / double(std::max<int64_t>(marcos, 1));
}
BENCHMARK(BM_Vista_Desplazada)->Unit(benchmark::kMicrosecond);

void BM_Osm2map(benchmark::State& state) {
    Inicia();
    const std::string salida = Temporal() + "/monaco.mpvf";
    for (auto _ : state) {
        TDatosOsm d;
        std::string e;
        TResumenOsm2map r;
        // Writing is attempted only if reading succeeded, and either failure leaves its message in
        // e.
        if (!Lee_Osm_Fichero(kExtracto, TTablaEtiquetas::Defecto(), d, e) ||
            !Escribe_Mapa_Osm(d, "Monaco", salida, r, e))
            return state.SkipWithError(e.c_str());
    }
}
BENCHMARK(BM_Osm2map)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Ogr2ogr_GPKG(benchmark::State& state) {
    const std::string salida = Temporal() + "/monaco.gpkg";
    for (auto _ : state) {
        // Each pass writes a new file; on the first one there is nothing to remove, which is not
        // an error.
        std::filesystem::remove(salida);
        const std::string c = "ogr2ogr -q -f GPKG '" + salida + "' '" + kExtracto + "' > /dev/null 2>&1";
        if (std::system(c.c_str()) != 0) return state.SkipWithError("ogr2ogr -f GPKG failed");
    }
}
BENCHMARK(BM_Ogr2ogr_GPKG)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
