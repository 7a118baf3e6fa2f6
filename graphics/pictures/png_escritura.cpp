/*
 * Writes 8-bit RGB or RGBA PNG files through libpng, one row at a time. Escribe_PNG_Filas asks a
 * callback for each row from the top down, so the whole picture need not exist in PNG layout;
 * Guarda_PNG supplies rows converted from a bitmap's pixels. Failures return false, and a file
 * that was begun is removed.
 */
#include "graphics/pictures/png_escritura.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"

bool Escribe_PNG_Filas(const char* nombre, int w, int h, bool alfa, const std::function<const uint8_t*(int)>& fila,
                       DString* error) {
    if (w <= 0 || h <= 0) {
        if (error) *error = "Empty picture";
        return false;
    }
    FILE* f = std::fopen(nombre, "wb");
    if (!f) {
        if (error) *error = DString("Cannot create ") + nombre;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any png call below
    // also ends in this branch.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(nombre);
        if (error) *error = "Error writing the PNG file";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 alfa ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(fila(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show only here.
    if (std::fclose(f) != 0) {
        std::remove(nombre);
        if (error) *error = "Error writing the PNG file";
        return false;
    }
    return true;
}

bool Guarda_PNG(const TDibIG& dib, const char* nombre, DString* error) {
    const int w = dib.Width();
    // A negative width must not be converted to size_t; the writer then refuses the empty picture
    // before it creates a file.
    std::vector<uint8_t> fila(size_t(w > 0 ? w : 0) * 3);
    return Escribe_PNG_Filas(
        nombre, w, dib.AHeight(), false,
        [&](int y) {
            for (int x = 0; x < w; ++x) {
                TColorIG c = dib.GetPixel(x, y);
                fila[size_t(x) * 3] = static_cast<uint8_t>(c.Red());
                fila[size_t(x) * 3 + 1] = static_cast<uint8_t>(c.Green());
                fila[size_t(x) * 3 + 2] = static_cast<uint8_t>(c.Blue());
            }
            // The same buffer serves every row: its contents hold only until the next call.
            return fila.data();
        },
        error);
}
