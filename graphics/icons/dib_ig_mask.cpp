/*
 * Gives an icon its pixels, either a new bitmap or a picture read from a file, and merges one icon
 * into another of the same size. Both readers finish by asking for transparency in icons up to 64
 * pixels wide, and Superpone uses the resulting plane as per-pixel weights, where 255 is fully
 * transparent and 0 opaque.
 */
#include "graphics/icons/dib_ig_mask.h"

#include "base/files/fichero_kvx.h"
#include "graphics/icons/paquetes_zip.h"
#include "graphics/pictures/dib_format.h"
#include "platform/files.h"

TDibIGyMask::TDibIGyMask(const TDibIGyMask& o) : nombre(o.nombre) { dib_.Asigna(o.dib_); }

TDibIGyMask& TDibIGyMask::operator=(const TDibIGyMask& o) {
    if (this != &o) {
        nombre = o.nombre;
        dib_.Asigna(o.dib_);
    }
    return *this;
}

bool TDibIGyMask::Crea(int ancho, int alto, int bits, bool con_plano) {
    if (!dib_.Crea(ancho, alto, bits, bits == 16 ? 565 : 0, nullptr)) return false;
    if (con_plano) dib_.CreaAlphaBuffer();
    return true;
}

int TDibIGyMask::MemoriaUsada() const { return nombre.d_str().memsize() + dib_.MemoriaUsada() + 8; }

bool TDibIGyMask::Lee(const char* nombre_fichero, DString* error) {
    // Set before the checks, so the name changes even when the read fails.
    nombre.Set_nom_total(nombre_fichero);
    if (!plat::Existe(nombre_fichero)) {
        // A member of a track container or of a zip archive has no file of its own.
        TStringNomFitx contenedor(nombre.MainFile());
        if (!contenedor.es_extension("btrk") && !Existe_Miembro_Paquete(nombre_fichero)) {
            if (error) {
                *error = "Error: File not found: ";
                *error += nombre_fichero;
            }
            return false;
        }
    }
    TDibIGformat leido;
    if (!leido.Lee(nombre_fichero, error, nullptr, nullptr)) return false;
    // Taken before the swap, because leido holds this icon's earlier bitmap afterwards.
    bool pre = leido.premultiplicado;
    dib_.Swap(leido);
    dib_.premultiplicado = pre;
    dib_.Crea_Alphas_RightBottom(kAnchoMaxTransparente);
    return true;
}

bool TDibIGyMask::Lee_BMP(TFicheroKVX& f) {
    DString error;
    if (!dib_.Read_BMP_FicheroKVX(f, true, &error, nullptr)) return false;
    dib_.Crea_Alphas_RightBottom(kAnchoMaxTransparente);
    return true;
}

void TDibIGyMask::Superpone(TDibIGyMask& otro) {
    if (Width() != otro.Width() || Height() != otro.Height() || Width() < 1) return;
    // Both icons are converted in place, so otro changes too, even when the test below gives up.
    dib_.ConvertDIB_16xAlpha(false);
    otro.dib_.ConvertDIB_16xAlpha(false);
    if (dib_.Bits_Per_Pixel() != 16 || otro.dib_.Bits_Per_Pixel() != 16 || !dib_.alphas || !otro.dib_.alphas) return;
    int ancho = Width();
    int alto = Height();
    int fila = dib_.LineSizeBytes();
    int fila_otro = otro.dib_.LineSizeBytes();
    int fila_alpha = dib_.BytesFilaAlphas();
    for (int y = 0; y < alto; ++y) {
        // Both rows are taken in picture order, whatever each bitmap's row direction.
        int sy = dib_.Height() < 0 ? y : alto - 1 - y;
        int oy = otro.dib_.Height() < 0 ? y : alto - 1 - y;
        uint8_t* p = dib_.GetBits() + int64_t(sy) * fila;
        const uint8_t* q = otro.dib_.GetBits() + int64_t(oy) * fila_otro;
        uint8_t* a = dib_.alphas + int64_t(sy) * fila_alpha;
        const uint8_t* b = otro.dib_.alphas + int64_t(oy) * fila_alpha;
        for (int x = 0; x < ancho; ++x) {
            // The upper pixel's transparency weighs the pixel already here, and 255 - t weighs the
            // new one. With t = 128, reds of 20 and 10 give (20 * 128 + 10 * 127) >> 8 = 14.
            uint32_t t = b[x];
            uint32_t u = 255 - t;
            uint32_t v = uint32_t(p[2 * x]) | (uint32_t(p[2 * x + 1]) << 8);
            uint32_t w = uint32_t(q[2 * x]) | (uint32_t(q[2 * x + 1]) << 8);
            uint32_t r = (((v >> 11) * t + (w >> 11) * u) >> 8) & 31;
            uint32_t g = ((((v >> 5) & 63) * t + ((w >> 5) & 63) * u) >> 8) & 63;
            uint32_t bl = (((v & 31) * t + (w & 31) * u) >> 8) & 31;
            uint32_t n = (r << 11) | (g << 5) | bl;
            p[2 * x] = uint8_t(n);
            p[2 * x + 1] = uint8_t(n >> 8);
            // Transparencies multiply, so an opaque pixel in either icon leaves the result opaque.
            // Adding 255 keeps the ends exact: 255 with 255 gives 65280 >> 8 = 255, and 0 stays 0.
            a[x] = uint8_t((a[x] * t + 255) >> 8);
        }
    }
}
