// Menus, toolbars and key definitions: the file format, the search over the copies (skin folder,
// packed skin, user, default), the merge with a newer default, setting the user file aside, the
// key check, and the list operations.
#include <filesystem>

#include "base/files/archivo_multiple.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "settings/config/config.h"
#include "settings/menus/condiciones.h"
#include "settings/menus/vector_comandas.h"
#include "settings/menus/version_programa.h"
#include "settings/tests/vocabulario_prueba.h"

namespace {

// Each test gets its own "app" folder as the user folder. Files written there act as user copies,
// while those written straight under Ruta("") with the "_D" suffix act as the program's defaults.
class Menus : public VocabularioPrueba {
  protected:
    void SetUp() override {
        VocabularioPrueba::SetUp();
        std::filesystem::create_directories(Ruta("app"));
        TStringNomFitx::Set_this_Path_de_AppData(Ruta("app").c_str());
        Crea_Hook_Contenedores();
    }
    // Releases in the reverse order of SetUp: first the menus, then the hook containers, and the
    // base fixture last. The tests that never read the engine menus run the same release.
    void TearDown() override {
        Libera_Menus_Engine();
        Libera_Hook_Contenedores();
        VocabularioPrueba::TearDown();
    }
    // Pastes the items into the root element as they come, so the caller must pass well-formed
    // XML. The version number is what the merge tests compare.
    static std::string Menu(int version, const std::string& items) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Menu version=\"" + std::to_string(version) + "\">\n" +
               items + "</Menu>\n";
    }
    // Collects the top level only. A sub-menu shows up as its own command, and its contents have
    // to be compared through Sub().
    static std::vector<int> Comandas(const TVectorComandas& l) {
        std::vector<int> r;
        for (int i = 0; i < l.Numero(); ++i) r.push_back(l[i]->comanda);
        return r;
    }
    // xmllint judges a file the program wrote or ships.
    static void Xmllint(const std::string& f) {
        // Needs xmllint on the path: the shell's own failure status is non-zero too and fails the
        // check. The quotes keep a path with spaces in one argument. ASSERT_EQ leaves only this
        // helper, so the calling test still runs on after a failure.
        std::string cmd = "xmllint --noout '" + f + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << f;
    }
};

// One list object is read again after each step, and each step adds a copy that ranks above the
// previous ones. Every copy holds a different command, so the number read tells which file won:
// 101 default, 102 general user copy, 103 exact user copy, 104 skin folder, 105 packed skin.
TEST_F(Menus, SearchOrderOfTheCopies) {
    Idioma();
    TVectorComandas l("ZlMenu2_ONROAD.cxml", 2);
    DString e;
    // No copy exists anywhere yet, so the read has to report failure.
    EXPECT_FALSE(l.Lee(e));
    Escribe(Ruta("ZlMenu2_ONROAD_D.cxml"), Menu(238, "<Item command=\"101\"/>"));
    ASSERT_TRUE(l.Lee(e)) << e.c_str();
    EXPECT_EQ(Comandas(l), std::vector<int>{101});
    // The user copy without "_ONROAD" serves the on-road and off-road menus.
    Escribe(Ruta("app/ZlMenu2.cxml"), Menu(238, "<Item command=\"102\"/>"));
    ASSERT_TRUE(l.Lee(e));
    // Only 102 is left, which also shows that a read replaces the earlier contents and does not
    // append to them.
    EXPECT_EQ(Comandas(l), std::vector<int>{102});
    Escribe(Ruta("app/ZlMenu2_ONROAD.cxml"), Menu(238, "<Item command=\"103\"/>"));
    ASSERT_TRUE(l.Lee(e));
    EXPECT_EQ(Comandas(l), std::vector<int>{103});
    // A skin folder wins over the user copy.
    std::filesystem::create_directories(Ruta("symbols/skins/night"));
    Config()->UISkin_Name = "night";
    Escribe(Ruta("symbols/skins/night/ZlMenu2_ONROAD.cxml"), Menu(238, "<Item command=\"104\"/>"));
    ASSERT_TRUE(l.Lee(e));
    EXPECT_EQ(Comandas(l), std::vector<int>{104});
    // Reading alone must not mark the list as changed, whichever copy it came from.
    EXPECT_FALSE(l.Cambiado());
    // So does a packed skin container.
    Escribe(Ruta("m.cxml"), Menu(238, "<Item command=\"105\"/><Item command=\"10\"/>"));
    // The packer takes the container path and then "name=source file". The name inside the
    // container must be the menu's file name, because the list looks it up by that; "m.cxml" is
    // just the source on disk.
    std::string cmd = std::string("'") + QUORV_EMPAQUETADOR + "' '" + Ruta("symbols/skins/day.cskin") +
                      "' 'ZlMenu2_ONROAD.cxml=" + Ruta("m.cxml") + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Config()->UISkin_Name = "day.cskin";
    ASSERT_TRUE(l.Lee(e)) << e.c_str();
    EXPECT_EQ(Comandas(l), (std::vector<int>{105, 10}));
    // A broken copy counts as not read: the search goes on.
    Escribe(Ruta("symbols/skins/night/ZlMenu2_ONROAD.cxml"), "<Menu><Item command=\"1\"");
    // Back to the folder skin, whose file is now cut off in mid-tag. The result is 103, not 102 or
    // 101, because the search resumes at the next place in the order, the exact user copy.
    Config()->UISkin_Name = "night";
    ASSERT_TRUE(l.Lee(e));
    EXPECT_EQ(Comandas(l), std::vector<int>{103});
}

// The user file has version 230 and the default 238, so the first read merges them and saves the
// result. The cases at the end must leave the user file alone.
TEST_F(Menus, OlderUserCopyMergesTheNewDefault) {
    Idioma();
    Escribe(Ruta("ZlMenu_SEA_D.cxml"),
            Menu(238, "<Item command=\"50\"/><Item command=\"101\"/><Item command=\"110\"/>"
                      "<Item command=\"124\" param=\"a\"/><Item command=\"111\"/>"));
    Escribe(Ruta("app/ZlMenu_SEA.cxml"),
            Menu(230, "<Item command=\"101\" name=\"Mine\"/><Item command=\"124\" param=\"a\"/><Item command=\"7\"/>"));
    TVectorComandas l("ZlMenu_SEA.cxml", 2);
    DString e;
    ASSERT_TRUE(l.Lee(e)) << e.c_str();
    // The default gives the order 50, 101, 110, 124, 111, so the new items land in their default
    // places and not at the end. Command 7, which only the user has, is kept after them.
    EXPECT_EQ(Comandas(l), (std::vector<int>{50, 101, 110, 124, 111, 7}));
    // For an item found in both files the user's own attributes win, here the name.
    EXPECT_STREQ(l[1]->nombre.c_str(), "Mine");
    EXPECT_EQ(l.Version(), 238);
    // A second list reads the user file by its path, which proves that the merge and the new
    // version reached the disk and not just the list in memory.
    TVectorComandas r("ZlMenu_SEA.cxml", 2);
    ASSERT_TRUE(r.Lee(Ruta("app/ZlMenu_SEA.cxml").c_str(), e));
    EXPECT_EQ(r.Version(), 238);
    EXPECT_EQ(Comandas(r), Comandas(l));
    Xmllint(Ruta("app/ZlMenu_SEA.cxml"));

    // No merge: a user copy with sub-menus, a default of version 0 or above the program's.
    const std::pair<std::string, std::string> casos[] = {
        {Menu(230, "<Item command=\"101\"><Submenu><Item command=\"5\"/></Submenu></Item>"), Menu(238, "<Item command=\"9\"/>")},
        {Menu(230, "<Item command=\"101\"/>"), "<Menu><Item command=\"9\"/></Menu>"},
        {Menu(230, "<Item command=\"101\"/>"), Menu(239, "<Item command=\"9\"/>")},
    };
    // Each case rewrites both files and uses a new list, so nothing carries over from the case
    // before.
    for (const auto& [usuario, defecto] : casos) {
        Escribe(Ruta("app/ZlMenu_SEA.cxml"), usuario);
        Escribe(Ruta("ZlMenu_SEA_D.cxml"), defecto);
        TVectorComandas m("ZlMenu_SEA.cxml", 2);
        ASSERT_TRUE(m.Lee(e));
        EXPECT_EQ(Comandas(m), std::vector<int>{101}) << defecto;
        EXPECT_EQ(m.Version(), 230);
        // Compares the whole text, so rewriting the file with equivalent contents would fail as
        // well.
        EXPECT_EQ(Contenido(Ruta("app/ZlMenu_SEA.cxml")), usuario);
    }
}

// Loads a menu in which some items do not apply, saves it, and reads it again at other levels.
// Items hidden at load time must survive the save, or a user would lose them by editing the menu
// at a lower level.
TEST_F(Menus, LevelsConditionsAndPrototypesSurviveASave) {
    Idioma();
    Config()->Advanced_Level = 1;
    const std::string items =
        "<Item command=\"11\" adv=\"2\"/>"
        "<Item command=\"101\" inverse=\"1\" adv=\"1\" shortcut=\"8229\" icon=\"pic\" view=\"v\" param=\"p\"/>"
        "<Item command=\"102\" platform=\"1\"/>"
        "<Item command=\"103\" prodvers=\"12\"/>"
        "<Item command=\"104\" proto=\"1\"/>"
        "<Item command=\"105\" prodvers=\"4\" platform=\"3\"><Submenu><Item command=\"106\" adv=\"-1\"/>"
        "<Item command=\"107\"/></Submenu></Item>";
    Escribe(Ruta("app/ZlMenu_SEA.cxml"), Menu(238, items));
    TVectorComandas l("ZlMenu_SEA.cxml", 2);
    DString e;
    ASSERT_TRUE(l.Lee(e));
    // At level 1, item 11 drops out for its adv of 2, while 101 with adv 1 stays. Items 102, 103
    // and 104 fail on platform, prodvers and proto.
    EXPECT_EQ(Comandas(l), (std::vector<int>{101, 105}));
    EXPECT_TRUE(l[0]->inverso);
    EXPECT_EQ(l[0]->tecla, 8229);
    ASSERT_NE(l[1]->Sub(), nullptr);
    // Conditions apply inside sub-menus too: 106 is dropped and 107 stays.
    EXPECT_EQ(Comandas(*l[1]->Sub()), std::vector<int>{107});
    // Counts 11, 102, 103 and 104. The hidden 106 belongs to the sub-list and is not included
    // here.
    EXPECT_EQ(l.Num_Ocultos(), 4);

    l.Anyade_Comanda(120);
    ASSERT_TRUE(l.GuardaXML());
    Xmllint(Ruta("app/ZlMenu_SEA.cxml"));
    // Level 2 brings 11 back, but not 102 to 104, whose conditions do not depend on the level.
    // Level -1 hides everything, including 105 and 120, which were given no adv value.
    for (int nivel : {2, -1}) {
        Config()->Advanced_Level = nivel;
        TVectorComandas r("ZlMenu_SEA.cxml", 2);
        ASSERT_TRUE(r.Lee(e));
        if (nivel == 2) {
            EXPECT_EQ(Comandas(r), (std::vector<int>{11, 101, 105, 120}));
            EXPECT_TRUE(r[1]->inverso);
            EXPECT_STREQ(r[1]->parametro.c_str(), "p");
            EXPECT_STREQ(r[1]->icono.c_str(), "pic");
            EXPECT_STREQ(r[1]->vista.c_str(), "v");
        } else {
            EXPECT_EQ(Comandas(r), std::vector<int>{});
        }
    }
    // Hidden items keep their places in the written file.
    std::string t = Contenido(Ruta("app/ZlMenu_SEA.cxml"));
    // The closing quote is part of each search text, so looking for 11 cannot match a longer
    // number such as 110.
    size_t p11 = t.find("command=\"11\""), p101 = t.find("command=\"101\""), p102 = t.find("command=\"102\""),
           p104 = t.find("command=\"104\""), p105 = t.find("command=\"105\""), p106 = t.find("command=\"106\"");
    ASSERT_NE(p104, std::string::npos);
    EXPECT_LT(p11, p101);
    EXPECT_LT(p101, p102);
    EXPECT_LT(p104, p105);
    EXPECT_LT(p105, p106);
    EXPECT_NE(t.find("proto=\"1\""), std::string::npos);
    // Removing the item a hidden one follows keeps the hidden one.
    Config()->Advanced_Level = 0;
    // Item 105 carries no adv value and is still visible at level 0, so it can be removed through
    // the list while 104 stays hidden.
    TVectorComandas s("ZlMenu_SEA.cxml", 2);
    ASSERT_TRUE(s.Lee(e));
    EXPECT_TRUE(s.Elimina_Comanda(105));
    ASSERT_TRUE(s.GuardaXML());
    EXPECT_NE(Contenido(Ruta("app/ZlMenu_SEA.cxml")).find("command=\"104\""), std::string::npos);
}

// LoadDefault fills the list from the default and renames the user file to ".bak", so the next
// ordinary read no longer finds the user copy.
TEST_F(Menus, LoadDefaultSetsTheUserFileAside) {
    Idioma();
    Escribe(Ruta("ZlMenu2_SEA_D.cxml"), Menu(238, "<Item command=\"101\"/>"));
    Escribe(Ruta("app/ZlMenu2_SEA.cxml"), Menu(238, "<Item command=\"102\"/>"));
    Escribe(Ruta("app/ZlMenu2_SEA.cxml.bak"), "old");
    TVectorComandas l("ZlMenu2_SEA.cxml", 2);
    DString e;
    l.LoadDefault(e);
    EXPECT_EQ(Comandas(l), std::vector<int>{101});
    EXPECT_FALSE(std::filesystem::exists(Ruta("app/ZlMenu2_SEA.cxml")));
    // The earlier backup with the text "old" is overwritten: only the latest user file is kept.
    EXPECT_EQ(Contenido(Ruta("app/ZlMenu2_SEA.cxml.bak")), Menu(238, "<Item command=\"102\"/>"));
    // A ".cgp" file of the stored name is the one moved.
    Escribe(Ruta("app/ZlMenu2_SEA.cgp"), "cgp");
    Escribe(Ruta("app/ZlMenu2_SEA.cxml"), Menu(238, "<Item command=\"103\"/>"));
    l.LoadDefault(e);
    // Only one file is moved for each call. With the ".cgp" file present, the ".cxml" beside it
    // stays where it is.
    EXPECT_EQ(Contenido(Ruta("app/ZlMenu2_SEA.cgp.bak")), "cgp");
    EXPECT_TRUE(std::filesystem::exists(Ruta("app/ZlMenu2_SEA.cxml")));
    // Without a default nothing is set aside.
    std::filesystem::remove(Ruta("ZlMenu2_SEA_D.cxml"));
    l.LoadDefault(e);
    // The list is emptied even though it held 101 before the call, so a caller cannot take the old
    // contents for a loaded default.
    EXPECT_EQ(l.Numero(), 0);
    EXPECT_TRUE(std::filesystem::exists(Ruta("app/ZlMenu2_SEA.cxml")));
}

TEST_F(Menus, EngineListsAndTheKeysManagersFile) {
    Idioma();
    // The order matters: the position in this array is the index that Menu_Engine takes, and file
    // i gets command 101 + i so that a swap would show.
    const char* defectos[] = {"ZlMenu2_ONROAD_D.cxml", "ZlMenu2_OFFROAD_D.cxml", "ZlMenu2_SEA_D.cxml",
                              "ZlMenu_ONROAD_D.cxml",  "ZlMenu_OFFROAD_D.cxml",  "ZlMenu_SEA_D.cxml"};
    for (int i = 0; i < 6; ++i) Escribe(Ruta(defectos[i]), Menu(238, "<Item command=\"" + std::to_string(101 + i) + "\"/>"));
    const std::string teclas =
        "<?xml version=\"1.0\"?>\n<keysDefinitions>\n  <key code=\"37\" command=\"5\"/>\n</keysDefinitions>\n";
    Escribe(Ruta("app/ZlKeys.cxml"), teclas);
    DString e;
    EXPECT_FALSE(Lee_Menus_Engine(e));  // the keys manager's format does not read as a menu
    // The six menus are loaded although the call as a whole returned false for the keys file.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Comandas(Menu_Engine(i)), std::vector<int>{101 + i});
    EXPECT_EQ(Menu_Engine(6).Numero(), 0);
    EXPECT_EQ(Menu_Engine(6).Tipo(), 2);
    // Index 6 refuses to save. Writing this empty list would replace the keys manager's
    // definitions with an empty menu.
    EXPECT_FALSE(Menu_Engine(6).GuardaXML());
    Lee_Menus_Engine(e);
    // A reset sets user menu files aside, but the keys file must come through the read and the
    // reset byte for byte, with no ".bak" made of it.
    Reset_Menus_Engine(e);
    EXPECT_EQ(Contenido(Ruta("app/ZlKeys.cxml")), teclas);
    EXPECT_FALSE(std::filesystem::exists(Ruta("app/ZlKeys.cxml.bak")));
}

// Guards the files that ship with the program. Adding a command to a default menu also means
// giving it a name and an icon, and all six files must carry the version in kVersionPrograma.
TEST_F(Menus, ShippedDefaultsLoadFromTheProgramFolder) {
    Idioma();
    const char* nombres[] = {"ZlMenu2_ONROAD", "ZlMenu2_OFFROAD", "ZlMenu2_SEA",
                             "ZlMenu_ONROAD",  "ZlMenu_OFFROAD",  "ZlMenu_SEA"};
    TStringNomFitx::Set_this_Path_Exe((std::string(QUORV_DIST) + "/Zelnor").c_str());
    for (const char* n : nombres) {
        std::string f = std::string(QUORV_DIST) + "/" + n + "_D.cxml";
        Xmllint(f);
        TVectorComandas l((std::string(n) + ".cxml").c_str(), 2);
        DString e;
        // Reads by full path and not through the search, so no user or skin copy can stand in for
        // the shipped file.
        ASSERT_TRUE(l.Lee(f.c_str(), e)) << f << e.c_str();
        EXPECT_EQ(l.Version(), kVersionPrograma);
        EXPECT_GT(l.Numero(), 3);
        for (int i = 0; i < l.Numero(); ++i) {
            DString nombre;
            NomComanda(l[i]->comanda, nombre);
            // The text "_!!!!" is not accepted as a name, and a negative number is not accepted as
            // an icon.
            EXPECT_STRNE(nombre.c_str(), "_!!!!") << n << " " << l[i]->comanda;
            EXPECT_GE(IDiconComanda(l[i]->comanda), 0) << n << " " << l[i]->comanda;
        }
    }
}

TEST_F(Menus, KeyCheckAndListOperations) {
    Idioma();
    TVectorComandas k;
    DString e;
    // The modifier bit is combined with the key code in one number. The check passes for 101 and
    // 102, which have it, and fails for 103, whose 112 comes without it.
    k.Anyade_Comanda(101)->tecla = 37 | kModificadorTecla;
    EXPECT_TRUE(k.Verifica_Teclas_Ok(e));
    k.Anyade_Comanda(102)->tecla = 65 | kModificadorTecla;
    k.Anyade_Comanda(103)->tecla = 112;
    EXPECT_FALSE(k.Verifica_Teclas_Ok(e));
    DString n;
    NomComanda(103, n);
    EXPECT_EQ(std::string(e.c_str()), std::string("Fast Key file with error, in this command:") + n.c_str());

    TVectorComandas l;
    l.Anyade_Comanda(124, false, nullptr, "Abc");
    TItemComanda otro(124);
    otro.parametro = "abc";
    // Parameters are compared with their case: "abc" does not find the item stored with "Abc".
    EXPECT_EQ(l.Busca(otro), -1);
    l.Anyade_Comanda(5);
    l.Anyade_Comanda(6, true);
    // The same command may appear twice, so the list is now 124, 5, 6, 5. A list has one default,
    // and setting it here takes the mark away from 6 at index 2.
    l.Anyade_Comanda(5, true, "later");
    EXPECT_EQ(l.GetComandaDefault(), 5);
    EXPECT_FALSE(l[2]->defecto);
    // Removes a single match, and the last one: 124, 5, 6, 5 becomes 124, 5, 6. Taking the first
    // would have left 124, 6, 5.
    EXPECT_TRUE(l.Elimina_Comanda(5));
    EXPECT_EQ(Comandas(l), (std::vector<int>{124, 5, 6}));
    TVectorComandas g;
    g.Anyade_Comanda(5);
    g.Anyade_Comanda(6);
    // Both commands of the group are already in the list, so nothing is added and the result is
    // false.
    EXPECT_FALSE(l.Anyade_Cjto_Comandas(g));
    EXPECT_EQ(Comandas(l), (std::vector<int>{124, 5, 6}));
    g.Anyade_Comanda(7);
    EXPECT_TRUE(l.Anyade_Cjto_Comandas(g));
    // One missing command, 7, is enough for the group to go in. Its members then stand together
    // without duplicates, with command 10 in front of them.
    EXPECT_EQ(Comandas(l), (std::vector<int>{124, 10, 5, 6, 7}));
    // An item without a key gives 0; once tecla is set, the same search gives 40.
    EXPECT_EQ(l.Busca_Tecla_Comm(124, "Abc"), 0);
    l[0]->tecla = 40;
    EXPECT_EQ(l.Busca_Tecla_Comm(124, "Abc"), 40);
    // A deep copy owns its own sub-lists.
    auto* sub = new TVectorComandas();
    sub->Anyade_Comanda(9);
    l.Anyade_Popup("More", sub, 11);
    TVectorComandas c;
    c = l;
    ASSERT_NE(c[5]->Sub(), nullptr);
    // The popup is the sixth item, index 5. If the copy shared the pointer, both lists would refer
    // to one sub-list.
    EXPECT_NE(c[5]->Sub(), sub);
    TVectorComandas a;
    a.Asigna(l);
    EXPECT_EQ(Comandas(a), Comandas(l));
    // Asigna keeps the commands and their order, but the popup's icon is empty in the result.
    EXPECT_TRUE(a[5]->icono.IsEmpty());
    // The extension decides: a name ending in ".txt" is refused before a file is created, and
    // ".cxml" is written.
    EXPECT_FALSE(l.Guarda(Ruta("x.txt").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Ruta("x.txt")));
    EXPECT_TRUE(l.Guarda(Ruta("x.cxml").c_str()));
    Xmllint(Ruta("x.cxml"));
}

// Every row tests one attribute alone. An item without conditions passes, and so does prodvers 0.
// Platform 1 fails while 2 and 3 pass. The remove and add lists have no effect as long as no names
// are passed.
TEST_F(Menus, Conditions) {
    const std::pair<const char*, bool> casos[] = {
        {"", true},
        {"platform=\"1\"", false},
        {"platform=\"2\"", true},
        {"platform=\"3\"", true},
        {"prodvers=\"12\"", false},
        {"prodvers=\"4\"", true},
        {"prodvers=\"1\"", false},
        {"prodvers=\"0\"", true},
        {"proto=\"1\"", false},
        {"remove=\"a\" add=\"zz\"", true},
    };
    for (const auto& [attr, esperado] : casos) {
        TItemXML raiz;
        TParserXML p;
        DString e;
        ASSERT_TRUE(p.Lee_Str(DString((std::string("<Item ") + attr + "/>").c_str()), raiz, &e));
        EXPECT_EQ(Cumple_Condiciones(raiz), esperado) << attr;
    }
    TItemXML raiz;
    TParserXML p;
    DString e;
    ASSERT_TRUE(p.Lee_Str("<Item remove=\" a , b\" add=\"c,d\"/>", raiz, &e));
    // With "c" the add list is met. With "c" and "b" the item fails, because a match in remove
    // outweighs one in add; it also shows that the spaces around list entries are ignored. With
    // "x" nothing in add matches, so it fails.
    std::vector<DString> n1 = {"c"}, n2 = {"c", "b"}, n3 = {"x"};
    EXPECT_TRUE(Cumple_Condiciones(raiz, &n1));
    EXPECT_FALSE(Cumple_Condiciones(raiz, &n2));
    EXPECT_FALSE(Cumple_Condiciones(raiz, &n3));
}

}  // namespace
