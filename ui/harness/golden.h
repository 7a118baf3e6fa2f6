// Frames against golden pictures: RGB565 frames read from and written to 8-bit RGB PNG files, and
// the exact comparison of a frame with its golden picture. A golden is made only on purpose: with
// QUORV_GOLDEN_NUEVO set the frame is written as the golden instead of compared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry/rect_ig.h"

inline uint16_t Rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Reads an 8-bit RGB PNG into RGB565; false when it cannot be read.
bool Lee_PNG_565(const std::string& fichero, std::vector<uint16_t>& px, int& w, int& h);
bool Escribe_PNG_565(const std::string& fichero, const std::vector<uint16_t>& px, int w, int h);

struct TResultadoGolden {
    bool ok = false;
    bool escrito = false;  // the golden was written (QUORV_GOLDEN_NUEVO)
    int diferentes = 0;
    TRectIG caja{0, 0, 0, 0};  // bounding box of the differing pixels, right and bottom exclusive
    std::string mensaje;
};

// The frame against the golden PNG at that path, pixel for pixel, leaving out only the named
// rectangles. A missing golden fails; on a difference the frame is written beside the golden as
// NAME.fail.png and the message names both files, the count and the bounding box.
TResultadoGolden Compara_Golden(const std::vector<uint16_t>& px, int w, int h, const std::string& golden,
                                const std::vector<TRectIG>& excluidos = {});
// NAME.png -> NAME.fail.png.
std::string Ruta_Fallo(const std::string& golden);
