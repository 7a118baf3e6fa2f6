// Tiled rasters: a map image split into ordinary picture files (tiles) on a grid, at one or more
// zoom levels, described by a small XML index ("rmapt", "rtile"). Each level builds the name of the
// tile that holds a zone from a pattern, loads it through the picture reader and reads the zone
// from it, keeping the last four tiles it touched.
//
// Index: root "QuorvGPSRasterTiled" with "pixelstotx", "pixelstoty", "preferent_layer" and one
// "level" per level ("nlevel", "filetilex", "filetiley", "tilex", "tiley", "filename", "txyorder",
// "tx0", "ty0", "dtx", "dty"); each value is the first child of that name, element or attribute.
// A pattern's file name holds exactly two fields "%0Nd" (N one digit), the column number first (the
// row number first when "txyorder" is 2); the numbers are written by this code, never by handing
// the pattern to a formatting function, and any other "%" refuses the index.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/geometry/rect_ig.h"
#include "base/threads/critical_section.h"
#include "graphics/pictures/grandes_bitmaps.h"

class TDibIGformat;
class TItemXML;
class TMonitorProc;

// One recent tile of a level.
class TDibIGTileFitx {
public:
    TDibIGTileFitx() = default;
    ~TDibIGTileFitx();
    TDibIGTileFitx(const TDibIGTileFitx&) = delete;
    TDibIGTileFitx& operator=(const TDibIGTileFitx&) = delete;

    TDibIGformat* dib = nullptr;  // owned; holds the tile's large-image source once loaded
    int32_t columna = -1, fila = -1;
    bool existe = false;
    bool con_carga = false;  // loading was asked when the entry was made
    TStringNomFitx fichero;  // the tile's file, as found
};

// One level of a tiled raster.
class TRasterFileTiles {
public:
    TRasterFileTiles() = default;
    virtual ~TRasterFileTiles();
    TRasterFileTiles(const TRasterFileTiles&) = delete;
    TRasterFileTiles& operator=(const TRasterFileTiles&) = delete;

    // Frees the recent tiles and the lock.
    virtual void Libera();
    // The zone in this level's pixels from the tile that holds its top-left corner.
    virtual bool Lee_Zona(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params);

    // The recent tile (columna, fila), made and, when asked, loaded; null when it is a remembered
    // failure or does not load. Callers hold the level's lock while they use the answer.
    TDibIGTileFitx* Tesela(int columna, int fila, bool cargar, DString* error, TMonitorProc* monitor);
    // The file name of tile (columna, fila) and whether such a file was found.
    bool Nombre_Tesela(int columna, int fila, TStringNomFitx& nombre);
    // The pattern with the two numbers written in (in the pattern's order).
    DString Formatea(int64_t primero, int64_t segundo) const;
    TCriticalSectionKVX* Cerrojo() { return cerrojo.get(); }

    int32_t nivel = 0;  // reduction exponent n: the level shows the image reduced by 2^n
    int32_t fichero_ancho = 0, fichero_alto = 0;
    int32_t celda_ancho = 0, celda_alto = 0;
    TStringNomFitx patron;
    int32_t tx0 = 0, ty0 = 0, dtx = 0, dty = 0;
    int32_t orden = 1;  // 2: the row number comes first in the pattern
    std::vector<TDibIGTileFitx*> recientes;  // owned, most recent first, at most four
    int32_t celdas_por_fichero = 9999;
    int32_t exponente_celdas = 9999;
    std::unique_ptr<TCriticalSectionKVX> cerrojo;

    // Where the two fields sit in the pattern's file name (without extension), and their widths.
    int32_t pos_campo[2] = {-1, -1};
    int32_t ancho_campo[2] = {0, 0};
};

class TRasterFileTilesMultLayer : public TVisorTilesBase {
public:
    TRasterFileTilesMultLayer() = default;
    ~TRasterFileTilesMultLayer() override;

    void Cierra() override;
    bool Abre(const char* nombre, DString* error, int modo, const char* opciones) override;
    // The index already read as a tree; relative tile names are taken from nombre's folder.
    bool Abre_XML(TItemXML& item, const char* nombre, DString* error) override;
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) override;
    int Bits_Per_Pixel() override { return 16; }
    bool Es_Capa_Preferente(int nivel, int) override { return nivel == capa_preferente; }
    int Nivel_En_Punto(int x, int y) override;
    bool Tesela_En_Punto(int x, int y) override {
        DString texto;
        return Tesela_En_Punto(x, y, texto);
    }
    TPointIG Tamanyo_Celda() override { return TPointIG(celda_ancho, celda_alto); }
    // The levels: a map over this source lists its tile files.
    int Num_Teselas() override { return static_cast<int>(niveles.size()); }

    // The level-0 tile at a level-0 point: its file name, after "tile not found: " when there is
    // no such file; true when a tile entry was made.
    bool Tesela_En_Punto(int x, int y, DString& texto);
    // The tile files of the first level's pattern (folder and sub-folders, and the same place under
    // the other map folders), at most 500, sorted; with folder or as bare names.
    void Lista_Tiles(std::vector<DString>& nombres, bool con_carpeta);
    // Column and row of a tile file of the first level, and the level-0 rectangle it covers.
    bool Coords_Tile(const char* nombre, int& columna, int& fila, TRectIGd& rect);

    int32_t celda_ancho = 0, celda_alto = 0;
    int32_t fichero_ancho = 0, fichero_alto = 0;
    int32_t variante = 0;
    std::vector<TRasterFileTiles*> niveles;  // owned, in index order
    int32_t capa_preferente = 3;

private:
    bool Lee_Indice(TItemXML& raiz, const char* nombre, DString* error);
};

// The most levels down a tile's folder that the search for a moved tile goes.
constexpr int kProfundidadTeselas = 8;
// Folders read at most when one tile is looked for in the sub-folders.
constexpr int kMaxCarpetasTeselas = 256;
// The most names Lista_Tiles gives.
constexpr int kMaxListaTeselas = 500;
