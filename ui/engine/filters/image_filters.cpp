/*
 * Recolours, fades and mirrors 16-bit pictures in place. Colour filters unpack each 565 pixel into
 * three channels, compute new ones and pack them again, while opacity works on the separate alpha
 * bytes. PrepareBitmapForUI comes first, because the pixel helpers find nothing to work on at
 * another depth and the filters then silently change nothing. The filters share no state beyond
 * the skin's transparent colour, but their order matters, since each one reads what the previous
 * one wrote.
 */
#include "ui/engine/filters/image_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

int Acota(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

struct TCanales {
    int r, g, b;
};

// The low bits are not refilled, so full white 0xFFFF expands to 248, 252, 248 and not to 255.
TCanales Expande(uint16_t p) { return {((p >> 11) & 31) * 8, ((p >> 5) & 63) * 4, (p & 31) * 8}; }

// Nothing is masked here: each channel must already be within 0..255, or its bits spill into the
// neighbouring field.
uint16_t Empaqueta(int r, int g, int b) {
    return static_cast<uint16_t>(((r / 8) << 11) | ((g / 4) << 5) | (b / 8));
}

// The 16-bit units of the pixel data (padding included) and their count; none for another depth.
uint16_t* Unidades(TDibIG* dib, int& n) {
    n = 0;
    if (!dib || dib->Bits_Per_Pixel() != 16 || !dib->GetBits()) return nullptr;
    n = dib->BitsSize() / 2;
    return reinterpret_cast<uint16_t*>(dib->GetBits());
}

// Colour filters leave the skin's transparent colour as it is, so keyed pictures stay keyed.
template <class F>
void Cada_Pixel(TDibIG* dib, F&& f) {
    int n = 0;
    uint16_t* u = Unidades(dib, n);
    // The skin settings are read even when there are no pixels, so they must exist before a colour
    // filter runs.
    const uint16_t clave = static_cast<uint16_t>(GetPDAUIEngineSkinSettings()->transparentColor.Col16bits_565());
    for (int i = 0; i < n; ++i)
        if (u[i] != clave) u[i] = f(u[i]);
}

template <class F>
void Cada_Alpha(TDibIG* dib, F&& f) {
    int n = 0;
    if (!Unidades(dib, n) || !dib->GetAlphas()) return;
    uint8_t* a = dib->GetAlphas();
    // Alpha is indexed by pixel unit, row padding included, and keyed pixels are not skipped.
    for (int i = 0; i < n; ++i) a[i] = static_cast<uint8_t>(f(a[i]));
}

}  // namespace

TDibIG* PrepareBitmapForUI(TDibIG* b, const char*) {
    if (!b) return nullptr;
    if (b->Bits_Per_Pixel() != 16) b->ConvertDIB_16xAlpha(false);
    b->Cancel_PreMultiplied();
    return b;
}

void PremultiplyBitmapForUI(TDibIG* b) {
    if (b) b->Set_PreMultiplied(true);
}

void TPDAUIEngineImageFilterOpacity::Apply(TDibIG* b) {
    const int p = opacity;
    // Scales the distance to 255, so 100 changes nothing and 0 takes every alpha to 255; with 50,
    // alpha 0 becomes 255 - 127 = 128.
    Cada_Alpha(b, [p](int t) { return Acota(255 - ((255 - t) * p) / 100); });
}

void TPDAUIEngineImageFilterBrightnessContrast::Apply(TDibIG* b) {
    const int desplaza = static_cast<int>(std::floor(brightness * 1.27));
    float factor = static_cast<float>((contrast + 100) * 0.01);
    // Cubing steepens positive contrast: 100 gives 2 * 2 * 2 = 8, while -100 gives 0 and flattens
    // every channel to 127.
    if (contrast >= 0) factor = factor * factor * factor;
    auto canal = [desplaza, factor](int c) {
        const float suma = static_cast<float>(c + desplaza - 127);
        const float producto = suma * factor;
        // Contrast pivots on 127, after brightness has been added: channel 160 with factor 8 gives
        // 33 * 8 + 127 = 391, clamped to 255.
        return Acota(static_cast<int>(std::floor(static_cast<double>(producto))) + 127);
    };
    Cada_Pixel(b, [&](uint16_t p) {
        const TCanales c = Expande(p);
        return Empaqueta(canal(c.r), canal(c.g), canal(c.b));
    });
}

void TPDAUIEngineImageFilterGrayscale::Apply(TDibIG* b) {
    Cada_Pixel(b, [](uint16_t p) {
        const TCanales c = Expande(p);
        const int m = (c.r + c.g + c.b) / 3;
        return Empaqueta(m, m, m);
    });
}

void TPDAUIEngineImageFilterFlipH::Apply(TDibIG* b) {
    int n = 0;
    uint16_t* u = Unidades(b, n);
    if (!u) return;
    const int w = b->Width();
    const int h = b->AHeight();
    const int paso = b->LineSizeBytes() / 2;
    uint8_t* a = b->GetAlphas();
    for (int y = 0; y < h; ++y) {
        const long fila = static_cast<long>(y) * paso;
        // Stops before a row that would run past the pixel data.
        if (fila + w > n) break;
        // Swapping half the width is enough; the middle pixel of an odd row stays. Keyed pixels
        // move like the others, and alpha moves with them.
        for (int j = 0; j < w / 2; ++j) {
            std::swap(u[fila + j], u[fila + w - 1 - j]);
            if (a) std::swap(a[fila + j], a[fila + w - 1 - j]);
        }
    }
}

void TPDAUIEngineImageFilterInvert::Apply(TDibIG* b) {
    Cada_Pixel(b, [](uint16_t p) {
        const TCanales c = Expande(p);
        return Empaqueta(255 - c.r, 255 - c.g, 255 - c.b);
    });
}

// Red is the low byte of the colour. Hue, saturation and lightness use a scale of 256, not degrees
// or percent: 255, 0, 0 gives h 256, s 256, l 127.
void TPDAUIEngineImageFilterHSL::RgbToHsl(uint32_t color, int& h, int& s, int& l) {
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    const int mx = std::max(r, std::max(g, b));
    const int mn = std::min(r, std::min(g, b));
    l = (mx + mn) >> 1;
    h = s = 0;
    if (l == 0) return;
    const int d = mx - mn;
    // Greys leave here with h and s at 0, which also keeps the divisions below from dividing by
    // zero.
    if (d == 0) return;
    s = l <= 128 ? (d * 256) / (mx + mn) : (d * 256) / (512 - mx - mn);
    const int rr = ((mx - r) * 256) / d;
    const int gg = ((mx - g) * 256) / d;
    const int bb = ((mx - b) * 256) / d;
    if (r == mx && g == mn)
        h = (1280 + bb) / 6;
    else if (r == mx)
        h = (256 - gg) / 6;
    else if (g == mx && b == mn)
        h = (256 + rr) / 6;
    else if (g == mx)
        h = (768 - bb) / 6;
    else if (r == mn)
        h = (768 + gg) / 6;
    else
        h = (1280 - rr) / 6;
}

uint32_t TPDAUIEngineImageFilterHSL::HslToRgb(int h, int s, int l) {
    const int m2 = l <= 128 ? (l * (256 + s)) >> 8 : s + l - ((s * l) >> 8);
    int r, g, b;
    const int sextante = (6 * h) >> 8;
    // Black would divide by zero below, and a hue outside 0..255 has no sextant; both give the
    // plain grey l. The unsigned cast catches negative hues too.
    if (m2 < 1 || static_cast<unsigned>(sextante) > 5u) {
        r = g = b = l;
    } else {
        const int m1 = 2 * l - m2;
        const int frac = 6 * h - sextante * 256;
        const int q = ((m2 - m1) * 256) / m2;
        const int x = static_cast<int>((static_cast<int64_t>(frac) * q * m2) >> 16);
        switch (sextante) {
            case 0: r = m2, g = m1 + x, b = m1; break;
            case 1: r = m2 - x, g = m2, b = m1; break;
            case 2: r = m1, g = m2, b = m1 + x; break;
            case 3: r = m1, g = m2 - x, b = m2; break;
            case 4: r = m1 + x, g = m1, b = m2; break;
            default: r = m2, g = m1, b = m2 - x; break;
        }
    }
    // The clamp is needed because full scale is 256: h 85, s 256, l 128 gives 2, 256, 0, stored as
    // 2, 255, 0.
    return static_cast<uint32_t>(Acota(r)) | (static_cast<uint32_t>(Acota(g)) << 8) |
           (static_cast<uint32_t>(Acota(b)) << 16);
}

void TPDAUIEngineImageFilterHSL::Apply(TDibIG* b) {
    const int H = static_cast<int>((hue * 256.0) * (1.0 / 360));
    const int S = static_cast<int>((saturation * 256.0) * 0.01);
    const int L = static_cast<int>((lightness * 256.0) * 0.005);
    Cada_Pixel(b, [&](uint16_t p) {
        const TCanales c = Expande(p);
        int h, s, l;
        // Only l is used from the pixel; hue and saturation come from the filter, so the whole
        // picture takes one tint.
        RgbToHsl(static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16), h,
                 s, l);
        l += L;
        l = l < 0 ? 0 : (l > 256 ? 256 : l);
        const uint32_t w = HslToRgb(H, S, l);
        return Empaqueta(w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF);
    });
}

void TPDAUIEngineImageFilterFill::Apply(TDibIG* b) {
    const uint16_t v = Empaqueta(red & 0xFF, green & 0xFF, blue & 0xFF);
    Cada_Pixel(b, [v](uint16_t) { return v; });
    if (opacity != -1) {
        // Turns 0..255 into a percentage, 128 becoming 50, which scales the existing alpha instead
        // of replacing it; -1 leaves alpha alone.
        const int k = (opacity * 100) / 255;
        Cada_Alpha(b, [k](int t) { return Acota(255 - ((255 - t) * k) / 100); });
    }
}

void TPDAUIEngineImageFilterColorizeRed::Apply(TDibIG* b) {
    Cada_Pixel(b, [](uint16_t p) {
        const TCanales c = Expande(p);
        // The mean is at most 249, so the division gives at most 31 and fits the lowest five bits.
        return static_cast<uint16_t>(((c.r + c.g + c.b) / 3) / 8);
    });
}
