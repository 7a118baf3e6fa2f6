// The one-definition check over objects that hold a planted clash beside types that must pass: one
// header's type, types of anonymous namespaces and of function bodies.
#include <gtest/gtest.h>

#include <string>

#include "base/tests/orden_prueba.h"

namespace {

const std::string kScript = QUORV_CHECK_ODR;
const std::string kA = QUORV_CHOQUE_A;
const std::string kB = QUORV_CHOQUE_B;
const std::string kSinDebug = QUORV_CHOQUE_SIN_DEBUG;

TEST(CheckOdr, APlantedClashIsFoundWithBothLayouts) {
    int estado = 0;
    const std::string salida = Ejecuta_Orden(kScript + " " + kA + " " + kB + " 2>&1", &estado);
    EXPECT_EQ(estado, 1) << salida;
    EXPECT_NE(salida.find("one-definition clash: TChoquePlantado has 2 layouts"), std::string::npos) << salida;
    EXPECT_NE(salida.find("quorv_odr::TExterior::TAnidado has 2 layouts"), std::string::npos) << salida;
    // The outer type holds the nested one, so its size changes too.
    EXPECT_NE(salida.find("quorv_odr::TExterior has 2 layouts"), std::string::npos) << salida;
}

TEST(CheckOdr, SharedAndPrivateTypesAreNotClashes) {
    int estado = 0;
    const std::string salida = Ejecuta_Orden(kScript + " " + kA + " " + kB + " 2>&1", &estado);
    for (const char* nombre : {"TChoqueComun", "TPrivado", "TLocal", "std::"})
        EXPECT_EQ(salida.find(nombre), std::string::npos) << nombre << "\n" << salida;
}

TEST(CheckOdr, OneUnitAloneAgreesWithItself) {
    int estado = -1;
    const std::string salida = Ejecuta_Orden(kScript + " " + kA + " " + kA + " 2>&1", &estado);
    EXPECT_EQ(estado, 0) << salida;
    EXPECT_EQ(salida, "");
}

TEST(CheckOdr, ObjectsWithoutDebugInformationAreAnErrorNotAPass) {
    int estado = 0;
    const std::string salida = Ejecuta_Orden(kScript + " " + kSinDebug + " 2>&1", &estado);
    EXPECT_EQ(estado, 2) << salida;
    EXPECT_NE(salida.find("debug information"), std::string::npos) << salida;
    Ejecuta_Orden(kScript + " /nonexistent.a 2>/dev/null", &estado);
    EXPECT_EQ(estado, 2);
}

}  // namespace
