// Glyph-atlas files: an atlas read by name for bitmap use, its glyphs measured, and every glyph
// copied onto a small 16-bit surface through the rasteriser, turned and placed as map labels are.
#include <string>
#include <vector>

#include "base/numeric/matrices.h"
#include "fuzz/fuzz_comun.h"
#include "graphics/dc/idc.h"
#include "graphics/fonts/font_glf.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace {

class TColocacionFuzz : public TColocacionGLF {
  public:
    explicit TColocacionFuzz(int paso) : paso_(paso) {}
    bool Coloca(const TRectIG&, const TRectIG&, TMatriz3& m) override {
        m.Traslacion(vector2D::XY(paso_ % 50, paso_ % 30));
        return true;
    }

  private:
    int paso_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ruta = fuzz::Escribe("f.glf", data, size);
    TFontGLF f;
    DString error;
    if (f.Lee_Fichero(ruta.c_str(), &error, false)) {
        std::string texto;
        for (int c = f.Primero(); c <= f.Ultimo() && texto.size() < 64; ++c)
            if (c > 0 && c < 256) texto += static_cast<char>(c);
        (void)f.Ancho_Texto(texto.c_str());
        constexpr int W = 64, H = 48;
        std::vector<uint16_t> pixeles(static_cast<size_t>(W) * H, 0x07E0);
        TRasterizerKVX16s r;
        r.Crea(W, H, 565, pixeles.data());
        IDC dc;
        dc.BeginPaintRasterizer(&r);
        TMapaColoresGLF mapa{TColorIG(0, 0, 255)};
        int paso = 0;
        for (int c = f.Primero(); c <= f.Ultimo() && paso < 300; ++c, ++paso) {
            (void)f.Tamany_Char(c);
            TPointIG o;
            (void)f.Origen_Char(c, o);
            TColocacionFuzz sitio(paso);
            f.Pinta_Char(c, (paso & 1) ? &mapa : nullptr, &sitio, 0, dc);
        }
    }
    fuzz::Vacia();
    return 0;
}
