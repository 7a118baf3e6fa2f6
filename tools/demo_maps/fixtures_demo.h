// The small files the map tests read: own-format rasters of every cell depth, an elevation grid and
// a file with an absent level, each with the images of its levels beside it ("NAME_L<level>.ppm"
// of the RGB levels, "NAME_L<level>.pgm" of 16-bit samples, palette indices through the palette);
// a PNG tile set of three levels ("fixtiles.rtile", its levels "fixtiles_L<level>.ppm"); and the
// calibration fixtures of fixtures_ozi.h.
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

// The PNG tile set of the fixtures: 1200 x 900 pixels, three levels of 256-pixel tiles in
// "tiles_png/<level>/", the row number first, columns numbered from 100 in steps of 2.
struct TOpcionesTeselas;
const TOpcionesTeselas& Opciones_Teselas_PNG();

// The demo tile set of the program folder: the detailed map's square at 2048 pixels in JPEG tiles of
// 256, levels 0 to 4 ("demo_tiles/<level>/"), its index "demo_tiles.rtile" and its calibration
// "demo_tiles.imp", which names the index as its image.
constexpr int kLadoDemoTeselas = 2048;
const TOpcionesTeselas& Opciones_Demo_Teselas();
bool Escribe_Demo_Teselas(const std::string& carpeta, std::string& error);
// Binary PPM (P6) of an RGB image, or of a palette image through its palette.
struct TImagenDemo;
bool Escribe_PPM(const std::string& fichero, const TImagenDemo& im);
bool Escribe_PGM16(const std::string& fichero, const TImagenDemo& im);

// The demo elevation model "demo_dem.cdem" of the program folder, written by the CDEM writer, and
// the same grid as an ESRI grid ("NAME.hdr" with ULXMAP, "NAME.bil", a keyword "NAME.prj").
bool Escribe_Demo_Dem(const std::string& fichero, std::string& error);
bool Escribe_Demo_Dem_BIL(const std::string& base, std::string& error);
