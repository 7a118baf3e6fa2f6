// Small builders for the picture tests.
#pragma once
#include <cstring>
#include <initializer_list>

#include "graphics/bitmaps/dib_ig.h"

// Raw little-endian pixel value at (x, y), whatever the depth (1 to 4 bytes, from stored rows).
inline uint32_t Pixel_Crudo(const TDibIG& d, int x, int y) { return d.GetPixelIndex(x, y); }

// Fills a bitmap's pixels with raw values, row after row.
inline void Pon_Crudos(TDibIG& d, std::initializer_list<uint32_t> valores) {
    int i = 0;
    int bytes = d.Bits_Per_Pixel() / 8;
    for (uint32_t v : valores) {
        int x = i % d.Width();
        int y = i / d.Width();
        if (bytes >= 3) {
            uint8_t* p = d.GetBits() + int64_t(y) * TDibIG::ScanBytes(d.Width(), d.Bits_Per_Pixel()) + x * bytes;
            std::memcpy(p, &v, static_cast<size_t>(bytes));
        } else {
            d.SetPixel(x, y, v);
        }
        ++i;
    }
}

// A 32-bit pixel from its four bytes.
inline uint32_t BGRA(int b, int g, int r, int a) {
    return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16) | (uint32_t(a) << 24);
}
