// What the font tests share: a temporary folder holding copies of the DejaVu faces, a white RGB565
// canvas drawn through the rasteriser, and the manager with the skin settings reset around each case.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "ui/engine/fonts/font_manager.h"
#include "ui/engine/skin/skin_settings.h"

namespace fs = std::filesystem;

inline bool operator==(const TSizeIG& a, const TSizeIG& b) {
    return a.width == b.width && a.height == b.height;
}
inline std::ostream& operator<<(std::ostream& o, const TSizeIG& s) {
    return o << s.width << "x" << s.height;
}

// The DejaVu faces the tests copy: from fonts-dejavu-core and fonts-dejavu-extra.
inline const char* const kCarpetaDejaVu = "/usr/share/fonts/truetype/dejavu/";

class TCarpetaTemporal {
  public:
    TCarpetaTemporal() {
        std::string plantilla = (fs::temp_directory_path() / "quorvfuentesXXXXXX").string();
        if (mkdtemp(plantilla.data())) ruta = plantilla;
    }
    ~TCarpetaTemporal() {
        std::error_code e;
        if (!ruta.empty()) fs::remove_all(ruta, e);
    }
    // Copies a DejaVu face in under another name; fails the test when the package is missing.
    std::string Copia(const char* dejavu, const std::string& como) {
        const std::string destino = ruta + "/" + como;
        std::error_code e;
        fs::create_directories(fs::path(destino).parent_path(), e);
        fs::copy_file(std::string(kCarpetaDejaVu) + dejavu, destino, fs::copy_options::overwrite_existing, e);
        EXPECT_FALSE(e) << "the DejaVu font " << dejavu
                        << " is missing (fonts-dejavu-core, fonts-dejavu-extra)";
        return destino;
    }
    std::string ruta;
};

// A white canvas of RGB565 pixels painted through the rasteriser.
class TLienzo {
  public:
    TLienzo(int w, int h) : w_(w), h_(h) {
        EXPECT_TRUE(dib.Crea(w, h));
        dc.BeginPaint(dib);
        Limpia();
    }
    ~TLienzo() { dc.EndPaint(); }
    void Limpia() {
        dc.SetBrush(TColoresIG::F_White());
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.Rectangle(TRectIG(0, 0, w_, h_));
    }
    uint16_t P(int x, int y) {
        return reinterpret_cast<const uint16_t*>(dib.GetBits())[y * (dib.LineSizeBytes() / 2) + x];
    }
    std::vector<uint16_t> Pixeles() {
        std::vector<uint16_t> v;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) v.push_back(P(x, y));
        return v;
    }
    // The box around every pixel that is not white; empty (left > right) when none.
    TRectIG Tinta() {
        TRectIG r(w_, h_, -1, -1);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (P(x, y) != 0xFFFF) {
                    r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x), r.bottom = std::max(r.bottom, y);
                }
        return r;
    }
    int Tintados() {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += P(x, y) != 0xFFFF;
        return n;
    }
    int w_, h_;
    TDibIGrasterizable dib;
    IDC dc;
};

class FuentesPrueba : public ::testing::Test {
  protected:
    FuentesPrueba() { ResetPDAUIEngineSkinSettings(); }
    ~FuentesPrueba() override { ResetPDAUIEngineSkinSettings(); }
    TPDAUIEngineFontSpec Spec(const char* cara, int tam, bool negrita = false) {
        TPDAUIEngineFontSpec s;
        s.faceName = cara;
        s.size = tam;
        s.bold = negrita;
        return s;
    }
    TCarpetaTemporal tmp;
    TPDAUIEngineFontManager fm;
};
