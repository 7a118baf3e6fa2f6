// The bitmap working form of the user interface and the filters themes chain over skin bitmaps.
// Working form: 16-bit 5-6-5 pixels with an alpha plane of one byte per 16-bit unit holding
// transparency (0 opaque, 255 transparent), premultiplied once after all filtering. Filters work in
// place on bitmaps in that form that are not premultiplied; every 16-bit unit of the pixel data is
// visited, row padding included. A null bitmap, or one that is not 16-bit, is left alone.
#pragma once
#include <cstdint>

class TDibIG;

// Converts a bitmap of another depth to the working form (not premultiplied) and cancels the
// premultiplication of one already in it; the name is not used. Returns the bitmap.
TDibIG* PrepareBitmapForUI(TDibIG* bitmap, const char* nombre);
void PremultiplyBitmapForUI(TDibIG* bitmap);

class TPDAUIEngineImageFilter {
  public:
    virtual ~TPDAUIEngineImageFilter() = default;
    virtual void Apply(TDibIG* bitmap) = 0;
};

// Scales the opacity by a percentage (0 to 100).
class TPDAUIEngineImageFilterOpacity : public TPDAUIEngineImageFilter {
  public:
    explicit TPDAUIEngineImageFilterOpacity(int32_t o = 100) : opacity(o) {}
    void Apply(TDibIG* bitmap) override;
    int32_t opacity;
};

// Shifts (brightness) and stretches around 127 (contrast) each channel; both -100 to 100.
class TPDAUIEngineImageFilterBrightnessContrast : public TPDAUIEngineImageFilter {
  public:
    TPDAUIEngineImageFilterBrightnessContrast(int32_t b = 0, int32_t c = 0) : brightness(b), contrast(c) {}
    void Apply(TDibIG* bitmap) override;
    int32_t brightness;
    int32_t contrast;
};

class TPDAUIEngineImageFilterGrayscale : public TPDAUIEngineImageFilter {
  public:
    void Apply(TDibIG* bitmap) override;
};

// Mirrors every row left to right, the alpha plane with it.
class TPDAUIEngineImageFilterFlipH : public TPDAUIEngineImageFilter {
  public:
    void Apply(TDibIG* bitmap) override;
};

class TPDAUIEngineImageFilterInvert : public TPDAUIEngineImageFilter {
  public:
    void Apply(TDibIG* bitmap) override;
};

// Sets hue (degrees) and saturation (percent) and shifts lightness (-100 to 100).
class TPDAUIEngineImageFilterHSL : public TPDAUIEngineImageFilter {
  public:
    TPDAUIEngineImageFilterHSL(int32_t h = 0, int32_t s = 0, int32_t l = 0) : hue(h), saturation(s), lightness(l) {}
    void Apply(TDibIG* bitmap) override;
    // Channels r, g, b in the low three bytes of the word; hue 256 a full turn, saturation and
    // lightness 256 full.
    static void RgbToHsl(uint32_t color, int& h, int& s, int& l);
    static uint32_t HslToRgb(int h, int s, int l);
    int32_t hue;
    int32_t saturation;
    int32_t lightness;
};

// Paints every pixel one colour; an opacity other than -1 (0 to 255) scales the alpha too.
class TPDAUIEngineImageFilterFill : public TPDAUIEngineImageFilter {
  public:
    TPDAUIEngineImageFilterFill(int32_t r = 0, int32_t g = 0, int32_t b = 0, int32_t o = -1)
        : red(r), green(g), blue(b), opacity(o) {}
    void Apply(TDibIG* bitmap) override;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t opacity;
};

// The grey level into the low five bits (the blue field), the rest zero.
class TPDAUIEngineImageFilterColorizeRed : public TPDAUIEngineImageFilter {
  public:
    void Apply(TDibIG* bitmap) override;
};
