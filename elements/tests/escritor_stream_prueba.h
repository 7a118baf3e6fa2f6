// The tests' writer of the attachment container's stream records, byte by byte as the binary
// element files hold them: a 32-bit count, per attachment the description and the file name as
// strings (16-bit length, the bytes, a zero) and the kind and attribute bytes; from version 8 a byte
// count of extension records, each a 32-bit length and its XML text. The fuzz seeds come from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace escritor_stream {

struct Adjunto {
    std::string descripcion;
    std::string fichero;
    int8_t tipo = 0;
    int8_t atributo = 0;
};

inline void Pon32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void Pon_String(std::string& b, const std::string& s) {
    b.push_back(static_cast<char>(s.size() & 0xFF));
    b.push_back(static_cast<char>((s.size() >> 8) & 0xFF));
    b += s;
    b.push_back('\0');
}

inline std::string Stream_Binario(int version, const std::vector<Adjunto>& adjuntos,
                                  const std::vector<std::string>& extensiones = {}) {
    std::string b;
    Pon32(b, static_cast<uint32_t>(adjuntos.size()));
    for (const Adjunto& a : adjuntos) {
        Pon_String(b, a.descripcion);
        Pon_String(b, a.fichero);
        b.push_back(static_cast<char>(a.tipo));
        b.push_back(static_cast<char>(a.atributo));
    }
    if (version >= 8) {
        b.push_back(static_cast<char>(extensiones.size()));
        for (const std::string& x : extensiones) {
            Pon32(b, static_cast<uint32_t>(x.size()));
            b += x;
        }
    }
    return b;
}

}  // namespace escritor_stream
