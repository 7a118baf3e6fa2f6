// The English voice pack's installation (the tar unpacked, every member decoded to WAV) beside
// oggdec decoding the same members, in one run. The pack is the program folder's en1.tar.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/strings/dstring.h"
#include "routing/sound/pack_sonidos.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPack = fs::path(QUORV_DIST) / "symbols/sounds/store/en1.tar";
const fs::path kTrabajo = fs::path(QUORV_SALIDA) / "bench_voice_pack";

void Instalacion(benchmark::State& state) {
    const fs::path programa = kTrabajo / "programa";
    std::error_code ec;
    fs::create_directories(programa / "symbols/sounds/store", ec);
    fs::copy_file(kPack, programa / "symbols/sounds/store/en1.tar", fs::copy_options::overwrite_existing, ec);
    for (auto _ : state) {
        DString error;
        TResultadoPack r;
        if (!Instala_Pack_En(programa.string().c_str(), DString("en\\1"), error, nullptr, &r)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.counters["files"] = r.ficheros;
    }
}
BENCHMARK(Instalacion)->Unit(benchmark::kMillisecond);

// oggdec over the same members, unpacked once beforehand (untarring is not its job).
void Oggdec(benchmark::State& state) {
    const fs::path ogg = kTrabajo / "ogg";
    std::error_code ec;
    fs::remove_all(ogg, ec);
    fs::create_directories(ogg, ec);
    if (std::system(("tar -xf '" + kPack.string() + "' -C '" + ogg.string() + "'").c_str()) != 0) {
        state.SkipWithError("cannot untar the pack");
        return;
    }
    std::vector<std::string> miembros;
    for (const auto& e : fs::directory_iterator(ogg)) miembros.push_back(e.path().string());
    std::string orden = "oggdec -Q";
    for (const std::string& m : miembros) orden += " '" + m + "'";
    for (auto _ : state) {
        if (std::system(orden.c_str()) != 0) {
            state.SkipWithError("oggdec failed (is vorbis-tools installed?)");
            break;
        }
    }
    state.counters["files"] = static_cast<double>(miembros.size());
}
BENCHMARK(Oggdec)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
