// The writer of tiled rasters: the level images cut into JPEG or PNG tile files and the XML index
// that the tiled-raster reader takes. Used by the demo-map generator and by the tests.
#pragma once
#include <string>
#include <vector>

#include "tools/demo_maps/escritor_rmap.h"

struct TOpcionesTeselas {
    bool jpeg = true;     // else PNG
    int calidad = 85;     // JPEG quality
    int tesela = 256;     // side of a tile file, and of the cells the index asks for
    int niveles = 1;      // levels 0 .. niveles - 1, each half the one before
    int orden = 1;        // 2: the row number comes first in the file names
    int tx0 = 0, ty0 = 0, dtx = 1, dty = 1;
    int digitos = 3;      // width of the number fields
    std::string carpeta;  // folder of the tiles, relative to the index: "<carpeta>/<level>/..."
    std::string prefijo = "t";  // file names "<prefijo>_<first>_<second>.<ext>"
    bool alto_negativo = true;  // the index gives the height negative (top row first)
};

// The name of the tile of level n, column c, row r, relative to the index's folder.
std::string Nombre_Tesela_Demo(const TOpcionesTeselas& o, int n, int c, int r);

// Writes the tiles and the index "indice" (a path; the tiles go beside it). The level images
// written (before any JPEG loss) go to niveles when given.
bool Escribe_Teselas(const std::string& indice, const TImagenDemo& imagen, const TOpcionesTeselas& o,
                     std::vector<TImagenDemo>* niveles, std::string& error);

// One RGB image as a JPEG or PNG file.
bool Escribe_JPEG(const std::string& fichero, const TImagenDemo& im, int calidad);
bool Escribe_PNG_RGB(const std::string& fichero, const TImagenDemo& im);
