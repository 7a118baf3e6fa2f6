// Glyphs of one TrueType face through FreeType, for the glyph-atlas builder: the advance and cell
// height of one character and its anti-aliased drawing into RGB565 rows. The DejaVu faces stand
// for the system's faces ("arial", "verdana", "tahoma" and the like).
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"

class TCaraGlyphsFT {
  public:
    TCaraGlyphsFT() = default;
    ~TCaraGlyphsFT();
    TCaraGlyphsFT(const TCaraGlyphsFT&) = delete;
    TCaraGlyphsFT& operator=(const TCaraGlyphsFT&) = delete;

    // The face that stands for the name, at a cell height (ascent plus descent) of alto pixels;
    // a weight of 600 or more takes the bold face.
    bool Abre(const char* cara, int alto, int peso, DString* error);
    // Width (the rounded advance) and height (the cell) of a one-character text; a character the
    // face has no glyph for is 0 wide.
    TSizeIG Mide(char32_t c);
    int Alto_Celda() const { return ascenso_ + descenso_; }
    // Draws the character with its cell's top-left corner at (x, y), blending the colour by the
    // glyph's coverage; cut to the ancho x alto surface.
    void Pinta(char32_t c, int x, int y, uint16_t color, uint16_t* pixels, int stride, int ancho, int alto);

    // The font file that stands for a face name and weight.
    static DString Fichero_Cara(const char* cara, int peso);

  private:
    void* lib_ = nullptr;   // FT_Library
    void* face_ = nullptr;  // FT_Face
    int ascenso_ = 0, descenso_ = 0;
};
