/*
 * Converts RGB565 frames to and from PNG files with libpng's simplified interface and compares a
 * frame with its stored picture. Compara_Golden either writes the picture, when the environment
 * variable is set, or reads it back, checks the size and then each pixel. A failed comparison
 * leaves the frame in the file named by Ruta_Fallo, and a later pass removes it. The comparison
 * can be exact because a 565 value survives the trip through 8 bits unchanged.
 */
#include "ui/harness/golden.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

// The outputs are touched only once the whole picture has been read, so a failure leaves the
// caller's values as they were.
bool Lee_PNG_565(const std::string& fichero, std::vector<uint16_t>& px, int& w, int& h) {
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, fichero.c_str())) return false;
    // Set between the two calls: the first fills in the file's own format, and this asks for
    // conversion to 8-bit RGB. The buffer size below depends on it.
    im.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, rgb.data(), 0, nullptr)) return false;
    w = static_cast<int>(im.width);
    h = static_cast<int>(im.height);
    px.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = Rgb565(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return true;
}

// Refuses an empty frame, or one whose pixel count does not match its size, before touching the
// file.
bool Escribe_PNG_565(const std::string& fichero, const std::vector<uint16_t>& px, int w, int h) {
    if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h)) return false;
    std::vector<png_byte> rgb(px.size() * 3);
    for (size_t i = 0; i < px.size(); ++i) {
        const uint16_t v = px[i];
        // Stretches 5 or 6 bits to the full 0 to 255 range. Rgb565 undoes it exactly: red 17
        // becomes 139, and 139 >> 3 is 17 again.
        rgb[i * 3] = static_cast<png_byte>(((v >> 11) & 31) * 255 / 31);
        rgb[i * 3 + 1] = static_cast<png_byte>(((v >> 5) & 63) * 255 / 63);
        rgb[i * 3 + 2] = static_cast<png_byte>((v & 31) * 255 / 31);
    }
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    im.width = static_cast<png_uint_32>(w);
    im.height = static_cast<png_uint_32>(h);
    im.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&im, fichero.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::string Ruta_Fallo(const std::string& golden) {
    const std::string ext = ".png";
    // The length test comes first because the subtraction would wrap on a path shorter than the
    // extension.
    if (golden.size() >= ext.size() && golden.compare(golden.size() - ext.size(), ext.size(), ext) == 0)
        return golden.substr(0, golden.size() - ext.size()) + ".fail.png";
    return golden + ".fail.png";
}

// The frame must hold w times h pixels; the loop below indexes it without checking.
TResultadoGolden Compara_Golden(const std::vector<uint16_t>& px, int w, int h, const std::string& golden,
                                const std::vector<TRectIG>& excluidos) {
    TResultadoGolden r;
    // Any value counts, even an empty one. An existing golden is overwritten, the excluded
    // rectangles play no part, and ok only says that the file was written.
    if (std::getenv("QUORV_GOLDEN_NUEVO")) {
        r.ok = r.escrito = Escribe_PNG_565(golden, px, w, h);
        r.mensaje = r.ok ? "golden written: " + golden : "cannot write the golden " + golden;
        return r;
    }
    const std::string fallo = Ruta_Fallo(golden);
    std::vector<uint16_t> g;
    int gw = 0, gh = 0;
    if (!Lee_PNG_565(golden, g, gw, gh)) {
        r.mensaje = "missing golden " + golden + " (make it with QUORV_GOLDEN_NUEVO=1)";
        return r;
    }
    // With different sizes no pixels are compared, so the count stays 0 and the box empty: callers
    // must test ok, not the count.
    if (gw != w || gh != h) {
        Escribe_PNG_565(fallo, px, w, h);
        r.mensaje = "frame " + std::to_string(w) + "x" + std::to_string(h) + " against golden " + std::to_string(gw) +
                    "x" + std::to_string(gh) + ": " + golden + ", frame in " + fallo;
        return r;
    }
    auto fuera = [&](int x, int y) {
        for (const TRectIG& e : excluidos)
            if (x >= e.left && x < e.right && y >= e.top && y < e.bottom) return false;
        return true;
    };
    // The box starts inside out so that the first differing pixel sets all four sides.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (px[i] == g[i] || !fuera(x, y)) continue;
            ++r.diferentes;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (r.diferentes == 0) {
        // Removes the frame left by an earlier failure, so that a fail file does not outlive it.
        std::remove(fallo.c_str());
        r.ok = true;
        return r;
    }
    // One is added because right and bottom are exclusive: a single pixel at (3, 5) gives (3,
    // 5)-(4, 6).
    r.caja = TRectIG(x0, y0, x1 + 1, y1 + 1);
    Escribe_PNG_565(fallo, px, w, h);
    r.mensaje = std::to_string(r.diferentes) + " pixels differ in (" + std::to_string(x0) + ", " + std::to_string(y0) +
                ")-(" + std::to_string(x1 + 1) + ", " + std::to_string(y1 + 1) + ") between the golden " + golden +
                " and the frame " + fallo;
    return r;
}
