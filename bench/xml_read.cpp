// Reading a GPX track of 200,000 points with TParserXML, into a tree and streamed through its
// callbacks, beside libexpat on the same bytes in the same run. Each reader hands the same values
// to the same consumer (lat, lon and ele summed, time texts measured), so that the figures compare
// the parsing alone and the sums prove that every reader saw the whole track.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"

namespace {

constexpr int kPuntos = 200000;

DString g_doc;
int64_t g_bytes = 0;

// A GPX 1.1 file as a device writes it: a metadata block, one track in one segment, every point
// with its elevation and time and every tenth with a heart-rate extension.
void Genera() {
    std::string s;
    s.reserve(static_cast<size_t>(kPuntos) * 190);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
         "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"bench\" version=\"1.1\"\n"
         "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
         "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">\n"
         "  <metadata>\n    <name>Morning ride &amp; climb</name>\n"
         "    <time>2024-05-01T06:00:00Z</time>\n  </metadata>\n"
         "  <trk>\n    <name>Track 001</name>\n    <type>cycling</type>\n    <trkseg>\n";
    unsigned x = 12345;
    char p[400];
    for (int i = 0; i < kPuntos; ++i) {
        x = x * 1103515245u + 12345u;
        int seg = i % 60, min = (i / 60) % 60, hora = 6 + i / 3600;
        int n = std::snprintf(p, sizeof p,
                              "      <trkpt lat=\"%d.%07u\" lon=\"%d.%07u\">\n"
                              "        <ele>%u.%u</ele>\n"
                              "        <time>2024-05-%02dT%02d:%02d:%02dZ</time>\n",
                              41 + static_cast<int>(x % 2), (x >> 3) % 10000000, 2 - static_cast<int>(x % 3),
                              (x >> 5) % 10000000, 100 + (x >> 7) % 1500, x % 10, 1 + hora / 24, hora % 24,
                              min, seg);
        s.append(p, static_cast<size_t>(n));
        if (i % 10 == 0) {
            n = std::snprintf(p, sizeof p,
                              "        <extensions>\n          <gpxtpx:TrackPointExtension>\n"
                              "            <gpxtpx:hr>%u</gpxtpx:hr>\n"
                              "          </gpxtpx:TrackPointExtension>\n        </extensions>\n",
                              90 + x % 90);
            s.append(p, static_cast<size_t>(n));
        }
        s += "      </trkpt>\n";
    }
    s += "    </trkseg>\n  </trk>\n</gpx>\n";
    g_doc = s.c_str();
    g_bytes = static_cast<int64_t>(s.size());
}

// What every reader hands over for each point.
struct TSuma {
    int64_t puntos = 0;
    double grados = 0, altura = 0;
    int64_t hora = 0;
    void Punto(const char* lat, const char* lon, const char* ele, int largo_hora) {
        ++puntos;
        grados += std::strtod(lat, nullptr) + std::strtod(lon, nullptr);
        altura += std::strtod(ele, nullptr);
        hora += largo_hora;
    }
};

void Comprueba(benchmark::State& st, const TSuma& s) {
    if (s.puntos != kPuntos || s.hora != 20LL * kPuntos) st.SkipWithError("points lost");
    st.counters["points"] = static_cast<double>(s.puntos);
    st.counters["sum"] = s.grados + s.altura;
}

void Punto_Item(TSuma& s, const TItemXML& t) {
    s.Punto(t.Valor_Hijo("lat"), t.Valor_Hijo("lon"), t.Valor_Hijo("ele"), t.Valor_Hijo("time").strlen());
}

// Heap bytes in use, mapped blocks included.
size_t Heap() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Page faults of the process so far.
int64_t Fallos() {
    struct rusage r;
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt + r.ru_majflt;
}

// Two heaps, each the same for every round. 0, cold: the freed tree's pages go back to the system
// after each round, so every round faults them in again, as a program's first read does (on a
// loaded virtual machine a fault is dear; the faults column shows how many a round took).
// 1, warm: freed chunks merge at once and the heap keeps its pages, so every round builds its tree
// on the same warm, unfragmented heap: the reader's own cost.
void BM_TParserXML_tree(benchmark::State& st) {
    if (st.range(0)) {
        mallopt(M_MXFAST, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        // One untimed read warms the heap.
        TItemXML raiz;
        TParserXML p;
        if (!p.Lee_Str(g_doc, raiz, nullptr)) st.SkipWithError("read");
    }
    TSuma s;
    size_t memoria = 0;
    int64_t fallos = 0;
    for (auto _ : st) {
        s = TSuma();
        size_t antes = Heap();
        int64_t f0 = Fallos();
        auto* raiz = new TItemXML;
        TParserXML p;
        if (!p.Lee_Str(g_doc, *raiz, nullptr)) st.SkipWithError("read");
        TItemXML* seg = raiz->Busca("trkseg");
        for (int i = 0; seg && i < seg->Num_Hijos(); ++i)
            if (seg->Existe_Hijo(i)) Punto_Item(s, *seg->Hijo(i));
        st.PauseTiming();
        fallos += Fallos() - f0;
        memoria = Heap() - antes;
        delete raiz;
        if (!st.range(0)) malloc_trim(0);
        st.ResumeTiming();
    }
    if (st.range(0)) {
        mallopt(M_MXFAST, 64 * sizeof(size_t) / 4);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }
    Comprueba(st, s);
    st.SetBytesProcessed(st.iterations() * g_bytes);
    st.counters["tree_bytes_per_point"] = static_cast<double>(memoria) / kPuntos;
    st.counters["faults_per_round"] = static_cast<double>(fallos) / static_cast<double>(st.iterations());
}

// The segment gets a cookie, so each completed point reaches the callback and is freed.
int32_t Inicio(void*, int32_t, TItemXML* n) {
    return n->nombre == "trkseg" ? 1 : 0;
}
void Hecho(void* u, int32_t, TItemXML* n, bool&, int64_t, int64_t) {
    if (n->nombre == "trkpt") Punto_Item(*static_cast<TSuma*>(u), *n);
}
void Cierre(void*, int32_t) {}

void BM_TParserXML_stream(benchmark::State& st) {
    TSuma s;
    for (auto _ : st) {
        s = TSuma();
        TItemXML raiz;
        TParserXML p;
        p.Set_Callbacks(&s, Inicio, Hecho, Cierre);
        if (!p.Lee_Str(g_doc, raiz, nullptr)) st.SkipWithError("read");
    }
    Comprueba(st, s);
    st.SetBytesProcessed(st.iterations() * g_bytes);
}

// libexpat with the usual handlers: attributes at the point's start, text gathered for ele and time.
struct TExpat {
    TSuma suma;
    std::string lat, lon, ele, hora, texto;
    bool en_texto = false;
};

void XMLCALL Expat_Inicio(void* u, const XML_Char* nombre, const XML_Char** atr) {
    auto* e = static_cast<TExpat*>(u);
    if (std::strcmp(nombre, "trkpt") == 0) {
        e->lat.clear();
        e->lon.clear();
        e->ele.clear();
        e->hora.clear();
        for (int i = 0; atr[i]; i += 2) {
            if (std::strcmp(atr[i], "lat") == 0) e->lat = atr[i + 1];
            if (std::strcmp(atr[i], "lon") == 0) e->lon = atr[i + 1];
        }
    }
    e->texto.clear();
    e->en_texto = true;
}

void XMLCALL Expat_Fin(void* u, const XML_Char* nombre) {
    auto* e = static_cast<TExpat*>(u);
    if (std::strcmp(nombre, "ele") == 0)
        e->ele = e->texto;
    else if (std::strcmp(nombre, "time") == 0)
        e->hora = e->texto;
    else if (std::strcmp(nombre, "trkpt") == 0)
        e->suma.Punto(e->lat.c_str(), e->lon.c_str(), e->ele.c_str(), static_cast<int>(e->hora.size()));
    e->en_texto = false;
}

void XMLCALL Expat_Texto(void* u, const XML_Char* s, int n) {
    auto* e = static_cast<TExpat*>(u);
    if (e->en_texto) e->texto.append(s, static_cast<size_t>(n));
}

void BM_expat(benchmark::State& st) {
    TExpat e;
    for (auto _ : st) {
        e.suma = TSuma();
        XML_Parser p = XML_ParserCreate(nullptr);
        XML_SetUserData(p, &e);
        XML_SetElementHandler(p, Expat_Inicio, Expat_Fin);
        XML_SetCharacterDataHandler(p, Expat_Texto);
        if (XML_Parse(p, g_doc.c_str(), static_cast<int>(g_bytes), 1) != XML_STATUS_OK)
            st.SkipWithError("read");
        XML_ParserFree(p);
    }
    Comprueba(st, e.suma);
    st.SetBytesProcessed(st.iterations() * g_bytes);
}

// The machine may be shared: with repetitions, a "min" row gives each figure's lowest value over
// the rounds (the fastest round's time; its rate column is the slowest round's), beside the median.
double Minimo(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_expat)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ComputeStatistics("min", Minimo);
BENCHMARK(BM_TParserXML_stream)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ComputeStatistics("min", Minimo);
BENCHMARK(BM_TParserXML_tree)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("warm_heap")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ComputeStatistics("min", Minimo);

}  // namespace

int main(int argc, char** argv) {
    Base_Inicia();
    Genera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_doc.Deletea();
    Base_Libera();
    return 0;
}
