// The installer hooks over registry files of an installation folder, and setup_run loading the
// library from its own folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/avisos_sistema.h"
#include "platform/caja_mensaje.h"
#include "platform/registro.h"
#include "setup/setup_hooks.h"

namespace {

// The whole file as bytes; a file that cannot be opened gives an empty string, so a missing file
// and an empty one look the same to the tests.
std::string Lee(const std::string& f) {
    std::ifstream s(f, std::ios::binary);
    std::stringstream b;
    b << s.rdbuf();
    return b.str();
}

// The path of kClaveToday without the double quotes, which makes it a different key.
const char* kSinComillas = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Today\\Items\\Zelnor";

// Gives each test a new folder that plays the installation folder, and clears the recorded
// notices, restart requests and message boxes, so that the counts start from zero.
class Setup : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // pointer to a literal.
        char t[] = "/tmp/quorv_setup_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        plat::Vacia_Avisos_Ajustes();
        plat::Vacia_Reinicios_Pedidos();
        plat::Vacia_Cajas_Sistema();
    }
    void TearDown() override {
        // The store and the scripted answers outlive the fixture object; both are reset before the
        // folder is deleted.
        plat::Registro_Set_Fichero("");
        plat::Pon_Guion_Cajas_Sistema({});
        EXPECT_EQ(std::system(("chmod -R u+w '" + dir + "'; rm -rf '" + dir + "'").c_str()), 0);
    }
    // Copies a registry file of the test data into the folder under the name Desactiva_Today looks
    // for, replacing one already there.
    void Instala(const char* fixture) {
        std::ofstream(dir + "/registry.dat", std::ios::binary) << Lee(std::string(QUORV_TEST_DATA) + "/" + fixture);
    }
    std::string dir;
};

TEST_F(Setup, SoloEnabledCambiaADwordCero) {
    {
        Instala("registry_today.dat");
        EXPECT_EQ(setup::Desactiva_Today(dir.c_str()), 0);
        plat::Registro_Set_Fichero((dir + "/registry.dat").c_str());
        // Starts at 99 so that an untouched variable cannot pass for the expected 0.
        uint32_t n = 99;
        std::u16string t;
        ASSERT_TRUE(plat::Registro_Lee_DWORD(setup::kClaveToday, "Enabled", n));
        EXPECT_EQ(n, 0u);
        ASSERT_TRUE(plat::Registro_Lee_DWORD(setup::kClaveToday, "Order", n));
        EXPECT_EQ(n, 3u);
        ASSERT_TRUE(plat::Registro_Lee(setup::kClaveToday, "DLL", t));
        EXPECT_EQ(t, u"\\Windows\\zelnor_today.dll");
        // The key without the quotes is another item's and stays as it was.
        ASSERT_TRUE(plat::Registro_Lee_DWORD(kSinComillas, "Enabled", n));
        EXPECT_EQ(n, 1u);
        // One call gives one notice; the store is read back only after selecting it again, because
        // Desactiva_Today deselects it on its way out.
        EXPECT_EQ(plat::Avisos_Ajustes_Dados(), std::vector<uint32_t>{0xF2});
        EXPECT_TRUE(plat::Reinicios_Pedidos().empty());
    }
}

TEST_F(Setup, SinLaClaveNadaSeEscribe) {
    Instala("registry_sin_today.dat");
    const std::string antes = Lee(dir + "/registry.dat");
    EXPECT_EQ(setup::Desactiva_Today(dir.c_str()), 0);
    EXPECT_EQ(Lee(dir + "/registry.dat"), antes);
    plat::Registro_Set_Fichero((dir + "/registry.dat").c_str());
    EXPECT_FALSE(plat::Registro_Existe_Clave(setup::kClaveToday));
    EXPECT_EQ(plat::Avisos_Ajustes_Dados(), std::vector<uint32_t>{0xF2});
    // No store at all: none is made.
    std::remove((dir + "/registry.dat").c_str());
    EXPECT_EQ(setup::Desactiva_Today(dir.c_str()), 0);
    struct stat st;
    EXPECT_NE(stat((dir + "/registry.dat").c_str(), &st), 0);
    // The list of notices grows over the test: one from the first call, one from the call without
    // a store.
    EXPECT_EQ(plat::Avisos_Ajustes_Dados().size(), 2u);
}

TEST_F(Setup, AlmacenInservibleDaCero) {
    // The folder's place is taken by a file: the store can be neither read nor written.
    std::ofstream(dir + "/file") << "x";
    EXPECT_EQ(setup::Desactiva_Today((dir + "/file").c_str()), 0);
    EXPECT_EQ(plat::Avisos_Ajustes_Dados(), std::vector<uint32_t>{0xF2});
}

// Each case is a scripted answer and the restart requests expected of it: 7 (No) gives none, 6
// (Yes) gives one, and an empty script, a box nobody answers, gives none.
TEST_F(Setup, RespuestaAlReinicio) {
    struct {
        std::vector<int> guion;
        size_t reinicios;
    } casos[] = {{{7}, 0}, {{6}, 1}, {{}, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guion.empty() ? "no answer" : std::to_string(c.guion[0]));
        // SetUp runs once for the whole test, so each round has to clear the records itself.
        plat::Vacia_Reinicios_Pedidos();
        plat::Vacia_Cajas_Sistema();
        plat::Pon_Guion_Cajas_Sistema(c.guion);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(setup::Termina_Instalacion(0), 0);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_EQ(plat::Reinicios_Pedidos().size(), c.reinicios);
        EXPECT_EQ(plat::Cajas_Sistema_Mostradas(), std::vector<std::string>{"Zelnor Pocket: Reset PDA ?"});
        // The two pauses of the hook and nothing waiting for an answer.
        EXPECT_LT(ms, 3000);
    }
}

// setup_run copied with the library into a folder of its own, as an installation would hold them.
TEST_F(Setup, SetupRunInstalaYRechazaUnaLibreriaEscribible) {
    // setup_run looks for setup.so beside itself, so both must be copied into the same folder.
    const std::string prog = dir + "/prog";
    ASSERT_EQ(mkdir(prog.c_str(), 0755), 0);
    ASSERT_EQ(std::system(("cp '" QUORV_SETUP_RUN "' '" QUORV_SETUP_SO "' '" + prog + "/'").c_str()), 0);
    // Sets the mode outright, since the one cp leaves depends on the source file and the umask; a
    // group-writable copy would be refused and this first part would fail.
    ASSERT_EQ(chmod((prog + "/setup.so").c_str(), 0755), 0);
    Instala("registry_today.dat");
    const std::string orden = "'" + prog + "/setup_run' install '" + dir + "' > '" + dir + "/out.txt' 2>&1";
    EXPECT_EQ(std::system(orden.c_str()), 0);
    EXPECT_EQ(Lee(dir + "/out.txt"), "");
    plat::Registro_Set_Fichero((dir + "/registry.dat").c_str());
    uint32_t n = 99;
    ASSERT_TRUE(plat::Registro_Lee_DWORD(setup::kClaveToday, "Enabled", n));
    EXPECT_EQ(n, 0u);
    plat::Registro_Set_Fichero("");
    EXPECT_EQ(std::system(("'" + prog + "/setup_run' uninstall '" + dir + "' 2>/dev/null").c_str()), 0);
    // A library its group may write is refused, and nothing runs.
    Instala("registry_today.dat");
    // The fixture has just been copied again, so Enabled is back at 1 and a hook that ran by
    // mistake would show as a difference in the file.
    const std::string antes = Lee(dir + "/registry.dat");
    ASSERT_EQ(chmod((prog + "/setup.so").c_str(), 0775), 0);
    int r = std::system((orden + "").c_str());
    EXPECT_TRUE(WIFEXITED(r));
    // std::system returns a wait status, not the exit code, which has to be taken out with
    // WEXITSTATUS.
    EXPECT_EQ(WEXITSTATUS(r), 1);
    EXPECT_NE(Lee(dir + "/out.txt").find("refused"), std::string::npos) << Lee(dir + "/out.txt");
    EXPECT_EQ(Lee(dir + "/registry.dat"), antes);
    // Without the library it says so too.
    std::remove((prog + "/setup.so").c_str());
    r = std::system(orden.c_str());
    EXPECT_EQ(WEXITSTATUS(r), 1);
    EXPECT_FALSE(Lee(dir + "/out.txt").empty());
}

// Compares the sorted list of dynamic symbols with the four entry points, so an extra exported
// symbol fails the test just as a lacking one does.
TEST(SetupModulo, Simbolos) {
    FILE* f = popen("nm -D --defined-only '" QUORV_SETUP_SO "' | awk '{print $3}' | sort", "r");
    ASSERT_NE(f, nullptr);
    std::string r;
    char b[256];
    while (std::fgets(b, sizeof b, f)) r += b;
    pclose(f);
    EXPECT_EQ(r, "Install_Exit\nInstall_Init\nUninstall_Exit\nUninstall_Init\n");
}

}  // namespace
