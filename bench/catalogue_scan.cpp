// The map catalogue over a folder of 1,000 OziExplorer maps (PNG tiles of the demo world, written at
// set-up in a temporary folder, ten sub-folders of a hundred): the scan into an empty catalogue and
// the reading of the saved catalogue file, beside GDAL opening each of the same ".map" files and
// reading its georeferencing, and a plain nftw walk with stat of the tree (the floor), in one run.
//
// The catalogue file keeps each map in the map element's own binary record, the catalogue's default
// reader and writer, which the scan and the reading measure.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <gdal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "maps/catalogo/indice_mapas.h"
#include "tools/demo_maps/escritor_teselas.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

constexpr int kColumnas = 40, kFilas = 25, kMapas = kColumnas * kFilas, kLado = 64;
std::string g_dir, g_indice;
std::vector<std::string> g_ficheros;

void Genera() {
    char plantilla[] = "/tmp/quorv_bench_catalogo_XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    g_dir = plantilla;
    g_indice = g_dir + "/indexmap.dat";
    const double dx = (kDemoEste - kDemoOeste) / kColumnas, dy = (kDemoNorte - kDemoSur) / kFilas;
    for (int i = 0; i < kMapas; ++i) {
        const int c = i % kColumnas, f = i / kColumnas;
        const std::string carpeta = g_dir + "/mapas/hoja" + std::to_string(i / 100);
        std::filesystem::create_directories(carpeta);
        const std::string base = "tesela_" + std::to_string(f) + "_" + std::to_string(c);
        const double oeste = kDemoOeste + c * dx, norte = kDemoNorte - f * dy;
        if (!Escribe_PNG_RGB(carpeta + "/" + base + ".png",
                             Imagen_Grados(kLado, kLado, oeste, norte - dy, oeste + dx, norte)) ||
            !Escribe_MAP_Ozi(carpeta + "/" + base + ".map", base + ".png", kLado, kLado, oeste, norte - dy,
                             oeste + dx, norte))
            std::abort();
        g_ficheros.push_back(carpeta + "/" + base + ".map");
    }
}

void Carpetas(Vector<DString>& v) {
    v.Anyade(DString((g_dir + "/mapas").c_str()));
}

void BM_Catalogo_Escaneo(benchmark::State& state) {
    Vector<DString> carpetas(2, 2);
    Carpetas(carpetas);
    for (auto _ : state) {
        TIndiceMapasDispositivo c(nullptr);
        bool cambiado = false;
        c.Escanea_Carpetas(nullptr, carpetas, cambiado);
        if (c.Num_Mapas() != kMapas) {
            state.SkipWithError("wrong entry count");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMapas);
}

void BM_Catalogo_Lectura_Indice(benchmark::State& state) {
    {
        TIndiceMapasDispositivo c(nullptr);
        c.indexPath = TStringNomFitx(g_indice.c_str());
        Vector<DString> carpetas(2, 2);
        Carpetas(carpetas);
        bool cambiado = false;
        c.Escanea_Carpetas(nullptr, carpetas, cambiado);
        c.Guarda_Fichero_Indice();
        if (!c.indexSaved) {
            state.SkipWithError("the catalogue file was not written");
            return;
        }
    }
    for (auto _ : state) {
        TIndiceMapasDispositivo c(nullptr);
        c.indexPath = TStringNomFitx(g_indice.c_str());
        DString error;
        if (!c.Lee_Fichero_Indice(error) || c.Num_Mapas() != kMapas) {
            state.SkipWithError(error.IsEmpty() ? "wrong entry count" : error.c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMapas);
}

void BM_GDAL_Abre_Georreferencia(benchmark::State& state) {
    for (auto _ : state) {
        int con_georreferencia = 0;
        for (const std::string& f : g_ficheros) {
            GDALDatasetH d = GDALOpen(f.c_str(), GA_ReadOnly);
            if (!d) continue;
            double t[6];
            if (GDALGetGCPCount(d) >= 2 || GDALGetGeoTransform(d, t) == CE_None) ++con_georreferencia;
            benchmark::DoNotOptimize(GDALGetGCPProjection(d));
            GDALClose(d);
        }
        if (con_georreferencia != kMapas) {
            state.SkipWithError("GDAL did not georeference every map");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMapas);
}

int g_vistos = 0;
int Visita(const char*, const struct stat* st, int tipo, struct FTW*) {
    if (tipo == FTW_F) {
        ++g_vistos;
        benchmark::DoNotOptimize(st->st_mtime);
    }
    return 0;
}

void BM_nftw_stat(benchmark::State& state) {
    for (auto _ : state) {
        g_vistos = 0;
        nftw((g_dir + "/mapas").c_str(), Visita, 32, FTW_PHYS);
        benchmark::DoNotOptimize(g_vistos);
    }
    state.SetItemsProcessed(state.iterations() * kMapas);
}

BENCHMARK(BM_Catalogo_Escaneo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Catalogo_Lectura_Indice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GDAL_Abre_Georreferencia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nftw_stat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Base_Inicia();
    DString error;
    if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The catalogue's own services: the map element's record reader and writer.
    Set_Servicios_Indice(TServiciosIndice());
    GDALAllRegister();
    Genera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_dir);
    Base_Libera();
    return 0;
}
