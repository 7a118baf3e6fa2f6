// The web-map disk cache's files: the first bytes are the type file of a tile, the rest its image,
// read back as a cell would be; then the folder is scanned and the tile added and deleted.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "graphics/pictures/dib_format.h"
#include "maps/mapas_inicio.h"
#include "maps/raster/cache_disco_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    static bool mapas = false;
    if (!mapas) {
        Mapas_Inicia();
        Config_EscribeString("Directorios", "CacheWebMaps", fuzz::Carpeta().c_str());
        mapas = true;
    }
    fuzz::TLectorBytes b(data, size);
    size_t n = b.Byte();
    if (n > b.Queda()) n = b.Queda();
    fuzz::Escribe("m-0-1-2.extt", b.Resto(), n);
    fuzz::Escribe("m-0-1-2.exti", b.Resto() + n, b.Queda() - n);
    fuzz::Escribe("m-0-1-2.bmp", b.Resto() + n, b.Queda() - n);
    TCacheDiscoRaster* c = Cache_Disco_Raster();
    TDibIGformat d;
    DString ruta;
    c->Lee("m", 0, 1, 2, d, ruta, -1);
    c->Escanea(nullptr);
    c->Anyade(fuzz::Ruta("m-0-1-2.bmp").c_str(), nullptr);
    c->Borra_Todo();
    fuzz::Vacia();
    return 0;
}
