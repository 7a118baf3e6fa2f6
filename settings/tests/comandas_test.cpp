// The command vocabulary over its whole tables: names from the fixture language, pictures, and the
// repeat and close-menu sets.
#include <set>

#include "settings/commands/comandas.h"
#include "settings/tests/vocabulario_prueba.h"

namespace {

// Walks the name and picture tables by index, then asks the lookups by command number, so a row
// that the lookup cannot find shows up. Most names come from the fixture language that Idioma
// sets, which must therefore run before Nom.
class Comandas : public VocabularioPrueba {
  protected:
    static std::string Nom(int c) {
        DString t;
        NomComanda(c, t);
        return t.c_str();
    }
};

TEST_F(Comandas, TotalsOfTheTables) {
    // 588 named numbers and four with an empty name; 357 pictures, the shipped menus' own last.
    Idioma();
    ASSERT_EQ(Num_Comandas_Con_Nombre(), 592);
    int vacios = 0;
    for (int i = 0; i < Num_Comandas_Con_Nombre(); ++i) {
        int c = Comanda_Con_Nombre(i);
        EXPECT_GE(c, 10);
        EXPECT_LE(c, 3060);
        std::string n = Nom(c);
        // "_!!!!" is the answer for a command without a name; an empty name is a valid row, and
        // the four of them are counted below.
        EXPECT_NE(n, "_!!!!") << c;
        EXPECT_EQ(n.find("_???_"), std::string::npos) << c;
        vacios += n.empty();
    }
    EXPECT_EQ(vacios, 4);
    ASSERT_EQ(Num_Comandas_Con_Icono(), 357);
    for (int i = 0; i < Num_Comandas_Con_Icono(); ++i) {
        // A row in the picture table must lead to a real picture, since -1 is the answer for
        // commands without one.
        int p = IDiconComanda(Comanda_Con_Icono(i));
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 325);  // the last cell of the toolbar strip
    }
}

TEST_F(Comandas, NamesFromTheirSources) {
    // The three lines test the clean-up of names: the first letter becomes a capital, a single "&"
    // goes away ("Zoom &out" gives "Zoom out"), but a text with "&&" is left as it is.
    Idioma({{{'H', 5}, "center here"}, {{'H', 28}, "&Zoom && more"}, {{'H', 29}, "Zoom &out"}});
    const std::pair<int, const char*> casos[] = {
        {5, "_!!!!"},
        {100, "_!!!!"},
        {3015, "_!!!!"},
        {2430, ""},
        {2431, ""},
        {2433, ""},
        {342, "Center here"},
        {101, "&Zoom && more"},  // "&&" keeps every ampersand
        {102, "Zoom out"},
        {10, "H110"},
        {115, "DATABAR"},
        {239, "R58 (Total 1)"},
        {2515, "R58 (Total 2)"},
        {2002, "B14.."},
        {2101, "I78: I80"},
        {2102, "I78: I79"},
        {2525, "R165 (t)"},
        {215, "Crear Marca SELECCIONABLE en la posici\xC3\xB3n del GPS"},
        {3060, "H286"},
    };
    for (const auto& [c, n] : casos) EXPECT_EQ(Nom(c), n) << c;
    for (int c : {343, 344, 345}) EXPECT_EQ(Nom(c), "E234");
    for (int c : {2456, 2467, 2471, 2474, 2475, 2545, 2621}) EXPECT_EQ(Nom(c), "R165");
    DString t("old");
    // The name replaces the old content of the target, which also takes the global code page. The
    // extra text does not show in the name of command 301.
    SetCodepageGlobal(1252);
    NomComanda(301, t, "extra");
    EXPECT_EQ(t, "H3");
    EXPECT_EQ(t.GetCodepage(), 1252);
}

TEST_F(Comandas, Pictures) {
    // Each row is a command, its normal picture and the one with the first flag set. The second
    // flag must make no difference to them.
    const int cambian[][3] = {{201, 14, 29}, {221, 65, 23},  {242, 186, 187}, {252, 182, 181},
                              {1311, 9, 32}, {1312, 10, 31}, {1314, 10, 31},  {1313, 11, 33}};
    for (const auto& c : cambian) {
        for (bool segundo : {false, true}) {
            EXPECT_EQ(IDiconComanda(c[0], false, segundo), c[1]) << c[0];
            EXPECT_EQ(IDiconComanda(c[0], true, segundo), c[2]) << c[0];
        }
    }
    EXPECT_EQ(IDiconComanda(118), -1);
    EXPECT_EQ(IDiconComanda(118, true), -1);
    // A command can have a picture without a name: 3015 answers "_!!!!" in the test above.
    EXPECT_EQ(IDiconComanda(3015), 28);
    EXPECT_EQ(IDiconComanda(10), 60);
    EXPECT_EQ(IDiconComanda(-1), -1);
    EXPECT_EQ(IDiconComanda(105, true), 6);  // without a second picture the flag changes nothing
}

TEST_F(Comandas, RepeatAndCloseSets) {
    const std::set<int> repite = {101,  102,  132,  133,  134,  135,  145,  146,  158,  159,  160,  161,
                                  1324, 1325, 1326, 1327, 1336, 1337, 1344, 1345, 1346, 1347, 1357, 1358};
    // The commands that leave the menu open, so ComandaCierraMenu must be false for them and true
    // for any other number.
    std::set<int> abierto = {129, 147, 202, 206, 221, 229,  230,  269,  270, 276, 312,
                             313, 350, 402, 403, 451, 452,  501,  561,  563, 566, 595,
                             701, 709, 750, 801, 852, 1504, 2472, 2529, 2536};
    for (int c = 2501; c <= 2507; ++c) abierto.insert(c);
    for (int c = 2509; c <= 2511; ++c) abierto.insert(c);
    for (int c = 2538; c <= 2542; ++c) abierto.insert(c);
    // Starts below zero and goes past 3060, the highest named command, to cover numbers that are
    // no command: they do not repeat and they close the menu.
    for (int c = -5; c <= 5000; ++c) {
        EXPECT_EQ(ComandaRepetitiva(c), repite.count(c) > 0) << c;
        EXPECT_EQ(ComandaCierraMenu(c), abierto.count(c) == 0) << c;
    }
    // The edges of the ranges by hand: 2508 and 2537 lie just outside and close the menu.
    EXPECT_FALSE(ComandaCierraMenu(2507));
    EXPECT_TRUE(ComandaCierraMenu(2508));
    EXPECT_FALSE(ComandaCierraMenu(2509));
    EXPECT_TRUE(ComandaCierraMenu(2537));
    EXPECT_FALSE(ComandaRepetitiva(1356));
    EXPECT_TRUE(ComandaRepetitiva(1357));
}

}  // namespace
