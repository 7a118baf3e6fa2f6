// Themes: image rules chosen by name, colour rules that chain, stock colours, filter chains with
// their limits, theme choice with fallbacks, and the merge of the default skin's themes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/engine/skin/theme.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

// A theme loaded from the "themes" element written inside a skin root.
struct TTemaPrueba {
    // Builds the tree first, since ParseRule reads the themes element out of it. nombre is the
    // theme wanted and alternativo the one tried when that is not found.
    explicit TTemaPrueba(const std::string& temas, const char* nombre = "t", const char* alternativo = "") {
        EXPECT_TRUE(Parsea(raiz, "<skin><themes>" + temas + "</themes></skin>"));
        pedido = nombre;
        tema.ParseRule(raiz.GetChild("themes"), pedido, alternativo);
    }
    TPDAUIEngineXml raiz;
    // Goes in as the wanted name and comes out as the name of the theme actually loaded.
    DString pedido;
    TPDAUIEngineTheme tema;
};

// Values go into the attributes unescaped, so a pattern or filter must not contain quotes or
// markup characters.
std::string Imagen(const char* patron, const char* filtros, bool corta = false) {
    return std::string("<themerule type=\"image\" image=\"") + patron + "\" filters=\"" + filtros + "\"" +
           (corta ? " break=\"true\"" : "") + "/>";
}

// Writes break as "True" where Imagen writes "true"; the rows that use it expect both spellings to
// stop the rules.
std::string Color(const char* pagina, const char* de, const char* a, bool corta = false) {
    return std::string("<themerule type=\"color\" page=\"") + pagina + "\" color=\"" + de + "\" replaceby=\"" + a +
           "\"" + (corta ? " break=\"True\"" : "") + "/>";
}

// One black 16-bit pixel with its alpha plane, themed under a name: the pixel after the rules.
uint16_t Tematiza(const TPDAUIEngineTheme& t, const char* nombre, bool* premultiplicado = nullptr) {
    TDibIG b;
    EXPECT_TRUE(b.Crea(1, -1, 16, 565));
    b.CreaAlphaBuffer();
    // The rows count on a pixel that starts at 0: one left unmatched must read back as black, and
    // an invert must give white.
    b.SetAllBytes8(0);
    std::memset(b.GetAlphas(), 0, static_cast<size_t>(b.BytesFilaAlphas()));
    t.ApplyImageRules(nombre, &b);
    if (premultiplicado) *premultiplicado = b.premultiplicado;
    return *reinterpret_cast<const uint16_t*>(b.GetBits());
}

// RGB565 values. Cyan is red inverted: a fill to 0xF800 followed by an invert gives 0x07FF.
constexpr uint16_t kRojoTema = 0xF800, kCian = 0x07FF, kBlancoTema = 0xFFFF, kNegro = 0;

// A pattern without an asterisk must equal the whole name, ignoring case, though the name may also
// carry a Landscape or LandscapeSmall ending. With an asterisk, wherever it stands in these rows,
// the rest of the pattern is looked for inside the name, so "bu*tton" matches "xbuttonx".
TEST(UITemas, ReglasDeImagenPorNombre) {
    const std::string exacta = Imagen("Button", "fill(255,0,0)");
    struct TCaso {
        std::string reglas;
        const char* nombre;
        uint16_t pixel;
    } casos[] = {
        {exacta, "button", kRojoTema},
        {exacta, "BUTTONLandscape", kRojoTema},
        {exacta, "buttonlandscapeSmall", kRojoTema},
        {exacta, "bigbutton", kNegro},
        {exacta, "buttons", kNegro},
        {Imagen("*button", "fill(255,0,0)"), "bigbuttons", kRojoTema},
        {Imagen("bu*tton", "fill(255,0,0)"), "xbuttonx", kRojoTema},
        {Imagen("*", "invert"), "anything", kBlancoTema},
        // Both rules apply, in order; a break on the first stops there.
        {exacta + Imagen("butt*", "invert"), "button", kCian},
        {Imagen("button", "fill(255,0,0)", true) + Imagen("butt*", "invert"), "button", kRojoTema},
        // A rule without a usable filter still matches, and its break still stops.
        {Imagen("button", "bogus", true) + Imagen("*", "invert"), "button", kNegro},
    };
    for (const auto& c : casos) {
        TTemaPrueba t("<theme name=\"t\">" + c.reglas + "</theme>");
        bool pre = false;
        EXPECT_EQ(Tematiza(t.tema, c.nombre, &pre), c.pixel) << c.reglas << " / " << c.nombre;
        // The flag is expected even in rows where no rule matches, such as "bigbutton".
        EXPECT_TRUE(pre) << c.nombre;
    }
}

// Each rule compares the colour left by the rule before it: red becomes blue, then blue becomes
// green, unless a break stops at blue. The match is exact, so a rule for FE0000 leaves FF0000
// alone. "*Map*" is found inside "mainmappage" whatever the case.
TEST(UITemas, ReglasDeColorEncadenanPorPagina) {
    const TColorIG rojo(255, 0, 0), azul(0, 0, 255), verde(0, 255, 0);
    struct TCaso {
        std::string reglas;
        const char* pagina;
        TColorIG esperado;
    } casos[] = {
        {Color("", "FF0000", "0000FF") + Color("", "#0000FF", "00FF00"), "main", verde},
        {Color("", "FF0000", "0000FF", true) + Color("", "0000FF", "00FF00"), "main", azul},
        {Color("*", "FF0000", "0000FF"), "anypage", azul},
        {Color("*Map*", "FF0000", "0000FF"), "mainmappage", azul},
        {Color("map", "FF0000", "0000FF"), "main", rojo},
        {Color("", "FE0000", "0000FF"), "main", rojo},
        // An absent colour is black.
        {"<themerule type=\"color\" color=\"FF0000\"/>", "main", TColorIG(0, 0, 0)},
        {"<themerule type=\"colour\" color=\"FF0000\" replaceby=\"00FF00\"/><rule type=\"color\" color=\"FF0000\""
         " replaceby=\"00FF00\"/>",
         "main", rojo},
    };
    for (const auto& c : casos) {
        TTemaPrueba t("<theme name=\"t\">" + c.reglas + "</theme>");
        TColorIG color = rojo;
        // True is returned also when no rule changed the colour, as in the rows that stay red.
        EXPECT_TRUE(t.tema.ApplyColorRules(color, c.pagina));
        EXPECT_EQ(color.Palabra(), c.esperado.Palabra()) << c.reglas << " / " << c.pagina;
    }
}

// The wanted name is tried first, then the alternative, then the first theme listed: "none" and
// "nothing" end at "day". For "night", the rule from "day" turns red into blue, so its own rule
// for red no longer matches; the other order would give yellow.
TEST(UITemas, EleccionDelTemaYHerencia) {
    const std::string temas =
        "<theme name=\"day\" title=\"Day\">" + Color("", "FF0000", "0000FF") +
        "</theme><theme name=\"night\" inheritRulesFromTheme=\"day\">" + Color("", "FF0000", "FFFF00") +
        Color("", "00FF00", "FFFFFF") + "</theme><theme name=\"gray\">" + Color("", "FF0000", "808080") + "</theme>";
    struct TCaso {
        const char* pedido;
        const char* alternativo;
        const char* cargado;
        uint32_t rojo_pasa_a;
    } casos[] = {
        {"night", "", "night", TColorIG(0, 0, 255).Palabra()},  // the inherited rules come first
        {"gray", "day", "gray", TColorIG(128, 128, 128).Palabra()},
        {"Gray", "gray", "gray", TColorIG(128, 128, 128).Palabra()},  // names are case-sensitive
        {"none", "nothing", "day", TColorIG(0, 0, 255).Palabra()},
    };
    for (const auto& c : casos) {
        TTemaPrueba t(temas, c.pedido, c.alternativo);
        EXPECT_STREQ(t.pedido.c_str(), c.cargado) << c.pedido;
        TColorIG color(255, 0, 0);
        t.tema.ApplyColorRules(color, "main");
        EXPECT_EQ(color.Palabra(), c.rojo_pasa_a) << c.pedido;
    }
    // Without themes nothing changes, and the name stays.
    TPDAUIEngineTheme vacio;
    DString n("green");
    // With no themes element the call still succeeds and does not put the alternative "gray" in
    // the name.
    EXPECT_TRUE(vacio.ParseRule(nullptr, n, "gray"));
    EXPECT_STREQ(n.c_str(), "green");
    TColorIG c(255, 0, 0);
    vacio.ApplyColorRules(c, "main");
    EXPECT_EQ(c.Palabra(), TColorIG(255, 0, 0).Palabra());
}

TEST(UITemas, ColoresDeSerie) {
    TTemaPrueba t("<theme name=\"t\"><themerule type=\"stockcolor\" name=\"chart.axes\" color=\"102030\"/>"
                  "<themerule type=\"stockcolor\" name=\"chart.fill\" color=\"010203\"/>"
                  "<themerule type=\"stockcolor\" name=\"chart.axes\" color=\"#A0B0C0\"/></theme>");
    // Three rules leave two entries: the second "chart.axes" replaces the first instead of being
    // added.
    EXPECT_EQ(t.tema.stockColors.Num_Elem(), 2);
    TColorIG c;
    ASSERT_TRUE(t.tema.GetStockColor("chart.axes", c));
    EXPECT_EQ(c.Palabra(), TColorIG(0xA0, 0xB0, 0xC0).Palabra());
    const TColorIG antes(1, 1, 1);
    // A known value shows that a failed lookup, here because names are case-sensitive, leaves the
    // output untouched.
    c = antes;
    EXPECT_FALSE(t.tema.GetStockColor("Chart.axes", c));
    EXPECT_EQ(c.Palabra(), antes.Palabra());
}

// Turns a filter into text so that kind and values are compared together. A filter of no listed
// type gives "?", which matches no row and fails the test.
std::string Describe(TPDAUIEngineImageFilter* f) {
    const auto n = [](int v) { return std::to_string(v); };
    if (auto* o = dynamic_cast<TPDAUIEngineImageFilterOpacity*>(f)) return "opacity " + n(o->opacity);
    if (auto* b = dynamic_cast<TPDAUIEngineImageFilterBrightnessContrast*>(f))
        return "bc " + n(b->brightness) + " " + n(b->contrast);
    if (auto* h = dynamic_cast<TPDAUIEngineImageFilterHSL*>(f))
        return "hsl " + n(h->hue) + " " + n(h->saturation) + " " + n(h->lightness);
    if (auto* l = dynamic_cast<TPDAUIEngineImageFilterFill*>(f))
        return "fill " + n(l->red) + " " + n(l->green) + " " + n(l->blue) + " " + n(l->opacity);
    if (dynamic_cast<TPDAUIEngineImageFilterGrayscale*>(f)) return "grayscale";
    if (dynamic_cast<TPDAUIEngineImageFilterFlipH*>(f)) return "flipH";
    if (dynamic_cast<TPDAUIEngineImageFilterInvert*>(f)) return "invert";
    return "?";
}

// Opacity is held to 0..100, brightness and contrast to -100..100, while hsl values pass through,
// even 400. Missing arguments get a default: 0 for lightness, -1 for the fill's opacity. In
// "fill(,5,6,7)" the 5, 6 and 7 become red, green and blue, which leaves the opacity at -1. Filter
// names are case-sensitive, and an unknown one is skipped without losing its neighbours.
TEST(UITemas, CadenasDeFiltrosYSusLimites) {
    struct TCaso {
        const char* texto;
        std::vector<std::string> filtros;
    } casos[] = {
        {"opacity(150)", {"opacity 100"}},
        {"opacity(-5)", {"opacity 0"}},
        {"brightnesscontrast(-150,20)", {"bc -100 20"}},
        {"brightnesscontrast(30, 250)", {"bc 30 100"}},
        {"fill(1,2,3)", {"fill 1 2 3 -1"}},
        {"fill(1,2,3,40)", {"fill 1 2 3 40"}},
        {"hsl(10,20)", {"hsl 10 20 0"}},
        {"hsl(400,-20,300)", {"hsl 400 -20 300"}},
        {"invert;bogus(3);grayscale", {"invert", "grayscale"}},
        {" opacity ( 40 ) ; flipH ;;", {"opacity 40", "flipH"}},
        // An empty argument moves the next ones forward; text without digits reads as 0.
        {"fill(,5,6,7)", {"fill 5 6 7 -1"}},
        {"brightnesscontrast(x,12abc)", {"bc 0 12"}},
        {"Invert;FLIPH", {}},
        {"", {}},
    };
    for (const auto& c : casos) {
        VectorP<TPDAUIEngineImageFilter> v(5, 5, true);
        TPDAUIEngineTheme::ParseFilters(c.texto, v);
        std::vector<std::string> d;
        for (int i = 0; i < v.Num_Elem(); ++i) d.push_back(Describe(v.Elem(i)));
        EXPECT_EQ(d, c.filtros) << c.texto;
    }
}

// For a theme in both skins, the default's rules go before the skin's own, so colour 2 precedes
// colour 1, and the own title "Mine" stays. Rules are copied with their attributes only: the x
// element and the text are dropped. A theme found only in the default is added with its
// inheritRulesFromTheme still in place, and gains a title attribute.
TEST(UITemas, ElSkinHeredaLosTemasDelSkinPorDefecto) {
    TPDAUIEngineXml propio, defecto;
    ASSERT_TRUE(Parsea(propio, "<themes><theme name=\"green\" title=\"Mine\"><themerule type=\"color\" color=\"1\"/>"
                               "</theme></themes>"));
    ASSERT_TRUE(Parsea(defecto, "<themes><theme name=\"green\" title=\"G\"><themerule type=\"color\" color=\"2\">"
                                "<x/>text</themerule><themerule type=\"image\" image=\"a\"/></theme>"
                                "<theme name=\"gray\" inheritRulesFromTheme=\"green\"><themerule type=\"image\"/>"
                                "</theme></themes>"));
    // The merge is written into propio, the first argument.
    TPDAUIEngineTheme::ParseTheme(propio, defecto);
    EXPECT_EQ(Arbol(propio),
              "themes [theme @name=green @title=Mine [themerule @type=color @color=2, themerule @type=image @image=a, "
              "themerule @type=color @color=1], theme @name=gray @inheritRulesFromTheme=green @title= "
              "[themerule @type=image]]");
}

}  // namespace
