// FreeType faces of the glyph-atlas builder. Each face owns its own FreeType library, so that
// atlases built on different threads share nothing.
#include "graphics/fonts/glyphs_ft.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "graphics/raster/rasterizer_kvx.h"
#include "platform/carga_tardia_fuentes.h"

namespace {

constexpr const char* kCarpetaDejaVu = "/usr/share/fonts/truetype/dejavu/";

FT_Face Cara(void* f) {
    return static_cast<FT_Face>(f);
}

bool Contiene(const std::string& s, const char* t) {
    return s.find(t) != std::string::npos;
}

}  // namespace

// The tests run in order on the lower-cased name and the first match wins, so a name with both
// "mono" and "serif" is monospaced. "serif" counts only without "sans": "Sans Serif" at weight 700
// gives DejaVuSans-Bold.ttf, and "Arial Narrow" at 400 gives DejaVuSansCondensed.ttf. A null or
// unknown name falls to DejaVuSans.
DString TCaraGlyphsFT::Fichero_Cara(const char* cara, int peso) {
    std::string n = cara ? cara : "";
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool negrita = peso >= 600;
    std::string base;
    if (Contiene(n, "mono") || Contiene(n, "courier") || Contiene(n, "consol") || Contiene(n, "fixed"))
        base = "DejaVuSansMono";
    else if ((Contiene(n, "serif") && !Contiene(n, "sans")) || Contiene(n, "times") || Contiene(n, "georgia"))
        base = "DejaVuSerif";
    else if (Contiene(n, "condensed") || Contiene(n, "narrow"))
        base = "DejaVuSansCondensed";
    else
        base = "DejaVuSans";
    DString r;
    r << kCarpetaDejaVu << base.c_str() << (negrita ? "-Bold.ttf" : ".ttf");
    return r;
}

// The face goes first: closing the library destroys its faces, and the handle would then dangle.
TCaraGlyphsFT::~TCaraGlyphsFT() {
    if (face_) plat::FreeType().FT_Done_Face(Cara(face_));
    if (lib_) plat::FreeType().FT_Done_FreeType(static_cast<FT_Library>(lib_));
}

bool TCaraGlyphsFT::Abre(const char* cara, int alto, int peso, DString* error) {
    if (!lib_) {
        FT_Library l = nullptr;
        if (plat::FreeType().FT_Init_FreeType(&l) != 0) {
            if (error) *error << "FreeType could not be started";
            return false;
        }
        lib_ = l;
    }
    // The library is kept between calls, but the old face is dropped before the new one is tried.
    // After a failure face_ is therefore null, Mide returns 0 x 0 and Pinta draws nothing.
    if (face_) {
        plat::FreeType().FT_Done_Face(Cara(face_));
        face_ = nullptr;
    }
    const DString fichero = Fichero_Cara(cara, peso);
    FT_Face f = nullptr;
    if (plat::FreeType().FT_New_Face(static_cast<FT_Library>(lib_), fichero.c_str(), 0, &f) != 0) {
        if (error) *error << "Font face " << (cara ? cara : "") << " not found: " << fichero;
        return false;
    }
    // A positive height is the cell (ascent plus descent), as the system's fonts take it.
    FT_Size_RequestRec req{FT_SIZE_REQUEST_TYPE_CELL, 0, static_cast<FT_Long>(std::max(alto, 1)) << 6, 0, 0};
    // Sizes are in 1/64 pixel, so a cell of 20 pixels is requested as 1280. The new face is not
    // yet in face_, so a refusal must close it here.
    if (plat::FreeType().FT_Request_Size(f, &req) != 0) {
        plat::FreeType().FT_Done_Face(f);
        if (error) *error << "Font face " << (cara ? cara : "") << " has no size " << alto;
        return false;
    }
    face_ = f;
    // Both metrics are rounded up to whole pixels, and FreeType's descender is negative below the
    // baseline. For example 1180 gives 19 and -300 gives 5, a cell of 24.
    ascenso_ = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
    descenso_ = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
    return true;
}

TSizeIG TCaraGlyphsFT::Mide(char32_t c) {
    if (!face_) return TSizeIG(0, 0);
    FT_Face f = Cara(face_);
    const FT_UInt g = plat::FreeType().FT_Get_Char_Index(f, c);
    // Glyph index 0 means the face lacks the character.
    if (g == 0 || plat::FreeType().FT_Load_Glyph(f, g, FT_LOAD_DEFAULT) != 0) return TSizeIG(0, Alto_Celda());
    // Rounds the advance to the nearest pixel: 553/64 gives 9.
    return TSizeIG(static_cast<int32_t>((f->glyph->advance.x + 32) >> 6), Alto_Celda());
}

void TCaraGlyphsFT::Pinta(char32_t c, int x, int y, uint16_t color, uint16_t* pixels, int stride, int ancho,
                          int alto) {
    if (!face_ || !pixels) return;
    FT_Face f = Cara(face_);
    const FT_UInt g = plat::FreeType().FT_Get_Char_Index(f, c);
    if (g == 0 || plat::FreeType().FT_Load_Glyph(f, g, FT_LOAD_DEFAULT) != 0) return;
    if (plat::FreeType().FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& b = f->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.num_grays != 256) return;
    const int x0 = x + f->glyph->bitmap_left;
    // bitmap_top counts upward from the baseline, which lies ascenso_ rows below y. With y 10,
    // ascent 19 and bitmap_top 14 the first row is 15.
    const int y0 = y + ascenso_ - f->glyph->bitmap_top;
    for (unsigned j = 0; j < b.rows; ++j) {
        const int py = y0 + static_cast<int>(j);
        if (py < 0 || py >= alto) continue;
        // The pitch is signed, so the index is widened to a signed type before multiplying.
        const unsigned char* fila = b.buffer + static_cast<intptr_t>(j) * b.pitch;
        uint16_t* d = pixels + static_cast<intptr_t>(py) * stride;
        for (unsigned i = 0; i < b.width; ++i) {
            const int px = x0 + static_cast<int>(i);
            if (px < 0 || px >= ancho || fila[i] == 0) continue;
            d[px] = Interpola565(color, d[px], fila[i]);
        }
    }
}
