// NMEA decoding of the recorded streams repeated to 200,000 sentences: our sentence interpreter in
// process, the "quorv nmea decode" process and gpsd's gpsdecode on the same file, in one run. The
// counter "sentences/s" is the rate of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "comms/gps/protocolo_nmea.h"

namespace {

constexpr int kSentencias = 200000;

struct Datos {
    std::vector<std::string> sentencias;
    std::string fichero;
    Datos() {
        std::vector<std::string> base;
        // The logs are joined in this order. One that cannot be opened adds no sentences, and the
        // run goes on with the others.
        for (const char* n : {"bu353s4", "eXplorist210", "garmin48", "magellan315", "nmea-fuzzy-cases"}) {
            std::ifstream f(std::string(QUORV_DATOS_GPS) + "/" + n + ".log");
            std::string l;
            while (std::getline(f, l))
                if (!l.empty() && l[0] == '$') base.push_back(l + "\n");
        }
        // Besides giving the reason, leaving here keeps the remainder in the loop below from
        // dividing by zero.
        if (base.empty()) {
            std::fprintf(stderr, "no logs in %s\n", QUORV_DATOS_GPS);
            std::exit(1);
        }
        // The index wraps round the recorded sentences: with 3 of them, i = 4 takes number 1.
        for (int i = 0; i < kSentencias; ++i) sentencias.push_back(base[static_cast<size_t>(i) % base.size()]);
        fichero = std::string(QUORV_SALIDA) + "/nmea_200k.log";
        std::ofstream o(fichero, std::ios::binary);
        for (const auto& s : sentencias) o << s;
    }
};

Datos& D() {
    static Datos d;
    return d;
}

void BM_Quorv_Interpreta_EnProceso(benchmark::State& st) {
    auto& d = D();
    int fijos = 0;
    for (auto _ : st) {
        // The reading state starts afresh in each pass but is kept from sentence to sentence
        // within it, so each pass does the same work on the stream.
        TEstadoLecturaNMEA estado;
        TDatosGPSActual f;
        TConexionNMEA c;
        int sin = 0;
        DString tipo;
        for (const auto& s : d.sentencias) {
            TErrorPr e;
            if (TProtocoloNMEA::Interpreta_Sentencia(estado, s, f, sin, tipo, c, e)) ++fijos;
        }
        benchmark::DoNotOptimize(fijos);
    }
    st.counters["sentences/s"] = benchmark::Counter(static_cast<double>(kSentencias) * st.iterations(),
                                                    benchmark::Counter::kIsRate);
}

void Proceso(benchmark::State& st, const std::string& orden) {
    // This makes sure that the file is written before the clock starts. Each timed pass then
    // covers the shell, the start of the process and its reading of the file.
    D();
    for (auto _ : st) {
        if (std::system(orden.c_str()) != 0) {
            st.SkipWithError(("failed: " + orden).c_str());
            return;
        }
    }
    // A rate counter is divided by the elapsed time: 10 passes in 2 seconds give 200,000 * 10 / 2
    // = 1,000,000 sentences per second.
    st.counters["sentences/s"] = benchmark::Counter(static_cast<double>(kSentencias) * st.iterations(),
                                                    benchmark::Counter::kIsRate);
}

void BM_Quorv_Proceso_Decode(benchmark::State& st) {
    Proceso(st, std::string(QUORV_HERRAMIENTA) + " nmea decode " + D().fichero + " > /dev/null");
}

void BM_Gpsdecode(benchmark::State& st) {
    Proceso(st, "gpsdecode < " + D().fichero + " > /dev/null 2>&1");
}

// Real time is needed for the two process benchmarks, where the work is done outside this process,
// and is used here too so that the rates can be compared.
BENCHMARK(BM_Quorv_Interpreta_EnProceso)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Quorv_Proceso_Decode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpsdecode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
