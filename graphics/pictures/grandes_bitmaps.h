// Large-image sources: pictures that stay on disk and are read a zone at a time (map rasters, tiled
// rasters, pictures served by data plug-ins). The map catalogue and the plug-in host, above the
// graphics library, install the sources they serve through TFuentesImagen; until they do, the
// picture reader answers that it has no reader for those kinds.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "graphics/bitmaps/dib_ig.h"

class TItemXML;
class TMonitorProc;

// What a zone read receives: the bitmap that takes the zone and the source's reason on failure.
struct TParamsZonaGB : TParamsSubTDib {
    TDibIG* dib = nullptr;
    DString error;
};

class TVisorGrandesBitmaps {
public:
    virtual ~TVisorGrandesBitmaps() = default;
    virtual void Cierra() {}
    // Opens the named picture; opciones is the reader's option text or none.
    virtual bool Abre(const char* /*nombre*/, DString* /*error*/, int /*flag*/, const char* /*opciones*/) {
        return false;
    }
    // Renders the source rectangle into the destination rectangle of the parameters' bitmap. May throw.
    virtual bool Lee_Zona_Ex(const TRectIG& /*destino*/, const TRectIG& /*origen*/, TParamsSubTDib& /*params*/) {
        return false;
    }
    // Whether the whole picture is small enough to be loaded into one bitmap.
    virtual bool Cabe_En_Memoria() { return false; }
    virtual int Bits_Per_Pixel() { return 0; }
    virtual TColorIG GetPixel(int /*x*/, int /*y*/) { return TColorIG(); }
    virtual TColorIG GetPixel_Ex(int x, int y, TParamsSubTDib& /*params*/) { return GetPixel(x, y); }
    virtual void Aplica_Filtro(TFiltroDib* /*filtro*/) {}
    virtual void ResetFiltro() {}
    virtual void SetTransparentColor(TDibIG::TParansTransparentColor& /*t*/) {}
    virtual bool EsTransparente() { return false; }
    virtual int MemoriaUsada() { return 0; }
    virtual int GetNumLevels() { return 1; }

    int32_t ancho = 0;
    int32_t alto = 0;  // signed: negative for top-down sources
    bool abierto = false;
    // Cell size of a tiled source, known after opening.
    int32_t celda_ancho = 0;
    int32_t celda_alto = 0;
    DString error;
};

// A tiled raster with levels that can also be described by an XML item.
class TVisorTilesBase : public TVisorGrandesBitmaps {
public:
    virtual bool Abre_XML(TItemXML& item, const char* nombre, DString* error) = 0;
};

// How a plug-in proposes to serve its picture in cells.
struct TTilingPlugIn {
    int niveles = 0;
    float escala = 0;
    int celda_ancho = 0;
    int celda_alto = 0;
    int flags = 0;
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
    // The cell cache in front of a source, which it takes over.
    virtual TVisorGrandesBitmaps* Crea_Cache(TVisorGrandesBitmaps* fuente, int celda_ancho, int celda_alto,
                                             int paso_nivel, float factor, int flags, bool cache_disco) = 0;
    // Whether a loaded data plug-in serves the file's type.
    virtual bool Soporta_Fichero(const char* nombre) = 0;
    // Saves a picture through the plug-in that writes the file's type.
    virtual bool Guarda_PlugIn(TDibIG& dib, const char* nombre, DString* error, TMonitorProc* monitor) = 0;
};

// Null removes them (the engine's shut-down; tests).
void SetFuentesImagen(TFuentesImagen* fuentes);
TFuentesImagen* FuentesImagen();

// Set while a large source renders a zone for a bitmap.
bool Renderizando_Gran_Bitmap();
