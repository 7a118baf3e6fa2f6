/*
 * Exercises the file-name class TStringNomFitx, first as pure text and then against real files.
 * The text tests run tables of names through getters, edits, folder changes, comparisons and
 * wildcards. The disk tests share a fixture that gives each one a temporary folder, helpers to
 * write and read files there, and a cleanup of the static folder settings, which would otherwise
 * carry over into the next test. Names in upper case or with backslashes are used on purpose, to
 * prove that they still reach the file on a case-sensitive host.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <sys/time.h>
#include <ctime>

#include "base/dates/temps.h"
#include "base/files/nom_fitx.h"
#include "base/monitors/monitor_proc.h"
#include "platform/files.h"

namespace {

// Copies the text into a std::string, so that EXPECT_EQ compares contents and prints both sides on
// a failure.
std::string S(const DString& d) {
    return d.c_str();
}

// ---- parts of a name ----------------------------------------------------------------------------

struct CasoPartes {
    // Input name; the other fields hold what each getter must return for it. An empty string means
    // that the part is absent.
    const char* nombre;
    const char* npath;
    const char* fitx_ext;
    // A name that starts with its only dot keeps it here: ".profile" gives ".profile", although
    // its extension is still "profile".
    const char* sinext;
    const char* ext;
    // Extension of the last folder component, which shows a file inside a container:
    // "\maps\pack.zip\tile.png" gives "zip". With the '!' form it is empty.
    const char* ext_intermedia;
    // With a '!' this is the text before it; without one it equals npath.
    const char* main_file;
    // Member name after the '!', without the separator that follows it:
    // "/maps/pack.zip!/dir/a.png" gives "dir/a.png".
    const char* sub_file;
};

TEST(NomFitx, PartsOfNames) {
    // Columns follow the field order of CasoPartes. Note "\f.txt": its folder is empty, not "\",
    // so npath alone does not tell a file in the root from a bare name.
    const CasoPartes casos[] = {
        {"\\a\\f.txt", "\\a", "f.txt", "f", "txt", "", "\\a", "f.txt"},
        {"\\a\\.profile", "\\a", ".profile", ".profile", "profile", "", "\\a", ".profile"},
        {"a/b/c.txt", "a/b", "c.txt", "c", "txt", "", "a/b", "c.txt"},
        {"\\maps\\pack.zip\\tile.png", "\\maps\\pack.zip", "tile.png", "tile", "png", "zip",
         "\\maps\\pack.zip", "tile.png"},
        {"\\a.b\\f", "\\a.b", "f", "f", "", "b", "\\a.b", "f"},
        {"\\f.txt", "", "f.txt", "f", "txt", "", "", "f.txt"},
        {"f", "", "f", "f", "", "", "", "f"},
        {"", "", "", "", "", "", "", ""},
        // Archive members with either separator, and container members without '!'.
        {"\\p.zip!\\d\\f.png", "\\p.zip!\\d", "f.png", "f", "png", "", "\\p.zip", "d\\f.png"},
        {"/maps/pack.zip!/dir/a.png", "/maps/pack.zip!/dir", "a.png", "a", "png", "", "/maps/pack.zip",
         "dir/a.png"},
        {"/maps/pack.zip!\\dir/a.png", "/maps/pack.zip!\\dir", "a.png", "a", "png", "", "/maps/pack.zip",
         "dir/a.png"},
        {"\\s\\day.cskin\\page.xml", "\\s\\day.cskin", "page.xml", "page", "xml", "cskin", "\\s\\day.cskin",
         "page.xml"},
    };
    for (const CasoPartes& c : casos) {
        // Adds the input name to a failure message, since the rows share the same assertion lines.
        SCOPED_TRACE(c.nombre);
        TStringNomFitx n(c.nombre);
        EXPECT_EQ(S(n.npath()), c.npath);
        EXPECT_STREQ(n.nom_fitx_ext(), c.fitx_ext);
        EXPECT_EQ(S(n.nom_fitx_sinext()), c.sinext);
        EXPECT_STREQ(n.extension(), c.ext);
        EXPECT_EQ(S(n.extension_intermedia()), c.ext_intermedia);
        EXPECT_EQ(S(n.MainFile()), c.main_file);
        EXPECT_STREQ(n.SubFile(), c.sub_file);
    }
    // Extension tests ignore case, both for the file itself and for its container.
    EXPECT_TRUE(TStringNomFitx("\\a\\F.GPX").es_extension("gpx"));
    EXPECT_TRUE(TStringNomFitx("\\m\\P.ZIP\\x.png").es_extension_intermedia("zip"));
    // Unlike npath, this folder keeps its closing separator, so a file name can be appended
    // directly. A bare name gives an empty folder, not a separator.
    EXPECT_EQ(S(TStringNomFitx("\\a\\f.txt").Obten_Carpeta().d_str()), "\\a\\");
    EXPECT_EQ(S(TStringNomFitx("f.txt").Obten_Carpeta().d_str()), "");
}

TEST(NomFitx, InternetExtensionAndParameters) {
    // The query is cut off before looking for the dot; otherwise "1.5" would give the extension
    // "5".
    EXPECT_EQ(S(TStringNomFitx("http://srv/tiles/a.png?x=1.5").ExtensionInet()), "png");
    EXPECT_EQ(S(TStringNomFitx("http://srv/get?f=a.png").ExtensionInet()), "");
    // The dot in the host name does not count either: only the last path component, "get", can
    // supply an extension.
    EXPECT_EQ(S(TStringNomFitx("http://srv.org/get?f=a.png").ExtensionInet()), "");
    EXPECT_EQ(S(TStringNomFitx("/a/b.jpg").ExtensionInet()), "jpg");

    // The blank inside the quotes does not end the program name; the one after the closing quote
    // does. That blank is dropped, while the quotes on both sides are kept.
    TStringNomFitx n("\"\\Program Files\\x.exe\" -a \"b c\"");
    DString par;
    n.Separa_Parametros(par);
    EXPECT_STREQ(n.nom_total(), "\"\\Program Files\\x.exe\"");
    EXPECT_EQ(S(par), "-a \"b c\"");
    // With a leading blank the program name would be empty, so neither the name nor the output
    // argument is touched.
    TStringNomFitx blanco(" x");
    par = "sin tocar";
    blanco.Separa_Parametros(par);
    EXPECT_STREQ(blanco.nom_total(), " x");
    EXPECT_EQ(S(par), "sin tocar");
}

// ---- changing a name ----------------------------------------------------------------------------

struct CasoCambio {
    const char* nombre;
    // The edit under test, run on a fresh object built from nombre. The row expects the complete
    // name afterwards, so damage to the folder part shows up too.
    std::function<void(TStringNomFitx&)> op;
    const char* esperado;
};

TEST(NomFitx, ChangingNames) {
    // Several rows guard the same rule: a dot in a folder is not an extension. For "\a.b\f",
    // Cambia_Ext appends to give "\a.b\f.gpx" and Elimina_Ultima_Extension changes nothing. Added
    // separators follow the style already present in the folder, so "/a" joins with '/' and "\a"
    // with '\'.
    const CasoCambio casos[] = {
        {"\\a\\f.txt", [](TStringNomFitx& n) { n.Cambia_Ext(""); }, "\\a\\f"},
        {"\\a.b\\f", [](TStringNomFitx& n) { n.Cambia_Ext("gpx"); }, "\\a.b\\f.gpx"},
        {"\\a.b\\f", [](TStringNomFitx& n) { n.Cambia_Ext(".gpx"); }, "\\a.b\\f.gpx"},
        {"/a/f.tar.gz", [](TStringNomFitx& n) { n.Elimina_Ultima_Extension(); }, "/a/f.tar"},
        {"\\a.b\\f", [](TStringNomFitx& n) { n.Elimina_Ultima_Extension(); }, "\\a.b\\f"},
        {"", [](TStringNomFitx& n) { n.Set_Path_y_Fitx("", "f.txt"); }, "f.txt"},
        {"", [](TStringNomFitx& n) { n.Set_Path_y_Fitx("\\a", "f.txt"); }, "\\a\\f.txt"},
        {"", [](TStringNomFitx& n) { n.Set_Path_y_Fitx("/a", "f.txt"); }, "/a/f.txt"},
        {"", [](TStringNomFitx& n) { n.Set_Path_y_Fitx("/a/", "f.txt"); }, "/a/f.txt"},
        {"\\old\\f.txt", [](TStringNomFitx& n) { n.Set_Path("/new"); }, "/new/f.txt"},
        {"\\a\\f.txt", [](TStringNomFitx& n) { n.Set_nom_fitx_ext("g.gpx"); }, "\\a\\g.gpx"},
        {"\\f.txt", [](TStringNomFitx& n) { n.Set_nom_fitx_ext("g.gpx"); }, "\\g.gpx"},
        {"f.txt", [](TStringNomFitx& n) { n.Set_nom_fitx_ext("g.gpx"); }, "g.gpx"},
        {"\\a\\f.txt", [](TStringNomFitx& n) { n.Set_nom_fitx_sinext("g"); }, "\\a\\g.txt"},
        {"/a/readme", [](TStringNomFitx& n) { n.Set_nom_fitx_sinext("g"); }, "/a/g"},
        {"\\a\\f.txt", [](TStringNomFitx& n) { n.StrcatNom("_1"); }, "\\a\\f_1.txt"},
        {"/a/readme", [](TStringNomFitx& n) { n.StrcatNom("_1"); }, "/a/readme_1"},
        {"/a/.profile", [](TStringNomFitx& n) { n.StrcatNom("_1"); }, "/a/.profile_1"},
        {"f.", [](TStringNomFitx& n) { n.Anyade_Ext_sinohay("gpx"); }, "f.gpx"},
        {"f.txt", [](TStringNomFitx& n) { n.Anyade_Ext_sinohay("gpx"); }, "f.txt"},
        {"\\a.b\\f", [](TStringNomFitx& n) { n.Anyade_Ext_sinohay("gpx"); }, "\\a.b\\f.gpx"},
        {"f", [](TStringNomFitx& n) { n.Anyade_dir_sinotiene("/d"); }, "/d/f"},
        {"f", [](TStringNomFitx& n) { n.Anyade_dir_sinotiene("\\d\\"); }, "\\d\\f"},
        {"x/f", [](TStringNomFitx& n) { n.Anyade_dir_sinotiene("/d"); }, "x/f"},
        {"/a/b\\c", [](TStringNomFitx& n) { n.Arregla_dir_carac(); }, "\\a\\b\\c"},
        {"\\a/b\\c", [](TStringNomFitx& n) { n.Set_dir_carac_linux(); }, "/a/b/c"},
        {"\\x", [](TStringNomFitx& n) { n.Set_Path_Volume("Vol"); }, "Vol:\\x"},
        {"x", [](TStringNomFitx& n) { n.Set_Path_Volume("Vol"); }, "Vol:/x"},
        {"", [](TStringNomFitx& n) { n.Set_Path_Volume("Vol"); }, "Vol:/"},
    };
    for (const CasoCambio& c : casos) {
        SCOPED_TRACE(c.nombre);
        TStringNomFitx n(c.nombre);
        c.op(n);
        EXPECT_STREQ(n.nom_total(), c.esperado);
    }
}

struct CasoCd {
    const char* nombre;
    const char* carpeta;
    // When true, the last component is a file name that survives the change of folder; when false,
    // the whole name is a folder.
    bool es_fichero;
    const char* esperado;
};

TEST(NomFitx, ChangeFolderLikeAShell) {
    // For "/a/b/f.txt" and "../data", f.txt is set aside, ".." removes b, data is added and f.txt
    // goes back: "/a/data/f.txt". A relative folder takes the separator style of the name, while
    // an absolute one replaces the folder and brings its own style. Empty components, as in
    // "./x//y", are skipped. In the folder rows that walk up or down, the result ends in a
    // separator.
    const CasoCd casos[] = {
        {"\\a\\b\\f.txt", "..\\data", true, "\\a\\data\\f.txt"},
        {"/a/b/f.txt", "../data", true, "/a/data/f.txt"},
        {"/a/b/f.txt", "..\\data/", true, "/a/data/f.txt"},
        {"/a/b/f.txt", "./x//y", true, "/a/b/x/y/f.txt"},
        {"f.txt", "..", true, "f.txt"},
        {"\\a\\b", ".", false, "\\a\\b"},
        {"\\x\\y", "\\cards\\x", false, "\\cards\\x"},
        {"\\a\\f.txt", "/cards", true, "/cards/f.txt"},
        {"\\a\\f.txt", "C:\\maps", true, "C:\\maps\\f.txt"},
        // Going up to the root keeps the name absolute; a relative name stays relative.
        {"\\a\\f.txt", "..", true, "\\f.txt"},
        {"/a/b/", "../..", false, "/"},
        {"C:\\a\\f.txt", "..", true, "C:\\f.txt"},
        {"f.txt", "sub", true, "sub/f.txt"},
        {"\\f.txt", "sub", true, "\\sub\\f.txt"},
        {"/a", "b/c", false, "/a/b/c/"},
        {"/a/b/", "..", false, "/a/"},
    };
    for (const CasoCd& c : casos) {
        // Both parts go in the trace because several rows start from the same name.
        SCOPED_TRACE(std::string(c.nombre) + " cd " + c.carpeta);
        TStringNomFitx n(c.nombre);
        n.cd(c.carpeta, c.es_fichero);
        EXPECT_STREQ(n.nom_total(), c.esperado);
    }
}

// ---- absolute and relative names ----------------------------------------------------------------

TEST(NomFitx, AbsoluteNamesAndRoots) {
    // A separator alone does not count as absolute; something must follow it. A drive with a colon
    // is enough, even without a separator, as in "C:x".
    const std::pair<const char*, bool> absolutos[] = {{"\\x", true},      {"C:x", true}, {"/home/x", true},
                                                      {"http://a", true}, {"\\", false}, {"/", false},
                                                      {"maps\\x", false}, {"x", false},  {"", false}};
    for (const auto& [nombre, esperado] : absolutos)
        EXPECT_EQ(TStringNomFitx(nombre).Path_Absoluto(), esperado) << nombre;
    // The reverse question: only the bare root qualifies, with or without a separator after the
    // drive. An empty name is not a root.
    const std::pair<const char*, bool> raices[] = {{"C:", true},     {"C:\\", true}, {"/", true},
                                                   {"C:\\a", false}, {"/a", false},  {"", false}};
    for (const auto& [nombre, esperado] : raices)
        EXPECT_EQ(TStringNomFitx(nombre).es_dir_raiz(), esperado) << nombre;
}

TEST(NomFitx, RelativeNames) {
    // The prefix is matched without regard to case, and the separator after it goes too, which
    // leaves a relative name.
    TStringNomFitx n("\\MAPS\\x.map");
    EXPECT_TRUE(n.Resta_Path("\\maps"));
    EXPECT_STREQ(n.nom_total(), "x.map");
    // The prefix must end at a component boundary: "\maps" is not the parent of "\mapsold". On
    // failure the name stays as it was.
    n = TStringNomFitx("\\mapsold\\x.map");
    EXPECT_FALSE(n.Resta_Path("\\maps"));
    EXPECT_STREQ(n.nom_total(), "\\mapsold\\x.map");
    // Separator kind and a trailing separator in the prefix make no difference, but the rest of
    // the name keeps its own separators.
    n = TStringNomFitx("\\maps\\sub\\x");
    EXPECT_TRUE(n.Resta_Path("/maps/"));
    EXPECT_STREQ(n.nom_total(), "sub\\x");
    // An empty prefix is refused rather than matching everything.
    EXPECT_FALSE(n.Resta_Path(""));

    // Starts at a value that no match can give, so the check below proves that the call wrote it.
    int len = -1;
    EXPECT_TRUE(TStringNomFitx("/a/b/").Es_Archivo_Hijo("/A/B/c", len));
    // The length counts "/A/B" without the closing separator, although the folder was given as
    // "/a/b/".
    EXPECT_EQ(len, 4);
    // A folder is not its own child, and an empty folder has no children.
    EXPECT_FALSE(TStringNomFitx("/a/b").Es_Archivo_Hijo("/a/b", len));
    EXPECT_FALSE(TStringNomFitx("").Es_Archivo_Hijo("/a", len));

    // A file name, not a folder: the part removed is the folder that holds it, "\maps". Unlike
    // Resta_Path, this match respects case, so "\Maps\z" stays whole.
    const TStringNomFitx base("\\maps\\y");
    const std::pair<const char*, const char*> quita[] = {
        {"\\maps2\\x", "\\maps2\\x"}, {"\\maps\\sub\\x", "sub\\x"}, {"\\maps\\z", "z"},
        {"\\Maps\\z", "\\Maps\\z"},   {"rel\\z", "rel\\z"},
    };
    for (const auto& [nombre, esperado] : quita) {
        TStringNomFitx q(nombre);
        q.Quita_Path_ifposible(base);
        EXPECT_STREQ(q.nom_total(), esperado) << nombre;
    }

    // Each row gives a name, the file whose folder it is relative to, and the result.
    // "..\data\f.txt" seen from "\a\b\x.gpx" starts in "\a\b", goes up to "\a" and ends as
    // "\a\data\f.txt". An absolute name ignores the other file, and a file without a folder adds
    // nothing.
    const std::tuple<const char*, const char*, const char*> resuelve[] = {
        {"..\\data\\f.txt", "\\a\\b\\x.gpx", "\\a\\data\\f.txt"},
        {"f.txt", "/a/b/x.gpx", "/a/b/f.txt"},
        {"f.txt", "\\x.gpx", "\\f.txt"},
        {"f.txt", "x.gpx", "f.txt"},
        {"\\abs\\f.txt", "\\a\\x.gpx", "\\abs\\f.txt"},
    };
    for (const auto& [nombre, otro, esperado] : resuelve) {
        TStringNomFitx r(nombre);
        r.Set_Path_del_Fitx(TStringNomFitx(otro));
        EXPECT_STREQ(r.nom_total(), esperado) << nombre << " against " << otro;
    }
}

TEST(NomFitx, ComparisonIgnoresCaseAndSeparatorKind) {
    EXPECT_TRUE(TStringNomFitx("\\Maps\\X.map") == TStringNomFitx("/maps/x.MAP"));
    EXPECT_TRUE(TStringNomFitx("\\a") != TStringNomFitx("\\b"));
    EXPECT_TRUE(TStringNomFitx("\\a\\b") < TStringNomFitx("\\A\\C"));
    // Names that compare equal must not be less than each other either, or sorted containers would
    // treat "\a" and "\A" as two keys.
    EXPECT_FALSE(TStringNomFitx("\\a") < TStringNomFitx("\\A"));
    // The second argument decides whether a trailing separator counts: false overlooks it, true
    // does not.
    EXPECT_TRUE(TStringNomFitx("\\a\\b").Igual_A(TStringNomFitx("\\A\\B\\"), false));
    EXPECT_FALSE(TStringNomFitx("\\a\\b").Igual_A(TStringNomFitx("\\A\\B\\"), true));
    // Overlooking the trailing separator must not make the root equal to an empty name.
    EXPECT_FALSE(TStringNomFitx("").Igual_A(TStringNomFitx("\\"), false));
    EXPECT_TRUE(TStringNomFitx("").Igual_A(TStringNomFitx(""), false));
}

TEST(NomFitx, DrivesAndVolumes) {
    EXPECT_EQ(S(TStringNomFitx("C:\\x\\y").Obten_Unidad()), "C");
    EXPECT_EQ(S(TStringNomFitx("\\x\\y").Obten_Unidad()), "");
    EXPECT_EQ(TStringNomFitx("C:\\x\\y").Obten_Unidad_c(), 'C');
    // Zero stands for no drive, so the result can be used directly as a condition.
    EXPECT_EQ(TStringNomFitx("y").Obten_Unidad_c(), 0);
    // Here the first folder of an absolute name plays the part of the drive. It needs something
    // below it, so "\x" gives nothing, and a relative name has no such folder.
    EXPECT_EQ(S(TStringNomFitx("\\Storage Card\\x").Obten_Unidad_Typo()), "Storage Card");
    EXPECT_EQ(S(TStringNomFitx("/media/sd/x").Obten_Unidad_Typo()), "media");
    EXPECT_EQ(S(TStringNomFitx("\\x").Obten_Unidad_Typo()), "");
    EXPECT_EQ(S(TStringNomFitx("x\\y").Obten_Unidad_Typo()), "");
    EXPECT_EQ(S(TStringNomFitx("C:\\x").Obten_Unidad_Formateada()), "C:\\");
    // A single letter is taken as a drive even without a colon. With no separator in the name to
    // copy, '/' is used; two letters are not a drive.
    EXPECT_EQ(S(TStringNomFitx("D").Obten_Unidad_Formateada()), "D:/");
    EXPECT_EQ(S(TStringNomFitx("xy").Obten_Unidad_Formateada()), "");
}

// ---- wildcards ----------------------------------------------------------------------------------

TEST(NomFitx, Wildcards) {
    // Name and extension are matched apart. "*" alone therefore accepts only names without an
    // extension, while "*.*" accepts both kinds. Only the first star is a wildcard: "a*b*c" needs
    // the start "a" and the literal end "b*c", so "abc" fails. Start and end may not share
    // characters, which is why "ab*ba" rejects "aba". A star does not cross a separator.
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"*", "a.gpx", false},          {"*", "README", true},          {"*.*", "README", true},
        {"*.*", "a.b.c", true},         {"*.gpx", "TRACK.GPX", true},   {"*.gpx", "track.gpx.bak", false},
        {"tr*.gpx", "track.gpx", true}, {"tr*.gpx", "rack.gpx", false}, {"a*b*c", "axb*c", true},
        {"a*b*c", "abc", false},        {"a*", "a\\b", false},          {"a*", "a/b", false},
        {"ab*ba", "aba", false},        {"ab*ba", "abba", true},        {"track.gpx", "TRACK.gpx", true},
        {"*.", "README", true},         {".profile", ".profile", true}, {"*.txt", ".txt", true},
    };
    for (const auto& [patron, nombre, esperado] : casos)
        EXPECT_EQ(Verifica_Pertenencia_Windcards(DString(patron), DString(nombre)), esperado)
            << patron << " against " << nombre;
}

// ---- folders and files on disk ------------------------------------------------------------------

class NomFitxEnDisco : public ::testing::Test {
  protected:
    // Creates a private folder, so tests running at the same time do not meet. The program folder
    // is saved because tests move it for the whole process.
    void SetUp() override {
        // Must be a writable array: mkdtemp replaces the X characters in place.
        char t[] = "/tmp/quorv_paths_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        programa_original = plat::Carpeta_Programa();
    }
    // Clears the static folders first, then puts the program folder back, so the next test starts
    // from the platform's values. Write permission is restored before the tree is deleted.
    void TearDown() override {
        TStringNomFitx::DeleteGlobals();
        plat::Set_Carpeta_Programa(programa_original.c_str());
        std::system(("chmod -R u+w '" + dir + "'; rm -rf '" + dir + "'").c_str());
    }
    // Replaces whatever the file held. The stream is a temporary, so the file is closed and its
    // bytes are visible to other readers when the call returns.
    void Escribe(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir + "/" + rel, std::ios::binary) << bytes;
    }
    std::string Lee(const std::string& rel) {
        std::ifstream f(dir + "/" + rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    std::string dir, programa_original;
};

TEST_F(NomFitxEnDisco, ProgramFolderMovesForTests) {
    // Takes the path of the executable, not of its folder: the last component is dropped and need
    // not exist. The platform layer gets the same folder.
    TStringNomFitx::Set_this_Path_Exe((dir + "/zelnor").c_str());
    EXPECT_EQ(S(TStringNomFitx::Ret_Path_Exe()), dir);
    EXPECT_EQ(plat::Carpeta_Programa(), dir);

    TStringNomFitx n("\\otro\\gps.ini");
    // Only the folder is replaced; "gps.ini" survives from the old path.
    EXPECT_TRUE(n.Set_Path_Exe());
    EXPECT_EQ(std::string(n.nom_total()), dir + "/gps.ini");
    n = TStringNomFitx("x.tmp");
    // The "temp" folder hangs from the program folder while no application-data folder is set, and
    // moves below that one once it is.
    n.Set_Path_Temp();
    EXPECT_EQ(std::string(n.nom_total()), dir + "/temp/x.tmp");
    // Without application-data or documents folders, their files go to the program folder.
    n = TStringNomFitx("datos.bin");
    EXPECT_TRUE(n.Set_Path_AppData());
    EXPECT_EQ(std::string(n.nom_total()), dir + "/datos.bin");
    n.Set_Path_Docs();
    EXPECT_EQ(std::string(n.nom_total()), dir + "/datos.bin");

    // Takes the folder itself, unlike Set_this_Path_Exe, which drops the last component.
    TStringNomFitx::Set_this_Path_de_AppData((dir + "/appdata").c_str());
    EXPECT_EQ(S(TStringNomFitx::Ret_Path_AppData()), dir + "/appdata");
    n.Set_Path_Temp();
    EXPECT_EQ(std::string(n.nom_total()), dir + "/appdata/temp/datos.bin");
    n.Set_Path_ExeF();
    EXPECT_EQ(std::string(n.nom_total()), dir + "/datos.bin");

    // After the globals go, the first placement fills the folder again from the platform.
    TStringNomFitx::DeleteGlobals();
    EXPECT_EQ(S(TStringNomFitx::Ret_Path_Exe()), "");
    // The platform still holds the folder set at the start of the test, so the refill gives that
    // one and not the real executable's.
    n.Set_Path_Exe();
    EXPECT_EQ(std::string(n.nom_total()), dir + "/datos.bin");
    EXPECT_EQ(S(TStringNomFitx::Ret_Path_Exe()), dir);
}

TEST_F(NomFitxEnDisco, ProgramFolderIsTheExecutablesFolder) {
    char buf[4096];
    // readlink does not terminate the text, so one byte is kept free for the zero written below.
    ssize_t k = readlink("/proc/self/exe", buf, sizeof buf - 1);
    ASSERT_GT(k, 0);
    buf[k] = 0;
    TStringNomFitx exe(buf);
    // Drops any folder left in the globals, so that Set_Path_Exe has to obtain it again. The test
    // also relies on TearDown having restored the platform's program folder after tests that moved
    // it.
    TStringNomFitx::DeleteGlobals();
    DString modulo;
    EXPECT_TRUE(TStringNomFitx::Obten_Path_Modulo(modulo));
    EXPECT_EQ(S(modulo), S(exe.npath()));
    TStringNomFitx n("a.txt");
    n.Set_Path_Exe();
    EXPECT_EQ(S(n.npath()), S(exe.npath()));
}

TEST_F(NomFitxEnDisco, FolderMacrosAndMyDocuments) {
    TStringNomFitx n("/apps/quorv/maps/a.map");
    n.CodificaNomFitx();  // no main-application folder: unchanged
    EXPECT_STREQ(n.nom_total(), "/apps/quorv/maps/a.map");
    TStringNomFitx::Set_this_Path_Main_App("/apps/quorv");
    // Encoding swaps the main-application folder for a macro, so the stored name still works after
    // the application moves. Decoding puts the current folder back.
    n.CodificaNomFitx();
    EXPECT_STREQ(n.nom_total(), "$(QuorvGPSApp)/maps/a.map");
    n.DescodificaNomFitx();
    EXPECT_STREQ(n.nom_total(), "/apps/quorv/maps/a.map");

    DString carpeta, palabra;
    // With no documents folder set, both the query and the reduction report failure.
    EXPECT_FALSE(TStringNomFitx::GetMyDocsPath(carpeta, palabra));
    EXPECT_FALSE(n.ReducePathMyDocs());
    TStringNomFitx::Set_this_Path_MyDocuments("/home/u/My Documents");
    ASSERT_TRUE(TStringNomFitx::GetMyDocsPath(carpeta, palabra));
    EXPECT_EQ(S(palabra), "Docs");
    // The match ignores case, but expanding writes the folder as it was configured. The round trip
    // thus yields "/home/u/My Documents" and not the spelling given here.
    TStringNomFitx d("/HOME/u/my documents/tracks/t.gpx");
    EXPECT_TRUE(d.ReducePathMyDocs());
    EXPECT_STREQ(d.nom_total(), "Docs/tracks/t.gpx");
    EXPECT_TRUE(d.ExpandePathMyDocs());
    EXPECT_STREQ(d.nom_total(), "/home/u/My Documents/tracks/t.gpx");
    // Only whole folder components are replaced.
    TStringNomFitx otro("/home/u/My Documents2/t.gpx");
    EXPECT_FALSE(otro.ReducePathMyDocs());
    TStringNomFitx docsx("Docsx/t.gpx");
    EXPECT_FALSE(docsx.ExpandePathMyDocs());
    d = TStringNomFitx("t.gpx");
    d.Set_Path_Docs();
    EXPECT_STREQ(d.nom_total(), "/home/u/My Documents/t.gpx");
}

TEST_F(NomFitxEnDisco, CaseBlindNamesReachTheFile) {
    ASSERT_EQ(mkdir((dir + "/Skins").c_str(), 0755), 0);
    Escribe("Skins/idioma.def", "es");
    // Device-style name in upper case, with backslashes.
    std::string dev = dir + "\\SKINS\\IDIOMA.DEF";
    TStringNomFitx n(dev.c_str());
    FILE* f = plat::Abre_Stream(n.Nombre_Sistema().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Zero-filled, so the two bytes read form a terminated string for the comparison below.
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 2u);
    std::fclose(f);
    EXPECT_STREQ(buf, "es");
    // True means that the name ends in a file, so its folder is what gets checked. With false the
    // whole name must be a folder, and this one is a file.
    EXPECT_TRUE(n.Verifica_Existencia_Carpeta(true));
    EXPECT_FALSE(n.Verifica_Existencia_Carpeta(false));
    EXPECT_TRUE(TStringNomFitx((dir + "/skins").c_str()).Verifica_Existencia_Carpeta(false));
    EXPECT_FALSE(TStringNomFitx((dir + "/nada/x").c_str()).Verifica_Existencia_Carpeta(true));
    // A bare name has no folder to check, which counts as failure.
    EXPECT_FALSE(TStringNomFitx("x").Verifica_Existencia_Carpeta(true));
    uint32_t crc = 0;
    EXPECT_TRUE(n.FileCrc32(crc));
}

TEST_F(NomFitxEnDisco, NamesInOtherCodePagesReachTheHostInUtf8) {
    // In code page 1252 the byte E9 is an e with acute accent, which UTF-8 writes as C3 A9. No
    // file is needed, since only the name is converted.
    DString nombre((dir + "/caf\xe9.txt").c_str());
    nombre.SetCodepage(1252);
    TStringNomFitx n(nombre);
    EXPECT_EQ(n.Nombre_Sistema(), dir + "/caf\xc3\xa9.txt");
    // Without a code page set, bytes that are already UTF-8 must pass through unchanged and not be
    // encoded twice.
    EXPECT_EQ(TStringNomFitx((dir + "/caf\xc3\xa9.txt").c_str()).Nombre_Sistema(), dir + "/caf\xc3\xa9.txt");
}

TEST_F(NomFitxEnDisco, ReadOnlyIsCleared) {
    Escribe("ro.txt", "x");
    ASSERT_EQ(chmod((dir + "/ro.txt").c_str(), 0444), 0);
    TStringNomFitx n((dir + "/RO.TXT").c_str());
    n.Quita_Solo_Lectura();
    plat::TAtributos a;
    ASSERT_TRUE(plat::Atributos((dir + "/ro.txt").c_str(), a));
    EXPECT_FALSE(a.solo_lectura);
    // On a missing file the call does nothing, and above all does not create it.
    TStringNomFitx((dir + "/falta.txt").c_str()).Quita_Solo_Lectura();
    EXPECT_FALSE(plat::Existe((dir + "/falta.txt").c_str()));
}

TEST_F(NomFitxEnDisco, FolderSizeCountsEveryFileBelowOnce) {
    ASSERT_EQ(mkdir((dir + "/a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/a/b").c_str(), 0755), 0);
    // Sizes of different magnitude show in the total which file was missed or counted twice: 10 +
    // 200 + 3000 = 3210.
    Escribe("uno", std::string(10, 'x'));
    Escribe("a/dos", std::string(200, 'x'));
    Escribe("a/b/tres", std::string(3000, 'x'));
    // A link back up the tree must not make the walk endless or count twice.
    ASSERT_EQ(symlink(dir.c_str(), (dir + "/a/b/arriba").c_str()), 0);
    EXPECT_EQ(TStringNomFitx::Tamanyo_Directorio(dir.c_str()), 3210u);
    // Starting from "a" the link still points above it. Following it would add the 10 bytes of
    // "uno", so 3200 proves that it was not followed.
    EXPECT_EQ(TStringNomFitx::Tamanyo_Directorio((dir + "\\A\\").c_str()), 3200u);
    EXPECT_EQ(TStringNomFitx::Tamanyo_Directorio((dir + "/falta").c_str()), 0u);
}

// ---- digests ------------------------------------------------------------------------------------

TEST_F(NomFitxEnDisco, FileCrc32AppendedAndChecked) {
    Escribe("check.bin", "123456789");
    TStringNomFitx n((dir + "/CHECK.BIN").c_str());
    uint32_t crc = 0;
    ASSERT_TRUE(n.FileCrc32(crc));
    EXPECT_EQ(crc, 0xCBF43926u);  // the standard check value of CRC-32/ISO-HDLC
    // The range is half open, so 3 to 3 holds no bytes, and the CRC-32 of nothing is zero.
    ASSERT_TRUE(n.FileCrc32(crc, FileCheck_Genera, nullptr, 3, 3));
    EXPECT_EQ(crc, 0u);
    // Offsets 2, 3 and 4 of "123456789" are "345", so the result must equal the CRC of a file
    // holding just that.
    ASSERT_TRUE(n.FileCrc32(crc, FileCheck_Genera, nullptr, 2, 5));
    uint32_t medio = crc;
    Escribe("medio.bin", "345");
    ASSERT_TRUE(TStringNomFitx((dir + "/medio.bin").c_str()).FileCrc32(crc));
    EXPECT_EQ(crc, medio);

    // Bad ranges and missing files.
    EXPECT_FALSE(n.FileCrc32(crc, FileCheck_Genera, nullptr, -1, 4));
    EXPECT_FALSE(n.FileCrc32(crc, FileCheck_Genera, nullptr, 5, 4));
    // The file has 9 bytes, so an end of 10 is refused and not shortened to fit.
    EXPECT_FALSE(n.FileCrc32(crc, FileCheck_Genera, nullptr, 0, 10));
    EXPECT_FALSE(TStringNomFitx((dir + "/falta.bin").c_str()).FileCrc32(crc));
    // Append mode must not create the file it was asked to extend.
    EXPECT_FALSE(TStringNomFitx((dir + "/falta.bin").c_str()).FileCrc32(crc, FileCheck_Anyade));
    EXPECT_FALSE(plat::Existe((dir + "/falta.bin").c_str()));

    ASSERT_TRUE(n.FileCrc32(crc, FileCheck_Anyade));
    std::string guardado = Lee("check.bin");
    // Nine bytes of data plus the four of the CRC.
    ASSERT_EQ(guardado.size(), 13u);
    EXPECT_EQ(guardado.substr(9), std::string("\x26\x39\xF4\xCB", 4));  // little-endian
    EXPECT_TRUE(n.FileCrc32(crc, FileCheck_Verifica));
    // Checking returns the CRC of the data alone, without the four stored bytes, so it equals the
    // first value.
    EXPECT_EQ(crc, 0xCBF43926u);

    for (size_t i = 0; i < 9; ++i) {
        // Each pass starts from the good copy, so exactly one bit is wrong at a time, an error
        // that CRC-32 always detects.
        std::string roto = guardado;
        roto[i] ^= 0x01;
        Escribe("check.bin", roto);
        EXPECT_FALSE(n.FileCrc32(crc, FileCheck_Verifica)) << "byte " << i;
    }
    // Three bytes cannot even hold the stored CRC, so the check fails.
    Escribe("corto.bin", "abc");
    EXPECT_FALSE(TStringNomFitx((dir + "/corto.bin").c_str()).FileCrc32(crc, FileCheck_Verifica));
}

// Records what the digest pass shows while it runs, and can cancel it after some blocks.
class TMonitorEspia : public TMonitorProc {
  public:
    bool Incre(int k) override {
        ++llamadas;
        // Copied during the pass, because the texts are emptied when it ends.
        textos = S(GetTexto()) + "|" + S(GetDetalle());
        // Cancels before the base class handles the step, so the request is already in place when
        // it does.
        if (llamadas == cancela_en) Cancelar();
        return TMonitorProc::Incre(k);
    }
    int llamadas = 0;
    // The counter is at least 1 when compared, so -1 means no cancelling.
    int cancela_en = -1;
    std::string textos;
};

TEST_F(NomFitxEnDisco, FileCrc32ReportsToTheMonitor) {
    Escribe("grande.bin", std::string(10000, 'k'));
    TStringNomFitx n((dir + "/grande.bin").c_str());
    uint32_t crc = 0, esperado = 0;
    ASSERT_TRUE(n.FileCrc32(esperado));

    TMonitorEspia m;
    // An end of -1 means the end of the file: 10000 - 100 = 9900 bytes, read as 4096 + 4096 +
    // 1708, hence three calls.
    ASSERT_TRUE(n.FileCrc32(crc, FileCheck_Genera, &m, 100, -1));
    EXPECT_NE(crc, esperado);
    EXPECT_EQ(m.n_total.load(), 9900);
    EXPECT_EQ(m.n_hecho.load(), 9900);
    EXPECT_EQ(m.llamadas, 3);  // blocks of 4096 bytes
    EXPECT_EQ(m.textos, "Generating CRC 32|" + dir + "/grande.bin");
    EXPECT_EQ(S(m.GetTexto()), "");
    EXPECT_EQ(S(m.GetDetalle()), "");

    ASSERT_TRUE(n.FileCrc32(crc, FileCheck_Anyade, &m));
    EXPECT_EQ(m.textos.substr(0, 14), "Adding CRC 32|");
    ASSERT_TRUE(n.FileCrc32(crc, FileCheck_Verifica, &m));
    EXPECT_EQ(crc, esperado);
    EXPECT_EQ(m.textos.substr(0, 16), "Checking CRC 32|");

    // Cancelling ends the check as a failure.
    TMonitorEspia c;
    c.cancela_en = 2;
    // The stored CRC is correct, as the check above showed, so only the cancelling can make this
    // one fail.
    EXPECT_FALSE(n.FileCrc32(crc, FileCheck_Verifica, &c));
    EXPECT_EQ(c.llamadas, 2);
}

TEST_F(NomFitxEnDisco, FileDateIsTheLastWriteTimeInUtc) {
    Escribe("fecha.txt", "x");
    struct tm tm = {};
    // struct tm counts years from 1900 and months from 0, so 11 is December, which TTemps reports
    // as 12.
    tm.tm_year = 2007 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 24;
    tm.tm_hour = 8;
    tm.tm_min = 5;
    tm.tm_sec = 3;
    struct timeval tv[2];
    // timegm reads the fields as UTC, so the result does not depend on the time zone of the
    // machine.
    tv[0].tv_sec = tv[1].tv_sec = timegm(&tm);
    tv[0].tv_usec = tv[1].tv_usec = 750000;
    ASSERT_EQ(utimes((dir + "/fecha.txt").c_str(), tv), 0);

    TTemps t;
    ASSERT_TRUE(TStringNomFitx((dir + "/FECHA.TXT").c_str()).Obten_Fecha(t));
    EXPECT_EQ(t.dia, 24);
    EXPECT_EQ(t.mes, 12);
    EXPECT_EQ(t.anyo, 2007);
    EXPECT_EQ(t.hora, 8);
    EXPECT_EQ(t.minuto, 5);
    // The 750000 microseconds set above are dropped, not rounded up to 4.
    EXPECT_EQ(t.segundos, 3.0f);
    EXPECT_FALSE(TStringNomFitx((dir + "/falta.txt").c_str()).Obten_Fecha(t));
    // A folder has a write time too, but the call accepts only files.
    EXPECT_FALSE(TStringNomFitx(dir.c_str()).Obten_Fecha(t));
}

TEST_F(NomFitxEnDisco, FileMd5BindsThePrefix) {
    const std::string abc = "\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72";
    Escribe("abc.txt", "abc");
    Escribe("c.txt", "c");
    DString d;
    ASSERT_TRUE(TStringNomFitx((dir + "/abc.txt").c_str()).FileMd5(d, DString()));
    // The digest is 16 raw bytes, not hexadecimal text. The length is given because such bytes may
    // include a zero.
    EXPECT_EQ(std::string(d.c_str(), 16), abc);
    EXPECT_EQ(d.c_str()[16], 0);
    // The prefix is digested ahead of the file: "ab" followed by "c" gives the same digest as
    // "abc" with no prefix.
    ASSERT_TRUE(TStringNomFitx((dir + "/c.txt").c_str()).FileMd5(d, DString("ab")));
    EXPECT_EQ(std::string(d.c_str(), 16), abc);

    TStringNomFitx n((dir + "/abc.txt").c_str());
    ASSERT_TRUE(n.FileMd5(d, DString("clave"), FileCheck_Anyade));
    // Three bytes of text plus the 16 of the digest. The prefix itself is not stored, so checking
    // needs the same one again.
    EXPECT_EQ(Lee("abc.txt").size(), 19u);
    EXPECT_TRUE(n.FileMd5(d, DString("clave"), FileCheck_Verifica));
    EXPECT_FALSE(n.FileMd5(d, DString("otra"), FileCheck_Verifica));
    std::string roto = Lee("abc.txt");
    roto[1] = 'X';
    Escribe("abc.txt", roto);
    EXPECT_FALSE(n.FileMd5(d, DString("clave"), FileCheck_Verifica));

    // One byte less than a digest, so there is nothing to check against.
    Escribe("corto.bin", std::string(15, 'x'));
    EXPECT_FALSE(TStringNomFitx((dir + "/corto.bin").c_str()).FileMd5(d, DString(), FileCheck_Verifica));
}

}  // namespace
