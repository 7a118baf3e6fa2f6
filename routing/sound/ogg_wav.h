// Ogg Vorbis voice files to 16-bit PCM RIFF/WAVE, as the voice-pack installer needs them.
#pragma once
#include <cstdint>

// Decodes the source into the target: a 44-byte canonical header, then the samples as libvorbis
// gives them (little-endian, signed 16-bit). A source that is not Ogg Vorbis leaves an empty
// target; a decoding error ends the data where it happened, with a header that matches it; the data
// stops before its size would pass 32 bits. True when a stream was decoded.
bool Convierte_OGG_a_WAV(const char* fuente, const char* destino);
