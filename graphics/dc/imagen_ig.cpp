#include "graphics/dc/imagen_ig.h"

#include <cstdlib>

#include "graphics/raster/rasterizer_kvx.h"
#include "platform/draw/superficie.h"

TImagenIG::~TImagenIG() {
    delete rasterizer;
    rasterizer = nullptr;
    bitmap.Libera();
}

void TImagenIG::Ajusta_Rasterizer(int bits) {
    if (Existe() && bitmap.pixels && bits == 16) {
        if (!rasterizer) rasterizer = new TRasterizerKVX16s;
        rasterizer->Crea(bitmap.ancho, Height(), 565, static_cast<uint16_t*>(bitmap.pixels));
    } else {
        delete rasterizer;
        rasterizer = nullptr;
    }
}

bool TImagenIG::CreaCompatible(int w, int h, int bits) {
    bool ok = bitmap.Crea_DIB(w, h, bits);
    Ajusta_Rasterizer(ok ? bitmap.bits : 0);
    return ok;
}

bool TImagenIG::CreaCompatible_a_HDC(plat::TContexto* dc, int w, int h) {
    bool ok = bitmap.Crea_Compatible(dc, w, h);
    // A context-compatible bitmap exposes no pixels: no rasteriser on it.
    Ajusta_Rasterizer(0);
    return ok;
}

bool TImagenIG::CreaCompatibleSiCambia(int w, int h, int bits, int) {
    const int profundidad = bits < 1 ? plat::Contexto_Bits(plat::Contexto_Pantalla()) : bits;
    if (Existe() && bitmap.pixels && bitmap.ancho == w && bitmap.alto == h && bitmap.bits == profundidad) {
        if (profundidad == 16 && !rasterizer) Ajusta_Rasterizer(16);
        return true;
    }
    return CreaCompatible(w, h, profundidad);
}

TDibIGrasterizable::~TDibIGrasterizable() {
    delete rasterizer_;
    rasterizer_ = nullptr;
    Deletea();
}

bool TDibIGrasterizable::Crea(int ancho, int alto) {
    if (!rasterizer_) rasterizer_ = new TRasterizerKVX16s;
    const int alto_abs = alto < 0 ? -alto : alto;
    if (!GetBits() || Width() != ancho || AHeight() != alto_abs || Bits_Per_Pixel() != 16) {
        if (!TDibIG::Crea(ancho, -alto_abs, 16, 565, nullptr, true)) return false;
        rasterizer_->Crea(ancho, alto_abs, 565, reinterpret_cast<uint16_t*>(GetBits()));
    }
    return true;
}
