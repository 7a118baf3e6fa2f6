#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/cfont_writer/escritor_cfont.h"
#include "ui/engine/fonts/font_renderer_cfont.h"
#include "ui/engine/tests/fuentes_prueba.h"

namespace {

using TCFONT = TPDAUIEngineFontRendererCFONT;

std::vector<uint8_t> Lee(const std::string& f) {
    std::ifstream i(f, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(i), {});
}
void Escribe(const std::string& f, const std::vector<uint8_t>& b) {
    std::ofstream o(f, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class FuenteCFONT : public FuentesPrueba {
  protected:
    void SetUp() override {
        fichero = tmp.ruta + "/Prueba.cfont";
        const std::string r = tmp.Copia("DejaVuSans.ttf", "r.ttf"),
                          b = tmp.Copia("DejaVuSans-Bold.ttf", "b.ttf");
        ASSERT_TRUE(Escribe_CFONT_Prueba(r, b, {10, 12, 16}, fichero));
    }
    std::unique_ptr<TCFONT> Carga(const std::string& f) {
        return std::make_unique<TCFONT>(f.c_str(), tmp.ruta.c_str());
    }
    const TCFONT::Glyph& G(TCFONT& f, int altura, char16_t c, bool bold = false) {
        return f.BuscaRange(*f.FindHeight(altura), c, bold)->glyphs[c];
    }
    std::string fichero;
};

TEST_F(FuenteCFONT, AlturasAjusteYBusqueda) {
    auto f = Carga(fichero);
    ASSERT_TRUE(f->loaded);
    EXPECT_EQ(f->faceName, "Prueba");
    EXPECT_EQ(f->NumHeights(), 3);
    const struct {
        int pedido, ajustado, dibuja;
    } casos[] = {{14, 12, 16}, {9, 10, 10}, {20, 16, 16}, {12, 12, 12}};
    for (auto c : casos) {
        TPDAUIEngineFontSpec s = Spec("Prueba", c.pedido);
        f->SnapSize(s);
        EXPECT_EQ(s.size, c.ajustado) << c.pedido;
        EXPECT_EQ(f->FindHeight(c.pedido)->pixelHeight, c.dibuja) << c.pedido;
    }
    // Below the minimum drawable size nothing is snapped.
    TPDAUIEngineFontSpec s = Spec("Prueba", 2);
    f->SnapSize(s);
    EXPECT_EQ(s.size, 2);
    // The smallest height when even that does not fit, the largest when all fit.
    EXPECT_EQ(f->MeasureTextInRect(Spec("Prueba", 12), "Hello", TRectIG(0, 0, 3, 3), 0, -1), 10);
    EXPECT_EQ(f->MeasureTextInRect(Spec("Prueba", 12), "Hi", TRectIG(0, 0, 400, 100), 0, -1), 16);
    // Only the blocks used are inflated.
    auto g = Carga(fichero);
    const size_t antes = g->GetMemoryUsed();
    EXPECT_EQ(antes, 84u + 3 * 32 + 9 * 2072u);
    g->MeasureText(Spec("Prueba", 12), "a", 0, 0);
    EXPECT_EQ(g->GetMemoryUsed(), antes + size_t(g->FindHeight(12)->ranges[0]->unpackedSize));
}

TEST_F(FuenteCFONT, KerningMarcasYCajas) {
    auto f = Carga(fichero);
    const TPDAUIEngineFontSpec s = Spec("Prueba", 16);
    auto W = [&](const char* t) { return f->MeasureText(s, t, 0, 0).width; };
    const auto &A = G(*f, 16, 'A'), &V = G(*f, 16, 'V'), &T = G(*f, 16, 'T'), &P = G(*f, 16, '.');
    EXPECT_EQ(W("AV"), A.Avance() + V.Avance() - std::max(0, V.w / 4 - 1));
    EXPECT_EQ(W("T."), T.Avance() + P.Avance() - (P.w / 4 + 1));
    EXPECT_EQ(W("ab"), W("a") + W("b"));
    // A zero-advance mark takes no room; the same mark in bold has no block and widens by half the size.
    DString marca("a\xCC\x81");
    marca.SetCodepage(65001);
    EXPECT_EQ(f->MeasureText(s, marca, 0, 0).width, W("a"));
    EXPECT_EQ(f->MeasureText(Spec("Prueba", 16, true), marca, 0, 0).width,
              std::min(G(*f, 16, 'a', true).Avance() + 8, 1024));

    TLienzo l(60, 30);
    TRectIG r(0, 0, 60, 30);
    f->DrawText(l.dc, s, TColorIG(0, 0, 0), nullptr, marca, r, 0, -1);
    const TRectIG conmarca = l.Tinta();
    l.Limpia();
    r = TRectIG(0, 0, 60, 30);
    f->DrawText(l.dc, s, TColorIG(0, 0, 0), nullptr, "a", r, 0, -1);
    const TRectIG sola = l.Tinta();
    // The mark sits over the letter: higher ink, no wider text.
    EXPECT_LT(conmarca.top, sola.top);
    EXPECT_LE(conmarca.right, sola.right + 1);
    // The bold mark is a crossed box: its outline and diagonals in the text colour.
    l.Limpia();
    r = TRectIG(0, 0, 60, 30);
    f->DrawText(l.dc, Spec("Prueba", 16, true), TColorIG(255, 0, 0), nullptr, marca, r, 0, -1);
    const int x0 = 1 + G(*f, 16, 'a', true).Avance();
    EXPECT_EQ(l.P(x0, 0), 0xF800);
    EXPECT_EQ(l.P(x0 + 4, 8), 0xF800);  // where the diagonals cross
}

TEST_F(FuenteCFONT, OrientacionYSoloMedida) {
    auto f = Carga(fichero);
    TPDAUIEngineFontSpec s = Spec("Prueba", 12);
    const TSizeIG recto = f->MeasureText(s, "Hello", 0, 0);
    s.orientation = 90;
    EXPECT_EQ(f->MeasureText(s, "Hello", 0, 0), TSizeIG(recto.height, recto.width));
    TLienzo l(80, 80);
    // A tall, narrow element: the text is laid out along its height.
    TRectIG r(30, 0, 50, 80);
    f->DrawText(l.dc, s, TColorIG(0, 0, 0), nullptr, "Hello", r, 0, -1);
    const TRectIG t = l.Tinta();
    EXPECT_GT(t.bottom - t.top, 2 * (t.right - t.left));  // reads downwards
    EXPECT_GE(t.bottom - t.top, recto.width - 2);
    EXPECT_EQ(r, TRectIG(0, 30, 80, 50));  // turned about its centre, in place
    // Measuring only: the rectangle gets the text's extent and nothing is drawn.
    l.Limpia();
    s.orientation = 0;
    r = TRectIG(5, 5, 200, 100);
    f->DrawText(l.dc, s, TColorIG(0, 0, 0), nullptr, "Hello", r, kTextoSoloMide, -1);
    EXPECT_EQ(r, TRectIG(5, 5, 5 + recto.width, 5 + recto.height));
    EXPECT_EQ(l.Tintados(), 0);
}

TEST_F(FuenteCFONT, BloqueCorruptoSeDibujaComoCajasYSeReintenta) {
    const std::vector<uint8_t> bueno = Lee(fichero);
    auto f = Carga(fichero);
    ASSERT_TRUE(f->loaded);
    // Spoil the first block's packed image on disk, keeping its size.
    const TCFONT::Range& rg = *f->FindHeight(10)->ranges[0];
    std::vector<uint8_t> malo = bueno;
    for (int k = 0; k < rg.packedSize; ++k) malo[size_t(rg.offset + k)] ^= 0x5A;
    Escribe(fichero, malo);
    TLienzo l(40, 20);
    TRectIG r(0, 0, 40, 20);
    f->DrawText(l.dc, Spec("Prueba", 10), TColorIG(0, 0, 255), nullptr, "o", r, 0, -1);
    EXPECT_EQ(l.P(1, 0), 0x001F);  // the crossed box's corner
    EXPECT_EQ(l.P(1 + 5, 10), 0x001F);
    // Mended on disk, the next use inflates the block and draws the glyph.
    Escribe(fichero, bueno);
    l.Limpia();
    r = TRectIG(0, 0, 40, 20);
    f->DrawText(l.dc, Spec("Prueba", 10), TColorIG(0, 0, 255), nullptr, "o", r, 0, -1);
    EXPECT_NE(l.P(1, 0), 0x001F);
    EXPECT_GT(l.Tintados(), 5);
}

TEST_F(FuenteCFONT, FicherosHostilesNoSeCargan) {
    const std::vector<uint8_t> bueno = Lee(fichero);
    auto Con_I32 = [&](size_t pos, int32_t v) {
        std::vector<uint8_t> b = bueno;
        for (int k = 0; k < 4; ++k) b[pos + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
        return b;
    };
    // Offsets in the writer's layout: the height count after 6 bytes, then the first height and its
    // range count, then the first range with its 2048-byte glyph table and its two sizes.
    const size_t H = 6, R = 14, P = 18 + 4 + 1 + 2048, U = P + 4;
    const struct {
        const char* nombre;
        std::vector<uint8_t> bytes;
    } casos[] = {
        {"no trailer", std::vector<uint8_t>(bueno.begin(), bueno.end() - 8)},
        {"wrong trailer",
         [&] {
             auto b = bueno;
             b.back() = 'X';
             return b;
         }()},
        {"huge height count", Con_I32(H, 0x7FFFFFFF)},
        {"negative height count", Con_I32(H, -1)},
        {"huge range count", Con_I32(R, 100000000)},
        {"packed size beyond the file", Con_I32(P, 0x7FFFFF00)},
        {"unpacked size not whole rows", Con_I32(U, 256 * 3 + 1)},
        {"unpacked size far beyond any inflation", Con_I32(U, 0x7FFFFF00)},
        {"empty file", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribe(fichero, c.bytes);
        auto f = Carga(fichero);
        EXPECT_FALSE(f->loaded);
        EXPECT_EQ(f->NumHeights(), 0);
    }
    // The good file loads from the "base" folder beside the skin's folder when the skin lacks it.
    fs::create_directories(tmp.ruta + "/base");
    Escribe(tmp.ruta + "/base/Prueba.cfont", bueno);
    fs::create_directories(tmp.ruta + "/skin");
    EXPECT_TRUE(Carga(tmp.ruta + "/skin/Prueba.cfont")->loaded);
}

}  // namespace
