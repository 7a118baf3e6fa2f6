/*
 * Exercises upper and lower case, proper case, simplification and expansion of letters in
 * single-byte pages and in UTF-8. The tests tag raw bytes with a code page through Bytes, change
 * the string in place and compare what Texto reads back. The fixture decides which rules answer:
 * Letras empties the registry so that the built-in ones apply, while LetrasConTablas loads the
 * generated tables first.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/strings/codepages.h"
#include "base/strings/dstring.h"
#include "base/strings/letras.h"
#include "base/tests/strings_codepages_helpers.h"

using Letras = SinTablas;

// With the flag off, a single-byte page without a table leaves letters such as E9 alone. With it
// on, a capital need not lie 20 hex below its small letter: in 1252, FF becomes 9F and 9C becomes
// 8C.
TEST_F(Letras, Mayusculas) {
    struct {
        // A hex escape takes in every hex digit that follows it, so a literal has to be split
        // before a letter such as e.
        std::string entrada;
        int cp;
        bool extendida;
        std::string salida;
    } casos[] = {
        {"stra\xDF"
         "e",
         1252, true,
         "STRA\xDF"
         "E"},  // the byte DF has no capital
        {"stra\xDF"
         "e",
         1252, false,
         "STRA\xDF"
         "E"},
        {"\xE9", 1252, false, "\xE9"},
        {"\xE9\xFF\x9C", 1252, true, "\xC9\x9F\x8C"},
        {"\xFD"
         "i",
         1254, true,
         "\xDD"
         "I"},                                 // Turkish dotless i
        {"\xE0\xF0", 1255, true, "\xE0\xF0"},  // Hebrew has no case beyond ASCII
        {"\xC4\xB1x", 65001, false, "IX"},     // the capital is shorter
        {"stra\xC3\x9F"
         "e \xC3\xA9",
         65001, true,
         "STRA\xC3\x9F"
         "E \xC3\x89"},
        {"\xC8\xBF", 65001, true, "\xC8\xBF"},  // U+023F is not in the rules
        {"\xC2\xB5\xC6\x80", 65001, true, "\xC2\xB5\xC9\x83"},
    };
    for (const auto& c : casos) {
        DString s = Bytes(c.entrada, c.cp);
        s.A_Mayusculas(c.extendida);
        EXPECT_EQ(Texto(s), c.salida) << c.entrada << " " << c.cp;
    }
}

TEST_F(Letras, Minusculas) {
    struct {
        std::string entrada;
        int cp;
        bool todo;
        std::string salida;
    } casos[] = {
        {"\xC9"
         "COLE",
         1252, false,
         "\xC9"
         "cole"},
        {"\xC9"
         "COLE",
         1252, true,
         "\xE9"
         "cole"},
        {"\xDD"
         "I",
         1254, true,
         "\xFD"
         "i"},
        {"\xC3\x89"
         "COLE",
         65001, true,
         "\xC3\xA9"
         "cole"},
        {"\xC4\xB0Z", 65001, true, "iz"},  // U+0130 gives "i": the rest moves back
        {"\xC3\x89"
         "COLE",
         65001, false,
         "\xC3\x89"
         "cole"},
        {"\xE1\xBA\x9E", 65001, true, "\xC3\x9F"},  // capital sharp s
        {"\xC8\xBD"
         "A",
         65001, true,
         "\xC6\x9A"
         "a"},
    };
    for (const auto& c : casos) {
        DString s = Bytes(c.entrada, c.cp);
        s.A_Minusculas(c.todo);
        EXPECT_EQ(Texto(s), c.salida) << c.entrada;
    }
}

// A word starts at the beginning of the text, after a blank or after a hyphen. The rest of the
// word is lowered, accented letters included, so CD turns into ED.
TEST_F(Letras, ProperCaseYPrimeraLetra) {
    DString s = Bytes(
        "jOSE-mar\xCD"
        "A de la \xC9poca",
        1252);
    s.ProperCase();
    EXPECT_EQ(Texto(s),
              "Jose-Mar\xED"
              "a De La \xC9poca");
    DString u = Bytes("\xC3\xA9mile z\xC3\x89RO", 65001);
    u.ProperCase();
    EXPECT_EQ(Texto(u), "\xC3\x89mile Z\xC3\xA9ro");

    // A leading ampersand is passed over to reach the letter, but a digit is not, so "1bc" stays
    // as it is.
    for (auto [e, r] :
         {std::pair{"abc", "Abc"}, {"&abc", "&Abc"}, {"1bc", "1bc"}, {"", ""}, {"\xE9", "\xE9"}}) {
        DString p = Bytes(e, 1252);
        p.Primera_Letra_Mayusculas();
        EXPECT_EQ(Texto(p), r);
    }
}

TEST_F(Letras, Simplificacion) {
    DString s = Bytes(
        "\xD1"
        "and\xFA-Per\xFA",
        1252);
    // True means that the text changed; the hyphen also changes, into a blank.
    EXPECT_TRUE(s.SimplificaAcentosEnyesEtc());
    EXPECT_EQ(Texto(s), "Nandu Peru");
    DString a = Bytes("abc", 1252);
    EXPECT_FALSE(a.SimplificaAcentosEnyesEtc());
    DString u = Bytes(
        "\xC3\x91"
        "and\xC3\xBA l'\xC5\x81\xC3\xB3"
        "d\xC5\xBA \xE2\x82\xAC",
        65001);
    EXPECT_TRUE(u.SimplificaAcentosEnyesEtc());
    EXPECT_EQ(Texto(u), "Nandu l Lodz \xE2\x82\xAC");  // the euro sign has no base letter

    // Strict: plain ASCII; apostrophes, hyphens and underscores stay.
    DString e = Bytes("a\xD7\xE9-x_'", 1252);
    e.Elimina_Caracteres_128();
    EXPECT_EQ(Texto(e), "a-e-x_'");
    DString eu = Bytes("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", 65001);
    eu.Elimina_Caracteres_128();
    EXPECT_EQ(Texto(eu), "ete -");
}

// Each row gives one byte and its result under the loose and the strict rules. In 1252 the loose
// rules blank the apostrophe and keep D7, while the strict ones keep the apostrophe and turn D7
// into a hyphen.
TEST_F(Letras, ReglasPorPagina) {
    struct {
        int cp;
        unsigned char b;
        unsigned char laxa, estricta;
    } casos[] = {
        {1252, 0xD7, 0xD7, '-'}, {1252, 0xDF, 's', 's'},  {1252, '\'', ' ', '\''},
        {1252, 0x9F, 'Y', 'Y'},  {1250, 0xE9, 'e', 'e'},  // without its table a page gets the Western rules
        {1254, 0xD0, 'G', 'G'},  {1254, 0xDF, 0xDF, 's'}, {1254, 0xFD, 'i', 'i'},
        {1255, 0xEA, ' ', '-'},  {1255, 0xC5, ' ', ' '},  {1255, '-', ' ', '-'},
        {1255, 0xE0, 0xE0, '-'}, {1256, 0xC7, 0xC7, '-'}, {1256, '_', ' ', '_'},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Regla_Simplifica(c.b, c.cp, false), c.laxa) << c.cp << " " << int(c.b);
        EXPECT_EQ(Regla_Simplifica(c.b, c.cp, true), c.estricta) << c.cp << " " << int(c.b);
    }
    EXPECT_EQ(Regla_Mayuscula(0xFD, 1254, true), 0xDD);
    EXPECT_EQ(Regla_Minuscula(0xDD, 1254, true), 0xFD);
    EXPECT_EQ(Regla_Mayuscula(0xFD, 1252, true), 0xDD);
    EXPECT_EQ(Regla_Minuscula(0xDD, 1252, true), 0xFD);
    EXPECT_EQ(Regla_Mayuscula(0xE9, 1252, false), 0xE9);
    // D7 and F7 sit among the letters and are 20 hex apart, like a capital and its small letter,
    // so without an exception each would turn into the other.
    EXPECT_EQ(Regla_Minuscula(0xD7, 1252, true), 0xD7);  // the multiplication sign
    EXPECT_EQ(Regla_Mayuscula(0xF7, 1252, true), 0xF7);  // the division sign
}

// The special letters that a plain one may stand for are appended after the text: a adds E6, n
// adds F1, and o adds 9C and F8.
TEST_F(Letras, Expansion) {
    DString s = Bytes("ano", 1252);
    EXPECT_TRUE(s.ExpandeEnyesStrassenEtc());
    EXPECT_EQ(Texto(s), "ano\xE6\xF1\x9C\xF8");
    DString u = Bytes("Os", 65001);
    EXPECT_TRUE(u.ExpandeEnyesStrassenEtc());
    EXPECT_EQ(Texto(u), "Os\xC5\x92\xC3\x98\xC3\x9F");
    DString t = Bytes("ano", 1254);
    // The result is true although nothing was added, so it does not tell whether the text grew.
    EXPECT_TRUE(t.ExpandeEnyesStrassenEtc());
    EXPECT_EQ(Texto(t), "ano");
    DString v = Bytes("", 1252);
    EXPECT_FALSE(v.ExpandeEnyesStrassenEtc());
}

using LetrasConTablas = ConTablas;

TEST_F(LetrasConTablas, LasTablasMandan) {
    // 1250: č and Ł simplify to their base letters and change case through the table.
    DString s = Bytes(
        "\xE8"
        "a\xA3",
        1250);
    s.A_Mayusculas(false);  // a loaded table converts whatever the flag
    EXPECT_EQ(Texto(s),
              "\xC8"
              "A\xA3");
    s.A_Minusculas(true);
    EXPECT_EQ(Texto(s),
              "\xE8"
              "a\xB3");
    EXPECT_TRUE(s.SimplificaAcentosEnyesEtc());
    EXPECT_EQ(Texto(s), "cal");
    // 1251: Cyrillic case; strict simplification has no base letter for it.
    DString r = Bytes("\xE0\xC1", 1251);
    r.A_Mayusculas();
    EXPECT_EQ(Texto(r), "\xC0\xC1");
    r.Elimina_Caracteres_128();
    EXPECT_EQ(Texto(r), "--");
    // 1253: final sigma capitalises to sigma.
    DString g = Bytes("\xF2", 1253);
    g.A_Mayusculas();
    EXPECT_EQ(Texto(g), "\xD3");
    // The 1252 and 1254 tables give what the built-in rules give.
    for (int cp : {1252, 1254, 1255, 1256}) {
        const TCodePageQuorv* t = RegistroCodePages().Tabla(cp);
        ASSERT_NE(t, nullptr);
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would not end.
        for (int b = 0; b < 256; ++b) {
            unsigned char c = static_cast<unsigned char>(b);
            ASSERT_EQ(t->simplifica_laxa[b], Regla_Simplifica(c, cp, false)) << cp << " " << b;
            ASSERT_EQ(t->simplifica_estricta[b], Regla_Simplifica(c, cp, true)) << cp << " " << b;
            ASSERT_EQ(t->mayusculas[b], Regla_Mayuscula(c, cp, true)) << cp << " " << b;
            ASSERT_EQ(t->minusculas[b], Regla_Minuscula(c, cp, true)) << cp << " " << b;
        }
    }
    // Expansion in a page with a table: only the letters the page has.
    DString e = Bytes("Os", 1250);
    e.ExpandeEnyesStrassenEtc();
    EXPECT_EQ(Texto(e), "Os\xDF");
}
