// Number formatting and parsing of DString beside the C library on the same inputs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/strings/dstring.h"

namespace {

// Times DString's formatting, appending and parsing beside snprintf, strtod and strtol. Two
// fixed-seed generators supply 1024 integers and 1024 reals, and Textos prints them as strings for
// the parsing pairs. A benchmark prepares its inputs before its loop, so that work stays out of
// the timing, and then picks one per pass with a running index masked by 1023. The mask relies on
// the generators' count, so the two must change together.
std::vector<int> Enteros() {
    std::vector<int> v;
    unsigned x = 12345;
    for (int i = 0; i < 1024; ++i) {
        x = x * 1103515245u + 12345u;
        // x >> 1 lies in 0 to 2^31 - 1, so taking away 2^30 gives both signs, -1073741824 to
        // 1073741823, without overflowing int.
        v.push_back(static_cast<int>(x >> 1) - (1 << 30));
    }
    return v;
}

std::vector<double> Reales() {
    std::vector<double> v;
    unsigned x = 777;
    for (int i = 0; i < 1024; ++i) {
        x = x * 1103515245u + 12345u;
        // The remainder less 1000000 runs from -1000000 to 999999, so the quotients stay within
        // about -1003.01 to 1003.01 and mostly have a long fraction.
        v.push_back((static_cast<double>(x % 2000000) - 1000000.0) / 997.0);
    }
    return v;
}

std::vector<std::string> Textos(bool reales) {
    std::vector<std::string> t;
    char b[64];
    // snprintf runs before the string is built, as arguments come first, so b is already filled
    // and the returned length sizes the copy.
    if (reales)
        for (double d : Reales()) t.emplace_back(b, static_cast<size_t>(snprintf(b, sizeof b, "%.6f", d)));
    else
        for (int i : Enteros()) t.emplace_back(b, static_cast<size_t>(snprintf(b, sizeof b, "%d", i)));
    return t;
}

void BM_Dsnprintf(benchmark::State& st) {
    auto v = Enteros();
    DString s;
    size_t i = 0;
    for (auto _ : st) {
        // 1024 is a power of two, so the mask acts as a modulo: index 1024 reads element 0 again.
        int a = v[i++ & 1023];
        s.Dsnprintf("id=%d hex=%08X name=%s", a, a, "waypoint");
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(BM_Dsnprintf);

void BM_snprintf(benchmark::State& st) {
    auto v = Enteros();
    char b[128];
    size_t i = 0;
    for (auto _ : st) {
        int a = v[i++ & 1023];
        snprintf(b, sizeof b, "id=%d hex=%08X name=%s", a, a, "waypoint");
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_snprintf);

void BM_AppendInt(benchmark::State& st) {
    auto v = Enteros();
    DString s;
    size_t i = 0;
    for (auto _ : st) {
        s = "";
        s << v[i++ & 1023];
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(BM_AppendInt);

void BM_snprintf_int(benchmark::State& st) {
    auto v = Enteros();
    char b[32];
    size_t i = 0;
    for (auto _ : st) {
        snprintf(b, sizeof b, "%d", v[i++ & 1023]);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_snprintf_int);

void BM_AppendDouble(benchmark::State& st) {
    auto v = Reales();
    DString s;
    // Matches the "%.6f" of BM_snprintf_double.
    s.SetPrecision_Floats(6);
    size_t i = 0;
    for (auto _ : st) {
        s = "";
        s << v[i++ & 1023];
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(BM_AppendDouble);

void BM_snprintf_double(benchmark::State& st) {
    auto v = Reales();
    char b[64];
    size_t i = 0;
    for (auto _ : st) {
        snprintf(b, sizeof b, "%.6f", v[i++ & 1023]);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_snprintf_double);

void BM_Datof(benchmark::State& st) {
    auto t = Textos(true);
    size_t i = 0;
    for (auto _ : st) benchmark::DoNotOptimize(Datof(t[i++ & 1023].c_str(), false));
}
BENCHMARK(BM_Datof);

void BM_strtod(benchmark::State& st) {
    auto t = Textos(true);
    size_t i = 0;
    for (auto _ : st) benchmark::DoNotOptimize(strtod(t[i++ & 1023].c_str(), nullptr));
}
BENCHMARK(BM_strtod);

void BM_atoi(benchmark::State& st) {
    auto t = Textos(false);
    size_t i = 0;
    // The CDString is constructed inside the timed loop, so its cost counts together with atoi.
    for (auto _ : st) benchmark::DoNotOptimize(CDString(t[i++ & 1023].c_str()).atoi());
}
BENCHMARK(BM_atoi);

void BM_strtol(benchmark::State& st) {
    auto t = Textos(false);
    size_t i = 0;
    for (auto _ : st) benchmark::DoNotOptimize(strtol(t[i++ & 1023].c_str(), nullptr, 10));
}
BENCHMARK(BM_strtol);

}  // namespace

BENCHMARK_MAIN();
