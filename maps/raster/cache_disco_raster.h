// The disk cache of web-map tiles: each tile a downloading source fetched for a cell is kept in the
// cache folder ("Directorios"/"CacheWebMaps") as two files named after the map, the level, the
// column and the row, N-L-C-R.extt (the image type followed by ";") and N-L-C-R.exti (the image as
// downloaded). A later request for that cell reads the files instead of downloading. The folder is
// kept below "MaxCacheWebMaps" MB by deleting the oldest tiles, and tiles older than 30 days go.
//
// Only files named as tiles (N-L-C-R and an extension of 1 to 8 letters and digits) are listed,
// counted or deleted, and never through a link; an ".extt" and ".exti" pair is one entry.
#pragma once
#include <cstdint>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/threads/critical_section.h"
#include "maps/raster/cache_disco.h"

class TMonitorProc;

// One listed tile: its files (one, or the pair), the later of their dates in seconds since 1970
// (UTC) and their size in bytes.
struct TFileDateCacheRaster {
    std::vector<TStringNomFitx> ficheros;
    int64_t fecha = 0;
    int64_t tamano = 0;
};

class TCacheDiscoRaster : public ICacheDiscoRaster {
public:
    static constexpr int kMaxEntradas = 100;
    static constexpr int kBorradasAlLimite = 11;
    static constexpr int64_t kEdadMaxima = 2592000;  // 30 days, in seconds

    bool Lee_Tesela(TVisorQuorvGPSFormat_BASE& fuente, int nivel, int columna, int fila, TDibIG& dib,
                    DString& ruta) override;
    void Anyade_Fichero(const DString& ruta) override { Anyade(ruta.c_str(), nullptr); }

    // The stored tile of the map's cell into dib, turned to the source's row order; on a miss the
    // path N-L-C-R.xxxx under which the downloaded tile is to be stored.
    bool Lee(const char* mapa, int nivel, int columna, int fila, TDibIG& dib, DString& ruta, int alto_fuente);
    // A downloaded tile stored under its own extension becomes the pair; false when it is empty,
    // unreadable or not named as a tile of the cache folder.
    bool Anyade(const char* fichero, TMonitorProc* monitor);
    // Lists the tiles again, deleting those older than 30 days; a monitor that asks to stop ends it.
    void Escanea(TMonitorProc* monitor);
    // Deletes every tile of the folder and lists it again.
    void Borra_Todo();

    static DString Carpeta();
    // Whether a leaf name is named as a tile; its name without extension and its extension.
    static bool Es_Nombre_Tesela(const char* hoja, DString* base = nullptr, DString* ext = nullptr);

    // Read under the lock; the tests look at them.
    std::vector<TFileDateCacheRaster> lista;  // oldest first
    int64_t total_kb = 0;
    bool escaneo_pendiente = true;
    TCriticalSectionKVX cerrojo;

private:
    void Escanea_Sin_Cerrojo(TMonitorProc* monitor);
    void Inserta(TFileDateCacheRaster&& e);
};

// The one list of the process, made by the maps' start (and installed as the cell cache's disk
// cache), freed by their release; null outside them.
void Crea_Cache_Disco_Raster();
void Libera_Cache_Disco_Raster();
TCacheDiscoRaster* Cache_Disco_Raster();
// Engine command 397, "Delete Disk Raster Cache".
void Borra_Cache_Disco_Raster();
