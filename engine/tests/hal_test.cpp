// The hardware library binding over variants of the library built by the test, each in a program
// folder of its own, and over the stand-in of the program folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/dispositivo/hal.h"
#include "engine/tests/prueba_engine.h"
#include "platform/libreria.h"

namespace {

class Hal : public ::testing::Test {
  protected:
    void TearDown() override { Libera_QuorvHAL(t); }
    // Binds the variant of the named folder (a folder without the library for "ninguna").
    bool Liga(const char* variante, DString& error) {
        TCarpetaProgramaPrueba carpeta(std::string(QUORV_TEST_HAL) + "/" + variante);
        return Carga_QuorvHAL(t, error);
    }
    int Llamadas(const char* entrada) {
        auto f = reinterpret_cast<int (*)(const char*)>(plat::Libreria_Funcion(t.modulo, "Prueba_Llamadas"));
        return f ? f(entrada) : -1;
    }
    TFuncionesHAL t;
    TLogPrueba log;
};

TEST_F(Hal, WithoutTheLibraryEveryEntryStaysEmpty) {
    DString error;
    EXPECT_FALSE(Liga("ninguna", error));
    EXPECT_STREQ(
        error.c_str(),
        "Error loading QuorvHAL.dll (possible causes: QuorvHAL.dll doesn't exist or missing functions in OS "
        "DLL)");
    EXPECT_EQ(t.modulo, nullptr);
    EXPECT_EQ(t.HAL_INIT, nullptr);
    EXPECT_EQ(t.HAL_SetBacklight, nullptr);
    EXPECT_TRUE(log.Lineas().empty());
    // Freeing what never loaded is harmless.
    EXPECT_FALSE(Libera_QuorvHAL(t));
}

TEST_F(Hal, VariantsAreAcceptedOrRefusedWithTheirMessage) {
    struct Caso {
        const char* variante;
        bool aceptada;
        const char* error;
        bool sleep_ok;
        int inits;
    } casos[] = {
        {"completa", true, "", true, 1},
        {"sin_opcionales", true, "", true, 1},
        {"sin_version", false,
         "Error: QuorvHAL version (OLD - NO VERSION) is not the expected version (POCKETPC2003_9)", true, 0},
        {"otra_version", false,
         "Error: QuorvHAL version (POCKETPC2003_8) is not the expected version (POCKETPC2003_9)", true, 0},
        // That edition is taken as it is: no entry check, no HAL_INIT (which would answer 0).
        {"sorbanta", true, "", true, 0},
        {"sin_backlight", false, "Error: missing functions in QuorvHAL: HAL_SetBackight ", true, 0},
        {"varias", false,
         "Error: missing functions in QuorvHAL: HAL_CLOSE HAL_SetSysSleep HAL_SetBackight HAL_GetOSVersion ",
         false, 0},
        {"init_cero", false, "Error initializing QuorvHAL modules", true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.variante);
        TLogPrueba::Lineas().clear();
        DString error;
        EXPECT_EQ(Liga(c.variante, error), c.aceptada);
        EXPECT_STREQ(error.c_str(), c.error);
        ASSERT_NE(t.modulo, nullptr);
        EXPECT_TRUE(
            log.Contiene(c.sleep_ok ? "f_SleepNotifyRegister found ok" : "f_SleepNotifyRegister NOT found"));
        EXPECT_EQ(Llamadas("HAL_INIT"), c.inits);
        // HAL_CLOSE is never called, whatever the outcome.
        EXPECT_EQ(Llamadas("HAL_CLOSE"), 0);
        EXPECT_TRUE(Libera_QuorvHAL(t));
        EXPECT_EQ(t.modulo, nullptr);
        EXPECT_EQ(t.HAL_INIT, nullptr);
    }
}

TEST_F(Hal, OptionalEntriesMissingStayEmptyAndTheOthersAreBound) {
    DString error;
    ASSERT_TRUE(Liga("sin_opcionales", error)) << error.c_str();
    EXPECT_EQ(t.HAL_GetBacklightTimeout, nullptr);
    EXPECT_EQ(t.HAL_SetBacklightTimeout, nullptr);
    EXPECT_EQ(t.HAL_GetAccelerations, nullptr);
    EXPECT_EQ(t.HAL_IsANTPlus, nullptr);
    EXPECT_EQ(t.HAL_GetRadarProximity, nullptr);
    EXPECT_EQ(t.HAL_UpdateFW, nullptr);
    ASSERT_NE(t.HAL_GetTemperature, nullptr);
    float grados = 0;
    EXPECT_NE(t.HAL_GetTemperature(&grados), 0);
    EXPECT_FLOAT_EQ(grados, 21.5f);
}

TEST_F(Hal, AnEntryFoundStaysCallableAfterARefusal) {
    DString error;
    ASSERT_FALSE(Liga("init_cero", error));
    ASSERT_NE(t.HAL_Video_PowerOn, nullptr);
    t.HAL_Video_PowerOn();
    EXPECT_EQ(Llamadas("HAL_Video_PowerOn"), 1);
    ASSERT_NE(t.HAL_GetBrightness, nullptr);
    EXPECT_EQ(t.HAL_GetBrightness(), 40);
    // So after a version refusal.
    Libera_QuorvHAL(t);
    ASSERT_FALSE(Liga("sin_version", error));
    ASSERT_NE(t.HAL_SetBacklight, nullptr);
    EXPECT_EQ(t.HAL_SetBacklight(1), 1);
    EXPECT_EQ(Llamadas("HAL_SetBacklight"), 1);
}

TEST_F(Hal, TheProgramFoldersStandInIsAccepted) {
    DString error;
    TCarpetaProgramaPrueba carpeta(QUORV_DIST);
    ASSERT_TRUE(Carga_QuorvHAL(t, error)) << error.c_str();
    EXPECT_TRUE(log.Contiene("f_SleepNotifyRegister found ok"));
    ASSERT_NE(t.HAL_Video_PowerOnIfOff, nullptr);
    EXPECT_EQ(t.HAL_Video_PowerOnIfOff(), 1);
    char os[32] = {};
    ASSERT_NE(t.HAL_GetOSVersion(os, sizeof os), 0);
    EXPECT_EQ(std::string(os).rfind("Linux", 0), 0u);
    EXPECT_TRUE(Libera_QuorvHAL(t));
}

}  // namespace
