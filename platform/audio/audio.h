// Sound output: a WAV file played synchronously through SDL2's audio queue, at a process-wide
// software gain that stands in for the device's wave volume. Where there is no audio device (no
// driver, SDL's dummy driver, a headless run, the tests), a null sink takes the sound instead: it
// appends "FILE GAIN DURATION_MS" to "audio.log" in the program folder and waits the file's
// duration on the injected sleep.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace plat {

// The device's wave volume: two 16-bit channel values (left in the low word). The gain applied to
// every sample is the left channel over 65535.
void Pon_Volumen_Audio(uint32_t volumen);
uint32_t Volumen_Audio();

enum class TSalidaAudio {
    kAutomatica = 0,  // SDL2 when a real device opens, else the null sink
    kNula = 1,        // always the null sink
    kSDL = 2,         // always SDL2, whatever driver it picks (the disk driver in tests)
};
void Pon_Salida_Audio(TSalidaAudio salida);
TSalidaAudio Salida_Audio();

// The sleep of the null sink and of the drain polls (null restores the system's).
using FuncionEsperaAudio = void (*)(uint32_t ms);
void Pon_Espera_Audio(FuncionEsperaAudio f);
// Waits ms on that sleep in short steps; false as soon as the stop flag is set.
bool Espera_Audio(uint32_t ms, const std::atomic<bool>* parar);

// Plays a RIFF/WAVE file and returns once it has been played, the stop flag has become set or the
// file could not be read (false). The stop flag is polled every 10 ms at most.
bool Reproduce_WAV(const char* fichero, const std::atomic<bool>* parar);

// The duration of a WAV file from its header, in ms; -1 when it is not a readable WAV.
int64_t Duracion_WAV(const char* fichero);

// The null sink's log file.
std::string Fichero_Log_Audio();

}  // namespace plat
