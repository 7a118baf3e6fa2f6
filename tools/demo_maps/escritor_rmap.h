// The writer of the own raster image format (the system only reads it) and the level images it
// writes. Used by the demo-map generator and by the tests; elevation grids are written by tools/cdem.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A plain image: 24-bit RGB (3 bytes a pixel, top row first), 8-bit indices with a palette, or
// 16-bit samples.
struct TImagenDemo {
    int ancho = 0, alto = 0;
    int bits = 24;  // 24, 8 or 16
    std::vector<uint8_t> rgb;       // bits 24
    std::vector<uint8_t> indices;   // bits 8
    std::vector<uint32_t> paleta;   // bits 8: 0x00RRGGBB
    std::vector<int16_t> muestras;  // bits 16

    void Crea(int w, int h, int b);
};

// Half the size: the mean of each 2 x 2 block, rounded half up (RGB and elevations), or the
// top-left index of the block (palette images).
TImagenDemo Reduce_Mitad(const TImagenDemo& a);

// RGB 5-6-5 word of a colour, and the colour it stands for widened by bit replication.
uint16_t A_565(uint8_t r, uint8_t g, uint8_t b);
void De_565(uint16_t v, uint8_t& r, uint8_t& g, uint8_t& b);

struct TOpcionesRMAP {
    int version = 10;
    int celda = 256;
    int bits = 16;         // depth of the file: 16 (565 from RGB), 24, 8 (palette)
    int niveles = -1;      // level entries; -1: halve until one cell holds the level
    std::vector<int> ausentes;  // level entries written with offset 0
    bool con_extra = false;
    std::string extra;     // extra data text (the calibration)
    bool alto_positivo = false;  // header and cells carry positive heights (rows still top first)
};

// Writes the file; the levels written (before any 565 quantisation) go to niveles when given.
bool Escribe_RMAP(const char* fichero, const TImagenDemo& imagen, const TOpcionesRMAP& o,
                  std::vector<TImagenDemo>* niveles, std::string& error);
// Writes the levels given, the first the full size (o.niveles is not read): a pyramid whose levels
// are not halves of each other, such as the tiles of a vector map's levels.
bool Escribe_RMAP_Niveles(const char* fichero, const std::vector<TImagenDemo>& niveles,
                          const TOpcionesRMAP& o, std::string& error);
