// The large-image source of a raster that a data plug-in serves (the web maps of the web-map
// plug-in, the pictures of the image plug-in, any raster type a plug-in declares), its options from
// the plug-in's options text, and the HTTP download service the host offers to plug-ins.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/threads/critical_section.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/plugins/plugin_abi.h"

class TClienteHTTP;

// The most zones a plug-in may have loaded at once.
constexpr int32_t kMaxHilosPlugIn = 8;

// The options of one plug-in raster, read from its "key=value" lines.
struct TOpcionesRasterPlugIn {
    bool constant_palete = true;
    bool cache_it = false;
    int32_t cache_dx = 0;
    int32_t cache_dy = 0;
    bool can_recell = false;
    double quality = 0.5;
    bool multithread = false;
    bool thread_safe = false;
    std::vector<double> layer_scales;
    bool barritas = true;
    bool cutsburder = false;
    bool cache_disk = false;
    int32_t pixelformat = 0;
    std::vector<uint32_t> palette;  // empty: none
    int32_t numcolors = 0;
    int32_t num_levels = 0;
    // The zones the plug-in serves at once ("cache_threads"): above 1 the cells load in parallel
    // over that many loaders, and the zone calls are not serialised. 0: the shared loader.
    int32_t cache_threads = 0;

    // An empty text changes nothing; otherwise the layer scales are emptied and each known key of
    // the lines (compared exactly) takes its value.
    void Lee(const char* texto);
};

// The download service of one open raster: the record a plug-in calls, which may be called from
// several loaders at once.
struct TServicioDescargaHost {
    TServicioDescargaPlugIn registro{};  // first: the plug-in's context points here
    TServicioDescargaHost();
    ~TServicioDescargaHost();
    // The function of the record.
    static int32_t Descarga(void* contexto, TPeticionDescargaPlugIn* peticion);
};

// What the cached source is built with for a raster that asked for the cell cache.
struct TOpcionesCachePlugIn {
    bool multithread = false;
    double quality = 0.5;
    int32_t cell_dx = 0, cell_dy = 0;
    bool barritas = true, cutsburder = false, disco = false, thread_safe = false;
    int32_t hilos = 0;
};

class TVisorPlugInRasters : public TVisorPlugInBase {
public:
    TVisorPlugInRasters();
    ~TVisorPlugInRasters() override;

    void Cierra() override;
    // A "rmap:" name is the memory picture of the register: the plug-in is handed
    // "rmap:<address>,<size>.<ext>" for this call; any other "rmap:" name is refused.
    bool Abre(const char* nombre, DString* error, int modo, const char* opciones) override;
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) override;
    bool Cabe_Entero() override { return raster_.entero != 0; }
    int Bits_Per_Pixel() override { return raster_.bits; }
    bool Lee_Calibracion(DString& texto, DString* error) override;
    // The place name at a position in degrees (x longitude, y latitude).
    bool Coords_a_Geocode(double x, double y, DString& texto) override;
    int Num_Niveles_Fuente() override { return opciones_.num_levels > 0 ? opciones_.num_levels : -1; }
    int Formato_Pixel() override { return formato_pixel; }
    const uint32_t* GetPaleta() override;
    bool Abre_Cabecera(const char* nombre, DString* error) override { return Abre(nombre, error, 1, nullptr); }
    // The cell cache the plug-in asked for: cell size, quality (the bias of the level choice) and, in
    // flags, TTilingPlugIn's bits.
    bool Tiling(TTilingPlugIn& tiling) override;

    // The place-to-position query is not served: -1.
    int Geocode_a_Coords(const char*, double&, double&) { return -1; }
    // Appends the layer scales; false when there are none.
    bool Escalas_Capas(std::vector<double>& escalas) const;
    // False when the raster did not ask for the cache; else its values, and the pixel format set.
    bool Opciones_Cache(TOpcionesCachePlugIn& o);

    const TInfoRasterPlugIn& Raster() const { return raster_; }
    const TOpcionesRasterPlugIn& Opciones() const { return opciones_; }
    bool Es_DEM() const { return es_dem_; }

private:
    TInfoRasterPlugIn raster_{};
    TOpcionesRasterPlugIn opciones_;
    TCriticalSectionKVX cerrojo_;
    TStringNomFitx fichero_;
    bool abierto_ = false;
    bool es_dem_ = false;
    std::unique_ptr<TServicioDescargaHost> descarga_;
    std::vector<uint32_t> paleta_guardada_;
    // The most colours a bitmap palette holds.
    static constexpr size_t kColoresPaletaEntregada = 4096;
    std::unique_ptr<uint32_t[]> paleta_entregada_;
    const uint32_t* paleta_entregada_de_ = nullptr;
    size_t paleta_entregada_n_ = 0;
};

// Zones that failed so far in the run (only the first 19 reach the engine log).
int Fallos_Zonas_PlugIn();
void Reinicia_Fallos_Zonas_PlugIn();
