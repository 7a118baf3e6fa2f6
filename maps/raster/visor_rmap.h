// The reader of the system's own raster image format: a pyramid of levels, each cut into cells
// compressed one by one, with the map's calibration in an extra data section. Files "rmap",
// "rtmap", "rmapf" and the elevation grids "cdem".
#pragma once
#include <vector>

#include "maps/raster/visor_base.h"

class TVisorQuorvGPSFormat;

class TCapaRaster : public TLevelRaster_BASE {
public:
    int64_t offset = 0;
    int32_t ancho_nivel = 0, alto_nivel = 0, celdas_x = 0, celdas_y = 0;
    int64_t tabla = 0;  // position of the cell table; 0 while the header is not read
    float numero = 0;
    float factor = 1;
};

class TCeldaRaster : public TCeldaRaster_BASE {
public:
    using TCeldaRaster_BASE::TCeldaRaster_BASE;
    bool cargada = false;
};

class TVisorQuorvGPSFormat : public TVisorQuorvGPSFormat_BASE {
public:
    TVisorQuorvGPSFormat();
    ~TVisorQuorvGPSFormat() override;

    void Cierra() override;
    // modo 0 skips the first way of opening.
    bool Abre(const char* nombre, DString* error, int modo, const char* opciones) override;
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) override;
    bool Cabe_Entero() override { return false; }
    bool Lee_Calibracion(DString& texto, DString* error) override;
    TPointIG Tamanyo_Celda() override { return TPointIG(celda_ancho, celda_alto); }
    // The format code of these files is the palette's colour count.
    int Formato_Pixel() override { return codigo_formato; }
    // The file's level entries, absent ones included: the cached source builds that many levels.
    int Num_Niveles_Fuente() override { return entradas_nivel > 0 ? entradas_nivel : -1; }

    // One cell of a level into the bitmap; false with a text when it cannot be read.
    bool Lee_Celda(TCapaRaster& capa, int columna, int fila, TDibIG& dib, DString* error);
    bool Lee_Cabecera_Nivel(TCapaRaster& capa, DString* error);

    int32_t version = 0;
    uint8_t modo_abierto = 0;
    int32_t palabra_extra = 0;
    int64_t offset_extra = 0;
    uint8_t orden_filas = 0;  // version-4 elevation file read with negated heights
    uint8_t elevacion = 0;
    int codepage = 1;
    int32_t entradas_nivel = 0;
    std::vector<TCapaRaster*> capas;  // owned; absent levels are not listed

private:
    bool Lee_I32(int32_t& v);
    bool Lee_I64(int64_t& v);
    int64_t tamano_ = 0;
};
