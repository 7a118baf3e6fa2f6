// TImagenIG: the off-screen image of the double buffer (a section bitmap with its memory context,
// and a rasteriser over its pixels when it has 16 bits per pixel). TDibIGrasterizable: a bitmap
// that owns the rasteriser drawing on its top-down RGB565 rows.
#pragma once
#include <cstdint>

#include "base/bitmaps/bitmap_ig.h"
#include "base/geometry/rect_ig.h"
#include "graphics/bitmaps/dib_ig.h"

class TRasterizerKVX16s;

class TImagenIG {
public:
    TImagenIG() = default;
    ~TImagenIG();
    // The bitmap and the rasteriser are owned: an image is not copied.
    TImagenIG(const TImagenIG&) = delete;
    TImagenIG& operator=(const TImagenIG&) = delete;

    bool Existe() const { return bitmap.hbitmap != nullptr; }
    // A section of w x h (negative h: top row first) at the depth (below 1: the screen's).
    bool CreaCompatible(int w, int h, int bits);
    // A bitmap compatible with the context, at its depth.
    bool CreaCompatible_a_HDC(plat::TContexto* dc, int w, int h);
    // Keeps the bitmap when its size and depth are those asked, else makes it anew.
    bool CreaCompatibleSiCambia(int w, int h, int bits, int reservado = 0);
    void* GetBits() { return bitmap.pixels; }
    plat::TContexto* RetornaHDC() const { return bitmap.hdc; }
    int Width() const { return bitmap.ancho; }
    int Height() const { return bitmap.alto < 0 ? -bitmap.alto : bitmap.alto; }

    int32_t valor1 = 0;
    int32_t valor2 = 0;
    TRectIG rect{0, 0, 0, 0};  // the window rectangle the image stands for
    TBitmapIG bitmap;
    TRasterizerKVX16s* rasterizer = nullptr;  // owned; only for 16-bit images

private:
    void Ajusta_Rasterizer(int bits);
};

class TDibIGrasterizable : public TDibIG {
public:
    TDibIGrasterizable() = default;
    ~TDibIGrasterizable() override;

    // Creates the rasteriser on first use and, when the size differs, the bitmap as 16-bit
    // RGB565 with its top row first. False when the bitmap cannot be made.
    bool Crea(int ancho, int alto);
    TRasterizerKVX16s* GetRasterizer() { return rasterizer_; }

private:
    TRasterizerKVX16s* rasterizer_ = nullptr;
};
