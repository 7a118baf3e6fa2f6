// 64 zones of 256 x 256 of a web map over the loopback mapserv, read through the web-map plug-in,
// the host's plug-in raster source and the cell cache: cold (downloaded) and warm (from the web-map
// disk cache, the memory cells dropped). Beside them GDAL's WMS driver reads the same 64 blocks from
// the same server, as a gdal_translate child process.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"
#include "plugins/WMS/tests/servidor_wms.h"
#include "settings/config/config.h"

namespace {

constexpr int kLado = 2048;  // 8 x 8 cells of 256

struct TEntorno {
    std::string dir, cwms, xml, cache, tmp;
    std::unique_ptr<wms_prueba::TServidorWMS> servidor;
    bool ok = false;

    TEntorno() {
        char t[] = "/tmp/quorv_bench_wms_XXXXXX";
        if (!mkdtemp(t)) return;
        dir = t;
        servidor = std::make_unique<wms_prueba::TServidorWMS>(dir, kLado);
        if (!servidor->error.empty()) {
            std::fprintf(stderr, "%s\n", servidor->error.c_str());
            return;
        }
        cwms = dir + "/bench.cwms";
        xml = dir + "/gdal_wms.xml";
        cache = dir + "/cache";
        tmp = dir + "/tmp";
        std::ofstream(cwms) << servidor->Descripcion();
        std::ofstream(xml) << servidor->Descripcion_GDAL();
        ::mkdir(cache.c_str(), 0700);
        ::mkdir(tmp.c_str(), 0700);
        // The program folder's plug-ins, with settings held in memory only.
        plat::Set_Carpeta_Programa(QUORV_DIST);
        TConfig* c = Crea_Config();
        c->Temporal.SetValorStr(tmp.c_str(), false);
        c->CacheWebMaps.SetValorStr(cache.c_str(), false);
        c->use_cache_webmaps.SetValorStr("1", false);
        c->MaxCacheWebMaps.SetValorStr("1000", false);
        Inicia();
        ok = true;
    }
    ~TEntorno() {
        Libera();
        Libera_Config();
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }
    static void Inicia() {
        Mapas_Inicia();
        DString errores;
        PlugIns_Inicia(errores);
    }
    static void Libera() {
        PlugIns_Libera();
        Mapas_Libera();
    }
    // The memory cells go with the caches; the disk cache stays unless asked.
    void Reinicia(bool vacia_disco) {
        Libera();
        if (vacia_disco) std::system(("rm -f '" + cache + "'/*").c_str());
        Inicia();
    }
};

TEntorno& Entorno() {
    static TEntorno e;
    return e;
}

// Reads the 64 cells of the raster as a view does: every cell asked for without waiting (the
// loaders fetch them in parallel, as many at once as the plug-in allows), then each read waiting
// for its loader; false when one failed.
bool Lee_Zonas(const std::string& cwms) {
    TDibIGformat d;
    DString error;
    if (!d.Lee(cwms.c_str(), &error)) return false;
    for (int espera = 0; espera < 2; ++espera)
        for (int fila = 0; fila < kLado / 256; ++fila)
            for (int col = 0; col < kLado / 256; ++col) {
                TDibIG salida;
                TParamsSubTDib p;
                p.dib = &salida;
                p.multithread = espera ? 0 : 1;
                TRectIG origen(col * 256, fila * 256, col * 256 + 256, fila * 256 + 256), destino(0, 0, 256, 256);
                const bool ok = d.Genera_SubTdib2(origen, destino, p) && salida.Es_Ok(1);
                if (espera && !ok) return false;
            }
    return true;
}

void BM_Plugin_Frio(benchmark::State& s) {
    TEntorno& e = Entorno();
    if (!e.ok) return s.SkipWithError("no loopback WMS server");
    for (auto _ : s) {
        s.PauseTiming();
        e.Reinicia(true);
        s.ResumeTiming();
        if (!Lee_Zonas(e.cwms)) return s.SkipWithError("a zone failed");
    }
    s.counters["zones"] = 64;
}

void BM_Plugin_CacheDisco(benchmark::State& s) {
    TEntorno& e = Entorno();
    if (!e.ok) return s.SkipWithError("no loopback WMS server");
    e.Reinicia(true);
    if (!Lee_Zonas(e.cwms)) return s.SkipWithError("a zone failed");
    const size_t peticiones = e.servidor->Peticiones().size();
    for (auto _ : s) {
        s.PauseTiming();
        e.Reinicia(false);
        s.ResumeTiming();
        if (!Lee_Zonas(e.cwms)) return s.SkipWithError("a zone failed");
    }
    if (e.servidor->Peticiones().size() != peticiones) s.SkipWithError("the disk cache did not answer");
    s.counters["zones"] = 64;
}

void BM_GDAL_WMS(benchmark::State& s) {
    TEntorno& e = Entorno();
    if (!e.ok) return s.SkipWithError("no loopback WMS server");
    const std::string orden = "gdal_translate -q -of PNM '" + e.xml + "' '" + e.dir + "/gdal.ppm' > /dev/null 2>&1";
    for (auto _ : s) {
        if (std::system(orden.c_str()) != 0) return s.SkipWithError("gdal_translate failed");
    }
    s.counters["zones"] = 64;
}

BENCHMARK(BM_Plugin_Frio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_GDAL_WMS)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Plugin_CacheDisco)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
