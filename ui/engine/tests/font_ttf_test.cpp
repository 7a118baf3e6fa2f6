#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "base/files/archivo_multiple.h"
#include "graphics/bitmaps/dib_ig.h"
#include "platform/draw/objetos.h"
#include "ui/engine/fonts/font_renderer_gdi.h"
#include "ui/engine/fonts/font_renderer_ttf.h"
#include "ui/engine/tests/fuentes_prueba.h"
#include "ui/engine/tests/ui_paginas.h"

namespace {

using TTTF = TPDAUIEngineFontRendererTTF;

class FuenteTTF : public FuentesPrueba {
  protected:
    void SetUp() override {
        regular = tmp.Copia("DejaVuSans.ttf", "DejaVuSans.ttf");
        tmp.Copia("DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf");
        tmp.Copia("DejaVuSans-Oblique.ttf", "DejaVuSans-Italic.ttf");
        tmp.Copia("DejaVuSans-BoldOblique.ttf", "DejaVuSans-BoldItalic.ttf");
        ASSERT_TRUE(fm.LoadFont(regular.c_str(), tmp.ruta.c_str()));
        f = static_cast<TTTF*>(fm.Renderer(0));
        fm.SetImageResolver(&Imagen, this);
        ASSERT_TRUE(pic.Crea(10, -8, 24, 0, nullptr, false));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) pic.SetPixel(x, y, TColorIG(0, 200, 0), 255);
    }
    static TDibIG* Imagen(void* d, const DString& n) {
        return n == "pic" ? &static_cast<FuenteTTF*>(d)->pic : nullptr;
    }
    TSizeIG M(const char* t, int tam = 16, int ancho = 0, int flags = 0) {
        return fm.MeasureText(Spec("DejaVuSans", tam), t, ancho, flags);
    }
    // Draws the text on a fresh canvas and answers its pixels.
    std::vector<uint16_t> Dibuja(TLienzo& l, const TPDAUIEngineFontSpec& s, const char* t, TRectIG r,
                                 int flags = 0, TColorIG c = TColorIG(0, 0, 0)) {
        l.Limpia();
        fm.DrawText(l.dc, s, c, nullptr, t, r, flags, -1);
        return l.Pixeles();
    }
    std::string regular;
    TTTF* f = nullptr;
    TDibIG pic;
};

TEST_F(FuenteTTF, CarasTamanosYMetricas) {
    EXPECT_EQ(f->faceName, "DejaVuSans");
    EXPECT_EQ(f->fileList.size(), 4u);
    for (int c = 0; c < TTTF::kNumCaras; ++c) EXPECT_TRUE(f->HasFace(c));
    EXPECT_EQ(f->ChooseFace(true, true), TTTF::kBoldItalic);
    // A requested size of 8 still uses pixel size 11; a larger one the first whose height reaches it.
    EXPECT_EQ(f->GetCachedSize(TTTF::kRegular, 8).pixelSize, 11);
    const auto& s16 = f->GetCachedSize(TTTF::kRegular, 16);
    EXPECT_GE(s16.pixelSize, 11);
    EXPECT_EQ(s16.lineHeight, 17);
    // The size search: 8 when 10 does not fit, 99 when 98 fits.
    EXPECT_EQ(fm.MeasureTextInRect(Spec("DejaVuSans", 12), "Hello", TRectIG(0, 0, 3, 3), 0, -1), 8);
    EXPECT_EQ(fm.MeasureTextInRect(Spec("DejaVuSans", 12), "i", TRectIG(0, 0, 2000, 2000), 0, -1), 99);
    const int tam = fm.MeasureTextInRect(Spec("DejaVuSans", 12), "Hello", TRectIG(0, 0, 60, 40), 0, -1);
    EXPECT_LE(M("Hello", tam).width - 1, 60);
    EXPECT_GT(M("Hello", tam + 2).width - 1, 60);
    // "el" and "lo" are pairs drawn a pixel closer.
    const auto A = [&](char16_t c) {
        return f->GetCachedChar(TTTF::kRegular, f->GetCachedSize(0, 16), c).advance;
    };
    const int izq = f->GetCachedChar(0, f->GetCachedSize(0, 16), 'H').left;
    EXPECT_EQ(M("Hello").width, A('H') + A('e') + 2 * A('l') + A('o') - 2 - izq);
    // A tab at the start moves to four widths of "a".
    const int a = f->GetCachedChar(0, f->GetCachedSize(0, 16), 'a').columns;
    EXPECT_EQ(M("\tx").width, 4 * a + A('x'));
    EXPECT_GT(f->GetMemoryUsed(), 184u);
}

// Texts over plain and striped backgrounds, in several colours and in any order, blend as the same
// text does alone on a thread that has drawn nothing before.
TEST_F(FuenteTTF, ATextBlendsOverItsBackgroundAsOnAFreshThreadWhateverWasDrawnBefore) {
    struct Caso {
        TColorIG fondo, franja, tinta;
    };
    const TColorIG blanco(255, 255, 255), verde(46, 125, 50), gris(128, 128, 128), negro(0, 0, 0);
    const std::vector<Caso> casos = {{blanco, blanco, negro}, {verde, verde, blanco}, {blanco, blanco, gris},
                                     {verde, verde, negro},   {blanco, gris, negro},  {gris, verde, blanco}};
    auto pinta = [&](const Caso& c) {
        TLienzo l(120, 24);
        for (int franja = 0; franja < 2; ++franja) {
            const TColorIG col = franja ? c.franja : c.fondo;
            l.dc.SetBrush(col);
            l.dc.SetPen(col, 1, 0);
            l.dc.Rectangle(TRectIG(0, franja * 12, 120, 12 + franja * 12));
        }
        TRectIG r(2, 2, 118, 22);
        fm.DrawText(l.dc, Spec("DejaVuSans", 14), c.tinta, nullptr, "Harbour road, 42 km", r, 0, -1);
        return l.Pixeles();
    };
    std::vector<std::vector<uint16_t>> solos;
    for (const Caso& c : casos) {
        std::vector<uint16_t> v;
        std::thread([&] { v = pinta(c); }).join();
        solos.push_back(v);
    }
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (size_t i = 0; i < casos.size(); ++i) {
            const size_t k = vuelta ? casos.size() - 1 - i : i;
            EXPECT_EQ(pinta(casos[k]), solos[k]) << "case " << k << ", round " << vuelta;
        }
}

TEST_F(FuenteTTF, HolaYTextoRicoComoGolden) {
    TLienzo l(160, 40);
    Compara_Con_Golden(Dibuja(l, Spec("DejaVuSans", 16), "Hello", TRectIG(2, 2, 158, 38)), 160, 40,
                       "fuente_ttf_hello.png");
    const char* rico = "\\quorvrichtext;Hi \\b;bold\\-b; \\color:#FF0000;red\\color:reset; \\image:pic;!";
    Compara_Con_Golden(Dibuja(l, Spec("DejaVuSans", 16), rico, TRectIG(2, 2, 158, 38)), 160, 40,
                       "fuente_ttf_rico.png");
    // The red word and the green picture are there.
    int rojos = 0, verdes = 0;
    for (uint16_t p : l.Pixeles())
        rojos += (p >> 11) > 24 && ((p >> 5) & 63) < 24, verdes += p == Rgb565(0, 200, 0);
    EXPECT_GT(rojos, 10);
    EXPECT_EQ(verdes, 10 * 8);
    // The picture takes its width; a picture that does not exist takes no room.
    EXPECT_EQ(M("\\quorvrichtext;a\\image:pic;b").width, M("ab").width + 10);
    EXPECT_EQ(M("\\quorvrichtext;a\\image:nada|30|30;b").width, M("ab").width);
    // A picture floating at the left pushes the lines beside it right and reaches below them.
    const char* flota = "\\quorvrichtext;\\image:pic|20|40|left|4|2;one two";
    const TSizeIG fl = M(flota, 16, 60, kTextoPartePalabras);
    EXPECT_EQ(fl.height, 40);
    EXPECT_GE(fl.width, 24 + M("two").width);
    EXPECT_LE(fl.width, 60);
    EXPECT_EQ(M("\\quorvrichtext;one\\n;two", 16, 60, kTextoPartePalabras).height, 2 * 17);
    // A picture size beyond any screen (damaged text) is held as a layout length is, and drawing it
    // fills the box and ends.
    EXPECT_EQ(M("\\quorvrichtext;\\image:pic|99999999999|2;").width, 1 << 16);
    Dibuja(l, Spec("DejaVuSans", 16), "\\quorvrichtext;\\image:pic|99999999999|99999999999;", TRectIG(2, 2, 158, 38));
    verdes = 0;
    for (uint16_t p : l.Pixeles()) verdes += p == Rgb565(0, 200, 0);
    EXPECT_GT(verdes, 100 * 30);
}

TEST_F(FuenteTTF, EtiquetasYBarras) {
    TLienzo l(160, 40);
    const TRectIG r(2, 2, 158, 38);
    TPDAUIEngineFontSpec s = Spec("DejaVuSans", 16);
    const struct {
        const char* nombre;
        const char* rico;
        const char* igual;
        bool negrita;
    } casos[] = {
        {"two backslashes draw one", "\\quorvrichtext;a\\\\b", "a\\b", false},
        {"an unknown tag draws nothing", "\\quorvrichtext;a\\xyz;b", "ab", false},
        {"bold tag uses the bold face", "\\quorvrichtext;\\b;Bold", "Bold", true},
        {"a line-feed tag", "\\quorvrichtext;a\\n;b", "a\nb", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TPDAUIEngineFontSpec b = s;
        b.bold = c.negrita;
        EXPECT_EQ(Dibuja(l, s, c.rico, r, kTextoPartePalabras),
                  Dibuja(l, b, c.igual, r, kTextoPartePalabras));
    }
    // Without the marker or the flag a backslash is a character.
    EXPECT_GT(M("a\\b").width, M("ab").width);
    // Size tags: "+++" three steps up, "-1" two down, 0 nothing, above 255 taken as 255.
    EXPECT_EQ(M("\\quorvrichtext;\\fontsize:+++;Hello"), M("Hello", 19));
    EXPECT_EQ(M("\\quorvrichtext;\\fontsize:-1;Hello").width, M("Hello", 14).width);
    EXPECT_EQ(M("\\quorvrichtext;\\fontsize:0;Hello"), M("Hello"));
    const auto A = [&](char16_t c) { return f->GetCachedChar(0, f->GetCachedSize(0, 16), c).advance; };
    EXPECT_EQ(M("\\quorvrichtext;\\fontsize:20;Hi\\fontsize:reset;Hi").width,
              M("Hi", 20).width + A('H') + A('i'));
    EXPECT_EQ(M("\\quorvrichtext;\\fontsize:900;W"), M("\\quorvrichtext;\\fontsize:255;W"));
    // Bold without a bold file beside the regular one falls back to the regular face.
    TCarpetaTemporal solo;
    const std::string uno = solo.Copia("DejaVuSans.ttf", "Sola.ttf");
    TTTF sola(uno.c_str(), solo.ruta.c_str());
    ASSERT_TRUE(sola.loaded);
    EXPECT_EQ(sola.ChooseFace(true, false), TTTF::kRegular);
}

// The left edges of the ink runs on one row band.
std::vector<int> Columnas(TLienzo& l, int y0, int y1) {
    std::vector<int> v;
    bool dentro = false;
    for (int x = 0; x < l.w_; ++x) {
        bool tinta = false;
        for (int y = y0; y < y1; ++y) tinta = tinta || l.P(x, y) != 0xFFFF;
        if (tinta && !dentro) v.push_back(x);
        dentro = tinta;
    }
    return v;
}

TEST_F(FuenteTTF, JustificadoCentradoCortadoYGirado) {
    TPDAUIEngineFontSpec s = Spec("DejaVuSans", 16);
    // A wrapped line with three spaces and ten pixels to spread: 4, 3 and 3 more.
    const char* t = "i i i i WWWWWWWWWWWW";
    const int linea = M("i i i i ").width, blanco = M(" ", 16, 999).width;
    TLienzo l(300, 60);
    TRectIG r(0, 0, linea - blanco + 10, 60);
    Dibuja(l, s, t, r, kTextoPartePalabras);
    const std::vector<int> sin = Columnas(l, 0, 17);
    r = TRectIG(0, 0, linea - blanco + 10, 60);
    Dibuja(l, s, t, r, kTextoPartePalabras | kTextoJustifica);
    const std::vector<int> con = Columnas(l, 0, 17);
    ASSERT_EQ(sin.size(), 4u);
    ASSERT_EQ(con.size(), 4u);
    EXPECT_EQ(con[1] - sin[1], 4);
    EXPECT_EQ(con[2] - sin[2], 7);
    EXPECT_EQ(con[3] - sin[3], 10);
    // The last line of the paragraph is not spread.
    EXPECT_EQ(Columnas(l, 17, 40), [&] {
        r = TRectIG(0, 0, linea - blanco + 10, 60);
        Dibuja(l, s, t, r, kTextoPartePalabras);
        return Columnas(l, 17, 40);
    }());

    // A centred single line too wide for its rectangle is drawn from the left, cut with "...".
    TLienzo m(120, 30);
    const char* largo = "Wide words that cannot fit";
    TRectIG c(10, 0, 90, 30);
    const auto centrado = Dibuja(m, s, largo, c, kTextoCentro);
    c = TRectIG(10, 0, 90, 30);
    EXPECT_EQ(centrado, Dibuja(m, s, largo, c, kTextoPuntos));
    EXPECT_LE(m.Tinta().left, 11);
    EXPECT_LE(m.Tinta().right, 91);

    // Turned a quarter: the text reads downwards and takes its height across.
    s.orientation = 90;
    TLienzo g(80, 80);
    c = TRectIG(30, 0, 50, 80);
    Dibuja(g, s, "Hello", c);
    const TRectIG tinta = g.Tinta();
    EXPECT_GT(tinta.bottom - tinta.top, 2 * (tinta.right - tinta.left));
    EXPECT_EQ(M("Hello").width, [&] {
        TPDAUIEngineFontSpec q = s;
        return fm.MeasureText(q, "Hello", 0, 0).height;
    }());
}

// Packs files into a multi-file container, as the skin compiler does.
void Empaqueta(const std::string& destino, const std::vector<std::pair<std::string, std::string>>& miembros) {
    std::string o(MAGIC_ARCHIVO_MULTIPLE);
    o.push_back('\0');
    auto U32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) o.push_back(char(v >> (8 * k)));
    };
    auto I64 = [&](int64_t v) {
        for (int k = 0; k < 8; ++k) o.push_back(char(uint64_t(v) >> (8 * k)));
    };
    U32(1);
    const size_t pos_indice = o.size();
    I64(0);
    std::vector<std::pair<std::string, std::pair<int64_t, int64_t>>> indice;
    for (const auto& [nombre, fichero] : miembros) {
        std::ifstream i(fichero, std::ios::binary);
        const std::string datos((std::istreambuf_iterator<char>(i)), {});
        indice.push_back({nombre, {int64_t(o.size()), int64_t(datos.size())}});
        I64(int64_t(datos.size()));
        U32(uint32_t(nombre.size()));
        o += nombre + datos;
    }
    const int64_t inicio = int64_t(o.size());
    U32(MARCA_INDICE_ARCHIVO_MULTIPLE);
    U32(uint32_t(indice.size()));
    for (const auto& [nombre, pos] : indice) {
        o.push_back(char(nombre.size() & 0xFF));
        o.push_back(char(nombre.size() >> 8));
        o += nombre;
        o.push_back('\0');
        I64(pos.first);
        I64(pos.second);
    }
    for (int k = 0; k < 8; ++k) o[pos_indice + size_t(k)] = char(uint64_t(inicio) >> (8 * k));
    std::ofstream(destino, std::ios::binary) << o;
}

TEST_F(FuenteTTF, FuenteDeSkinEmpaquetadaYRespaldoArial) {
    Crea_Hook_Contenedores();
    TCarpetaTemporal trabajo;
    Empaqueta(tmp.ruta + "/night.cskin", {{"DejaVuSans.ttf", regular}});
    TPDAUIEngineFontManager m;
    ASSERT_TRUE(m.LoadFont((tmp.ruta + "/night.cskin/DejaVuSans.ttf").c_str(), trabajo.ruta.c_str()));
    // FreeType opens a copy in the working folder.
    EXPECT_TRUE(fs::exists(trabajo.ruta + "/DejaVuSans.ttf"));
    EXPECT_EQ(m.MeasureText(Spec("DejaVuSans", 16), "Hello", 0, 0), M("Hello"));
    Libera_Hook_Contenedores();

    // A skin that loads no font takes the device's Arial file, and "Arial" specs draw with it.
    TPDAUIEngineFontManager a;
    ASSERT_TRUE(a.LoadFont("\\windows\\fonts\\arial.ttf", trabajo.ruta.c_str()));
    EXPECT_EQ(a.FindRenderer("Arial"), 0);
    TLienzo l(100, 30);
    TRectIG r(0, 0, 100, 30);
    a.DrawText(l.dc, Spec("Arial", 16), TColorIG(0, 0, 0), nullptr, "Hello", r, 0, -1);
    EXPECT_GT(l.Tintados(), 30);
}

TEST_F(FuenteTTF, RendererDelSistema) {
    TCarpetaTemporal trabajo;
    auto g = std::make_unique<TPDAUIEngineFontRendererGDI>(regular.c_str(), trabajo.ruta.c_str());
    ASSERT_TRUE(g->loaded);
    const std::string copia = trabajo.ruta + "/DejaVuSans.ttf";
    EXPECT_EQ(g->InstallPath(), copia.c_str());
    EXPECT_TRUE(plat::Fuentes_Registrada(copia.c_str()));
    // An empty text measures the size without asking the system.
    EXPECT_EQ(g->MeasureText(Spec("DejaVu Sans", 20), "", 0, 0), TSizeIG(0, 20));
    EXPECT_EQ(g->Mediciones(), 0);
    // The system's height is raised to the record's size: a 12-pixel stock font in a size-20 record.
    TPDAUIEngineFontSpec s = Spec("DejaVu Sans", 12);
    s.size = 20;
    const TSizeIG m = g->MeasureText(s, "W", 0, 0);
    EXPECT_EQ(g->Mediciones(), 1);
    EXPECT_GT(m.width, 5);
    EXPECT_EQ(m.height, 20);
    // Measuring only leaves the caller's rectangle and the canvas as they were.
    TLienzo l(100, 30);
    TRectIG r(0, 0, 100, 30);
    g->DrawText(l.dc, Spec("DejaVu Sans", 16), TColorIG(0, 0, 0), nullptr, "Hello", r, kTextoSoloMide, -1);
    EXPECT_EQ(r, TRectIG(0, 0, 100, 30));
    EXPECT_EQ(l.Tintados(), 0);
    g->DrawText(l.dc, Spec("DejaVu Sans", 16), TColorIG(0, 0, 0), nullptr, "Hello", r, 0, -1);
    EXPECT_GT(l.Tintados(), 30);
    EXPECT_EQ(r, TRectIG(0, 0, 100, 30));
    EXPECT_EQ(g->GetLineHeight(Spec("DejaVu Sans", 16), "x", 3, 0), 48);
    // Gone, it takes the copy off the system's list and leaves the file.
    g.reset();
    EXPECT_FALSE(plat::Fuentes_Registrada(copia.c_str()));
    EXPECT_TRUE(fs::exists(copia));
}

}  // namespace
