// The tokenizer of the language file: marks, tokens, comments, escapes and the columns of an entry.
#include "settings/lang/fichero_idioma.h"
#include "settings/tests/idioma_prueba.h"

namespace {

// Writes small language files into the test's folder, reads them back with TFicheroIdioma and
// compares the results. The tests go from opening a file and judging its mark, to single tokens
// through Lee_Linea, to a whole entry through Lee_Textos. Tokens() and the Columna lambda write
// their file anew and open a new reader on each call, so no reading position carries over from one
// case to the next.
class FicheroIdioma : public IdiomaPrueba {
  protected:
    // The tokens of a file holding the text, up to the end of the data.
    std::vector<std::string> Tokens(const std::string& texto) {
        Escribe_UTF16(Ruta("t.def"), texto);
        TFicheroIdioma f;
        DString e;
        EXPECT_TRUE(f.Abre(Ruta("t.def").c_str(), e)) << e.c_str();
        std::vector<std::string> r;
        // The bound of 100 ends the loop even if Fin() stays false, so a reader that stops
        // advancing gives a failed comparison and not a hung test.
        for (int i = 0; i < 100 && !f.Fin(); ++i) {
            DString t;
            f.Lee_Linea(t);
            // An empty token means the end only together with Fin(). A bare VOID also reads as
            // empty, and with more data behind it that token has to stay in the list.
            if (t.IsEmpty() && f.Fin()) break;
            r.push_back(t.c_str());
        }
        return r;
    }
};

TEST_F(FicheroIdioma, MarcaYFichero) {
    TFicheroIdioma f;
    DString e;
    EXPECT_FALSE(f.Abre(Ruta("falta.def").c_str(), e));
    EXPECT_EQ(std::string(e.c_str()), "File idioma.def not found!" + Ruta("falta.def"));
    // Big-endian mark, and no mark at all.
    Escribe(Ruta("be.def"), std::string("\xFE\xFF\0[\0A\0]", 8));
    EXPECT_FALSE(f.Abre(Ruta("be.def").c_str(), e));
    EXPECT_STREQ(e.c_str(), "File idioma.def should be in unicode format");
    Escribe_UTF16(Ruta("sin.def"), "[Idiomas]", false);
    // The message expected next is the same as the one already in e, so without clearing it the
    // check could pass on the old text.
    e = "";
    EXPECT_FALSE(f.Abre(Ruta("sin.def").c_str(), e));
    EXPECT_STREQ(e.c_str(), "File idioma.def should be in unicode format");
    EXPECT_FALSE(f.Abre(Ruta("vacio.def").c_str(), e));
    // A last odd byte ends the data instead of being waited for.
    Escribe(Ruta("impar.def"), std::string("\xFF\xFE"
                                           "a\0\r\0b",
                                           7));
    // The seven bytes are the mark, the complete units 'a' and CR, and the low byte of a 'b' that
    // has no second half. The literal is split after \xFE because a hex escape would otherwise
    // take the following 'a' as another digit.
    ASSERT_TRUE(f.Abre(Ruta("impar.def").c_str(), e));
    DString t;
    f.Lee_Linea(t);
    EXPECT_STREQ(t.c_str(), "a");
    f.Lee_Linea(t);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(f.Fin());
}

// Quotes stay in the token, which is how the text "VOID" differs from the bare word that reads as
// empty. An escaped semicolon opens no comment and loses its backslash. One leading @ is dropped,
// with the blank after it: "@ x" gives "x" and "@@x" gives "@x".
TEST_F(FicheroIdioma, TokensComentariosYEscapes) {
    struct Caso {
        const char* texto;
        std::vector<std::string> tokens;
    } casos[] = {
        {"   \"word\"    ; a comment\r\n", {"\"word\""}},
        {"\r\n\r\n; only a comment\r\n\t  \r\nnext\r\n", {"next"}},
        {"\"a\\;b\" ; and c\r\n", {"\"a;b\""}},
        {"trail   \t\r\n", {"trail"}},
        {"VOID\r\n\"VOID\"\r\n", {"", "\"VOID\""}},
        {"@ x\r\n", {"x"}},
        {"@@x\r\n", {"@x"}},
        {"first\nsecond\rthird", {"first", "second", "third"}},
        {"FINIDIOMA", {"FINIDIOMA"}},
        {"h\xC3\xB6he \xE2\x82\xAC\r\n", {"h\xC3\xB6he \xE2\x82\xAC"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Tokens(c.texto), c.tokens) << c.texto;
}

TEST_F(FicheroIdioma, TokenLargoYMarcaInterior) {
    std::string largo(2500, 'x');
    auto t = Tokens(largo + "\r\nnext\r\n");
    ASSERT_EQ(t.size(), 2u);
    // A token is cut at 1999 characters. The 501 left over are dropped, not returned as a token of
    // their own, so the second token is already "next".
    EXPECT_EQ(t[0], std::string(1999, 'x'));
    EXPECT_EQ(t[1], "next");
    // A mark inside the text (files joined together) is skipped.
    EXPECT_EQ(Tokens("a\r\n\xEF\xBB\xBF"
                     "b\r\n"),
              (std::vector<std::string>{"a", "b"}));
}

TEST_F(FicheroIdioma, ColumnasDeUnaEntrada) {
    // Gives column c of the entry, or "#fallo" when Lee_Textos fails, so that a failure can't be
    // taken for an empty text.
    auto Columna = [&](const std::string& entrada, int c, std::string* error = nullptr) {
        Escribe_UTF16(Ruta("e.def"), entrada);
        TFicheroIdioma f;
        DString e, t;
        EXPECT_TRUE(f.Abre(Ruta("e.def").c_str(), e));
        bool ok = f.Lee_Textos(t, c, e);
        if (error) *error = e.c_str();
        return ok ? std::string(t.c_str()) : std::string("#fallo");
    };
    std::string tres = "\"one\"\r\n\"two\"\r\n\"three\"\r\nFINIDIOMA\r\n";
    EXPECT_EQ(Columna(tres, 1), "two");
    // Column 5 of an entry with three texts falls back to the first one. A VOID or an empty "" in
    // the wanted column does the same.
    EXPECT_EQ(Columna(tres, 5), "one");
    EXPECT_EQ(Columna("\"one\"\r\nVOID\r\nFINIDIOMA\r\n", 1), "one");
    EXPECT_EQ(Columna("\"one\"\r\n\"\"\r\nFINIDIOMA", 1), "one");

    std::string n33, n34;
    for (int i = 0; i < 33; ++i) n33 += "\"c" + std::to_string(i) + "\"\r\n";
    n34 = n33 + "\"c33\"\r\n";
    // 33 texts, c0 to c32, are the most an entry is shown to take. One more fails even when column
    // 0 is asked for, with the same message as an entry that is not closed.
    EXPECT_EQ(Columna(n33 + "FINIDIOMA\r\n", 32), "c32");
    std::string error;
    EXPECT_EQ(Columna(n34 + "FINIDIOMA\r\n", 0, &error), "#fallo");
    EXPECT_EQ(error, "Error en IDIOMA: No hay FINIDIOMA");
    // The end of the data without "FINIDIOMA".
    EXPECT_EQ(Columna("\"one\"\r\n", 0, &error), "#fallo");
    EXPECT_EQ(error, "Error en IDIOMA: No hay FINIDIOMA");

    std::string resto;
    for (int i = 1; i <= 12; ++i) resto += "t" + std::to_string(i) + "\r\n";
    // The bare word is the second line of the entry, hence "2" in the message. Twelve tokens
    // follow it, but the message quotes just the first seven, t1 to t7.
    EXPECT_EQ(Columna("\"one\"\r\nbare\r\n" + resto, 0, &error), "#fallo");
    EXPECT_EQ(error,
              "Error en IDIOMA.DEF: L\xC3\xADnea 2 'bare' deber\xC3\xAD"
              "a tener comillas. \xC2\xBF"
              "Falta el FINIDIOMA?\r\n\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7");
}

}  // namespace
