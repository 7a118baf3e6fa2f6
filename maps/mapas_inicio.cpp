/*
 * Connects the raster viewers, the cached source and the elevation decoder to the picture reader,
 * and takes them out again. Mapas_Inicia makes both caches before it hands over the source object;
 * Mapas_Libera withdraws the reader's hooks first and frees the caches last, so the reader is not
 * left with sources whose caches are gone. Plug-in requests are forwarded to the host pointer set
 * by Mapas_Pon_PlugIns, which may be null at any moment.
 */
#include "maps/mapas_inicio.h"

#include <atomic>

#include "graphics/pictures/servicios_imagen.h"
#include "maps/dem/dem_tile.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/cache_disco_raster.h"
#include "maps/raster/visor_cache.h"
#include "maps/raster/visor_rmap.h"
#include "maps/tiles/raster_tiles.h"

namespace {

std::atomic<TFuentesPlugIn*> g_plugins{nullptr};

class TFuentesMapas : public TFuentesImagen {
public:
    TVisorGrandesBitmaps* Crea_QuorvGPS_Format() override { return new TVisorQuorvGPSFormat(); }
    TVisorTilesBase* Crea_Tiles() override { return new TRasterFileTilesMultLayer(); }
    TVisorPlugInBase* Crea_PlugIn() override {
        // Read once into a local, so that the null test and the call see the same host even if
        // Mapas_Pon_PlugIns changes it in between. The host is not owned here.
        TFuentesPlugIn* p = g_plugins.load();
        return p ? p->Crea_PlugIn() : nullptr;
    }
    TVisorGrandesBitmaps* Crea_Cache(TVisorGrandesBitmaps* fuente, int cw, int ch, bool fondo, float calidad,
                                     bool disco, bool barras, bool corta, int hilos, int borde) override {
        auto* c = new TVisorQuorvGPSFormat_Cache(fuente, cw, ch, fondo, calidad, disco, barras, corta, hilos, borde);
        // A tile that is missing shows the map below it, not the error tile.
        if (dynamic_cast<TRasterFileTilesMultLayer*>(fuente)) c->muestra_error_tile = 0;
        return c;
    }
    bool Soporta_Fichero(const char* nombre) override {
        TFuentesPlugIn* p = g_plugins.load();
        return p && p->Soporta_Fichero(nombre);
    }
    bool Lee_Por_Nombre(const char* nombre) override {
        TFuentesPlugIn* p = g_plugins.load();
        return p && p->Lee_Por_Nombre(nombre);
    }
    bool Guarda_PlugIn(TDibIG& dib, const char* nombre, DString* error, TMonitorProc* monitor) override {
        if (TFuentesPlugIn* p = g_plugins.load()) return p->Guarda_PlugIn(dib, nombre, error, monitor);
        if (error) *error = "No picture plug-in is installed";
        return false;
    }
};

TFuentesMapas g_fuentes;

int Colorea_Dem9(const uint8_t* datos, int longitud, TDibIG& dib) { return Descomprime_Dib_Dem(datos, longitud, dib); }

}  // namespace

void Mapas_Pon_PlugIns(TFuentesPlugIn* fuentes) { g_plugins.store(fuentes); }

void Mapas_Inicia() {
    Crea_Cache_Celdas();
    Crea_Cache_Disco_Raster();
    SetFuentesImagen(&g_fuentes);
    SetColoreaDibDem(&Colorea_Dem9);
}

void Mapas_Libera() {
    SetColoreaDibDem(nullptr);
    // A source object that someone else installed after Mapas_Inicia stays in place.
    if (FuentesImagen() == &g_fuentes) SetFuentesImagen(nullptr);
    Libera_Cache_Celdas();
    Libera_Cache_Disco_Raster();
    Libera_Error_Tile();
}
