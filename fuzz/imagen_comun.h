// What the picture targets do with a picture that was read: its size and a few pixels asked for,
// conversions to the other depths, and a BMP and a CBMP written to memory and read back.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "base/files/fichero_kvx_datos.h"
#include "graphics/bitmaps/dib_ig.h"

namespace fuzz {

inline void Usa_Imagen(TDibIG& d) {
    const int w = d.Width(), h = d.AHeight();
    if (w <= 0 || h <= 0) return;
    uint32_t suma = 0;
    for (int i = 0; i < 16; ++i) suma += d.GetPixel((w - 1) * i / 15, (h - 1) * (15 - i) / 15).Red();
    (void)suma;

    for (bool cabecera : {true, false}) {
        TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, 4096);
        if (!d.Save_BMP_FicheroKVX(m, cabecera, nullptr)) continue;
        m.Rebobina();
        TDibIG e;
        DString error;
        if (!e.Read_BMP_FicheroKVX(m, cabecera, &error, nullptr) || e.Width() != w || e.AHeight() != h) {
            std::fprintf(stderr, "a written BMP of %dx%d is not read back: %s\n", w, h, error.c_str());
            std::abort();
        }
    }
    {
        TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, 4096);
        DString error;
        const DString texto("fuzz");
        if (d.Guarda_CBMP(m, &error, &texto)) {
            m.Rebobina();
            TDibIG e;
            DString leido;
            if (!e.Lee_CBMP(m, &error, &leido) || e.Width() != w || e.AHeight() != h) {
                std::fprintf(stderr, "a written CBMP of %dx%d is not read back\n", w, h);
                std::abort();
            }
        }
    }
    if (static_cast<int64_t>(w) * h <= 1 << 16) {
        for (int bits : {16, 24, 32}) {
            TDibIG c;
            if (c.Asigna(d)) c.ConvertDIB_Bits(bits);
        }
    }
}

}  // namespace fuzz
