// Test fixtures of the sound tests: Ogg Vorbis files encoded here with libvorbisenc, WAV files
// written by hand and tar archives made block by block.
#pragma once
#include "tools/voice_pack/codifica_ogg.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prueba_sonido {

// A tone of the given length, mono or stereo, as a complete Ogg Vorbis stream.
inline std::string Codifica_Ogg(int canales, int frecuencia, int muestras, double hz = 440.0) {
    return quorv_ogg::Codifica_Vorbis(canales, frecuencia, 0.4f, 1234, muestras, [&](int, int i) {
        return static_cast<float>(0.5 * std::sin(2 * M_PI * hz * i / frecuencia));
    });
}

inline void Escribe(const std::string& ruta, const std::string& datos) {
    std::ofstream(ruta, std::ios::binary) << datos;
}

inline std::string Lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline uint32_t Le32(const std::string& s, size_t p) {
    return static_cast<uint8_t>(s[p]) | (static_cast<uint8_t>(s[p + 1]) << 8) |
           (static_cast<uint8_t>(s[p + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(s[p + 3])) << 24);
}
inline uint16_t Le16(const std::string& s, size_t p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[p]) | (static_cast<uint8_t>(s[p + 1]) << 8));
}

// A mono 16-bit WAV of the given milliseconds at 8000 Hz.
inline void Escribe_WAV(const std::string& ruta, int ms) {
    const uint32_t datos = static_cast<uint32_t>(ms) * 16u;
    std::string h = "RIFF";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&](uint16_t v) {
        h += static_cast<char>(v & 0xFF);
        h += static_cast<char>(v >> 8);
    };
    le32(datos + 36);
    h += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(16000);
    le16(2);
    le16(16);
    h += "data";
    le32(datos);
    h.append(datos, '\0');
    Escribe(ruta, h);
}

// A tar header block and its data, padded to 512 bytes.
inline void Anyade_Tar(std::string& tar, const std::string& nombre, const std::string& datos) {
    std::string h(512, '\0');
    h.replace(0, std::min<size_t>(nombre.size(), 100), nombre.substr(0, 100));
    char tam[13];
    std::snprintf(tam, sizeof(tam), "%011o", static_cast<unsigned>(datos.size()));
    h.replace(124, 11, tam, 11);
    h[156] = '0';
    tar += h;
    tar += datos;
    tar.append((512 - datos.size() % 512) % 512, '\0');
}

}  // namespace prueba_sonido
