/*
 * Plays a WAV on the caller's thread, through either SDL's queue or a sink that only logs and
 * waits. Reproduce_WAV picks the route from g_salida; in automatic mode a failed SDL attempt falls
 * through to the sink. The gain is read once per sound, before queueing, so a later
 * Pon_Volumen_Audio affects only sounds that have not reached that point. Volume, output choice
 * and sleep function are separate atomics, and both routes wait through Espera_Parable, which
 * polls the stop flag.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include "platform/carga_tardia.h"
#include <sys/types.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/threads.h"

namespace plat {

namespace {

std::atomic<uint32_t> g_volumen{0xFFFFFFFFu};
std::atomic<int> g_salida{static_cast<int>(TSalidaAudio::kAutomatica)};
std::atomic<FuncionEsperaAudio> g_espera{nullptr};
std::mutex g_log_mtx;

constexpr uint32_t kPaso = 10;  // ms between polls of the stop flag

void Espera(uint32_t ms) {
    FuncionEsperaAudio f = g_espera.load();
    if (f)
        f(ms);
    else
        Duerme(ms);
}

// Waits up to ms, in steps, while the stop flag stays clear; false when stopped.
bool Espera_Parable(int64_t ms, const std::atomic<bool>* parar) {
    // Counts the time asked for, not a clock: 25 ms becomes sleeps of 10, 10 and 5. With ms at
    // zero or below there is no sleep and the result only reflects the flag.
    while (ms > 0) {
        if (parar && parar->load()) return false;
        const uint32_t paso = static_cast<uint32_t>(std::min<int64_t>(ms, kPaso));
        Espera(paso);
        ms -= paso;
    }
    return !(parar && parar->load());
}

uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Byte rate and data size from the chunks of a RIFF/WAVE file.
bool Lee_Cabecera_WAV(const char* fichero, uint32_t& byte_rate, uint32_t& datos) {
    FILE* f = Abre_Stream(fichero, "rb");
    if (!f) return false;
    unsigned char h[12];
    bool ok = std::fread(h, 1, 12, f) == 12 && !std::memcmp(h, "RIFF", 4) && !std::memcmp(h + 8, "WAVE", 4);
    bool fmt = false;
    byte_rate = 0;
    datos = 0;
    // Walks chunk by chunk until data, whose size is taken without reading its samples. A file
    // that ends before a data chunk fails at the 8-byte read, and a data chunk ahead of fmt leaves
    // fmt false, so the result is false too.
    while (ok) {
        unsigned char c[8];
        if (std::fread(c, 1, 8, f) != 8) {
            ok = false;
            break;
        }
        const uint32_t tam = Le32(c + 4);
        if (!std::memcmp(c, "fmt ", 4)) {
            unsigned char m[16];
            if (tam < 16 || std::fread(m, 1, 16, f) != 16) {
                ok = false;
                break;
            }
            byte_rate = Le32(m + 8);
            fmt = true;
            // Chunks are padded to an even length, so an odd size skips one byte more; a fmt chunk
            // of 18 bytes skips the 2 left after the 16 read.
            if (fseeko(f, static_cast<off_t>(tam - 16 + (tam & 1)), SEEK_CUR) != 0) ok = false;
        } else if (!std::memcmp(c, "data", 4)) {
            datos = tam;
            break;
        } else if (fseeko(f, static_cast<off_t>(tam) + (tam & 1), SEEK_CUR) != 0) {
            ok = false;
        }
    }
    std::fclose(f);
    return ok && fmt && byte_rate > 0;
}

bool Reproduce_Nulo(const char* fichero, const std::atomic<bool>* parar) {
    const int64_t ms = Duracion_WAV(fichero);
    if (ms < 0) return false;
    {
        // Held for the log line only, so that sounds in other threads do not wait for this one's
        // duration.
        std::lock_guard<std::mutex> l(g_log_mtx);
        FILE* log = Abre_Stream(Fichero_Log_Audio().c_str(), "ab");
        if (log) {
            const char* hoja = fichero;
            for (const char* p = fichero; *p; ++p)
                if (*p == '/' || *p == '\\') hoja = p + 1;
            const uint32_t v = Volumen_Audio() & 0xFFFFu;
            // The gain with three fixed decimals, without the locale's decimal mark.
            const uint32_t milesimas = static_cast<uint32_t>((static_cast<uint64_t>(v) * 1000 + 32767) / 65535);
            std::fprintf(log, "%s %" PRIu32 ".%03" PRIu32 " %" PRId64 "\n", hoja, milesimas / 1000, milesimas % 1000,
                         ms);
            std::fclose(log);
        }
    }
    Espera_Parable(ms, parar);
    return true;
}

// Scales the samples by the gain in place; 16-bit and 8-bit formats exactly, others through SDL.
void Aplica_Ganancia(Uint8* buf, Uint32 len, SDL_AudioFormat formato, uint32_t v) {
    if (v >= 65535) return;
    if (formato == AUDIO_S16LSB) {
        for (Uint32 i = 0; i + 1 < len; i += 2) {
            int16_t s = static_cast<int16_t>(buf[i] | (buf[i + 1] << 8));
            const int32_t r = static_cast<int32_t>(static_cast<int64_t>(s) * v / 65535);
            buf[i] = static_cast<Uint8>(r & 0xFF);
            buf[i + 1] = static_cast<Uint8>((r >> 8) & 0xFF);
        }
    } else if (formato == AUDIO_U8) {
        // Unsigned samples rest at 128, so the distance from it is scaled: 228 at gain 32768 is
        // 100 above, becomes 50 and is stored as 178.
        for (Uint32 i = 0; i < len; ++i) buf[i] = static_cast<Uint8>(128 + (static_cast<int32_t>(buf[i]) - 128) * static_cast<int64_t>(v) / 65535);
    } else {
        // SDL mixes into the target, so the samples are copied out and the buffer cleared first;
        // otherwise the original would be added on top.
        std::vector<Uint8> fuente(buf, buf + len);
        std::memset(buf, 0, len);
        plat::Sdl().SDL_MixAudioFormat(buf, fuente.data(), formato, len, static_cast<int>(v * SDL_MIX_MAXVOLUME / 65535));
    }
}

// The SDL audio subsystem, started once and kept for the process; false when it has no device.
bool SDL_Audio_Listo(bool exige_real) {
    static std::once_flag una;
    static bool listo = false;
    // A failed start is remembered in listo and not tried again.
    std::call_once(una, [] { listo = plat::Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    if (!listo) return false;
    const char* driver = plat::Sdl().SDL_GetCurrentAudioDriver();
    if (exige_real && (!driver || !std::strcmp(driver, "dummy"))) return false;
    return true;
}

bool Reproduce_SDL(const char* fichero, const std::atomic<bool>* parar) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!plat::Sdl().SDL_LoadWAV_RW(plat::Sdl().SDL_RWFromFile(Ruta_Sistema(fichero).c_str(), "rb"), 1, &spec, &buf, &len)) return false;
    SDL_AudioSpec obtenido{};
    // A null callback puts the device in queue mode, which SDL_QueueAudio requires.
    spec.callback = nullptr;
    spec.userdata = nullptr;
    // No changes allowed: SDL converts to the device's own format.
    SDL_AudioDeviceID dev = plat::Sdl().SDL_OpenAudioDevice(nullptr, 0, &spec, &obtenido, 0);
    if (!dev) {
        plat::Sdl().SDL_FreeWAV(buf);
        return false;
    }
    Aplica_Ganancia(buf, len, spec.format, Volumen_Audio() & 0xFFFFu);
    bool ok = plat::Sdl().SDL_QueueAudio(dev, buf, len) == 0;
    // SDL_QueueAudio has copied the samples, so they can be freed before playback starts; the
    // device stays paused until SDL_PauseAudioDevice below.
    plat::Sdl().SDL_FreeWAV(buf);
    // One device buffer of silence behind the sound: once SDL has pulled it from the queue, the
    // buffers before it have been handed to the device, however late its thread ran.
    if (ok && obtenido.size > 0) {
        std::vector<Uint8> silencio(obtenido.size, obtenido.silence);
        ok = plat::Sdl().SDL_QueueAudio(dev, silencio.data(), static_cast<Uint32>(silencio.size())) == 0;
    }
    plat::Sdl().SDL_PauseAudioDevice(dev, 0);
    // A stop leaves the loop but keeps ok, so Reproduce_WAV takes the sound as played and does not
    // send it to the null sink as well.
    while (ok && plat::Sdl().SDL_GetQueuedAudioSize(dev) > 0)
        if (!Espera_Parable(kPaso, parar)) break;
    // What the device still holds in its own buffer.
    if (ok && !(parar && parar->load()) && spec.freq > 0)
        Espera_Parable(static_cast<int64_t>(obtenido.samples) * 1000 / spec.freq + kPaso, parar);
    plat::Sdl().SDL_CloseAudioDevice(dev);
    return ok;
}

}  // namespace

void Pon_Volumen_Audio(uint32_t volumen) {
    g_volumen.store(volumen);
}

uint32_t Volumen_Audio() {
    return g_volumen.load();
}

void Pon_Salida_Audio(TSalidaAudio salida) {
    g_salida.store(static_cast<int>(salida));
}

TSalidaAudio Salida_Audio() {
    return static_cast<TSalidaAudio>(g_salida.load());
}

void Pon_Espera_Audio(FuncionEsperaAudio f) {
    g_espera.store(f);
}

bool Espera_Audio(uint32_t ms, const std::atomic<bool>* parar) {
    return Espera_Parable(ms, parar);
}

std::string Fichero_Log_Audio() {
    std::string c = Carpeta_Programa();
    if (!c.empty() && c.back() != '/') c += '/';
    return c + "audio.log";
}

int64_t Duracion_WAV(const char* fichero) {
    uint32_t byte_rate = 0, datos = 0;
    if (!fichero || !Lee_Cabecera_WAV(fichero, byte_rate, datos)) return -1;
    // Widened to 64 bits before the product: 88200 bytes at 176400 per second give 500 ms. The
    // header check has ruled out a zero byte rate.
    return static_cast<int64_t>(datos) * 1000 / byte_rate;
}

bool Reproduce_WAV(const char* fichero, const std::atomic<bool>* parar) {
    if (!fichero || !*fichero) return false;
    switch (Salida_Audio()) {
        case TSalidaAudio::kNula:
            return Reproduce_Nulo(fichero, parar);
        case TSalidaAudio::kSDL:
            // A forced SDL output accepts the dummy driver and reports failure instead of using
            // the null sink.
            return SDL_Audio_Listo(false) && Reproduce_SDL(fichero, parar);
        case TSalidaAudio::kAutomatica:
            break;
    }
    if (SDL_Audio_Listo(true) && Reproduce_SDL(fichero, parar)) return true;
    return Reproduce_Nulo(fichero, parar);
}

}  // namespace plat
