/*
 * Exercises searching, copying, editing, trimming and padding on CDString and DString, with the
 * table registry empty. Searches give a byte position, or -1 when there is no match, and the
 * editing calls change the string in place, so several tests run a chain of calls where each
 * expected text depends on the one before. Repetitive cases are kept in arrays, some of them
 * holding pointers to the member function under test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/strings/bmstring.h"
#include "base/strings/dstring.h"
#include "base/tests/strings_codepages_helpers.h"

using Busqueda = SinTablas;

// Looking for the zero character finds the terminator, so it gives the length, 6 here, and 0 for a
// string without text. Backward searches pull a start past the end back to the last character:
// from 99, 'c' is found at 5.
TEST_F(Busqueda, Caracteres) {
    CDString v("abcabc");
    EXPECT_EQ(v.strchr('b'), 1);
    EXPECT_EQ(v.strchr('z'), -1);
    EXPECT_EQ(v.strchr('\0'), 6);
    EXPECT_EQ(v.strchr(2, 'b'), 4);
    EXPECT_EQ(v.strchr_single(5, 'c'), 5);
    EXPECT_EQ(v.strchr_inv('a'), 3);
    EXPECT_EQ(v.strchr_inv(2, 'a'), 0);
    EXPECT_EQ(v.strchr_inv(99, 'c'), 5);
    EXPECT_EQ(v.strchrs(2, "xa"), 3);
    EXPECT_EQ(v.strchrs(0, ""), -1);
    EXPECT_EQ(v.Cuenta_Caracter('c'), 2);
    CDString nulo;
    EXPECT_EQ(nulo.strchr('\0'), 0);
    EXPECT_EQ(nulo.strchr('a'), -1);
    EXPECT_EQ(nulo.strchr_inv('\0'), 0);
    EXPECT_EQ(nulo.strchr_inv('a'), -1);
    EXPECT_EQ(nulo.strstr("a"), -1);
}

TEST_F(Busqueda, Textos) {
    EXPECT_EQ(CDString("abcabc").strstr("ca"), 2);
    EXPECT_EQ(CDString("abcabc").strstr_inv("abc"), 3);
    EXPECT_EQ(CDString("abc").strstr_inv("abc"), 0);
    // The sought text is longer than the string, so there is no position from which a backward
    // search could start.
    EXPECT_EQ(CDString("ab").strstr_inv("abc"), -1);

    // Folding turns the text into capitals but leaves the sought text as given, so callers must
    // pass capitals when mayusculas is set. For whole words the characters on both sides count:
    // "cat concat" from 1 finds only the end of "concat" and gives -1.
    struct {
        const char* texto;
        const char* buscado;
        int inicio;
        bool palabra, mayusculas, acentos;
        int pos;
    } casos[] = {
        {"Hello World", "WORLD", 0, false, true, false, 6},
        {"Hello World", "world", 0, false, true, false, -1},  // the sought text is not folded
        {"cat concat", "cat", 1, true, false, false, -1},
        {"cat, cat", "cat", 1, true, false, false, 5},
        {"a_cat", "cat", 0, true, false, false, -1},
        {"x cat", "cat", 0, true, false, false, 2},
        {"Ca\xF1"
         "on",
         "CANON", 0, false, true, true, 0},
        {"se\xF1"
         "or",
         "SENOR", 0, false, true, false, -1},
        {"abc", "b", 5, false, false, false, -1},
    };
    for (const auto& c : casos) {
        DString s = Bytes(c.texto, 1252);
        EXPECT_EQ(s.strstrpos(c.buscado, c.inicio, c.palabra, c.mayusculas, c.acentos), c.pos) << c.texto;
    }
    // UTF-8 text is folded character by character.
    DString u = Bytes("en el caf\xC3\xA9 \xC3\x91" "and\xC3\xBA", 65001);
    EXPECT_EQ(u.strstrpos("CAFE", 0, false, true, true), 6);
    EXPECT_EQ(u.strstrpos("CAF\xC3\x89", 0, true, true, false), 6);
    EXPECT_EQ(u.strstrpos("NANDU", 0, true, true, true), 12);
    EXPECT_EQ(u.strstrpos("cafe", 0, false, false, true), 6);
    EXPECT_EQ(u.strstrpos("CAFE", 7, false, true, true), -1);
    EXPECT_EQ(u.strstrpos("EL", 0, true, true, false), 3);
    // The digit 0 is a word character here, like the other digits.
    EXPECT_EQ(DString("a0cat").strstrpos("cat", 0, true, false, false), -1);
}

TEST_F(Busqueda, BoyerMoore) {
    DString s("abcxabcd");
    EXPECT_EQ(s.search("abcd"), 4);
    BMString p("abcab");
    struct {
        const char* texto;
        int pos;
    } casos[] = {{"xxabcabcab", 2},  {"abcab", 0},     {"abca", -1},
                 {"zzzzzzabcab", 6}, {"ababcabab", 2}, {"", -1}};
    for (const auto& c : casos) EXPECT_EQ(DString(c.texto).search(p), c.pos) << c.texto;
    // Against a plain search over many texts.
    const char* patrones[] = {"a", "aa", "aba", "abab", "baab", "aaab"};
    // Six patterns are tried on all 512 texts of nine letters a or b, with strstr as the
    // reference. Bit i of the mask picks letter i, so mask 3 gives "aabbbbbbb". One BMString
    // serves all texts of its pattern, so a search must leave it fit for the next.
    for (const char* pat : patrones) {
        BMString bm(pat);
        for (int mascara = 0; mascara < 512; ++mascara) {
            char t[10];
            for (int i = 0; i < 9; ++i) t[i] = (mascara >> i) & 1 ? 'a' : 'b';
            t[9] = 0;
            const char* f = std::strstr(t, pat);
            ASSERT_EQ(DString(t).search(bm), f ? static_cast<int>(f - t) : -1) << t << " " << pat;
        }
    }
    BMString vacio(nullptr);
    // An empty or null pattern is not found, unlike with strstr in C, which matches an empty text
    // at the start.
    EXPECT_EQ(s.search(vacio), -1);
    EXPECT_EQ(s.search(""), -1);
}

TEST_F(Busqueda, MemoriaYGrupos) {
    DString s("ab");
    // Three bytes are stored from offset 2, a zero first, so the data goes on past the terminator.
    // The mem searches therefore take the number of bytes to look at: 'c' at 3 is found within 5
    // bytes but not within 3.
    s.memcat(2, "\0cd", 3);
    EXPECT_EQ(s.memchr('c', 5), 3);
    EXPECT_EQ(s.memchr('c', 3), -1);
    EXPECT_EQ(s.memstr("\0c", 2, 5), 2);
    EXPECT_EQ(s.memstr("cd", 2, 4), -1);

    int a = 99, c = 99;
    // The first closing parenthesis and the nearest opening one before it form the pair, here 3
    // and 5. Without an opening one the result is still true and a becomes -1; without a closing
    // one it is false and a keeps its value.
    EXPECT_TRUE(CDString("f(a(b)c)").Busca_Parentesis_Internos(a, c));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 5);
    EXPECT_TRUE(CDString("x)").Busca_Parentesis_Internos(a, c));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(c, 1);
    a = c = 99;
    EXPECT_FALSE(CDString("f(a").Busca_Parentesis_Internos(a, c));
    EXPECT_EQ(a, 99);

    EXPECT_EQ(CDString("uno  dos").Obten_Siguiente_Palabra(" "), 5);
    // The blank inside the quotes does not separate words, so the next word starts at 6.
    EXPECT_EQ(CDString("\"a b\" c").Obten_Siguiente_Palabra(" "), 6);
    EXPECT_EQ(CDString("uno   ").Obten_Siguiente_Palabra(" "), -1);
    EXPECT_EQ(CDString("uno").Obten_Siguiente_Palabra(" "), -1);
    EXPECT_TRUE(CDString("[a]").Es_String_Corchetes());
    EXPECT_FALSE(CDString("[]").Es_String_Corchetes());
}

TEST_F(Busqueda, Copias) {
    CDString v("abcdef");
    EXPECT_EQ(Texto(v.SubString(2, 10)), "cdef");
    // The second argument is an end position, not a count; as a count this would give "ef".
    EXPECT_TRUE(v.SubString(4, 2).IsEmpty());
    EXPECT_TRUE(v.SubString(7, 9).IsEmpty());
    EXPECT_TRUE(v.SubString(-1, 2).IsEmpty());
    EXPECT_EQ(Texto(v.SubString(3)), "def");
    DString s = Bytes("abcdef", 1252);
    SetCodepageGlobal(65001);
    EXPECT_EQ(s.SubString(1, 2).f_codepageC(), 65001);  // copies take the global default
    EXPECT_EQ(Texto(s.Mid(1, 3)), "bcd");
    EXPECT_EQ(Texto(s.Mid2(1, 3)), "bcd");
    EXPECT_TRUE(s.Mid2(3, 1).IsEmpty());
    DString u("x=<a>1</a><a>2</a>");
    EXPECT_EQ(Texto(u.GetParam("<a>", "</a>")), "1");
    // When the closing mark is missing, everything after the opening mark is returned.
    EXPECT_EQ(Texto(u.GetParam("</a><a>", "<z>")), "2</a>");
    EXPECT_TRUE(u.GetParam("<b>", "</b>").IsEmpty());
}

TEST_F(Busqueda, Edicion) {
    DString s("abcd");
    s.Inserta("XY", 2);
    EXPECT_EQ(Texto(s), "abXYcd");
    s.Inserta("Z", 6);
    EXPECT_EQ(Texto(s), "abXYcdZ");
    // The text has 7 characters, so 7 would be the last valid place and 8 changes nothing.
    s.Inserta("Q", 8);
    EXPECT_EQ(Texto(s), "abXYcdZ");
    s.Elimina(2, 2);
    EXPECT_EQ(Texto(s), "abcdZ");
    s.Elimina(3, 10);
    EXPECT_EQ(Texto(s), "abc");
    s.SkipFirsts(1);
    EXPECT_EQ(Texto(s), "bc");
    s.SkipFirsts(5);
    EXPECT_TRUE(s.IsEmpty());
    DString sin;
    sin.SkipFirsts(2);
    EXPECT_EQ(sin.clentot(), 0);

    DString e("a&b&c");
    // Only the first ampersand goes, and e itself is changed, which the next calls rely on.
    EXPECT_EQ(Texto(e.Elimina_Umpersand()), "ab&c");
    EXPECT_TRUE(e.Elimina_Caracter('b'));
    EXPECT_FALSE(e.Elimina_Caracter('z'));
    EXPECT_EQ(Texto(e), "a&c");
    DString t("a,b;c,d");
    EXPECT_TRUE(t.Elimina_Caracteres_Todos(",;"));
    EXPECT_EQ(Texto(t), "abcd");
    EXPECT_TRUE(t.Elimina_Caracter_Todos('b'));
    EXPECT_EQ(Texto(t), "acd");

    DString r("abcd");
    // An end of -1 stands for the last character, both ends are included, and an end past the text
    // is cut back to it.
    r.Reverse(0, -1);
    EXPECT_EQ(Texto(r), "dcba");
    r.Reverse(1, 2);
    EXPECT_EQ(Texto(r), "dbca");
    DString r2("ab");
    r2.Reverse(0, 9);
    EXPECT_EQ(Texto(r2), "ba");
}

TEST_F(Busqueda, Sustituye) {
    DString a("a/b/c");
    EXPECT_EQ(a.Sustituye('/', '\\'), 2);
    EXPECT_EQ(Texto(a), "a\\b\\c");
    EXPECT_EQ(a.Sustituye('x', 'x'), 0);
    DString s("aaa");
    // Inserted text is not searched again; otherwise replacing "a" with "aa" would go on without
    // end.
    EXPECT_EQ(s.Sustituye("a", "aa", false), 3);
    EXPECT_EQ(Texto(s), "aaaaaa");
    DString p("cat concat cat");
    EXPECT_EQ(p.Sustituye("cat", "dog", true), 2);
    EXPECT_EQ(Texto(p), "dog concat dog");
    EXPECT_EQ(p.Sustituye("", "x", false), 0);
    EXPECT_EQ(p.Sustituye("dog", "dog", false), 0);
    DString c("Cat cat");
    EXPECT_EQ(c.Sustituye("cat", "", false), 1);  // case is significant
    EXPECT_EQ(Texto(c), "Cat ");
}

TEST_F(Busqueda, Recortes) {
    struct {
        const char* entrada;
        void (DString::*op)();
        const char* salida;
    } casos[] = {
        {"  a b  ", &DString::Saca_Espacios_AntesDespues, "a b"},
        {"\t a \t", &DString::Saca_Espacios_AntesDespues, "\t a \t"},
        {"\t a \t", &DString::Saca_EspaciosTabs_AntesDespues, "a"},
        {"\t a \t", &DString::Trim, "a"},
        {"\t a \t", &DString::TrimLeft, "a \t"},
        {"\r\nab\n\r", &DString::Saca_Returns_AntesDespues, "ab"},
        {"   ", &DString::Saca_Espacios_AntesDespues, ""},
        {"a   b  c ", &DString::Saca_Espacios_Duplicados, "a b c "},
    };
    for (const auto& c : casos) {
        DString s(c.entrada);
        (s.*c.op)();
        EXPECT_EQ(Texto(s), c.salida) << c.entrada;
    }
}

// The result tells whether a full pair was found, not whether the text changed: "x]y" gives false
// and is still cut to "x". For brackets the first closing one ends the text, so "[a]b]" gives "a".
TEST_F(Busqueda, Envolturas) {
    struct {
        const char* entrada;
        bool (DString::*op)();
        bool resultado;
        const char* salida;
    } casos[] = {
        {"[abc]", &DString::Saca_Corchetes, true, "abc"},
        {"x]y", &DString::Saca_Corchetes, false, "x"},
        {"]x", &DString::Saca_Corchetes, false, "]x"},
        {"[a]b]", &DString::Saca_Corchetes, true, "a"},
        {"(a(b))", &DString::Saca_Parententesis, true, "a(b)"},
        {"a)", &DString::Saca_Parententesis, false, "a"},
        {" <abc> ", &DString::Saca_Comillas_MayorMenor, true, "abc"},
        {"abc>", &DString::Saca_Comillas_MayorMenor, false, "abc"},
        {"x<BODY>\r\nhola\r\n</BODY>y", &DString::Select_Body_url, true, "hola"},
        {"<BODY>hola", &DString::Select_Body_url, false, "<BODY>hola"},
    };
    for (const auto& c : casos) {
        DString s(c.entrada);
        EXPECT_EQ((s.*c.op)(), c.resultado) << c.entrada;
        EXPECT_EQ(Texto(s), c.salida) << c.entrada;
    }
    DString q("  \"abc\"  ");
    EXPECT_TRUE(q.Saca_Comillas(0));
    EXPECT_EQ(Texto(q), "abc");
    DString q2("abc\"");
    EXPECT_FALSE(q2.Saca_Comillas(0));
    EXPECT_EQ(Texto(q2), "abc");
    DString q3("'x'");
    EXPECT_TRUE(q3.Saca_Comillas('\''));
    EXPECT_EQ(Texto(q3), "x");
    // A single quote mark can't serve as both the opening and the closing one.
    DString q4("\"");
    EXPECT_FALSE(q4.Saca_Comillas(0));
}

TEST_F(Busqueda, RellenoYPadding) {
    DString s("hello");
    // The terminator counts towards the block: "hello" takes 6 bytes, so two fill bytes bring it
    // to 8, followed by a fresh terminator. "1234567" with its terminator already fills 8 and gets
    // none.
    EXPECT_EQ(s.Padding('x', 8), 8);
    EXPECT_EQ(std::string(s.c_str(), 8), std::string("hello\0xx", 8));
    EXPECT_EQ(s.c_str()[8], 0);
    DString b("1234567");
    EXPECT_EQ(b.Padding('x', 8), 8);
    EXPECT_EQ(b.Padding('x', 0), 8);
    DString r("ab");
    // The first 4 places are overwritten, and a shorter text grows to reach them.
    r.rellena('-', 4);
    EXPECT_EQ(Texto(r), "----");
    DString l("abcdef");
    l.rellena('-', 2);
    EXPECT_EQ(Texto(l), "--cdef");
}
