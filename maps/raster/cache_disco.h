// The disk cache of downloaded tiles that the web-map sources use, as the cell cache reaches it.
// The maps' start installs the one list of the process (cache_disco_raster.h); tests may install
// their own.
#pragma once
#include "base/strings/dstring.h"

class TDibIG;
class TVisorQuorvGPSFormat_BASE;

class ICacheDiscoRaster {
public:
    virtual ~ICacheDiscoRaster() = default;
    // The stored tile of (level, column, row) of the source into dib; on a miss false, with the
    // path under which a download of the tile should be stored in ruta.
    virtual bool Lee_Tesela(TVisorQuorvGPSFormat_BASE& fuente, int nivel, int columna, int fila, TDibIG& dib,
                            DString& ruta) = 0;
    // A downloaded tile was stored under that path.
    virtual void Anyade_Fichero(const DString& ruta) = 0;
};

// Null leaves every source without a disk cache.
void SetCacheDiscoRaster(ICacheDiscoRaster* c);
ICacheDiscoRaster* CacheDiscoRaster();
