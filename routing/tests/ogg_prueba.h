// Test fixtures of the sound tests: Ogg Vorbis files encoded here with libvorbisenc, WAV files
// written by hand and tar archives made block by block.
#pragma once
#include <vorbis/vorbisenc.h>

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
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, canales, frecuencia, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    std::string out;
    auto vuelca = [&](bool todo) {
        ogg_page og;
        while (todo ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
        }
    };
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    vuelca(true);
    const int bloque = 1024;
    for (int hecho = 0; hecho <= muestras;) {
        const int n = std::min(bloque, muestras - hecho);
        if (n <= 0) {
            vorbis_analysis_wrote(&vd, 0);
            hecho = muestras + 1;
        } else {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < canales; ++c)
                    buf[c][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * (hecho + i) / frecuencia));
            vorbis_analysis_wrote(&vd, n);
            hecho += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                vuelca(false);
            }
        }
    }
    vuelca(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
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
