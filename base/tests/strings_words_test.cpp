/*
 * Pins down how text is split into words, joined again, read as key=value pairs and coded for URLs
 * or as hex. Tables pair an input with the exact result expected, and several rows mark where two
 * similar routines differ. Words held in a Vector go through Lista so that a whole list compares
 * at once. The last test gives an abbreviation line to a parser together with an upper-casing
 * function and compares the written-out names. Each test builds its own strings and vectors, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/abreviaturas.h"
#include "base/strings/dstring.h"
#include "base/strings/palabras.h"
#include "base/tests/strings_codepages_helpers.h"

namespace {

std::vector<std::string> Lista(const Vector<DString>& v) {
    std::vector<std::string> r;
    for (int i = 0; i < v.Num_Elem(); ++i) r.push_back(v[i].c_str());
    return r;
}

using S = std::vector<std::string>;

}  // namespace

using Palabras = SinTablas;

// Without vacias a run of separators counts as one, yet a leading separator is not skipped: ",a,b"
// gives ",a" and "b". With vacias each gap gives an empty word, but a trailing separator adds
// none, so "a,b," has two words.
TEST_F(Palabras, SeparaEnPalabras) {
    struct {
        const char* texto;
        const char* seps;
        // -1 sets no limit. With 2 the last word takes the unsplit rest: "a,b,c" gives "a" and
        // "b,c".
        int maximo;
        bool vacias;
        S palabras;
    } casos[] = {
        {"a,b,,c", ",", -1, false, {"a", "b", "c"}},
        {"a,b,,c", ",", -1, true, {"a", "b", "", "c"}},
        {",a,b", ",", -1, false, {",a", "b"}},
        {",a,b", ",", -1, true, {"", "a", "b"}},
        {"a,b,c", ",", 2, false, {"a", "b,c"}},
        {"a,,b,c", ",", 2, false, {"a", "b,c"}},
        {"a b;c", " ;", -1, false, {"a", "b", "c"}},
        {"a,b,", ",", -1, true, {"a", "b"}},
        {"", ",", -1, true, {}},
        {"abc", ",", 0, false, {"abc"}},
    };
    // Shared by all rows, so a call must replace the words of the row before: the third row
    // expects two words after the second left four.
    Vector<DString> v;
    for (const auto& c : casos) {
        DString s = Bytes(c.texto, 1252);
        EXPECT_TRUE(s.Separa_En_Palabras(c.seps, v, c.maximo, c.vacias));
        EXPECT_EQ(Lista(v), c.palabras) << c.texto;
        for (int i = 0; i < v.Num_Elem(); ++i) EXPECT_EQ(v[i].f_codepageC(), 1252);
    }
    // Here the last argument names the code page that the words carry.
    CDString vista("x|y");
    vista.Separa_En_Palabras("|", v, -1, false, 1250);
    EXPECT_EQ(Lista(v), (S{"x", "y"}));
    EXPECT_EQ(v[1].f_codepageC(), 1250);
}

TEST_F(Palabras, VariantesDeSeparacion) {
    Vector<DString> v;
    CDString(" a | b ").Separa_En_Palabras_SinEspacios("|", v, -1, 65001);
    EXPECT_EQ(Lista(v), (S{"a", "b"}));
    EXPECT_EQ(v[0].f_codepageC(), 0);  // tagged with the global default
    // The fourth argument decides about empty words: 65001 keeps the one between the bars, 0 drops
    // it.
    CDString("a||b").Separa_En_Palabras_SinEspacios("|", v, -1, 65001);
    EXPECT_EQ(Lista(v), (S{"a", "", "b"}));
    CDString("a||b").Separa_En_Palabras_SinEspacios("|", v, -1, 0);
    EXPECT_EQ(Lista(v), (S{"a", "b"}));
    DString("a||b").Separa_En_Palabras_SinEspacios("|", v);
    EXPECT_EQ(Lista(v), (S{"a", "", "b"}));

    // The separator stays at the end of the word it closes, so the words put together give the
    // text again.
    DString("a,b;c").Separa_En_Palabras_Y_Mantiene(",;", v);
    EXPECT_EQ(Lista(v), (S{"a,", "b;", "c"}));
    DString("a,b;c").Separa_En_Palabras_Y_Mantiene(",;", v, 2);
    EXPECT_EQ(Lista(v), (S{"a,", "b;c"}));

    DString primero, resto;
    // An empty first part counts as a failure, just like a text without the separator.
    EXPECT_FALSE(CDString("=x").Separa_en_Dos_Por(primero, resto, '='));
    EXPECT_FALSE(CDString("kv").Separa_Por_Asignacion(primero, resto));
    // Only the first '=' splits, so a value may itself contain '='.
    EXPECT_TRUE(CDString("k=v=w").Separa_Por_Asignacion(primero, resto));
    EXPECT_EQ(Texto(primero), "k");
    EXPECT_EQ(Texto(resto), "v=w");
}

TEST_F(Palabras, VectorToString) {
    Vector<DString> v;
    for (const char* t : {"", "a", "b"}) *v.Anyade_Nuevo() = t;
    v.Anyade(DString("c"), 4);  // slot 3 stays empty
    DString s("old");
    s.VectorToString(v, "-");
    // An empty slot adds neither text nor separator: slot 3 does not produce "b--c". The former
    // content of s is replaced.
    EXPECT_EQ(Texto(s), "a-b-c");
    s.VectorToString(v, "");
    EXPECT_EQ(Texto(s), "a,b,c");
}

// TPalabrasStr does skip leading separators when vacias is false: "  a" gives "a", where
// Separa_En_Palabras would keep the separator in the first word.
TEST_F(Palabras, EnSuSitio) {
    struct {
        const char* texto;
        const char* seps;
        int maximo;
        bool vacias;
        S palabras;
    } casos[] = {
        {"a b  c", " ", -1, false, {"a", "b", "c"}},
        {"a b  c", " ", -1, true, {"a", "b", "", "c"}},
        {"a b  c", " ", 2, false, {"a", "b  c"}},
        {",a,b", ",", -1, true, {"", "a", "b"}},
        {"a,b,", ",", -1, true, {"a", "b"}},
        {"  a", " ", -1, false, {"a"}},
        {"", " ", -1, false, {""}},
        {",,,", ",", -1, false, {""}},
    };
    for (const auto& c : casos) {
        DString s(c.texto);
        TPalabrasStr p;
        int n = p.Lee(s, c.seps, c.maximo, c.vacias);
        S r;
        for (int i = 0; i < n; ++i) r.push_back(p[i].c_str());
        EXPECT_EQ(r, c.palabras) << c.texto;
        // Holds for ",,," too: a text of separators alone counts as one empty word, not as none.
        EXPECT_TRUE(p.Existe(n - 1));
        EXPECT_FALSE(p.Existe(n));
    }
    // More than 50 words go to the overflow table.
    DString largo;
    // The blank after 119 adds no word, so the count is exactly 120.
    for (int i = 0; i < 120; ++i) largo << i << " ";
    TPalabrasStr p(largo, " ");
    ASSERT_EQ(p.Numero(), 120);
    EXPECT_EQ(Texto(DString(p[0])), "0");
    EXPECT_EQ(Texto(DString(p[119])), "119");
    p.CancelLast();
    EXPECT_EQ(p.Numero(), 119);
    p.Vacia();
    EXPECT_EQ(p.Numero(), 0);
    // A list that has read nothing answers -1, which tells it apart from one emptied by Vacia.
    EXPECT_EQ(TPalabrasStr().Numero(), -1);
}

TEST_F(Palabras, Diccionario) {
    VectorP<TItemDicc> l;
    // Three of the six pieces are dropped: "x" has no '=', while "=v" and " \t=w" have no key once
    // blanks are trimmed. "pk=" stays with an empty value.
    DString t = Bytes("city=Paris;street = Main St;x;=v; \t=w;pk=\r\n", 1252);
    Lee_Diccionario_Str(l, t, ";\r\n");
    ASSERT_EQ(l.Num_Elem(), 3);
    EXPECT_EQ(Texto(l[0].clave), "city");
    EXPECT_EQ(Texto(l[1].clave), "street");
    // Keys are trimmed but values are not, so the blank after '=' survives.
    EXPECT_EQ(Texto(l[1].valor), " Main St");
    EXPECT_EQ(Texto(l[2].clave), "pk");
    EXPECT_TRUE(l[2].valor.IsEmpty());
    EXPECT_EQ(l[0].valor.f_codepageC(), 1252);
    EXPECT_EQ(Texto(Valor_Diccionario(l, "street")), " Main St");
    // A missing key gives an empty value, the same answer as for "pk", so this call cannot show
    // whether a key exists.
    EXPECT_TRUE(Valor_Diccionario(l, "zip").IsEmpty());
    EXPECT_TRUE(Valor_Diccionario(l, "City").IsEmpty());
    // A null separator list still splits at the line end, and the three earlier entries are
    // replaced.
    Lee_Diccionario_Str(l, DString("a=1\r\nb=2"), nullptr);
    EXPECT_EQ(l.Num_Elem(), 2);
    EXPECT_EQ(Texto(Valor_Diccionario(l, "b")), "2");
}

TEST_F(Palabras, Url) {
    struct {
        const char* texto;
        bool delim, subdelim;
        // The code page decides about high bytes: under 65001 they pass unchanged, under 1252 E9
        // becomes %E9.
        int cp;
        const char* salida;
    } casos[] = {
        {"a b=c/d", false, false, 1252, "a%20b%3Dc/d"}, {"a?b&c", true, true, 1252, "a%3Fb%26c"},
        {"a?b&c", false, false, 1252, "a?b&c"},         {"50%~x", false, false, 1252, "50%25~x"},
        {"\xC3\xA9", false, false, 65001, "\xC3\xA9"},  {"\xE9", false, false, 1252, "%E9"},
    };
    for (const auto& c : casos) {
        DString s = Bytes(c.texto, c.cp);
        s.Codifica_String_url(c.delim, c.subdelim);
        EXPECT_EQ(Texto(s), c.salida) << c.texto;
    }
    struct {
        const char* texto;
        const char* salida;
    } decod[] = {{"a+b%41", "a bA"}, {"%4", "4"}, {"x%", "x"}, {"%00y", "y"}, {"%e9", "\xE9"}};
    // Damaged escapes lose their percent sign and keep what follows, %00 vanishes instead of
    // ending the text early, and hex digits may be lower case.
    for (const auto& c : decod) {
        DString s(c.texto);
        s.URLDecode();
        EXPECT_EQ(Texto(s), c.salida) << c.texto;
    }
    DString u("http://h/p?lat=1.5&lon=2");
    // The name is passed with its '='; the value runs up to the next '&' or the end of the text.
    EXPECT_EQ(Texto(u.GetUrlParam("lat=")), "1.5");
    EXPECT_EQ(Texto(u.GetUrlParam("lon=")), "2");
    EXPECT_TRUE(u.GetUrlParam("alt=").IsEmpty());
}

TEST_F(Palabras, ComasYHex) {
    DString s("1,2%\r\n+");
    s.CodificaComasRet();
    // The percent sign must be coded as well, or decoding could not tell it from an escape. '+'
    // stays '+' both ways, unlike in URLDecode.
    EXPECT_EQ(Texto(s), "1%2C2%25%0D%0A+");
    s.DescodificaComasRet();
    EXPECT_EQ(Texto(s), "1,2%\r\n+");
    DString corto("a%4");
    corto.DescodificaComasRet();
    EXPECT_EQ(Texto(corto), "a4");

    DString b;
    b.memcat(0, "\x01\xAB\0", 3);
    // The argument counts the bytes to convert, so the third one, a zero, is left out.
    b.PasaHex(2);
    EXPECT_EQ(Texto(b), "01AB");
    int n = 0;
    EXPECT_TRUE(b.SacaHex(n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::string(b.c_str(), 2), "\x01\xAB");
    DString impar("ABC");
    // An odd number of digits is refused and the text stays as it was.
    EXPECT_FALSE(impar.SacaHex(n));
    EXPECT_EQ(Texto(impar), "ABC");
    DString z;
    z.memcat(0, "a\0b", 4);
    // The explicit length carries the conversion past the inner zero byte; -1 takes the length
    // from the text itself.
    EXPECT_EQ(Texto(z.PasaHexL(3)), "610062");
    EXPECT_EQ(Texto(DString("hi").PasaHexL(-1)), "6869");
}

// The street-word abbreviations of a language-file line and the texts a name may stand for.
namespace {

std::string Capitales(const std::string& t) {
    std::string r = t;
    // std::toupper is undefined for negative values other than EOF, which a plain char above 127
    // may be, hence the cast.
    for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

TEST(Abreviaturas, ANameStandsForItsAbbreviationsWrittenOut) {
    TAbreviaturas a;
    // Blanks around key and text are trimmed, and '|' separates alternative readings. An entry
    // without a text (Rd) or with two words as key matches nothing.
    a.Lee("St=Street|Saint; Bd = Boulevard ;Av.=Avenue;bad;=Empty;Two words=X;Rd=", Capitales);
    const struct {
        const char* nombre;
        bool entera;
        // One name per reading, with every occurrence replaced alike: "ST CHARLES ST" gives two
        // variants, not four. A name in which nothing is replaced gives none.
        std::vector<std::string> variantes;
    } casos[] = {
        {"BD DES MOULINS", true, {"BOULEVARD DES MOULINS"}},
        {"AV. DE LA COSTA", true, {"AVENUE DE LA COSTA"}},
        {"RUE ST ROMAN", true, {"RUE STREET ROMAN", "RUE SAINT ROMAN"}},
        {"ST CHARLES ST", true, {"STREET CHARLES STREET", "SAINT CHARLES SAINT"}},
        // The word still being typed stays as it is.
        {"RUE BD", false, {}},
        {"BD DES", false, {"BOULEVARD DES"}},
        {"BD", false, {}},
        {"RUE DES MOULINS", true, {}},
        {"RD 5", true, {}},
        {"TWO WORDS", true, {}},
        {"", true, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(a.Variantes(c.nombre, c.entera), c.variantes) << c.nombre;
    TAbreviaturas vacia;
    vacia.Lee("", Capitales);
    EXPECT_TRUE(vacia.Vacia());
    EXPECT_TRUE(vacia.Variantes("BD DES MOULINS", true).empty());
}

}  // namespace
