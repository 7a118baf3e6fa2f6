// The outside stand-ins as the engine finds them in the program folder: their exports, listed by nm,
// are exactly their C names; QuorvHAL answers from a fake /sys tree named by QUORVHAL_SYSFS_ROOT.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "outside/hal/quorv_hal.h"
#include "platform/tests/arbol_sysfs.h"
#include "base/tests/orden_prueba.h"

namespace {

// QUORV_DIST comes from the build as a string literal: the tests load the built libraries from
// that folder and do not link them.
const std::string kHal = std::string(QUORV_DIST) + "/QuorvHAL.so";
const std::string kRecursos = std::string(QUORV_DIST) + "/QuorvResources.so";
const std::string kPort = std::string(QUORV_DIST) + "/QuorvPORT.so";

// Written out by hand, apart from the header, so that an entry added, lost or renamed in the
// library shows up as a difference. A new entry needs a line here and a new count in the test
// below.
const char* const kEntradas[] = {"HAL_INIT",
                                 "HAL_CLOSE",
                                 "HAL_QuorvHAL_Version",
                                 "HAL_Video_PowerOn",
                                 "HAL_Video_PowerOff",
                                 "HAL_Get_Video_Power",
                                 "HAL_Video_PowerOnIfOff",
                                 "HAL_GetBrightness",
                                 "HAL_SetBrightness",
                                 "HAL_GetAutoBrightness",
                                 "HAL_SetAutoBrightness",
                                 "HAL_GetBacklightTimeout",
                                 "HAL_SetBacklightTimeout",
                                 "HAL_GetVolume",
                                 "HAL_SetVolume",
                                 "HAL_BuzzerSound",
                                 "HAL_SleepNotifyRegister",
                                 "HAL_SleepNotifyRespond",
                                 "HAL_SetSysSleep",
                                 "HAL_SetBacklight",
                                 "HAL_GetPressure",
                                 "HAL_GetInternalTemperature",
                                 "HAL_GetExternalTemperature",
                                 "HAL_GetBatteryTemperature",
                                 "HAL_GetTemperature",
                                 "HAL_GetBatteryType",
                                 "HAL_SetBatteryPack",
                                 "HAL_GetBatteryStatus",
                                 "HAL_GetBatteryLevel",
                                 "HAL_GetCompass",
                                 "HAL_CompassStartCalibration",
                                 "HAL_CompassStopCalibration",
                                 "HAL_GetAccelerations",
                                 "HAL_GetLightLevel",
                                 "HAL_CheckGPSType",
                                 "HAL_GetStaticNavigation",
                                 "HAL_SetStaticNavigation",
                                 "HAL_GetUSBStatus",
                                 "HAL_GetUSBCablePC",
                                 "HAL_GetUSBMode",
                                 "HAL_SetUSBMode",
                                 "HAL_DisableUSBFunction",
                                 "HAL_IsANTPlus",
                                 "HAL_ConnectWirelessClient",
                                 "HAL_DisconnectWirelessClient",
                                 "HAL_SetWheel",
                                 "HAL_GetHRM",
                                 "HAL_GetCadence",
                                 "HAL_GetSpeed",
                                 "HAL_GetRadarProximity",
                                 "HAL_PowerShutdown",
                                 "HAL_PowerReboot",
                                 "HAL_GetOSVersion",
                                 "HAL_UpdateFW"};

// The defined dynamic symbols of a library, by nm; a missing nm fails the test.
std::set<std::string> Exportados(const std::string& lib) {
    // Starts at a value that is not success, so an order that never sets it fails the check below.
    int codigo = -1;
    const std::string salida = Ejecuta_Orden("nm -D --defined-only '" + lib + "'", &codigo);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(codigo, 0) << "nm -D --defined-only failed on " << lib;
    std::set<std::string> nombres;
    size_t p = 0;
    while (p < salida.size()) {
        size_t fin = salida.find('\n', p);
        // The last line may lack its newline; the end of the text then closes it.
        if (fin == std::string::npos) fin = salida.size();
        const std::string linea = salida.substr(p, fin - p);
        // nm prints address, kind and name, so the name follows the last blank: "0000000000001139
        // T HAL_INIT" gives HAL_INIT. A line without a blank is passed over.
        const size_t blanco = linea.rfind(' ');
        if (blanco != std::string::npos) nombres.insert(linea.substr(blanco + 1));
        p = fin + 1;
    }
    return nombres;
}

// Whole sets are compared, so a helper or a C++ symbol that slips out of a library fails the test
// just as a missing entry does.
TEST(Exportaciones, EachStandInExportsExactlyItsCNames) {
    EXPECT_EQ(Exportados(kHal), std::set<std::string>(std::begin(kEntradas), std::end(kEntradas)));
    // The set above swallows duplicates; the array's own size is counted so that a name listed
    // twice does not go unseen.
    EXPECT_EQ(std::size(kEntradas), 54u);
    EXPECT_EQ(Exportados(kRecursos), (std::set<std::string>{"QuorvResources_Version"}));
    EXPECT_EQ(Exportados(kPort), (std::set<std::string>{"QuorvGPSPort_Init", "QuorvGPSPort_OpenFile"}));
}

// Gives each test its own fake tree and loads the library at run time, as the engine does. Tests
// start with no battery, thermal zone or backlight and add the devices they need.
class Hal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(arbol.raiz.empty());
        // The library runs in this process and reads the variable again at each reading, so
        // setting it here is enough to keep the machine's real devices out of the results.
        setenv("QUORVHAL_SYSFS_ROOT", arbol.raiz.c_str(), 1);
        arbol.Vacia_Clase("power_supply");
        arbol.Vacia_Clase("thermal");
        arbol.Vacia_Clase("backlight");
        // RTLD_NOW resolves the functions the library needs at once, so a missing one fails here
        // and not in the middle of a test. RTLD_LOCAL keeps its names out of the lookup of other
        // modules.
        lib = dlopen(kHal.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
    }
    // Runs even when SetUp stopped at a fatal assertion, so the handle may still be null.
    void TearDown() override {
        if (lib) dlclose(lib);
        unsetenv("QUORVHAL_SYSFS_ROOT");
    }
    // The entry's type comes from its declaration; its address is never taken, so a build without
    // optimisation does not try to link the module's symbols into the test.
    template <typename F>
    F* Entrada(const char* nombre) {
        void* f = dlsym(lib, nombre);
        EXPECT_NE(f, nullptr) << nombre;
        return reinterpret_cast<F*>(f);
    }
// One name supplies both the type and the text for dlsym, so the two cannot drift apart. Inside
// decltype the function is not used, only its type is read.
#define ENTRADA(n) Entrada<decltype(n)>(#n)
    TArbolSysfs arbol;
    void* lib = nullptr;
};

TEST_F(Hal, VersionScreenAndSensorsWithoutHardware) {
    char v[32];
    // The answer is the length of the text without its closing zero.
    EXPECT_EQ(ENTRADA(HAL_QuorvHAL_Version)(v, sizeof v), 14);
    EXPECT_STREQ(v, "POCKETPC2003_9");
    // Seven bytes hold six letters and the zero, which shows the cut.
    char corto[7];
    ENTRADA(HAL_QuorvHAL_Version)(corto, sizeof corto);
    EXPECT_STREQ(corto, "POCKET");
    EXPECT_NE(ENTRADA(HAL_INIT)(), 0);
    EXPECT_EQ(ENTRADA(HAL_Video_PowerOnIfOff)(), 1);
    EXPECT_EQ(ENTRADA(HAL_Get_Video_Power)(), 1);
    // Starts away from zero so that the check further down proves that a missing sensor writes its
    // value.
    float f = 5.0f;
    EXPECT_EQ(ENTRADA(HAL_GetPressure)(&f), 0);
    EXPECT_EQ(ENTRADA(HAL_GetCompass)(&f), 0);
    EXPECT_EQ(f, 0.0f);
    // No backlight, no thermal zone, no battery.
    EXPECT_EQ(ENTRADA(HAL_GetBrightness)(), -1);
    EXPECT_EQ(ENTRADA(HAL_SetBrightness)(50), 0);
    EXPECT_EQ(ENTRADA(HAL_GetInternalTemperature)(&f), 0);
    EXPECT_EQ(ENTRADA(HAL_GetTemperature)(&f), 0);
    // Without a battery the level is unknown (-1), while the status has a number of its own for
    // that case (0).
    EXPECT_EQ(ENTRADA(HAL_GetBatteryLevel)(), -1);
    EXPECT_EQ(ENTRADA(HAL_GetBatteryStatus)(), 0);
    char os[32] = {};
    ASSERT_NE(ENTRADA(HAL_GetOSVersion)(os, sizeof os), 0);
    const std::string esperado = Ejecuta_Orden("uname -s -r");
    // The entry keeps at most 31 characters of the 32-byte buffer. The order's output ends in a
    // newline and may be longer, so the expected text is cut at whichever comes first.
    EXPECT_EQ(std::string(os), esperado.substr(0, std::min<size_t>(31, esperado.find('\n'))));
}

TEST_F(Hal, BatteryTemperaturesAndBrightnessFromTheFakeTree) {
    arbol.Suministro("AC", "Mains", {{"online", "1"}});
    // The kernel gives a battery's temperature in tenths of a degree: 287 is 28.7.
    arbol.Suministro("BAT0", "Battery", {{"status", "Charging"}, {"capacity", "64"}, {"temp", "287"}});
    arbol.Pon("class/thermal/thermal_zone0/type", "acpitz");
    arbol.Pon("class/thermal/thermal_zone0/temp", "41500");
    arbol.Pon("class/thermal/thermal_zone1/type", "ambient");
    // Thermal zones count in thousandths, and a negative one must keep its sign: -3250 is -3.25.
    arbol.Pon("class/thermal/thermal_zone1/temp", "-3250");
    arbol.Pon("class/backlight/intel_backlight/brightness", "60");
    arbol.Pon("class/backlight/intel_backlight/max_brightness", "120");
    EXPECT_EQ(ENTRADA(HAL_GetBatteryLevel)(), 64);
    EXPECT_EQ(ENTRADA(HAL_GetBatteryStatus)(), 2);
    float f = 0;
    // The battery's own 28.7 must win; neither zone here has a battery type.
    ASSERT_NE(ENTRADA(HAL_GetBatteryTemperature)(&f), 0);
    EXPECT_FLOAT_EQ(f, 28.7f);
    ASSERT_NE(ENTRADA(HAL_GetInternalTemperature)(&f), 0);
    EXPECT_FLOAT_EQ(f, 41.5f);
    ASSERT_NE(ENTRADA(HAL_GetExternalTemperature)(&f), 0);
    EXPECT_FLOAT_EQ(f, -3.25f);
    // Both zones could answer; the ambient one goes first, hence -3.25 and not 41.5.
    ASSERT_NE(ENTRADA(HAL_GetTemperature)(&f), 0);
    EXPECT_FLOAT_EQ(f, -3.25f);
    // 60 of 120: (6000 + 60) / 120 = 50 in whole numbers.
    EXPECT_EQ(ENTRADA(HAL_GetBrightness)(), 50);
    // 75 percent of 120: (9000 + 50) / 100 = 90 is what the file must hold.
    EXPECT_EQ(ENTRADA(HAL_SetBrightness)(75), 1);
    EXPECT_EQ(arbol.Lee("class/backlight/intel_backlight/brightness"), "90");
    // A level above 100 is held to 100 and still counts as a success, so the file gets the
    // maximum.
    EXPECT_EQ(ENTRADA(HAL_SetBrightness)(250), 1);
    EXPECT_EQ(arbol.Lee("class/backlight/intel_backlight/brightness"), "120");
    // Root may write a file whatever its mode bits say, so this part would fail for root.
    if (geteuid() != 0) {
        // Where the user may not write, the brightness stays.
        chmod((arbol.raiz + "/sys/class/backlight/intel_backlight/brightness").c_str(), 0444);
        EXPECT_EQ(ENTRADA(HAL_SetBrightness)(10), 0);
        EXPECT_EQ(arbol.Lee("class/backlight/intel_backlight/brightness"), "120");
    }
}

TEST_F(Hal, SleepRebootShutdownAndUsbAreOnlyLogged) {
    // The capture redirects the process's stderr itself, so lines written by the loaded library
    // are caught too. It must start before the first request and end before the checks.
    testing::internal::CaptureStderr();
    EXPECT_NE(ENTRADA(HAL_SetSysSleep)(), 0);
    EXPECT_NE(ENTRADA(HAL_PowerReboot)(), 0);
    EXPECT_NE(ENTRADA(HAL_PowerShutdown)(), 0);
    EXPECT_NE(ENTRADA(HAL_DisableUSBFunction)(), 0);
    EXPECT_NE(ENTRADA(HAL_SetUSBMode)(2), 0);
    // The screen lock's display power reaches the stand-in, which keeps the screen on.
    ENTRADA(HAL_Video_PowerOff)();
    ENTRADA(HAL_Video_PowerOn)();
    const std::string log = testing::internal::GetCapturedStderr();
    // Only the start of each message is looked for, so the wording after it may change freely.
    for (const char* t : {"QuorvHAL: sleep asked", "QuorvHAL: reboot asked", "QuorvHAL: shut-down asked",
                          "QuorvHAL: USB function off asked", "QuorvHAL: USB mode 2 asked",
                          "QuorvHAL: screen off asked", "QuorvHAL: screen on asked"})
        EXPECT_NE(log.find(t), std::string::npos) << t;
    // The mode was not carried out, yet it is remembered and read back.
    EXPECT_EQ(ENTRADA(HAL_GetUSBMode)(), 2);
}

TEST(Recursos, TheResourcesLibraryAnswersItsVersion) {
    void* lib = dlopen(kRecursos.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // The signature is spelled out because no header included here declares this entry; it must be
    // kept in step with the library by hand.
    auto version = reinterpret_cast<int (*)(char*, int)>(dlsym(lib, "QuorvResources_Version"));
    ASSERT_NE(version, nullptr);
    char t[64];
    // 14 letters, a blank and 7 characters of version make 22.
    EXPECT_EQ(version(t, sizeof t), 22);
    EXPECT_STREQ(t, "QuorvResources 2.3.8.g");
    dlclose(lib);
}

}  // namespace
