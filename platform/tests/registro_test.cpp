/*
 * Checks that registry values survive a round trip through their file, and that a mount table is
 * reduced to one user's media folders. The registry functions take no handle, so the chosen file
 * is state shared by the whole process, and the fixture points it at a fresh temporary folder for
 * each test. Tests write values, name the same file again to force a new read, and then compare,
 * so a pass speaks for the file and not just for memory. The mount table cases need no fixture
 * because the parser takes its table as text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registro.h"
#include "platform/tarjetas.h"

namespace {

class Registro : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the template must be a writable array
        // and not a string literal.
        char t[] = "/tmp/quorv_registro_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        fichero = dir + "/registry.dat";
        plat::Registro_Set_Fichero(fichero.c_str());
    }
    void TearDown() override {
        // Done before the folder goes, so the registry no longer points at a deleted path when the
        // next test starts.
        plat::Registro_Set_Fichero("");
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir, fichero;
};

TEST_F(Registro, ValuesSurviveTheFileWithTheirCharacters) {
    const char* clave = "HKEY_LOCAL_MACHINE\\SOFTWARE\\QuorvGPS\\General";
    std::u16string v;
    EXPECT_FALSE(plat::Registro_Existe_Clave(clave));
    EXPECT_FALSE(plat::Registro_Lee(clave, "Path_EXE", v));
    // Tab, newline and backslash have a meaning in the file's own format, so they come back only
    // if escaped. The last character takes two 16-bit units, which checks that surrogate pairs
    // survive.
    const std::u16string raro = u"a\tb\nc\\d\r\u00e9\U0001F600";
    ASSERT_TRUE(plat::Registro_Escribe(clave, "Path_EXE", raro));
    ASSERT_TRUE(plat::Registro_Escribe(clave, "Name\twith tab", u""));
    struct stat st;
    ASSERT_EQ(stat(fichero.c_str(), &st), 0);
    // Only the owner may read or write the file; the mask drops the file type bits from the mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Read again from the file; keys and names without regard to case, either separator.
    plat::Registro_Set_Fichero(fichero.c_str());
    EXPECT_TRUE(plat::Registro_Existe_Clave("hkey_local_machine/software/quorvgps/general"));
    ASSERT_TRUE(plat::Registro_Lee(clave, "PATH_exe", v));
    EXPECT_EQ(v, raro);
    ASSERT_TRUE(plat::Registro_Lee(clave, "Name\twith tab", v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(plat::Registro_Lee("HKEY_LOCAL_MACHINE\\SOFTWARE\\Other", "Path_EXE", v));
    // No temporary is left beside it.
    std::system(("ls '" + dir + "' > '" + dir + "/../quorv_registro_ls.txt'").c_str());
    // The listing was written to the parent folder, so it does not appear in its own output.
    std::ifstream ls(dir + "/../quorv_registro_ls.txt");
    std::stringstream ss;
    ss << ls.rdbuf();
    EXPECT_EQ(ss.str(), "registry.dat\n");
    std::remove((dir + "/../quorv_registro_ls.txt").c_str());
}

TEST_F(Registro, NumbersKeepTheirKindAndCreateNoKey) {
    const char* clave = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Q";
    // Unlike a text write, a number write fails when the key is missing, and it must not leave the
    // key behind.
    EXPECT_FALSE(plat::Registro_Escribe_DWORD(clave, "Enabled", 0));
    EXPECT_FALSE(plat::Registro_Existe_Clave(clave));
    ASSERT_TRUE(plat::Registro_Escribe(clave, "Name", u"text"));
    // The largest 32-bit value would be spoilt by a signed conversion on the way to the file or
    // back.
    ASSERT_TRUE(plat::Registro_Escribe_DWORD(clave, "Enabled", 4294967295u));
    plat::Registro_Set_Fichero(fichero.c_str());
    uint32_t n = 0;
    std::u16string v;
    ASSERT_TRUE(plat::Registro_Lee_DWORD(clave, "ENABLED", n));
    EXPECT_EQ(n, 4294967295u);
    // Each reader refuses the other kind: a number is not given as text, nor a text as a number.
    EXPECT_FALSE(plat::Registro_Lee(clave, "Enabled", v));
    EXPECT_FALSE(plat::Registro_Lee_DWORD(clave, "Name", n));
    ASSERT_TRUE(plat::Registro_Lee(clave, "Name", v));
    EXPECT_EQ(v, u"text");
    // A text written over the number takes its kind back.
    ASSERT_TRUE(plat::Registro_Escribe(clave, "Enabled", u"1\t2"));
    plat::Registro_Set_Fichero(fichero.c_str());
    ASSERT_TRUE(plat::Registro_Lee(clave, "Enabled", v));
    EXPECT_EQ(v, u"1\t2");
    EXPECT_FALSE(plat::Registro_Lee_DWORD(clave, "Enabled", n));
}

TEST_F(Registro, AForeignOrDamagedFileIsNeitherTrustedNorLost) {
    {
        std::ofstream f(fichero, std::ios::binary);
        // Three bad lines come first: one without tabs, one with an empty key, one without a
        // value. The good line holds its backslash doubled and ends in CR LF, yet must read as key
        // HKLM\A with value "ok".
        f << "garbage without tabs\n\tno key\nK\tonly-name\nHKLM\\\\A\tv\tok\r\n";
    }
    std::u16string v;
    ASSERT_TRUE(plat::Registro_Lee("HKLM\\A", "v", v));
    EXPECT_EQ(v, u"ok");
    EXPECT_FALSE(plat::Registro_Lee("K", "only-name", v));
    // A folder in the file's place cannot be read or replaced: writes fail and it stays.
    std::system(("rm -f '" + fichero + "' && mkdir '" + fichero + "'").c_str());
    plat::Registro_Set_Fichero(fichero.c_str());
    EXPECT_FALSE(plat::Registro_Escribe("HKLM\\A", "v", u"x"));
    struct stat st;
    ASSERT_EQ(stat(fichero.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(Registro, ThreadsWriteTheirOwnValues) {
    std::vector<std::thread> h;
    for (int t = 0; t < 4; ++t)
        h.emplace_back([t] {
            for (int i = 0; i < 20; ++i)
                plat::Registro_Escribe("HKLM\\T", ("v" + std::to_string(t)).c_str(),
                                       std::u16string(1, u'a' + i));
        });
    for (auto& x : h) x.join();
    plat::Registro_Set_Fichero(fichero.c_str());
    for (int t = 0; t < 4; ++t) {
        std::u16string v;
        ASSERT_TRUE(plat::Registro_Lee("HKLM\\T", ("v" + std::to_string(t)).c_str(), v));
        // Each thread's last write has i = 19, so the value is "t". A save that dropped another
        // thread's value would show here.
        EXPECT_EQ(v, std::u16string(1, u'a' + 19));
    }
}

// Of eight lines two remain. The root mount, bob's card, the mount inside SD CARD, the user's
// folder itself, the repeated line and the short one all drop out, and \040 is decoded to a space.
TEST(Tarjetas, TheUsersMountedMedia) {
    const std::string tabla =
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sdb1 /media/ana/SD\\040CARD vfat rw 0 0\n"
        "/dev/sdc1 /run/media/ana/USB vfat rw 0 0\n"
        "/dev/sdd1 /media/ana/SD\\040CARD/inner vfat rw 0 0\n"
        "/dev/sde1 /media/bob/OTHER vfat rw 0 0\n"
        "/dev/sdf1 /media/ana vfat rw 0 0\n"
        "/dev/sdb1 /media/ana/SD\\040CARD vfat rw 0 0\n"
        "short\n";
    std::vector<std::string> t;
    plat::Tarjetas_De_Montajes(tabla, "ana", t);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "/media/ana/SD CARD");
    EXPECT_EQ(t[1], "/run/media/ana/USB");
    // The vector still holds two entries here, so this also checks that old results are cleared.
    plat::Tarjetas_De_Montajes(tabla, "", t);
    EXPECT_TRUE(t.empty());
    // A name with a path separator could lead out of the media folders, so it matches nothing.
    plat::Tarjetas_De_Montajes(tabla, "../ana", t);
    EXPECT_TRUE(t.empty());
    plat::Lista_Tarjetas(t);  // the real table: whatever it holds, only the user's media
    for (const std::string& s : t) EXPECT_TRUE(s.rfind("/media/", 0) == 0 || s.rfind("/run/media/", 0) == 0);
}

}  // namespace
