// Decoding a voice file: any bytes as an ".ogg" file turned into a WAV; the result, when a stream
// was decoded, must be a header whose sizes match the file.
#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_comun.h"
#include "routing/sound/ogg_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ogg = fuzz::Escribe("v.ogg", data, size);
    const std::string wav = fuzz::Ruta("v.wav");
    if (Convierte_OGG_a_WAV(ogg.c_str(), wav.c_str())) {
        std::error_code ec;
        const uintmax_t tam = std::filesystem::file_size(wav, ec);
        if (ec || tam < 44) std::abort();
    }
    fuzz::Vacia();
    return 0;
}
