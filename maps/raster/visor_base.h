// The common part of the system's own raster sources: the reader of the own raster format and the
// cached source that puts any large-image source behind the level pyramid, the cell cache and the
// loader threads.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/raster/celdas.h"

class TCacheCeldas_GENERAL;

class TVisorQuorvGPSFormat_BASE : public TVisorGrandesBitmaps {
public:
    TVisorQuorvGPSFormat_BASE();
    ~TVisorQuorvGPSFormat_BASE() override;

    bool Usa_Cache_Celdas() override { return true; }
    int Bits_Per_Pixel() override { return bits; }
    // The loaders take the filter with Filtro and keep it for the read: one the owner drops (its
    // map closed) goes only when the last loader has applied it.
    void Aplica_Filtro(std::shared_ptr<TFiltroDib> f) override;
    std::shared_ptr<TFiltroDib> Filtro() const;
    void ResetFiltro() override;
    void SetTransparentColor(TDibIG::TParansTransparentColor& t) override;
    int Num_Teselas() override { return interior ? interior->Num_Teselas() : 0; }
    int Nivel_En_Punto(int x, int y) override { return interior ? interior->Nivel_En_Punto(x, y) : 0; }
    TPointIG Tamanyo_Celda() override { return TPointIG(celda_ancho, celda_alto); }
    // Clip the painted part of edge cells to the image.
    virtual bool Corta_Borde() { return false; }

    // The steps (cell size less border) and their shifts when both are powers of two.
    void Calcula_Pasos();

    int32_t bits = 0;
    int32_t celda_ancho = 64, celda_alto = 64;
    int32_t paso_x = 64, paso_y = 64;
    int32_t shift_x = 0, shift_y = 0;
    int32_t borde = 0;
    int32_t num_niveles = 0;
    int32_t codigo_formato = 0;
    const uint32_t* paleta_interior = nullptr;
    int32_t barras_carga = 0;
    TFicheroKVX fichero;
    TVisorGrandesBitmaps* interior = nullptr;  // owned
    uint8_t directo = 0;
    TStringNomFitx nombre;
    uint8_t cache_disco = 0;
    uint8_t segundo_plano = 0;
    int32_t hilos_celda = 0;
    // Per-cell loaders of this source reading now: never more than hilos_celda (the connections a
    // web map's server takes).
    std::atomic<int32_t> leyendo{0};
    // Takes a reading place when one is free.
    bool Toma_Plaza_Lectura() {
        int32_t n = leyendo.load();
        while (n < hilos_celda)
            if (leyendo.compare_exchange_weak(n, n + 1)) return true;
        return false;
    }
    std::atomic<double> valor_fuente{-1.0};
    TCacheCeldas_GENERAL* cache = nullptr;
    TDibIG* error_tile = nullptr;
    uint8_t muestra_error_tile = 1;
    uint8_t suaviza_texturas = 1;
    uint8_t sombrea_terreno = 1;
    std::shared_ptr<TFiltroDibColorTransp> filtro_transp;
    // Serialises the reads of the inner source or the file.
    TCriticalSectionKVX cerrojo_lectura;

private:
    mutable std::mutex cerrojo_filtro_;
    std::shared_ptr<TFiltroDib> filtro_uso_;  // guarded by cerrojo_filtro_
};

// The shared error tile: 64 x 64 light grey in RGB 5-6-5, or "symbols/internal/dib_error.png" of
// the program folder when that reads. Made by the first source; freed at the maps' release.
TDibIG* Error_Tile();
void Libera_Error_Tile();
