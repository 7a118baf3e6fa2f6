// A small RGB565 surface for the rasteriser tests: ASCII masks of what was drawn, and the frame
// written as a BMP into the build tree when a test fails, so that it can be looked at.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "graphics/raster/rasterizer_kvx.h"

// Writes RGB565 pixels as an uncompressed 24-bit BMP. The stride is in pixels and may exceed w. If
// the file cannot be opened it returns silently, so a failed dump adds no failure of its own.
inline void Guarda_BMP_565(const std::string& ruta, const uint16_t* px, int w, int h, int stride) {
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) return;
    // BMP rows are padded to a multiple of four bytes: w = 5 gives 15 bytes, stored as 16.
    const int fila = (w * 3 + 3) & ~3;
    const uint32_t tam = 54 + uint32_t(fila) * uint32_t(h);
    // Bytes go out low first, whatever the host's byte order.
    auto u16 = [&](uint16_t v) { std::fputc(v & 0xff, f), std::fputc(v >> 8, f); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
    std::fputc('B', f);
    std::fputc('M', f);
    // The negative height marks the rows as top to bottom, matching the loop below. Pixels start
    // at 54, after headers of 14 and 40 bytes.
    u32(tam), u32(0), u32(54), u32(40), u32(uint32_t(w)), u32(uint32_t(-h)), u16(1), u16(24), u32(0),
        u32(uint32_t(fila) * uint32_t(h)), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint16_t p = px[x + y * stride];
            // Each pixel is stored blue, green, red; white comes out as 248, 252, 248.
            std::fputc((p & 31) << 3, f);
            std::fputc(((p >> 5) & 63) << 2, f);
            std::fputc((p >> 11) << 3, f);
        }
        for (int k = w * 3; k < fila; ++k) std::fputc(0, f);
    }
    std::fclose(f);
}

// Gives each test a black 64 x 48 surface. The rasteriser draws straight into buf, so the helpers
// see its output at once, and buf must not be reallocated.
class RasterTest : public ::testing::Test {
protected:
    static constexpr int W = 64, H = 48;
    RasterTest() : buf(size_t(W) * H, 0) { r.Crea(W, H, 565, buf.data()); }

    void TearDown() override {
        if (!HasFailure()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ::mkdir(QUORV_TEST_OUT, 0755);
        std::string ruta = std::string(QUORV_TEST_OUT) + "/" + info->test_suite_name() + "_" + info->name() + ".bmp";
        // Parameterised names contain slashes, which would act as directories: A/B/0 becomes
        // A_B_0. The comparison spares the directory and the separator after it.
        for (char& c : ruta)
            if (c == '/' && &c > &ruta[std::string(QUORV_TEST_OUT).size()]) c = '_';
        Guarda_BMP_565(ruta, buf.data(), W, H, r.stride);
    }

    // Neither this nor Pon checks its coordinates.
    uint16_t P(int x, int y) const { return buf[size_t(x) + size_t(y) * size_t(r.stride)]; }
    void Pon(int x, int y, uint16_t v) { buf[size_t(x) + size_t(y) * size_t(r.stride)] = v; }
    void Llena(uint16_t v) { std::fill(buf.begin(), buf.end(), v); }

    // Rows y0..y1 and columns x0..x1 (inclusive): '#' where the pixel differs from 'fondo'.
    std::string Mascara(int x0, int y0, int x1, int y1, uint16_t fondo = 0) const {
        std::string s;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) s += P(x, y) != fondo ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    int Cuenta(uint16_t fondo = 0) const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += P(x, y) != fondo;
        return n;
    }
    int Cuenta_Columna(int x, uint16_t fondo = 0) const {
        int n = 0;
        for (int y = 0; y < H; ++y) n += P(x, y) != fondo;
        return n;
    }
    int Cuenta_Fila(int y, uint16_t fondo = 0) const {
        int n = 0;
        for (int x = 0; x < W; ++x) n += P(x, y) != fondo;
        return n;
    }

    // Declared before r, so it exists when r is attached and is destroyed after it.
    std::vector<uint16_t> buf;
    TRasterizerKVX16s r;
};

// Ends each row with a line feed, as Mascara does, so the two strings compare directly.
inline std::string Lineas(std::initializer_list<const char*> filas) {
    std::string s;
    for (const char* f : filas) (s += f) += '\n';
    return s;
}
