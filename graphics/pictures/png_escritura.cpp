#include "graphics/pictures/png_escritura.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"

bool Guarda_PNG(const TDibIG& dib, const char* nombre, DString* error) {
    const int w = dib.Width(), h = dib.AHeight();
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
    std::vector<png_byte> fila(size_t(w) * 3);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(nombre);
        if (error) *error = "Error writing the PNG file";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TColorIG c = dib.GetPixel(x, y);
            fila[size_t(x) * 3] = static_cast<png_byte>(c.Red());
            fila[size_t(x) * 3 + 1] = static_cast<png_byte>(c.Green());
            fila[size_t(x) * 3 + 2] = static_cast<png_byte>(c.Blue());
        }
        png_write_row(png, fila.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) {
        std::remove(nombre);
        if (error) *error = "Error writing the PNG file";
        return false;
    }
    return true;
}
