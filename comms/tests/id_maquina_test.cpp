// The device identifier: the digits a record's bytes give, the hardware layer's record over a fake
// machine id judged by python's hashlib, the cache and its one log line, and the fallback text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/services/servicios.h"
#include "base/tests/orden_prueba.h"
#include "comms/online/id_maquina.h"
#include "platform/dispositivo.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> l;
    return l;
}
void Anota_Id(const char* texto, bool) {
    Log().push_back(texto ? texto : "");
}

class IdMaquina : public ::testing::Test {
  protected:
    void SetUp() override {
        char plantilla[] = "/tmp/quorv_idmaq_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        Log().clear();
        SetRegistraComun(&Anota_Id);
        Libera_Id_Maquina();
    }
    void TearDown() override {
        Libera_Id_Maquina();
        SetRegistraComun(nullptr);
        plat::Pon_Ruta_Machine_Id(nullptr);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    void Machine_Id(const std::string& texto) {
        const std::string f = dir_ + "/machine-id";
        FILE* a = std::fopen(f.c_str(), "w");
        ASSERT_NE(a, nullptr);
        std::fputs(texto.c_str(), a);
        std::fclose(a);
        plat::Pon_Ruta_Machine_Id(f.c_str());
    }
    std::string dir_;
};

TEST(IdMaquinaBytes, TheDigitsSkipThreeAfterTheFirstTwo) {
    std::vector<uint8_t> registro(20, 0);
    for (uint8_t b : {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}) registro.push_back(b);
    EXPECT_STREQ(Id_De_Bytes(registro, 40).c_str(), "126789ABCDE");
    // A registry-style value read from its start; a short text gives what it has.
    EXPECT_STREQ(Id_De_Bytes({0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89}, 0).c_str(), "ABF01234567");
    EXPECT_STREQ(Id_De_Bytes({0xAB, 0xCD, 0xEF}, 0).c_str(), "ABF");
    EXPECT_STREQ(Id_De_Bytes({}, 40).c_str(), "");
}

TEST_F(IdMaquina, AFakeMachineIdGivesAHashedIdentifierCachedAndLoggedOnce) {
    const std::string mid = "0123456789abcdef0123456789abcdef";
    Machine_Id(mid + "\n");
    std::vector<uint8_t> registro;
    ASSERT_TRUE(plat::Hal_Id_Dispositivo(registro));
    ASSERT_EQ(registro.size(), 52u);
    EXPECT_EQ(registro[0], 52);  // record size, then the preset id's offset and byte count
    EXPECT_EQ(registro[4], 20);
    EXPECT_EQ(registro[8], 32);
    int estado = -1;
    const std::string esperado =
        Ejecuta_Orden("python3 -c \"import hashlib;h=hashlib.sha256(b'Quorv device id'+bytes.fromhex('" +
                          mid + "')).hexdigest().upper();print(h[0:2]+h[5:14])\" 2>&1",
                      &estado);
    ASSERT_EQ(estado, 0) << "python3 is missing or failed: " << esperado;
    DString id;
    Id_Maquina(id);
    EXPECT_EQ(std::string(id.c_str()) + "\n", esperado);
    EXPECT_EQ(id.strlen(), 11);
    // The raw machine id never shows.
    EXPECT_EQ(std::string(id.c_str()).find("0123"), std::string::npos);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], "***** machineIdUUID =  - id_maquina = " + std::string(id.c_str()) + " *****");
    // Cached: another machine id changes nothing, and nothing more is logged.
    Machine_Id("fedcba9876543210fedcba9876543210\n");
    DString otra;
    Id_Maquina(otra);
    EXPECT_STREQ(otra.c_str(), id.c_str());
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(IdMaquina, WithoutAMachineIdTheFallbackTextIsLogged) {
    Machine_Id("not a machine id\n");
    std::vector<uint8_t> registro;
    EXPECT_FALSE(plat::Hal_Id_Dispositivo(registro));
    EXPECT_TRUE(registro.empty());
    DString id;
    Id_Maquina(id);
    EXPECT_STREQ(id.c_str(), kIdMaquinaDefecto);
    EXPECT_EQ(id.strlen(), 9);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find(kIdMaquinaDefecto), std::string::npos);
}

}  // namespace
