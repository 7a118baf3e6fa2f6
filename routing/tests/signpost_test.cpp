// The signpost painter on a 32-bit surface with the DejaVu faces: the layout of items and lines,
// the boxes' colours, the translucent plate, the pictograms and the lane pictures.
#include <gtest/gtest.h>

#include <memory>

#include "base/base_inicio.h"
#include "base/files/zip_utils.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "platform/draw/dibujo.h"
#include "platform/draw/objetos.h"
#include "routing/guidance/carriles.h"
#include "routing/guidance/signpost.h"
#include "routing/tests/sonido_prueba.h"

namespace {

// A 24-bit BMP of one colour inside a magenta border (the colour the loader keys out).
std::string BMP(int w, int h, uint32_t rgb) {
    const int fila = (w * 3 + 3) & ~3;
    std::string b = "BM";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    le32(54 + fila * h);
    le32(0);
    le32(54);
    le32(40);
    le32(w);
    le32(h);
    le16(1);
    le16(24);
    for (int i = 0; i < 6; ++i) le32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0xFF00FFu : rgb;
            b += static_cast<char>(c & 0xFF);
            b += static_cast<char>((c >> 8) & 0xFF);
            b += static_cast<char>((c >> 16) & 0xFF);
        }
        b.append(fila - w * 3, '\0');
    }
    return b;
}

// A painter that ends the paint before it goes, as the program's paint cycle does: the context holds
// the painter's font until then, and a font still selected into a context is not deleted.
struct Pintor : TSignPostPaint {
    explicit Pintor(IDC& d) : dc(d) {}
    ~Pintor() { dc.RestoreAll(); }
    IDC& dc;
};

class Signpost : public SonidoPrueba {
  protected:
    static constexpr int W = 400, H = 120;
    void SetUp() override {
        SonidoPrueba::SetUp();
        ASSERT_TRUE(plat::Crea_Carpeta(Ruta("symbols").c_str()));
        // The pictogram has a border of another colour so that keying out the corner spares its middle.
        prueba_sonido::Escribe(Ruta("symbols/signposttest.bmp"), BMP(20, 20, 0x0000FF));
        // The zip back-end reads the lane pack's members, as at the program's start.
        Base_Inicia();
        Crea_DibCache();
        Reinicia_Carriles();
        plat::TInfoDib info;
        info.cab.ancho = W;
        info.cab.alto = -H;
        info.cab.bits = 32;
        void* px = nullptr;
        sup = plat::Superficie_Crea_Seccion(nullptr, info, 0, &px);
        mdc = plat::Contexto_Crea_Compatible(nullptr);
        antes = plat::Contexto_Selecciona(mdc, sup);
        dc.BeginPaint(mdc);
        dc.SetViewSize(W, H);
        dc.SetBrush(TColoresIG::F_Black());
        dc.SetPen(TColoresIG::F_Black(), 1, 0);
        dc.Rectangle(TRectIG(0, 0, W, H));
    }
    void TearDown() override {
        dc.EndPaint();
        plat::Contexto_Selecciona(mdc, antes);
        plat::Contexto_Borra(mdc);
        plat::Superficie_Borra(sup);
        Libera_DibCache();
        Reinicia_Carriles();
        SonidoPrueba::TearDown();
    }
    uint32_t P(int x, int y) { return dc.GetPixel(TPointIG(x, y)).Palabra() & 0xFFFFFFu; }
    IDC dc;
    plat::TSuperficie* sup = nullptr;
    plat::TSuperficie* antes = nullptr;
    plat::TContexto* mdc = nullptr;
};

TEST_F(Signpost, ItemsMakeLinesAndTheHashStartsOneAsPlainText) {
    Pintor s(dc);
    s.NewSignPost(dc, DString("4A1~6test#Bxyz"), nullptr, 14, 0, TColoresIG::F_White(), 0, 2);
    EXPECT_EQ(s.Num_Items(), 3);
    EXPECT_EQ(s.Num_Lineas(), 2);
    const TSizeIG t = s.Size();
    TFontIG f;
    f.Create("Arial", 14, 1, false, 1.0f, false);
    dc.SetFont(f);
    const int prefijo = dc.GetTextExtent("_???_A1", -1, 0).width;
    const int tercero = dc.GetTextExtent("Bxyz", -1, 0).width;
    EXPECT_EQ(t.width, std::max(prefijo + 11 + 16 + 8, tercero + 11));
    EXPECT_EQ(t.height, 16 + 2 + 14);
    s.Pinta(dc, TPointIG(10, 10), false, false, 0, 0, TColoresIG::F_White(), 0, 2);
    // The pictogram after the first text: blue in its middle.
    const int px = 10 + prefijo + 11;
    EXPECT_EQ(P(px + 8, 10 + 8), 0xFF0000u);
    // "#Bxyz" is plain text on the transparent background, not a dark green box.
    int verdes = 0, blancos = 0;
    for (int y = 28; y < 28 + 14; ++y)
        for (int x = 10; x < 10 + tercero; ++x) {
            verdes += P(x, y) == (TColoresIG::F_DarkGreen().Palabra() & 0xFFFFFF);
            blancos += P(x, y) == 0xFFFFFFu;
        }
    EXPECT_EQ(verdes, 0);
    EXPECT_GT(blancos, 5);
    // The same text and icon again change nothing, whatever the other arguments.
    s.NewSignPost(dc, DString("4A1~6test#Bxyz"), nullptr, 40, 1, TColoresIG::F_Black(), 1, 9);
    EXPECT_EQ(s.Size().width, t.width);
    EXPECT_EQ(s.Size().height, t.height);
}

TEST_F(Signpost, BoxesTakeTheirColoursAndThePlateIsTranslucent) {
    struct Caso {
        const char* texto;
        uint32_t fondo;
    } casos[] = {{"Babc", TColoresIG::F_DarkGreen().Palabra()}, {"Cabc", TColoresIG::F_LtBlue().Palabra()},
                 {"Dabc", TColoresIG::F_LtRed().Palabra()},     {"Eabc", TColorIG(255, 165, 0).Palabra()},
                 {"Fabc", TColoresIG::F_Yellow().Palabra()},    {"Habc", 0xFFFFFFu}};
    for (const Caso& c : casos) {
        dc.SetBrush(TColoresIG::F_Black());
        dc.Rectangle(TRectIG(0, 0, W, H));
        Pintor s(dc);
        s.NewSignPost(dc, DString(c.texto), nullptr, 14, 0, TColoresIG::F_White(), 0, 0);
        s.Pinta(dc, TPointIG(0, 0), false, false, 0, 0, TColoresIG::F_White(), 0, 0);
        int fondo = 0;
        for (int x = 0; x < s.Size().width - 11; ++x) fondo += P(x, 1) == (c.fondo & 0xFFFFFFu);
        EXPECT_GT(fondo, 3) << c.texto;
    }
    // The plate: white at alpha 176 over black.
    dc.SetBrush(TColoresIG::F_Black());
    dc.Rectangle(TRectIG(0, 0, W, H));
    Pintor s(dc);
    s.NewSignPost(dc, DString("xy"), nullptr, 14, 0, TColoresIG::F_White(), 0, 0);
    s.Pinta(dc, TPointIG(20, 20), true, true, 0, 0, TColoresIG::F_Black(), 0, 0);
    const uint32_t g = P(20 + s.Size().width - 3, 20 + s.Size().height - 3);
    EXPECT_NEAR(static_cast<int>(g & 0xFF), 176, 2);
    EXPECT_EQ(P(20 + s.Size().width + 3, 20), 0u);
}

TEST_F(Signpost, ALineLimitMeasuresAndPaintsOnlyTheFirstLines) {
    Pintor s(dc);
    s.NewSignPost(dc, DString("Gfirst@Gsecond@Gthird"), nullptr, 14, 0, TColoresIG::F_White(), 1, 4);
    // A line that starts within the limit closes the one before it with its gap.
    EXPECT_EQ(s.Size().height, 14 + 4);
    Pintor t(dc);
    t.NewSignPost(dc, DString("Gfirst@Gsecond@Gthird"), nullptr, 14, 0, TColoresIG::F_White(), 2, 4);
    EXPECT_EQ(t.Size().height, 14 + 4 + 14 + 4);
    t.Pinta(dc, TPointIG(0, 0), false, false, 0, 0, TColoresIG::F_White(), 2, 4);
    int blancos = 0;
    for (int y = 36; y < H; ++y)
        for (int x = 0; x < W; ++x) blancos += P(x, y) != 0u;
    EXPECT_EQ(blancos, 0);
    // At most 64 items are kept.
    std::string largo;
    for (int i = 0; i < 100; ++i) largo += "~Ga";
    Pintor u(dc);
    u.NewSignPost(dc, DString(largo.c_str()), nullptr, 14, 0, TColoresIG::F_White(), 0, 0);
    EXPECT_EQ(u.Num_Items(), TSignPostPaint::kMaxItems);
}

TEST_F(Signpost, LanePicturesComeFromTheLanePackUntilOneIsMissing) {
    EXPECT_EQ(Miembro_Carril(u'b'), "li-b.bmp");
    EXPECT_EQ(Miembro_Carril(u'B'), "li-bS.bmp");
    EXPECT_EQ(Miembro_Carril(u'3'), "li-3.bmp");
    prueba_sonido::Escribe(Ruta("li-b.bmp"), BMP(8, 8, 0x00FF00));
    prueba_sonido::Escribe(Ruta("li-bS.bmp"), BMP(8, 8, 0xFFFFFF));
    Vector<DString> m, f;
    for (const char* n : {"li-b.bmp", "li-bS.bmp"}) {
        m.Anyade(DString(n));
        f.Anyade(DString(Ruta(n).c_str()));
    }
    ASSERT_TRUE(Enzipa_Ficheros(Ruta("symbols/icons_lanes.zip").c_str(), m, f));
    TDibIGyMask* b = TSignPostPaint::GetDibLaneInfoChar(u'b');
    ASSERT_NE(b, nullptr) << DibCache()->Error_Carga().c_str();
    EXPECT_EQ(b->Width(), 8);
    EXPECT_NE(TSignPostPaint::GetDibLaneInfoChar(u'B'), nullptr);
    EXPECT_EQ(TSignPostPaint::GetDibLaneInfoChar(u'z'), nullptr);
    const std::vector<std::string> r = Registro();
    EXPECT_NE(std::find(r.begin(), r.end(), "Icon not found: li-z.bmp\n"), r.end());
    // Not retried: even an existing picture is no longer looked up.
    EXPECT_EQ(TSignPostPaint::GetDibLaneInfoChar(u'b'), nullptr);
}

}  // namespace
