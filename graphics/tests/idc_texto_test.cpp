// Text of the drawing context: the main program's callbacks (recorded), the label list, the
// device context's FreeType text, and the size estimate of the character tables.
#include <string>
#include <vector>

#include "graphics/tests/idc_prueba.h"

namespace {

struct TLlamada {
    std::string texto;
    TRectIG rect;
    int formato, tam, angulo, longitud;
    bool fondo;
};

struct TRegistro {
    std::vector<TLlamada> dibujos;
    std::vector<std::string> cambios;
    bool acepta = true;
    int ancho = 10;  // width per character the stand-in measures; negative declines
};

TRegistro* g_reg = nullptr;

bool Dibuja(void* u, IDC&, TColorIG, const TColorIG* fondo, const DString& t, TRectIG& r, int formato, int tam,
            int angulo, int longitud, const DString&) {
    auto* reg = static_cast<TRegistro*>(u);
    reg->dibujos.push_back({t.c_str(), r, formato, tam, angulo, longitud, fondo != nullptr});
    if (formato & 0x400) r.bottom = r.top + 99;
    return reg->acepta;
}

TSizeIG Mide(void* u, const DString& t, int longitud, int, int) {
    auto* reg = static_cast<TRegistro*>(u);
    if (reg->ancho < 0) return TSizeIG(-1, 0);
    (void)t;
    return TSizeIG(reg->ancho * longitud, 12);
}

int Cambia(void* u, int, const DString& cara, int tam, bool negrita, int angulo) {
    static_cast<TRegistro*>(u)->cambios.push_back(std::string(cara.c_str()) + "/" + std::to_string(tam) + "/" +
                                                   (negrita ? "b" : "n") + "/" + std::to_string(angulo));
    return 0;
}

class TextoCallbacks : public ::testing::Test {
protected:
    void SetUp() override {
        g_reg = &reg;
        IDC::SetFontFunctionCallbacks(Dibuja, Mide, Cambia, &reg);
        l = std::make_unique<Lienzo_IDC>(Fondo::Contexto);
    }
    void TearDown() override {
        l.reset();
        IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr);
        g_reg = nullptr;
    }
    TRegistro reg;
    std::unique_ptr<Lienzo_IDC> l;
};

}  // namespace

TEST_F(TextoCallbacks, EtiquetasQueChocanNoSeDibujan) {
    IDC& dc = l->dc;
    dc.TextOut(10, 10, "abc", 0);  // 30 x 12: (10, 10, 40, 22)
    dc.TextOut(10, 10, "abc", 0);
    EXPECT_EQ(reg.dibujos.size(), 1u);
    dc.TextOut(40, 30, "x", 0);  // starts on the right edge: touching collides? only in both axes
    EXPECT_EQ(reg.dibujos.size(), 2u);
    dc.TextOut(40, 22, "x", 0);  // touches the corner (40, 22)
    EXPECT_EQ(reg.dibujos.size(), 2u);
    dc.TextOut(41, 10, "x", 0);  // one pixel beyond the right edge
    EXPECT_EQ(reg.dibujos.size(), 3u);
    dc.TextOut(0, 60, "", 0);
    EXPECT_EQ(reg.dibujos.size(), 3u);
    dc.ClearLabels();
    dc.TextOut(10, 10, "abc", 0);
    EXPECT_EQ(reg.dibujos.size(), 4u);
    dc.BeginPaint(dc.Obten_hdc());
    dc.TextOut(10, 10, "abc", 0);
    EXPECT_EQ(reg.dibujos.size(), 5u);
    dc.EndPaint();
}

TEST_F(TextoCallbacks, ListaLlenaYCallbackQueAcepta) {
    IDC& dc = l->dc;
    reg.ancho = 1;
    for (int i = 0; i < 5001; ++i) dc.etiquetas.push_back(TRectIG(-100 - 3 * i, -100, -99 - 3 * i, -99));
    dc.TextOut(10, 10, "a", 0);
    EXPECT_TRUE(reg.dibujos.empty());
    dc.ClearLabels();
    dc.TextOut(10, 10, "a", 0);
    ASSERT_EQ(reg.dibujos.size(), 1u);
    EXPECT_EQ(dc.etiquetas.size(), 1u);  // accepted by the callback, the label stays
}

TEST_F(TextoCallbacks, AlineacionYGiroDelRectanguloDelCallback) {
    IDC& dc = l->dc;
    dc.SetTextAlign(6);
    dc.TextOut(50, 10, "abcd", 0);  // 40 x 12
    ASSERT_EQ(reg.dibujos.size(), 1u);
    EXPECT_EQ(reg.dibujos[0].rect.left, 30);
    EXPECT_EQ(reg.dibujos[0].rect.right, 70);
    dc.SetTextAlign(2);
    dc.TextOut(50, 30, "abcd", 0);
    EXPECT_EQ(reg.dibujos[1].rect.left, 10);
    dc.SetTextAlign(0);
    LOGFONTW lf;
    lf.lfHeight = 15;
    lf.lfOrientation = 900;
    Pon_Cara_Font(lf, "Verdana");
    dc.SetFont(lf, false);
    ASSERT_FALSE(reg.cambios.empty());
    EXPECT_EQ(reg.cambios.back(), "Verdana/15/n/-90");
    dc.TextOut(20, 60, "ab", 0);  // 20 x 12, turned upward about its top-left corner
    const TRectIG& r = reg.dibujos.back().rect;
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 32);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_EQ(reg.dibujos.back().angulo, -90);
    EXPECT_EQ(reg.dibujos.back().tam, 15);
    dc.RestoreAll();
}

TEST_F(TextoCallbacks, DrawTextYMedidasQueDeclinan) {
    IDC& dc = l->dc;
    TRectIG r(0, 0, 100, 0);
    dc.DrawTextA("hola", r, 0x400, 0);
    EXPECT_EQ(r.bottom, 99);  // the callback's rectangle comes back
    ASSERT_EQ(reg.dibujos.size(), 1u);
    EXPECT_EQ(reg.dibujos[0].longitud, -1);
    EXPECT_EQ(reg.dibujos[0].formato, 0x400);
    EXPECT_EQ(dc.GetTextExtent("abc", -1, 0).width, 30);
    reg.ancho = -1;  // declines: the device context measures with its font
    dc.SetFont("Arial", -14, 0, 0, 0, 400, false, false, 0);
    const TSizeIG t = dc.GetTextExtent("abc", -1, 0);
    EXPECT_GT(t.width, 0);
    EXPECT_GT(t.height, 0);
    dc.RestoreAll();
}

TEST(TextoFreeType, DibujaMideYCalculaRectangulo) {
    IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr);
    for (Fondo f : {Fondo::Contexto, Fondo::Rasterizer}) {
        Lienzo_IDC l(f);
        IDC& dc = l.dc;
        dc.SetFont("Arial", -16, 0, 0, 0, 400, false, false, 0);
        dc.SetTextColor(TColorIG(0u));
        const TSizeIG t = dc.GetTextExtent("Camino", -1, 0);
        ASSERT_GT(t.width, 0);
        dc.TextOut(5, 5, "Camino", 0);
        EXPECT_GT(l.Tintados(TRectIG(5, 5, 5 + t.width, 5 + t.height)), 10) << Nombre_Fondo(f);
        EXPECT_EQ(l.Tintados(TRectIG(5 + t.width + 2, 0, Lienzo_IDC::W, 5 + t.height)), 0);
        EXPECT_EQ(dc.etiquetas.size(), 1u);
        TRectIG r(0, 40, 200, 40);
        dc.DrawTextA("Camino", r, 0x400, 0);
        EXPECT_EQ(r.right, t.width);
        EXPECT_EQ(r.bottom - r.top, t.height);
        dc.RestoreAll();
    }
}

TEST(TextoRapido, TablasDeCaracteres) {
    IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr);
    const TSizeIG a = IDC::GetTextExtentFast("A", 14, 0, 1.0f);
    const TSizeIG* t = IDC::defaultFontCharSizesArial14px;
    constexpr int A = 'A';
    EXPECT_EQ(t[0].width, 14);
    EXPECT_EQ(t[255].width, 28);
    EXPECT_EQ(a.width, t[A].width);
    EXPECT_EQ(a.height, t[A].height);
    // Height 21 weighs both tables half and half.
    const TSizeIG m = IDC::GetTextExtentFast("A", 21, 0, 1.0f);
    EXPECT_EQ(m.width, static_cast<int>((t[A].width * 50 + t[255 + A].width * 50) * 0.01f + 1.0f));
    // Two characters, a line feed and two more: two lines high.
    const TSizeIG dos = IDC::GetTextExtentFast("ab\ncd", 10, 0, 1.0f);
    EXPECT_EQ(dos.height, 11 + 10);  // the line feed moves down by the height plus the scale
    // A wrap width narrower than the text wraps it.
    const TSizeIG w = IDC::GetTextExtentFast("abcdef", 10, 15, 1.0f);
    EXPECT_GT(w.height, 10);
}
