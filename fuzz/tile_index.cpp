// The tiled raster index: read as a file, then every level asked for a zone, a point and a tile
// name, as the cell cache and the file manager would; the tiles it names are small files made here.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "maps/mapas_inicio.h"
#include "maps/tiles/raster_tiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    static bool mapas = false;
    if (!mapas) {
        Mapas_Inicia();
        mapas = true;
    }
    const std::string ruta = fuzz::Escribe("p.rtile", data, size);
    // A tile a short pattern may name: a 2 x 2 BMP.
    static const uint8_t bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0,
                                  24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    fuzz::Escribe("t_0_0.bmp", bmp, sizeof bmp);
    TRasterFileTilesMultLayer t;
    DString error;
    if (t.Abre(ruta.c_str(), &error, 1, nullptr)) {
        for (int n = 0; n < 4; ++n) {
            TDibIG d;
            TParamsSubTDib p;
            p.dib = &d;
            p.multithread = 0;
            int w = t.ancho > 0 ? t.ancho : 1;
            t.Lee_Zona_Ex(TRectIG(0, 0, w, 16), TRectIG(0, 0, (w >> n) > 0 ? (w >> n) : 1, 16), p);
        }
        t.Nivel_En_Punto(t.ancho / 2, 3);
        DString texto;
        t.Tesela_En_Punto(1, 1, texto);
        int c = 0, f = 0;
        TRectIGd r;
        t.Coords_Tile("t_12345_6789.bmp", c, f, r);
        t.Coords_Tile("x", c, f, r);
    }
    fuzz::Vacia();
    return 0;
}
