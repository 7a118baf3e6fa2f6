#include "ui/engine/styles/style_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

std::string Lee_Estilo(const std::string& nombre) {
    std::ifstream f(std::string(QUORV_TEST_DATA) + "/styles/" + nombre, std::ios::binary);
    EXPECT_TRUE(f.good()) << nombre;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

const TPDAUIEngineXml* PorId(const TPDAUIEngineXml& n, const char* id) {
    if (n.GetAttribute("id", "") == id) return &n;
    for (int i = 0; i < n.children.Num_Elem(); ++i)
        if (const TPDAUIEngineXml* h = PorId(*n.children.Elem(i), id)) return h;
    return nullptr;
}

class UIEstilos : public ::testing::Test {
  protected:
    UIEstilos() { ResetPDAUIEngineSkinSettings(); }
    ~UIEstilos() override { ResetPDAUIEngineSkinSettings(); }

    // Styles a one-node layout "<tag attrs/>" (inside the given ancestors) and answers the node.
    std::string Estiliza(const std::string& hoja, const std::string& layout, const char* id,
                         const char* atributo) {
        TPDAUIEngineStyleSheet s;
        s.Parse(hoja.c_str());
        TPDAUIEngineXml raiz;
        EXPECT_TRUE(Parsea(raiz, layout));
        s.Apply(&raiz);
        const TPDAUIEngineXml* n = PorId(raiz, id);
        if (n) return n->GetAttribute(atributo, "<none>").c_str();
        return "<no node>";
    }
};

TEST_F(UIEstilos, SpecificityAndOrderOfRules) {
    struct Caso {
        const char* selector;
        int especificidad;
    };
    const Caso casos[] = {{"label", 1},           {".c", 11},
                          {"label.c", 11},        {"#i", 100},
                          {"box label", 2},       {"label:Landscape", 2},
                          {"box#i label.c", 112}, {"LABEL", 1}};
    for (const Caso& c : casos) {
        TPDAUIEngineStyleSheet s;
        s.Parse((std::string(c.selector) + " { x: 1 }").c_str());
        ASSERT_EQ(s.rules.Num_Elem(), 1) << c.selector;
        EXPECT_EQ(s.rules[0].specificity, c.especificidad) << c.selector;
        EXPECT_STREQ(s.rules[0].declarations.c_str(), "x: 1") << c.selector;
    }
    // Sorted by specificity, then line; the second name of a comma group comes after every line.
    TPDAUIEngineStyleSheet s;
    s.Parse("#i{a:1}\nlabel, button {b:1}\n.c{c:1}\nbox{d:1}\n/* unclosed comment .x{e:1}");
    ASSERT_EQ(s.rules.Num_Elem(), 5);
    const char* elementos[] = {"label", "box", "button", "", ""};
    // The blank left before the unclosed comment is a line of its own (4), so "button" takes 5.
    const int ordenes[] = {1, 3, 5, 2, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(s.rules[i].items[0].element.c_str(), elementos[i]) << i;
        EXPECT_EQ(s.rules[i].order, ordenes[i]) << i;
    }
    EXPECT_STREQ(s.rules[3].items[0].className.c_str(), "c");
    EXPECT_STREQ(s.rules[4].items[0].id.c_str(), "i");
    // A "/*/" is a whole comment; a "}" inside a comment does not split a rule; lines without "="
    // and empty selectors are skipped.
    s.Parse("/*/ label {a:1} /* x } */ box {b:1}\n stray text {c:1}");
    ASSERT_EQ(s.rules.Num_Elem(), 3);
    EXPECT_STREQ(s.rules[0].items[0].element.c_str(), "label");
    EXPECT_STREQ(s.rules[1].items[0].element.c_str(), "box");
    EXPECT_STREQ(s.rules[2].items[0].element.c_str(), "stray");
    EXPECT_STREQ(s.rules[2].items[1].element.c_str(), "text");
    EXPECT_EQ(s.rules[2].specificity, 2);
    s.Parse("/* a } b */ box {b:1} x y z {c:1");
    ASSERT_EQ(s.rules.Num_Elem(), 2);
    EXPECT_STREQ(s.rules[0].items[0].element.c_str(), "box");
    EXPECT_STREQ(s.rules[1].declarations.c_str(), "c:1");
    s.Parse("{d:1}\n , {e:1} no braces");
    EXPECT_EQ(s.rules.Num_Elem(), 0);
    s.Parse("");
    EXPECT_EQ(s.rules.Num_Elem(), 0);
}

TEST_F(UIEstilos, DeclarationsAgainstTheLayout) {
    struct Caso {
        const char* hoja;
        const char* layout;
        const char* atributo;
        const char* esperado;
    };
    const Caso casos[] = {
        // The layout's own value wins over an ordinary declaration, not over an important one.
        {"label { x: 12 }", "<label id=\"n\" x=\"10\"/>", "x", "10"},
        {"label { x:12 !important }", "<label id=\"n\" x=\"10\"/>", "x", "12"},
        // After an important one overrides it, later declarations for the name apply too.
        {"label { x:12 !important } #n { x:13 }", "<label id=\"n\" x=\"10\"/>", "x", "13"},
        // Blanks around the colon belong to neither the name nor the value.
        {"label { x: 12 }", "<label id=\"n\"/>", "x", "12"},
        {"label { x :12 }", "<label id=\"n\"/>", "x", "12"},
        {"label { x :\t12 \t}", "<label id=\"n\"/>", "x", "12"},
        // A class rule outranks a later element rule; of equals the later line wins.
        {".c { x:1 } label { x:2 }", "<label id=\"n\" class=\"c\"/>", "x", "1"},
        {"label { x:1 } label { x:2 }", "<label id=\"n\"/>", "x", "2"},
        // Descendant selectors need the ancestor.
        {"box label { x:1 }", "<box><p><label id=\"n\"/></p></box>", "x", "1"},
        {"box label { x:1 }", "<p><label id=\"n\"/></p>", "x", "<none>"},
        {"box box label { x:1 }", "<box><label id=\"n\"/></box>", "x", "<none>"},
        // Two class words match no class selector; tag names compare after lowering the selector.
        {".c { x:1 } .c.d { x:2 }", "<label id=\"n\" class=\"c d\"/>", "x", "<none>"},
        {"LABEL { x:1 }", "<label id=\"n\"/>", "x", "1"},
        {"label { x:1 }", "<Label id=\"n\"/>", "x", "<none>"},
        // A class set by an earlier rule is matched by later rules and by the children.
        {"label { class:t } .t { x:1 }", "<label id=\"n\"/>", "x", "1"},
        {"p { class:t } .t label { x:1 }", "<p><label id=\"n\"/></p>", "x", "1"},
        // Pieces without a colon or empty ones are skipped.
        {"label { ; junk ; x:1; }", "<label id=\"n\"/>", "x", "1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Estiliza(c.hoja, c.layout, "n", c.atributo), c.esperado) << c.hoja << " on " << c.layout;
}

// The font flags a sheet sets read as the layout's own attributes do.
TEST_F(UIEstilos, FontFlagsOfASheetReadAsTheLayoutsOwn) {
    const char* hoja = "label { fontBold: true; fontItalic : True; fontUnderline:\ttrue ; fontShadowed: false }";
    TPDAUIEngineStyleSheet s;
    s.Parse(hoja);
    TPDAUIEngineXml raiz;
    ASSERT_TRUE(Parsea(raiz, "<label id=\"n\"/>"));
    s.Apply(&raiz);
    const TPDAUIEngineXml* n = PorId(raiz, "n");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->GetAttributeBool("fontBold", false));
    EXPECT_TRUE(n->GetAttributeBool("fontItalic", false));
    EXPECT_TRUE(n->GetAttributeBool("fontUnderline", false));
    EXPECT_FALSE(n->GetAttributeBool("fontShadowed", true));
}

TEST_F(UIEstilos, LandscapePartsFollowTheScreen) {
    const char* hoja = "box:Landscape label { x:1 }";
    const char* layout = "<box><label id=\"n\"/></box>";
    EXPECT_EQ(Estiliza(hoja, layout, "n", "x"), "<none>");
    GetPDAUIEngineSkinSettings()->landscape = 1;
    EXPECT_EQ(Estiliza(hoja, layout, "n", "x"), "1");
}

// The skin loader joins the base sheet and the skin's own, each followed by a line break.
TEST_F(UIEstilos, JoinedSheetsRestyleALayout) {
    const std::string hoja = Lee_Estilo("base.css") + "\n" + Lee_Estilo("own.css") + "\n";
    TPDAUIEngineStyleSheet s;
    s.Parse(hoja.c_str());
    TPDAUIEngineXml raiz;
    ASSERT_TRUE(Parsea(raiz, Lee_Fixture("estilos.xml")));
    s.Apply(&raiz);
    EXPECT_EQ(Arbol(raiz),
              "page @id=p ["
              "label @id=a @fontSize=8 @x=2 @both=1 @colour=#ff0000, "
              "box [label @id=b @class=titulo @both=1 @fontSize=14 @colour=#ff0000 @inside=yes @x=1], "
              "button @id=c @both=1, "
              "Label @id=d, "
              "label @id=e @class=titulo grande @x=2 @both=1 @fontSize=14 @colour=#ff0000]");
    // Parsing again replaces the rules.
    s.Parse("button { y:1 }");
    EXPECT_EQ(s.rules.Num_Elem(), 1);
}

}  // namespace
