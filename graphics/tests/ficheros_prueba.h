// Test-side makers of picture files (BMP, CBMP, GIF with its own LZW encoder) and a fresh folder
// per test, independent of the readers and writers under test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Low byte first, and bits above the sixteenth are dropped: 0x1234 is stored as 34 12.
inline void Pon16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// A negative int arrives as its two's complement, so a height of -2 is stored as FE FF FF FF,
// which is how a BMP marks rows stored top first.
inline void Pon32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

class CarpetaImagenes : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char plantilla[] = "/tmp/quorv_pict_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Ruta(const std::string& hoja) const { return dir_ + "/" + hoja; }
    // Missing parent folders are made first, so a test may name a file in a sub-folder. The stream
    // is a temporary that closes at the end of its statement, so the bytes are in the file on
    // return.
    static void Escribe(const std::string& ruta, const Bytes& datos) {
        std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
        std::ofstream(ruta, std::ios::binary).write(reinterpret_cast<const char*>(datos.data()),
                                                    static_cast<std::streamsize>(datos.size()));
    }
    // A file that can't be opened reads as an empty vector, the same as an empty file.
    static Bytes Lee(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string dir_;
};

// A BMP with an information header (40) or a core header (12). Rows are given top row first and
// are stored in the order the height's sign asks for; each row is padded to whole words here.
inline Bytes BMP_Prueba(int ancho, int alto, int bits, const std::vector<uint32_t>& paleta,
                        const std::vector<Bytes>& filas_arriba_abajo, bool nucleo = false, int tam_cabecera = 0) {
    // An explicit tam_cabecera above 40 gives a longer header; the fields past the fortieth byte
    // are filled with zeros below.
    int cab = tam_cabecera ? tam_cabecera : (nucleo ? 12 : 40);
    int bytes_color = nucleo ? 3 : 4;
    // Bits are rounded up to 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes with one of padding.
    int fila = ((ancho * bits + 31) / 32) * 4;
    int filas = alto < 0 ? -alto : alto;
    // Pixels start after the 14-byte file header, the information header and the palette: 16
    // colours under a 40-byte header give 14 + 40 + 64 = 118.
    uint32_t offset = 14 + cab + uint32_t(paleta.size()) * bytes_color;
    Bytes b{'B', 'M'};
    Pon32(b, offset + fila * filas);
    Pon32(b, 0);
    Pon32(b, offset);
    Pon32(b, cab);
    if (nucleo) {
        Pon16(b, ancho);
        Pon16(b, alto);
        Pon16(b, 1);
        Pon16(b, bits);
    } else {
        Pon32(b, ancho);
        Pon32(b, alto);
        Pon16(b, 1);
        Pon16(b, bits);
        Pon32(b, 0);
        Pon32(b, 0);
        Pon32(b, 2835);
        Pon32(b, 2835);
        Pon32(b, uint32_t(paleta.size()));
        Pon32(b, 0);
        for (int i = 40; i < cab; ++i) b.push_back(0);
    }
    // Palette entries go blue, green, red; the fourth, reserved byte exists only with the
    // information header.
    for (uint32_t c : paleta) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c >> 16));
        if (!nucleo) b.push_back(0);
    }
    for (int y = 0; y < filas; ++y) {
        // A positive height stores the bottom row first: with alto 2, the first row written is row
        // 1 of the list. The list needs at least as many rows as the height.
        const Bytes& f = filas_arriba_abajo[alto > 0 ? filas - 1 - y : y];
        Bytes r = f;
        r.resize(fila, 0);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

inline Bytes Comprime(const Bytes& d) {
    // n goes in as the room available, the worst case for this input, and comes out as the length
    // really used, to which the buffer is then cut.
    uLongf n = compressBound(d.size());
    Bytes out(n);
    compress(out.data(), &n, d.data(), d.size());
    out.resize(n);
    return out;
}

// A CBMP of the given version: pixels exactly as held in memory, optional plane and text.
inline Bytes CBMP_Prueba(int version, int ancho, int alto, int bits, const Bytes& pixels, const Bytes* plano,
                         const std::string& texto, bool premultiplicado = true) {
    const char* magia = "QuorvGPS Bitmap file";
    // Twenty characters without the terminating zero of the literal.
    Bytes b(magia, magia + 20);
    Pon16(b, version);
    Pon32(b, ancho);
    Pon32(b, alto);
    Pon32(b, bits);
    Pon32(b, plano ? 8 : 0);
    Pon16(b, 656);
    Pon16(b, 1);
    // The length counts the closing zero, so "abc" gives 4; an empty text gives 0 and no zero is
    // written at the end.
    uint32_t lon_texto = texto.empty() ? 0 : uint32_t(texto.size() + 1);
    if (version >= 2) Pon32(b, lon_texto);
    if (version >= 3) b.push_back(premultiplicado ? 1 : 0);
    // Each block is the plain size, the compressed size and then the zlib data, so a reader knows
    // how much to take and how much to expect.
    auto bloque = [&b](const Bytes& d) {
        Bytes c = Comprime(d);
        Pon32(b, uint32_t(d.size()));
        Pon32(b, uint32_t(c.size()));
        b.insert(b.end(), c.begin(), c.end());
    };
    bloque(pixels);
    if (plano) bloque(*plano);
    if (lon_texto) {
        b.insert(b.end(), texto.begin(), texto.end());
        b.push_back(0);
    }
    return b;
}

// The LZW codes of a GIF image, packed into sub-blocks.
inline Bytes LZW_GIF(const Bytes& indices, int tam_inicial) {
    // The clear code follows the colour indices, the end code is one more and free codes start
    // after it: tam_inicial 2 gives 4, 5 and 6, with codes first sent in 3 bits.
    const int borra = 1 << tam_inicial;
    std::map<std::pair<int, int>, int> dic;
    int siguiente = borra + 2;
    int tam = tam_inicial + 1;
    Bytes salida;
    uint32_t acum = 0;
    int bits = 0;
    // Codes are packed from the lowest bit up. Indices 1,1,1 with tam_inicial 2 give codes 4, 1,
    // 6, 5, which pack into bytes 8C 0B and come out as the block 02 8C 0B 00.
    auto emite = [&](int codigo) {
        acum |= uint32_t(codigo) << bits;
        bits += tam;
        while (bits >= 8) {
            salida.push_back(uint8_t(acum));
            acum >>= 8;
            bits -= 8;
        }
    };
    emite(borra);
    int w = indices.empty() ? 0 : indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        int c = indices[i];
        auto it = dic.find({w, c});
        if (it != dic.end()) {
            w = it->second;
            continue;
        }
        emite(w);
        dic[{w, c}] = siguiente++;
        // The decoder adds each entry one code later, so the size grows once the next free code
        // passes the size's range.
        if (siguiente > (1 << tam) && tam < 12) ++tam;
        // Codes have at most 12 bits, so a full dictionary is dropped. The clear code must go out
        // before tam is reset, because the decoder still reads it at the old width.
        if (siguiente == 4096) {
            emite(borra);
            dic.clear();
            siguiente = borra + 2;
            tam = tam_inicial + 1;
        }
        w = c;
    }
    emite(w);
    emite(borra + 1);
    if (bits > 0) salida.push_back(uint8_t(acum));
    Bytes b;
    // A sub-block holds at most 255 bytes after its length byte: 300 bytes become blocks of 255
    // and 45, and a zero length ends the chain.
    for (size_t i = 0; i < salida.size(); i += 255) {
        size_t n = std::min<size_t>(255, salida.size() - i);
        b.push_back(uint8_t(n));
        b.insert(b.end(), salida.begin() + long(i), salida.begin() + long(i + n));
    }
    b.push_back(0);
    return b;
}

// indices needs ancho * alto entries. A negative transparente means that no graphic control
// extension is written for the image.
struct ImagenGIF {
    int ancho = 0, alto = 0;
    Bytes indices;  // top row first
    std::vector<uint32_t> tabla_local;  // 0xRRGGBB; empty: the global table
    bool entrelazada = false;
    int transparente = -1;
};

// A GIF89a with a global table (0xRRGGBB entries, a power of two from 2 to 256) and its images.
inline Bytes GIF_Prueba(const std::vector<uint32_t>& tabla, const std::vector<ImagenGIF>& imagenes) {
    // Gives the k for which a GIF table has 2 << k entries: 2 colours give 0, 4 give 1 and 256
    // give 7.
    auto bits_tabla = [](size_t n) {
        int k = 0;
        while ((2u << k) < n) ++k;
        return k;
    };
    auto pon_tabla = [](Bytes& b, const std::vector<uint32_t>& t) {
        for (uint32_t c : t) {
            b.push_back(uint8_t(c >> 16));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c));
        }
    };
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    Pon16(b, imagenes.empty() ? 1 : imagenes[0].ancho);
    Pon16(b, imagenes.empty() ? 1 : imagenes[0].alto);
    b.push_back(tabla.empty() ? 0 : uint8_t(0x80 | bits_tabla(tabla.size())));
    b.push_back(0);
    b.push_back(0);
    pon_tabla(b, tabla);
    // An application extension that the reader skips.
    Bytes app{'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    b.insert(b.end(), app.begin(), app.end());
    for (const ImagenGIF& im : imagenes) {
        // The extension applies to the image that follows it, so it has to come before the image
        // descriptor.
        if (im.transparente >= 0) {
            Bytes gce{'!', 0xF9, 4, 1, 10, 0, uint8_t(im.transparente), 0};
            b.insert(b.end(), gce.begin(), gce.end());
        }
        b.push_back(',');
        Pon16(b, 0);
        Pon16(b, 0);
        Pon16(b, im.ancho);
        Pon16(b, im.alto);
        uint8_t packed = im.entrelazada ? 0x40 : 0;
        if (!im.tabla_local.empty()) packed |= uint8_t(0x80 | bits_tabla(im.tabla_local.size()));
        b.push_back(packed);
        pon_tabla(b, im.tabla_local);
        // Interlaced images carry their rows in the order of the four passes.
        Bytes orden;
        if (im.entrelazada) {
            // First row and step of each pass: an image 6 rows high is stored as rows 0, 4, 2, 1,
            // 3, 5.
            static const int inicio[4] = {0, 4, 2, 1}, paso[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = inicio[p]; y < im.alto; y += paso[p])
                    orden.insert(orden.end(), im.indices.begin() + y * im.ancho,
                                 im.indices.begin() + (y + 1) * im.ancho);
        } else {
            orden = im.indices;
        }
        size_t colores = im.tabla_local.empty() ? tabla.size() : im.tabla_local.size();
        // GIF asks for a code size of at least 2, even for two colours: bits_tabla gives 0, plus 1
        // is 1, raised to 2. With 256 colours it is 8.
        int tam_inicial = std::max(2, bits_tabla(colores) + 1);
        b.push_back(uint8_t(tam_inicial));
        Bytes lzw = LZW_GIF(orden, tam_inicial);
        b.insert(b.end(), lzw.begin(), lzw.end());
    }
    b.push_back(';');
    return b;
}
