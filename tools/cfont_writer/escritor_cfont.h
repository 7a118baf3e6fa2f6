// The writer of ".cfont" bitmap fonts, for tests and fuzz seeds only: glyphs rendered from a
// TrueType file with FreeType at some pixel heights, packed into blocks of 256 codes with their
// cell tables and zlib-compressed grey images, laid out as the font renderer reads them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TGlifoCFONT {
    int16_t x = 0, y = 0;
    int8_t w = 0, h = 0, a = 0, b = 0;
};

struct TRangoCFONT {
    int32_t primero = 0;
    bool negrita = false;
    TGlifoCFONT glifos[256];
    std::vector<uint8_t> imagen;  // 256 pixels wide, 255 background, 0 full ink
};

struct TAlturaCFONT {
    int32_t altura = 0;
    std::vector<TRangoCFONT> rangos;
};

// Renders the codes of one block (primero .. primero + 255) that the file has; false when
// FreeType cannot open it or take the height.
bool Rango_Desde_TTF(const std::string& ttf, int altura, int32_t primero, bool negrita,
                     const std::vector<char16_t>& codigos, TRangoCFONT& rango);
// The file's bytes; without the trailer when 'final' is false.
std::vector<uint8_t> Serializa_CFONT(const std::vector<TAlturaCFONT>& alturas, bool final = true);
// The fixture font: the printable Latin-1 block in both weights at every height, and the block of
// combining marks (U+0300) in the regular weight only.
bool Escribe_CFONT_Prueba(const std::string& regular, const std::string& negrita,
                          const std::vector<int>& alturas, const std::string& destino);
