// The CDEM writer: elevation grids in the system's raster container, one compressed 16-bit tile
// (cell kind 9) per cell on every level, and the metadata text "header|projection" the elevation
// grid reads. It converts an ESRI ".hdr" grid with its ".bil" samples and a keyword ".prj".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encodes a tile of 16-bit samples (width by height, top row first) into the compressed elevation
// tile code: rows start with a raw sample, one block a row, residuals of the left neighbour.
std::vector<uint8_t> Codifica_Dem16(const int16_t* muestras, int ancho, int alto);

struct TOpcionesCDEM {
    int version = 10;
    int celda = 256;
    int niveles = -1;            // -1: halve until one cell holds the level
    bool alto_positivo = false;  // header and cells carry positive heights (rows still top first)
    bool con_extra = true;
    std::string extra;           // the metadata text
};

// The container of a grid of samples (top row first); each coarser level is the mean of 2 x 2
// samples of the one before, rounded half away from zero. The levels go to niveles when given.
bool Codifica_CDEM(const std::vector<int16_t>& muestras, int ancho, int alto, const TOpcionesCDEM& o,
                   std::vector<uint8_t>& salida, std::vector<std::vector<int16_t>>* niveles, std::string& error);

// Writes the bytes under a temporary name beside the file and renames it into place: a failed
// write leaves no file and no previous file is half-overwritten.
bool Escribe_Fichero_Atomico(const std::string& fichero, const std::vector<uint8_t>& bytes, std::string& error);

// An ESRI band-interleaved grid of 16-bit samples.
struct TRejillaBIL {
    int32_t columnas = 0, filas = 0;
    bool lsb_primero = true;
    double x_izquierda = 0, y_arriba = 0;  // the centre of the upper-left sample
    double xdim = 0, ydim = 0;
    bool hay_nodata = false;
    int32_t nodata = -9999;
    std::vector<int16_t> muestras;  // top row first, host order
    std::string prj;                // the keyword projection text, one "Key Value" a line
};

// Sizes beyond which a grid is refused (its sample bytes are computed in 64 bits).
constexpr int64_t kMaxBytesRejilla = int64_t(1) << 31;

// The ".hdr" text (keys in any case, numbers with a point whatever the locale).
bool Lee_Cabecera_HDR(const std::string& texto, TRejillaBIL& r, std::string& error);
// The keyword ".prj" text; a bracketed (WKT) text is refused with a line naming the keyword form.
bool Lee_PRJ_Claves(const std::string& texto, TRejillaBIL& r, std::string& error);
// The ".bil" bytes; fewer than the header says fail.
bool Lee_Muestras_BIL(const uint8_t* datos, size_t n, TRejillaBIL& r, std::string& error);
// The metadata text of the grid: its header, "|", its projection.
std::string Texto_Metadatos(const TRejillaBIL& r);
// The whole conversion in memory: the three texts in, the container out; levels written in niveles.
bool Convierte_BIL(const std::string& hdr, const std::string& prj, const uint8_t* bil, size_t n,
                   std::vector<uint8_t>& salida, TRejillaBIL& r, int& niveles, std::string& error);
// From the files: IN.hdr with IN.bil and IN.prj beside it, to the CDEM file.
bool Convierte_Fichero_BIL(const std::string& hdr, const std::string& salida, TRejillaBIL& r, int& niveles,
                           std::string& error);
