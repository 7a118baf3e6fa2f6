// TPDAUIEngineFontRendererCFONT: the skin's own pre-rendered fonts (".cfont"). For each pixel
// height and weight a file holds blocks of 256 character codes, each with a table of glyph cells
// and one zlib-compressed 8-bit grey image of the cells; a block's image is inflated on the first
// use of one of its characters. Glyphs are drawn pixel by pixel, upright or turned by 90 or -90
// degrees, with the built-in pair kerning, border and shadow.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/engine/fonts/font_manager.h"

class TPDAUIEngineFontRendererCFONT : public TPDAUIEngineFontManager::TFontRenderer {
  public:
    struct Glyph {
        int16_t x = 0, y = 0;  // the cell's corner in the block image
        int8_t w = 0, h = 0;
        int8_t a = 0, b = 0;  // spacing before and after
        int Avance() const { return w + a + b; }
    };
    struct Range {
        int32_t firstCode = 0;
        bool bold = false;
        Glyph glyphs[256];
        std::unique_ptr<uint8_t[]> image;  // 256 pixels wide; none until inflated
        int32_t offset = 0;                // of the packed image in the file
        int32_t unpackedSize = 0;
        int32_t packedSize = 0;
        bool Contiene(int c) const { return c >= firstCode && c <= firstCode + 255; }
    };
    struct Height {
        int32_t pixelHeight = 0;
        std::vector<std::unique_ptr<Range>> ranges;
    };

    TPDAUIEngineFontRendererCFONT(const DString& fichero, const DString& carpeta_trabajo);

    void SnapSize(TPDAUIEngineFontSpec& spec) override;
    TSizeIG MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto, int ancho_max,
                        int flags) override;
    int MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto, const TRectIG& r, int flags,
                          int limite) override;
    void DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color, const TColorIG* fondo,
                  const DString& texto, TRectIG& r, int flags, int limite) override;
    int GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString& texto, int lineas,
                      int ancho_max) override;
    size_t GetMemoryUsed() override;

    Height* FindHeight(int size);
    // The block holding c in that weight (its image inflated when it can be), or null.
    Range* BuscaRange(Height& h, int c, bool bold);
    bool LoadRangeBitmap(Range& r);
    static void ApplyKerning(char16_t previo, char16_t c, int ancho_glifo, int& x);
    int NumHeights() const { return static_cast<int>(heights_.size()); }
    bool Flag() const { return flag_; }

  private:
    bool Lee(const uint8_t* datos, size_t n);
    void BlitGlyph(IDC& dc, const Range& r, const Glyph& g, const TRectIG& destino, TColorIG color,
                   int orientacion, int sombra);
    TSizeIG Layout(const TPDAUIEngineFontSpec& spec, Height& h, DUString& t, int ancho, int flags, int limite,
                   TLineasLayout* lineas);

    bool flag_ = false;
    DString carpeta_;
    std::vector<std::unique_ptr<Height>> heights_;
    Range* ultimo_ = nullptr;
};
