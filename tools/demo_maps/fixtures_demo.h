// The small files the map tests read: own-format rasters of every cell depth, an elevation grid and
// a file with an absent level, each with the images of its levels beside it ("NAME_L<level>.ppm"
// of the RGB levels, "NAME_L<level>.pgm" of 16-bit samples, palette indices through the palette).
#pragma once
#include <string>
#include <vector>

struct TFixtureRMAP {
    std::string fichero;  // file name inside the folder
    int bits;             // depth of the file
    int niveles;          // level entries
    std::vector<int> ausentes;
};

const std::vector<TFixtureRMAP>& Fixtures_RMAP();
bool Escribe_Fixtures(const std::string& carpeta, std::string& error);
// Binary PPM (P6) of an RGB image, or of a palette image through its palette.
struct TImagenDemo;
bool Escribe_PPM(const std::string& fichero, const TImagenDemo& im);
bool Escribe_PGM16(const std::string& fichero, const TImagenDemo& im);
