// Reading a 50 MB text file line by line and token by token through TFicheroKVX, beside
// std::getline and fgets on the same file in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "base/base_inicio.h"
#include "base/files/fichero_kvx.h"

namespace {

// Genera fills these three once, before the benchmarks run. The benchmarks only read them, and
// main uses the two paths to delete what was created.
std::string g_dir;
std::string g_fichero;
int64_t g_bytes = 0;

void Genera() {
    // mkdtemp writes the final name over the six X's, so this must be a writable array, not a
    // string literal.
    char plantilla[] = "/tmp/quorv_bench_files_XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    g_dir = plantilla;
    g_fichero = g_dir + "/track.txt";
    FILE* f = std::fopen(g_fichero.c_str(), "wb");
    if (!f) std::abort();
    // The fixed seed gives the same file on every run. The arithmetic below is unsigned, so it
    // wraps modulo 2^32 instead of overflowing.
    unsigned x = 12345;
    char linea[160];
    while (g_bytes < 50LL * 1024 * 1024) {
        x = x * 1103515245u + 12345u;
        // Each line holds ten tokens separated by spaces and is at most 67 characters long with
        // its newline, so linea never truncates it and n is the exact number of bytes to write.
        int n =
            std::snprintf(linea, sizeof linea, "%u %d.%06u %d.%06u WPT%05u track point with a few words\n",
                          x % 100000, static_cast<int>(x % 180) - 90, x % 1000000,
                          static_cast<int>((x >> 8) % 360) - 180, (x >> 4) % 1000000, x % 77777);
        std::fwrite(linea, 1, static_cast<size_t>(n), f);
        g_bytes += n;
    }
    std::fclose(f);
}

void Lineas_KVX(benchmark::State& st, int flags) {
    for (auto _ : st) {
        TFicheroKVX f;
        if (!f.Abre(g_fichero.c_str(), ABRE_LECTURA | ABRE_TEXTO | flags)) st.SkipWithError("open");
        DString s;
        int64_t n = 0;
        while (f.get_linea(s) >= 0) ++n;
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * g_bytes);
}

void Tokens_KVX(benchmark::State& st, int flags) {
    for (auto _ : st) {
        TFicheroKVX f;
        if (!f.Abre(g_fichero.c_str(), ABRE_LECTURA | ABRE_TEXTO | flags)) st.SkipWithError("open");
        DString s;
        int64_t n = 0;
        for (;;) {
            // An empty s after the read is the only sign of the end of the file. Without this
            // reset, a read that left s untouched would show the previous token again and the loop
            // would not stop.
            s = "";
            f >> s;
            if (s.IsEmpty()) break;
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * g_bytes);
}

void BM_KVX_get_linea_stdio(benchmark::State& st) {
    Lineas_KVX(st, 0);
}
void BM_KVX_get_linea_cache(benchmark::State& st) {
    Lineas_KVX(st, ABRE_CACHE);
}
void BM_KVX_tokens_stdio(benchmark::State& st) {
    Tokens_KVX(st, 0);
}
void BM_KVX_tokens_cache(benchmark::State& st) {
    Tokens_KVX(st, ABRE_CACHE);
}

void BM_std_getline(benchmark::State& st) {
    for (auto _ : st) {
        std::ifstream f(g_fichero, std::ios::binary);
        std::string s;
        int64_t n = 0;
        while (std::getline(f, s)) ++n;
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * g_bytes);
}

void BM_std_tokens(benchmark::State& st) {
    for (auto _ : st) {
        std::ifstream f(g_fichero, std::ios::binary);
        std::string s;
        int64_t n = 0;
        while (f >> s) ++n;
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * g_bytes);
}

void BM_fgets(benchmark::State& st) {
    for (auto _ : st) {
        FILE* f = std::fopen(g_fichero.c_str(), "rb");
        // Far longer than the longest generated line, so one fgets call takes one whole line and n
        // counts the same lines as std::getline.
        char b[4096];
        int64_t n = 0;
        while (std::fgets(b, sizeof b, f)) ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * g_bytes);
}

// Three fixed iterations, about 150 MB read per benchmark, instead of letting the library choose
// the count.
BENCHMARK(BM_KVX_get_linea_stdio)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KVX_get_linea_cache)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_std_getline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_fgets)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KVX_tokens_stdio)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KVX_tokens_cache)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_std_tokens)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    Base_Inicia();
    Genera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The file goes first, because std::remove deletes a directory only when it is empty.
    std::remove(g_fichero.c_str());
    std::remove(g_dir.c_str());
    Base_Libera();
    return 0;
}
