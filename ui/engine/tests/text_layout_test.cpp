/*
 * Checks text layout, Arabic shaping and the font manager with a renderer of fixed glyph widths,
 * so expected sizes can be worked out by hand. The layout and shaping tests walk tables, comparing
 * the rewritten text, and for layout the line widths and height, with each row. The font manager
 * tests go through the fixture's fm, which takes a registered renderer or a loaded file, finds it
 * by face name and then measures or draws. Skin settings are shared state and must be set before
 * the call they affect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/engine/fonts/arabic_shaping.h"
#include "ui/engine/fonts/text_layout.h"
#include "ui/engine/tests/fuentes_prueba.h"
#include "ui/harness/renderer_fijo.h"

namespace {

// Without WB a line feed starts no new line and has no width: "ab\ncd" measures 40 as one line.
constexpr int WB = kTextoPartePalabras, ELL = kTextoPuntos;

// Every glyph 10 pixels wide, lines 12 pixels high.
struct TCasoLayout {
    const char* nombre;
    std::u16string texto;
    // An ancho of 0 sets no width limit and a limite of -1 no line limit. At the limit the rest
    // stays on the last line, as "bb cc" does with 50 pixels in a box of 30.
    int flags, ancho, limite;
    bool rtl;
    std::u16string esperado;
    // One width per line, including the empty one after a final line feed, which adds nothing to
    // alto. A line cut with dots counts as the full box: "a..." draws 40 pixels but 50 is
    // expected.
    std::vector<int> anchos;
    int alto;
};

class LayoutTexto : public FuentesPrueba {};

// Letters are kept only while they and the dots stay narrower than the box: at 50 pixels "ab..."
// would fill it exactly, so "a..." remains. Padding of 10 does the same at 60. A box of 30 still
// gets the bare dots.
TEST_F(LayoutTexto, TablaDeCortesPuntosLimitesSaltosYDerechaAIzquierda) {
    const TCasoLayout casos[] = {
        {"wraps at the space", u"ab cd", WB, 40, -1, false, u"ab\ncd", {20, 20}, 24},
        {"fits in a wide line", u"ab cd", WB, 100, -1, false, u"ab cd", {50}, 12},
        {"no wrap without the flag", u"ab cd", 0, 40, -1, false, u"ab cd", {50}, 12},
        {"a hyphen at the wrap is not drawn", u"ab-cd", WB, 40, -1, false, u"ab\ncd", {20, 20}, 24},
        {"dots then spaces to the old length", u"abcdefgh", ELL, 50, -1, false, u"a...    ", {50}, 12},
        {"padding moves the dots back", u"abcdefgh", ELL, 60, -1, false, u"a...    ", {60}, 12},
        {"without padding", u"abcdefgh", ELL, 60, -1, false, u"ab...   ", {60}, 12},
        {"line limit stops wrapping", u"aa bb cc", WB, 30, 2, false, u"aa\nbb cc", {20, 50}, 24},
        {"the last allowed line is cut",
         u"aaaa bbbbbbbb",
         WB | ELL,
         60,
         2,
         false,
         u"aaaa\nbb...   ",
         {40, 60},
         24},
        {"line feeds end lines", u"ab\ncd", WB, 0, -1, false, u"ab\ncd", {20, 20}, 24},
        {"a final line feed adds no line", u"ab\n", WB, 0, -1, false, u"ab\n", {20, 0}, 12},
        {"line feeds only count without the flag", u"ab\ncd", 0, 0, -1, false, u"ab\ncd", {40}, 12},
        {"right-to-left whole text reversed",
         u"\u05D0\u05D1\u05D2",
         0,
         0,
         -1,
         true,
         u"\u05D2\u05D1\u05D0",
         {30},
         12},
        {"right-to-left lines reversed each",
         u"\u05D0\u05D1\n\u05D2\u05D3",
         WB,
         0,
         -1,
         true,
         u"\u05D1\u05D0\n\u05D3\u05D2",
         {20, 20},
         24},
        {"right-to-left keeps digits in order", u"\u05D0 12", 0, 0, -1, true, u"12 \u05D0", {40}, 12},
        {"the dots stay after the line feed", u"ab\ncdefgh", WB | ELL, 30, -1, false, u"ab\n...   ", {20, 30}, 24},
    };
    for (const TCasoLayout& c : casos) {
        SCOPED_TRACE(c.nombre);
        ResetPDAUIEngineSkinSettings();
        GetPDAUIEngineSkinSettings()->rtl = c.rtl;
        TRendererFijo r("Fija");
        TPDAUIEngineFontSpec s = Spec("Fija", 12);
        // The padding hangs on the row's name, so renaming that row in the table also drops its
        // padding.
        if (std::string(c.nombre) == "padding moves the dots back") s.ellipsisPadding = 10;
        const TSizeIG t = r.Layout(s, c.texto, c.ancho, c.flags, c.limite);
        EXPECT_TRUE(r.texto == c.esperado) << std::string(r.texto.begin(), r.texto.end());
        // Layout keeps the text at its old length: a break overwrites the space or hyphen, and
        // spaces fill what the dots removed.
        EXPECT_EQ(r.texto.size(), c.texto.size());
        EXPECT_EQ(r.lineas.anchos, c.anchos);
        EXPECT_EQ(t.height, c.alto);
    }
}

TEST_F(LayoutTexto, AnchoMasAnchoYGlifoAusente) {
    TRendererFijo r("Fija", 10, u"x");
    // The widest line counts, and a missing glyph widens the text by half the size.
    EXPECT_EQ(r.Layout(Spec("Fija", 12), u"abc\nd", 0, WB, -1).width, 30);
    // 10 for the a plus 12 / 2 = 6 for the missing x.
    EXPECT_EQ(r.Layout(Spec("Fija", 12), u"ax", 0, 0, -1).width, 16);
    // A narrower box caps the returned width: 16 becomes 12.
    EXPECT_EQ(r.Layout(Spec("Fija", 12), u"ax", 12, 0, -1).width, 12);
}

// Expected values are Unicode presentation forms. Beh becomes FE8F alone, FE91 at the start of a
// joined run, FE92 inside it and FE90 at its end. Alef joins only to the letter before it, so a
// beh after alef starts a new run.
TEST(ShapeArabic, TablaDeFormas) {
    struct {
        const char* nombre;
        std::u16string de, a;
    } casos[] = {
        {"single beh isolated", u"\u0628", u"\uFE8F"},
        {"beh between behs medial", u"\u0628\u0628\u0628", u"\uFE91\uFE92\uFE90"},
        {"alef after beh final", u"\u0628\u0627", u"\uFE91\uFE8E"},
        {"beh after alef initial before a letter", u"\u0627\u0628\u0628", u"\uFE8D\uFE91\uFE90"},
        {"beh after alef isolated at the end", u"\u0627\u0628", u"\uFE8D\uFE8F"},
        {"lam-alef ligature and a trailing space", u"\u0644\u0627", u"\uFEFB "},
        {"text after the ligature moves left", u"\u0644\u0627 x", u"\uFEFB x "},
        {"after lam-alef as after alef", u"\u0644\u0627\u0628\u0628", u"\uFEFB\uFE91\uFE90 "},
        {"tatweel breaks the joining", u"\u0628\u0640\u0628", u"\uFE8F\u0640\uFE8F"},
        {"a mark breaks the joining", u"\u0628\u064B\u0628", u"\uFE8F\u064B\uFE8F"},
        {"hamza has one form", u"\u0628\u0621\u0628", u"\uFE8F\uFE80\uFE8F"},
        {"latin unchanged", u"Hola 12", u"Hola 12"},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::u16string t = c.de;
        // Only a pointer and a length go in, so the string cannot shrink: lam and alef merge into
        // one character, later text moves left and a space fills the end.
        ShapeArabic(t.data(), static_cast<int>(t.size()));
        EXPECT_TRUE(t == c.a);
    }
}

class GestorFuentes : public FuentesPrueba {};

TEST_F(GestorFuentes, TamanoMinimoYCaraNoCargada) {
    auto r = std::make_unique<TRendererFijo>("Fija");
    fm.Registra(std::move(r));
    IDC dc;
    TRectIG rect(0, 0, 100, 20);
    EXPECT_EQ(fm.MeasureText(Spec("Fija", 2), "ab", 0, 0), TSizeIG(0, 0));
    EXPECT_EQ(fm.MeasureText(Spec("Fija", 3), "ab", 0, 0), TSizeIG(20, 3));
    auto* fija = static_cast<TRendererFijo*>(fm.Renderer(0));
    fm.DrawText(dc, Spec("Fija", 2), TColorIG(0, 0, 0), nullptr, "ab", rect, 0, -1);
    EXPECT_EQ(fija->dibujos, 0);
    fm.DrawText(dc, Spec("fija", 3), TColorIG(0, 0, 0), nullptr, "ab", rect, 0, -1);
    EXPECT_EQ(fija->dibujos, 1);
    // With the skin's increments (and a right-to-left language) the limit rises.
    GetPDAUIEngineSkinSettings()->fontSizeIncrement = 2;
    // The smallest usable size becomes 3 + 2 + 3 = 8: size 7 measures nothing and size 8 gives the
    // usual 20 pixels.
    GetPDAUIEngineSkinSettings()->fontSizeIncrementRTL = 3;
    GetPDAUIEngineSkinSettings()->rtl = 1;
    EXPECT_EQ(fm.MeasureText(Spec("Fija", 7), "ab", 0, 0), TSizeIG(0, 0));
    EXPECT_EQ(fm.MeasureText(Spec("Fija", 8), "ab", 0, 0).width, 20);
    // A face that is not loaded: nothing measured, the size kept, no line height.
    EXPECT_EQ(fm.MeasureText(Spec("Otra", 12), "ab", 0, 0), TSizeIG(0, 0));
    EXPECT_EQ(fm.MeasureTextInRect(Spec("Otra", 17), "ab", rect, 0, -1), 17);
    EXPECT_EQ(fm.GetLineHeight(Spec("Otra", 12), "ab", 2, 0), 0);
    EXPECT_EQ(fm.GetMemoryUsed(), 40u + 16u);
    EXPECT_FALSE(fm.HasTrueTypeFile());
    EXPECT_FALSE(fm.HasCFONTFile());
}

TEST_F(GestorFuentes, CargaPorExtensionAliasYRespaldo) {
    // A missing bitmap font falls back to the TrueType file of the same name.
    tmp.Copia("DejaVuSans.ttf", "Letra.ttf");
    EXPECT_TRUE(fm.LoadFont((tmp.ruta + "/Letra.cfont").c_str(), tmp.ruta.c_str()));
    EXPECT_TRUE(fm.HasTrueTypeFile());
    EXPECT_FALSE(fm.HasCFONTFile());
    EXPECT_EQ(fm.FindRenderer("letra"), 0);
    // The alias table names known files by their family.
    tmp.Copia("DejaVuSans.ttf", "LiberationSans-Regular.ttf");
    EXPECT_TRUE(fm.LoadFont((tmp.ruta + "/LiberationSans-Regular.ttf").c_str(), tmp.ruta.c_str()));
    // The copied file is DejaVuSans under another name, so the alias follows the file name, not
    // the font inside.
    EXPECT_EQ(fm.FindRenderer("liberation SANS"), 1);
    EXPECT_EQ(fm.FindRenderer("LiberationSans-Regular"), -1);
    // Neither extension, or no file at all: nothing loads.
    EXPECT_FALSE(fm.LoadFont((tmp.ruta + "/Letra.otf").c_str(), tmp.ruta.c_str()));
    EXPECT_FALSE(fm.LoadFont((tmp.ruta + "/Nada.ttf").c_str(), tmp.ruta.c_str()));
    // Failed loads add no renderer, and the .otf request does not fall back to Letra.ttf as the
    // .cfont one did.
    EXPECT_EQ(fm.NumRenderers(), 2);
    fm.Clear();
    EXPECT_EQ(fm.NumRenderers(), 0);
}

}  // namespace
