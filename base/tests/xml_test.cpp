/*
 * Feeds XML text to the parser and checks the item tree, the written text or the error message
 * against literal expectations. Most tests use two small helpers, one that parses a string and one
 * that writes a tree, and these make a fresh parser per call, so no parser state passes between
 * checks. The streaming tests instead register three callbacks with a context pointer; the
 * callbacks record what they are given, and the test looks at that record once the parse returns.
 * Several tests compare the number of live items before and after, which ties the result to the
 * ownership of the tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"

namespace {

// raiz may still hold the tree of an earlier call: the tests pass the same item again and expect
// just the new document in it. With error null the outcome is known from the return value alone.
bool Lee(const char* xml, TItemXML& raiz, DString* error = nullptr) {
    TParserXML p;
    return p.Lee_Str(DString(xml), raiz, error);
}

// Without the header the text starts at the root tag, so a test can compare the whole output with
// one literal, CR LF line ends included.
std::string Escribe(const TItemXML& raiz, bool cabecera = false) {
    TParserXML p;
    p.Set_Cabecera(cabecera);
    DString s;
    p.Guarda_Str(raiz, s);
    return s.c_str();
}

// The expected text comes from the language table through the same formatter, so a test names an
// entry and its values instead of copying a sentence. The values fill the placeholders in order.
DString Mensaje(int linea, std::initializer_list<TArgFormato> v) {
    return Formatea_Texto(Texto_Idioma(SECCION_MENU, linea), v);
}

TEST(Xml, AttributesEntitiesAndWriteBack) {
    TItemXML r;
    ASSERT_TRUE(Lee("<a x=\"1\" y = '2'><b>t &amp; u</b></a>", r));
    EXPECT_STREQ(r.nombre, "a");
    ASSERT_EQ(r.Num_Hijos(), 3);
    // Attributes become children ahead of the elements, in document order: x and y take 0 and 1, b
    // follows at 2.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(r.Hijo(i)->atributo);
        EXPECT_TRUE(r.Hijo(i)->leido_atributo);
    }
    EXPECT_STREQ(r.Hijo(0)->nombre, "x");
    EXPECT_STREQ(r.Hijo(0)->valor, "1");
    EXPECT_STREQ(r.Hijo(1)->nombre, "y");
    EXPECT_STREQ(r.Hijo(1)->valor, "2");
    EXPECT_STREQ(r.Hijo(2)->nombre, "b");
    EXPECT_STREQ(r.Hijo(2)->valor, "t & u");
    // leido_atributo tells how an item was read and atributo how it will be written. They differ
    // here: b was read as an element and still goes out as an attribute.
    EXPECT_FALSE(r.Hijo(2)->leido_atributo);
    // b is childless and carries the attribute flag: it is written as an attribute.
    EXPECT_EQ(Escribe(r), "<a x=\"1\" y=\"2\" b=\"t &amp; u\"/>\r\n");
}

TEST(Xml, TextFoldingCdataAndMixedContent) {
    TItemXML r;
    ASSERT_TRUE(Lee("<a>\n   first   line\n\t  second\n  </a>", r));
    // A run of blanks, tabs and line breaks folds to one space. The run behind the opening tag
    // disappears, while the one before the closing tag still leaves a space, hence the blank after
    // "second".
    EXPECT_STREQ(r.valor, "first line second ");

    ASSERT_TRUE(Lee("<a><![CDATA[a<b &amp; </a>]]></a>", r));
    EXPECT_STREQ(r.valor, "a<b &amp; </a>");  // CDATA is taken as it stands

    ASSERT_TRUE(Lee("<a>x > y / z ?</a>", r));
    EXPECT_STREQ(r.valor, "x > y / z ?");
    ASSERT_TRUE(Lee("<a>/path</a>", r));
    EXPECT_STREQ(r.valor, "/path");

    ASSERT_TRUE(Lee("<p>one <b>two</b> three <!-- c --> four</p>", r));
    // Text met before a child element becomes a nameless child, which keeps its place ahead of b.
    // Text behind the last child goes to the item's own valor, and the blanks on both sides of the
    // comment fold into one.
    ASSERT_EQ(r.Num_Hijos(), 2);
    EXPECT_STREQ(r.Hijo(0)->nombre, "");
    EXPECT_STREQ(r.Hijo(0)->valor, "one ");
    EXPECT_STREQ(r.Hijo(1)->valor, "two");
    EXPECT_STREQ(r.valor, "three four");
}

TEST(Xml, EntityDecoding) {
    TItemXML r;
    ASSERT_TRUE(
        Lee("<a t=\"&lt;&#233;&#x4E2D;&quot;\">&lt;&gt;&amp;&apos;&quot; &#233; &#x1F600; "
            "&nbsp;| Fish & chips; &#0; &#xD800;</a>",
            r));
    // Spaces that come from entities do not fold. Behind "chips;" there are two typed blanks plus
    // one for code 0 and one for the surrogate D800, four in total. The lone & before "chips"
    // stays as text.
    EXPECT_STREQ(r.valor, "<>&'\" \xC3\xA9 \xF0\x9F\x98\x80  | Fish & chips;    ");
    EXPECT_STREQ(r.Valor_Hijo("t"), "<\xC3\xA9\xE4\xB8\xAD\"");

    // Long texts are decoded too.
    std::string largo = "<a>";
    // Seven characters decode to three, so 28000 characters of content shrink to 12000.
    for (int i = 0; i < 4000; ++i) largo += "x&amp;y";
    largo += "</a>";
    ASSERT_TRUE(Lee(largo.c_str(), r));
    EXPECT_EQ(r.valor.strlen(), 4000 * 3);
    EXPECT_EQ(std::string(r.valor.c_str(), 3), "x&y");

    // An entity defined in the document type is neither fetched nor expanded.
    ASSERT_TRUE(
        Lee("<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n <!ENTITY e SYSTEM \"file:///etc/passwd\">\n"
            " <!-- a > b -->\n]>\n<a>&e;</a>",
            r));
    // The '>' inside the comment of the bracketed part must not end the document type early, or
    // the root would not be found here.
    EXPECT_STREQ(r.nombre, "a");
    // The reference to e leaves one space in its place.
    EXPECT_STREQ(r.valor, " ");
}

TEST(Xml, DocumentCodePage) {
    TItemXML r;
    ASSERT_TRUE(Lee("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\xE9\">caf\xE9</a>", r));
    // Byte E9 is é in ISO-8859-1. Text and attribute values both arrive as the UTF-8 pair C3 A9,
    // so the tree does not keep the document's own encoding.
    EXPECT_STREQ(r.valor, "caf\xC3\xA9");
    EXPECT_STREQ(r.Valor_Hijo("n"), "\xC3\xA9");
    ASSERT_TRUE(Lee("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>caf\xC3\xA9</a>", r));
    EXPECT_STREQ(r.valor, "caf\xC3\xA9");
    // An encoding without a table keeps UTF-8.
    ASSERT_TRUE(Lee("<?xml version=\"1.0\" encoding=\"klingon\"?><a>caf\xC3\xA9</a>", r));
    EXPECT_STREQ(r.valor, "caf\xC3\xA9");
}

TEST(Xml, CommentsInstructionsAndDeclarations) {
    TItemXML r;
    ASSERT_TRUE(
        Lee("\xEF\xBB\xBF<?xml version=\"1.0\"?><?style href=\"s.css\"?><!-- before -->"
            "<root><a/><!-- between <x> --><?pi a=\"1\"?><b k=\"v\"/></root>trailing garbage <",
            r));
    // What stands before the root leaves no mark on r: the instruction read first must not leave
    // its name or its flag there. Reading ends at </root>, so the stray '<' behind it causes no
    // error.
    EXPECT_STREQ(r.nombre, "root");
    EXPECT_FALSE(r.instruccion);
    ASSERT_EQ(r.Num_Hijos(), 2);
    EXPECT_STREQ(r.Hijo(0)->nombre, "a");
    EXPECT_STREQ(r.Hijo(1)->nombre, "b");
    EXPECT_STREQ(r.Hijo(1)->Valor_Hijo("k"), "v");
}

TEST(Xml, ReadStopsBehindTheRoot) {
    const char* xml = "<a>1</a>\n<b>2</b> tail";
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, xml, static_cast<int>(std::strlen(xml)));
    TParserXML p;
    TItemXML r;
    ASSERT_TRUE(p.Lee(f, r, nullptr));
    EXPECT_STREQ(r.valor, "1");
    // "<a>1</a>" takes 8 bytes, so the file must stand right behind the root's last '>' even if
    // the reader had taken in more. The second call depends on this: it goes on from there, skips
    // the line break and reads b.
    EXPECT_EQ(f.PosActual64(), 8);
    ASSERT_TRUE(p.Lee(f, r, nullptr));
    EXPECT_STREQ(r.nombre, "b");
    EXPECT_STREQ(r.valor, "2");
}

TEST(Xml, SyntaxErrors) {
    struct {
        const char* xml;
        // A nonzero number is the first value of message 373; zero selects message 372.
        int codigo;  // 0: unexpected end
    } casos[] = {
        {"<a></b>", 4},         {"<a></a x>", 5},           {"<a/x>", 2},       {"<>", 1},
        {"< /a>", 1},           {"text <a/>", 6},           {"<a x>", 7},       {"<a x=1>", 8},
        {"<a x=\"1>", 0},       {"<a><b>t</b>", 0},         {"<a>t", 0},        {"", 0},
        {"text <?pi?><a/>", 6}, {"text <!-- c --><a/>", 6}, {"<a>x\0y</a>", 0}, {"<![CDATA[x", 0},
        {"<!-- open", 0},
    };
    // The row with \0 reaches the parser as "<a>x", because a C string ends at its first NUL, so
    // it counts as an early end. Text before the root gives 6 even when an instruction or a
    // comment stands between them.
    for (auto& c : casos) {
        TItemXML r;
        DString error;
        EXPECT_FALSE(Lee(c.xml, r, &error)) << c.xml;
        DString esperado =
            c.codigo ? Mensaje(373, {c.codigo, "(memory)"}) : Mensaje(372, {"(memory)", "(memory)"});
        EXPECT_STREQ(error, esperado) << c.xml;
    }
    // A repaired attribute leaves no message behind.
    TItemXML r;
    DString error;
    ASSERT_TRUE(Lee("<a x =\"1\" y= \"2\"/>", r, &error));
    EXPECT_STREQ(error, "");
    EXPECT_STREQ(r.Valor_Hijo("x"), "1");
    EXPECT_STREQ(r.Valor_Hijo("y"), "2");
}

TEST(Xml, NestingDepthIsBounded) {
    std::string xml;
    // A level costs 7 characters, 3 to open and 4 to close, hence the reserve below. The depth is
    // far above the parser's limit.
    const int n = 100000;
    xml.reserve(n * 7);
    for (int i = 0; i < n; ++i) xml += "<a>";
    for (int i = 0; i < n; ++i) xml += "</a>";
    TItemXML r;
    DString error;
    EXPECT_FALSE(Lee(xml.c_str(), r, &error));
    EXPECT_NE(std::string(error.c_str()).find("nesting"), std::string::npos) << error.c_str();

    xml.clear();
    // Exactly kMaxProfundidad levels still parse, so the limit itself is allowed.
    for (int i = 0; i < TParserXML::kMaxProfundidad; ++i) xml += "<a>";
    for (int i = 0; i < TParserXML::kMaxProfundidad; ++i) xml += "</a>";
    EXPECT_TRUE(Lee(xml.c_str(), r));
}

// The reader takes its bytes in blocks of 64 KiB and scans runs of them in place: every kind of
// token must read the same wherever a block ends inside it. A padding comment of each length moves
// the first block's end over every byte of the records.
TEST(Xml, TokensSplitAcrossReadBlocks) {
    const std::string registro_base =
        "<r i=\"%\" q='it&apos;s \"q\"'  >\n  x%  y &amp; z<!-- c -- x -->"
        "<![CDATA[a<b]]>t</r>\n";
    std::string cuerpo;
    std::vector<std::string> valores;
    for (int i = 0; i < 700; ++i) {
        // Zero to twelve letters make the records differ in length, so their tokens do not fall at
        // regular offsets.
        std::string w(static_cast<size_t>(i % 13), 'w');
        std::string r = registro_base;
        // find gives the first '%' left, so the order matters: the number goes into attribute i,
        // then the letters into the text.
        r.replace(r.find('%'), 1, std::to_string(i));
        r.replace(r.find('%'), 1, w);
        cuerpo += r;
        // For i = 2 the text "xww  y &amp; z" folds and decodes to "xww y & z", the comment
        // vanishes, and CDATA and t add "a<bt", which gives "xww y & za<bt".
        valores.push_back("x" + w + " y & za<bt");
    }
    for (int relleno = 0; relleno < 100; ++relleno) {
        // The last dash of the padding completes the "-->". The records start 64749 + relleno
        // bytes into the text, so the first block of 65536 ends 787 - relleno bytes into them. A
        // hundred steps cover more than the length of the record at that place.
        std::string xml = "<!--" + std::string(65536 - 800 + static_cast<size_t>(relleno), '-') + "->" +
                          "<list>\n" + cuerpo + "</list>";
        TItemXML raiz;
        DString error;
        ASSERT_TRUE(Lee(xml.c_str(), raiz, &error)) << relleno << " " << error.c_str();
        // The line breaks between records make no nameless children, otherwise the count would
        // exceed 700.
        ASSERT_EQ(raiz.Num_Hijos(), 700) << relleno;
        for (int i = 0; i < 700; ++i) {
            const TItemXML* r = raiz.Hijo(i);
            ASSERT_STREQ(r->Valor_Hijo("i"), std::to_string(i).c_str()) << relleno;
            ASSERT_STREQ(r->Valor_Hijo("q"), "it's \"q\"") << relleno << " " << i;
            ASSERT_STREQ(r->valor, valores[static_cast<size_t>(i)].c_str()) << relleno << " " << i;
        }
    }
}

TEST(Xml, WriterLayout) {
    TItemXML r("gpx");
    r.Anyade_Item("version", "1.1");
    TItemXML* w = r.Nuevo_Hijo("wpt");
    // Clearing atributo asks for an element. A childless item with the flag set is written inside
    // its parent's tag, which is the difference between lat and name below.
    w->atributo = false;
    w->Anyade_Item("lat", "1.5");
    w->Anyade_Item("name", "A<B", false);
    TItemXML* e = r.Nuevo_Hijo("empty");
    e->atributo = false;
    EXPECT_EQ(Escribe(r),
              "<gpx version=\"1.1\">\r\n"
              "  <wpt lat=\"1.5\">\r\n"
              "    <name>A&lt;B</name>\r\n"
              "  </wpt>\r\n"
              "  <empty></empty>\r\n"
              "</gpx>\r\n");
    std::string con = Escribe(r, true);
    // rfind from position 0 can match at the start alone, which makes it a test for a prefix.
    EXPECT_EQ(con.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<gpx", 0), 0u);

    // Read back, the tree is the same.
    TItemXML l;
    ASSERT_TRUE(Lee(con.c_str(), l));
    // Busca goes down the tree: name lies inside wpt, not directly under the root.
    EXPECT_STREQ(l.Busca("name")->valor, "A<B");
    EXPECT_STREQ(l.Busca("wpt")->Valor_Hijo("lat"), "1.5");

    // A value in another code page is written in UTF-8.
    TItemXML c("c");
    c.atributo = false;
    c.valor = "caf\xE9";
    // The code page tells what E9 stands for, é in 1252, and the writer turns it into C3 A9.
    c.valor.SetCodepage(1252);
    EXPECT_EQ(Escribe(c), "<c>caf\xC3\xA9</c>\r\n");
}

TEST(Xml, TreeOperations) {
    // The counter is shared by the whole process, so the test compares with its starting value
    // instead of zero. The inner block ends the life of r, c and s before the last check.
    int antes = TItemXML::Num_Vivos();
    {
        TItemXML r("r");
        TItemXML* a = r.Nuevo_Hijo("a");
        a->Anyade_Item_Int("n", -42);
        r.Anyade_Item("a", "2");
        // The item made with new now belongs to r. If r did not delete it, the live count at the
        // end would be one too high.
        r.Anyade_Hijo(new TItemXML("b"));
        // Five items: r itself, the first a, its child n, the second a, and b.
        EXPECT_EQ(TItemXML::Num_Vivos(), antes + 5);
        EXPECT_EQ(r.Num_Hijos(), 3);
        EXPECT_EQ(r.Cuenta_Hijos("a"), 2);
        // The first child of that name counts: it has no value, while the second a holds "2". A
        // missing name gives an empty string as well, so this result does not tell the two cases
        // apart.
        EXPECT_STREQ(r.Valor_Hijo("a"), "");
        EXPECT_STREQ(r.Valor_Hijo("zz"), "");
        // The search includes the item itself and deeper levels, and it tells upper from lower
        // case.
        EXPECT_EQ(r.Busca("n")->valor.atoi(), -42);
        EXPECT_EQ(r.Busca("r"), &r);
        EXPECT_EQ(r.Busca("N"), nullptr);
        EXPECT_TRUE(r.Existe_Hijo(2));
        EXPECT_FALSE(r.Existe_Hijo(3));
        EXPECT_THROW(r.Hijo(3), const char*);
        EXPECT_THROW(TItemXML().Hijo(0), const char*);

        TItemXML c("old");
        c.Nuevo_Hijo("gone");
        // The argument is the target: r is copied over c, whose name and child "gone" are dropped.
        // The copy is deep, since the first children are different objects.
        r.Copia(c);
        EXPECT_STREQ(c.nombre, "r");
        EXPECT_EQ(c.Num_Hijos(), 3);
        EXPECT_NE(c.Hijo(0), r.Hijo(0));
        EXPECT_STREQ(c.Busca("n")->valor, "-42");
        EXPECT_GE(c.MemoriaUsada(), 5 * 20 + c.nombre.memsize());

        TItemXML s("s");
        s.cookie = 7;
        // The cookie moves with the rest: the 7 set on s ends up in c together with the empty
        // child list.
        s.Intercambia(c);
        EXPECT_STREQ(s.nombre, "r");
        EXPECT_EQ(s.Num_Hijos(), 3);
        EXPECT_EQ(c.Num_Hijos(), 0);
        EXPECT_EQ(c.cookie, 7);

        s.valor = "kept";
        s.instruccion = true;
        // valor survives, so an emptied item that is used again still carries its old value.
        s.Vacia();
        EXPECT_EQ(s.Num_Hijos(), 0);
        EXPECT_STREQ(s.nombre, "");
        EXPECT_STREQ(s.valor, "kept");
        EXPECT_FALSE(s.instruccion);
    }
    EXPECT_EQ(TItemXML::Num_Vivos(), antes);
}

TEST(Xml, HtmlToText) {
    DString s("Line<br>next&nbsp;&unknown;");
    HTML_A_Texto(s);
    // An entity name that is not known becomes an underscore, while &nbsp; becomes a plain space.
    EXPECT_STREQ(s, "Line\nnext _");

    s = "  <h1>Title</h1><p>caf&eacute; &#233;&#x20AC; AT&amp;T</p>\r\n<p>x</p>  ";
    HTML_A_Texto(s);
    EXPECT_STREQ(s, "Title\ncaf\xC3\xA9 \xC3\xA9\xE2\x82\xAC AT&T\n\nx");

    TItemXML r;
    ASSERT_TRUE(Lee("<a><d>&lt;b&gt;bold&lt;/b&gt; &amp;#233;</d></a>", r));
    // The text is decoded twice. The parser turns "&amp;#233;" into "&#233;" and "&lt;b&gt;" into
    // "<b>"; this call then removes the tags and makes é of the number. Called on the root, it
    // reaches the child d.
    r.HTML_A_Texto();
    EXPECT_STREQ(r.Busca("d")->valor, "bold \xC3\xA9");
}

// A streaming reader: one cookie for the list, each completed item handed over.
struct TLectorStream {
    // One line per completed item, as cookie:name=value.
    std::vector<std::string> vistos;
    std::vector<int32_t> cerrados;
    // The highest live count seen by Hecho; it would grow with the document if finished items were
    // kept.
    int max_vivos = 0;
};

// The result is the cookie under which the children of n are reported, 0 for no reports. padre is
// the cookie of the enclosing element, so seg gets 2 just inside trk.
int32_t Inicio(void* u, int32_t padre, TItemXML* n) {
    (void)u;
    if (n->nombre == "trk") return 1;
    if (n->nombre == "seg") return padre == 1 ? 2 : 0;
    return 0;
}

// cookie belongs to the parent: seg arrives with 1 and its pt children with 2. For pt, "@1"
// records that the byte range is not empty and starts at zero or later. libre stays as it came,
// and the item is then deleted by the parser.
void Hecho(void* u, int32_t cookie, TItemXML* n, bool& libre, int64_t ini, int64_t fin) {
    auto* l = static_cast<TLectorStream*>(u);
    std::string s = std::to_string(cookie) + ":" + n->nombre.c_str() + "=" + n->valor.c_str();
    if (n->nombre == "pt") s += "@" + std::to_string(fin > ini && ini >= 0);
    l->vistos.push_back(s);
    int vivos = TItemXML::Num_Vivos();
    if (vivos > l->max_vivos) l->max_vivos = vivos;
    (void)libre;
}

void Cierre(void* u, int32_t cookie) {
    static_cast<TLectorStream*>(u)->cerrados.push_back(cookie);
}

TEST(Xml, StreamingCallbacks) {
    std::string xml = "<gpx><trk name=\"T\"><seg>";
    for (int i = 0; i < 200; ++i) xml += "<pt lat=\"" + std::to_string(i) + "\"><ele>1</ele></pt>";
    xml += "</seg><other>o</other></trk></gpx>";
    TLectorStream l;
    TParserXML p;
    p.Set_Callbacks(&l, Inicio, Hecho, Cierre);
    TItemXML r;
    int antes = TItemXML::Num_Vivos();
    ASSERT_TRUE(p.Lee_Str(DString(xml.c_str()), r, nullptr));
    // The attribute of trk, 200 pt, seg and other. Nothing comes for gpx and trk, whose parents
    // have no cookie, nor for lat and ele, because pt got 0.
    ASSERT_EQ(l.vistos.size(), 1u + 200u + 1u + 1u);
    EXPECT_EQ(l.vistos[0], "1:name=T");
    EXPECT_EQ(l.vistos[1], "2:pt=@1");
    EXPECT_EQ(l.vistos[200], "2:pt=@1");
    // An element is reported after its children, so seg follows the last pt.
    EXPECT_EQ(l.vistos[201], "1:seg=");
    EXPECT_EQ(l.vistos[202], "1:other=o");
    EXPECT_LT(l.max_vivos, antes + 10);  // only the element being read is held
    // trk has its own cookie: its parent has none, so it is closed and deleted.
    ASSERT_EQ(l.cerrados.size(), 1u);
    EXPECT_EQ(l.cerrados[0], 1);
    EXPECT_EQ(r.Num_Hijos(), 0);
    EXPECT_EQ(TItemXML::Num_Vivos(), antes);
}

TEST(Xml, StreamingKeepsElementsWithoutCookie) {
    TLectorStream l;
    TParserXML p;
    p.Set_Callbacks(&l, Inicio, Hecho, Cierre);
    TItemXML r;
    ASSERT_TRUE(p.Lee_Str(DString("<gpx v=\"1\"><wpt><name>n</name></wpt><trk/></gpx>"), r, nullptr));
    ASSERT_EQ(l.cerrados.size(), 1u);
    // v and wpt stay in the tree, as in a plain parse, because gpx has no cookie. trk got one and
    // is removed after its closing call; being empty, it caused no call of Hecho.
    ASSERT_EQ(r.Num_Hijos(), 2);
    EXPECT_STREQ(r.Valor_Hijo("v"), "1");
    EXPECT_STREQ(r.Hijo(1)->Valor_Hijo("name"), "n");
    EXPECT_TRUE(l.vistos.empty());
}

// Cancels its monitor once the tenth child of the root is complete.
int32_t InicioCancela(void*, int32_t padre, TItemXML*) {
    // Cookie 0 marks the root's surroundings, so the root gets 1 and its children are reported;
    // those children get 0.
    return padre == 0 ? 1 : 0;
}
struct TCancela {
    TMonitorProc m;
    int vistos = 0;
};
void HechoCancela(void* u, int32_t, TItemXML*, bool&, int64_t, int64_t) {
    auto* c = static_cast<TCancela*>(u);
    if (++c->vistos == 10) c->m.Cancelar();
}
void CierreNada(void*, int32_t) {}

TEST(Xml, ProgressAndCancel) {
    std::string xml = "<a>";
    for (int i = 0; i < 100; ++i) xml += "<b>x</b>";
    xml += "</a>";
    TParserXML p;
    TItemXML r;
    TMonitorProc m;
    ASSERT_TRUE(p.Lee_Str(DString(xml.c_str()), r, nullptr, &m));
    EXPECT_EQ(m.n_total.load(), static_cast<int>(xml.size()));
    // The document has 807 bytes, 3 + 100 * 8 + 4. Progress may end a little short of that but
    // must pass 797.
    EXPECT_GT(m.n_hecho.load(), static_cast<int>(xml.size()) - 10);

    TCancela c;
    p.Set_Callbacks(&c, InicioCancela, HechoCancela, CierreNada);
    DString error;
    EXPECT_FALSE(p.Lee_Str(DString(xml.c_str()), r, &error, &c.m));
    // No further item is handed over once the tenth has asked to stop.
    EXPECT_EQ(c.vistos, 10);
    EXPECT_STREQ(error, Texto_Idioma(SECCION_DUVIDAZI, 81));
}

class XmlFichero : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array, copied to
        // dir_ afterwards.
        char plantilla[] = "/tmp/xmltestXXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string dir_;
};

TEST_F(XmlFichero, SaveAndReadBack) {
    std::string nombre = dir_ + "/a.xml";
    // An old file stays whole until the new one is written.
    FILE* f = std::fopen(nombre.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\xEF\xBB\xBF<old/>", f);
    std::fclose(f);
    TItemXML r;
    TParserXML p;
    ASSERT_TRUE(p.Lee_Fichero(nombre.c_str(), r, nullptr));
    EXPECT_STREQ(r.nombre, "old");

    TItemXML w("w");
    w.Anyade_Item("k", "v & w");
    // Bigger than the reader's block, so that reading crosses blocks.
    TItemXML* t = w.Nuevo_Hijo("t");
    t->atributo = false;
    std::string largo(200000, 'x');
    t->valor = largo.c_str();
    ASSERT_TRUE(p.Guarda_Fichero(nombre.c_str(), w, nullptr));
    struct stat st;
    // After a successful save no file with the .$$$ suffix remains beside the target.
    EXPECT_NE(stat((nombre + ".$$$").c_str(), &st), 0);

    f = std::fopen(nombre.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Three bytes of mark and five of "<?xml", plus a ninth byte that stays zero and ends the
    // string.
    char inicio[9] = {};
    ASSERT_EQ(std::fread(inicio, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_STREQ(inicio, "\xEF\xBB\xBF<?xml");

    TItemXML l;
    ASSERT_TRUE(p.Lee_Fichero(nombre.c_str(), l, nullptr));
    EXPECT_STREQ(l.nombre, "w");
    EXPECT_STREQ(l.Valor_Hijo("k"), "v & w");
    EXPECT_EQ(l.Valor_Hijo("t").strlen(), 200000);

    DString error;
    EXPECT_FALSE(p.Lee_Fichero((dir_ + "/none.xml").c_str(), l, &error));
    EXPECT_FALSE(error.IsEmpty());
    // Emptied so that the next check cannot pass on the text of the failed read.
    error = "";
    EXPECT_FALSE(p.Guarda_Fichero((dir_ + "/no/such/dir.xml").c_str(), w, &error));
    EXPECT_FALSE(error.IsEmpty());
}

TEST(TextoFormato, OutsideFormatsReadOnlyTheValuesGiven) {
    // Two values are given, so %d and the first %s are filled. The placeholders left without a
    // value, and %n, stay as plain text, while %% still becomes one percent sign.
    EXPECT_STREQ(Formatea_Texto("Error %d in %s (%s) %n %s 100%%", {5, "f.xml"}),
                 "Error 5 in f.xml (%s) %n %s 100%");
    // Width and flags are accepted but have no effect, and the kind of the value decides how it is
    // printed, so %s takes a number as well.
    EXPECT_STREQ(Formatea_Texto("%-10s|%03d", {"a", 7}), "a|7");
    EXPECT_STREQ(Formatea_Texto("%s", {42}), "42");
}

}  // namespace
