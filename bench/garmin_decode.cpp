// Garmin binary decoding: the frames of the recorded 18x stream repeated to 100,000, through the
// link layer's receive and the PVT and satellite readers on the buffer port, beside gpsd's
// gpsdecode on the same file, in one run. The counter "frames/s" is the rate of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "comms/garmin/protocolo_garmin.h"
#include "geodesy/datums.h"

namespace {

constexpr int kTramas = 100000;

struct Datos {
    std::string bytes;
    std::string fichero;
    Datos() {
        std::ifstream f(std::string(QUORV_DATOS_GARMIN) + "/garmin18x-bin.log", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string d = s.str();
        size_t pos = 0;
        while (pos < d.size() && d[pos] == '#') pos = d.find('\n', pos) + 1;
        d = d.substr(pos);
        // The capture is whole frames, 58 of them.
        const int por_copia = 58;
        for (int n = 0; n < kTramas; n += por_copia) bytes += d;
        fichero = std::string(QUORV_SALIDA) + "/garmin_100k.bin";
        std::ofstream o(fichero, std::ios::binary);
        o << bytes;
        DString error;
        if (ListaDatums().Num_Datums() == 0) ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error);
    }
};

Datos& D() {
    static Datos d;
    return d;
}

void BM_Quorv_Recibe_PVT(benchmark::State& st) {
    auto& d = D();
    int tramas = 0;
    for (auto _ : st) {
        TPuertoBuffer port(d.bytes, 64);
        TErrorPr e;
        TConfigPuerto ajustes(nullptr);
        port.Conecta(9600, kPuertoBuffer, 9600, e, ajustes);
        TDatosGPSActual f;
        tramas = 0;
        TPaqueteRx p;
        while (TProtocoloGarmin::Recibe(port, p, e, 1)) {
            TProtocoloGarmin::Lee_PVT(TRegistroGarmin(p.id == 114 ? kTipoSatelites : 800, p.datos), f);
            ++tramas;
        }
        benchmark::DoNotOptimize(f);
    }
    st.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(tramas) * st.iterations(), benchmark::Counter::kIsRate);
}

void BM_Gpsdecode(benchmark::State& st) {
    const std::string orden = "gpsdecode < " + D().fichero + " > /dev/null 2>&1";
    for (auto _ : st) {
        if (std::system(orden.c_str()) != 0) {
            st.SkipWithError(("failed: " + orden).c_str());
            return;
        }
    }
    const int tramas = (kTramas + 57) / 58 * 58;
    st.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(tramas) * st.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Quorv_Recibe_PVT)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpsdecode)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
