/*
 * Turns TrueType outlines into grey glyph sheets and packs them as one binary font.
 * Escribe_CFONT_Prueba drives the work: for each height it has Rango_Desde_TTF fill three blocks,
 * then hands the collected heights to Serializa_CFONT and writes the returned bytes in one call. A
 * block that fails ends the run before the output file is opened, so an existing file is then left
 * as it was. The functions share no global state.
 */
#include "tools/cfont_writer/escritor_cfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

void I32(std::vector<uint8_t>& o, int32_t v) {
    // Lowest byte first through unsigned shifts, so the layout does not depend on the host's byte
    // order.
    for (int k = 0; k < 4; ++k) o.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}
void I16(std::vector<uint8_t>& o, int16_t v) {
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
}

}  // namespace

bool Rango_Desde_TTF(const std::string& ttf, int altura, int32_t primero, bool negrita,
                     const std::vector<char16_t>& codigos, TRangoCFONT& r) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    FT_Face face = nullptr;
    bool ok =
        FT_New_Face(lib, ttf.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, FT_UInt(altura)) == 0;
    // The block is reset even when the font failed to open, so a caller may reuse one object for
    // several calls.
    r = TRangoCFONT();
    r.primero = primero;
    r.negrita = negrita;
    if (ok) {
        const int asc = static_cast<int>(face->size->metrics.ascender / 64);
        int cx = 0, cy = 0;
        // Cells are one line taller than the pixel height: at height 12 a sheet row takes 13
        // lines, and two rows make 26 * 256 = 6656 bytes.
        const int alto_celda = altura + 1;
        auto Fila = [&](int y) {
            if (size_t(y + alto_celda) * 256 > r.imagen.size())
                r.imagen.resize(size_t(y + alto_celda) * 256, 255);
        };
        // Gives the sheet its first row up front, so a block with no rendered glyph still has an
        // image.
        Fila(0);
        for (char16_t c : codigos) {
            if (c < primero || c > primero + 255 || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& b = g->bitmap;
            const int w = std::min<int>(int(b.width), 120);
            // A glyph takes its ink plus a blank column on either side: with cx 250 and w 7, 259
            // exceeds 256 and a new row starts.
            if (cx + w + 2 > 256) {
                cx = 0;
                cy += alto_celda;
                Fila(cy);
            }
            TGlifoCFONT& gl = r.glifos[c - primero];
            gl.x = int16_t(cx);
            gl.y = int16_t(cy);
            gl.w = int8_t(w);
            gl.h = int8_t(altura);
            gl.a = int8_t(g->bitmap_left - 1);
            // a, w and b add up to the advance: w 7, bitmap_left 1 and advance 9 give a 0 and b 2.
            gl.b = int8_t(int(g->advance.x / 64) - w - gl.a);
            const int top = asc - g->bitmap_top;
            for (int y = 0; y < int(b.rows); ++y) {
                const int fy = top + y;
                // Ink outside the cell's lines is dropped, which keeps it out of the neighbouring
                // rows.
                if (fy < 0 || fy > altura) continue;
                for (int x = 0; x < w; ++x)
                    r.imagen[size_t(cy + fy) * 256 + size_t(cx + 1 + x)] =
                        uint8_t(255 - b.buffer[y * b.pitch + x]);
            }
            cx += w + 2;
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ok;
}

std::vector<uint8_t> Serializa_CFONT(const std::vector<TAlturaCFONT>& alturas, bool final) {
    std::vector<uint8_t> o = {'C', 'F', 'O', 'N', 'T', 1};
    I32(o, int32_t(alturas.size()));
    for (const TAlturaCFONT& h : alturas) {
        I32(o, h.altura);
        I32(o, int32_t(h.rangos.size()));
        for (const TRangoCFONT& r : h.rangos) {
            I32(o, r.primero);
            o.push_back(r.negrita ? 1 : 0);
            for (const TGlifoCFONT& g : r.glifos) {
                I16(o, g.x);
                I16(o, g.y);
                for (int8_t v : {g.w, g.h, g.a, g.b}) o.push_back(static_cast<uint8_t>(v));
            }
            // n starts as the worst-case size and compress2 replaces it with the real one, so just
            // that part of z is copied.
            uLongf n = compressBound(uLong(r.imagen.size()));
            std::vector<uint8_t> z(n);
            compress2(z.data(), &n, r.imagen.data(), uLong(r.imagen.size()), 9);
            I32(o, int32_t(n));
            I32(o, int32_t(r.imagen.size()));
            o.insert(o.end(), z.begin(), z.begin() + long(n));
        }
    }
    if (final)
        for (char c : std::string("CFONTEND")) o.push_back(uint8_t(c));
    return o;
}

bool Escribe_CFONT_Prueba(const std::string& regular, const std::string& negrita,
                          const std::vector<int>& alturas, const std::string& destino) {
    std::vector<char16_t> latin, marcas;
    for (char16_t c = 32; c < 256; ++c)
        if (c < 127 || c >= 160) latin.push_back(c);
    for (char16_t c = 0x300; c < 0x370; ++c) marcas.push_back(c);
    std::vector<TAlturaCFONT> hs;
    for (int a : alturas) {
        TAlturaCFONT h;
        h.altura = a;
        TRangoCFONT r;
        if (!Rango_Desde_TTF(regular, a, 0, false, latin, r)) return false;
        h.rangos.push_back(r);
        if (!Rango_Desde_TTF(negrita, a, 0, true, latin, r)) return false;
        h.rangos.push_back(r);
        if (!Rango_Desde_TTF(regular, a, 0x300, false, marcas, r)) return false;
        h.rangos.push_back(r);
        hs.push_back(std::move(h));
    }
    const std::vector<uint8_t> b = Serializa_CFONT(hs);
    FILE* f = std::fopen(destino.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose comes first so that the file is closed even after a short write; a failed final flush
    // also counts as failure.
    return std::fclose(f) == 0 && ok;
}
