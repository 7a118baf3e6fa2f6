/*
 * Exercises the file functions on real files in a new temporary folder per test, and checks
 * wildcard matching and the program folder on their own. Tests create files with plain system
 * calls and exact names, then ask for them through plat, often in another spelling, so that any
 * name matching comes from the code under test. The folder and its contents are removed after each
 * test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/files.h"

namespace {

class CarpetaTemporal : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char t[] = "/tmp/quorv_files_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    void Escribe(const std::string& rel, const std::string& texto) {
        std::ofstream(dir + "/" + rel) << texto;
    }
    // Resolves the name through Ruta_Sistema first, so callers may use any case or separator. A
    // file that cannot be opened reads as an empty string.
    std::string Lee(const std::string& nombre) {
        std::ifstream f(plat::Ruta_Sistema(nombre.c_str()));
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    std::string dir;
};

TEST_F(CarpetaTemporal, NamesMatchWithoutRegardToCaseAndEitherSeparator) {
    ASSERT_EQ(mkdir((dir + "/Skins").c_str(), 0755), 0);
    Escribe("Skins/idioma.def", "es");
    EXPECT_EQ(Lee(dir + "\\SKINS\\IDIOMA.DEF"), "es");
    EXPECT_EQ(plat::Ruta_Sistema((dir + "\\skins\\Idioma.Def").c_str()), dir + "/Skins/idioma.def");
    // A missing leaf keeps its spelling, in the folder as found on disk: the name to create.
    EXPECT_EQ(plat::Ruta_Sistema((dir + "/SKINS/Nuevo.txt").c_str()), dir + "/Skins/Nuevo.txt");
    // The remembered match is checked again once the file has gone.
    ASSERT_EQ(unlink((dir + "/Skins/idioma.def").c_str()), 0);
    // The lookup above already found this name, so an answer taken from memory alone would still
    // say it exists.
    EXPECT_FALSE(plat::Existe((dir + "/skins/IDIOMA.DEF").c_str()));
}

TEST_F(CarpetaTemporal, AttributesReadOnlyAndHidden) {
    // Hidden follows from the leading dot of the name, while read-only below is a setting that can
    // be switched on and off.
    Escribe(".oculto", "x");
    Escribe("normal", "abc");
    plat::TAtributos a;
    ASSERT_TRUE(plat::Atributos((dir + "/.oculto").c_str(), a));
    EXPECT_TRUE(a.oculto);
    ASSERT_TRUE(plat::Atributos((dir + "/normal").c_str(), a));
    EXPECT_FALSE(a.oculto);
    EXPECT_FALSE(a.solo_lectura);
    EXPECT_EQ(a.tamano, 3u);
    ASSERT_TRUE(plat::Set_Solo_Lectura((dir + "/normal").c_str(), true));
    ASSERT_TRUE(plat::Atributos((dir + "/normal").c_str(), a));
    EXPECT_TRUE(a.solo_lectura);
    ASSERT_TRUE(plat::Set_Solo_Lectura((dir + "/normal").c_str(), false));
    ASSERT_TRUE(plat::Atributos((dir + "/normal").c_str(), a));
    EXPECT_FALSE(a.solo_lectura);
    EXPECT_FALSE(plat::Atributos((dir + "/nada").c_str(), a));
}

TEST_F(CarpetaTemporal, MoveNeverReplacesAndCopyCanRefuse) {
    Escribe("a", "uno");
    Escribe("b", "dos");
    // The content of b is read afterwards because a refused move must also leave the target
    // untouched.
    EXPECT_FALSE(plat::Mueve((dir + "/a").c_str(), (dir + "/b").c_str()));
    EXPECT_EQ(Lee(dir + "/b"), "dos");
    EXPECT_TRUE(plat::Mueve((dir + "/a").c_str(), (dir + "/c").c_str()));
    EXPECT_FALSE(plat::Existe((dir + "/a").c_str()));
    // The last argument makes the copy refuse an existing target. With false, the same call below
    // replaces "dos" with "uno".
    EXPECT_FALSE(plat::Copia((dir + "/c").c_str(), (dir + "/b").c_str(), true));
    EXPECT_EQ(Lee(dir + "/b"), "dos");
    EXPECT_TRUE(plat::Copia((dir + "/c").c_str(), (dir + "/b").c_str(), false));
    EXPECT_EQ(Lee(dir + "/b"), "uno");
    EXPECT_FALSE(plat::Copia((dir + "/nada").c_str(), (dir + "/d").c_str(), false));
}

TEST_F(CarpetaTemporal, FolderListingAndFreeSpace) {
    Escribe("x.txt", "1");
    ASSERT_TRUE(plat::Crea_Carpeta((dir + "/Sub").c_str()));
    std::vector<plat::TEntradaCarpeta> e;
    ASSERT_TRUE(plat::Lista_Carpeta(dir.c_str(), e));
    // Just the file and the subfolder: the "." and ".." entries are left out.
    ASSERT_EQ(e.size(), 2u);
    int carpetas = 0;
    for (auto& x : e) carpetas += x.atributos.carpeta;
    EXPECT_EQ(carpetas, 1);
    uint64_t u = 0, t = 0, l = 0;
    ASSERT_TRUE(plat::Espacio_Libre(dir.c_str(), u, t, l));
    EXPECT_GT(t, 0u);
    EXPECT_LE(u, l);
    // The folder was created as "Sub", so removal also finds names without regard to case.
    EXPECT_TRUE(plat::Borra_Carpeta((dir + "/sub").c_str()));
}

TEST_F(CarpetaTemporal, LinksAreMarked) {
    Escribe("f", "1");
    ASSERT_TRUE(plat::Crea_Carpeta((dir + "/d").c_str()));
    ASSERT_EQ(symlink((dir + "/d").c_str(), (dir + "/enlace").c_str()), 0);
    std::vector<plat::TEntradaCarpeta> e;
    ASSERT_TRUE(plat::Lista_Carpeta(dir.c_str(), e));
    ASSERT_EQ(e.size(), 3u);
    for (auto& x : e) {
        // A link to a folder is marked as both link and folder, so code that walks a tree must
        // test the link mark before descending or it could leave the tree or loop.
        EXPECT_EQ(x.atributos.enlace, x.nombre == "enlace") << x.nombre;
        EXPECT_EQ(x.atributos.carpeta, x.nombre != "f") << x.nombre;
    }
    plat::TAtributos a;
    ASSERT_TRUE(plat::Atributos((dir + "/ENLACE").c_str(), a));
    EXPECT_TRUE(a.enlace && a.carpeta);
    ASSERT_TRUE(plat::Atributos((dir + "/d").c_str(), a));
    EXPECT_FALSE(a.enlace);
}

// The pattern must cover the whole name, so "*.gpx" rejects "a.gpx.bak", and "a*b*c" rejects
// "axxbyy" because no c follows the b. "*.*" is special: it accepts names without a dot.
TEST(Patron, MatchesAsTheDevicesFileSearch) {
    struct Caso {
        const char* patron;
        const char* nombre;
        bool coincide;
    } casos[] = {
        {"*.gpx", "a.GPX", true},   {"*.gpx", "a.gpx.bak", false},
        {"*.*", "noext", true},     {"*.*", ".hidden", true},
        {"*", "a.b.c", true},       {"?.txt", "c.txt", true},
        {"?.txt", "cc.txt", false}, {"_split*", "_splitvoice.cskin", true},
        {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxbyy", false},

        {"", "x", false},           {"TEMP?_*.bmp", "temp7_AbC123.BMP", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(plat::Coincide_Patron(c.patron, c.nombre), c.coincide) << c.patron << " " << c.nombre;
}

TEST_F(CarpetaTemporal, TemporariesAreNewPrivateAndUnpredictable) {
    std::set<std::string> nombres;
    for (int i = 0; i < 50; ++i) {
        std::string n;
        ASSERT_TRUE(plat::Crea_Temporal(dir.c_str(), "T_", ".bin", n));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(n.rfind(dir + "/T_", 0), 0u);
        EXPECT_EQ(n.substr(n.size() - 4), ".bin");
        struct stat st;
        ASSERT_EQ(stat(n.c_str(), &st), 0);
        // The mode must be exactly read and write for the owner, with nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // The set drops duplicates, so a size of 50 after the loop proves that no name was handed
        // out twice.
        nombres.insert(n);
    }
    EXPECT_EQ(nombres.size(), 50u);
    std::string c;
    ASSERT_TRUE(plat::Crea_Carpeta_Temporal(dir.c_str(), "D_", c));
    EXPECT_TRUE(plat::Es_Carpeta(c.c_str()));
    // The parent folder is not created on demand; a missing one makes the call fail.
    EXPECT_FALSE(plat::Crea_Temporal((dir + "/missing").c_str(), "T_", "", c));
}

TEST(CarpetaPrograma, IsTheExecutablesFolderUnlessMoved) {
    std::string p = plat::Carpeta_Programa();
    EXPECT_TRUE(plat::Es_Carpeta(p.c_str()));
    // One trailing separator is dropped, so callers can append "/" and a name without doubling it.
    plat::Set_Carpeta_Programa("/tmp/otra\\");
    EXPECT_EQ(plat::Carpeta_Programa(), "/tmp/otra");
    // The folder is a process-wide setting, so the real one is put back for tests that run later.
    plat::Set_Carpeta_Programa(p.c_str());
}

}  // namespace
