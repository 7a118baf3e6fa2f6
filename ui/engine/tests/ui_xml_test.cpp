#include <cstdlib>
#include <string>

#include "ui/engine/tests/ui_prueba.h"

namespace {

struct TCaso {
    const char* fixture;
    const char* arbol;
};

// The reader's cases, each a fixture and the tree it gives.
const TCaso kCasos[] = {
    {"atributo.xml", "a @x=1"},
    {"blancos.xml", "a"},
    {"texto.xml", "a ' hi '"},
    {"mixto.xml", "a [#text 'x', b, #text 'y']"},
    {"declaraciones.xml", "a"},
    {"comentario_mayor.xml", "a"},
    // Values know "&lt;", "&gt;" and "&amp;" (what the writer makes); texts are kept as they stand.
    {"entidades.xml", "a @v=<b> @w=& '&lt;t&gt;'"},
    // "</b >" does not close b, which is dropped; its ">" begins a text of a.
    {"cierre_blanco.xml", "a '>'"},
    {"cierre_ajeno.xml", "a '>'"},
    {"sin_cerrar.xml", "a [b]"},
    {"atributos_lineas.xml", "a @x=1 @y=2"},
};

TEST(UIXml, ArbolesDeLosCasos) {
    for (const auto& c : kCasos) {
        TPDAUIEngineXml raiz;
        EXPECT_TRUE(Parsea(raiz, Lee_Fixture(c.fixture))) << c.fixture;
        EXPECT_EQ(Arbol(raiz), c.arbol) << c.fixture;
    }
    TPDAUIEngineXml nada;
    EXPECT_FALSE(Parsea(nada, Lee_Fixture("sin_etiqueta.txt")));
    EXPECT_FALSE(Parsea(nada, ""));
}

TEST(UIXml, PadresEHijos) {
    TPDAUIEngineXml raiz;
    ASSERT_TRUE(Parsea(raiz, Lee_Fixture("canonica.xml")));
    EXPECT_EQ(raiz.parent, nullptr);
    ASSERT_EQ(raiz.children.Num_Elem(), 2);
    const TPDAUIEngineXml* box = raiz.children.Elem(0);
    EXPECT_EQ(box->parent, &raiz);
    EXPECT_EQ(box->children.Elem(1)->parent, box);
    EXPECT_EQ(raiz.GetChild("box"), box);
    EXPECT_EQ(raiz.GetChild("label"), nullptr);  // not a direct child
    EXPECT_EQ(raiz.GetChild("Box"), nullptr);

    VectorP<TPDAUIEngineXml> lista(10, 10, false);
    raiz.GetChildren("box", lista);
    EXPECT_EQ(lista.Num_Elem(), 2);
    lista.Vacia(false);
    raiz.FindAll("box", lista);
    raiz.FindAll("button", lista);
    ASSERT_EQ(lista.Num_Elem(), 3);
    EXPECT_EQ(lista.Elem(2)->GetAttribute("id", ""), "ok");
    EXPECT_EQ(raiz.GetChildAttribute("box", "layout", "x"), "Vertical");
    EXPECT_EQ(raiz.GetChildAttribute("nothing", "layout", "x"), "x");
    EXPECT_EQ(raiz.GetAttribute("title", ""), "a <b> c");
}

TEST(UIXml, LaCanonicaSeEscribeIgual) {
    const std::string texto = Lee_Fixture("canonica.xml");
    TPDAUIEngineXml raiz;
    ASSERT_TRUE(Parsea(raiz, texto));
    EXPECT_EQ(std::string(raiz.Write(0).c_str()), texto);

    TPDAUIEngineXml a;
    ASSERT_TRUE(Parsea(a, Lee_Fixture("atributo.xml")));
    EXPECT_EQ(std::string(a.Write(0).c_str()), "<a x=\"1\"/>\n");
}

TEST(UIXml, UnValorConMenorVuelveIgual) {
    struct TValor {
        const char* escrito;
        const char* leido;
    };
    // An ampersand, alone or before what looks like an entity, comes back as it was written.
    for (const TValor& v : {TValor{"Shift+<  \"x\" >", "Shift+<  'x' >"}, TValor{"Fish & Chips", "Fish & Chips"},
                            TValor{"&lt;&amp;&gt;", "&lt;&amp;&gt;"}, TValor{"a&&b&", "a&&b&"}}) {
        TPDAUIEngineXml raiz;
        ASSERT_TRUE(Parsea(raiz, "<keys><key title=\"a\"/></keys>"));
        raiz.children.Elem(0)->SetAttribute("title", v.escrito);
        TPDAUIEngineXml otra;
        ASSERT_TRUE(Parsea(otra, raiz.Write(0).c_str()));
        EXPECT_EQ(otra.children.Elem(0)->GetAttribute("title", ""), v.leido) << v.escrito;
    }
}

TEST(UIXml, XmllintAceptaLoEscrito) {
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0) << "xmllint (libxml2-utils) is missing";
    TPDAUIEngineXml raiz;
    ASSERT_TRUE(Parsea(raiz, Lee_Fixture("canonica.xml")));
    raiz.SetAttribute("note", "1 < 2 > 0 \"q\" & r");
    raiz.children.Elem(0)->text = "words";  // a text beside children is not written
    TPDAUIEngineXml* hoja = raiz.children.Elem(1);
    hoja->text = "Press";
    const std::string ruta = std::string(QUORV_TEST_OUT) + "/ui_xml_escrito.xml";
    std::system((std::string("mkdir -p ") + QUORV_TEST_OUT).c_str());
    {
        std::ofstream f(ruta, std::ios::binary);
        f << raiz.Write(0).c_str();
    }
    EXPECT_EQ(std::system(("xmllint --noout " + ruta).c_str()), 0);
}

TEST(UIXml, TrescientosNivelesSinCaida) {
    std::string t;
    for (int i = 0; i < 300; ++i) t += "<n>";
    for (int i = 0; i < 300; ++i) t += "</n>";
    TPDAUIEngineXml raiz;
    EXPECT_TRUE(Parsea(raiz, t));
    int profundidad = 1;
    const TPDAUIEngineXml* n = &raiz;
    while (n->GetChild("n")) {
        n = n->GetChild("n");
        ++profundidad;
    }
    EXPECT_EQ(profundidad, TPDAUIEngineXml::kMaxProfundidad);
}

TEST(UIXml, Getters) {
    TPDAUIEngineXml n;
    ASSERT_TRUE(Parsea(n, "<a i=\"7\" m=\"-7\" e=\"\" f=\"2.5\" b1=\"true\" b2=\"True\" b3=\"TRUE\" x=\"1\" y=\"2\"/>"));
    EXPECT_EQ(n.GetAttributeInt("i", 0, 1.5f), 10);
    EXPECT_EQ(n.GetAttributeInt("absent", 4, 1.5f), 6);  // the default is scaled too
    EXPECT_EQ(n.GetAttributeInt("m", 0, 1.5f), -10);
    EXPECT_EQ(n.GetAttributeInt("e", 3, 2.0f), 6);  // empty counts as absent
    EXPECT_EQ(n.GetAttribute("e", "d"), "");        // but is present as text
    EXPECT_FLOAT_EQ(n.GetAttributeFloat("f", 0), 2.5f);
    EXPECT_FLOAT_EQ(n.GetAttributeFloat("e", 1.25f), 1.25f);
    EXPECT_TRUE(n.GetAttributeBool("b1", false));
    EXPECT_TRUE(n.GetAttributeBool("b2", false));
    EXPECT_FALSE(n.GetAttributeBool("b3", true));
    EXPECT_TRUE(n.GetAttributeBool("e", true));
    EXPECT_EQ(n.GetAttribute("b", "none"), "none");  // "b" is not a prefix match of "b1"

    TPDAUIEngineXml r;
    ASSERT_TRUE(Parsea(r, "<a x=\"1\" y=\"2\"/>"));
    r.SetAttribute("x", "3");
    Vector<DString> nombres;
    r.GetAttributeNames(nombres);
    ASSERT_EQ(nombres.Num_Elem(), 2);
    EXPECT_EQ(*nombres.Elem(0), "y");
    EXPECT_EQ(*nombres.Elem(1), "x");
    EXPECT_EQ(r.GetAttribute("x", ""), "3");
}

TEST(UIXml, CopyTreeMezclaSinTextos) {
    TPDAUIEngineXml origen, destino;
    ASSERT_TRUE(Parsea(origen, "<s a=\"1\" b=\"2\"><c k=\"v\">word</c></s>"));
    ASSERT_TRUE(Parsea(destino, "<d b=\"0\" z=\"9\"/>"));
    destino.CopyTree(origen);
    EXPECT_EQ(Arbol(destino), "d @z=9 @a=1 @b=2 [c @k=v]");
    EXPECT_EQ(destino.children.Elem(0)->parent, &destino);
}

}  // namespace
