// SiRF binary decoding: the SiRFstar V capture repeated to 100,000 packets, read by the packet reader
// on the buffer port and decoded by the message readers in process; the "quorv nmea decode
// --protocol Sirf" process and gpsd's gpsdecode on the same file, in one run. The counter
// "messages/s" is the rate of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "comms/gps/protocolo_sirf.h"
#include "geodesy/datums.h"

namespace {

constexpr int kMensajes = 100000;

struct Datos {
    std::string flujo;
    std::string fichero;
    Datos() {
        std::ifstream f(std::string(QUORV_DATOS_GPS) + "/sirfstarv.log", std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        const std::string todo = o.str();
        const size_t inicio = todo.find('\xA0');
        if (inicio == std::string::npos) {
            std::fprintf(stderr, "no capture in %s\n", QUORV_DATOS_GPS);
            std::exit(1);
        }
        const std::string base = todo.substr(inicio);
        // Packets of one copy (the capture holds whole packets only).
        int por_copia = 0;
        for (size_t i = 0; i + 4 <= base.size();) {
            const size_t n = static_cast<uint8_t>(base[i + 2]) << 8 | static_cast<uint8_t>(base[i + 3]);
            i += n + 8;
            ++por_copia;
        }
        for (int n = 0; n < kMensajes; n += por_copia) flujo += base;
        mensajes = (kMensajes + por_copia - 1) / por_copia * por_copia;
        fichero = std::string(QUORV_SALIDA) + "/sirf_100k.log";
        std::ofstream s(fichero, std::ios::binary);
        s << flujo;
        DString e;
        if (!ListaDatums().Existe_Datum(0)) ListaDatums().Lee_Fichero(QUORV_DATUMS, e);
    }
    int mensajes = 0;
};

Datos& D() {
    static Datos d;
    return d;
}

void Cuenta(benchmark::State& st) {
    st.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(D().mensajes) * st.iterations(), benchmark::Counter::kIsRate);
}

void BM_Quorv_Sirf_EnProceso(benchmark::State& st) {
    auto& d = D();
    int fijos = 0;
    for (auto _ : st) {
        TPuertoBuffer port(d.flujo, 4096);
        TConfigPuerto ajustes(nullptr);
        TErrorPr e;
        port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes);
        TListaDatosGPS lista;
        for (;;) {
            TPaqueteSirf p;
            TErrorPr error(1, "", "");
            if (!TProtocolo_Sirf::Lee_Paquete(port, p, error)) break;
            if (p.Id() == 2 && TProtocolo_Sirf::Lee_Navegacion(p, lista)) ++fijos;
            if (p.Id() == 4) TProtocolo_Sirf::Satelites_Texto(p, lista);
        }
        benchmark::DoNotOptimize(fijos);
    }
    Cuenta(st);
}

void Proceso(benchmark::State& st, const std::string& orden) {
    D();
    for (auto _ : st) {
        if (std::system(orden.c_str()) != 0) {
            st.SkipWithError(("failed: " + orden).c_str());
            return;
        }
    }
    Cuenta(st);
}

void BM_Quorv_Proceso_Decode(benchmark::State& st) {
    Proceso(st,
            std::string(QUORV_HERRAMIENTA) + " nmea decode --protocol Sirf " + D().fichero + " > /dev/null");
}

void BM_Gpsdecode(benchmark::State& st) {
    Proceso(st, "gpsdecode < " + D().fichero + " > /dev/null 2>&1");
}

BENCHMARK(BM_Quorv_Sirf_EnProceso)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Quorv_Proceso_Decode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpsdecode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
