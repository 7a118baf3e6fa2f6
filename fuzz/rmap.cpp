// The own raster image format: the header, the calibration, every level header and a few cells of
// each level, read by the reader as the cell cache would ask for them.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "fuzz/imagen_comun.h"
#include "graphics/pictures/dib_format.h"
#include "maps/raster/visor_rmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    for (const char* hoja : {"p.rmap", "p.cdem"}) {
        const std::string ruta = fuzz::Escribe(hoja, data, size);
        TVisorQuorvGPSFormat r;
        DString error, texto;
        if (!r.Abre(ruta.c_str(), &error, 1, nullptr)) continue;
        r.Lee_Calibracion(texto, &error);
        for (TCapaRaster* c : r.capas) {
            if (!r.Lee_Cabecera_Nivel(*c, &error)) continue;
            for (int k = 0; k < 6; ++k) {
                TDibIGformat d;
                if (r.Lee_Celda(*c, k % c->celdas_x, (k / 2) % c->celdas_y, d, &error)) fuzz::Usa_Imagen(d);
            }
        }
        // A zone at each level position.
        for (int n = 0; n < 4; ++n) {
            TDibIG d;
            TParamsSubTDib p;
            p.dib = &d;
            int w = r.ancho > 0 ? r.ancho : 1;
            r.Lee_Zona_Ex(TRectIG(0, 0, w, 16), TRectIG(0, 0, (w >> n) > 0 ? (w >> n) : 1, 16), p);
        }
    }
    fuzz::Vacia();
    return 0;
}
