// Large-image sources: pictures that stay on disk and are read a zone at a time (map rasters, tiled
// rasters, pictures served by data plug-ins, the cell cache in front of them). The map catalogue and
// the plug-in host, above the graphics library, install the sources they serve through
// TFuentesImagen; until they do, the picture reader answers that it has no reader for those kinds.
//
// Coordinates. Rectangles are in pixels of the full-resolution image unless said otherwise, x to
// the right and y down the stored image. Right and bottom edges are exclusive: the whole image is
// the zone (0, 0, width, |height|). Where a reader measures a zone's width for its level choice, a
// right edge equal to the width counts as the last pixel (width - 1), so that a zone reaching the
// edge chooses the same level as one ending a pixel before it. Heights are signed as for device-
// independent bitmaps (positive: stored bottom row first); every size test uses the absolute value.
#pragma once
#include <cstdint>
#include <memory>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "graphics/bitmaps/dib_ig.h"

class TDibIGformat;
class TItemXML;
class TMonitorProc;

// Held by shared pointers (the bitmap that shows it, the workers that read it): a loader on another
// thread takes its own hold through weak_from_this, so a source closed under it lives until it ends.
class TVisorGrandesBitmaps : public std::enable_shared_from_this<TVisorGrandesBitmaps> {
public:
    TVisorGrandesBitmaps() = default;
    // Frees the strip and the palette.
    virtual ~TVisorGrandesBitmaps();
    TVisorGrandesBitmaps(const TVisorGrandesBitmaps&) = delete;
    TVisorGrandesBitmaps& operator=(const TVisorGrandesBitmaps&) = delete;

    virtual void Cierra() = 0;
    // Opens the named picture; the holders pass mode 1; opciones is the option text or none.
    virtual bool Abre(const char* nombre, DString* error, int modo, const char* opciones) = 0;
    // Reads the zone, scaled to the destination's size, into params.dib (created at that size) or
    // onto params.dc at the destination rectangle; params.painted tells which. May throw: the holder
    // turns that into false.
    virtual bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params);
    // The whole image may be read into one bitmap: below 1100 pixels in both directions.
    virtual bool Cabe_Entero();
    virtual bool Usa_Cache_Celdas() { return false; }
    virtual int Bits_Per_Pixel() = 0;
    // Calibration or extra data carried inside the image.
    virtual bool Lee_Calibracion(DString& /*texto*/, DString* /*error*/) { return false; }
    // GetPixel and GetPixelL fall back on each other: a source overrides at least one.
    virtual TColorIG GetPixel(int x, int y, int zoom);
    virtual TColorIG GetPixelL(int x, int y, TParamsSubTDib& params);
    // The raw pixel value, through a strip of about 128000 pixels fetched once and reused.
    virtual uint32_t GetPixelIndex(int x, int y);
    virtual bool GetMinMax(const TRectIG& /*r*/, int& /*minimo*/, int& /*maximo*/) { return false; }
    virtual void Aplica_Filtro(std::shared_ptr<TFiltroDib> f) { filtro = std::move(f); }
    virtual void ResetFiltro() { filtro.reset(); }
    virtual bool Consulta_Reservada(int& /*a*/, DString& /*texto*/, void* /*reserva*/, int& b) {
        b = 0;
        return false;
    }
    virtual bool Es_Capa_Preferente(int /*nivel*/, int /*nivel_otro*/) { return false; }
    virtual bool Coords_a_Geocode(double /*x*/, double /*y*/, DString& /*texto*/) { return false; }
    virtual bool Consulta_Auxiliar(int /*que*/, void* /*datos*/) { return false; }
    virtual bool Tipo_Fuente(int& /*tipo*/) { return false; }
    virtual bool Consulta_Fuente(double& /*valor*/, DString& /*texto*/) { return false; }
    virtual bool Consulta_Libre(int /*que*/, void* /*datos*/) { return false; }
    virtual void SetTransparentColor(TDibIG::TParansTransparentColor& /*t*/) {}
    virtual const uint32_t* GetPaleta() { return paleta; }
    // Format code for bitmaps made from the source (565 for RGB 5-6-5); 0 = the depth's default.
    virtual int Formato_Pixel() { return 0; }
    virtual bool EsTransparente() { return false; }
    virtual int Num_Teselas() { return 0; }
    // Number of the level whose data cover the point.
    virtual int Nivel_En_Punto(int /*x*/, int /*y*/) { return 0; }
    virtual int MemoriaUsada();
    // -1: the source imposes no level count.
    virtual int Num_Niveles_Fuente() { return -1; }
    virtual bool Tesela_En_Punto(int /*x*/, int /*y*/) { return false; }
    virtual int GetNumLevels() { return -1; }
    virtual TPointIG Tamanyo_Celda() { return TPointIG(0, 0); }

    // The number of times A's width over B's width halves before it reaches 1; 0 when B is
    // narrower than 2 pixels.
    static int Ratio_Niveles(const TRectIG& a, const TRectIG& b);

    int32_t ancho = 0;
    int32_t alto = 0;  // signed, see above
    uint8_t abierto = 0;  // set by the holder once the source stays in use for zone reading
    TDibIGformat* strip = nullptr;  // owned: rows last fetched for pixel queries
    TRectIG strip_rect{0, 0, 0, 0};
    std::shared_ptr<TFiltroDib> filtro;  // shared with whoever set it
    int32_t formato_pixel = 0;
    uint32_t* paleta = nullptr;  // owned (new[]); null when none
    int32_t num_paleta = 0;
};

// A tiled raster with levels that can also be described by an XML item.
class TVisorTilesBase : public TVisorGrandesBitmaps {
public:
    virtual bool Abre_XML(TItemXML& item, const char* nombre, DString* error) = 0;
};

// How a plug-in proposes to serve its picture in cells: levels, quality (the bias of the level
// choice), cell size, the flags below for the cached source and how many cells may load at once.
constexpr int kTilingSegundoPlano = 1;  // cells may load on the loader threads
constexpr int kTilingDisco = 2;         // cells may be kept in the web-map disk cache
constexpr int kTilingBarras = 4;        // loading bars over incomplete cells
constexpr int kTilingCortaBorde = 8;    // cut border
struct TTilingPlugIn {
    int niveles = 0;
    float escala = 0;
    int celda_ancho = 0;
    int celda_alto = 0;
    int flags = 0;
    int hilos = 0;  // cells loaded at once by loaders of their own; 0: the shared loader
};

// A picture served by a data plug-in (PNG, JPEG, SVG and others).
class TVisorPlugInBase : public TVisorGrandesBitmaps {
public:
    // Opens only for the header: afterwards width, height and depth are known.
    virtual bool Abre_Cabecera(const char* nombre, DString* error) = 0;
    // False when the plug-in proposes no tiling.
    virtual bool Tiling(TTilingPlugIn& tiling) = 0;
};

// The sources and the plug-in host of the map subsystem, as the picture reader reaches them.
class TFuentesImagen {
public:
    virtual ~TFuentesImagen() = default;
    // The own raster image format ("rmap" and its relatives); its cell size is known after opening.
    virtual TVisorGrandesBitmaps* Crea_QuorvGPS_Format() = 0;
    // The tiled raster with levels ("rmapt", "rtile").
    virtual TVisorTilesBase* Crea_Tiles() = 0;
    // A raster source of a data plug-in.
    virtual TVisorPlugInBase* Crea_PlugIn() = 0;
    // The cell cache in front of a source, which it takes over: cell size (border included),
    // background loading, quality (bias of the level choice), disk cache wanted, loading bars,
    // cut border, per-cell thread limit (0: the shared loader) and the border between cells.
    virtual TVisorGrandesBitmaps* Crea_Cache(TVisorGrandesBitmaps* fuente, int celda_ancho, int celda_alto,
                                             bool segundo_plano, float calidad, bool cache_disco,
                                             bool barras_carga, bool corta_borde, int hilos_celda, int borde) = 0;
    // Whether a loaded data plug-in serves the file's type.
    virtual bool Soporta_Fichero(const char* nombre) = 0;
    // Whether the plug-in reads the file by its own name rather than from memory: a description of a
    // remote raster, whose name also keys its cells in the web-map disk cache.
    virtual bool Lee_Por_Nombre(const char*) { return false; }
    // Saves a picture through the plug-in that writes the file's type.
    virtual bool Guarda_PlugIn(TDibIG& dib, const char* nombre, DString* error, TMonitorProc* monitor) = 0;
};

// Null removes them (the engine's shut-down; tests).
void SetFuentesImagen(TFuentesImagen* fuentes);
TFuentesImagen* FuentesImagen();

// Set while a large source renders a zone for a bitmap.
bool Renderizando_Gran_Bitmap();
